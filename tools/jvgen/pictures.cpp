/*
 * Draws small palette pictures into a Canvas of palette indices and writes them through bmp8 as
 * uncompressed 8-bit bottom-up BMP data. shirt paints sleeves and a body, and overlays a pattern
 * from patterned when silks are given. It then cuts the collar and outlines every drawn pixel that
 * touches the ground or the border. silksBitmap and placeholderBitmap differ only in their five
 * colours and in passing silks or null. courseBitmap paints a straight strip or an elliptical oval
 * whose rings are turf and dirt, and courseExplanation builds its text from the same lap table and
 * track-code tests.
 */
#include "pictures.h"

#include "store/code_tables.h"

#include <QtEndian>

#include <cmath>

namespace jvgen {

namespace {

void put16(QByteArray& b, int v)
{
    const quint16 le = qToLittleEndian(quint16(v));
    b.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& b, qint64 v)
{
    const quint32 le = qToLittleEndian(quint32(v));
    b.append(reinterpret_cast<const char*>(&le), 4);
}

// A picture being drawn: palette indices, top row first.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    // Every pixel starts as fill; pixel (x, y) lives at index y * w + x, so px holds whole rows
    // one after another from the top.
    Canvas(int width, int height, std::uint8_t fill) : w(width), h(height), px(std::size_t(width * height), fill) {}
    void set(int x, int y, std::uint8_t c)
    {
        // Writes outside the picture are dropped, so shapes may run past the edges without checks
        // by the caller.
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[std::size_t(y * w + x)] = c;
    }
    // Fills through set, so the rectangle is clipped to the canvas; a box whose x1 is below x0 or
    // y1 below y0 draws nothing.
    void box(int x0, int y0, int x1, int y1, std::uint8_t c) // inclusive corners
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, c);
    }
};

constexpr double kPi = 3.141592653589793;

// Silks: 32 x 32, a shirt with sleeves on a white ground.
constexpr int kSilks = 32;
// Palette indices of a silks picture; shirt's callers pass their five colours in exactly this
// order.
enum : std::uint8_t { Ground, Outline, Body, Second, Sleeves };

// Tells whether body pixel (bx, by) takes the second colour. shirt passes coordinates relative to
// the body's top-left corner, bx 0..15 and by 0..25. Stripes, for example, sets columns 0, 1, 4,
// 5, 8, 9 and so on, and Checks sets the 4 by 4 squares whose column and row indices add to an
// even number.
bool patterned(SilksPattern p, int bx, int by)
{
    switch (p) {
    case SilksPattern::Hoop: return by >= 10 && by < 14;
    case SilksPattern::TwoHoops: return (by >= 6 && by < 9) || (by >= 14 && by < 17);
    case SilksPattern::Stripes: return bx % 4 < 2;
    case SilksPattern::Chevron: {
        // The subtracted tent is 0 at the side columns and 0.6 * 7 = 4.2 at columns 7 and 8. The
        // band therefore covers rows 5 to 8 at the sides and rows 10 to 13 in the middle, a V
        // pointing down.
        const double v = by - 0.6 * (7.5 - std::abs(bx - 7.5));
        return v >= 5 && v < 9;
    }
    case SilksPattern::Stars: return (bx % 5 == 2 && by % 5 >= 1 && by % 5 <= 3) || (by % 5 == 2 && bx % 5 >= 1 && bx % 5 <= 3);
    // by * 16 / 26 maps the 26 rows onto the 16 columns by integer division; row 13 gives 8, so
    // columns 7 to 9 are set, and the band runs corner to corner.
    case SilksPattern::Sash: return std::abs(bx - by * 16 / 26) < 2;
    case SilksPattern::Checks: return (bx / 4 + by / 4) % 2 == 0;
    case SilksPattern::Diamonds: return std::abs(bx % 8 - 4) + std::abs(by % 8 - 4) < 3;
    case SilksPattern::Diamond: return std::abs(bx - 7.5) + std::abs(by - 12.0) < 6;
    case SilksPattern::Rings: {
        // Squared distance from the tile's point (4, 4); keeping 4 to 9 leaves a ring between
        // radius 2 and 3.
        const int d = (bx % 8 - 4) * (bx % 8 - 4) + (by % 8 - 4) * (by % 8 - 4);
        return d >= 4 && d <= 9;
    }
    }
    return false;
}

