#pragma once
// Pictures the data service hands out besides records: silks drawn from an owner's description
// and course maps with their explanations. Bitmaps are written byte by byte (8-bit palette BMP).
#include "names.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace jvgen {

// An 8-bit palette bitmap of width x height; pixels are palette indices, top row first.
QByteArray bmp8(int width, int height, const std::vector<std::array<std::uint8_t, 3>>& palette,
                const std::vector<std::uint8_t>& pixels);

QByteArray silksBitmap(const Silks& s);
// What a description without a picture gets: a grey shirt.
QByteArray placeholderBitmap();

// Course map of racecourse jyo (1..10), a distance and a track code; its explanation.
QByteArray courseBitmap(int jyo, int kyori, int track);
QString courseExplanation(int jyo, int kyori, int track);

} // namespace jvgen
