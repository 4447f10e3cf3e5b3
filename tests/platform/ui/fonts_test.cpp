#include "platform/ui/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

TEST(Fonts, WindowsFacesResolveToTheCjkFaces)
{
    installFontSubstitutions();
    EXPECT_EQ(QFontInfo(QFont(kFontGothic, 9)).family(), QStringLiteral("Noto Sans Mono CJK JP"));
    EXPECT_EQ(QFontInfo(QFont(kFontPGothic, 9)).family(), QStringLiteral("Noto Sans CJK JP"));
}
