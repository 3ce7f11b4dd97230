/*
 * A local event loop, quit by a single-shot timer, lets each wait return after the delay while
 * events keep running.
 */
#include "dialogue.h"

#include <QEventLoop>
#include <QTimer>

namespace app {

void SilentDialogue::wait(int milliseconds)
{
    waitWithEvents(milliseconds);
}

void waitWithEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace app
