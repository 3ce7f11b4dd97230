// Memo texts with their expressions and inline formats, evaluated against one row, and display
// formats applied to numbers and dates: an expression or format that cannot be read is the
// template's fault, never a crash or a hang.
#include "reports/expression.h"
#include "reports/memotext.h"
#include "reports/numberformat.h"
#include "reports/valueformat.h"

#include <cstdint>

using namespace reports;

namespace {

// Every field is a number, a text or a date by the length of its name; a few report values.
class AnyRow : public ExpressionContext {
public:
    Value field(const QString &, const QString &column) const override
    {
        switch (column.size() % 4) {
        case 0: return 1234.5;
        case 1: return QStringLiteral("Pšenice");
        case 2: return QDateTime(QDate(2026, 8, 15), QTime(7, 42, 10));
        default: return Value();
        }
    }
    Value variable(const QString &name) const override
    {
        if (name == QStringLiteral("Page#"))
            return 2;
        if (name == QStringLiteral("Date"))
            return QDateTime(QDate(2026, 12, 13), QTime());
        throw ExpressionError{name};
    }
    Value aggregate(const AggregateCall &) const override { return 10.0; }
    const Separators &separators() const override { return czech; }

private:
    Separators czech = Separators::of(QLocale(QLocale::Czech, QLocale::CzechRepublic));
};

void evaluateMemo(const QString &text, const AnyRow &row)
{
    MemoText memo;
    try {
        memo = MemoText::compile(text);
    } catch (const ExpressionError &) {
        return;
    }
    for (const MemoPart &part : memo.parts) {
        if (part.expression.isEmpty())
            continue;
        try {
            const Value value = part.expression.evaluate(row);
            DisplayFormat format;
            if (!part.formatKind.isNull())
                format = inlineFormat(part.formatKind, part.formatTag);
            displayText(value, format, false, row.separators());
        } catch (const ExpressionError &) {
        } catch (const FormatError &) {
        }
    }
}

void applyFormats(const QString &text, const Separators &separators)
{
    for (const double number : {0.0, -1234.5678, 1e300, 0.005}) {
        try {
            formatDelphi(text, number, separators);
        } catch (const FormatError &) {
        }
        formatPicture(text, number, separators);
    }
    formatDateTimePattern(text, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58)),
                          separators.locale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const AnyRow row;
    evaluateMemo(text, row);
    applyFormats(text, row.separators());
    return 0;
}