// The collar is cut back to Ground after the pattern and before the outline pass, so the pattern
// never shows in the collar and the collar gets its own border.
QByteArray shirt(const std::vector<std::array<std::uint8_t, 3>>& palette, const Silks* s)
{
    Canvas c(kSilks, kSilks, Ground);
    // Sleeves slant out from the shoulders; the body hangs below the collar.
    for (int y = 6; y <= 18; ++y) {
        // out grows by one every two rows, so the left sleeve spans x 1 to 7 at row 6 but only x 7
        // at row 18; the right sleeve mirrors it from x 30 inward.
        const int out = (y - 6) / 2;
        c.box(1 + out, y, 7, y, Sleeves);
        c.box(24, y, 30 - out, y, Sleeves);
    }
    // The body covers x 8 to 23 and rows 6 to 31, the 16 by 26 area that the pattern loop offsets
    // to zero for patterned.
    c.box(8, 6, 23, 31, Body);
    if (s) {
        for (int y = 6; y <= 31; ++y)
            for (int x = 8; x <= 23; ++x)
                if (patterned(s->pattern, x - 8, y - 6))
                    c.set(x, y, Second);
    }
    c.box(13, 6, 18, 8, Ground); // collar
    // Outline: every drawn pixel next to the ground.
    Canvas o = c;
    for (int y = 0; y < kSilks; ++y)
        for (int x = 0; x < kSilks; ++x) {
            if (c.px[std::size_t(y * kSilks + x)] == Ground)
                continue;
            // The border checks come first and || stops at the first true term, so a pixel on the
            // picture's edge never reads a neighbour outside the buffer.
            const bool edge = x == 0 || y == 0 || x == kSilks - 1 || y == kSilks - 1
                || c.px[std::size_t(y * kSilks + x - 1)] == Ground || c.px[std::size_t(y * kSilks + x + 1)] == Ground
                || c.px[std::size_t((y - 1) * kSilks + x)] == Ground || c.px[std::size_t((y + 1) * kSilks + x)] == Ground;
            if (edge)
                o.set(x, y, Outline);
        }
    return bmp8(kSilks, kSilks, palette, o.px);
}

// Course maps: 256 x 200. The stands and the finish are at the bottom.
constexpr int kMapW = 256, kMapH = 200;
enum : std::uint8_t { Field, Infield, Turf, Dirt, TurfRun, DirtRun, Start, Finish, Fence };

bool isTurf(int track) { return track >= 10 && track <= 22; }
bool isDirt(int track) { return track >= 23 && track <= 29; }
bool isJump(int track) { return track >= 51 && track <= 59; }
bool isOuter(int track) { return track == 12 || track == 18; }
bool leftHanded(int track) { return track == 11 || track == 12 || track == 23 || track == 25 || track == 27; }

// One lap of the racecourse's turf course in metres (an invented figure of the right size).
int lapOf(int jyo)
{
    static const int lap[10] = {1640, 1620, 1600, 2220, 2080, 1840, 1700, 1900, 2090, 1610};
    // jyo is clamped to 1..10 first, so any value outside reads the first or last entry rather
    // than running off the table.
    return lap[std::clamp(jyo, 1, 10) - 1];
}

int straightOf(int jyo)
{
    static const int s[10] = {266, 262, 292, 659, 526, 310, 413, 404, 474, 293};
    return s[std::clamp(jyo, 1, 10) - 1];
}

} // namespace

