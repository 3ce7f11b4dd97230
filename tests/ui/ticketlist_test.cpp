/*
 * Drives the main window's ticket list through the shared ListFixture and checks the listing, its
 * grid model, the bottom panel and the menus together. Each test acts on a widget or menu action,
 * then reads the outcome back from listedNumbers(), the listing's inputs, the working files the
 * listing writes (a.txt holds the statement sent) and the errors list the fixture collects. Where
 * a database reply must have been handled before checking, arrive() is called first. The tests
 * rely on the fixture's tickets 815 to 819 and their types, warehouses and dates.
 */
#include "app/workstationlocale.h"
#include "db/error.h"
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "tickets/tickettablemodel.h"
#include "ui/bottompanel.h"
#include "ui/ticketgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using TicketListTest = ListFixture;

// By default only tickets whose type begins with "01" are listed, highest number first. 816 and
// 818 appear only once a type button widens the list, as the sort test below shows.
TEST_F(TicketListTest, listShowsReceiptsNewestFirstAndDumpsItsStatement)
{
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(listedNumbers(),
              (QStringList{QStringLiteral("819"), QStringLiteral("817"), QStringLiteral("815")}));
    // The statement is compared character for character, blank line and quoting included, so any
    // change in how it is assembled fails here.
    EXPECT_EQ(
        workingFile(QStringLiteral("a.txt")),
        QStringLiteral(
            "select * from vazlab\n\n where LEFT(typdokladu,2)=\"01\"\norder by cislodokla DESC"));
    // Row 0 is 819, the highest number.
    EXPECT_EQ(listing().currentRow(), 0);
    // An empty caption means no filter is set.
    EXPECT_EQ(window->listCaption()->text(), QString());

    tickets::TicketTableModel &model = listing().model();
    // The saved-layout test expects this same count after a reload, so loading a layout must not
    // add or drop columns.
    EXPECT_EQ(model.columnCount(), 59);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Číslo dokl."));
    // A column with no caption of its own shows its field name as the header.
    EXPECT_EQ(
        model.headerData(gridColumn(QStringLiteral("NAZEVPODNI")), Qt::Horizontal, Qt::DisplayRole)
            .toString(),
        QStringLiteral("NAZEVPODNI"));
    // Row 1 is 817, whose name holds an apostrophe that must come back unaltered.
    EXPECT_EQ(model.data(model.index(1, gridColumn(QStringLiteral("NAZEVPODNI"))), Qt::DisplayRole)
                  .toString(),
              QStringLiteral("O'Brien"));
    // Only the horizontal bits are compared, so vertical alignment flags do not affect the check.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST_F(TicketListTest, columnsWithoutAGivenWidthTakeItFromTheirDisplaySize)
{
    // Derived widths scale with the grid font's average character width, so the checks use
    // multiples of it rather than pixels.
    const int characterWidth = window->grid()->fontMetrics().averageCharWidth();
    const int psc = window->grid()->columnWidth(gridColumn(QStringLiteral("PSC"))); // 6
    const int spz = window->grid()->columnWidth(gridColumn(QStringLiteral("SPZ"))); // 15
    EXPECT_GE(spz, 15 * characterWidth);
    EXPECT_LT(psc, 10 * characterWidth);
    // DATUM has an explicit width, which is used unchanged rather than derived.
    EXPECT_EQ(window->grid()->columnWidth(gridColumn(QStringLiteral("DATUM"))), 62); // as given
}

TEST_F(TicketListTest, sortOrderSurvivesTypeChangesAndArchiveSwitchesTables)
{
    // The sort menu sorts by the column of the current cell.
    selectCell(0, QStringLiteral("DATUM"));
    window->menus().setriditSestupne->trigger();
    EXPECT_EQ(listing().inputs().orderClause, QStringLiteral("order by DATUM DESC"));
    // The DATUM order set just before must outlast the type change.
    window->bottomPanel()->typButtons->button(2)->click();
    EXPECT_EQ(listedNumbers(),
              (QStringList{QStringLiteral("819"), QStringLiteral("818"), QStringLiteral("817"),
                           QStringLiteral("816"), QStringLiteral("815")}));
    // This type button narrows the list to 816 alone.
    window->bottomPanel()->typButtons->button(1)->click();
    EXPECT_EQ(listedNumbers(), QStringList{QStringLiteral("816")});

    selectCell(0, QStringLiteral("SPZ"));
    window->menus().setriditVzestupne->trigger();
    EXPECT_EQ(listing().inputs().orderClause, QStringLiteral("order by SPZ"));

    // Ticket 700 exists only in the archive table, so seeing it alone proves that the table was
    // switched, not just the condition.
    database.connection().exec(
        QStringLiteral("insert into vazlab_arch (CISLODOKLA, DATUM, TYPDOKLADU) values (700, "
                       "'2013-01-01', '04 Výdej')"));
    window->menus().archiv->trigger();
    EXPECT_EQ(listedNumbers(), QStringList{QStringLiteral("700")});
    EXPECT_TRUE(workingFile(QStringLiteral("a.txt"))
                    .startsWith(QStringLiteral("select * from vazlab_arch\n")));
    // A second trigger switches back to vazlab, and the earlier type choice still narrows the list
    // to 816.
    window->menus().archiv->trigger();
    EXPECT_EQ(listedNumbers(), QStringList{QStringLiteral("816")});
}

TEST_F(TicketListTest, typedYearNarrowsTheList)
{
    window->bottomPanel()->typButtons->button(2)->click();
    QComboBox *rok = window->bottomPanel()->rok;
    // Item 0 is "Vše", item 1 is the current year and the last item is 2013.
    EXPECT_EQ(rok->itemText(1), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(rok->itemText(rok->count() - 1), QStringLiteral("2013"));
    rok->lineEdit()->setText(QStringLiteral("2016"));
    // Typing alone applies nothing. editingFinished is what sets the year, so it is emitted here
    // as Enter or focus loss would.
    Q_EMIT rok->lineEdit()->editingFinished();
    EXPECT_EQ(listedNumbers(),
              (QStringList{QStringLiteral("819"), QStringLiteral("818"), QStringLiteral("817")}));
    // The year goes into the statement quoted as text.
    EXPECT_EQ(workingFile(QStringLiteral("a.txt")),
              QStringLiteral(
                  "select * from vazlab\n\n where year(datum) = '2016'\norder by cislodokla DESC"));
    // Index 0 drops the year condition, bringing back all five tickets.
    rok->setCurrentIndex(0);
    EXPECT_EQ(listedNumbers().size(), 5);

    // a year outside the list typed, then "Vše" chosen from the list again
    rok->lineEdit()->setText(QStringLiteral("2012"));
    Q_EMIT rok->lineEdit()->editingFinished();
    EXPECT_TRUE(workingFile(QStringLiteral("a.txt")).contains(QStringLiteral("'2012'")));
    // The popup entry is clicked as the clerk would, so the choice arrives through the view rather
    // than through a programmatic index change.
    rok->showPopup();
    QAbstractItemView *popup = rok->view();
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                      popup->visualRect(popup->model()->index(0, 0)).center());
    EXPECT_EQ(rok->currentText(), QStringLiteral("Vše"));
    EXPECT_FALSE(workingFile(QStringLiteral("a.txt")).contains(QStringLiteral("year(datum)")));
    EXPECT_EQ(listedNumbers().size(), 5);
}

TEST_F(TicketListTest, sortingAgainKeepsTheColumnTheCursorIsIn)
{
    selectCell(1, QStringLiteral("SPZ"));
    window->menus().setriditSestupne->trigger();
    // The first sort rebuilds the list, and the second must still find the cursor in SPZ. The
    // rebuild therefore has to restore the current column as well as the row.
    window->menus().setriditVzestupne->trigger(); // after the rebuild, still in SPZ
    EXPECT_EQ(listing().inputs().orderClause, QStringLiteral("order by SPZ"));
}

TEST_F(TicketListTest, rightClickLeavesAMultiRowSelectionAsItIs)
{
    window->bottomPanel()->typButtons->button(2)->click();
    // Checking dosaditKc turns on multi-row selection, which the Ctrl-clicks below need.
    window->bottomPanel()->dosaditKc->setChecked(true);
    QWidget *cells = window->grid()->viewport();
    const auto centre = [&](int row) {
        return window->grid()->visualRect(listing().model().index(row, 2)).center();
    };
    for (int row : {0, 1, 2})
        QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, centre(row));
    ASSERT_EQ(listing().selectedCount(), 3);
    // Row 4 lies outside the selection. A right click there must not replace the three selected
    // rows with it.
    QTest::mouseClick(cells, Qt::RightButton, {}, centre(4));
    EXPECT_EQ(listing().selectedCount(), 3);
}

