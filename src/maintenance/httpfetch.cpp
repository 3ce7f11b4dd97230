#include "httpfetch.h"

#include "db/error.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace maintenance {

namespace {

constexpr int TransferTimeoutMs = 30000;

} // namespace

Fetched fetchFile(const QUrl &url, const QString &localPath)
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("vovuvaKOR-update"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(TransferTimeoutMs);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return {Fetched::Outcome::NoConnection, reply->errorString()};
    const QByteArray body = reply->readAll();
    if (status != 200 || body.isEmpty())
        return {Fetched::Outcome::NotThere,
                QStringLiteral("HTTP %1 %2").arg(status).arg(url.toString())};
    QFile file(localPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body) != body.size()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        throw vk::Error::fileUnwritable(localPath, reason);
    }
    return {Fetched::Outcome::Saved, {}};
}

} // namespace maintenance
