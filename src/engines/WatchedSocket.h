#pragma once

#include <QSocketNotifier>
#include <unistd.h>

// Closes a socket that a read notifier watches and resets both. The caller may be inside
// the notifier's own signal, so the notifier is disabled now and deleted later.
inline void closeWatchedSocket(int &socket, QSocketNotifier *&notifier)
{
    if (notifier) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    if (socket >= 0)
        ::close(socket);
    socket = -1;
}
