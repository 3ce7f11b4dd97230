#include "singleinstance.h"

#include <QLocalSocket>
#include <QStandardPaths>

namespace ui {

namespace {

// The marker lies in the user's runtime folder: each user of a computer runs the program once,
// and a marker another user left behind in a shared folder never keeps anyone from starting.
QString markerPath(const QString &name)
{
    if (name.contains(u'/'))
        return name;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + u'/' + name;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(markerPath(name))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            Q_EMIT activationRequested();
        }
    });
}

bool SingleInstance::claim()
{
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(1000)) {
        probe.disconnectFromServer();
        return false;
    }
    // nobody answers: a marker left by an instance that died is taken over; one that cannot be
    // taken over keeps this instance from being found, not from running
    QLocalServer::removeServer(m_name);
    m_server.listen(m_name);
    return true;
}

} // namespace ui
