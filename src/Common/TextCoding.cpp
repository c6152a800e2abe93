#include "TextCoding.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <algorithm>

QString TextCoding::encodeBase64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString TextCoding::decodeBase64(const QString &base64)
{
    return decodeBase64(base64.toLatin1());
}

QString TextCoding::decodeBase64(const QByteArray &base64)
{
    const auto result = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return QStringLiteral("");
    return QString::fromUtf8(*result);
}

QString TextCoding::md5String(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

std::optional<QString> TextCoding::decodeAsciiOrUtf8(const QByteArray &bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}
