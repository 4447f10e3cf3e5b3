#include "platform/ui/style.h"

#include "platform/ui/fonts.h"
#include "text_ink.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

namespace {

// A control in the style and the layouts' 12-pixel font, drawn alone over a plain background.
QImage drawnAlone(QWidget& w, TFormStyle& style, const QSize& size, const QColor& background)
{
    w.setStyle(&style);
    w.setFont(pixelFont(kFontPGothic, 12));
    w.setGeometry(QRect(QPoint(), size));
    QImage img(size, QImage::Format_RGB32);
    img.fill(background);
    w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

TEST(FormStyle, CaptionsStartWhereTheLayoutsLeftRoomForThem)
{
    TFormStyle style;
    QCheckBox box(QStringLiteral("他重賞"));
    QRadioButton radio(QStringLiteral("3連複"));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{&box, &radio}) {
        b->setStyle(&style);
        b->setGeometry(0, 0, 46, 17);
        QStyleOptionButton opt;
        opt.initFrom(b);
        const bool isBox = b == &box;
        const QRect contents = style.subElementRect(isBox ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        EXPECT_EQ(contents.left(), 16) << isBox;
    }
}

TEST(FormStyle, LabelsDrawTheirTextByTheLayoutRule)
{
    TFormStyle style;
    // A birth year in the 28-pixel label of the person windows.
    QLabel label(QStringLiteral("1995"));
    const int last = inkColumns(drawnAlone(label, style, QSize(40, 15), Qt::white)).second;
    EXPECT_GE(last, 18);
    EXPECT_LT(last, 24);
}

TEST(FormStyle, AGroupBoxIsFramedFromTheMiddleOfItsCaption)
{
    // The race card's "予想" box: its radio buttons lie 12 pixels down, in the caption's row.
    TFormStyle style;
    QGroupBox box(QStringLiteral("予想"));
    const QColor background = box.palette().color(QPalette::Window);
    const QImage img = drawnAlone(box, style, QSize(103, 31), background);
    // The frame's top line, right of the caption.
    int top = -1;
    for (int y = 0; y < img.height() && top < 0; ++y)
        if (img.pixelColor(90, y) != background)
            top = y;

    QStyleOptionGroupBox opt;
    opt.initFrom(&box);
    opt.text = box.title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = style.subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, &box);
    const QRect caption = style.subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &box);
    EXPECT_EQ(top, frame.top()); // drawn where the style says, which the layout sweep takes for the room
    EXPECT_GE(top, caption.top());
    EXPECT_LE(top, caption.center().y());
}

} // namespace
