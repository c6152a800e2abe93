#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What a DNS lookup asks and of whom. The defaults are the lookup of old: the A, AAAA and
// MX records of the name, from the system's name servers, over UDP.
struct CDnsLookupOptions
{
    static constexpr quint16 kTypePTR = 12;

    // The record types asked for, in this order (numbers as on the wire).
    QList<quint16> types = defaultTypes();
    // "IP", "IP:PORT" or "[IPv6]:PORT"; empty for the system's name servers.
    QString server;
    // Every query over TCP rather than UDP.
    bool tcp = false;
    // The host is an address whose name is looked up (its PTR record).
    bool reverse = false;

    static QList<quint16> defaultTypes();
    // The types a user may ask for, by mnemonic: A, AAAA, MX, TXT, NS, SOA, CNAME, SRV,
    // CAA, PTR.
    static QStringList typeNames();
    // "TXT,mx" → {16, 15}; nothing when a name is not one of typeNames() or none is given.
    static std::optional<QList<quint16>> parseTypes(const QString &text);
    static QString typeName(quint16 type);
    // The name under in-addr.arpa or ip6.arpa of an address; nothing when text is not an
    // address.
    static std::optional<QByteArray> reverseName(const QString &text);

    bool operator==(const CDnsLookupOptions &) const = default;
};
