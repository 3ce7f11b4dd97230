/*
 * Acts on modal windows from the event loop: a 10 ms timer polls the active modal widget and, once
 * the predicate accepts one, stops, deletes itself later and passes the widget to the handler.
 */
#include "modalhelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <memory>

void whenModalOpens(std::function<void(QWidget *)> handler)
{
    whenModalMatchingOpens([](QWidget *) { return true; }, std::move(handler));
}

void whenModalMatchingOpens(std::function<bool(QWidget *)> matches,
                            std::function<void(QWidget *)> handler, QObject *owner)
{
    auto *timer = new QTimer(owner);
    auto shared = std::make_shared<std::function<void(QWidget *)>>(std::move(handler));
    QObject::connect(timer, &QTimer::timeout, [timer, shared, matches] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !matches(modal))
            return;
        // The timer is stopped before the handler runs, since a click may block in a nested event
        // loop where the timer would fire again.
        timer->stop();
        timer->deleteLater();
        (*shared)(modal);
    });
    timer->start(10);
}

void pressInNextModal(const QString &caption)
{
    whenModalOpens([caption](QWidget *modal) {
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
    });
}
