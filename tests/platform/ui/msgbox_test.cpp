/*
 * A MessageBoxInterceptor in scope stands in for showMessage's box. It records each call's
 * caption, text, icon and buttons, and returns an answer instead of showing anything. Without a
 * set answer, the tests show an Ok box answering Ok and a Yes/No box answering Yes. Interceptors
 * nest: the newest one answers, and the outer one takes over again once the inner one is
 * destroyed.
 */
#include "platform/ui/msgbox.h"

#include <gtest/gtest.h>

TEST(MessageBox, InterceptorRecordsAndAnswers)
{
    MessageBoxInterceptor boxes;
    EXPECT_EQ(showMessage(nullptr, QStringLiteral("Cap"), QStringLiteral("line1\r\nline2"), MsgIcon::Error),
              QMessageBox::Ok);
    // Without a chosen answer the box's first button is pressed.
    EXPECT_EQ(showMessage(nullptr, QStringLiteral("Cap"), QStringLiteral("sure?"), MsgIcon::Question,
                          QMessageBox::No | QMessageBox::Yes),
              QMessageBox::Yes);
    // The set answer applies to every later box, whatever buttons it has.
    boxes.setAnswer(QMessageBox::No);
    EXPECT_EQ(showMessage(nullptr, QStringLiteral("Cap"), QStringLiteral("again?"), MsgIcon::Question,
                          QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);

    // All three calls were recorded in order, including those answered by default.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Cap"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("line1\r\nline2"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(boxes.shown()[1].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown()[1].buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(MessageBox, NewestInterceptorAnswersAndOuterComesBack)
{
    // The constructor's argument sets the answer from the start.
    MessageBoxInterceptor outer(QMessageBox::Cancel);
    {
        MessageBoxInterceptor inner(QMessageBox::Retry);
        EXPECT_EQ(showMessage(nullptr, {}, QStringLiteral("a"), MsgIcon::Warning), QMessageBox::Retry);
        EXPECT_EQ(inner.shown().size(), 1);
    }
    // With inner destroyed, the outer interceptor answers and records this call only.
    EXPECT_EQ(showMessage(nullptr, {}, QStringLiteral("b"), MsgIcon::Information), QMessageBox::Cancel);
    ASSERT_EQ(outer.shown().size(), 1);
    EXPECT_EQ(outer.shown()[0].text, QStringLiteral("b"));
}
