#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CIcmpEchoClient;

// One echo request to one address with a one-second deadline. Runs entirely on the
// calling thread, whose event loop must keep running for that second.
class SimplePingHelper : public QObject
{
    Q_OBJECT
public:
    // Called exactly once: with the address text when it answered, with the null text
    // when it did not, could not be sent to, or the client failed.
    using Operation = std::function<void(const QString &address)>;

    // target is the context of sel: when it is gone by then, sel is not called.
    static void ping(const QString &address, QObject *target, Operation sel);

    CIcmpEchoClient *simplePing = nullptr;
    QPointer<QObject> target;
    Operation sel;
    QString address;

private:
    SimplePingHelper(const QString &address, QObject *target, Operation sel);
    void start();
    void finish(bool answered);
    void deadlinePassed();

    bool m_hasTarget = false;
};
