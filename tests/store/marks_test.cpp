#include "store/globals.h"
#include "store/marks.h"
#include "support/temp_store.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Marks : public ::testing::Test {
protected:
    void SetUp() override { std::copy(std::begin(gYsMark), std::end(gYsMark), m_saved); }
    void TearDown() override { std::copy(std::begin(m_saved), std::end(m_saved), gYsMark); }

private:
    QString m_saved[9];
};

TEST_F(Marks, DefaultMarks)
{
    const QString symbols[] = {"◎", "○", "▲", "△", "×", "☆", "＊", "注"};
    for (int k = 1; k <= 8; ++k) {
        const QString code = QStringLiteral("_%1").arg(k);
        EXPECT_EQ(Cnv_Mark_Code(symbols[k - 1]), code);
        EXPECT_EQ(Cnv_Code_Mark(code), symbols[k - 1]);
        EXPECT_EQ(Cnv_Code_Mark(symbols[k - 1]), symbols[k - 1]);
    }
    const QString unchanged[] = {"", "A", "_0", "_9", "_10", "1", "◎◎", "*"};
    for (const QString& s : unchanged) {
        EXPECT_EQ(Cnv_Code_Mark(s), s) << s.toStdString();
        EXPECT_EQ(Cnv_Mark_Code(s), "") << s.toStdString();
    }
}

TEST_F(Marks, ReconfiguredMarks)
{
    gYsMark[1] = QStringLiteral("本");
    gYsMark[8] = QStringLiteral("消");
    EXPECT_EQ(Cnv_Code_Mark("_1"), "本");
    EXPECT_EQ(Cnv_Code_Mark("◎"), "本"); // a mark stored as a standard symbol follows its position
    EXPECT_EQ(Cnv_Mark_Code("◎"), "");
    EXPECT_EQ(Cnv_Mark_Code("本"), "_1");
    EXPECT_EQ(Cnv_Code_Mark("注"), "消");
    EXPECT_EQ(Cnv_Code_Mark("本"), "本");

    gYsMark[5] = QStringLiteral("○"); // the same symbol at positions 2 and 5
    EXPECT_EQ(Cnv_Mark_Code("○"), "_2");
    EXPECT_EQ(Cnv_Code_Mark("×"), "○");
}

TEST(NameNormalisation, KanjiVariants)
{
    EXPECT_EQ(Nrm_Kanji_Name("邊邉澤濱齋斎櫻"), "辺辺沢浜斉斉桜");
    EXPECT_EQ(Nrm_Kanji_Name("渡邊 富澤"), "渡辺 富沢");
    EXPECT_EQ(Nrm_Kanji_Name("武豊"), "武豊");
    EXPECT_EQ(Nrm_Kanji_Name(""), "");
}

TEST(NameNormalisation, JockeyCompletion)
{
    // The completion rows are left empty by the program; a test fills them with made-up names.
    ASSERT_TRUE(kishuNameCompletions().isEmpty());
    EXPECT_EQ(Nrm_Kishu_Name("ルメー"), "ルメー");
    EXPECT_EQ(Nrm_Kishu_Name("澤田一"), "沢田一");

    kishuNameCompletions() = {{"アイウ", "アイウエ"}, {"濱カキ", "濱カキク"}};
    EXPECT_EQ(Nrm_Kishu_Name("アイウ"), "アイウエ");
    EXPECT_EQ(Nrm_Kishu_Name("濱カキ"), "浜カキク");
    EXPECT_EQ(Nrm_Kishu_Name("アイウエ"), "アイウエ");
    EXPECT_EQ(Nrm_Kishu_Name("アイ"), "アイ");
    EXPECT_EQ(Nrm_Kishu_Name("邊サシ"), "辺サシ");
    kishuNameCompletions().clear();
}

// Makes a socket file `name` in `folder`, whatever its depth: a socket's address holds at most
// 107 bytes, so a child binds it by its name alone from inside the folder.
bool makeSocketIn(const QString& folder, const char* name)
{
    const QByteArray dir = QFile::encodeName(folder);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, name, sizeof addr.sun_path - 1);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool made = fd >= 0 && ::chdir(dir.constData()) == 0 &&
                          ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileInUse, AnswersByLocks)
{
    TempDir dir;
    const QString path = dir.file("card.csv");
    EXPECT_FALSE(Chk_File_InUse(path)); // missing

    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    EXPECT_FALSE(Chk_File_InUse(path));

    const QByteArray p = QFile::encodeName(path);
    {
        // Another open file holding a whole-file lock.
        const int fd = ::open(p.constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
        EXPECT_TRUE(Chk_File_InUse(path));
        ::close(fd);
        EXPECT_FALSE(Chk_File_InUse(path));
    }
    {
        // A record lock taken by an open file description of its own.
        const int fd = ::open(p.constData(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct flock lk = {};
        lk.l_type = F_WRLCK;
        lk.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lk), 0);
        EXPECT_TRUE(Chk_File_InUse(path));
        ::close(fd);
        EXPECT_FALSE(Chk_File_InUse(path));
    }
    {
        // Merely open elsewhere, without a lock, is not in use.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_FALSE(Chk_File_InUse(path));
    }
    // An existing file that cannot be opened at all (a socket refuses every open).
    ASSERT_TRUE(makeSocketIn(dir.path(), "sock"));
    EXPECT_TRUE(Chk_File_InUse(dir.file("sock")));
}

} // namespace
