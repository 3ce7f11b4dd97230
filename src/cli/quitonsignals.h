#pragma once

#include <QObject>

class QSocketNotifier;

namespace cli {

// While it lives, SIGTERM (systemctl stop) and SIGINT (Ctrl+C) end the event loop as a quit
// does, so that what the run holds is let go on the way out (the watch's lock file). The signal
// only writes a byte to a pipe; the loop reads it.
class QuitOnSignals : public QObject {
public:
    QuitOnSignals();
    ~QuitOnSignals() override;

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace cli
