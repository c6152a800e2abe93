#pragma once

#include <QObject>

// Watches whether the network is reachable, through the system's network information
// backend. Without a usable backend it stays "reachable".
class CReachability : public QObject
{
    Q_OBJECT
public:
    enum Status { NotReachable = 0, Reachable = 1 };

    using QObject::QObject;
    // Loads a backend and starts reporting; false when none could be loaded.
    bool startNotifier();

signals:
    void reachabilityChanged(int status);
};
