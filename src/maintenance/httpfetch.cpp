/*
 * Downloads one URL into a file with Qt's network classes, blocking the caller in a local event
 * loop until the reply finishes. On each readyRead the body is appended to a QSaveFile, and a
 * running byte count is checked against the size limit. A single-shot timer enforces the overall
 * deadline. Hitting either limit, or a failed write, aborts the reply and records the cause in one
 * shared string. After the loop, the status, the announced length and the reply error decide the
 * outcome, and only a complete 200 answer commits the save file.
 */
#include "httpfetch.h"

#include "db/error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <memory>

namespace maintenance {

namespace {

// Between two pieces of a body at most this long; the whole fetch has its own deadline too.
constexpr int TransferTimeoutMs = 30000;

QNetworkRequest requestFor(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("vovuvaKOR-update"));
    // AlwaysNetwork and the two no-cache headers keep Qt's cache and intermediate caches from
    // serving an old copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Only redirects to the same scheme, host and port are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // This bounds the silence between pieces; the deadline timer below bounds the whole fetch.
    request.setTransferTimeout(TransferTimeoutMs);
    return request;
}

} // namespace

Fetched fetchFile(const QUrl &url, const QString &localPath, const FetchLimits &limits)
{
    // The system proxy setting is process-wide, not tied to this manager.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;
    // The reply is declared after the manager, so it is destroyed before it.
    const std::unique_ptr<QNetworkReply> reply(manager.get(requestFor(url)));
    // QSaveFile writes to a temporary file; the target is only replaced by commit(), so an
    // abandoned fetch leaves any existing file untouched.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        throw vk::Error::fileUnwritable(localPath, file.errorString());

    QString stopped; // why the fetch was cut short by us
    bool overran = false;
    qint64 received = 0;
    // Bytes are counted before writing, so a piece that crosses the limit is never written: with
    // maxBytes 65536, received 60000 and a piece of 8000, the total 68000 aborts the reply.
    const auto take = [&] {
        const QByteArray piece = reply->readAll();
        received += piece.size();
        if (received > limits.maxBytes) {
            stopped = QStringLiteral("soubor je větší než %1 B").arg(limits.maxBytes);
            reply->abort();
        } else if (file.write(piece) != piece.size()) {
            stopped = file.errorString();
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    QTimer overdue;
    overdue.setSingleShot(true);
    QObject::connect(&overdue, &QTimer::timeout, reply.get(), [&] {
        stopped = QStringLiteral("nedokončeno v daném čase");
        overran = true;
        reply->abort();
    });
    // A deadline that has already passed gives 0, so the timer fires as soon as the loop runs.
    overdue.start(std::chrono::milliseconds(std::max<qint64>(0, limits.deadline.remainingTime())));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // When the reply has already finished, the loop is not entered, because its finished signal
    // would not come again.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // This takes data that arrived with the end and was not read by readyRead; it is skipped after
    // our own abort, so nothing is written once stopped.
    if (stopped.isEmpty())
        take(); // what came with the end

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString where = url.toString();
    // A deadline overrun, or a stop with no HTTP status, counts as no connection; a size or write
    // stop after a status counts as NotThere.
    if (!stopped.isEmpty()) // a server that does not deliver in time is as good as none
        return {overran || status == 0 ? Fetched::Outcome::NoConnection
                                       : Fetched::Outcome::NotThere,
                QStringLiteral("%1: %2").arg(where, stopped)};
    // Status 0 means no HTTP answer was received at all.
    if (status == 0)
        return {Fetched::Outcome::NoConnection, reply->errorString()};
    // An empty 200 body is treated like a missing file.
    if (status != 200 || received == 0)
        return {Fetched::Outcome::NotThere, QStringLiteral("HTTP %1 %2").arg(status).arg(where)};
    // a connection closed before the length the server announced is a cut file, not a file
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // For example, 5000 bytes announced and 3200 received gives "3200 z 5000 B" and NotThere.
    if (reply->error() != QNetworkReply::NoError ||
        (announced.isValid() && announced.toLongLong() != received))
        return {Fetched::Outcome::NotThere,
                QStringLiteral("%1: přenos nedokončen (%2 z %3 B)")
                    .arg(where)
                    .arg(received)
                    .arg(announced.isValid() ? announced.toString() : QStringLiteral("?"))};
    // A failing commit is a local disk problem, so it is thrown rather than returned as an
    // outcome.
    if (!file.commit())
        throw vk::Error::fileUnwritable(localPath, file.errorString());
    return {Fetched::Outcome::Saved, {}};
}

} // namespace maintenance
