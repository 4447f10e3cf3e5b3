#include "platform/ui/style.h"

#include "platform/ui/fonts.h"
#include "text_ink.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

namespace {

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
    label.setStyle(&style);
    label.setFont(pixelFont(kFontPGothic, 12));
    label.setGeometry(0, 0, 40, 15);
    QImage img(40, 15, QImage::Format_RGB32);
    img.fill(Qt::white);
    label.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    const int last = inkColumns(img).second;
    EXPECT_GE(last, 18);
    EXPECT_LT(last, 24);
}

} // namespace
