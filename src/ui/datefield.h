#pragma once

#include <QDate>
#include <QLineEdit>

namespace ui {

// The masked date field the office knows: one field "dd.mm.yyyy" in the workstation's order
// and separators, one Tab stop, typed over as a whole. It may be empty. Alt+Down or F4 opens a
// calendar on its date (or today); Up and Down step a day when it holds a date.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The date shown; null when the field is empty or holds no whole, real date.
    QDate date() const;
    // A null date empties the field.
    void setDate(const QDate &date);
    bool isBlank() const;
    // The text as shown, empty when nothing is typed.
    QString shownText() const { return isBlank() ? QString() : text(); }
    // Empty, or a real date: what may be stored.
    bool holdsDate() const { return isBlank() || date().isValid(); }

    void showCalendar();
    // A date pasted is read as that date (ISO "2026-05-17" or the workstation's order with any
    // usual separator) and replaces the field's; anything else is refused, the field saying why.
    void pasteDate(const QString &pasted);

Q_SIGNALS:
    // A date typed (when the field is left), chosen in the calendar or stepped; null when emptied.
    void dateEdited(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void edited(const QDate &date);

    QString m_format;
    bool m_selectOnRelease = false;
};

} // namespace ui
