// Report scripts as templates bring them: read, their main block run and every routine called
// against a report that answers with values, within small bounds. A script that cannot be read or
// run is the template's fault, told as an error, never a crash, a hang or unbounded memory.
#include "reports/numberformat.h"
#include "reports/script/interpreter.h"

#include <cstdint>

using namespace reports;

namespace {

// A report of a few objects whose properties take anything, fields and variables that answer.
class AnyReport : public script::ScriptHost {
public:
    std::optional<Value> property(const QString &object, const QStringList &path) const override
    {
        if (!hasObject(object))
            return std::nullopt;
        return path.size() % 2 ? Value(12.5) : Value(QStringLiteral("Pšenice"));
    }
    bool setProperty(const QString &object, const QStringList &, const Value &) override
    {
        return hasObject(object);
    }
    bool hasObject(const QString &name) const override
    {
        return name.startsWith(QStringLiteral("Memo"), Qt::CaseInsensitive) ||
               name.startsWith(QStringLiteral("Band"), Qt::CaseInsensitive);
    }
    Value field(const QString &, const QString &column) const override
    {
        return column.size() % 2 ? Value(1234.5) : Value(QStringLiteral("Kněžice"));
    }
    Value variable(const QString &name) const override { return name; }
    void setVariable(const QString &, const Value &) override {}
    std::optional<Value> callMethod(const QString &object, const QStringList &,
                                    const QList<Value> &) override
    {
        return hasObject(object) ? std::optional<Value>(Value()) : std::nullopt;
    }
    const Separators &separators() const override { return czech; }

private:
    Separators czech = Separators::of(QLocale(QLocale::Czech, QLocale::CzechRepublic));
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const script::ScriptLimits limits{20000, 32, qsizetype(1) << 16};
    AnyReport report;
    try {
        script::Script script = script::Script::compile(source);
        try {
            script.runMain(report, limits);
        } catch (const script::ScriptError &) {
        }
        for (const QString &routine : script.procedures()) {
            try {
                script.call(routine, QStringLiteral("Memo1"), report, limits);
            } catch (const script::ScriptError &) {
            }
        }
    } catch (const script::ScriptError &) {
    }
    return 0;
}
