#pragma once

#include <QString>
#include <functional>

class QWidget;

// Modal boxes block the test; these act on the next one that opens, from the event loop.
// The handler receives the active modal widget.
void whenModalOpens(std::function<void(QWidget *)> handler);
// The same for the next modal widget of class `T`, also while another modal window is open.
template <typename T> void whenModalOfClassOpens(std::function<void(T *)> handler);
void whenModalMatchingOpens(std::function<bool(QWidget *)> matches,
                            std::function<void(QWidget *)> handler);

template <typename T> void whenModalOfClassOpens(std::function<void(T *)> handler)
{
    whenModalMatchingOpens([](QWidget *modal) { return qobject_cast<T *>(modal) != nullptr; },
                           [handler](QWidget *modal) { handler(qobject_cast<T *>(modal)); });
}
// Presses the button with this caption in the next modal box.
void pressInNextModal(const QString &caption);
