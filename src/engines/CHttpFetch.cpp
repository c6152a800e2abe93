#include "CHttpFetch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace {

// Qt reports an answer whose HTTP status is 4xx or 5xx as an error of these kinds; the
// answer itself came whole.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// Certificates a test trusts beside the system's: the PEM file named by
// OSTREL_TEST_CA_CERTIFICATES (tests only; unset in use).
QList<QSslCertificate> testCertificates()
{
    static const QList<QSslCertificate> certificates = [] {
        const QString file = qEnvironmentVariable("OSTREL_TEST_CA_CERTIFICATES");
        return file.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(file);
    }();
    return certificates;
}

} // namespace

CHttpFetch::CHttpFetch(Answered answered, Failed failed, QNetworkAccessManager *access)
    : m_answered(std::move(answered)), m_failed(std::move(failed)), m_access(access ? access : network())
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail(QStringLiteral("The request timed out.")); });
}

CHttpFetch::~CHttpFetch()
{
    cancel();
}

QNetworkAccessManager *CHttpFetch::network()
{
    // Owned by the application, so it goes before the event loop's last objects.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

void CHttpFetch::start(const QUrl &url, std::chrono::milliseconds timeLimit, qint64 bodyLimit, bool httpsOnly)
{
    cancel();
    m_bodyLimit = bodyLimit;
    m_bytesReceived = 0;
    m_status = 0;
    m_answerUrl = QUrl();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!m_accept.isEmpty())
        request.setRawHeader("Accept", m_accept);
    if (const QList<QSslCertificate> extra = testCertificates(); !extra.isEmpty()) {
        QSslConfiguration tls = request.sslConfiguration();
        tls.addCaCertificates(extra);
        request.setSslConfiguration(tls);
    }
    if (httpsOnly) {
        if (url.scheme() != u"https") {
            // Reported from the event loop, as every outcome is.
            QMetaObject::invokeMethod(this, [this] { m_failed(QStringLiteral("Only HTTPS addresses are asked.")); },
                                      Qt::QueuedConnection);
            return;
        }
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(kMaxRedirects);
    }
    if (!m_followRedirects)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_access->get(request);
    // The network access stops reading from the socket once this much waits unread. The
    // request has begun in its thread already: set at once, so it reads as little as it can.
    m_reply->setReadBufferSize(kReadAhead);
    if (httpsOnly) {
        connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
            if (target.scheme() == u"https")
                emit m_reply->redirectAllowed();
            else
                fail(QStringLiteral("A redirect to a non-HTTPS address was refused."));
        });
    }
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { m_body.clear(); });
    connect(m_reply, &QNetworkReply::readyRead, this, &CHttpFetch::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &CHttpFetch::finished);
    m_deadline.start(timeLimit);
}

void CHttpFetch::cancel()
{
    m_deadline.stop();
    m_body.clear();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Aborting emits the reply's signals at once; nobody listens any more.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void CHttpFetch::readBody()
{
    m_bytesReceived = m_body.size() + m_reply->bytesAvailable();
    m_body += m_reply->read(m_bodyLimit - m_body.size());
    if (m_body.size() >= m_bodyLimit)
        finished();
}

void CHttpFetch::finished()
{
    const QNetworkReply::NetworkError error = m_reply->error();
    const bool answered = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
        && (error == QNetworkReply::NoError || isStatusError(error));
    if (!answered) {
        fail(m_reply->errorString());
        return;
    }
    const QByteArray body = m_body + m_reply->read(m_bodyLimit - m_body.size());
    m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_answerUrl = m_reply->url();
    cancel();
    m_answered(body);
}

void CHttpFetch::fail(const QString &error)
{
    cancel();
    m_failed(error);
}
