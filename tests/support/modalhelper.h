#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// Modal boxes block the test; these act on the next one that opens, from the event loop.
// The handler receives the active modal widget.
void whenModalOpens(std::function<void(QWidget *)> handler);
// The same for the next modal widget of class `T`, also while another modal window is open.
template <typename T> void whenModalOfClassOpens(std::function<void(T *)> handler);
// With an owner, the wait ends with the owner's life: a box that may never open leaves nothing
// waiting for the tests after it.
void whenModalMatchingOpens(std::function<bool(QWidget *)> matches,
                            std::function<void(QWidget *)> handler, QObject *owner = nullptr);

template <typename T> void whenModalOfClassOpens(std::function<void(T *)> handler)
{
    whenModalMatchingOpens([](QWidget *modal) { return qobject_cast<T *>(modal) != nullptr; },
                           [handler](QWidget *modal) { handler(qobject_cast<T *>(modal)); });
}
// Presses the button with this caption in the next modal box.
void pressInNextModal(const QString &caption);
