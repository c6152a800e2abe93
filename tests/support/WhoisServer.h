#pragma once

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A whois server on port 43 of one loopback address: records each query line and
// answers it, at once or when released.
class WhoisServer : public QObject
{
public:
    WhoisServer(const char *address, QByteArray answer, bool hold = false)
        : m_answer(std::move(answer)), m_hold(hold)
    {
        listening = m_server.listen(QHostAddress(QString::fromLatin1(address)), 43);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                queries << QString::fromUtf8(socket->readLine()).trimmed();
                m_waiting << socket;
                if (!m_hold)
                    release();
            });
        });
    }
    void release()
    {
        for (QTcpSocket *socket : std::exchange(m_waiting, {})) {
            socket->write(m_answer);
            socket->disconnectFromHost();
        }
    }
    bool listening = false;
    QStringList queries;

private:
    QTcpServer m_server;
    QByteArray m_answer;
    bool m_hold;
    QList<QTcpSocket *> m_waiting;
};
