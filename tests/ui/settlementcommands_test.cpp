/*
 * Tests the settlement commands on the bottom panel and in the menus: writing an invoice number
 * and date, changing the warehouse, filling in prices, and the price breakdown and change-history
 * windows. The switches uhradaFaktur, zmenaSkladu and dosaditKc enable their own controls and turn
 * on multi-row selection. Turning any one of them off turns all of them off. Commands act on the
 * selected tickets, and the results are checked in the vazlab table through column().
 */
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "ui/bottompanel.h"
#include "ui/datefield.h"
#include "ui/ticketgrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

class SettlementCommandsTest : public ListFixture {
protected:
    ui::BottomPanel *panel() const { return window->bottomPanel(); }
    // Concatenates one column over all tickets in ascending ticket number with '-' for NULL; for
    // 815 to 819, "FV 12'26,-,-,-,FV 12'26" means only 815 and 819 carry the value.
    QString column(const QString &name)
    {
        return database.scalar(
            QStringLiteral("select group_concat(ifnull(%1, '-') order by cislodokla) from vazlab")
                .arg(name));
    }
};

TEST_F(SettlementCommandsTest, invoiceControlsFollowTheirSwitchAndWriteTheSelectedTickets)
{
    EXPECT_FALSE(panel()->zapsatFakturu->isEnabled());
    // The button is at least as wide as its text needs.
    EXPECT_GE(panel()->zapsatFakturu->width(), panel()->zapsatFakturu->sizeHint().width());
    panel()->uhradaFaktur->setChecked(true);
    EXPECT_TRUE(listing().multiSelect());
    for (QWidget *control : std::initializer_list<QWidget *>{
             panel()->zapsatFakturu, panel()->cisloFaktury, panel()->datumFaktury})
        EXPECT_TRUE(control->isEnabled());

    // The 29 typed characters are cut to 20, and a tooltip states that limit.
    QTest::keyClicks(panel()->cisloFaktury, QStringLiteral("FV 12'26 and more than twenty"));
    EXPECT_EQ(panel()->cisloFaktury->text().size(), 20); // the column's length, and said
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("nejvýše 20 znaků")));
    panel()->cisloFaktury->setText(QStringLiteral("FV 12'26"));
    panel()->datumFaktury->setDate(QDate(2026, 12, 11));
    selectRows({0, 2}); // 819 and 815
    const QList<tickets::TicketId> selected = listing().selectedTickets();
    QTableView *grid = window->grid();
    // Leaves room for two data rows, so the row the write ends on falls outside the viewport
    // unless the grid scrolls to it.
    grid->setFixedHeight(grid->horizontalHeader()->height() + 2 * grid->rowHeight(0));
    QApplication::processEvents();
    grid->verticalScrollBar()->setValue(0);
    panel()->zapsatFakturu->click();
    // the walk ends on the last row, which the clerk sees current once the list is read again
    arrive();
    QApplication::processEvents();
    // The centre of the current row's cell lies inside the viewport, so the grid scrolled to that
    // row after the re-read.
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(listing().selectedTickets(), selected); // still selected, to be settled further
    EXPECT_EQ(column(QStringLiteral("CISLOFAKT")), QStringLiteral("FV 12'26,-,-,-,FV 12'26"));
    EXPECT_EQ(column(QStringLiteral("DATUMFAKT")), QStringLiteral("2026-12-11,-,-,-,2026-12-11"));

    // Turning the switch off clears the invoice number, disables the write, ends multi-select and
    // keeps the date.
    panel()->uhradaFaktur->setChecked(false);
    EXPECT_FALSE(listing().multiSelect());
    EXPECT_EQ(panel()->cisloFaktury->text(), QString());
    EXPECT_FALSE(panel()->zapsatFakturu->isEnabled());
    EXPECT_EQ(panel()->datumFaktury->date(), QDate(2026, 12, 11)); // the date stays
}

TEST_F(SettlementCommandsTest, warehouseGroupShowsWithItsMenuItemAndAnySwitchOffEndsThemAll)
{
    // The warehouse controls appear only while this menu item is checked.
    window->menus().zmenaSkladu->setChecked(true);
    EXPECT_TRUE(panel()->zmenitSklad->isVisible());
    EXPECT_TRUE(panel()->sklad->isVisible());
    panel()->dosaditKc->setChecked(true);
    EXPECT_TRUE(panel()->dosadit->isEnabled());
    QTest::keyClicks(panel()->sklad, QStringLiteral("2105"));
    // The warehouse field takes at most three characters, so the fourth typed digit is dropped.
    EXPECT_EQ(panel()->sklad->text(), QStringLiteral("210")); // three characters at most
    selectRows({1});                                          // 817
    panel()->zmenitSklad->click();
    EXPECT_EQ(listing().selectedCount(), 1);
    // In ascending order 815 to 819, only 817 now holds warehouse 210; its selection stays after
    // the command.
    EXPECT_EQ(column(QStringLiteral("SKLAD")), QStringLiteral("12,14,210,21,14"));

    panel()->uhradaFaktur->setChecked(true);
    QTest::keyClicks(panel()->cisloFaktury, QStringLiteral("FV-77"));
    // Turning off one switch clears every switch, together with the group's visibility, its
    // enabled state and multi-select, but leaves what was typed in the fields.
    panel()->dosaditKc->setChecked(false); // one switch off: all off
    EXPECT_FALSE(window->menus().zmenaSkladu->isChecked());
    EXPECT_FALSE(panel()->uhradaFaktur->isChecked());
    EXPECT_FALSE(panel()->zmenitSklad->isVisible());
    EXPECT_FALSE(panel()->dosadit->isEnabled());
    EXPECT_FALSE(listing().multiSelect());
    // what was typed under the switches that went off with it stays
    EXPECT_EQ(panel()->sklad->text(), QStringLiteral("210"));
    EXPECT_EQ(panel()->cisloFaktury->text(), QStringLiteral("FV-77"));

    window->menus().zmenaSkladu->setChecked(true);
    // Only turning the warehouse item itself off empties the warehouse field.
    window->menus().zmenaSkladu->setChecked(false); // its own switch empties it
    EXPECT_EQ(panel()->sklad->text(), QString());
}

