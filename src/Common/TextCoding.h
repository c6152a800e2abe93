#pragma once

#include <QByteArray>
#include <QString>

// Small text codings shared by the store and the monitor.
class TextCoding
{
public:
    // Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the UTF-8 bytes.
    static QString encodeBase64(const QString &text);
    // The text back; the empty text when the input is not valid Base64.
    static QString decodeBase64(const QString &base64);
    static QString decodeBase64(const QByteArray &base64);
    // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString md5String(const QString &text);
};
