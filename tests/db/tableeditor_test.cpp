#include "db/error.h"
#include "db/tableeditor.h"
#include "support/printers.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

TEST(TableEditor, statementsQuoteTextsAndWriteNumbersWithAPoint)
{
    using db::ColumnKind;
    const db::Column text{QStringLiteral("POZN"), ColumnKind::Text};
    const db::Column number{QStringLiteral("NC"), ColumnKind::Decimal};
    const db::Column date{QStringLiteral("DATUMFAKT"), ColumnKind::Date};
    EXPECT_EQ(db::TableEditor::updateStatement(QStringLiteral("vazlab_arch"), 7,
                                               {{text, QStringLiteral("O'Brien \\")},
                                                {number, QStringLiteral("1 234,50")},
                                                {date, QString()}}),
              QStringLiteral("update vazlab_arch set POZN='O''Brien \\\\', NC='1234.50', "
                             "DATUMFAKT=NULL where id=7"));
    const struct {
        QString typed;
        QString literal;
    } numbers[] = {{QStringLiteral("1234.5"), QStringLiteral("'1234.5'")},
                   {QStringLiteral("1.234,5"), QStringLiteral("'1234.5'")},
                   {QString::fromUtf8("12\u00a0345"), QStringLiteral("'12345'")},
                   {QStringLiteral("  "), QStringLiteral("NULL")}};
    for (const auto &n : numbers) {
        EXPECT_EQ(db::TableEditor::insertStatement(QStringLiteral("t"), {{number, n.typed}}),
                  QStringLiteral("insert into t (NC) values (%1)").arg(n.literal))
            << n.typed.toStdString();
    }
}

// The session refuses nothing: a value the server would cut or clamp is not stored at all.
TEST(TableEditor, aWriteTheServerWouldAlterIsRolledBackAndSaidInCzech)
{
    TestDatabase database;
    db::Connection &connection = database.connection();
    connection.exec(QStringLiteral("insert into vazlab (CISLODOKLA, DODAVHLKOST, KORDL) values "
                                   "(5, 14.5, 'DL 1')"));
    const struct {
        const char *column;
        QString typed;
        const char *reason;
    } cases[] = {{"DODAVHLKOST", QStringLiteral("123456789"), "mimo jeho rozsah"},
                 {"KORDL", QStringLiteral("DL 123456789012345678901"), "zkrácena"},
                 {"DODAVHLKOST", QStringLiteral("abc"), "DODAVHLKOST"}};
    for (const auto &c : cases) {
        db::TableEditor editor(connection, QStringLiteral("vazlab"));
        editor.edit(connection.query(QStringLiteral("select * from vazlab")), 0);
        editor.setValue(QString::fromLatin1(c.column), c.typed);
        try {
            editor.post();
            ADD_FAILURE() << c.column << " stored " << c.typed.toStdString();
        } catch (const vk::Error &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Nic nebylo uloženo")));
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason)))
                << error.message().toStdString();
        }
        EXPECT_TRUE(editor.isEditing()); // the row stays in editing, to be corrected
        EXPECT_EQ(database.scalar(QStringLiteral("select concat(DODAVHLKOST, '|', KORDL) from "
                                                 "vazlab")),
                  QStringLiteral("14.50|DL 1"));
    }
}