TEST_F(SettlementCommandsTest, dosaditSettlesTheSelectedTickets)
{
    panel()->dosaditKc->setChecked(true);
    selectRows({0});
    QString told;
    // Registered before the click because the command reports through a modal message box;
    // accepting it lets the click return.
    whenModalOfClassOpens<QMessageBox>([&told](QMessageBox *box) {
        told = box->text();
        box->accept();
    });
    panel()->dosadit->click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(told, QStringLiteral(
                        "Bez ceny zůstaly vážní listy:\n819 – nečistoty neuvedeny, bez ceníku"));
    EXPECT_EQ(listing().selectedCount(), 1);
    // Ticket 819, last in ascending order, gets 0.00 because no price list applies.
    EXPECT_EQ(column(QStringLiteral("NC")), QStringLiteral("-,-,-,-,0.00")); // no price list: 0
}

// A selected ticket another workstation deleted meanwhile is named, not passed over in silence.
TEST_F(SettlementCommandsTest, aTicketDeletedMeanwhileByAnotherWorkstationIsNamed)
{
    panel()->dosaditKc->setChecked(true);
    selectRows({0, 1}); // 819 and 817
    // Deleted directly in the database after selection, as another workstation would, so the
    // program still holds 817 as selected.
    database.connection().exec(QStringLiteral("delete from vazlab where cislodokla=817"));
    QString told;
    whenModalOfClassOpens<QMessageBox>([&told](QMessageBox *box) {
        told = box->text();
        box->accept();
    });
    panel()->dosadit->click();
    EXPECT_EQ(told,
              QStringLiteral("Bez ceny zůstaly vážní listy:\n819 – nečistoty neuvedeny, bez ceníku"
                             "\n817 – mezitím smazán jinou stanicí"));
    panel()->dosaditKc->setChecked(false);

    panel()->uhradaFaktur->setChecked(true);
    selectRows({0, 1}); // 819 and 815
    // 815 is deleted behind the program's back before the invoice is written; the write reports it
    // as an error and changes nothing.
    database.connection().exec(QStringLiteral("delete from vazlab where cislodokla=815"));
    QTest::keyClicks(panel()->cisloFaktury, QStringLiteral("FV 9"));
    panel()->zapsatFakturu->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
        QStringLiteral("Vážní listy 815 mezitím smazala jiná stanice; nebyly změněny.")))
        << errors[0].toStdString();
    // Only 816, 818 and 819 remain, and only 819 received the invoice number, since the write
    // skipped the deleted 815.
    EXPECT_EQ(column(QStringLiteral("CISLOFAKT")), QStringLiteral("-,-,FV 9"));
}

// Ctrl+R on the list (or "Rozpis ceny" in its menu) shows how the current ticket is priced.
TEST_F(SettlementCommandsTest, rozpisCenyExplainsTheCurrentTicket)
{
    QString shown;
    whenModalMatchingOpens(
        [](QWidget *modal) { return modal->objectName() == QStringLiteral("RozpisCeny"); },
        [&](QWidget *modal) {
            auto *text = modal->findChild<QPlainTextEdit *>(QStringLiteral("RozpisCenyText"));
            // Falls back to a fixed string so that a missing text box fails the assertions below
            // instead of dereferencing null.
            shown = text ? text->toPlainText() : QStringLiteral("no text");
            modal->close();
        });
    window->grid()->setFocus();
    // Ctrl+R goes to the grid, which has to hold focus for the shortcut to open the breakdown.
    QTest::keyClick(window->grid(), Qt::Key_R, Qt::ControlModifier);
    const QString number = listing().current()->text(QStringLiteral("CISLODOKLA"));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Vážní list ") + number + u','))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Celkem bez ceny: nečistoty neuvedeny")))
        << shown.toStdString();
}

// "Historie změn" lists what the program changed in the current ticket, under its action.
TEST_F(SettlementCommandsTest, historieZmenListsTheCurrentTicketsChanges)
{
    panel()->uhradaFaktur->setChecked(true);
    panel()->cisloFaktury->setText(QStringLiteral("FV 9"));
    selectRows({0});
    // Writes one change into ticket 819 so that the history has an entry for the "úhrada faktury"
    // action.
    panel()->zapsatFakturu->click();
    listing().setCurrentRow(0);
    QString shown;
    whenModalMatchingOpens(
        [](QWidget *modal) { return modal->objectName() == QStringLiteral("HistorieZmen"); },
        [&](QWidget *modal) {
            auto *text = modal->findChild<QPlainTextEdit *>(QStringLiteral("HistorieZmenText"));
            shown = text ? text->toPlainText() : QStringLiteral("no text");
            modal->close();
        });
    // The history window opens for the current row, set to 0 just before.
    window->menus().historieZmen->trigger();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Vážní list %1 ze dne ")
                                     .arg(listing().current()->text(QStringLiteral("CISLODOKLA")))))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("  úhrada faktury  Faktura č. (CISLOFAKT): (prázdné) → „FV 9“")))
        << shown.toStdString();
}
