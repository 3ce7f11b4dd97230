#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QUrl>

namespace maintenance {

struct Fetched {
    enum class Outcome { Saved, NotThere, NoConnection };
    Outcome outcome = Outcome::NoConnection;
    QString detail; // the server's status or the network's error
};

// What one fetch may take: its size and the moment by which it must be done.
struct FetchLimits {
    qint64 maxBytes = 64 * 1024;
    QDeadlineTimer deadline = QDeadlineTimer(60000);
};

// Fetches a file by HTTP GET through the workstation's proxy settings, never from a cache, as
// "vovuvaKOR-update", following redirects on the same server only. The body goes to disk as it
// arrives and is saved at `localPath` only when the server answered 200 and sent the whole body,
// within the limits: an error page, a cut transfer or an endless one never becomes the file. A
// file that cannot be written throws vk::Error.
Fetched fetchFile(const QUrl &url, const QString &localPath, const FetchLimits &limits = {});

} // namespace maintenance
