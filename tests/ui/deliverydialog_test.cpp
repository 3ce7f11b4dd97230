/*
 * Tests the delivery dialog opened from the bottom panel's Zápis dodávky button on the list's
 * current ticket. openDelivery arms a modal handler before the click, since the click blocks until
 * the dialog closes, so each test's actions must end by closing it through Zapsat, Zpet or Esc.
 * type mimics a user edit of one field, ticket815 reads ticket 815's stored columns, and
 * shownKontrakt reads the KONTRAKT cell the list shows in row 2. The checks cover stored values,
 * the change history, the archive table, refused values and tickets changed by another
 * workstation.
 */
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "support/typing.h"
#include "ui/bottompanel.h"
#include "ui/datefield.h"
#include "ui/deliverydialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

class DeliveryDialogTest : public ListFixture {
protected:
    // Opens the dialog on the list's current ticket with "Zápis dodávky", then acts on it.
    void openDelivery(std::function<void(ui::DeliveryDialog *)> act)
    {
        whenModalOpens([act](QWidget *modal) {
            auto *dialog = qobject_cast<ui::DeliveryDialog *>(modal);
            // An assertion failing inside the handler returns only from the lambda, so act is
            // skipped but the dialog stays open.
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        window->bottomPanel()->zapisDodavky->click();
    }
    static void type(ui::DeliveryDialog *dialog, const QString &column, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(dialog->field(column));
        // setText leaves the edit's modified flag false, so it is set by hand as a keystroke
        // would; editingFinished then signals as leaving the field does.
        edit->setText(text); // as typed by the user
        edit->setModified(true);
        Q_EMIT edit->editingFinished(); // the field is left
    }
    static QPushButton *button(ui::DeliveryDialog *dialog, const char *name)
    {
        // Buttons are looked up by object name, such as Zapsat or Zpet; the result is null when no
        // child has that name.
        return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    QString ticket815()
    {
        // concat_ws skips NULLs, so ifnull turns each into '-' to keep five positions; an
        // untouched KONTRAKT reads as "...|-|...".
        return database.scalar(QStringLiteral(
            "select concat_ws('|', ifnull(DODANONETTO, '-'), ifnull(KONTRAKT, '-'), "
            "ifnull(MENA_PC, '-'), ifnull(SKLAD, '-'), ifnull(DATCASVST, '-')) from vazlab where "
            "cislodokla=815"));
    }
    QString shownKontrakt() const
    {
        // Waits for the whole list to load before reading row 2.
        listing().waitForAllRows();
        return listing()
            .model()
            .data(listing().model().index(2, gridColumn(QStringLiteral("KONTRAKT"))),
                  Qt::DisplayRole)
            .toString();
    }
};

TEST_F(DeliveryDialogTest, zapsatStoresTheChangedFieldsAndTheWorkstationsTime)
{
    listing().setCurrentRow(2); // 815
    QString shownWhileEditing;
    openDelivery([&](ui::DeliveryDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zápis dodávky"));
        EXPECT_EQ(dialog->size(), QSize(440, 419));
        EXPECT_EQ(qobject_cast<QLineEdit *>(dialog->field(QStringLiteral("CISLODOKLA")))->text(),
                  QStringLiteral("815"));
        // A space as thousands separator and a decimal comma, as typed: "18 230,5" is stored as
        // 18230.50.
        type(dialog, QStringLiteral("DODANONETTO"), QStringLiteral("18 230,5"));
        type(dialog, QStringLiteral("KONTRAKT"), QStringLiteral("K-7\\26"));
        // Read while the dialog is still open, before Zapsat, to show the list already reflects
        // the typed KONTRAKT.
        shownWhileEditing = shownKontrakt();
        qobject_cast<QComboBox *>(dialog->field(QStringLiteral("MENA_PC")))
            ->setCurrentText(QStringLiteral("EUR"));
        button(dialog, "Zapsat")->click();
    });
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(shownWhileEditing, QStringLiteral("K-7\\26"));
    const QStringList stored = ticket815().split(u'|');
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored.mid(0, 4), (QStringList{QStringLiteral("18230.50"), QStringLiteral("K-7\\26"),
                                             QStringLiteral("EUR"), QStringLiteral("12")}));
    // DATCASVST must lie within two seconds of the test machine's current time.
    EXPECT_LE(std::abs(QDateTime::fromString(stored[4], QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           .secsTo(QDateTime::currentDateTime())),
              2);
    // The list still shows the stored KONTRAKT after the dialog closes.
    EXPECT_EQ(shownKontrakt(), QStringLiteral("K-7\\26"));
    // and in the ticket's history, under the delivery
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(concat_ws('|', sloupec, ifnull(puvodni, '-'), nova) "
                  "order by sloupec) from vazlabzmeny where akce='dodávka' and sloupec <> "
                  "'DATCASVST'")),
              QStringLiteral("DODANONETTO|-|18230.50,KONTRAKT|-|K-7\\26,MENA_PC|-|EUR"));
}

TEST_F(DeliveryDialogTest, zpetDiscardsAndTheListShowsTheOldValuesAgain)
{
    listing().setCurrentRow(2);
    const QString before = ticket815();
    openDelivery([&](ui::DeliveryDialog *dialog) {
        type(dialog, QStringLiteral("KONTRAKT"), QStringLiteral("zrušit"));
        button(dialog, "Zpet")->click();
    });
    // Zpet leaves the stored ticket as it was and the list shows KONTRAKT empty again.
    EXPECT_EQ(ticket815(), before);
    EXPECT_EQ(shownKontrakt(), QString());
}

TEST_F(DeliveryDialogTest, aRefusedValueKeepsTheDialogOpenAndAnEmptyListOpensNone)
{
    // A trigger that refuses every update on vazlab makes Zapsat fail; the dialog must stay
    // visible and record one error carrying the server's message.
    database.connection().exec(
        QStringLiteral("create trigger refuse before update on vazlab for each row "
                       "signal sqlstate '45000' set message_text = 'refused'"));
    listing().setCurrentRow(2);
    bool open = false;
    openDelivery([&](ui::DeliveryDialog *dialog) {
        type(dialog, QStringLiteral("KONTRAKT"), QStringLiteral("K1"));
        button(dialog, "Zapsat")->click();
        open = dialog->isVisible();
        button(dialog, "Zpet")->click();
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("refused"))) << errors.first().toStdString();

    // With an empty list the button shows a message starting "Seznam je prázdný" instead of the
    // dialog; Return closes it.
    listing().setFilter(QStringLiteral("where CISLODOKLA = 1"), QStringLiteral("nic"));
    QString told;
    whenModalOpens([&](QWidget *box) {
        // qt_msgbox_label is the object name QMessageBox gives its text label.
        told = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    window->bottomPanel()->zapisDodavky->click();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Seznam je prázdný")));
}

TEST_F(DeliveryDialogTest, archiveViewStoresTheArchiveRow)
{
    database.connection().exec(QStringLiteral("insert into vazlab_arch (CISLODOKLA, DATUM, "
                                              "TYPDOKLADU) values (700, '2013-01-01', '01')"));
    // In the archive view the dialog edits row 700 of vazlab_arch, and vazlab stays untouched.
    window->menus().archiv->trigger();
    openDelivery([&](ui::DeliveryDialog *dialog) {
        type(dialog, QStringLiteral("KORDL"), QStringLiteral("DL 9"));
        button(dialog, "Zapsat")->click();
    });
    EXPECT_EQ(database.scalar(QStringLiteral("select KORDL from vazlab_arch where cislodokla=700")),
              QStringLiteral("DL 9"));
    EXPECT_EQ(
        database.scalar(QStringLiteral("select count(*) from vazlab where KORDL is not null")),
        QStringLiteral("0"));
}

// Typed as a clerk types: a date over its day, numbers and texts that the columns cannot hold.
TEST_F(DeliveryDialogTest, typedDatesAndNumbersAreStoredAsTypedOrRefusedAtTheKeyboard)
{
    listing().setCurrentRow(2); // 815
    // The date is set in the database and the list refreshed so the dialog opens showing
    // 10.07.2026.
    database.connection().exec(
        QStringLiteral("update vazlab set DAT_DODAVKY='2026-07-10' where cislodokla=815"));
    listing().refresh();
    QStringList shown;
    openDelivery([&](ui::DeliveryDialog *dialog) {
        auto *date = qobject_cast<ui::DateField *>(dialog->field(QStringLiteral("DAT_DODAVKY")));
        ASSERT_NE(date, nullptr);
        // A double click on the day and "11" turn 10.07.2026 into 11.07.2026.
        QTest::mouseDClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
        QTest::keyClicks(date, QStringLiteral("11"));
        const struct {
            const char *column;
            const char *typed;
        } typing[] = {{"DODAVHLKOST", "abc12,5 t"},
                      {"DODANONETTO", "123456789012345"},
                      {"SRAZKY1", "1e400"},
                      {"KORDL", "DL-2026-000000000000123"}};
        for (const auto &t : typing) {
            auto *edit = qobject_cast<QLineEdit *>(dialog->field(QString::fromLatin1(t.column)));
            edit->setFocus();
            // Each string holds characters the column refuses or more than it can take; shown
            // records what the edit kept.
            QTest::keyClicks(edit, QString::fromLatin1(t.typed));
            shown << edit->text();
        }
        auto *invoiceDate =
            qobject_cast<ui::DateField *>(dialog->field(QStringLiteral("DATUMFAKT")));
        invoiceDate->setFocus();
        // selectAll is called by hand because the select-on-arrival does not happen here.
        invoiceDate->selectAll(); // as arriving does, also where the window is not active
        QTest::keyClicks(invoiceDate, QStringLiteral("15.08.2026"));
        button(dialog, "Zapsat")->click();
    });
    EXPECT_EQ(errors, QStringList());
    // Letters and units are dropped ("abc12,5 t" keeps "12,5 "), the number stops at ten digits,
    // "1e400" loses its "e", and KORDL stops at 20 characters.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("12,5 "), QStringLiteral("1234567890"),
                                  QStringLiteral("1400"), QStringLiteral("DL-2026-000000000000")}));
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select concat_ws('|', DAT_DODAVKY, DODAVHLKOST, DODANONETTO, SRAZKY1, KORDL, "
                  "DATUMFAKT) from vazlab where cislodokla=815")),
              QStringLiteral("2026-07-11|12.50|1234567890.00|1400.00|DL-2026-000000000000|"
                             "2026-08-15"));
    // The list row shows the stored delivery date as dd.MM.yyyy.
    EXPECT_EQ(listing()
                  .model()
                  .data(listing().model().index(2, gridColumn(QStringLiteral("DAT_DODAVKY"))),
                        Qt::DisplayRole)
                  .toString(),
              QStringLiteral("11.07.2026"));
}

