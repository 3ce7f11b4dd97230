#pragma once

#include "reports/value.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace reports {
struct Separators;
}

namespace reports::script {

// What a report script reaches outside itself: the report's objects, the current row, the
// report variables. A script has no other way out. An object handed to a method as an argument
// (Engine.ShowBand(Child1)) arrives as its name; an index on an object (Memo1.Lines[0]) arrives
// as a path part in brackets ("Lines", "[0]"). Names come as the script spells them; the host
// compares them without regard to case, as the language does.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // A report object's property by object name and property path ("Memo1", {"Font","Color"});
    // nullopt when there is no such object or property.
    virtual std::optional<Value> property(const QString &object, const QStringList &path) const = 0;
    // Sets it; false when there is no such object or property (the interpreter then reports an
    // error).
    virtual bool setProperty(const QString &object, const QStringList &path,
                             const Value &value) = 0;
    // Whether a name is a report object (so `Memo1` alone, as in `with Memo1 do`, resolves).
    virtual bool hasObject(const QString &name) const = 0;
    virtual Value field(const QString &dataSet, const QString &column) const = 0;
    // <Name>, Report.Variables['Name'], Get('Name')
    virtual Value variable(const QString &name) const = 0;
    // Report.Variables['Name'] := v, Set('Name', v)
    virtual void setVariable(const QString &name, const Value &value) = 0;
    // A method of an object: Engine.ShowBand(Child1), Memo1.Memo.Clear,
    // MasterData1.DataSet.First …; nullopt: unknown.
    virtual std::optional<Value> callMethod(const QString &object, const QStringList &path,
                                            const QList<Value> &arguments) = 0;
    virtual const Separators &separators() const = 0;
};

} // namespace reports::script
