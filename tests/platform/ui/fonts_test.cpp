#include "platform/fontfaces.h"
#include "platform/ui/fonts.h"
#include "text_ink.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QStringDecoder>
#include <QTextLayout>
#include <QtEndian>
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

// The PostScript name of the face a font is drawn with (name 6 of its "name" table): what the face
// is, where its family name is given in the session's language (「IPAゴシック」 in a Japanese one).
QString postScriptName(const QFont& font)
{
    const QByteArray table = QRawFont::fromFont(font).fontTable("name");
    auto u16 = [&](qsizetype at) { return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : -1; };
    const int count = u16(2), strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * i; // platform, encoding, language, name, length, offset
        if (u16(record + 6) != 6)
            continue;
        const QByteArray text = table.mid(strings + u16(record + 10), u16(record + 8));
        // Windows' records are UTF-16 big-endian, Macintosh's one byte a letter.
        return u16(record) == 3 ? QStringDecoder(QStringConverter::Utf16BE).decode(text) : QString::fromLatin1(text);
    }
    return QString();
}

class LayoutFonts : public ::testing::Test {
protected:
    void SetUp() override { installFontSubstitutions(); }
};

TEST_F(LayoutFonts, WindowsFacesResolveToTheMetricCompatibleFaces)
{
    EXPECT_EQ(postScriptName(QFont(kFontGothic, 9)), QStringLiteral("IPAGothic"));
    EXPECT_EQ(postScriptName(QFont(kFontPGothic, 9)), QStringLiteral("IPAPGothic"));
    // The line the layouts' rows and labels were sized for: 13 pixels at 12, not Noto's 17.
    for (const QString& family : {kFontGothic, kFontPGothic})
        EXPECT_EQ(QFontMetrics(pixelFont(family, 12)).height(), 13) << family.toStdString();
}

// Marks the Japanese faces lack (❌) are drawn from the symbols face, in the windows' faces and in
// the application's own.
TEST_F(LayoutFonts, MarksTheJapaneseFacesLackAreDrawnFromTheSymbolsFace)
{
    if (!QFontDatabase::hasFamily(kFaceSymbols))
        GTEST_SKIP() << "the symbols face Symbola is not installed: ./scripts/setup-deps.sh run or test installs "
                        "fonts-symbola";
    for (const QFont& font : {QFont(kFontGothic, 9), QFont(kFontPGothic, 9), QApplication::font()}) {
        SCOPED_TRACE(font.family().toStdString());
        for (char32_t c : {U'✓', U'❌'})
            EXPECT_TRUE(QFontMetrics(font).inFontUcs4(c)) << std::hex << uint(c);
        QTextLayout layout(QStringLiteral("❌"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].rawFont().familyName().toStdString(), kFaceSymbols.toStdString());
    }
}

// The test above in a program of its own per locale, in a Japanese session too: fontconfig reads
// the session's language once.
TEST(LayoutFontsInALocale, WindowsFacesResolveToTheMetricCompatibleFaces)
{
    for (const char* locale : {"ja_JP.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"FC_LANG", "LANGUAGE", "LC_CTYPE", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(var));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LayoutFonts.WindowsFacesResolveToTheMetricCompatibleFaces")});
        ASSERT_TRUE(child.waitForFinished(-1));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << out.toStdString();
    }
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
