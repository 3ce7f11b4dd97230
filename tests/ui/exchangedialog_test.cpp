/*
 * Exercises the dialog behind the bottom panel's burza button against the fixture's database.
 * SetUp gives ticket 817 exchange values and checks doplnitBurzu. openExchange registers a handler
 * for the next modal window and then clicks burza, so the handler drives the dialog while it is
 * open. exchange() reads every row back as one string to compare. The cases cover the selection,
 * an empty selection, a refused write and a value changed meanwhile.
 */
#include "app/workstationlocale.h"
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "support/typing.h"
#include "ui/bottompanel.h"
#include "ui/exchangedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ExchangeDialogTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Ticket 817 is later made the current row, so its values are the ones the form shows.
        database.connection().exec(
            QStringLiteral("update vazlab set FIRMA_BURZA='Agrofert', NC_BURZA=5100, MENA_BURZA="
                           "'EUR', POZN2_BURZA='druhá' where cislodokla=817"));
        // The refresh makes the listing read row 817 again after the update.
        listing().refresh();
        // The panel test expects the burza button disabled by default; this box is checked before
        // that button is clicked.
        window->bottomPanel()->doplnitBurzu->setChecked(true);
    }
    void openExchange(std::function<void(ui::ExchangeDialog *)> act)
    {
        // The handler is registered before the click, because the dialog is open only while the
        // click runs.
        whenModalOpens([act](QWidget *modal) {
            auto *dialog = qobject_cast<ui::ExchangeDialog *>(modal);
            // A failed ASSERT returns from this lambda only, so act is skipped rather than called
            // with null.
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        window->bottomPanel()->burza->click();
    }
    // setText does not emit editingFinished, so it is emitted by hand for the dialog to take the
    // typed value.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        Q_EMIT edit->editingFinished();
    }
    QString exchange()
    {
        // Each row becomes cislodokla|firm|price|currency|note1|note2, with null shown as '-' and
        // rows joined by a space in cislodokla order. An untouched row reads "816|-|-|-|-|-",
        // while an empty string stays empty, as in "1234.50||O'Brien".
        return database.scalar(QStringLiteral(
            "select group_concat(concat_ws('|', cislodokla, ifnull(FIRMA_BURZA, '-'), "
            "ifnull(NC_BURZA, '-'), ifnull(MENA_BURZA, '-'), ifnull(POZN1_BURZA, '-'), "
            "ifnull(POZN2_BURZA, '-')) order by cislodokla separator ' ') from vazlab"));
    }
};

TEST_F(ExchangeDialogTest, currentRowsValuesGoIntoTheSelectedRowsOnly)
{
    // With the Czech locale, "1 234,50" below parses as 1234.5, and the shown price is compared in
    // the same locale's format.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    selectRows({0, 2});         // 819 and 815
    // Row 817 fills the form but is not selected, so it must keep EUR and a null POZN1.
    listing().setCurrentRow(1); // 817, not selected
    QString count;
    QString shownFirm;
    QString shownPrice;
    openExchange([&](ui::ExchangeDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Doplnění údajů burzy"));
        EXPECT_EQ(dialog->size(), QSize(480, 177));
        count = dialog->count()->text();
        shownFirm = dialog->field(QStringLiteral("FIRMA_BURZA"))->text();
        shownPrice = dialog->field(QStringLiteral("NC_BURZA"))->text();
        // The quote and the backslash must reach the database unchanged.
        type(dialog->field(QStringLiteral("POZN1_BURZA")), QStringLiteral("O'Brien C:\\x"));
        type(dialog->field(QStringLiteral("NC_BURZA")), QStringLiteral("1 234,50"));
        // A blank currency is stored as an empty string, not null.
        dialog->currency()->setCurrentText(QString());
        dialog->zapsat()->click();
    });
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(count, QStringLiteral("vybráno 2"));
    EXPECT_EQ(shownFirm, QStringLiteral("Agrofert"));
    EXPECT_EQ(shownPrice, QLocale().toString(5100.0, 'f', 2));
    EXPECT_EQ(exchange(), QStringLiteral("815|Agrofert|1234.50||O'Brien C:\\x|druhá "
                                         "816|-|-|-|-|- "
                                         "817|Agrofert|5100.00|EUR|-|druhá "
                                         "818|-|-|-|-|- "
                                         "819|Agrofert|1234.50||O'Brien C:\\x|druhá"));
    // After a successful write, both the box and multi-select are switched off.
    EXPECT_FALSE(window->bottomPanel()->doplnitBurzu->isChecked());
    EXPECT_FALSE(listing().multiSelect());
    QLocale::setDefault(app::workstationLocale({})); // as the test run set it
}

