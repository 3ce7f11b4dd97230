/*
 * Checks the helpers that turn text into named queries. queryOption splits an option into a name
 * and a statement; DataSets::parametersOf and DataSets::bind find and substitute :name parameters;
 * readQueryFile loads named queries from JSON or from an INI group. Failures are recognised by a
 * fragment of the vk::Error message.
 */
#include "db/error.h"
#include "reports/data/datasets.h"
#include "reports/data/templatequeries.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

// A --query is a named data set's only when a name stands before "=" and a statement after it.
TEST(TemplateQueries, aQueryOptionNamesItsDataSetOnlyBeforeAStatement)
{
    // Each expected NamedQuery is {name, statement}, and an empty name means the whole text is the
    // statement. A name may hold spaces and dots and is trimmed, a hyphen keeps "x-y" from being a
    // name, and an "=" inside a where clause leaves the whole text as the statement.
    const struct {
        const char *text;
        NamedQuery expected;
    } cases[] = {
        {"select 1", {"", "select 1"}},
        {"Orders=select * from o", {"Orders", "select * from o"}},
        {" Mestre Det = select * from d where m = :ID",
         {"Mestre Det", "select * from d where m = :ID"}},
        {"frx.Items=(select 1)", {"frx.Items", "(select 1)"}},
        {"select * from t where a=1", {"", "select * from t where a=1"}},
        {"select a from t where b=select", {"", "select a from t where b=select"}},
        {"x-y=select 1", {"", "x-y=select 1"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(queryOption(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Parameters stand outside quotes and only where a name follows the colon; each is bound as a
// literal of its value, text with its quotes escaped.
TEST(TemplateQueries, parametersAreFoundOutsideQuotesAndBoundAsLiterals)
{
    // The quoted ':ID', the "::" cast, the colon inside '10:30' and ":1" (a digit after the colon)
    // are not parameters. ID occurs twice but is listed once, in first-seen order.
    const QString statement = QStringLiteral(
        "select * from d where m = :ID and n = :Name and t = ':ID' and c::int and h='10:30' "
        "and z = :ID and :1");
    EXPECT_EQ(DataSets::parametersOf(statement), (QStringList{"ID", "Name"}));
    // The callback maps each parameter name to a Value. The integer 7 goes in bare, the text is
    // quoted with its apostrophe doubled, and both occurrences of ID are replaced.
    const QString bound = DataSets::bind(statement, [](const QString &name) {
        return name == QStringLiteral("ID") ? Value(7) : Value(QStringLiteral("O'Neil"));
    });
    EXPECT_EQ(bound, QStringLiteral("select * from d where m = 7 and n = 'O''Neil' and "
                                    "t = ':ID' and c::int and h='10:30' and z = 7 and :1"));
}

TEST(TemplateQueries, aSitesFileOfQueriesIsReadAsJsonOrIni)
{
    QTemporaryDir dir;
    // write returns the full path of the file it wrote, so each call reads back exactly what it
    // just wrote.
    const auto write = [&](const char *name, const QByteArray &content) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    // The JSON key "Items " comes back trimmed, and the list is sorted by name rather than kept in
    // file order.
    EXPECT_EQ(readQueryFile(write("q.json", R"({"Orders": "select 1", "Items ": "select 2"})")),
              (QList<NamedQuery>{{"Items", "select 2"}, {"Orders", "select 1"}}));
    // Only the [Dotazy] group is read; CRLF line ends and a name with a space are accepted.
    EXPECT_EQ(readQueryFile(write("q.ini", "[Dotazy]\r\nMestre Det=select 3\r\n")),
              (QList<NamedQuery>{{"Mestre Det", "select 3"}}));
    // Each bad file must throw vk::Error whose message holds the given fragment: an array instead
    // of an object, a value that is not text, and an INI file without [Dotazy]. Reaching
    // ADD_FAILURE means nothing was thrown.
    for (const auto &[name, content, says] :
         {std::tuple{"bad.json", QByteArray("[1]"), "není objekt JSON"},
          std::tuple{"num.json", QByteArray(R"({"A": 1})"), "dotaz dat \"A\" není text"},
          std::tuple{"empty.ini", QByteArray("[Jine]\r\nA=select 1\r\n"), "[Dotazy]"}}) {
        try {
            readQueryFile(write(name, content));
            ADD_FAILURE() << name;
        } catch (const vk::Error &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(says))) << name;
        }
    }
}
