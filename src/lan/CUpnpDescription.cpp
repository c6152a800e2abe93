#include "CUpnpDescription.h"

#include <QXmlStreamReader>

namespace {

// The text of the element the reader stands on (its child elements' text included),
// collapsed and cut; the reader ends on the element's end.
QString valueOf(QXmlStreamReader &reader)
{
    // Cut after collapsing, then trimmed again: the cut may fall after a space.
    return reader.readElementText(QXmlStreamReader::IncludeChildElements)
        .simplified()
        .left(CUpnpDescription::kMaxValueLength)
        .trimmed();
}

// Reads the children of the root device, up to its end; false when the document breaks
// off or turns bad before it.
bool readDevice(QXmlStreamReader &reader, CUpnpDescription &description)
{
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        QString *field = name == u"friendlyName" ? &description.friendlyName
            : name == u"manufacturer"            ? &description.manufacturer
            : name == u"modelName"               ? &description.modelName
                                                 : nullptr;
        if (!field) {
            reader.skipCurrentElement();   // the embedded devices and services among them
            continue;
        }
        const QString value = valueOf(reader);
        if (field->isEmpty())
            *field = value;
    }
    return !reader.hasError();
}

} // namespace

CUpnpDescription CUpnpDescription::fromDocument(const QByteArray &document)
{
    if (document.size() > kMaxDocumentBytes)
        return {};
    QXmlStreamReader reader(document);
    // Entities are declared only in a document type; without one none is ever expanded.
    while (!reader.atEnd() && !reader.isStartElement()) {
        if (reader.readNext() == QXmlStreamReader::DTD)
            return {};
    }
    if (reader.hasError() || reader.name() != u"root")
        return {};
    while (reader.readNextStartElement()) {
        if (reader.name() != u"device") {
            reader.skipCurrentElement();
            continue;
        }
        CUpnpDescription description;
        return readDevice(reader, description) ? description : CUpnpDescription {};
    }
    return {};
}