TEST_F(ExchangeDialogTest, nothingSelectedLeavesOnlyZpetAndAFailureKeepsTheDialogOpen)
{
    // Starting true makes the later false a result of the dialog.
    bool zapsatEnabled = true;
    openExchange([&](ui::ExchangeDialog *dialog) {
        zapsatEnabled = dialog->zapsat()->isEnabled();
        EXPECT_EQ(dialog->count()->text(), QStringLiteral("vybráno 0"));
        dialog->reject();
    });
    EXPECT_FALSE(zapsatEnabled);

    // Every update of vazlab now fails, so the next write is refused by the database.
    database.connection().exec(
        QStringLiteral("create trigger refuse before update on vazlab for each row "
                       "signal sqlstate '45000' set message_text = 'refused'"));
    selectRows({0});
    bool openAfterFailure = false;
    openExchange([&](ui::ExchangeDialog *dialog) {
        dialog->zapsat()->click();
        openAfterFailure = dialog->isVisible();
        zapsatEnabled = dialog->zapsat()->isEnabled();
        dialog->reject();
    });
    EXPECT_TRUE(openAfterFailure);
    EXPECT_FALSE(zapsatEnabled);
    ASSERT_EQ(errors.size(), 1);
    // Unlike the successful write, a failure leaves doplnitBurzu checked.
    EXPECT_TRUE(window->bottomPanel()->doplnitBurzu->isChecked());
}

// Two workstations: the values shown came from the current ticket; when another workstation
// changed them meanwhile, nothing is written until the clerk, told, writes again.
TEST_F(ExchangeDialogTest, valuesShownFromATicketChangedMeanwhileAreNotWrittenUntold)
{
    selectRows({0});            // 819
    listing().setCurrentRow(1); // 817, Agrofert
    bool zapsatAgain = false;
    openExchange([&](ui::ExchangeDialog *dialog) {
        // The change is made after the dialog has read row 817, as another workstation would make
        // it.
        database.connection().exec(
            QStringLiteral("update vazlab set FIRMA_BURZA='Agrofert CZ' where cislodokla=817"));
        QLineEdit *note = dialog->field(QStringLiteral("POZN1_BURZA"));
        note->setFocus();
        typeKeys(note, QStringLiteral("nová"));
        dialog->zapsat()->click();
        // After the first click, the dialog must still be open with zapsat enabled, waiting for
        // the clerk to write again.
        zapsatAgain = dialog->isVisible() && dialog->zapsat()->isEnabled();
        EXPECT_EQ(exchange().section(u' ', -1), QStringLiteral("819|-|-|-|-|-"));
        dialog->zapsat()->click(); // told, the clerk writes what the form shows
    });
    EXPECT_TRUE(zapsatAgain);
    ASSERT_EQ(errors.size(), 1);
    // The message names the column, its new value and the value the form showed.
    EXPECT_TRUE(
        errors[0].contains(QStringLiteral("FIRMA_BURZA je nyní Agrofert CZ (bylo Agrofert)")))
        << errors[0].toStdString();
    // The second write stores the form's Agrofert, not the newer "Agrofert CZ".
    EXPECT_EQ(exchange().section(u' ', -1), QStringLiteral("819|Agrofert|5100.00|EUR|nová|druhá"));
}
