#include "CVendorTable.h"

#include <QFile>
#include <QResource>
#include <algorithm>

namespace {

constexpr qsizetype kKeyLength = 8;   // "00:1A:2B"

int upperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Keys are only ever upper-case hexadecimal with colons, so a key that parses stands for
// exactly one text and comparing numbers is comparing the texts exactly.
bool CVendorTable::parseKey(QByteArrayView key, quint32 &prefix)
{
    if (key.size() != kKeyLength || key[2] != ':' || key[5] != ':')
        return false;
    prefix = 0;
    for (qsizetype i : {0, 1, 3, 4, 6, 7}) {
        const int digit = upperHexDigit(key[i]);
        if (digit < 0)
            return false;
        prefix = prefix << 4 | quint32(digit);
    }
    return true;
}

CVendorTable CVendorTable::load(const QString &path)
{
    // An uncompressed resource is read where it lies, in the program's data.
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return fromText(QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? fromText(file.readAll()) : CVendorTable();
}

CVendorTable CVendorTable::fromText(const QByteArray &text)
{
    CVendorTable table;
    table.m_text = text;
    const QByteArrayView all(table.m_text);
    table.m_entries.reserve(size_t(all.count('\n')) + 1);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(start, end - start);
        quint32 prefix = 0;
        if (line.size() > kKeyLength + 1 && line[kKeyLength] == '\t' && parseKey(line.first(kKeyLength), prefix))
            table.m_entries.push_back({prefix, line.sliced(kKeyLength + 1)});
        start = end + 1;
    }
    // The generated table is sorted already; other text may not be. The first of equal
    // keys stays first.
    const auto byPrefix = [](const Entry &a, const Entry &b) { return a.prefix < b.prefix; };
    if (!std::is_sorted(table.m_entries.begin(), table.m_entries.end(), byPrefix))
        std::stable_sort(table.m_entries.begin(), table.m_entries.end(), byPrefix);
    return table;
}

QString CVendorTable::vendor(const QString &hardwareAddress) const
{
    quint32 prefix = 0;
    if (hardwareAddress.size() < kKeyLength || !parseKey(hardwareAddress.first(kKeyLength).toLatin1(), prefix))
        return QStringLiteral("");
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), prefix,
                                        [](const Entry &entry, quint32 wanted) { return entry.prefix < wanted; });
    if (found == m_entries.end() || found->prefix != prefix)
        return QStringLiteral("");
    return QString::fromUtf8(found->name);
}
