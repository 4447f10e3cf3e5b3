// Hints of the windows' controls in the top window's status bar, and the cancel button's Esc.
#include "app_fixture.h"

#include "platform/ui/formkit.h"
#include "platform/ui/mdichild.h"

#include <QPushButton>
#include <QTest>

namespace {

// No fixture of its own: AppTest's start and show give the top window whose status panels are
// read.
class Hints : public AppTest {};

// Two buttons 60 pixels apart in one MDI child, so a mouse move from one to the other changes the
// control under the pointer. setHint leaves the tool tip empty; panel 0 takes the hint once events
// are processed, and panel 1 holds the top window's height and width.
TEST_F(Hints, ShownInTheFirstStatusPanelNeverAsToolTips)
{
    ASSERT_TRUE(start());
    show();
    auto* child = new TMdiChild(top.get(), QStringLiteral("frHint"));
    auto* body = new QWidget;
    auto* first = new QPushButton(QStringLiteral("A"), body);
    auto* second = new QPushButton(QStringLiteral("B"), body);
    second->move(0, 60);
    child->setWidget(body);
    child->resize(300, 200);
    child->show();
    setHint(first, QStringLiteral("一つ目"));
    setHint(second, QStringLiteral("二つ目"));
    EXPECT_TRUE(first->toolTip().isEmpty());

    QTest::mouseMove(first, first->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(top->statusPanelText(0), QStringLiteral("一つ目"));
    // A control that changes its hint under the mouse shows the new one at once.
    setHint(first, QStringLiteral("一つ目の二"));
    EXPECT_EQ(top->statusPanelText(0), QStringLiteral("一つ目の二"));
    QTest::mouseMove(second, second->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(top->statusPanelText(0), QStringLiteral("二つ目"));
    EXPECT_EQ(top->statusPanelText(1), QStringLiteral("H%1 x W%2").arg(top->height()).arg(top->width()));
}

// The form is waited on until active before any key is sent. Esc pressed on another button clicks
// the cancel button once; disabled, a second Esc clicks nothing.
TEST(CancelButton, EscClicksItWhileItIsEnabled)
{
    QWidget form;
    auto* button = new QPushButton(QStringLiteral("閉じる"), &form);
    auto* other = new QPushButton(QStringLiteral("他"), &form);
    other->move(0, 40);
    setCancelButton(&form, button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
    button->setEnabled(false);
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
}

} // namespace
