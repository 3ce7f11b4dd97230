/*
 * Checks db::TableEditor in two ways. Its static builders turn the text typed in a form into
 * update and insert statements. Its edit, setValue and post cycle runs against a test database.
 * When a post would have the server alter a value, or meets a row another connection changed or
 * deleted after edit read it, post throws. The table is then left as it was and the editor stays
 * in editing, so the typed values can be corrected or posted again.
 */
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
    // The text column doubles both the quote and the backslash. The Decimal column's '1 234,50'
    // loses its grouping space and turns its comma into a point, yet is still written quoted. An
    // empty date becomes NULL, and the row is chosen by id.
    EXPECT_EQ(db::TableEditor::updateStatement(QStringLiteral("vazlab_arch"), 7,
                                               {{text, QStringLiteral("O'Brien \\")},
                                                {number, QStringLiteral("1 234,50")},
                                                {date, QString()}}),
              QStringLiteral("update vazlab_arch set POZN='O''Brien \\\\', NC='1234.50', "
                             "DATUMFAKT=NULL where id=7"));
    // The cases are a plain number, dot grouping with a comma decimal, and a non-breaking-space
    // grouping. A value of only spaces becomes NULL instead of a quoted number.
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
    // Each case names a column, the typed text and a piece the message must contain. The three
    // cases are a decimal too large for its column, a text longer than its column, and a text that
    // is no number, whose message names the column.
    const struct {
        const char *column;
        QString typed;
        const char *reason;
    } cases[] = {{"DODAVHLKOST", QStringLiteral("123456789"), "mimo jeho rozsah"},
                 {"KORDL", QStringLiteral("DL 123456789012345678901"), "zkrácena"},
                 {"DODAVHLKOST", QStringLiteral("abc"), "DODAVHLKOST"}};
    for (const auto &c : cases) {
        // A fresh editor is made and row 0 edited on every pass, so each case starts from the
        // stored row rather than from the previous failed post.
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
        // concat shows the decimal with its two stored places, so 14.5 reads 14.50. An unchanged
        // 14.50|DL 1 after every case shows that no part of the failed post reached the table.
        EXPECT_EQ(database.scalar(QStringLiteral("select concat(DODAVHLKOST, '|', KORDL) from "
                                                 "vazlab")),
                  QStringLiteral("14.50|DL 1"));
    }
}

// Two workstations on one price list: a save from a window opened before the other workstation
// changed or deleted the row stores nothing, says what the row holds now, and stores over it
// only when saved again.
TEST(TableEditor, aRowChangedOrDeletedByAnotherWorkstationIsNotOverwritten)
{
    TestDatabase database;
    db::Connection &other = database.connection();
    other.exec(QStringLiteral("insert into vazlabcenik (KOMODITA, NAZEV, PC, PARTIE) values "
                              "('62', 'Ječmen', 4600, 'a'), ('61', 'Pšenice', 5000, 'b')"));
    // own stands for this window and other for the second workstation. Both use the same settings
    // but are separate connections, so other's writes are not part of own's session.
    db::Connection own;
    own.setSettings(database.settings());
    const QString read = QStringLiteral("select * from vazlabcenik order by id");
    const QString stored = QStringLiteral("select concat_ws('|', NAZEV, PC, PARTIE) from "
                                          "vazlabcenik where id=1");

    db::TableEditor editor(own, QStringLiteral("vazlabcenik"));
    // edit reads row 0, which is id 1 since the read orders by id. The other connection's update
    // comes after this read, so the editor still holds PC 4600 and PARTIE 'a'.
    editor.edit(own.query(read), 0);
    other.exec(QStringLiteral("update vazlabcenik set PC=4800, PARTIE='A' where id=1"));
    // the window writes every field, as the form shows them
    editor.setValue(QStringLiteral("NAZEV"), QStringLiteral("Ječmen jarní"));
    // PC and PARTIE are typed back as they were read. The post therefore reports only the two
    // columns the other workstation changed, in column order; NAZEV, changed only here, is not
    // among them.
    editor.setValue(QStringLiteral("PC"), QStringLiteral("4600"));
    editor.setValue(QStringLiteral("PARTIE"), QStringLiteral("a"));
    try {
        editor.post();
        ADD_FAILURE() << "stored over the other workstation's change";
    } catch (const db::RowChangedError &changed) {
        EXPECT_FALSE(changed.deleted());
        ASSERT_EQ(changed.changes().size(), 2);
        EXPECT_EQ(changed.changes()[0].column, QStringLiteral("PC"));
        EXPECT_EQ(changed.changes()[1].column, QStringLiteral("PARTIE"));
        EXPECT_EQ(changed.changes()[1].now, QStringLiteral("A")); // a change of case counts
        EXPECT_TRUE(changed.message().contains(QStringLiteral("mezitím změnila jiná stanice")))
            << changed.message().toStdString();
    }
    // The stored row still has the other workstation's 4800 and 'A' and the old name, so the
    // refused post wrote nothing.
    EXPECT_EQ(database.scalar(stored), QStringLiteral("Ječmen|4800.00|A"));
    EXPECT_TRUE(editor.isEditing()); // what was typed stays for the clerk's decision
    EXPECT_EQ(editor.value(QStringLiteral("NAZEV")), QStringLiteral("Ječmen jarní"));
    editor.post(); // saved again, knowing today's values
    EXPECT_EQ(database.scalar(stored), QStringLiteral("Ječmen jarní|4600.00|a"));

    // an unchanged row is stored at once
    editor.edit(own.query(read), 1);
    editor.setValue(QStringLiteral("PC"), QStringLiteral("5100"));
    editor.post();
    EXPECT_EQ(database.scalar(QStringLiteral("select PC from vazlabcenik where id=2")),
              QStringLiteral("5100.00"));

    // a row deleted meanwhile is not brought back
    editor.edit(own.query(read), 1);
    other.exec(QStringLiteral("delete from vazlabcenik where id=2"));
    editor.setValue(QStringLiteral("PC"), QStringLiteral("5200"));
    // Posting twice shows that a deleted row is refused on every attempt. A changed row, by
    // contrast, is stored by a second post.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            editor.post();
            ADD_FAILURE() << "posted a deleted row";
        } catch (const db::RowChangedError &changed) {
            EXPECT_TRUE(changed.deleted());
            EXPECT_TRUE(changed.message().contains(QStringLiteral("smazala jiná stanice")));
        }
    }
    // Only id 1 is left, so neither attempt inserted id 2 again.
    EXPECT_EQ(database.count(QStringLiteral("vazlabcenik")), 1);
}
