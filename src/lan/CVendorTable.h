#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

// The vendor names of hardware address prefixes (the first three bytes, as "00:1A:2B"),
// from the table resource built from the IEEE OUI list. Read-only once loaded.
class CVendorTable
{
public:
    static inline const QString kResource = QStringLiteral(":/vendorMacs");

    // Loads the table resource; a missing or unreadable one gives an empty table.
    static CVendorTable load(const QString &path = kResource);
    // Reads table text: one "KEY<TAB>NAME" line per entry; lines of another form are
    // skipped.
    static CVendorTable fromText(const QByteArray &text);

    // The vendor of the prefix that starts the address, matched exactly and case-
    // sensitively against the table's keys; the empty text when the address is null,
    // shorter than a prefix, or not in the table.
    QString vendor(const QString &hardwareAddress) const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    struct Entry
    {
        quint32 prefix;
        QByteArrayView name;   // inside m_text
    };
    static bool parseKey(QByteArrayView key, quint32 &prefix);

    QByteArray m_text;
    std::vector<Entry> m_entries;   // sorted by prefix
};
