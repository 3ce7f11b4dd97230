/*
 * Drives the price-list window through its buttons, keys and edit fields against a test database,
 * and checks what the grid shows, what the tables hold and which errors are reported. Each test
 * gets a fresh database, a test site and a session whose connection uses the database's settings.
 * Error messages are caught by the UI error reporter into a list instead of being shown. The
 * helpers type into edit fields, read the commodity column as the window lists it, and read the
 * stored commodity codes in id order, so a test can compare screen and table after each step.
 */
#include "app/dialogue.h"
#include "app/session.h"
#include "support/modalhelper.h"
#include "support/testdatabase.h"
#include "support/typing.h"
#include "ui/errorguard.h"
#include "ui/pricelistwindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

class PriceListWindowTest : public ::testing::Test {
protected:
    TestDatabase database;
    TestSite site;
    app::SilentDialogue dialogue;
    // Built from the site's directories and the silent dialogue; it relies on being declared after
    // site and dialogue, since members are initialised in declaration order.
    app::Session session{{site.programDir(), site.workingDir()}, dialogue};
    // Every message passed to the error reporter lands here; tests compare it with an empty list
    // to show that no error reached the user.
    QStringList errors;

    void SetUp() override
    {
        // The lambda captures this, so TearDown must reset the reporter before the fixture is
        // destroyed, or a later report would write into a dead list.
        ui::setErrorReporter([this](const QString &message) { errors << message; });
        // The session's connection is pointed at the test database before any window is built in a
        // test body.
        session.connection().setSettings(database.settings());
    }
    void TearDown() override { ui::setErrorReporter({}); }

    // Ordering group_concat by id gives the order of insertion, not the grid's order: e.g.
    // "61,70,65" when 65 was stored last. The default table is the one the purchase list writes
    // to.
    QString komodity(const QString &table = QStringLiteral("vazlabcenik"))
    {
        return database.scalar(
            QStringLiteral("select group_concat(KOMODITA order by id) from %1").arg(table));
    }
    // Each field is cleared first so the typed value replaces what the panel showed. Going through
    // typeKeys lets the field's input filtering act, as the SITO_DO case shows.
    static void fill(ui::PriceListWindow &window, const QList<QPair<QString, QString>> &values)
    {
        for (const auto &[column, value] : values) {
            window.field(column)->clear();
            typeKeys(window.field(column), value);
        }
    }
    static QStringList listed(const ui::PriceListWindow &window)
    {
        QStringList commodities;
        // The column is looked up once by name; the texts are then read row by row in the order
        // the window's rows hold them.
        const int field = window.rows().columnIndex(QStringLiteral("KOMODITA"));
        for (int row = 0; row < window.rows().rowCount(); ++row)
            commodities << window.rows().text(row, field);
        return commodities;
    }
};

TEST_F(PriceListWindowTest, purchaseListAddsEditsAndReordersAndZpetDiscards)
{
    ui::PriceListWindow window(session, ui::purchasePriceList());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ceník"));
    EXPECT_EQ(window.size(), QSize(1085, 595));
    EXPECT_EQ(window.grid()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("     Název komodity"));
    // every title whole and every column in view ("Kurz" last); the name gives up width
    const QHeaderView *header = window.grid()->horizontalHeader();
    // No section narrower than its size hint means no header title is cut.
    for (int column = 0; column < header->count(); ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    // The last section's right edge lying inside the viewport means every column fits without
    // horizontal scrolling.
    EXPECT_LE(header->sectionViewportPosition(header->count() - 1) +
                  header->sectionSize(header->count() - 1),
              window.grid()->viewport()->width());
    EXPECT_FALSE(window.editPanel()->isVisible());

    window.button(QStringLiteral("Opravit"))->click(); // an empty list: a new row
    EXPECT_TRUE(window.editPanel()->isVisible());
    // PC is typed with a decimal comma and KURZ with a dot; the later query shows both are stored
    // (195.50 and 24.3500), and N_OD, not filled in, stays null and reads as '-'.
    fill(window, {{QStringLiteral("KOMODITA"), QStringLiteral("65")},
                  {QStringLiteral("PC"), QStringLiteral("195,5")},
                  {QStringLiteral("KURZ"), QStringLiteral("24.35")}});
    window.button(QStringLiteral("Zapsat"))->click();
    EXPECT_FALSE(window.editPanel()->isVisible());
    window.button(QStringLiteral("Přidat"))->click();
    fill(window, {{QStringLiteral("KOMODITA"), QStringLiteral("61")}});
    window.button(QStringLiteral("Zapsat"))->click();
    // 65 was stored first, yet 61 is listed first: the grid is ordered by commodity.
    EXPECT_EQ(listed(window), (QStringList{QStringLiteral("61"), QStringLiteral("65")}));
    EXPECT_EQ(database.scalar(QStringLiteral("select concat_ws('|', PC, KURZ, ifnull(N_OD, '-')) "
                                             "from vazlabcenik where KOMODITA='65'")),
              QStringLiteral("195.50|24.3500|-"));

    // Row 0 is 61 because of that ordering.
    window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0)); // 61
    window.button(QStringLiteral("Opravit"))->click();
    EXPECT_EQ(window.field(QStringLiteral("KOMODITA"))->text(), QStringLiteral("61"));
    fill(window, {{QStringLiteral("KOMODITA"), QStringLiteral("70")}});
    window.button(QStringLiteral("Zapsat"))->click();
    // The row that held 61 now holds 70, and the list is sorted again to 65, 70.
    EXPECT_EQ(listed(window), (QStringList{QStringLiteral("65"), QStringLiteral("70")}));

    window.button(QStringLiteral("Opravit"))->click();
    fill(window, {{QStringLiteral("KOMODITA"), QStringLiteral("99")}});
    window.button(QStringLiteral("Zpět"))->click();
    // Id order: 65 first, then the row renamed from 61 to 70; the typed 99 was never written.
    EXPECT_EQ(komodity(), QStringLiteral("65,70"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PriceListWindowTest, enterMovesOnAndARefusedRowStaysInEditing)
{
    // The trigger raises SQLSTATE 45000 before every insert, so storing any new row fails with the
    // text "refused".
    database.connection().exec(
        QStringLiteral("create trigger refuse before insert on vazlabcenik for each row "
                       "signal sqlstate '45000' set message_text = 'refused'"));
    ui::PriceListWindow window(session, ui::purchasePriceList());
    window.show();
    window.activateWindow();
    window.button(QStringLiteral("Přidat"))->click();
    QTest::keyClicks(window.field(QStringLiteral("KOMODITA")), QStringLiteral("61"));
    // Return in KOMODITA moves focus to the next field, NAZEV, instead of storing the row.
    QTest::keyClick(window.field(QStringLiteral("KOMODITA")), Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), window.field(QStringLiteral("NAZEV")));
    window.button(QStringLiteral("Zapsat"))->click();
    // The refusal reaches the user exactly once; the panel stays open with the typed commodity so
    // nothing typed is lost.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("refused")));
    EXPECT_TRUE(window.editPanel()->isVisible());
    EXPECT_EQ(window.field(QStringLiteral("KOMODITA"))->text(), QStringLiteral("61"));
}

