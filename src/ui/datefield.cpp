#include "datefield.h"

#include "app/regionalformat.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

namespace ui {

namespace {

// The workstation's short date with two-digit day and month and a four-digit year, so that
// every date fills the same mask.
QString fieldFormat()
{
    QString format = regional::shortDateFormat();
    format.replace(QRegularExpression(QStringLiteral("d+")), QStringLiteral("dd"));
    format.replace(QRegularExpression(QStringLiteral("M+")), QStringLiteral("MM"));
    format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return format;
}

// Digits where the format has a field, every other character a fixed separator; blanks show
// where nothing is typed yet.
QString maskOf(const QString &format)
{
    static const QString maskCharacters = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    QString mask;
    for (const QChar c : format) {
        if (c == u'd' || c == u'M' || c == u'y')
            mask += u'9';
        else if (maskCharacters.contains(c))
            mask += u'\\' + QString(c);
        else
            mask += c;
    }
    return mask + QStringLiteral("; ");
}

} // namespace

DateField::DateField(QWidget *parent)
    : QLineEdit(parent)
    , m_format(fieldFormat())
{
    setInputMask(maskOf(m_format));
    setAcceptDrops(false); // a dropped text would fill the mask digit by digit
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // a date not yet whole stays as typed, for the save to name it
        if (isModified() && holdsDate()) {
            setModified(false);
            Q_EMIT dateEdited(date());
        }
    });
}

QDate DateField::date() const
{
    // a year short of four digits ("0026") is a slip of the keyboard, not a date of the office
    const QDate typed = QDate::fromString(text(), m_format);
    return typed.year() >= 1900 ? typed : QDate();
}

void DateField::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(m_format) : QString());
    setModified(false);
}

bool DateField::isBlank() const
{
    const QString shown = text();
    return std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isDigit(); });
}

void DateField::edited(const QDate &date)
{
    setDate(date);
    Q_EMIT dateEdited(date);
}

void DateField::pasteDate(const QString &pasted)
{
    const std::optional<QDate> date = regional::typedDate(pasted);
    if (!date) {
        QToolTip::showText(
            mapToGlobal(QPoint(0, height())),
            QStringLiteral("„%1“ není datum; vložit lze datum jako %2 nebo "
                           "2026-05-17.")
                .arg(pasted.trimmed().left(40), QDate(2026, 5, 17).toString(m_format)),
            this);
        return;
    }
    setText(date->toString(m_format));
    setModified(true); // as if typed: told once the field is left
    selectAll();
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            pasteDate(QGuiApplication::clipboard()->text());
        return;
    }
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier;
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        event->modifiers() == Qt::NoModifier) {
        // a step needs a date to step from: an empty field stays empty
        if (date().isValid())
            edited(date().addDays(event->key() == Qt::Key_Up ? 1 : -1));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Arriving in the field selects the whole date, so typing replaces it (a masked line edit
// would only put the cursor on the first blank).
void DateField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason)
        m_selectOnRelease = true;
    else if (event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void DateField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // the line edit's own "Paste", found by its caption in the language shown
    const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        if (!action->text().startsWith(pasteCaption))
            continue;
        action->disconnect();
        connect(action, &QAction::triggered, this,
                [this] { pasteDate(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(event->globalPos());
}

void DateField::mouseReleaseEvent(QMouseEvent *event)
{
    // the middle button pastes the selection: read as a date too
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly())
            pasteDate(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectOnRelease && !hasSelectedText())
        selectAll();
    m_selectOnRelease = false;
}

void DateField::showCalendar()
{
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("calendarPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *calendar = new QCalendarWidget(popup);
    calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::activated, this, [this, popup](QDate chosen) {
        popup->close();
        edited(chosen);
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this, popup](QDate chosen) {
        popup->close();
        edited(chosen);
    });
    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *shown = screen()) {
        const QRect area = shown->availableGeometry();
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
        if (at.y() + popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    }
    popup->move(at);
    popup->show();
    calendar->setFocus();
}

} // namespace ui
