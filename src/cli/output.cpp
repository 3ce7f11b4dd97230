/*
 * Gives commands shared standard output and error streams. It also provides a progress line on
 * standard error that redraws itself in place, is throttled, and is erased when done, but only
 * when standard error is a terminal.
 */
#include "output.h"

#include "tickets/changehistory.h"

#include <QDateTime>
#include <unistd.h>

namespace cli {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

Progress::Progress(QString what, int total)
    : m_what(std::move(what))
    , m_total(total)
    , m_shown(isatty(STDERR_FILENO) == 1)
{
    // The first step draws the label at once, before any work is done.
    step(0);
}

Progress::~Progress()
{
    if (m_shown)
        err() << "\r\033[K" << Qt::flush; // the line goes; what follows is the result
}

void Progress::step(int done)
{
    if (!m_shown)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The first and last counts always draw. Draws in between that come within 100 ms of the
    // previous one are dropped.
    if (done != 0 && done != m_total && now - m_lastShown < 100)
        return; // ten times a second is enough to read
    m_lastShown = now;
    err() << '\r' << m_what;
    if (m_total > 0)
        err() << ' ' << done << '/' << m_total;
    err() << Qt::flush;
}

void tellHistoryOff()
{
    if (const QString notice = tickets::takeHistoryNotice(); !notice.isEmpty())
        err() << notice << Qt::endl;
}

} // namespace cli