TEST_F(PriceListWindowTest, serviceListStoresTheServiceLetterAndSmazatAsksFirst)
{
    ui::PriceListWindow window(session, ui::servicePriceList());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ceník sušení"));
    EXPECT_EQ(window.size(), QSize(725, 655));
    window.button(QStringLiteral("Smazat"))->click(); // nothing to delete: nothing asked

    window.button(QStringLiteral("Přidat"))->click();
    fill(window, {{QStringLiteral("KOMODITA"), QStringLiteral("61,62")}});
    // The combo shows the full service name; both the table and the grid keep only its first
    // letter.
    window.serviceChoice()->setCurrentText(QStringLiteral("Čištění"));
    window.button(QStringLiteral("Zapsat"))->click();
    EXPECT_EQ(database.scalar(QStringLiteral("select SLUZBA from vazlabcens")),
              QStringLiteral("Č"));
    const int service = window.rows().columnIndex(QStringLiteral("SLUZBA"));
    EXPECT_EQ(window.rows().text(0, service), QStringLiteral("Č"));

    QString asked;
    // The handler reads the box's title and its text from Qt's message-box label, whose object
    // name is qt_msgbox_label, then dismisses it with Esc.
    whenModalOpens([&](QWidget *box) {
        asked = box->windowTitle() + u'|' +
                box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QTest::keyClick(box, Qt::Key_Escape); // "Zpět"
    });
    window.button(QStringLiteral("Smazat"))->click();
    EXPECT_EQ(asked, QStringLiteral("KavRid05|Opravdu smazat řádku?"));
    // Escaping the question leaves the row in the table.
    EXPECT_EQ(database.count(QStringLiteral("vazlabcens")), 1);
    // This time the box's "Smazat" answer confirms, so the row leaves both the table and the grid.
    pressInNextModal(QStringLiteral("Smazat"));
    window.button(QStringLiteral("Smazat"))->click();
    EXPECT_EQ(database.count(QStringLiteral("vazlabcens")), 0);
    EXPECT_EQ(window.rows().rowCount(), 0);
}

