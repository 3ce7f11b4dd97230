#pragma once

#include <QString>
#include <QTextStream>

namespace cli {

QTextStream &out(); // standard output: what a command made
QTextStream &err(); // standard error: failures, warnings, progress

// How far a long command has got, on one line of standard error that rewrites itself, when
// standard error is a terminal; nothing at all when it is not (a service's log, a pipe).
class Progress {
public:
    Progress(QString what, int total);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void step(int done);

private:
    QString m_what;
    int m_total;
    bool m_shown;
    qint64 m_lastShown = -1;
};

// A change that could not be kept in the tickets' history is said once.
void tellHistoryOff();

} // namespace cli
