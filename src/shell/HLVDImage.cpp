#include "HLVDImage.h"

#include <QImageReader>
#include <cmath>

namespace {

quint8 byteAt(const QByteArray &bytes, qsizetype at)
{
    return at < bytes.size() ? quint8(bytes[at]) : 0;
}

// Walks the JPEG segments to the end-of-image marker; after each scan, the coded data
// runs to the next marker (a 0xFF not followed by a stuffed 0 or a restart number).
bool jpegReachesEnd(const QByteArray &bytes)
{
    qsizetype at = 2;
    while (at + 1 < bytes.size()) {
        if (byteAt(bytes, at) != 0xff)
            return false;
        const quint8 marker = byteAt(bytes, at + 1);
        if (marker == 0xd9)
            return true;
        if (marker == 0xff || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += marker == 0xff ? 1 : 2;
            continue;
        }
        at += 2 + (byteAt(bytes, at + 2) << 8 | byteAt(bytes, at + 3));
        if (marker != 0xda)
            continue;
        while (at + 1 < bytes.size()) {
            const quint8 next = byteAt(bytes, at + 1);
            if (byteAt(bytes, at) == 0xff && next != 0 && !(next >= 0xd0 && next <= 0xd7))
                break;
            ++at;
        }
    }
    return false;
}

// Skips a run of GIF data sub-blocks (each a length byte and that many bytes, ended by 0).
qsizetype skipSubBlocks(const QByteArray &bytes, qsizetype at)
{
    while (at < bytes.size() && byteAt(bytes, at) != 0)
        at += 1 + byteAt(bytes, at);
    return at + 1;
}

// Walks the GIF blocks to the trailer.
bool gifReachesEnd(const QByteArray &bytes)
{
    const auto paletteSize = [](quint8 flags) { return flags & 0x80 ? 3 * (2 << (flags & 7)) : 0; };
    qsizetype at = 13 + paletteSize(byteAt(bytes, 10));
    while (at < bytes.size()) {
        switch (byteAt(bytes, at)) {
        case 0x3b:
            return true;
        case 0x21:   // extension: label, then sub-blocks
            at = skipSubBlocks(bytes, at + 2);
            break;
        case 0x2c:   // image: descriptor, palette, code size, then sub-blocks
            at = skipSubBlocks(bytes, at + 10 + paletteSize(byteAt(bytes, at + 9)) + 1);
            break;
        default:
            return false;
        }
    }
    return false;
}

} // namespace

QSize HLVDImage::limitedSize(const QSize &size)
{
    if (size.width() <= kMaxSide && size.height() <= kMaxSide)
        return size;
    const double scale = std::min(double(kMaxSide) / size.width(), double(kMaxSide) / size.height());
    // The limiting side is exactly 2048; the other is rounded down to whole pixels.
    const auto side = [&](int length) {
        return std::min(kMaxSide, std::max(1, int(std::floor(length * scale + 1e-9))));
    };
    return QSize(side(size.width()), side(size.height()));
}

QImage HLVDImage::reduceImageWithUIImage(const QImage &image)
{
    const QSize limited = limitedSize(image.size());
    if (image.isNull() || limited == image.size())
        return image;
    return image.scaled(limited, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage HLVDImage::reduceImageFilePath(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return isAnimated(path) ? reader.read() : reduceImageWithUIImage(reader.read());
}

bool HLVDImage::isAnimated(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format() == "gif" && reader.supportsAnimation() && reader.imageCount() > 1;
}

bool HLVDImage::isComplete(const QByteArray &bytes)
{
    if (bytes.startsWith("\xff\xd8"))
        return jpegReachesEnd(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return gifReachesEnd(bytes);
    return true;
}
