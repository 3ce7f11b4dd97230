/*
 * Tests the search dialog that the list's "hledatDoklad" menu action opens. In plain mode it looks
 * for a whole value, ignoring case; in list mode it fills a pick list from one column and moves
 * the current row while the clerk browses it. Each test picks a column by placing the cell cursor
 * there before opening the dialog, so the dialog starts on that column. The expected ticket
 * numbers rest on the five-row order that SetUp fixes, and results are read afterwards through
 * currentNumber().
 */
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "ui/searchdialog.h"
#include "ui/ticketgrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

namespace {

// Returns the pick list's entries in display order by reading the string list of its model; the
// cast expects that model to be a QStringListModel.
QStringList pickEntries(ui::SearchDialog *dialog)
{
    return static_cast<QStringListModel *>(dialog->pickList()->model())->stringList();
}

} // namespace

class SearchDialogTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // After this click the listing shows the five tickets in the order the trailing comment
        // gives, so row 0 is 819 and row 4 is 815; every row argument and expected number below
        // depends on it.
        window->bottomPanel()->typButtons->button(2)->click(); // 819 818 817 816 815
    }
    // Opens the dialog from the context menu with the cell cursor in a column, then acts on it.
    void search(const QString &fieldName, int row, std::function<void(ui::SearchDialog *)> act)
    {
        selectCell(row, fieldName);
        // The handler is registered before the menu action fires because the dialog is modal: the
        // trigger returns only after it closes, so all work on the dialog happens inside act.
        whenModalOpens([act](QWidget *modal) {
            auto *dialog = qobject_cast<ui::SearchDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        window->menus().hledatDoklad->trigger();
    }
};

TEST_F(SearchDialogTest, plainModeFindsTheWholeValueIgnoringCase)
{
    QString preselected;
    search(QStringLiteral("SPZ"), 0, [&](ui::SearchDialog *dialog) {
        // The field combo starts on the column of the cell cursor, here SPZ from row 0.
        preselected = dialog->fields()->currentText();
        dialog->fields()->setCurrentText(QStringLiteral("NAZEVPODNI"));
        EXPECT_TRUE(dialog->okButton()->isDefault());
        // The degree sign is not accepted by the template edit, so only "abc" reaches it.
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("abc°"));
        EXPECT_EQ(dialog->templateEdit()->text(), QStringLiteral("abc")); // degree sign dropped
        // Return finds the whole value "ABC" of ticket 815 although the letters were typed in
        // lower case.
        QTest::keyClick(dialog->templateEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(preselected, QStringLiteral("SPZ"));
    EXPECT_EQ(currentNumber(), QStringLiteral("815"));
}

TEST_F(SearchDialogTest, plainModeWithoutMatchSaysSoAndStaysOpen)
{
    QString message;
    bool stillOpen = false;
    search(QStringLiteral("NAZEVPODNI"), 0, [&](ui::SearchDialog *dialog) {
        // "AB" is only the start of "ABC", and plain mode matches whole values, so no row is
        // found.
        dialog->templateEdit()->setText(QStringLiteral("AB"));
        // Registered before OK is clicked, so the "not found" box is answered inside the dialog's
        // run; visibility is read after the box closes, and the dialog is then cancelled so that
        // search() returns.
        whenModalOpens([&](QWidget *box) {
            message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
            QTest::keyClick(box, Qt::Key_Return);
            stillOpen = dialog->isVisible();
            dialog->cancelButton()->click();
        });
        dialog->okButton()->click();
    });
    EXPECT_EQ(message, QStringLiteral("Record not found"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(currentNumber(), QStringLiteral("819"));
}

TEST_F(SearchDialogTest, listModeMovesTheListAndStornoPutsItBack)
{
    QStringList entries;
    QString whileBrowsing;
    search(QStringLiteral("NAZEVPODNI"), 1, [&](ui::SearchDialog *dialog) {
        // Switching list mode on fills the pick list and puts its first entry, not the value of
        // the selected row 818, into the template edit.
        dialog->listMode()->setChecked(true);
        entries = pickEntries(dialog);
        EXPECT_EQ(dialog->templateEdit()->text(), QStringLiteral("Provoz Brno"));
        // Each Down moves one entry along the pick list: Provoz Brno, then Zlatovka, then O'Brien.
        QTest::keyClick(dialog->templateEdit(), Qt::Key_Down);
        QTest::keyClick(dialog->templateEdit(), Qt::Key_Down);
        EXPECT_EQ(dialog->templateEdit()->text(), QStringLiteral("O'Brien"));
        dialog->templateEdit()->clear();
        // "kov" matches the start of "Kovo Novák" regardless of case, so the grid moves to its
        // ticket 816 while the dialog is still open.
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("kov"));
        whileBrowsing = currentNumber();
        // Cancel puts the current row back to the one selected before the dialog opened.
        dialog->cancelButton()->click();
    });
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Provoz Brno"), QStringLiteral("Zlatovka"),
                                    QStringLiteral("O'Brien"), QStringLiteral("Kovo Novák"),
                                    QStringLiteral("ABC")}));
    EXPECT_EQ(whileBrowsing, QStringLiteral("816"));
    EXPECT_EQ(currentNumber(), QStringLiteral("818")); // the row current before the dialog
}

TEST_F(SearchDialogTest, substringModeKeepsEntriesContainingTheTextAndTakeOverKeepsTheRow)
{
    QStringList kept;
    search(QStringLiteral("NAZEVPODNI"), 0, [&](ui::SearchDialog *dialog) {
        dialog->listMode()->setChecked(true);
        dialog->substringMode()->setChecked(true);
        dialog->templateEdit()->clear();
        // In substring mode "OV" keeps the entries containing it in any case: Provoz, Zlatovka and
        // Kovo; O'Brien and ABC drop out.
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("OV"));
        kept = pickEntries(dialog);
        EXPECT_TRUE(dialog->okButton()->isDefault());
        // Down moves from the first kept entry to Zlatovka, so OK leaves its ticket 818 current.
        QTest::keyClick(dialog->templateEdit(), Qt::Key_Down);
        dialog->okButton()->click();
    });
    EXPECT_EQ(kept, (QStringList{QStringLiteral("Provoz Brno"), QStringLiteral("Zlatovka"),
                                 QStringLiteral("Kovo Novák")}));
    EXPECT_EQ(currentNumber(), QStringLiteral("818"));
}