TEST_F(TicketListTest, rejectedQueryShowsTheErrorLeavesTheGridEmptyAndKeepsTheCaption)
{
    // The caption is set by hand to show that a failing read does not clear it.
    window->listCaption()->setText(QStringLiteral(" filtr: Sklad = 12"));
    // the server's refusal is its answer to the statement, told when it comes
    listing().setFilter(QStringLiteral("where NOSUCH = 1"), QStringLiteral("NOSUCH = 1"));
    arrive();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("NOSUCH")));
    // The rebuild sends the same filtered statement again, so a second error is expected rather
    // than the filter being dropped.
    window->bottomPanel()->typButtons->button(2)->click(); // the next rebuild tries again
    arrive();
    EXPECT_EQ(errors.size(), 2);
    // After a failed read the grid holds no rows, not the rows from before.
    EXPECT_EQ(listing().model().rowCount(), 0);
    EXPECT_EQ(window->listCaption()->text(), QStringLiteral(" filtr: Sklad = 12"));
    EXPECT_TRUE(workingFile(QStringLiteral("a.txt")).contains(QStringLiteral("where NOSUCH = 1")));
    // The override cursor stack must be empty, so any busy cursor shown for the read is taken down
    // on the error path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TicketListTest, ctrlDeleteAsksAndDeletesTheSelectedRows)
{
    QString asked;
    // The handler runs when the next modal opens. Escape declines, so nothing is deleted.
    // qt_msgbox_label is the object name of QMessageBox's text label.
    whenModalOpens([&asked](QWidget *box) {
        asked = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // With only the current row chosen, the question is in the singular.
    QTest::keyClick(window->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, QStringLiteral("Delete record?"));

    window->bottomPanel()->typButtons->button(2)->click();
    window->bottomPanel()->dosaditKc->setChecked(true);
    ASSERT_TRUE(listing().multiSelect());
    // After the type button, rows 0, 2 and 4 are 819, 817 and 815, leaving 816 and 818.
    selectRows({0, 2, 4});
    whenModalOpens([&asked](QWidget *box) {
        asked = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::keyClick(window->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, QStringLiteral("Delete all selected records?"));
    // Declining left all five tickets in the table.
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 5);

    // pressInNextModal answers the coming question with OK.
    pressInNextModal(QStringLiteral("OK"));
    QTest::keyClick(window->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(CISLODOKLA order by CISLODOKLA) from vazlab")),
              QStringLiteral("816,818"));
    EXPECT_EQ(listedNumbers(), (QStringList{QStringLiteral("818"), QStringLiteral("816")}));
    // in the history as a deletion from the maintenance dialog is, the table named
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(distinct concat(cislodokla, ' ', tabulka) order by "
                  "cislodokla) from vazlabzmeny where akce='smazání'")),
              QStringLiteral("815 vazlab,817 vazlab,819 vazlab"));

    // one switch off ends the multi-row selection for all and clears it
    window->menus().zmenaSkladu->setChecked(true);
    selectRows({0});
    window->menus().zmenaSkladu->setChecked(false);
    EXPECT_FALSE(window->bottomPanel()->dosaditKc->isChecked());
    EXPECT_FALSE(listing().multiSelect());
    // Row 0 was selected while zmenaSkladu was on. Its selection must be gone afterwards, not kept
    // as 818.
    EXPECT_EQ(listing().selectedTickets(), QList<tickets::TicketId>());

    // one row deleted: the row after it is current, shown as the current row
    listing().setCurrentRow(0); // 818
    pressInNextModal(QStringLiteral("OK"));
    // Deleting 818 in row 0 leaves 816, which moves up to row 0.
    QTest::keyClick(window->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(listedNumbers(), QStringList{QStringLiteral("816")});
    EXPECT_EQ(listing().currentRow(), 0);
    // The row must be selected in the selection model, not merely hold the current index.
    EXPECT_TRUE(listing().selection().isRowSelected(0));
}

TEST_F(TicketListTest, columnFilterNarrowsStepsBackAndClears)
{
    selectCell(1, QStringLiteral("SKLAD")); // 817, warehouse 12
    // Opening the menu is imitated by emitting aboutToShow before its entries are read.
    Q_EMIT window->menus().filtr->aboutToShow();
    // The menu text has two spaces before the value, while the caption has one.
    EXPECT_EQ(window->menus().filtrOperators[0]->text(), QStringLiteral("Sklad =  12"));
    window->menus().filtrOperators[0]->trigger();
    EXPECT_EQ(listing().inputs().filterClause, QStringLiteral("where SKLAD = '12'"));
    EXPECT_EQ(window->listCaption()->text(), QStringLiteral(" filtr: Sklad = 12"));
    EXPECT_EQ(listedNumbers(), (QStringList{QStringLiteral("817"), QStringLiteral("815")}));

    // Under the Czech locale the display text uses a decimal comma (14,5), while the SQL clause
    // keeps 14.5.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    selectCell(1, QStringLiteral("VLHKOST")); // 815, 14.5
    window->menus().filtrOperators[3]->trigger();
    // The locale is restored at once so the remaining checks and tests do not run under Czech.
    QLocale::setDefault(app::workstationLocale({})); // as the test run set it
    EXPECT_EQ(listing().inputs().filterClause,
              QStringLiteral("where SKLAD = '12' AND VLHKOST >= '14.5'"));
    EXPECT_EQ(listing().inputs().filterText, QStringLiteral("Sklad = 12, Vlhkost >= 14,5"));
    EXPECT_EQ(listedNumbers(), QStringList{QStringLiteral("815")});
    // vlkor.Fi_ holds one CRLF-ended line per filter step, oldest first.
    EXPECT_EQ(workingFile(QStringLiteral("vlkor.Fi_")),
              QStringLiteral("where SKLAD = '12'\r\nwhere SKLAD = '12' AND VLHKOST >= '14.5'\r\n"));

    // Removing the last step restores the previous clause and rereads, giving 817 and 815 again.
    window->menus().filtrSmazatPosledni->trigger();
    EXPECT_EQ(listing().inputs().filterClause, QStringLiteral("where SKLAD = '12'"));
    EXPECT_EQ(listedNumbers().size(), 2);
    // Removing the only remaining step clears the clause and the caption, and the default three
    // tickets return.
    window->menus().filtrSmazatPosledni->trigger();
    EXPECT_EQ(listing().inputs().filterClause, QString());
    EXPECT_EQ(listing().inputs().filterText, QStringLiteral("Žádný filtr"));
    EXPECT_EQ(window->listCaption()->text(), QString());
    EXPECT_EQ(listedNumbers().size(), 3);
    EXPECT_EQ(workingFile(QStringLiteral("vlkor.Te_")), QString());

    QString shown;
    whenModalOpens([&shown](QWidget *box) {
        shown = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The filter text is shown in a message box, which Return closes.
    window->menus().filtrZobrazit->trigger();
    EXPECT_EQ(shown, QStringLiteral("Žádný filtr"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(TicketListTest, savedLayoutComesBackAtTheNextStartAndADamagedOneIsReported)
{
    QHeaderView *header = window->grid()->horizontalHeader();
    // moveSection takes visual positions. Before any move the visual and logical index of SPZ are
    // the same, so gridColumn can be used directly.
    header->moveSection(gridColumn(QStringLiteral("SPZ")), 0);
    header->resizeSection(gridColumn(QStringLiteral("SPZ")), 222);
    window->menus().ulozeniNastaveniSloupcu->trigger();
    // Destroying the window ends the run, so the next start has to read the saved file.
    window.reset();

    window = startWindow();
    // The saved order becomes the model's own column order, not only the header's visual order.
    EXPECT_EQ(listing().model().gridColumns().first().fieldName, QStringLiteral("SPZ"));
    EXPECT_EQ(window->grid()->columnWidth(0), 222);
    EXPECT_EQ(listing().model().gridColumns().size(), 59);

    // "Smazat nastavení sloupců" ends the run at once and the next start has the design layout
    window->menus().smazatNastaveniSloupcu->trigger();
    // The window closes itself immediately.
    EXPECT_FALSE(window->isVisible());
    window.reset();
    EXPECT_FALSE(QFile::exists(site.workingDir() + QStringLiteral("/vazlab.slo")));

    QFile damaged(site.workingDir() + QStringLiteral("/vazlab.slo"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Unreadable content must give exactly one error naming the file and a fall-back to the design
    // columns.
    damaged.write("not a layout");
    damaged.close();
    window = startWindow();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("vazlab.slo")));
    EXPECT_EQ(listing().model().gridColumns(), tickets::designColumns());
}

TEST_F(TicketListTest, burstOfSizeChangesReadsTheListOnceAndRestoringReadsAtOnce)
{
    // Reads are counted through the listing's started signal.
    QSignalSpy reads(&listing(), &tickets::TicketListing::started);
    // Twenty resizes arrive in quick succession.
    for (int width = 900; width < 1300; width += 20)
        window->resize(width, 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads.count() > 0; }, 2000));
    // The extra wait shows that no further read trails in after the first.
    QTest::qWait(300);
    EXPECT_EQ(reads.count(), 1);

    window->showMinimized();
    arrive();
    window->showNormal();
    // Once the window is restored, the read is under way without waiting out the delay that
    // resizes get.
    EXPECT_TRUE(window->listing().isReading()); // sent at once
}

TEST_F(TicketListTest, statusLineTellsWhatIsListedAndWhatRuns)
{
    EXPECT_EQ(window->statusLine()->text(), QStringLiteral("Vážních listů: 3"));
    selectCell(1, QStringLiteral("SKLAD"));
    window->menus().filtrOperators[0]->trigger();
    // While the read runs the count stands at 0 with a note that more are loading. The parts are
    // joined by a bar with three spaces on each side.
    EXPECT_EQ(window->statusLine()->text(),
              QStringLiteral("Vážních listů: 0 (načítají se další…)   |   Filtr: Sklad = 12"));
    arrive();
    EXPECT_EQ(window->statusLine()->text(),
              QStringLiteral("Vážních listů: 2   |   Filtr: Sklad = 12"));
    window->menus().filtrSmazatCely->trigger();
    window->menus().archiv->trigger();
    arrive();
    // In this test the archive holds no tickets, so the count is 0.
    EXPECT_EQ(window->statusLine()->text(), QStringLiteral("Vážních listů: 0   |   Archiv"));
    window->doListy();
    // After doListy the status line ends with the "Automatický příjem zapnut" notice.
    EXPECT_TRUE(window->statusLine()->text().endsWith(QStringLiteral("Automatický příjem zapnut")));
}

TEST_F(TicketListTest, cutCellShowsItsWholeValueAsATooltip)
{
    const int column = gridColumn(QStringLiteral("NAZEVPODNI"));
    ui::TicketGrid *grid = window->grid();
    const auto hover = [&] {
        const QRect cell = grid->visualRect(listing().model().index(0, column));
        // A ToolTip help event is sent straight to the viewport, with local and global positions,
        // as hovering would produce.
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &help);
    };
    // At 20 px the name is cut, so the tooltip shows the whole value.
    grid->setColumnWidth(column, 20);
    hover();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Provoz Brno"));
    grid->setColumnWidth(column, 300);
    hover();
    // At 300 px the value fits, so the tooltip must go. Hiding is not instant, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(TicketListTest, tabMovesAlongTheRowAndLeavesTheGridAfterItsLastCell)
{
    ui::TicketGrid *grid = window->grid();
    grid->setFocus();
    selectCell(0, QStringLiteral("CISLODOKLA"));
    QTest::keyClick(grid, Qt::Key_Tab);
    // Tab moves to the next column in the same row and keeps focus in the grid.
    EXPECT_EQ(grid->currentIndex().column(), gridColumn(QStringLiteral("DATUM")));
    EXPECT_EQ(window->focusWidget(), grid);

    selectCell(0, QStringLiteral("DISPOZICE")); // the last column
    // Tab on the last column passes focus out of the grid into the bottom panel.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_NE(window->focusWidget(), grid);
    EXPECT_TRUE(window->bottomPanel()->isAncestorOf(window->focusWidget()));

    grid->setFocus();
    selectCell(0, QStringLiteral("CISLODOKLA"));
    // Shift+Tab on the first column leaves the grid as well.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(window->focusWidget(), grid);
}

// The rows are replaced by one reset (not removed and inserted one range at a time, which a
// screen reader's cache made take minutes), and the columns stay as the user arranged them.
TEST_F(TicketListTest, rereadingTheRowsIsOneResetAndKeepsTheArrangedColumns)
{
    QHeaderView *header = window->grid()->horizontalHeader();
    const int sklad = gridColumn(QStringLiteral("SKLAD"));
    // visualIndex is needed because moveSection takes visual positions.
    header->moveSection(header->visualIndex(sklad), 0);
    header->resizeSection(sklad, 123);
    QSignalSpy removed(&listing().model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&listing().model(), &QAbstractItemModel::modelReset);
    listing().rebuild();
    EXPECT_EQ(removed.count(), 0);
    EXPECT_GE(resets.count(), 1); // emptied on closing, filled on opening
    // The moved and resized section must come through the reset unchanged.
    EXPECT_EQ(header->visualIndex(sklad), 0);
    EXPECT_EQ(header->sectionSize(sklad), 123);
}

// The clerk sees the ticket the next action works on: after a walk (on the last row), a refresh
// (on the same ticket) and a rebuild (on the first row) the current row is in view.
TEST_F(TicketListTest, theCurrentRowIsAlwaysInView)
{
    // seq_1_to_300 is MariaDB's sequence table. It adds tickets 1001 to 1300 of the default type.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU) select 1000 + seq, '2014-01-01', "
        "'01 Příjem' from seq_1_to_300"));
    QTableView *grid = window->grid();
    // Only five rows fit, so most of the 305 rows lie out of view and scrolling is tested.
    grid->setFixedHeight(grid->horizontalHeader()->height() + 5 * grid->rowHeight(0));
    // Replies and pending events are handled first, so any scroll has taken place before the
    // current cell's centre is checked against the viewport.
    const auto inView = [&] {
        arrive();
        QApplication::processEvents();
        const QRect row = grid->visualRect(grid->currentIndex());
        return grid->currentIndex().isValid() && grid->viewport()->rect().contains(row.center());
    };
    window->bottomPanel()->typButtons->button(2)->click(); // rebuilt: the first row
    EXPECT_TRUE(inView());
    EXPECT_EQ(listing().currentRow(), 0);

    window->bottomPanel()->uhradaFaktur->setChecked(true); // a walk: the last row
    selectRows({0, 1});
    QTest::keyClicks(window->bottomPanel()->cisloFaktury, QStringLiteral("FV 1"));
    // Writing the invoice to the two selected rows walks the list and ends on its last row, which
    // must be scrolled into view.
    window->bottomPanel()->zapsatFakturu->click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(listing().currentRow(), listing().rowCount() - 1);
    EXPECT_TRUE(inView());
    window->bottomPanel()->uhradaFaktur->setChecked(false);

    listing().setCurrentRow(150); // a refresh: the same ticket
    const QString kept = currentNumber();
    // Scrolling to the top moves the view away, so only the refresh itself can bring row 150 back
    // into view.
    grid->scrollToTop();
    listing().refresh();
    EXPECT_TRUE(inView());
    EXPECT_EQ(currentNumber(), kept);

    grid->scrollToBottom(); // a rebuild: the first row again
    // A rebuild puts the current row at 0 and must scroll back up from the bottom.
    window->bottomPanel()->typButtons->button(0)->click();
    EXPECT_TRUE(inView());
    EXPECT_EQ(listing().currentRow(), 0);
}
