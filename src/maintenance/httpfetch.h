#pragma once

#include <QString>
#include <QUrl>

namespace maintenance {

struct Fetched {
    enum class Outcome { Saved, NotThere, NoConnection };
    Outcome outcome = Outcome::NoConnection;
    QString detail; // the server's status or the network's error
};

// Fetches a file by HTTP GET through the workstation's proxy settings, never from a cache, as
// "vovuvaKOR-update". The body is saved at `localPath` only when the server answers 200 with
// a body: an error page never becomes the file. A file that cannot be written throws vk::Error.
Fetched fetchFile(const QUrl &url, const QString &localPath);

} // namespace maintenance
