#include "platform/ui/fonts.h"
#include "text_ink.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage drawn(const QFont& font, const QRect& r, int flags, const QString& text)
{
    QImage img(120, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    drawLayoutText(p, r, flags, text);
    return img;
}

class LayoutFonts : public ::testing::Test {
protected:
    void SetUp() override { installFontSubstitutions(); }
};

TEST_F(LayoutFonts, WindowsFacesResolveToTheMetricCompatibleFaces)
{
    EXPECT_EQ(QFontInfo(QFont(kFontGothic, 9)).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(QFont(kFontPGothic, 9)).family(), QStringLiteral("IPAPGothic"));
    // The line the layouts' rows and labels were sized for: 13 pixels at 12, not Noto's 17.
    for (const QString& family : {kFontGothic, kFontPGothic})
        EXPECT_EQ(QFontMetrics(pixelFont(family, 12)).height(), 13) << family.toStdString();
}

TEST_F(LayoutFonts, ProportionalDigitsTakeHalfAnEmAndEverythingElseItsOwnWidth)
{
    const QFont p12 = pixelFont(kFontPGothic, 12), g12 = pixelFont(kFontGothic, 12);
    const QFontMetricsF pm(p12);
    struct Case {
        QFont font;
        QString text;
        qreal width;
    };
    const Case cases[] = {
        {p12, QStringLiteral("0123456789"), 60},
        {p12, QStringLiteral("09:50"), 24 + pm.horizontalAdvance(u':')},
        {p12, QStringLiteral("芝1600"), 12 + 24},
        {p12, QStringLiteral("ゴールドシップ"), pm.horizontalAdvance(QStringLiteral("ゴールドシップ"))},
        {pixelFont(kFontPGothic, 15), QStringLiteral("2024"), 30},
        {g12, QStringLiteral("104.7"), 30},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(layoutTextWidth(c.font, c.text), c.width) << c.text.toStdString();
    // The kana keep the proportional face's narrower widths.
    EXPECT_LT(layoutTextWidth(p12, QStringLiteral("ゴールドシップ")), 84);
}

TEST_F(LayoutFonts, DrawnTextKeepsToItsAlignmentInTheRoomItMeasures)
{
    // The record list's 56-pixel date column.
    const QFont p12 = pixelFont(kFontPGothic, 12);
    const QString date = QStringLiteral("2012.09.16");
    const int w = int(std::ceil(layoutTextWidth(p12, date)));
    ASSERT_LE(w, 56);
    for (const auto& [align, left, right] : {std::tuple{int(Qt::AlignLeft), 10, 10 + w},
                                             {int(Qt::AlignRight), 66 - w, 66},
                                             {int(Qt::AlignHCenter), 10 + (56 - w) / 2, 10 + (56 + w) / 2 + 1}}) {
        const auto [first, last] = inkColumns(drawn(p12, QRect(10, 0, 56, 20), align | Qt::AlignVCenter, date));
        EXPECT_GE(first, left) << align;
        EXPECT_LE(last, right) << align;
        EXPECT_LE(last - first, w) << align;
    }
    // A text wider than its room is cut at the room's edge.
    EXPECT_LE(inkColumns(drawn(p12, QRect(0, 0, 20, 20), Qt::AlignLeft, date)).second, 19);
}

TEST_F(LayoutFonts, AnAccessKeyMarkIsUnderlinedNotDrawn)
{
    const QFont p12 = pixelFont(kFontPGothic, 12);
    const QRect r(0, 0, 120, 20);
    const QImage marked = drawn(p12, r, Qt::AlignLeft | Qt::TextShowMnemonic, QStringLiteral("閉じる(&C) &&"));
    const QImage plain = drawn(p12, r, Qt::AlignLeft, QStringLiteral("閉じる(C) &"));
    // The same glyphs above the baseline; the underline only below it.
    const int baseline = (20 - 13) / 2 + int(QFontMetricsF(p12).ascent());
    EXPECT_EQ(marked.copy(0, 0, 120, baseline - 1), plain.copy(0, 0, 120, baseline - 1));
    EXPECT_NE(marked, plain);
}

} // namespace
