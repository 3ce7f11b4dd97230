/*
 * Routes error messages to a replaceable reporter or, when none is set, to a modal critical box
 * over the active window. runGuarded runs an action and turns a vk::Error or std::exception into
 * such a report. After success it shows any pending history notice. Other exception types pass out
 * of runGuarded.
 */
#include "errorguard.h"

#include "db/error.h"
#include "tickets/changehistory.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

ErrorReporter &currentReporter()
{
    // A single reporter for the whole process, created on first use and replaced by
    // setErrorReporter.
    static ErrorReporter reporter;
    return reporter;
}

} // namespace

void showErrorBox(const QString &message, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message,
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
}

void setErrorReporter(ErrorReporter reporter)
{
    currentReporter() = std::move(reporter);
}

void reportError(const QString &message)
{
    // An empty reporter falls back to the message box.
    if (currentReporter())
        currentReporter()(message);
    else
        showErrorBox(message, QApplication::activeWindow());
}

bool runGuarded(const std::function<void()> &action)
{
    try {
        action();
        // a change that could not be kept in the tickets' history: said once a run
        if (const QString notice = tickets::takeHistoryNotice(); !notice.isEmpty())
            QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(),
                                     notice);
        return true;
    } catch (const vk::Error &error) {
        reportError(error.message());
    } catch (const std::exception &error) {
        reportError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace ui
