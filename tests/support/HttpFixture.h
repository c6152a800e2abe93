#pragma once

#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

// A small HTTP/1.1 server on 127.0.0.1, on a thread of its own (so that a test may also
// block on a child process meanwhile). Each connection carries one request and is closed
// after the answer. It answers with a set status and body, or hangs without answering,
// closes in the middle of the body, redirects to itself for ever, or sends a body of
// 1 GiB or one without end ('x' after 'x', as fast as the client takes it); with TLS it
// presents a self-signed certificate. It counts requests and the requests in flight per
// path.
class HttpFixture
{
public:
    enum class Mode { Answer, Hang, CloseMidBody, RedirectLoop, HugeBody, EndlessBody };
    static constexpr qint64 kHugeBody = qint64(1) << 30;
    static constexpr qint64 kPiece = 64 * 1024;   // what a streamed body is written in

    explicit HttpFixture(bool tls = false)
    {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor, [this, tls] { listen(tls); }, Qt::BlockingQueuedConnection);
    }
    ~HttpFixture()
    {
        QMetaObject::invokeMethod(&m_anchor, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool listening() const { return m_port != 0; }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path));
    }
    // Without the scheme, as a user types it.
    QString hostText(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    void setMode(Mode mode) { std::lock_guard guard(m_mutex); m_mode = mode; }
    void setAnswer(int status, const QByteArray &body)
    {
        std::lock_guard guard(m_mutex);
        m_mode = Mode::Answer;
        m_status = status;
        m_body = body;
    }
    // The answer to one path (the request line's, query included), in place of the set
    // mode's: a status, extra header lines ("Location: …\r\n") and a body.
    void setAnswerFor(const QByteArray &path, int status, const QByteArray &body, const QByteArray &headers = {})
    {
        std::lock_guard guard(m_mutex);
        m_pathAnswers[path] = {status, headers, body};
    }
    // The PEM file of the certificate presented with TLS, for a client to trust.
    QString certificateFile() const { return m_certDir.filePath("cert.pem"); }
    int requests() const { std::lock_guard guard(m_mutex); return m_requests; }
    int inFlight() const
    {
        std::lock_guard guard(m_mutex);
        int sum = 0;
        for (const auto &[path, count] : m_inFlight)
            sum += count.now;
        return sum;
    }
    // The most requests of one path that were in flight at once.
    int maxInFlightPerPath() const
    {
        std::lock_guard guard(m_mutex);
        int most = 0;
        for (const auto &[path, count] : m_inFlight)
            most = std::max(most, count.most);
        return most;
    }

private:
    struct InFlight
    {
        int now = 0;
        int most = 0;
    };

    void listen(bool tls)
    {
        m_tls = tls;
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            if (!selfSigned(config))
                return;
            server->setSslConfiguration(config);
            m_server = std::move(server);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
        if (m_server->listen(QHostAddress::LocalHost))
            m_port = m_server->serverPort();
    }

    bool selfSigned(QSslConfiguration &config)
    {
        const QString key = m_certDir.filePath("key.pem"), cert = m_certDir.filePath("cert.pem");
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-keyout", key, "-out", cert});
        const bool made = openssl.waitForFinished() && openssl.exitCode() == 0;
        QFile keyFile(key), certFile(cert);
        if (!made || !keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
            return false;
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        config.setLocalCertificate(QSslCertificate(certFile.readAll()));
        return true;
    }

    void serve(QTcpSocket *socket)
    {
        auto request = std::make_shared<QByteArray>();
        auto path = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, path] {
            if (!path->isEmpty())
                return;
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            *path = request->split(' ').value(1, "/");
            answer(socket, *path);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, path] {
            if (!path->isEmpty()) {
                std::lock_guard guard(m_mutex);
                --m_inFlight[*path].now;
            }
            socket->deleteLater();
        });
    }

    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        Mode mode;
        QByteArray status, headers, body;
        {
            // Writing may close the socket at once, which counts under the same lock.
            std::lock_guard guard(m_mutex);
            ++m_requests;
            InFlight &count = m_inFlight[path];
            count.most = std::max(count.most, ++count.now);
            mode = m_mode;
            status = QByteArray::number(m_status) + " Status\r\n";
            body = m_body;
            if (const auto own = m_pathAnswers.find(path); own != m_pathAnswers.end()) {
                mode = Mode::Answer;
                status = QByteArray::number(own->second.status) + " Status\r\n";
                headers = own->second.headers;
                body = own->second.body;
            }
        }
        switch (mode) {
        case Mode::Answer:
            socket->write("HTTP/1.1 " + status + headers + "Content-Length: " + QByteArray::number(body.size())
                          + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            break;
        case Mode::Hang:
            break;
        case Mode::CloseMidBody:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size() + 1000)
                          + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            break;
        case Mode::RedirectLoop:
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + path
                          + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case Mode::HugeBody:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kHugeBody)
                          + "\r\nConnection: close\r\n\r\n");
            stream(socket, false);
            break;
        case Mode::EndlessBody:
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            stream(socket, true);
            break;
        }
    }

    // Writes the body a piece at a time as the client reads it: 1 GiB, or chunks for ever.
    static void stream(QTcpSocket *socket, bool endless)
    {
        auto left = std::make_shared<qint64>(kHugeBody);
        const auto more = [socket, endless, left] {
            while (socket->bytesToWrite() < 4 * kPiece && (endless || *left > 0)) {
                if (endless) {
                    socket->write(QByteArray::number(kPiece, 16) + "\r\n" + QByteArray(kPiece, 'x') + "\r\n");
                } else {
                    *left -= socket->write(QByteArray(std::min(kPiece, *left), 'x'));
                }
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QThread m_thread;
    // Calls into the server's thread land on this object.
    struct Anchor : QObject
    {
    } m_anchor;
    std::unique_ptr<QTcpServer> m_server;
    QTemporaryDir m_certDir;
    bool m_tls = false;
    quint16 m_port = 0;

    mutable std::mutex m_mutex;
    Mode m_mode = Mode::Answer;
    int m_status = 200;
    QByteArray m_body = "ok";
    int m_requests = 0;
    std::map<QByteArray, InFlight> m_inFlight;
    struct PathAnswer
    {
        int status;
        QByteArray headers;
        QByteArray body;
    };
    std::map<QByteArray, PathAnswer> m_pathAnswers;
};
