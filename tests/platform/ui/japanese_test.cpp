/*
 * Installs the Japanese locale and checks that Qt's standard button text and the default QLocale's
 * month and day names come out in Japanese. Afterwards it removes and deletes the translator and
 * resets the default locale to C for the tests that follow.
 */
#include "platform/ui/japanese.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(JapaneseLocale, QtTextsAndNamesAreJapanese)
{
    QTranslator* t = installJapaneseLocale();
    ASSERT_NE(t, nullptr) << "Qt's Japanese translations are not installed";
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(QLocale().monthName(3), QStringLiteral("3月"));
        EXPECT_EQ(QLocale().dayName(1), QStringLiteral("月曜日"));
    }
    QCoreApplication::removeTranslator(t);
    delete t;
    QLocale::setDefault(QLocale::c());
}

} // namespace
