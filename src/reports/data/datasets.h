#pragma once

#include "reports/rowsource.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace reports {

// The rows a report prints from, by data set. The template's main data set (the one its first
// data band prints) gets the print's main rows; any other data set the rows given by its name.
// A data set given a query with parameters (":ORDER_ID") is queried again for each row of the
// data band above the one that prints it, each parameter taken from that row's field of the
// same name, as master and detail are joined in the format. Names compare without regard to
// case or blanks at their ends, so "Mestre Det" is found however a band spells it.
class DataSets {
public:
    using RunQuery = std::function<std::unique_ptr<RowSource>(const QString &statement)>;
    // A parameter's value from the row above: null when that row has no such field.
    using Parameter = std::function<Value(const QString &name)>;

    DataSets() = default;
    explicit DataSets(const RowSource &main) { setMain(main); }

    void setMain(const RowSource &rows) { m_main = &rows; }
    const RowSource *main() const { return m_main; }
    void add(const QString &name, std::shared_ptr<const RowSource> rows);
    void addQuery(const QString &name, const QString &statement, RunQuery run);

    static QString key(const QString &name) { return name.trimmed().toLower(); }
    bool contains(const QString &name) const { return m_sets.contains(key(name)); }
    QStringList names() const;
    // The rows of a data set given by name; null when it was given none.
    const RowSource *rows(const QString &name) const;
    // Whether its rows depend on the row above it.
    bool isParametrised(const QString &name) const;
    // Its rows for the row above: the query run with each parameter's value as a literal.
    std::shared_ptr<const RowSource> rowsFor(const QString &name, const Parameter &parameter) const;

    // The parameters (":NAME", outside quotes) of a statement, in order, each once.
    static QStringList parametersOf(const QString &statement);
    // The statement with each parameter replaced by its value as an SQL literal.
    static QString bind(const QString &statement, const Parameter &parameter);

private:
    struct Set {
        QString name;
        std::shared_ptr<const RowSource> rows;
        QString statement; // a query run for each row above
        RunQuery run;
    };
    const RowSource *m_main = nullptr;
    QHash<QString, Set> m_sets;
};

} // namespace reports
