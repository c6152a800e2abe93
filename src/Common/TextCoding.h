#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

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
    // Bytes read as ASCII, or as UTF-8 when they are not ASCII; nothing when they are
    // neither (the body of an answer that is no text).
    static std::optional<QString> decodeAsciiOrUtf8(const QByteArray &bytes);
};
