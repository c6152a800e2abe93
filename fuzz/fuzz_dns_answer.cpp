// A resolver reply, as a DNS server (or anything answering in its place) sent it.
#include "engines/CDNSWrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray lines = CDNSWrapper::answerRecordsText(data, int(size));
    QString::fromUtf8(lines);
    return 0;
}
