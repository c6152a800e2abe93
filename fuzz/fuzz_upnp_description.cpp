// A UPnP device description document: the root device's name, maker and model.
#include "lan/CUpnpDescription.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    const CUpnpDescription description = CUpnpDescription::fromDocument(document);
    for (const QString &value : {description.friendlyName, description.manufacturer, description.modelName}) {
        if (value.size() > CUpnpDescription::kMaxValueLength || value != value.simplified())
            std::abort();   // each value is cut and has its white space collapsed
    }
    if (document.size() > CUpnpDescription::kMaxDocumentBytes && !description.isEmpty())
        std::abort();   // a document past the cap is not read
    return 0;
}
