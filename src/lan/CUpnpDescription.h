#pragma once

#include <QByteArray>
#include <QString>

// What a UPnP device says of itself in its device description: the root device's
// friendly name, maker and model.
struct CUpnpDescription
{
    // A description document larger than this is not read.
    static constexpr qsizetype kMaxDocumentBytes = 64 * 1024;
    // Each value is cut to this many characters.
    static constexpr qsizetype kMaxValueLength = 256;

    QString friendlyName;
    QString manufacturer;
    QString modelName;

    bool isEmpty() const { return friendlyName.isEmpty() && manufacturer.isEmpty() && modelName.isEmpty(); }
    bool operator==(const CUpnpDescription &) const = default;

    // The three values of the root device of a description document (XML whose root
    // element is "root" with a "device" child), each with its white space collapsed;
    // empty when the document is too large, declares a document type (so no entity is
    // ever expanded), or is not well-formed up to the end of the root device.
    static CUpnpDescription fromDocument(const QByteArray &document);
};
