/*
 * Turns a Return or keypad Enter key press in any watched control into a Tab press sent to that
 * control, and swallows the original. All other events pass on untouched.
 */
#include "enterastab.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

void EnterAsTab::watch(QWidget *control)
{
    control->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}

} // namespace ui