TEST_F(PriceListWindowTest, whileARowIsEditedNothingElseActsAndTheGridStandsOnTheStoredRow)
{
    // Two stored rows, so the list and the grid are not empty when "Přidat" is pressed.
    database.connection().exec(QStringLiteral(
        "insert into vazlabcenik (KOMODITA, PC, KURZ) values ('61', 100, 1), ('70', 200, 1)"));
    ui::PriceListWindow window(session, ui::purchasePriceList());
    window.show();
    const QStringList browsing{QStringLiteral("Opravit"), QStringLiteral("Přidat"),
                               QStringLiteral("Smazat"), QStringLiteral("Konec")};
    window.button(QStringLiteral("Přidat"))->click();
    EXPECT_EQ(window.grid()->model()->rowCount(), 3); // the new row shows
    // While a row is open for editing, every browsing button is disabled.
    for (const QString &caption : browsing)
        EXPECT_FALSE(window.button(caption)->isEnabled()) << caption.toStdString();
    fill(window, {{QStringLiteral("KOMODITA"), QStringLiteral("65")},
                  {QStringLiteral("SITO_DO"), QStringLiteral("P1")}}); // a letter is refused
    // "P1" was typed, but the field accepts only the digit.
    EXPECT_EQ(window.field(QStringLiteral("SITO_DO"))->text(), QStringLiteral("1"));
    window.button(QStringLiteral("Zapsat"))->click();
    for (const QString &caption : browsing)
        EXPECT_TRUE(window.button(caption)->isEnabled()) << caption.toStdString();
    // Sorted 61, 65, 70, the stored 65 is at row index 1 and the grid stays on it.
    EXPECT_EQ(window.grid()->currentIndex().row(), 1); // 61, 65, 70: on the stored 65

    window.button(QStringLiteral("Přidat"))->click();
    window.button(QStringLiteral("Zpět"))->click(); // the new row vanishes
    // Back to the three stored rows; id order in the table shows 65 was inserted last.
    EXPECT_EQ(window.grid()->model()->rowCount(), 3);
    EXPECT_EQ(komodity(), QStringLiteral("61,70,65"));
    EXPECT_EQ(errors, QStringList());
}

// Two workstations on one row: the window opened before the other workstation's change stores
// nothing over it, shows today's row and keeps what was typed; Esc asks before typed values go.
TEST_F(PriceListWindowTest, anotherWorkstationsChangeIsShownNotOverwrittenAndEscAsks)
{
    // The only row in a fresh table, so the update below can address it as id 1.
    database.connection().exec(QStringLiteral(
        "insert into vazlabcenik (KOMODITA, NAZEV, PC) values ('62', 'Ječmen', 4600)"));
    ui::PriceListWindow window(session, ui::purchasePriceList());
    window.show();
    window.button(QStringLiteral("Opravit"))->click();
    // Done after "Opravit" has loaded the row, as another workstation changing PC would do.
    database.connection().exec(QStringLiteral("update vazlabcenik set PC=4800 where id=1"));
    fill(window, {{QStringLiteral("NAZEV"), QStringLiteral("Ječmen jarní")}});
    // The store is refused: one error names PC's new and old values in comma notation, and NAZEV
    // is not written either.
    window.button(QStringLiteral("Zapsat"))->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("PC je nyní 4800,00 (bylo 4600,00)")))
        << errors[0].toStdString();
    EXPECT_EQ(database.scalar(QStringLiteral("select concat(NAZEV, '|', PC) from vazlabcenik")),
              QStringLiteral("Ječmen|4800.00"));
    EXPECT_TRUE(window.editPanel()->isVisible());
    EXPECT_EQ(window.field(QStringLiteral("NAZEV"))->text(), QStringLiteral("Ječmen jarní"));
    // The grid is reloaded and shows PC as it is now, while the panel keeps the typed name.
    EXPECT_EQ(window.rows().text(0, window.rows().columnIndex(QStringLiteral("PC"))),
              QStringLiteral("4800.00")); // the grid shows the row as it is now

    // Esc: "Zrušit" stays, "Zahodit" closes without the typed values; "Uložit" stores them
    const auto escAnswering = [&](const QString &answer) {
        pressInNextModal(answer);
        QTest::keyClick(window.field(QStringLiteral("NAZEV")), Qt::Key_Escape);
    };
    escAnswering(QStringLiteral("Zrušit"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.editPanel()->isVisible());
    // "Uložit" stores the panel as it stands, including its PC of 4600, so the other workstation's
    // 4800 is replaced.
    escAnswering(QStringLiteral("Uložit"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(database.scalar(QStringLiteral("select concat(NAZEV, '|', PC) from vazlabcenik")),
              QStringLiteral("Ječmen jarní|4600.00")); // stored knowingly over today's row

    // A new window loads the row as now stored.
    ui::PriceListWindow again(session, ui::purchasePriceList());
    again.show();
    again.button(QStringLiteral("Opravit"))->click();
    fill(again, {{QStringLiteral("PC"), QStringLiteral("1")}});
    // "Zahodit" closes the window and the typed PC of 1 is never written.
    pressInNextModal(QStringLiteral("Zahodit"));
    QTest::keyClick(again.field(QStringLiteral("PC")), Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(database.scalar(QStringLiteral("select PC from vazlabcenik")),
              QStringLiteral("4600.00"));
    // nothing typed: Esc closes without a question
    ui::PriceListWindow third(session, ui::purchasePriceList());
    third.show();
    third.button(QStringLiteral("Opravit"))->click();
    // No handler is armed here; the window closes at once because nothing was typed.
    QTest::keyClick(third.field(QStringLiteral("PC")), Qt::Key_Escape);
    EXPECT_FALSE(third.isVisible());
    // Still only the conflict error from the first store over the whole test.
    EXPECT_EQ(errors.size(), 1);
}
