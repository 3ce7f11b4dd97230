/*
 * Tests the program's message boxes: DotazBox, whose caption, text, icon and buttons carry over
 * between show() calls; runGuarded, which turns a thrown vk::Error into an error box; the Czech
 * texts of Qt's standard buttons; where a box is placed; and the titles DotazDialogue gives.
 * inspectThen arms a handler for the next modal box that records its title, text, button texts and
 * default button into a Seen, then acts, so each show() must be preceded by its handler.
 */
#include "db/error.h"
#include "support/modalhelper.h"
#include "support/printers.h"
#include "ui/dotazbox.h"
#include "ui/dotazdialogue.h"
#include "ui/errorguard.h"
#include "ui/translations.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Seen {
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
};

// Reads the box that opens, then presses a key or a button in it.
void inspectThen(Seen &seen, std::function<void(QMessageBox *)> act)
{
    // seen is captured by reference, so it must outlive the box, as the test's locals do.
    whenModalOpens([&seen, act](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        act(box);
    });
}

} // namespace

TEST(DotazBox, settingsPersistBetweenUsesAndButtonsReturnTheirResults)
{
    ui::DotazBox dotaz;
    Seen first;
    inspectThen(first, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    dotaz.text = QStringLiteral("Hotovo");
    // With only an OK button, Esc still returns Confirm.
    EXPECT_EQ(dotaz.show(), ui::DotazBox::Confirm); // a lone OK also answers Esc
    EXPECT_EQ(first.title, QStringLiteral("Vážní listy KOR"));
    EXPECT_EQ(first.buttons, QStringList{QStringLiteral("OK")});

    dotaz.caption = QStringLiteral("Tento vážní list již existuje.");
    // A "\r" in the text is shown as a line break "\n".
    dotaz.text = QStringLiteral("Načíst vážní list 815 znovu?\rDruhý řádek");
    dotaz.icon = ui::DotazBox::Icon::Help;
    // With buttonCount 2 only the first two captions become buttons, and the first is the default.
    dotaz.buttonCount = 2;
    dotaz.buttonCaptions = {QStringLiteral("Načíst"), QStringLiteral("Zpět"), QString()};
    Seen second;
    inspectThen(second, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(dotaz.show(), ui::DotazBox::Cancel);
    EXPECT_EQ(second.text, QStringLiteral("Načíst vážní list 815 znovu?\nDruhý řádek"));
    EXPECT_EQ(second.buttons, (QStringList{QStringLiteral("Načíst"), QStringLiteral("Zpět")}));
    EXPECT_EQ(second.defaultButton, QStringLiteral("Načíst"));

    // a use that sets only the text keeps caption and buttons of the last one
    dotaz.text = QStringLiteral("Znovu?");
    Seen third;
    inspectThen(third, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    // Only the text changed, yet the title and buttons are those of the previous use.
    EXPECT_EQ(dotaz.show(), ui::DotazBox::Confirm);
    EXPECT_EQ(third.title, QStringLiteral("Tento vážní list již existuje."));
    EXPECT_EQ(third.buttons, second.buttons);

    pressInNextModal(QStringLiteral("Zpět"));
    EXPECT_EQ(dotaz.show(), ui::DotazBox::Cancel);
    pressInNextModal(QStringLiteral("Načíst"));
    EXPECT_EQ(dotaz.show(), ui::DotazBox::Confirm);
}

TEST(ErrorGuard, failingActionShowsTheStandardErrorBoxAndEnds)
{
    QString shown;
    whenModalOpens([&shown](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        EXPECT_EQ(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    bool finished = false;
    // runGuarded returns false after the error's message is shown in a box with a single OK; the
    // line after the throw never runs.
    EXPECT_FALSE(ui::runGuarded([&] {
        throw vk::Error(QStringLiteral("Table 'kavrid.historiem' doesn't exist"));
        finished = true;
    }));
    EXPECT_EQ(shown, QStringLiteral("Table 'kavrid.historiem' doesn't exist"));
    EXPECT_FALSE(finished);
}

TEST(QtTexts, standardButtonsSpeakCzech)
{
    ASSERT_TRUE(ui::installCzechQtTexts());
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Zrušit"));
}

TEST(DotazBox, standsInTheMiddleOfTheScreenNotOverItsWindow)
{
    QWidget window;
    // A wide window at the top-left makes its centre differ from the screen's; the box must be
    // centred on the screen within 4 pixels.
    window.setGeometry(0, 0, 1362, 325);
    window.show();
    ui::DotazBox dotaz;
    dotaz.text = QStringLiteral("Vážní list přenesen.");
    QPoint centre;
    QPoint screenCentre;
    whenModalOpens([&](QWidget *box) {
        // The short wait lets the box be placed before its geometry is measured.
        QTest::qWait(50);
        centre = box->frameGeometry().center();
        screenCentre = box->screen()->availableGeometry().center();
        QTest::keyClick(box, Qt::Key_Return);
    });
    dotaz.show(&window);
    EXPECT_LE((centre - screenCentre).manhattanLength(), 4)
        << centre.x() << ',' << centre.y() << " vs " << screenCentre.x() << ',' << screenCentre.y();
}

// After a message with a title of its own, the next one without shows the program's caption.
TEST(DotazBox, everyMessageOfTheProgramCarriesItsOwnTitle)
{
    ui::DotazBox dotaz;
    ui::DotazDialogue dialogue(dotaz, nullptr);
    Seen titled;
    inspectThen(titled, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    dialogue.ask({QStringLiteral("Smazat vážní list."),
                  QStringLiteral("Opravdu smazat?"),
                  app::Message::Icon::Help,
                  {QStringLiteral("Smazat"), QStringLiteral("Zpět")}});
    Seen plain;
    inspectThen(plain, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    // A message without a title of its own falls back to the program's caption instead of keeping
    // the previous title.
    dialogue.tell(
        {std::nullopt, QStringLiteral("Není nová verze."), app::Message::Icon::Information});
    EXPECT_EQ(titled.title, QStringLiteral("Smazat vážní list."));
    EXPECT_EQ(plain.title, QStringLiteral("Vážní listy KOR"));
}
