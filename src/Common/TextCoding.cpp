#include "TextCoding.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>

namespace {

// The value of each Base64 digit of the standard alphabet; -1 for any other byte.
constexpr std::array<signed char, 256> kDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int digit = 0; digit < 64; ++digit)
        values[uchar(kAlphabet[digit])] = static_cast<signed char>(digit);
    return values;
}();

// The text of Base64 in its plain form (whole groups of four, "=" only as the last one or
// two characters); nothing for any other input, which Qt's decoder then judges. The store
// reads thousands of such texts, and Qt's decoder costs several times this loop.
std::optional<QString> decodePlainBase64(QByteArrayView base64)
{
    const qsizetype size = base64.size();
    if (size == 0 || size % 4 != 0)
        return std::nullopt;
    const qsizetype padding = base64[size - 1] != '=' ? 0 : base64[size - 2] != '=' ? 1 : 2;
    QVarLengthArray<char, 256> bytes(size / 4 * 3);
    char *out = bytes.data();
    for (qsizetype i = 0; i < size; i += 4) {
        const bool last = i + 4 == size;
        const auto digit = [&](qsizetype at) {
            return last && at >= 4 - padding ? 0 : int(kDigitValues[uchar(base64[i + at])]);
        };
        const int d0 = digit(0), d1 = digit(1), d2 = digit(2), d3 = digit(3);
        if ((d0 | d1 | d2 | d3) < 0)
            return std::nullopt;
        const uint32_t group = uint32_t(d0) << 18 | uint32_t(d1) << 12 | uint32_t(d2) << 6 | uint32_t(d3);
        *out++ = char(group >> 16);
        *out++ = char(group >> 8);
        *out++ = char(group);
    }
    return QString::fromUtf8(QByteArrayView(bytes.constData(), bytes.size() - padding));
}

} // namespace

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
    if (std::optional<QString> text = decodePlainBase64(base64))
        return *std::move(text);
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
