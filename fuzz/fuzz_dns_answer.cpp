// A DNS reply, as a server (or anything answering in its place) sent it, read with every
// record type a user may ask for.
#include "engines/CDNSWrapper.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<quint16> types = *CDnsLookupOptions::parseTypes(CDnsLookupOptions::typeNames().join(u','));
    const QByteArray lines = CDNSWrapper::answerRecordsText(data, int(size), types);
    QString::fromUtf8(lines);
    return 0;
}
