#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The registries' RDAP services by what they hold, as the IANA bootstrap files name them
// (dns.json, ipv4.json, ipv6.json, asn.json). A copy ships with the program; a fetched
// copy in the data folder (Caches/.rdap) takes its place once it has been checked. A file
// is used only when it reads as a bootstrap file whose every entry is well formed.
class CRdapBootstrap
{
public:
    enum class Kind { Domain, IPv4, IPv6, Autnum };

    // What an RDAP query asks: its kind, and its path under a service's base URL
    // ("domain/example.com", "ip/192.0.2.1", "autnum/64500").
    struct Query
    {
        Kind kind;
        QString key;    // the name (ASCII form), the address or the number
        QString path;
    };

    // An address is asked as one, "AS64500" or "64500" as an AS number, anything else as
    // a domain name; nothing for a text that is none of these.
    static std::optional<Query> queryFor(const QString &text);
    static QString fileName(Kind kind);
    // Whether the bytes are a bootstrap file of that kind: version "1.0", services of
    // well-formed keys, each with at least one URL.
    static bool isValid(const QByteArray &file, Kind kind);
    // The file in use: the data folder's copy when it is valid, else the shipped one.
    static QByteArray currentFile(Kind kind);
    // The HTTPS base URLs (each ending in "/") of the service holding the query's key: the
    // longest matching domain suffix or address block; empty when none holds it.
    static QStringList baseUrls(const QByteArray &file, const Query &query);
    // Whether the data folder's copy is missing or older than a week.
    static bool isStale(Kind kind);
    // Keeps the bytes as the data folder's copy when they are valid; false otherwise or
    // when they could not be written (the old copy stays).
    static bool store(Kind kind, const QByteArray &file);
    // The data folder's copy of a kind's file.
    static QString storedPath(Kind kind);
};