QByteArray bmp8(int width, int height, const std::vector<std::array<std::uint8_t, 3>>& palette,
                const std::vector<std::uint8_t>& pixels)
{
    // Rows are padded to a multiple of four bytes: width 30 gives stride 32, two zero bytes per
    // row, while 32 and 256 need none.
    const int stride = (width + 3) / 4 * 4;
    const int paletteBytes = 4 * int(palette.size());
    // Pixel data starts after both headers and the palette: 54 + 4 * 5 = 74 for a silks palette,
    // 54 + 36 = 90 for a course map.
    const int offset = 14 + 40 + paletteBytes;
    QByteArray b;
    b.reserve(offset + stride * height);
    b.append("BM");
    put32(b, offset + qint64(stride) * height);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40); // information header
    put32(b, width);
    put32(b, height); // positive: rows bottom up
    put16(b, 1);
    put16(b, 8);
    put32(b, 0); // no compression
    put32(b, qint64(stride) * height);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, qint64(palette.size()));
    put32(b, 0);
    for (const auto& rgb : palette) {
        b.append(char(rgb[2])).append(char(rgb[1])).append(char(rgb[0])).append('\0');
    }
    // A positive height stores rows bottom up, so the last row of pixels is written first.
    for (int y = height - 1; y >= 0; --y) {
        b.append(reinterpret_cast<const char*>(pixels.data() + std::size_t(y * width)), width);
        b.append(QByteArray(stride - width, '\0'));
    }
    return b;
}

QByteArray silksBitmap(const Silks& s)
{
    return shirt({{255, 255, 255}, {0, 0, 0}, silksRgb(s.body), silksRgb(s.second), silksRgb(s.sleeves)}, &s);
}

QByteArray placeholderBitmap()
{
    return shirt({{255, 255, 255}, {90, 90, 90}, {200, 200, 200}, {200, 200, 200}, {170, 170, 170}}, nullptr);
}

// The straight course, code 10, returns early with a strip. Every other code draws the oval with
// the run, start and finish, and jump codes add fences in the infield.
QByteArray courseBitmap(int jyo, int kyori, int track)
{
    static const std::vector<std::array<std::uint8_t, 3>> palette = {
        {236, 240, 228}, {204, 226, 192}, {120, 170, 110}, {176, 150, 120}, {40, 150, 40},
        {190, 110, 40},  {220, 0, 0},     {0, 0, 0},       {30, 80, 30},
    };
    Canvas c(kMapW, kMapH, Field);
    const int lap = lapOf(jyo);
    // Angles come from atan2 with y growing downward, so a positive angle lies below the centre.
    const double finish = 1.25; // angle of the finish post, at the bottom right
    if (track == 10) {
        // The straight course runs along the top, from left to right.
        const int x1 = kMapW - 20, x0 = std::max(20, x1 - kyori * (kMapW - 40) / 1000);
        // x0 maps kyori back from x1 = 236 at 216 pixels per 1000 metres: 500 m starts at x 128,
        // 1000 m at x 20, and anything longer is held at 20.
        c.box(20, 12, kMapW - 20, 22, Turf);
        c.box(x0, 12, x1, 22, TurfRun);
        c.box(x0, 10, x0 + 2, 24, Start);
        c.box(x1, 10, x1 + 1, 24, Finish);
        return bmp8(kMapW, kMapH, palette, c.px);
    }
    // The oval: turf outside (its outer half the outer course), dirt inside.
    const double a = 116, b = 84, cx = kMapW / 2.0, cy = kMapH / 2.0 + 6;
    const bool dirtRace = isDirt(track);
    // A race paints one radial band: dirt 0.74 to 0.84, outer course 0.93 to 1.0, inner turf 0.86
    // to 0.93, and jump codes the whole turf band from 0.86 to 1.0.
    const double from = dirtRace ? 0.74 : isOuter(track) ? 0.93 : 0.86;
    const double to = dirtRace ? 0.84 : isOuter(track) || isJump(track) ? 1.0 : 0.93;
    // The part of the oval to paint: on a 1600 lap, kyori 1200 covers 1.5π radians, and a race of
    // a lap or more covers it all.
    const double covered = kyori >= lap ? 2 * kPi : 2 * kPi * kyori / lap;
    // The start lies the distance beyond whole laps back from the finish: kyori 2000 on a 1600 lap
    // puts it 400 m, a quarter turn, before the finish.
    const double startBack = 2 * kPi * (kyori % lap) / lap;
    const double start = leftHanded(track) ? finish + startBack : finish - startBack;
    for (int y = 0; y < kMapH; ++y) {
        for (int x = 0; x < kMapW; ++x) {
            const double dx = (x - cx) / a, dy = (y - cy) / b;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 1.0)
                continue;
            // Rings by r: turf from 0.86 out, dirt 0.74 to 0.84, infield inside 0.74, and the gap
            // from 0.84 to 0.86 left as Field.
            std::uint8_t px = r >= 0.86 ? Turf : r >= 0.74 && r < 0.84 ? Dirt : r < 0.74 ? Infield : Field;
            const double theta = std::atan2(dy, dx);
            // How far back from the finish, in the running direction, this point lies.
            double back = leftHanded(track) ? theta - finish : finish - theta;
            // fmod keeps the sign of its argument, so adding 2π and folding again puts back in [0,
            // 2π): a back of -1 becomes about 5.28.
            back = std::fmod(std::fmod(back, 2 * kPi) + 2 * kPi, 2 * kPi);
            const bool inBand = r >= from && r < to;
            if (inBand && back <= covered)
                px = dirtRace ? DirtRun : TurfRun;
            if (r >= 0.74 && std::abs(theta - finish) < 0.025)
                px = Finish;
            // remainder gives the signed difference in [-π, π], so the start is found across the
            // wrap at ±π. Start is painted last and wins over the finish where they meet, as when
            // kyori is a whole number of laps.
            if (inBand && std::abs(std::remainder(theta - start, 2 * kPi)) < 0.04)
                px = Start;
            c.set(x, y, px);
        }
    }
    if (isJump(track)) {
        // Fences on the infield's jumping lanes.
        for (int k = 0; k < 6; ++k) {
            const double t = k * kPi / 3 + 0.3;
            const int fx = int(cx + 0.55 * a * std::cos(t)), fy = int(cy + 0.55 * b * std::sin(t));
            c.box(fx - 5, fy - 1, fx + 5, fy + 1, Fence);
        }
    }
    return bmp8(kMapW, kMapH, palette, c.px);
}