TEST_F(SearchDialogTest, anotherColumnInSubstringModeStartsWithEveryEntry)
{
    QStringList entries;
    QString typed;
    search(QStringLiteral("NAZEVPODNI"), 0, [&](ui::SearchDialog *dialog) {
        dialog->listMode()->setChecked(true);
        dialog->substringMode()->setChecked(true);
        dialog->templateEdit()->clear();
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("ov"));
        // Changing the column rebuilds the pick list from SPZ with all five entries and clears the
        // text typed for the previous column.
        dialog->fields()->setCurrentText(QStringLiteral("SPZ"));
        entries = pickEntries(dialog);
        typed = dialog->templateEdit()->text();
        dialog->cancelButton()->click();
    });
    EXPECT_EQ(entries.size(), 5);
    EXPECT_EQ(typed, QString());
}

TEST_F(SearchDialogTest, lettersAreRefusedInANumberColumn)
{
    QString typed;
    search(QStringLiteral("CISLODOKLA"), 0, [&](ui::SearchDialog *dialog) {
        // In the ticket-number column only digits get through, so "8a1x7" becomes "817", and
        // Return moves to that ticket.
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("8a1x7"));
        typed = dialog->templateEdit()->text();
        QTest::keyClick(dialog->templateEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(typed, QStringLiteral("817"));
    EXPECT_EQ(currentNumber(), QStringLiteral("817"));
}

TEST_F(SearchDialogTest, enterInListModeDoesWhatTheDefaultButtonDoes)
{
    bool openAfterPartialText = false;
    search(QStringLiteral("NAZEVPODNI"), 0, [&](ui::SearchDialog *dialog) {
        dialog->listMode()->setChecked(true);
        dialog->templateEdit()->clear();
        // "Zla" is only a prefix, so OK is not the default button and Return must leave the dialog
        // open.
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("Zla")); // no entry is "Zla"
        EXPECT_FALSE(dialog->okButton()->isDefault());
        QTest::keyClick(dialog->templateEdit(), Qt::Key_Return);
        openAfterPartialText = dialog->isVisible();
        // The text now reads "Zlatovka", an exact entry, which makes OK the default so that Return
        // closes the dialog on ticket 818.
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("tovka"));
        EXPECT_TRUE(dialog->okButton()->isDefault());
        QTest::keyClick(dialog->templateEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(openAfterPartialText);
    EXPECT_EQ(currentNumber(), QStringLiteral("818"));
}

// A search started while the rows still arrive covers the whole list.
TEST_F(SearchDialogTest, aSearchWhileTheListArrivesFindsARowStillToCome)
{
    // Adds 30000 tickets numbered 10001 to 40000 with SPZ "X1" to "X30000", enough that reading
    // the list is still under way when the dialog opens.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, SPZ) select 10000 + seq, "
        "'2014-01-01', '01 Příjem', concat('X', seq) from seq_1_to_30000"));
    window->bottomPanel()->typButtons->button(0)->click(); // read anew: oldest last
    // The search must start while rows are still arriving, or the test would not exercise that
    // case.
    ASSERT_TRUE(window->listing().isReading());
    QString said;
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<ui::SearchDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->fields()->setCurrentText(QStringLiteral("SPZ"));
        // Any modal other than the dialog itself is taken as the "not found" box; its text is kept
        // so that the check on said fails if it appeared.
        whenModalMatchingOpens( // "Record not found", which must not come
            [dialog](QWidget *modal) { return modal != dialog; },
            [&](QWidget *box) {
                said = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
                QTest::keyClick(box, Qt::Key_Return);
                dialog->cancelButton()->click();
            },
            dialog);
        QTest::keyClicks(dialog->templateEdit(), QStringLiteral("X29999"));
        dialog->okButton()->click();
    });
    window->menus().hledatDoklad->trigger();
    EXPECT_EQ(said, QString());
    // "X29999" belongs to ticket 10000 + 29999 = 39999, a row that may not have been read yet when
    // OK was pressed.
    EXPECT_EQ(currentNumber(), QStringLiteral("39999"));
}
