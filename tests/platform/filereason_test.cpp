// Why a file could not be read or written or a folder made, in the words the user reads: reads by
// their own calls, folders made with their parents, Qt's file devices and the settings file, over
// real failures.
#include "platform/filereason.h"
#include "platform/inifile.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"
#include "support/file_size_limit.h"
#include "support/shared_folders.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A file that only its owner could read, were its mode not 000: no other user reads it.
QString unreadableFile(const TempDir& dir)
{
    const QString path = dir.file("locked.txt");
    if (!writeFileBytes(path, "x") || ::chmod(QFile::encodeName(path).constData(), 0) != 0)
        return {};
    return path;
}

// The reason `body` gives, found as another user in a child process (root reads every file).
QString asAnotherUser(const TempDir& dir, const std::function<QString()>& body)
{
    int out[2];
    if (::pipe(out) != 0)
        return QStringLiteral("no pipe");
    const int status = inChild([&] {
        ::close(out[0]);
        if (!openToOthers(dir.path(), dir.path(), 0711) || !becomeOtherUser(dir.path()))
            return 2;
        const QByteArray why = body().toUtf8();
        return ::write(out[1], why.constData(), size_t(why.size())) == why.size() ? 0 : 3;
    });
    ::close(out[1]);
    QByteArray why;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        why.append(buf, n);
    ::close(out[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(why)
                                                          : QStringLiteral("child failed: %1").arg(status);
}

TEST(FileReason, AReadGivesTheErrnoOfItsFailure)
{
    TempDir dir;
    ASSERT_TRUE(writeFileBytes(dir.file("plain.txt"), "one\r\ntwo\r\n"));
    ASSERT_TRUE(QDir().mkdir(dir.file("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("fifo")).constData(), 0644), 0);
    const struct {
        const char* what;
        QString path;
        int err;
    } cases[] = {
        {"a file", dir.file("plain.txt"), 0},
        {"no such file", dir.file("missing.txt"), ENOENT},
        {"a folder", dir.file("folder"), EISDIR},
        {"a path through a file", dir.file("plain.txt/x"), ENOTDIR},
        {"a FIFO, refused without waiting for a writer", dir.file("fifo"), kNotRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = "stale";
        EXPECT_EQ(readWholeFile(c.path, bytes), c.err);
        EXPECT_EQ(bytes, c.err ? QByteArray() : QByteArray("one\r\ntwo\r\n"));
    }
    const QString locked = unreadableFile(dir);
    ASSERT_FALSE(locked.isEmpty());
    EXPECT_EQ(asAnotherUser(dir, [&] {
                  QByteArray bytes;
                  return sysReason(readWholeFile(locked, bytes));
              }),
              sysReason(EACCES));
}

// A disk or share gone, or its connection dropped, is told in words, never by a number alone.
TEST(FileReason, AFolderGoneOrDisconnectedIsToldInWords)
{
    for (const int err : {EIO, ENOTCONN, ENODEV, ESTALE, ENXIO, ECONNABORTED, EHOSTDOWN})
        EXPECT_FALSE(sysReason(err).contains(QStringLiteral("番号"))) << err;
}

// A folder is made with its missing parents, or the system's reason why not is given.
TEST(FileReason, AFolderPathIsMadeOrGivesTheErrnoOfItsFailure)
{
    TempDir dir;
    ASSERT_TRUE(writeFileBytes(dir.file("plain.txt"), "x"));
    const struct {
        const char* what;
        QString path;
        int err;
    } cases[] = {
        {"a new folder and its parents", dir.file("a/b/c/"), 0},
        {"a folder that is there", dir.file("a/b"), 0},
        {"a file of that name", dir.file("plain.txt"), ENOTDIR},
        {"a path through a file", dir.file("plain.txt/x"), ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(makeFolderPath(c.path), c.err);
        EXPECT_EQ(QFileInfo(c.path).isDir(), c.err == 0);
    }
    const QString closed = dir.file("closed");
    ASSERT_TRUE(QDir().mkdir(closed) && ::chmod(QFile::encodeName(closed).constData(), 0555) == 0);
    EXPECT_EQ(asAnotherUser(dir, [&] { return sysReason(makeFolderPath(closed + QStringLiteral("/new"))); }),
              sysReason(EACCES));
}

// Qt's file devices word the system's reason in English; the user reads it in Japanese.
TEST(FileReason, QtFileDevicesFailingForRealGiveTheSystemsReasonInJapanese)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.file("folder")));
    ASSERT_TRUE(writeFileBytes(dir.file("plain.txt"), "x"));
    const struct {
        const char* what;
        std::function<QString()> fail; // the reason of a failed operation, or "done"
        int err;
    } cases[] = {
        {"a new file in a missing folder",
         [&] {
             QSaveFile f(dir.file("gone/card.csv"));
             return f.open(QIODevice::WriteOnly) ? QStringLiteral("done") : fileReason(f);
         },
         ENOENT},
        {"a path through a file",
         [&] {
             QFile f(dir.file("plain.txt/card.csv"));
             return f.open(QIODevice::WriteOnly) ? QStringLiteral("done") : fileReason(f);
         },
         ENOTDIR},
        {"a write past the file-size limit",
         [&] {
             QSaveFile f(dir.file("card.csv"));
             if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                 return fileReason(f);
             const FileSizeLimit limit(16);
             return writeWhole(f, QByteArray(64, 'x')) ? QStringLiteral("done") : fileReason(f);
         },
         EFBIG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fail(), sysReason(c.err));
    }
    // A folder without write rights for its user.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("folder")).constData(), 0555), 0);
    EXPECT_EQ(asAnotherUser(dir, [&] {
                  QSaveFile f(dir.file("folder/card.csv"));
                  return f.open(QIODevice::WriteOnly) ? QStringLiteral("done") : fileReason(f);
              }),
              sysReason(EACCES));
}

// A failure Qt words without a system error (a folder opened as a file) gives the kind of
// operation that failed.
TEST(FileReason, AFailureWithoutASystemErrorSaysWhatFailed)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.file("folder")));
    QFile folder(dir.file("folder"));
    EXPECT_FALSE(folder.open(QIODevice::ReadOnly));
    EXPECT_FALSE(folder.errorString().isEmpty());
    EXPECT_EQ(fileReason(folder), QStringLiteral("ファイルを開けません"));
}

// The settings file's reasons: a file that cannot be read, and a save another program holds up.
TEST(FileReason, TheSettingsFileSaysWhyInJapanese)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.file("quorvel.ini")));
    IniFile folder(dir.file("quorvel.ini"));
    EXPECT_FALSE(folder.loaded());
    EXPECT_EQ(folder.errorString(), sysReason(EISDIR));

    const QString locked = unreadableFile(dir);
    ASSERT_FALSE(locked.isEmpty());
    EXPECT_EQ(asAnotherUser(dir, [&] { return IniFile(locked).errorString(); }), sysReason(EACCES));
}

} // namespace
