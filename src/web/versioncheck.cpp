#include "web/versioncheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

THttpResult HttpGet(const QString &address, int timeoutSeconds, const QByteArray &userAgent,
                    qint64 maxBytes)
{
    QString target = address.trimmed();
    if (!target.toLower().startsWith(u"http"_s))
        target.prepend(u"http://"_s);
    QNetworkRequest request{QUrl(target)};
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);

    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->read(maxBytes + 1 - body.size());
        if (body.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutSeconds * 1000);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    THttpResult result;
    if (!reply->isFinished() || tooLarge) {
        reply->abort();
        return result;
    }
    body += reply->read(maxBytes + 1 - body.size());
    if (body.size() > maxBytes)
        return result;
    // HTTP errors (404 and the like) keep their status; network failures have none.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = body;
    return result;
}

TUpdateAnswer ReadVersionFile(const THttpResult &response, const QString &current)
{
    if (response.status != 200)
        return {};
    const QList<QByteArray> lines = response.body.split('\n');
    const auto line = [&lines](int n) {
        QByteArray text = lines.value(n);
        if (text.endsWith('\r'))
            text.chop(1);
        return text;
    };
    // A plain byte comparison, shorter first when one begins the other.
    if (!(current.toLatin1() < line(0)))
        return {TUpdateAnswer::NoUpdate, {}};
    const QUrl page(QString::fromUtf8(line(1)).trimmed(), QUrl::StrictMode);
    const QString scheme = page.scheme().toLower();
    if (!page.isValid() || page.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return {};
    return {TUpdateAnswer::Update, page};
}
