#include "CInterfaceCaller.h"

#include "Common/Logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

QNetworkAccessManager *network()
{
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return manager;
}

} // namespace

CInterfaceCaller::CInterfaceCaller(CInterfaceCallerDelegate *delegate) : m_delegate(delegate) {}

CInterfaceCaller *CInterfaceCaller::post(const QUrl &url, const QString &body, CInterfaceCallerDelegate *delegate,
                                         int timeoutMs)
{
    auto *caller = new CInterfaceCaller(delegate);
    caller->start(url, body, timeoutMs);
    return caller;
}

void CInterfaceCaller::start(const QUrl &url, const QString &body, int timeoutMs)
{
    if (!url.isValid() || url.scheme().isEmpty()) {
        // Told from the event loop, as every other ending, after post() has returned.
        QTimer::singleShot(0, this, [this] { endWith(std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/json"));
    request.setTransferTimeout(timeoutMs);
    m_reply = network()->post(request, body.toUtf8());
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { m_buffer += m_reply->readAll(); });
    connect(m_reply, &QNetworkReply::finished, this, &CInterfaceCaller::finished);
}

void CInterfaceCaller::finished()
{
    m_buffer += m_reply->readAll();
    // An error status (4xx, 5xx) fails the request whatever its body holds: an error page,
    // even one in JSON, is not the service's document.
    const bool failed = m_reply->error() != QNetworkReply::NoError;
    if (failed)
        qCInfo(lcCore) << "service request" << m_reply->url() << "failed:" << m_reply->errorString();
    m_reply->deleteLater();
    endWith(failed ? std::nullopt : parseAnswer(m_buffer));
}

void CInterfaceCaller::endWith(const std::optional<QJsonValue> &data)
{
    if (m_delegate)
        m_delegate->InterfaceCallerEndWithData(this, data);
    deleteLater();
}

std::optional<QJsonValue> CInterfaceCaller::parseAnswer(const QByteArray &bytes)
{
    // A document must be an object or an array; inside one, any single value is one.
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + bytes + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}
