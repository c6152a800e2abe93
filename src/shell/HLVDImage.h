#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The size limit of background pictures: no side over 2048 pixels.
class HLVDImage
{
public:
    static constexpr int kMaxSide = 2048;

    // The size a picture is shown and kept at: larger ones scaled to fit 2048 by 2048 in
    // proportion, the other side rounded down; smaller ones as they are.
    static QSize limitedSize(const QSize &size);
    static QImage reduceImageWithUIImage(const QImage &image);
    // The picture of a file within the limit; null when the file holds none. An
    // animated GIF is not scaled: it is shown as it is (see isAnimated).
    static QImage reduceImageFilePath(const QString &path);
    // Whether the file holds a GIF of more than one frame.
    static bool isAnimated(const QString &path);
    // Whether JPEG or GIF data runs to its end marker: their decoders make up the rest of
    // a cut-off file instead of failing. Other formats' decoders fail by themselves.
    static bool isComplete(const QByteArray &bytes);
};
