/*
 * Asks whether to save, discard or cancel, but only when values are unsaved. The question comes in
 * a modal box over the window, with Czech button texts.
 */
#include "unsavedvalues.h"

#include "errorguard.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace ui {

bool mayCloseWithUnsaved(QWidget *window, bool unsaved, const QString &question,
                         const std::function<void()> &save)
{
    if (!unsaved)
        return true;
    QMessageBox box(QMessageBox::Question, window->windowTitle(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setObjectName(QStringLiteral("unsavedQuestion"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Uložit"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Zahodit"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Zrušit"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Enter saves and Escape cancels. The window may close on Discard, or on Save when runGuarded
    // reports the save went through.
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::Discard || runGuarded(save);
}

} // namespace ui