// Two workstations on one ticket: the delivery typed on a ticket another workstation changed
// meanwhile is not stored over it; the dialog says what changed and keeps what was typed, and
// stores it when saved again. Esc asks before typed values go.
TEST_F(DeliveryDialogTest, aTicketChangedByAnotherWorkstationIsNotStoredOver)
{
    listing().setCurrentRow(2); // 815
    bool keptOpen = false;
    openDelivery([&](ui::DeliveryDialog *dialog) {
        auto *kontrakt = qobject_cast<QLineEdit *>(dialog->field(QStringLiteral("KONTRAKT")));
        kontrakt->setFocus();
        // The arrow is refused at the keyboard and a tooltip names it, leaving "K-1".
        typeKeys(kontrakt, QStringLiteral("K-→1"));
        EXPECT_EQ(kontrakt->text(), QStringLiteral("K-1")); // "→" refused, and said
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("„→“")));
        // Another workstation changes SKLAD and DODANONETTO while the dialog is open.
        database.connection().exec(
            QStringLiteral("update vazlab set SKLAD='77', DODANONETTO=24000 where cislodokla=815"));
        // Zapsat must then refuse: the dialog stays open, the typed KONTRAKT is kept, the untyped
        // DODANONETTO shows the new 24000,00, and the stored KONTRAKT is still NULL.
        button(dialog, "Zapsat")->click();
        keptOpen = dialog->isVisible() && kontrakt->text() == QStringLiteral("K-1");
        // what the clerk did not type shows the ticket as it is now
        EXPECT_EQ(qobject_cast<QLineEdit *>(dialog->field(QStringLiteral("DODANONETTO")))->text(),
                  QStringLiteral("24000,00"));
        EXPECT_EQ(ticket815().section(u'|', 1, 1), QStringLiteral("-"));
        // Esc asks before typed values go; Zrušit keeps the dialog, then Uložit stores and closes
        // it.
        pressInNextModal(QStringLiteral("Zrušit"));
        QTest::keyClick(kontrakt, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        pressInNextModal(QStringLiteral("Uložit")); // stored now, over today's ticket
        QTest::keyClick(kontrakt, Qt::Key_Escape);
    });
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(errors.size(), 1);
    // The one error names the changed column with its new and previous values.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("SKLAD je nyní 77 (bylo 12)")))
        << errors[0].toStdString();
    // Stored: the other workstation's DODANONETTO and SKLAD, the typed KONTRAKT, and MENA_PC still
    // NULL.
    EXPECT_EQ(ticket815().section(u'|', 0, 3), QStringLiteral("24000.00|K-1|-|77"));
}
