/*
 * Keeps a report's data sets under a trimmed, lower-case key, each holding either fixed rows or a
 * query that is run again for each row above it. eachParameter is the one scanner behind both
 * parametersOf and bind, so listing and binding find the same ":NAME" places. bind swaps each
 * place for the value's SQL literal through literal().
 */
#include "datasets.h"

#include "db/sqlliteral.h"

namespace reports {

namespace {

bool isNameLetter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Walks a statement's text outside its quoted parts, telling `parameter` where each ":NAME"
// stands (its start and length); a "::" or a colon inside a word is no parameter.
template <typename Found> void eachParameter(const QString &statement, Found found)
{
    // A null `quote` means the scan is outside quoted text. Inside quotes, a backslash skips the
    // next character, so an escaped quote does not end the quoted part.
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            continue;
        }
        // A colon after a name character or another colon is skipped, so "a::int" and "x:y" yield
        // no parameter.
        if (c != u':' || (i > 0 && (isNameLetter(statement[i - 1]) || statement[i - 1] == u':')))
            continue;
        qsizetype end = i + 1;
        while (end < statement.size() && isNameLetter(statement[end]))
            ++end;
        // A lone ":" or a ":" followed by a digit is passed over.
        if (end > i + 1 && !statement[i + 1].isDigit())
            found(i, end - i);
        i = end - 1;
    }
}

QString literal(const Value &value)
{
    // Booleans become 1 and 0. Dates go through sql::dateTime, and everything else is quoted as
    // text.
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.isNumber())
        return sql::number(value.toNumber());
    if (value.isBoolean())
        return value.toBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDateTime())
        return sql::dateTime(value.toDateTime());
    return sql::text(value.toText());
}

} // namespace

void DataSets::add(const QString &name, std::shared_ptr<const RowSource> rows)
{
    // QHash::insert replaces a set already stored under the same key.
    m_sets.insert(key(name), {name.trimmed(), std::move(rows), {}, {}});
}

void DataSets::addQuery(const QString &name, const QString &statement, RunQuery run)
{
    Set set{name.trimmed(), {}, {}, {}};
    // A query without parameters runs once, here, and its rows are kept. A parametrised one keeps
    // only its statement and runner, so rows(name) returns null for it.
    if (parametersOf(statement).isEmpty())
        set.rows = std::shared_ptr<const RowSource>(run(statement));
    else
        set.statement = statement, set.run = std::move(run);
    m_sets.insert(key(name), std::move(set));
}

QStringList DataSets::names() const
{
    QStringList names;
    for (const Set &set : m_sets)
        names << set.name;
    // Hash order is arbitrary, so the names are sorted.
    names.sort(Qt::CaseInsensitive);
    return names;
}

const RowSource *DataSets::rows(const QString &name) const
{
    const auto found = m_sets.constFind(key(name));
    return found == m_sets.constEnd() ? nullptr : found->rows.get();
}

bool DataSets::isParametrised(const QString &name) const
{
    const auto found = m_sets.constFind(key(name));
    return found != m_sets.constEnd() && found->run;
}

std::shared_ptr<const RowSource> DataSets::rowsFor(const QString &name,
                                                   const Parameter &parameter) const
{
    const auto found = m_sets.constFind(key(name));
    if (found == m_sets.constEnd())
        return {};
    if (!found->run)
        return found->rows;
    // Each call runs the query again, and the caller owns the fresh rows.
    return std::shared_ptr<const RowSource>(found->run(bind(found->statement, parameter)));
}

QStringList DataSets::parametersOf(const QString &statement)
{
    QStringList names;
    eachParameter(statement, [&](qsizetype at, qsizetype length) {
        const QString name = statement.mid(at + 1, length - 1);
        // Names compare without regard to case, so ":Id" and ":ID" are listed once, in the first
        // spelling met.
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    });
    return names;
}

QString DataSets::bind(const QString &statement, const Parameter &parameter)
{
    QString bound;
    qsizetype from = 0;
    eachParameter(statement, [&](qsizetype at, qsizetype length) {
        // Text between parameters is copied unchanged. For example, "select * from t where a=:ID
        // and b=':X'" with a null ID becomes "select * from t where a=NULL and b=':X'".
        bound +=
            statement.mid(from, at - from) + literal(parameter(statement.mid(at + 1, length - 1)));
        from = at + length;
    });
    return bound + statement.mid(from);
}

} // namespace reports
