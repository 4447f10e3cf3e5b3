/*
 * Checks that WindowLockGuard works through the installed TWindowLocking. Locking by caption or by
 * number disables the close button and then the window. Destruction, including during exception
 * unwinding, re-enables the close button and calls swc_enable with an empty caption.
 */
#include "platform/ui/winlock.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class RecordingLocking : public TWindowLocking {
public:
    QStringList calls;
    void swc_enable(const QString& frmcap, bool enflg) override
    {
        calls << QStringLiteral("swc_enable(%1,%2)").arg(frmcap).arg(enflg);
    }
    void swc_enable_tag(int fid, bool enflg) override
    {
        calls << QStringLiteral("swc_enable_tag(%1,%2)").arg(fid).arg(enflg);
    }
    void swt_formCloseButton(bool enbflg) override
    {
        calls << QStringLiteral("swt_formCloseButton(%1)").arg(enbflg);
    }
};

class WindowLockGuardTest : public ::testing::Test {
protected:
    // The recorder is installed for each test, and TearDown uninstalls it before the member it
    // points to is destroyed.
    void SetUp() override { TWindowLocking::install(&top); }
    void TearDown() override { TWindowLocking::install(nullptr); }
    RecordingLocking top;
};

TEST_F(WindowLockGuardTest, LocksByCaptionOrNumberAndAlwaysUnlocks)
{
    {
        WindowLockGuard lock(QStringLiteral("レース一覧"));
        EXPECT_EQ(top.calls, (QStringList{"swt_formCloseButton(0)", "swc_enable(レース一覧,0)"}));
    }
    // The unlock calls are the same whichever way the lock was taken.
    EXPECT_EQ(top.calls.mid(2), (QStringList{"swt_formCloseButton(1)", "swc_enable(,1)"}));

    top.calls.clear();
    try {
        WindowLockGuard lock(7);
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(top.calls, (QStringList{"swt_formCloseButton(0)", "swc_enable_tag(7,0)",
                                      "swt_formCloseButton(1)", "swc_enable(,1)"}));
}

} // namespace
