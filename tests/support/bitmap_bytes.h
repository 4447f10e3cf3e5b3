#pragma once
// Pictures as a bitmap file's bytes (silks pictures of the tests).
#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray bitmapBytes(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}

// A small one-colour picture.
inline QByteArray bitmap(QRgb colour)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(colour);
    return bitmapBytes(img);
}
