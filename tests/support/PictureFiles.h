#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

// Picture files for the theme tests: real ones written by Qt, animated GIFs (which Qt
// cannot write) encoded here, and broken ones made from them.
namespace PictureFiles {

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A picture of noise, so that it compresses poorly and a cut-off file misses real data.
inline QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A GIF of `frames` frames of width × height, each a flat colour of a 4-colour palette,
// shown 100 ms each. Each pixel is sent after a clear code, so the LZW codes stay 3 bits.
inline QByteArray animatedGif(int width, int height, int frames)
{
    QByteArray gif("GIF89a");
    const auto le16 = [&](int value) { gif.append(char(value & 0xff)).append(char(value >> 8)); };
    le16(width);
    le16(height);
    gif.append(char(0xf1)).append(char(0)).append(char(0));   // global palette of 4 colours
    gif.append(QByteArray::fromHex("ff000000ff000000ffffffff"));
    gif.append(QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000"));
    for (int frame = 0; frame < frames; ++frame) {
        gif.append(QByteArray::fromHex("21f904000a000000"));   // 100 ms
        gif.append(char(0x2c));
        le16(0);
        le16(0);
        le16(width);
        le16(height);
        gif.append(char(0)).append(char(2));   // no local palette; LZW minimum code size 2
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < width * height; ++pixel) {
            put(4);
            put(frame % 4);
        }
        put(5);
        if (count > 0)
            data.append(char(bits & 0xff));
        for (qsizetype at = 0; at < data.size(); at += 255)
            gif.append(char(std::min<qsizetype>(255, data.size() - at))).append(data.mid(at, 255));
        gif.append(char(0));
    }
    gif.append(char(0x3b));
    return gif;
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header now claims width × height pixels (with a correct checksum).
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = encoded(noise(8, 8), "PNG");
    // Signature (8), length (4), "IHDR" (4), width, height, …, checksum after 13 bytes.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

} // namespace PictureFiles
