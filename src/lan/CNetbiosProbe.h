#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Asks a device for its NetBIOS node status (UDP port 137: the status of the name "*"),
// which Windows machines and Samba servers answer with their table of names.
class CNetbiosProbe
{
public:
    static constexpr quint16 kPort = 137;
    static constexpr int kTimeoutMs = 1000;

    // The names of a table a user knows the machine by; null when the table has none.
    struct Names
    {
        QString name;        // the first unique workstation (0x00) name, else file server (0x20) name
        QString workgroup;   // the first group name of suffix 0x00
    };

    // The node status request for "*".
    static QByteArray statusRequest(quint16 id);
    // The names in a reply to the request of that identifier; nothing when the reply is
    // not one, is cut short or names nothing. Reads inside the reply only.
    static std::optional<Names> namesInReply(const QByteArray &reply, quint16 id);

    // Asks the device at the address and waits for its reply up to kTimeoutMs. Blocks;
    // any thread. Empty names when none came.
    static Names ask(const QString &address);
};
