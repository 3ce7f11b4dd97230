#include "db/resultset.h"
#include "support/typing.h"
#include "ui/columnedit.h"
#include "ui/datefield.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

enum class Entry { Typed, Pasted };

// What the clerk ends up with in a field, and what the field said, keystroke by keystroke or
// pasted with Ctrl+V.
struct Outcome {
    QString text;
    QString said;
};

Outcome enter(QLineEdit *edit, Entry entry, const QString &input)
{
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    edit->setFocus();
    if (entry == Entry::Typed) {
        typeKeys(edit, input);
    } else {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    return {edit->text(), QToolTip::isVisible() ? QToolTip::text() : QString()};
}

} // namespace

// One rule for every field that writes a column: nothing is cut, replaced or rearranged
// silently; what the column cannot hold is refused as it comes, and the field says why.
TEST(TypedInput, whatAColumnCannotHoldIsRefusedAndSaid)
{
    using db::ColumnKind;
    const db::Column text5{QStringLiteral("KORDL"), ColumnKind::Text, 5};
    const db::Column price{QStringLiteral("PC"), ColumnKind::Decimal, 10, 2}; // DECIMAL(8,2)
    const struct {
        db::Column column;
        Entry entry;
        QString input;
        QString kept;
        const char *said; // part of the message; none when nothing was refused
    } cases[] = {
        {text5, Entry::Typed, QStringLiteral("DL 12"), QStringLiteral("DL 12"), nullptr},
        {text5, Entry::Typed, QStringLiteral("DL 1234"), QStringLiteral("DL 12"),
         "nejvýše 5 znaků"},
        {text5, Entry::Pasted, QStringLiteral("DL 1234"), QString(), "nejvýše 5 znaků"},
        {text5, Entry::Typed, QStringLiteral("K→7€"), QStringLiteral("K7€"), "„→“"},
        {text5, Entry::Pasted, QStringLiteral("Ω😀"), QString(), "„Ω😀“"},
        {price, Entry::Typed, QStringLiteral("1234,5"), QStringLiteral("1234,5"), nullptr},
        {price, Entry::Typed, QStringLiteral("1e400"), QStringLiteral("1400"), "„1e“ není číslo"},
        {price, Entry::Pasted, QStringLiteral("1e400"), QString(), "není číslo"},
        {price, Entry::Pasted, QStringLiteral("12,345"), QString(), "2 za ní"},
        {price, Entry::Pasted, QStringLiteral("1234567"), QString(), "6 číslicích"},
        {price, Entry::Pasted, QStringLiteral("-12"), QStringLiteral("-12"), nullptr},
    };
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    window.show();
    for (const auto &c : cases) {
        auto *edit = new QLineEdit(&window);
        layout->addWidget(edit);
        ui::fitToColumn(edit, c.column);
        const Outcome outcome = enter(edit, c.entry, c.input);
        EXPECT_EQ(outcome.text, c.kept) << c.input.toStdString();
        if (c.said) {
            EXPECT_TRUE(outcome.said.contains(QString::fromUtf8(c.said)))
                << c.input.toStdString() << " said: " << outcome.said.toStdString();
        } else {
            EXPECT_EQ(outcome.said, QString()) << c.input.toStdString();
        }
    }
}

// A date pasted into the masked field is read as that date or refused, never its digits poured
// into the mask ("2026-05-17" once became "20.26.0517").
TEST(TypedInput, aPastedDateIsThatDateOrRefused)
{
    QDialog window;
    auto *field = new ui::DateField(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    const struct {
        const char *pasted;
        const char *shown; // nullptr: refused, the field keeps 01.01.2026
    } cases[] = {
        {"2026-05-17", "17.05.2026"}, {"2026-05-17 14:03:00", "17.05.2026"},
        {"17.5.2026", "17.05.2026"},  {" 17. 5. 2026 ", "17.05.2026"},
        {"17/05/2026", "17.05.2026"}, {"17-05-2026", "17.05.2026"},
        {"2026-13-01", nullptr},      {"31.02.2026", nullptr},
        {"20260517", nullptr},        {"17.5.26", nullptr},
        {"zítra", nullptr},
    };
    for (const auto &c : cases) {
        field->setDate(QDate(2026, 1, 1));
        const Outcome outcome = enter(field, Entry::Pasted, QString::fromUtf8(c.pasted));
        EXPECT_EQ(outcome.text, QString::fromUtf8(c.shown ? c.shown : "01.01.2026")) << c.pasted;
        EXPECT_EQ(outcome.said.isEmpty(), c.shown != nullptr) << c.pasted;
        if (c.shown) {
            EXPECT_EQ(field->date(), QDate(2026, 5, 17)) << c.pasted;
        }
    }
    // pasted from the right-click menu, the same
    field->setDate(QDate(2026, 1, 1));
    QApplication::clipboard()->setText(QStringLiteral("2026-05-17"));
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &rightClick);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    const QList<QAction *> actions = menu->actions();
    const auto paste = std::find_if(actions.cbegin(), actions.cend(), [&](const QAction *action) {
        return action->text().startsWith(caption);
    });
    ASSERT_NE(paste, actions.cend());
    (*paste)->trigger();
    menu->close();
    EXPECT_EQ(field->text(), QStringLiteral("17.05.2026"));
}
