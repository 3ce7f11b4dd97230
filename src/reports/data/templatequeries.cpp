/*
 * Turns command-line query options and site query files into pairs of data-set name and statement.
 * An empty name stands for the main data set. queryOption splits an option at its first "=", and
 * readQueryFile reads JSON or an INI section, throwing vk::Error on bad input.
 */
#include "templatequeries.h"

#include "app/inifile.h"
#include "db/error.h"
#include "db/filebytes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace reports {

namespace {

bool isStatement(const QString &text)
{
    // Leading whitespace is skipped, and the start is matched without regard to case.
    static const QRegularExpression start(QStringLiteral("^\\s*(select|with|\\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    return start.match(text).hasMatch();
}

const QString section = QStringLiteral("Dotazy");

} // namespace

NamedQuery queryOption(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("^[\\w .]+$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const qsizetype equals = text.indexOf(u'=');
    // A text starting with "=" has no name and stays one statement.
    if (equals > 0) {
        const QString dataSet = text.left(equals).trimmed();
        const QString statement = text.mid(equals + 1);
        // For example, "Orders=select …" gives {"Orders", "select …"}. In "select a from t where
        // b=1", the left part matches the name pattern but itself starts a statement, so the whole
        // text stays a statement of the main data set.
        if (name.match(dataSet).hasMatch() && !isStatement(dataSet) && isStatement(statement))
            return {dataSet, statement.trimmed()};
    }
    return {QString(), text.trimmed()};
}

QList<NamedQuery> readQueryFile(const QString &path)
{
    QList<NamedQuery> queries;
    // The file extension alone chooses JSON, compared without regard to case.
    if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(vk::readFileBytes(path), &error);
        // A failed parse also ends here, and the parser's error text goes into the message. An
        // empty object gives an empty list without error.
        if (!json.isObject())
            throw vk::Error(QStringLiteral("Soubor dotazů %1 není objekt JSON se jmény dat a "
                                           "dotazy: %2")
                                .arg(path, error.errorString()));
        const QJsonObject object = json.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isString())
                throw vk::Error(QStringLiteral("Soubor dotazů %1: dotaz dat \"%2\" není text.")
                                    .arg(path, it.key()));
            queries.append({it.key().trimmed(), it.value().toString().trimmed()});
        }
        return queries;
    }
    // The file's existence is checked before IniFile is given the path.
    if (!QFile::exists(path))
        throw vk::Error::fileUnreadable(path, QStringLiteral("No such file."));
    app::IniFile ini(path);
    ini.load();
    // Statements are taken as written, with no check that they start with "select".
    for (const auto &[dataSet, statement] : ini.entries(section))
        queries.append({dataSet.trimmed(), statement.trimmed()});
    if (queries.isEmpty())
        throw vk::Error(
            QStringLiteral("Soubor dotazů %1 nemá v sekci [%2] žádný dotaz (JMÉNO=select …).")
                .arg(path, section));
    return queries;
}

} // namespace reports
