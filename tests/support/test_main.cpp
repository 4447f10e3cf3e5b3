// Test entry: a QApplication (offscreen) so that widget tests and plain tests share one main.
#include "platform/filelock.h"
#include "platform/savefile.h"
#include "platform/ui/fonts.h"
#include "platform/ui/style.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ignoreFileSizeSignal(); // as the program starts
    // The save locks of the tests' many temporary files in a folder that goes with them.
    const QTemporaryDir locks;
    SaveLock::setPlaces({QFile::encodeName(locks.path()), QFile::encodeName(locks.path())});
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(locks.path())); // Qt's own runtime folder, unused for locks
    // The offscreen platform shows one desktop of 1920 x 1080, large enough for the top
    // window's default placement (its own default screen is 800 x 800).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QV_OFFSCREEN_CONFIG);
    QApplication app(argc, argv);
    // The windows' fonts and look as the program has them.
    installFontSubstitutions();
    installFormStyle();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // ctest reads a run whose tests skipped and none failed from this exit code (its
    // SKIP_RETURN_CODE); any failure, a late one too, exits otherwise.
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return QV_SKIP_EXIT_CODE;
    return result;
}
