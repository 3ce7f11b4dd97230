/*
 * Tests the date field placed between two line edits in a shown, active dialog, so that Tab and
 * Backtab move focus as they do for a user. tabIn enters the field by Tab from the edit before it
 * and processes events so the whole date is selected before typing; calendar finds the open
 * popup's calendar, if any. Each test sets a date, enters the field, types or presses keys, then
 * checks date(), text(), isBlank(), holdsDate() and where focus went.
 */
#include "ui/datefield.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// The field between two edits in a window, driven by keystrokes as a clerk drives it.
class DateFieldTest : public ::testing::Test {
protected:
    // The dialog is declared first because members are initialised in declaration order and the
    // edits below take it as parent; as parent, it deletes them when destroyed.
    QDialog window;
    QLineEdit *before = new QLineEdit(&window);
    ui::DateField *field = new ui::DateField(&window);
    QLineEdit *after = new QLineEdit(&window);

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *control : {static_cast<QWidget *>(before), static_cast<QWidget *>(field),
                                 static_cast<QWidget *>(after)})
            layout->addWidget(control);
        window.show();
        // Keystrokes reach the focused widget only in the active window, so the test stops early
        // if activation does not happen.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Tab into the field from the edit before it.
    void tabIn()
    {
        QApplication::setActiveWindow(&window);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
        QApplication::processEvents(); // the whole date is selected on arrival
    }
    QCalendarWidget *calendar() const
    {
        // Returns null when no popup is open, which the calendar test uses to see that choosing a
        // date closed it.
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup->findChild<QCalendarWidget *>() : nullptr;
    }
};

TEST_F(DateFieldTest, typingOverTheWholeDateReplacesItAndOneTabLeavesTheField)
{
    // Each case types a whole date, with or without dots, over a shown date or an empty field;
    // both forms must give the same date.
    const struct {
        QDate shown;
        QString typed;
        QDate expected;
    } cases[] = {
        {QDate(2026, 11, 1), QStringLiteral("15.10.2026"), QDate(2026, 10, 15)},
        {QDate(2026, 11, 1), QStringLiteral("15102026"), QDate(2026, 10, 15)},
        {QDate(), QStringLiteral("15072026"), QDate(2026, 7, 15)},
        {QDate(), QStringLiteral("15.07.2026"), QDate(2026, 7, 15)},
    };
    for (const auto &c : cases) {
        field->setDate(c.shown);
        tabIn();
        QList<QDate> edited;
        // The lambda refers to this pass's local list, so it is disconnected at the end of each
        // pass before that list goes away.
        QObject::connect(field, &ui::DateField::dateEdited, &window,
                         [&edited](const QDate &date) { edited << date; });
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->date(), c.expected) << field->text().toStdString();
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus()); // one Tab stop, not three
        // Exactly one dateEdited, carrying the final date, for the whole typed string.
        EXPECT_EQ(edited, QList<QDate>{c.expected});
        field->disconnect(&window);
    }
    field->setDate(QDate(2026, 3, 5));
    // Day and month are zero-padded: 5 March 2026 shows as "05.03.2026".
    EXPECT_EQ(field->text(), QStringLiteral("05.03.2026")); // four-digit year
}

TEST_F(DateFieldTest, anEmptyDateCanBeTypedAndLeftAndEmptiedAgain)
{
    field->setDate(QDate(2026, 11, 1));
    tabIn();
    // Delete over the selected date empties it; holdsDate stays true since an empty field is an
    // accepted value, unlike the partial input below.
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_TRUE(field->isBlank());
    EXPECT_FALSE(field->date().isValid());
    EXPECT_TRUE(field->holdsDate());
    QTest::keyClick(field, Qt::Key_Tab); // an empty date does not keep the focus
    EXPECT_TRUE(after->hasFocus());
    EXPECT_TRUE(field->isBlank()); // and no date comes back

    QTest::keyClick(after, Qt::Key_Backtab);
    QApplication::processEvents();
    QTest::keyClick(field, Qt::Key_Up); // nothing to step from: no 31.12.1899
    EXPECT_TRUE(field->isBlank());

    field->setDate(QDate(2026, 12, 31));
    // Up steps 31.12.2026 to 01.01.2027, across the year boundary.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2027, 1, 1));

    tabIn();
    // Only day and month typed leaves the field without a complete date, so holdsDate is false.
    QTest::keyClicks(field, QStringLiteral("3102")); // not whole: not a date, not stored
    EXPECT_FALSE(field->holdsDate());
    tabIn();
    QTest::keyClicks(field, QStringLiteral("15080026")); // a year cut short
    EXPECT_FALSE(field->holdsDate());
}

TEST_F(DateFieldTest, aClickIntoTheDayThenTypingStoresTheDateAsTyped)
{
    field->setDate(QDate(2026, 12, 13));
    after->setFocus();
    // x = 4 at mid-height places the click inside the day; typing the full date from there must
    // still store it as typed.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    QTest::keyClicks(field, QStringLiteral("15.08.2026"));
    EXPECT_EQ(field->date(), QDate(2026, 8, 15)) << field->text().toStdString();
}

TEST_F(DateFieldTest, altDownAndF4OpenTheCalendarOnTheFieldsDateOrToday)
{
    // F4 alone and Alt+Down each open the calendar, which starts on the field's date or, when
    // empty, today; Return on the focused calendar picks the date and closes the popup.
    for (const int key : {int(Qt::Key_F4), int(Qt::Key_Down)}) {
        for (const QDate &shown : {QDate(2025, 2, 14), QDate()}) {
            field->setDate(shown);
            tabIn();
            QTest::keyClick(field, Qt::Key(key),
                            key == Qt::Key_Down ? Qt::AltModifier : Qt::NoModifier);
            QCalendarWidget *shownCalendar = calendar();
            ASSERT_NE(shownCalendar, nullptr);
            EXPECT_EQ(shownCalendar->selectedDate(),
                      shown.isValid() ? shown : QDate::currentDate());
            shownCalendar->setSelectedDate(QDate(2026, 6, 30));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the date is chosen
            EXPECT_EQ(calendar(), nullptr);
            EXPECT_EQ(field->date(), QDate(2026, 6, 30));
        }
    }
}