QString courseExplanation(int jyo, int kyori, int track)
{
    const QString name = Cnv_JyoCD_Name(QStringLiteral("%1").arg(jyo, 2, 10, QLatin1Char('0')));
    const QString surface = isTurf(track) ? QStringLiteral("芝") : isDirt(track) ? QStringLiteral("ダート") : QStringLiteral("障害");
    QString text = name + QStringLiteral("競馬場 ") + surface + QString::number(kyori) + QStringLiteral("m");
    if (track == 10) {
        return text + QStringLiteral("（直線）。コーナーのない直線だけのコースで、外枠がやや有利とされます。");
    }
    text += isOuter(track) ? QStringLiteral("（外回り）。") : QStringLiteral("。");
    const int lap = lapOf(jyo) - (isDirt(track) ? 200 : 0);
    // Four corners per lap, rounded and then cut to an even count, at least 2. On a 1600 lap, 1200
    // m gives round(3.0) = 3 and so 2, 2000 m gives 5 and so 4, and 2400 m gives 6.
    const int corners = std::max(2, int(std::lround(4.0 * kyori / lap)) / 2 * 2);
    text += (leftHanded(track) ? QStringLiteral("左回り") : QStringLiteral("右回り")) + QStringLiteral("で1周約")
        + QString::number(lap) + QStringLiteral("m、最後の直線は約") + QString::number(straightOf(jyo) - (isDirt(track) ? 20 : 0))
        + QStringLiteral("m。コーナーを") + QString::number(corners) + QStringLiteral("回まわります。");
    // The fence count is 8 plus whole kilometres, so 3000 m gives 11.
    if (isJump(track))
        text += QStringLiteral("障害は襷コースを含めて") + QString::number(8 + kyori / 1000) + QStringLiteral("個を飛越します。");
    return text;
}

} // namespace jvgen
