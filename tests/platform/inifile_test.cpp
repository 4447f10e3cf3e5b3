#include "platform/cp932.h"
#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"
#include "support/file_size_limit.h"
#include "support/flock_as.h"
#include "support/settings_record.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <memory>
#include <optional>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    return readFileBytes(path);
}

// The file's lines, without the record of who wrote them that a save puts at its top.
QByteArray linesOf(const QString& path)
{
    return withoutRecord(readFileBytes(path));
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(writeFileBytes(path, bytes));
}

QByteArray sjis(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8));
}

// A settings file as the Windows program leaves it: Shift-JIS, CR LF, an empty line after each
// section, odd spacing and case written by hand.
QByteArray windowsFile()
{
    return "[WINDOW]\r\n"
           "top=10\r\n"
           "left = 20 \r\n"
           "state=\r\n"
           "\r\n"
           "[UMA_DB]\r\n"
           "LastTime=20240101123456\r\n"
           "dir=D:\\keiba\\data\\\r\n"
           "  ; note written by hand\r\n"
           "\r\n"
           "[YS_MARK]\r\n"
           + sjis("mrk1=◎\r\nmrk7=＊\r\nmrk8=\t注 \r\n") +
           "\r\n";
}

TEST(IniFile, ReadsAWindowsFile)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    writeAll(path, windowsFile());
    const IniFile ini(path);
    ASSERT_TRUE(ini.loaded());

    const struct {
        const char* section;
        const char* key;
        QString want;
    } cases[] = {
        {"WINDOW", "top", "10"},
        {"window", "LEFT", "20"},
        {"WINDOW", "state", ""},
        {"WINDOW", "height", ""},
        {"UMA_DB", "lasttime", "20240101123456"},
        {"uma_db", "dir", "D:\\keiba\\data\\"},
        {"YS_MARK", "mrk1", "◎"},
        {"YS_MARK", "mrk7", "＊"},
        {"YS_MARK", "mrk8", "注"},
        {"NOPE", "top", ""},
        {"WINDOW", "dir", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key), c.want) << c.section << '/' << c.key;

    EXPECT_EQ(ini.sections(), QStringList({"WINDOW", "UMA_DB", "YS_MARK"}));
    EXPECT_EQ(ini.keys("ys_mark"), QStringList({"mrk1", "mrk7", "mrk8"}));
    EXPECT_EQ(ini.keys("UMA_DB"), QStringList({"LastTime", "dir"}));
    EXPECT_TRUE(ini.hasSection("Window"));
    EXPECT_FALSE(ini.hasSection("FILE_OUT"));
}

TEST(IniFile, OneKeyChangesOnlyItsLine)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const QByteArray original = windowsFile();

    const struct {
        const char* section;
        const char* key;
        const char* value;
        QByteArray from, to; // the one change expected in the file
    } cases[] = {
        {"UMA_DB", "lasttime", "20250202000000", "LastTime=20240101123456\r\n", "LastTime=20250202000000\r\n"},
        {"window", "LEFT", "5", "left = 20 \r\n", "left =5\r\n"},
        {"YS_MARK", "mrk1", "本", sjis("mrk1=◎\r\n"), sjis("mrk1=本\r\n")},
        // A missing key goes after the last key of its section, before the empty line.
        {"WINDOW", "width", "1024", "state=\r\n\r\n", "state=\r\nwidth=1024\r\n\r\n"},
        {"UMA_DB", "nfmdt_cv", "1", "data\\\r\n", "data\\\r\nnfmdt_cv=1\r\n"},
        // A missing section goes at the end of the file.
        {"FILE_OUT", "mkfld", "/home/u/ptxt/", sjis("注 \r\n\r\n"),
         sjis("注 \r\n\r\n[FILE_OUT]\r\nmkfld=/home/u/ptxt/\r\n")},
    };
    for (const auto& c : cases) {
        writeAll(path, original);
        IniFile ini(path);
        ini.writeString(c.section, c.key, c.value);
        ASSERT_TRUE(ini.save());
        QByteArray want = original;
        ASSERT_EQ(want.count(c.from), 1) << c.key;
        want.replace(c.from, c.to);
        EXPECT_EQ(linesOf(path), want) << c.section << '/' << c.key;
        EXPECT_EQ(IniFile(path).readString(c.section, c.key), QString::fromUtf8(c.value));
    }
}

TEST(IniFile, UnchangedFileIsWrittenBackByteForByte)
{
    TempDir dir;
    const QString path = dir.file("a.ini");
    // LF-only lines, a last line without an end, and bytes that are not valid Shift-JIS.
    const QByteArray odd = "[A]\nk=v\r\n\x81\n[B]\r\nx=1";
    writeAll(path, odd);
    IniFile ini(path);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path), odd);

    // Adding to the last section ends the last line first.
    ini.writeString("b", "y", "2");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(linesOf(path), odd + "\r\ny=2\r\n");
}

TEST(IniFile, CreatesAMissingFile)
{
    TempDir dir;
    const QString path = dir.file("new.ini");
    IniFile ini(path);
    EXPECT_TRUE(ini.loaded());
    EXPECT_EQ(ini.readString("X", "k"), "");
    ini.writeString("APP_SET", "stgpos", "-3");
    ini.writeString("APP_SET", "newdlg", "1");
    ini.writeString("YS_MARK", "mrk8", "注");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(linesOf(path), "[APP_SET]\r\nstgpos=-3\r\nnewdlg=1\r\n[YS_MARK]\r\n" + sjis("mrk8=注\r\n"));
}

TEST(IniFile, FirstOfTwoEqualNamesWins)
{
    TempDir dir;
    const QString path = dir.file("dup.ini");
    writeAll(path, "[S]\r\nk=1\r\nK=2\r\n[s]\r\nk=3\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "k"), "1");
    ini.writeString("s", "K", "9");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path), "[S]\r\nk=9\r\nK=2\r\n[s]\r\nk=3\r\n");
}

TEST(IniFile, ReportsAFileThatCannotBeWritten)
{
    TempDir dir;
    IniFile ini(dir.file("no/such/folder/x.ini"));
    ini.writeString("A", "b", "c");
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.errorString().isEmpty());
}

TEST(IniFile, ByteOrderMarkAndEveryLineEndAreRead)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const struct {
        const char* name;
        QByteArray file, afterWrites; // afterWrites: with WINDOW/state and UMA_DB/lasttime written
    } cases[] = {
        {"mark, CR LF", "\xEF\xBB\xBF[WINDOW]\r\ntop=5\r\n[UMA_DB]\r\nlasttime=1\r\n",
         "\xEF\xBB\xBF[WINDOW]\r\ntop=5\r\nstate=max\r\n[UMA_DB]\r\nlasttime=2\r\n"},
        {"CR", "[WINDOW]\rtop=5\r[UMA_DB]\rlasttime=1\r", "[WINDOW]\rtop=5\rstate=max\r\n[UMA_DB]\rlasttime=2\r"},
        {"LF", "[WINDOW]\ntop=5\n[UMA_DB]\nlasttime=1\n", "[WINDOW]\ntop=5\nstate=max\r\n[UMA_DB]\nlasttime=2\n"},
        {"mark, mixed, last line open", "\xEF\xBB\xBF[WINDOW]\rtop=5\n[UMA_DB]\r\nlasttime=1",
         "\xEF\xBB\xBF[WINDOW]\rtop=5\nstate=max\r\n[UMA_DB]\r\nlasttime=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.file);
        IniFile ini(path);
        EXPECT_EQ(ini.readString("WINDOW", "top"), "5");
        EXPECT_EQ(ini.readString("UMA_DB", "lasttime"), "1");
        EXPECT_EQ(ini.sections(), QStringList({"WINDOW", "UMA_DB"}));
        ini.writeString("WINDOW", "state", "max");
        ini.writeString("UMA_DB", "lasttime", "2");
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readAll(path), c.afterWrites);
    }
}

// A file a user's editor saved in UTF-8 is read in UTF-8, and what is written into it is UTF-8;
// Shift-JIS and ASCII stay Shift-JIS, and bytes that read both ways are taken as the likelier
// text. Every other line is kept, and the saved file reads the same again.
TEST(IniFile, AFileInUtf8IsReadAndWrittenInUtf8)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const struct {
        const char* name;
        QByteArray bom, mark; // the bytes of mrk1's value
        QString read;
        bool utf8;
    } cases[] = {
        {"UTF-8", {}, "\xE2\x97\x8B", "○", true},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF", "\xE2\x97\x8B", "○", true},
        {"UTF-8 of two-byte letters", {}, "\xC3\x97", "×", true},
        {"Shift-JIS", {}, sjis("○"), "○", false},
        {"ASCII with a byte-order mark", "\xEF\xBB\xBF", "A", "A", true},
        {"ASCII", {}, "A", "A", false},
        {"half-width kana that read as UTF-8 too", {}, sjis("ﾅｶ"), "ﾅｶ", false},
        // Bytes that read both ways: the likelier text is taken.
        {"Shift-JIS kanji that read as UTF-8 too: 从q", {}, sjis("莉子"), "莉子", false},
        {"Shift-JIS kanji that read as UTF-8 too: 仔T", {}, sjis("莉乃"), "莉乃", false},
        {"Shift-JIS kanji that read as UTF-8 too: 䕑啟", {}, sjis("苺大福"), "苺大福", false},
        {"Shift-JIS kanji that read as UTF-8 too: 仗]", {}, sjis("莉余"), "莉余", false},
        {"UTF-8 letters that read as Shift-JIS too: josﾃｩ", {}, "jos\xC3\xA9", "josé", true},
        {"UTF-8 letters that read as Shift-JIS too: Mﾃｼller", {}, "M\xC3\xBCller", "Müller", true},
        {"UTF-8 letters that read as Shift-JIS too: ﾎｱ", {}, "\xCE\xB1", "α", true},
        {"UTF-8 kana that read as Shift-JIS too: 縺ゅ＞", {}, "\xE3\x81\x82\xE3\x81\x84", "あい", true},
        {"UTF-8 of four bytes that reads as Shift-JIS too", {}, "\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6", "𠮷野家", true},
        {"a folder of half-width kana in Shift-JIS that reads as UTF-8 too: н޷", {}, "/home/keiba/" + sjis("ﾐｽﾞｷ") + "/",
         "/home/keiba/ﾐｽﾞｷ/", false},
        {"half-width kana in Shift-JIS that read as UTF-8 too: ʲø", {}, sjis("ﾊｲﾃｸ"), "ﾊｲﾃｸ", false},
        {"half-width kana in Shift-JIS that read as UTF-8 too: ðװ", {}, sjis("ﾃｰﾗｰ"), "ﾃｰﾗｰ", false},
        {"half-width kana in Shift-JIS that read as UTF-8 too: п", {}, sjis("ﾐｿ"), "ﾐｿ", false},
        // Half-width kana beside ASCII capitals and digits, as folders and marks are named.
        {"half-width kana after ASCII capitals that read as UTF-8 too: PCŶ", {}, sjis("PCﾅｶ"), "PCﾅｶ", false},
        {"half-width kana after ASCII capitals that read as UTF-8 too: JRAĸ", {}, sjis("JRAﾄｸ"), "JRAﾄｸ", false},
        {"half-width kana before ASCII capitals that read as UTF-8 too: ·DB", {}, sjis("ﾂｷDB"), "ﾂｷDB", false},
        {"half-width kana after a digit that read as UTF-8 too: 2ô", {}, "/home/keiba/2" + sjis("ﾃｴ") + "/",
         "/home/keiba/2ﾃｴ/", false},
        {"half-width kana that read as UTF-8 too: ïò", {}, sjis("ﾃｯﾃｲ"), "ﾃｯﾃｲ", false},
        {"half-width kana that read as UTF-8 too: δ", {}, sjis("ﾎｴ"), "ﾎｴ", false},
        {"UTF-8 words beside ASCII that read as Shift-JIS too: PCMüller", {}, "PCM\xC3\xBCller", "PCMüller", true},
        {"UTF-8 words beside ASCII that read as Shift-JIS too: TÜV", {}, "T\xC3\x9CV", "TÜV", true},
        {"UTF-8 words beside ASCII that read as Shift-JIS too: JVводоканал", {}, QString("JVводоканал").toUtf8(),
         "JVводоканал", true},
        {"UTF-8 symbols code page 932 lacks that read as Shift-JIS too: 笨凪恣", {}, "✓✓", "✓✓", true},
        {"UTF-8 symbols code page 932 lacks that read as Shift-JIS too: 笶娯搆", {}, "❌❌", "❌❌", true},
        {"UTF-8 symbols code page 932 lacks that read as Shift-JIS too: 箝補恣", {}, "⭕✓", "⭕✓", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = c.bom + "[YS_MARK]\r\nmrk1=" + c.mark + "\r\nmrk2=x\r\n";
        writeAll(path, file);
        IniFile ini(path);
        EXPECT_EQ(ini.readString("ys_mark", "MRK1"), c.read);
        ini.writeString("YS_MARK", "mrk2", "×");
        ini.writeString("メモ", "名前", "山田　太郎");
        EXPECT_EQ(ini.keys("メモ"), QStringList{"名前"});
        ASSERT_TRUE(ini.save());
        auto enc = [&](const char* text) {
            return c.utf8 ? QByteArray(text) : sjis(text);
        };
        QByteArray want = file;
        want.replace("mrk2=x", "mrk2=" + enc("×"));
        EXPECT_EQ(linesOf(path), want + enc("[メモ]\r\n名前=山田　太郎\r\n"));
        EXPECT_EQ(IniFile(path).readString("YS_MARK", "mrk1"), c.read);
    }
}

// A line that is text only in the encoding the file is not in (typed by an editor of that
// encoding) is read as typed, and counts for how the lines that read both ways are read; so is a
// line that reads both ways where its own text tells, whatever the file's other lines hold. A save
// leaves each of those lines byte for byte and writes a line it adds in the file's encoding, or in
// UTF-8 where Shift-JIS cannot carry it; every value reads the same afterwards.
TEST(IniFile, ALineTypedInTheOtherEncodingIsReadAsTyped)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    struct Line {
        const char* text;
        bool utf8; // the encoding the line is typed in
    };
    // The standard marks, as the program's own file holds them (lines only Shift-JIS reads), and
    // as a UTF-8 editor saves that file (lines only UTF-8 reads).
    const auto marks = [](bool utf8, QList<Line> more) {
        QList<Line> l;
        for (const char* m : {"◎", "○", "▲", "△", "×", "☆", "＊", "注"})
            l.append({m, utf8});
        return l + more;
    };
    const struct {
        const char* name;
        QList<Line> lines; // [S] then these keys k1, k2 ...
        bool bom;
        bool utf8;           // the file's encoding
        const char* written = "×"; // the value of a key the save adds
    } cases[] = {
        {"a UTF-8 folder in a Shift-JIS file",
         {{"/media/u/QV-USB/競馬データ/", true}, {"◎", false}, {"注", false}}, false, false},
        {"a Shift-JIS mark in a UTF-8 file", {{"競馬", true}, {"◎", true}, {"穴", false}}, false, true},
        {"a UTF-8 mark Shift-JIS lacks in a Shift-JIS file", {{"◎", false}, {"✓", true}, {"注", false}}, false, false},
        {"a UTF-8 mark beside half-width kana in a Shift-JIS file",
         {{"/home/u/ﾐｽﾞｷ/", false}, {"❌", true}, {"ﾎｼ", false}}, false, false},
        {"a folder typed in UTF-8 beside a mark of half-width kana that reads as UTF-8 too (ܶ)",
         {{"/media/u/QV-USB/競馬データ/", true}, {"ﾜｶ", false}}, false, false},
        {"a folder that alone reads as Shift-JIS too (ﾐｺﾐｰﾐｺ), beside a mark only UTF-8 reads",
         {{"/home/u/как/", true}, {"✓", true}}, false, true},
        {"a Kazakh folder that alone reads as Shift-JIS too (ﾐｴﾓｩﾒ｣), beside a mark only UTF-8 reads",
         {{"/home/u/дөң/", true}, {"✓", true}}, false, true},
        {"more lines of UTF-8 alone than of Shift-JIS, none read both ways",
         {{"○", true}, {"◎", true}, {"注", false}}, false, true},
        {"Shift-JIS lines in a UTF-8 file with a byte-order mark", {{"◎", false}, {"注", false}, {"○", true}}, true,
         true},
        {"a value Shift-JIS lacks written into a Shift-JIS file", {{"◎", false}, {"ﾐｽﾞｷ", false}}, false, false, "✓"},
        // Lines typed in UTF-8 into the file of an older version, which kept no record of its
        // lines, that read as Shift-JIS too: 遶ｶ鬥ｬ, Zﾃｼrich, 遨ｴ, ﾎ対ｸﾎｮﾎｽﾎｱ, ﾐ墟ｸﾐｵﾐｲ, 縺代＞縺ｰ, 繝｡繝｢.
        {"a Japanese folder typed in UTF-8 into the program's file", marks(false, {{"/home/u/競馬/", true}}), false,
         false},
        {"a European folder typed in UTF-8 into the program's file", marks(false, {{"/home/u/Zürich/", true}}), false,
         false},
        {"a mark typed in UTF-8 into the program's file", marks(false, {{"穴", true}}), false, false},
        {"a Greek folder typed in UTF-8 into the program's file", marks(false, {{"/home/u/Αθήνα/", true}}), false,
         false},
        {"a Cyrillic folder typed in UTF-8 into the program's file", marks(false, {{"/home/u/Киев/", true}}), false,
         false},
        {"hiragana typed in UTF-8 into the program's file", marks(false, {{"/home/u/けいば/", true}}), false, false},
        {"katakana typed in UTF-8 into the program's file", marks(false, {{"/home/u/メモ/", true}}), false, false},
        // And the mirror: half-width kana typed in Shift-JIS into that file saved in UTF-8 (н޷).
        {"half-width kana typed in Shift-JIS into the program's file in UTF-8",
         marks(true, {{"/home/u/ﾐｽﾞｷ/", false}}), false, true},
        // Lines whose own text leans only a little (Tromsﾃｸ, 臒l): the standard marks, which the
        // program writes into every file (注 in UTF-8 reads both ways), do not decide them.
        {"a folder typed in UTF-8 that leans a little, into the program's file",
         marks(false, {{"/home/u/Tromsø/", true}}), false, false},
        {"kanji typed in Shift-JIS that lean a little, into the program's file in UTF-8",
         marks(true, {{"/home/u/閾値/", false}}), false, true},
        // However many lines the rest of the file holds, they weigh as one against a clear line.
        {"half-width kana typed in Shift-JIS beside four marks only UTF-8 reads",
         {{"✓", true}, {"❌", true}, {"✔", true}, {"✗", true}, {"/home/u/ﾐｽﾞｷ/", false}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = c.bom ? "\xEF\xBB\xBF[S]\r\n" : "[S]\r\n";
        for (int i = 0; i < c.lines.size(); ++i) {
            const QString line = QStringLiteral("k%1=").arg(i + 1) + QString::fromUtf8(c.lines[i].text);
            file += (c.lines[i].utf8 ? line.toUtf8() : cp932::encode(line)) + "\r\n";
        }
        writeAll(path, file);
        IniFile ini(path);
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(ini.readString("S", QStringLiteral("k%1").arg(i + 1)), QString::fromUtf8(c.lines[i].text)) << i + 1;
        const QString added = QStringLiteral("new=") + QString::fromUtf8(c.written);
        ini.writeString("S", "new", QString::fromUtf8(c.written));
        ASSERT_TRUE(ini.save());
        const bool addedUtf8 = c.utf8 || !cp932::carries(added);
        EXPECT_EQ(linesOf(path), file + (addedUtf8 ? added.toUtf8() : cp932::encode(added)) + "\r\n");
        const IniFile again(path);
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(again.readString("S", QStringLiteral("k%1").arg(i + 1)), QString::fromUtf8(c.lines[i].text)) << i + 1;
    }
}

// The program's own values read back as it wrote them, however their bytes read otherwise (ﾎｱ is
// α in UTF-8): in either encoding, in a copy of the file, after other lines changed. A record that
// is damaged is not trusted, and a line whose bytes someone changed is someone else's.
TEST(IniFile, TheProgramsOwnLinesAreReadAsItWroteThem)
{
    TempDir dir;
    const TypingSession session("ja_JP.UTF-8");
    const QString path = dir.file("quorvel.ini");
    const QString copy = dir.file("copy.ini");
    const QStringList sjisValues = {"myﾃｨ", "PCﾅｽ", "ﾎｱ", "ﾐｲ", "ﾃｲdata", "/home/u/JVﾃｴ/", "dataﾂｲ", "ﾐｽﾐｰﾐｴ"};
    const QStringList utf8Values = {"β", "Я", "è", "Thư", "ESKİ", "в", "не", "ή"};
    int guessed = 0; // values the file without its record reads otherwise
    for (const bool utf8 : {false, true}) {
        for (const QString& value : utf8 ? utf8Values : sjisValues) {
            SCOPED_TRACE(value.toStdString());
            // A file in UTF-8 is one an editor saved so; the program then writes into it in UTF-8.
            writeAll(path, utf8 ? QByteArray("[S]\r\nmrk0=✓\r\n") : "[S]\r\nmrk0=" + sjis("◎") + "\r\n");
            {
                IniFile ini(path);
                ini.writeString("S", "k", value);
                ASSERT_TRUE(ini.save());
            }
            const QByteArray written = readAll(path);
            ASSERT_TRUE(written.contains("k=" + (utf8 ? value.toUtf8() : cp932::encode(value)) + "\r\n"));
            writeAll(copy, written);
            {
                IniFile other(copy); // another line changed since
                other.writeString("S", "other", "1");
                ASSERT_TRUE(other.save());
            }
            EXPECT_EQ(IniFile(path).readString("S", "k"), value);
            EXPECT_EQ(IniFile(copy).readString("S", "k"), value);
            writeAll(copy, withoutRecord(written));
            const QString bare = IniFile(copy).readString("S", "k");
            guessed += bare != value;
            // Damaged: one digit of the record changed, so that the guess reads the file.
            QByteArray damaged = written;
            const qsizetype digit = damaged.indexOf(utf8 ? " U" : " S") + 3;
            damaged[digit] = damaged[digit] == '0' ? '1' : '0';
            writeAll(copy, damaged);
            EXPECT_EQ(IniFile(copy).readString("S", "k"), bare);
            // The program's line has one reading; once its bytes changed, it is someone else's,
            // which a folder's value may be read both ways of.
            EXPECT_EQ(IniFile(path).readings("S", "k").size(), 1);
            QByteArray changed = written;
            changed.replace("k=", "k=x");
            writeAll(copy, changed);
            EXPECT_EQ(IniFile(copy).readings("S", "k").size(), 2);
        }
    }
    EXPECT_GE(guessed, 4);
}

// A line someone typed into the program's file (sed, an editor) that reads both ways is read as the
// session it was typed in types where its own text does not tell: a letter or two of Greek or
// Cyrillic, Vietnamese, Turkish capitals in UTF-8 (в is ﾐｲ in Shift-JIS), half-width kana in a
// session of code page 932. The program's own lines do not pay for that lean, and in a file an
// editor saved in UTF-8 (the program's lines converted) a typed line leans to UTF-8 as the file
// does; a line the program adds then goes in UTF-8 too. The file keeps its encoding and the
// typed line its bytes when the start writes back what it read.
TEST(IniFile, ALineTypedIntoTheProgramsFileLeansToWhatItsSessionTypes)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    // The program's file after 本体設定 saved Japanese and half-width kana into it.
    const QList<std::pair<QString, QString>> program = {
        {"mrk1", "◎"}, {"mrk2", "穴"}, {"mrk3", "ﾎｱ"}, {"csv_dir", "/home/u/出馬表CSV/"}, {"mkfld", "/home/u/PCﾅｽ/"}};
    const struct {
        const char* name;
        const char* session;
        bool editorSaved; // the program's file saved in UTF-8 by an editor
        QString typed;
        bool utf8; // typed in UTF-8
    } cases[] = {
        {"Cyrillic letter", "ja_JP.UTF-8", false, "в", true},
        {"Cyrillic word", "ja_JP.UTF-8", false, "не", true},
        {"Greek letter", "C.UTF-8", false, "β", true},
        {"Greek word", "C.UTF-8", false, "ή", true},
        {"Vietnamese", "ja_JP.UTF-8", false, "/home/u/Anh Thư/", true},
        {"Turkish capitals", "ja_JP.UTF-8", false, "/home/u/ESKİ/", true},
        {"Latin-1", "ja_JP.UTF-8", false, "/home/u/Malmö/", true},
        {"Latin-1 letter", "ja_JP.UTF-8", false, "è", true},
        // What the guess alone reads as half-width kana (ﾃｲrgan, ftﾂｲ, nﾂｺligne): a word that begins
        // with ò, a power of a unit, an ordinal inside a word.
        {"Catalan", "ja_JP.UTF-8", false, "/home/u/òrgan/", true},
        {"power of a unit", "ja_JP.UTF-8", false, "ft²", true},
        {"ordinal inside a word", "ja_JP.UTF-8", false, "nºligne", true},
        {"half-width kana in a session of code page 932", "ja_JP.SJIS", false, "ﾐｲ", false},
        {"half-width kana beside ASCII in a session of code page 932", "ja_JP.PCK", false, "myﾃｨ", false},
        {"Cyrillic letter into the file an editor saved in UTF-8", "ja_JP.UTF-8", true, "Я", true},
        {"Vietnamese into the file an editor saved in UTF-8", "ja_JP.UTF-8", true, "/home/u/Thư mục/", true},
        {"Greek letter into the file an editor saved in UTF-8", "ja_JP.UTF-8", true, "β", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TypingSession session(c.session);
        QFile::remove(path);
        {
            IniFile ini(path);
            for (const auto& [key, value] : program)
                ini.writeString("S", key, value);
            ASSERT_TRUE(ini.save());
        }
        QByteArray file = readAll(path);
        if (c.editorSaved) // every line converted; the record, ASCII, stays
            file = cp932::decode(file).toUtf8();
        const QByteArray typed = "typed=" + (c.utf8 ? c.typed.toUtf8() : cp932::encode(c.typed)) + "\r\n";
        ASSERT_TRUE(cp932::isUtf8(typed) && cp932::isMappedCp932(typed)); // it reads both ways
        file.insert(file.indexOf("mrk1="), typed);
        writeAll(path, file);
        for (int start = 0; start < 2; ++start) {
            IniFile ini(path);
            EXPECT_EQ(ini.readString("S", "typed"), c.typed);
            for (const auto& [key, value] : program)
                EXPECT_EQ(ini.readString("S", key), value) << qPrintable(key);
            // The start writes back the values it read, and one more.
            for (const QString& key : ini.keys("S"))
                ini.writeString("S", key, ini.readString("S", key));
            ini.writeString("S", "added", "印");
            ASSERT_TRUE(ini.save());
            const QByteArray saved = readAll(path);
            EXPECT_TRUE(saved.contains(typed));
            EXPECT_TRUE(saved.contains((c.editorSaved ? QString("added=印").toUtf8() : sjis("added=印")) + "\r\n"));
            EXPECT_EQ(withoutRecord(saved).replace("added=印\r\n", "").replace(sjis("added=印\r\n"), ""),
                      withoutRecord(file));
        }
    }
}

// A save rewrites only the lines whose values change: a value written as it is read leaves its
// line byte for byte (blanks, the encoding it was typed in), and a changed one is written in the
// file's encoding; a value Shift-JIS cannot carry goes on its line in UTF-8, every other line of
// the Shift-JIS file staying as it is, and reads back as written.
TEST(IniFile, ASaveRewritesOnlyTheLinesWhoseValuesChange)
{
    TempDir dir;
    const TypingSession session("ja_JP.UTF-8");
    const QString path = dir.file("quorvel.ini");
    {
        IniFile ini(path); // the program's file
        ini.writeString("S", "mrk1", "◎");
        ini.writeString("S", "mrk2", "ﾐｿ");
        ASSERT_TRUE(ini.save());
    }
    // Typed into it: blanks around a mark, a folder in UTF-8.
    QByteArray file = readAll(path).replace(sjis("mrk1=◎"), "mrk1 = " + sjis("◎") + " ");
    file.insert(file.indexOf("mrk2="), "dir=/home/u/" + QString("競馬").toUtf8() + "/\r\n");
    writeAll(path, file);
    IniFile ini(path);
    ini.writeString("S", "mrk1", "◎");
    ini.writeString("S", "dir", "/home/u/競馬/");
    ini.writeString("S", "mrk2", "ﾐｿ");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path), file);

    ini.writeString("S", "mrk2", "✓");
    ini.writeString("S", "dir", "/home/u/中山/");
    ASSERT_TRUE(ini.save());
    const QByteArray changed = "[S]\r\nmrk1 = " + sjis("◎") + " \r\n" + sjis("dir=/home/u/中山/") + "\r\nmrk2="
        + QString("✓").toUtf8() + "\r\n";
    EXPECT_EQ(linesOf(path), changed);
    const IniFile again(path);
    EXPECT_EQ(again.readString("S", "mrk1"), "◎");
    EXPECT_EQ(again.readString("S", "dir"), "/home/u/中山/");
    EXPECT_EQ(again.readString("S", "mrk2"), "✓");
}

TEST(IniFile, WritesInARowGiveTheBytesOfOneWriteAtATime)
{
    TempDir dir;
    const QString batch = dir.file("batch.ini");
    const QString single = dir.file("single.ini");
    const QByteArray original = windowsFile() + "[LAST]\r\na=1";
    writeAll(batch, original);
    writeAll(single, original);
    // New keys in the first, a middle and the last section, a new section, rewrites of keys
    // that moved when lines were added before them.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"WINDOW", "height", "700"}, {"UMA_DB", "nfmdt_cv", "1"}, {"YS_MARK", "mxnm", "8"},
        {"NEW", "k", "v"},           {"last", "b", "2"},          {"WINDOW", "width", "900"},
        {"uma_db", "LASTTIME", "x"}, {"YS_MARK", "mrk8", "注"},   {"new", "K", "w"},
        {"LAST", "a", "3"},
    };
    IniFile ini(batch);
    for (const auto& w : writes) {
        ini.writeString(w.section, w.key, QString::fromUtf8(w.value));
        IniFile one(single);
        one.writeString(w.section, w.key, QString::fromUtf8(w.value));
        ASSERT_TRUE(one.save());
    }
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(batch), readAll(single));
    for (const auto& w : writes)
        EXPECT_EQ(ini.readString(w.section, w.key), IniFile(single).readString(w.section, w.key)) << w.key;
    EXPECT_EQ(ini.readString("NEW", "k"), "w");
    EXPECT_EQ(ini.readString("LAST", "b"), "2");
}

TEST(IniFile, SaveThatCannotWriteEveryByteLeavesTheFileWhole)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const QByteArray original = windowsFile();
    writeAll(path, original);
    IniFile ini(path);
    ini.writeString("UMA_DB", "lasttime", "20250101000000");
    {
        const FileSizeLimit limit(40);
        EXPECT_FALSE(ini.save());
    }
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(readAll(path), original);
    // No temporary file left, and no lock file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"quorvel.ini"});
}

// Drops this process's right to write where the file modes forbid it (root's), so that a folder
// of mode 0555 is one where nothing can be made. False when it cannot be dropped.
bool obeyFileModes()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A save under a file-size limit, in a process started as the program starts: the write fails
// (EFBIG, as on a full disk), the save says so and the process lives on with the old file whole,
// whether saved through a temporary file or rewritten in place (a folder where nothing can be
// made), where the old text is put back.
TEST(IniFile, ASaveUnderAFileSizeLimitFailsAndLeavesTheOldFileWhole)
{
    const QByteArray original = windowsFile();
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "through a temporary file");
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        writeAll(path, original);
        const QByteArray folder = QFile::encodeName(dir.path());
        if (inPlace) {
            ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        }
        const int status = inChild([&] {
            std::signal(SIGXFSZ, SIG_DFL); // as a new process has it
            ignoreFileSizeSignal();
            if (inPlace && !obeyFileModes())
                return 3;
            IniFile ini(path);
            ini.writeString("UMA_DB", "lasttime", QString(400, u'9'));
            const FileSizeLimit limit(original.size() + 100);
            if (ini.save())
                return 1;
            // In place, the record of the rewrite, which holds the new text, is refused first, and
            // the reason names the lock folder whose disk refused it.
            const QString locks = QFile::decodeName(SaveLock::places().home) + "/.cache/quorvel-locks: ";
            const QString why = inPlace
                ? QStringLiteral("元の内容を控えられないため保存できません（%1）").arg(locks + sysReason(EFBIG))
                : sysReason(EFBIG);
            return ini.errorString() == why ? 0 : 2;
        });
        ::chmod(folder.constData(), 0700);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "ended by signal " : "exit code (1: saved, 2: no EFBIG named, 3: obeys no mode) ")
            << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        EXPECT_EQ(readAll(path), original);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList{"quorvel.ini"});
    }
}

// On a disk that fails at the sync the settings save fails and the older text stays whole: in the
// file, where the save goes through a temporary file; where it rewrites the file in place (a
// folder where nothing can be made) and putting the old text back fails too, in a copy that the
// error names, which the next save puts back before its own change (here onto the file as a
// remount shows it: the new text's start in the old length).
TEST(IniFile, ASaveOnADiskFailingAtTheSyncKeepsTheOlderTextWhole)
{
    const QByteArray original = windowsFile();
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "through a temporary file");
        TempDir dir;
        TempDir out;
        const QString path = dir.file("quorvel.ini");
        writeAll(path, original);
        const QByteArray folder = QFile::encodeName(dir.path());
        // Saves the key as the program does, where the disk fails at the sync when `failing`; the
        // error is left in `out`. Exit code: 0 saved, 1 failed, 2 the error not left, 3 obeys no mode.
        auto save = [&](const char* key, bool failing) {
            const int status = inChild([&] {
                if (inPlace && (::chmod(folder.constData(), 0555) != 0 || !obeyFileModes()))
                    return 3;
                std::optional<SyncFails> fails;
                if (failing)
                    fails.emplace(dir.path(), EIO);
                IniFile ini(path);
                ini.writeString("UMA_DB", key, "1");
                if (ini.save())
                    return 0;
                return writeFileBytes(out.file("error"), ini.errorString().toUtf8()) ? 1 : 2;
            });
            ::chmod(folder.constData(), 0700);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        };
        EXPECT_EQ(save("failed", true), 1);
        const QString error = QString::fromUtf8(readAll(out.file("error")));
        const QString copy = error.section(QStringLiteral("元の内容は "), 1).section(QStringLiteral(" に残して"), 0, 0);
        EXPECT_EQ(!copy.isEmpty(), inPlace) << error.toStdString();
        if (inPlace) {
            EXPECT_EQ(readAll(copy), original);
            const QString scratch = out.file("failed.ini");
            writeAll(scratch, original);
            IniFile failed(scratch);
            failed.writeString("UMA_DB", "failed", "1");
            ASSERT_TRUE(failed.save());
            writeAll(path, (readAll(scratch) + original).left(original.size()));
        } else {
            EXPECT_EQ(readAll(path), original);
        }
        EXPECT_EQ(save("next", false), 0);
        const IniFile now(path);
        EXPECT_EQ(now.readString("UMA_DB", "dir"), "D:\\keiba\\data\\");
        EXPECT_EQ(now.readString("UMA_DB", "next"), "1");
        EXPECT_EQ(now.readString("UMA_DB", "failed"), "");
        EXPECT_EQ(linesOf(path).size(), original.size() + 8);
        EXPECT_FALSE(!copy.isEmpty() && QFile::exists(copy));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"quorvel.ini"});
    }
}

// Saves killed midway two days ago left their temporary files; the next save removes them (their
// lock is free, they are long older than its own) and nothing else beside the file.
TEST(IniFile, TheNextSaveRemovesTemporaryFilesOfKilledSaves)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const QByteArray original = windowsFile();
    writeAll(path, original);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // Killed saves of this version and of an earlier one; files of the user's named alike.
    const QStringList strays = {"quorvel.ini.~5fcf9ccc.k1LLed", "quorvel.ini.~5fcf9ccc.00"};
    const QStringList others = {"quorvel.ini.backup", "quorvel.ini.~short", "quorvel.ini.~zzzzzz",
                                "quorvel.ini.~backup", "other.ini.~5fcf9ccc.Ab12Cd", "quorvel.ini.lock"};
    const time_t twoDaysAgo = ::time(nullptr) - 2 * 86400;
    const timespec stamp[2] = {{twoDaysAgo, 0}, {twoDaysAgo, 0}};
    for (const QString& name : strays + others) {
        writeAll(dir.file(name), original.left(10));
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.file(name)).constData(), stamp, 0), 0);
    }

    IniFile ini(path);
    ini.writeString("UMA_DB", "lasttime", "20250101000000");
    ASSERT_TRUE(ini.save());
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList want = others + QStringList{"quorvel.ini"};
    left.sort();
    want.sort();
    EXPECT_EQ(left, want);
    // Every key stays, the file keeps its permissions.
    const IniFile before = [&] {
        const QString copy = dir.file("copy.ini");
        writeAll(copy, original);
        return IniFile(copy);
    }();
    const IniFile now(path);
    for (const QString& section : before.sections()) {
        for (const QString& key : before.keys(section)) {
            if (key.compare(QStringLiteral("lasttime"), Qt::CaseInsensitive) != 0) {
                EXPECT_EQ(now.readString(section, key), before.readString(section, key)) << key.toStdString();
            }
        }
    }
    EXPECT_EQ(now.readString("UMA_DB", "lasttime"), "20250101000000");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Another program saves the file between this object's read and its save: the save applies this
// object's writes to what is on disk then, and a second save does so again.
TEST(IniFile, SaveKeepsWhatAnotherProgramSavedSinceTheRead)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const QByteArray original = "[WINDOW]\r\ntop=10\r\n\r\n[UMA_DB]\r\nlasttime=1\r\n";
    struct Key {
        const char *section, *key, *value;
    };
    const struct {
        const char* name;
        Key theirs, ours;
        QByteArray want;
    } cases[] = {
        {"keys of one section", {"UMA_DB", "HOYU_ltime", "2"}, {"UMA_DB", "TOKU_ltime", "3"},
         original + "HOYU_ltime=2\r\nTOKU_ltime=3\r\n"},
        {"new sections", {"A", "x", "1"}, {"B", "y", "2"}, original + "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"one key, saved here last", {"UMA_DB", "lasttime", "2"}, {"uma_db", "LastTime", "3"},
         "[WINDOW]\r\ntop=10\r\n\r\n[UMA_DB]\r\nlasttime=3\r\n"},
        {"a key both add", {"WINDOW", "left", "5"}, {"WINDOW", "left", "7"},
         "[WINDOW]\r\ntop=10\r\nleft=7\r\n\r\n[UMA_DB]\r\nlasttime=1\r\n"},
    };
    auto write = [&](IniFile& ini, const Key& k) {
        ini.writeString(k.section, k.key, k.value);
        return ini.save();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, original);
        IniFile ours(path);
        IniFile theirs(path);
        ASSERT_TRUE(write(theirs, c.theirs));
        ASSERT_TRUE(write(ours, c.ours));
        EXPECT_EQ(readAll(path), c.want);
        EXPECT_EQ(ours.readString(c.ours.section, c.ours.key), c.ours.value);

        // Once more after this object's save.
        IniFile later(path);
        ASSERT_TRUE(write(later, {"UMA_DB", "theirs", "4"}));
        ASSERT_TRUE(write(ours, {"UMA_DB", "ours", "5"}));
        const IniFile now(path);
        EXPECT_EQ(now.readString("UMA_DB", "theirs"), "4");
        EXPECT_EQ(now.readString("UMA_DB", "ours"), "5");
        EXPECT_EQ(now.readString(c.ours.section, c.ours.key), c.ours.value);
    }
}

// A raised key keeps the larger of its value and the one written, read as numbers of as many
// digits: on the file as this object read it, and on the file as another program saved it since
// (the save's merge). A value that is no such number counts as none; a line that keeps its value
// keeps its bytes.
TEST(IniFile, ARaisedKeyKeepsTheLargerValueInTheMergeToo)
{
    TempDir dir;
    const QString path = dir.file("progress.ini");
    const QByteArray head = "[UMA_DB]\r\nlasttime=1\r\n";
    const QByteArray raised = "20240612000000";
    const struct {
        const char* name;
        QByteArray held; // the key's line, or empty for none
        QByteArray want;
    } cases[] = {
        {"a larger value", "newest_stamp = 20240615120000 ", "newest_stamp = 20240615120000 "},
        {"the same value", "newest_stamp=20240612000000", "newest_stamp=20240612000000"},
        {"a smaller value", "newest_stamp=20240611235959", "newest_stamp=20240612000000"},
        {"a larger value of more digits", "newest_stamp=202406151200000", "newest_stamp=20240612000000"},
        {"fewer digits", "newest_stamp=2024061512", "newest_stamp=20240612000000"},
        {"not a number", "newest_stamp=2024061512000x", "newest_stamp=20240612000000"},
        {"empty", "newest_stamp=", "newest_stamp=20240612000000"},
        {"no key", "", "newest_stamp=20240612000000"},
    };
    for (const auto& c : cases) {
        for (const bool meanwhile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (meanwhile ? ", saved by another program meanwhile" : ""));
            const QByteArray held = head + (c.held.isEmpty() ? QByteArray() : c.held + "\r\n");
            writeAll(path, meanwhile ? head : held);
            IniFile ours(path);
            if (meanwhile)
                writeAll(path, held);
            ours.raiseString("UMA_DB", "newest_stamp", QString::fromLatin1(raised));
            ours.writeString("UMA_DB", "RACE_ltime", "20240610000000");
            ASSERT_TRUE(ours.save()) << ours.errorString().toStdString();
            EXPECT_EQ(readAll(path), head + c.want + "\r\nRACE_ltime=20240610000000\r\n");
        }
    }
}

// A save on a condition is asked about the file as another program saved it after this
// object's read, not as this object read it; refused, it writes nothing and keeps its writes.
TEST(IniFile, ASaveOnAConditionSeesTheFileAsItIsAtTheSave)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const QByteArray original = "[YS_MARK]\r\nmrk8=x\r\n";
    for (const bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        writeAll(path, original);
        IniFile ours(path);
        {
            IniFile theirs(path);
            theirs.writeString("YS_MARK", "mrk8", "y");
            ASSERT_TRUE(theirs.save());
        }
        const QByteArray saved = readAll(path);
        QString seen;
        ours.writeString("YS_MARK", "mrk5", "y");
        EXPECT_TRUE(ours.save([&](const IniFile& disk) {
            seen = disk.readString("YS_MARK", "mrk8");
            return agree && disk.readString("YS_MARK", "mrk5").isEmpty();
        }));
        EXPECT_EQ(seen, "y");
        EXPECT_EQ(readAll(path), agree ? "[YS_MARK]\r\nmrk8=y\r\nmrk5=y\r\n" : saved);
        // Refused, the write stays to be saved.
        ASSERT_TRUE(ours.save());
        EXPECT_EQ(readAll(path), "[YS_MARK]\r\nmrk8=y\r\nmrk5=y\r\n");
    }
}

// A save on a condition that refuses writes nothing, also where the file was removed since this
// object read it: no empty file is made, neither through a temporary file nor in place (a folder
// where nothing can be made).
TEST(IniFile, ARefusedSaveOfARemovedFileWritesNothing)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "through a temporary file");
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        writeAll(path, "[YS_MARK]\r\nmrk8=x\r\n");
        const QByteArray folder = QFile::encodeName(dir.path());
        // Exit code: 1 not refused, or the refusal said a failure; 3 obeys no mode.
        const int status = inChild([&] {
            IniFile ini(path);
            ini.writeString("YS_MARK", "mrk5", "y");
            ::unlink(QFile::encodeName(path).constData());
            if (inPlace && (::chmod(folder.constData(), 0555) != 0 || !obeyFileModes()))
                return 3;
            bool asked = false;
            const bool saved = ini.save([&](const IniFile&) {
                asked = true;
                return false;
            });
            return saved && asked ? 0 : 1;
        });
        ::chmod(folder.constData(), 0700);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A symbolic link at the name of a file saved as it is named (the record of progress; the settings
// file is saved through one, below): a save replaces the file, so it is refused at once with what
// is there, whether the link leads anywhere or not, never taken for another program's saves.
// Nothing is made or written where the link leads, and the link stays.
TEST(IniFile, ALinkAtTheFilesNameIsRefusedAsALink)
{
    const struct {
        const char* what;
        bool leads; // the link's target is there
        int why;
    } cases[] = {
        {"a link that leads nowhere", false, kDanglingLink},
        {"a link to a file", true, kLinkAtName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString link = dir.file("quorvel.ini");
        const QString target = dir.file("elsewhere/target.ini");
        ASSERT_TRUE(QDir().mkpath(dir.file("elsewhere")));
        if (c.leads) {
            writeAll(target, "[A]\r\nk=1\r\n");
        }
        ASSERT_TRUE(QFile::link(target, link));
        IniFile ini(link);
        ini.writeString("A", "j", "2");
        EXPECT_FALSE(ini.save());
        EXPECT_EQ(ini.errorString(), sysReason(c.why));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo::exists(target), c.leads);
        EXPECT_EQ(readAll(target), c.leads ? QByteArray("[A]\r\nk=1\r\n") : QByteArray());
    }
}

// Where the symbolic link `path` leads, as it says; empty for anything else.
QByteArray linkText(const QString& path)
{
    char to[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), to, sizeof to);
    return n > 0 ? QByteArray(to, int(n)) : QByteArray();
}

// A settings file kept as a symbolic link (a dotfile manager, a synced folder), each link of a
// chain followed from its own folder: a save goes through to the file at the chain's end, onto
// what another program saved there meanwhile, and the links stay as they were. It is saved in
// that file's folder, synced after the rename, and under that file's lock: while a program that
// opens the file directly holds it, the save through the link waits and then is refused.
TEST(IniFile, ASettingsFileKeptAsALinkIsSavedThroughToTheFileItLeadsTo)
{
    const struct {
        const char* what;
        const char* link; // prog/quorvel.ini -> link; "@" stands for the test's folder
        const char* hop;  // where sync/deep/quorvel.ini leads, when the chain passes it
    } cases[] = {
        {"an absolute link", "@dotfiles/real.ini", nullptr},
        {"a relative link", "../dotfiles/real.ini", nullptr},
        {"a chain of links, each relative to its own folder", "../sync/deep/quorvel.ini", "../../dotfiles/real.ini"},
        {"a chain of links through a linked folder", "@sync/deep/quorvel.ini", "@dotlink/real.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const char* sub : {"prog", "sync/deep", "dotfiles"})
            ASSERT_TRUE(QDir().mkpath(dir.file(sub)));
        ASSERT_TRUE(QFile::link(dir.file("dotfiles"), dir.file("dotlink")));
        auto at = [&](const char* to) { return QString::fromUtf8(to).replace(u'@', dir.path()); };
        const QString link = dir.file("prog/quorvel.ini");
        const QString target = dir.file("dotfiles/real.ini");
        writeAll(target, "[A]\r\nk=1\r\n");
        ASSERT_EQ(::symlink(at(c.link).toUtf8().constData(), QFile::encodeName(link).constData()), 0);
        if (c.hop) {
            ASSERT_EQ(::symlink(at(c.hop).toUtf8().constData(), QFile::encodeName(dir.file("sync/deep/quorvel.ini")).constData()),
                      0);
        }

        IniFile ini(link, LinkAtName::Followed);
        EXPECT_EQ(ini.readString("A", "k"), "1");
        ini.writeString("A", "j", "2");
        // Another program saves the file itself meanwhile.
        IniFile other(target);
        other.writeString("A", "o", "3");
        ASSERT_TRUE(other.save());
        {
            const ShortSaveWait shortWait(50);
            const SaveLock held(target);
            ASSERT_TRUE(held.held());
            EXPECT_FALSE(ini.save());
            EXPECT_EQ(ini.errorString(), heldLockReason());
        }
        const RenamesWatched renames(dir.path());
        EXPECT_TRUE(ini.save()) << ini.errorString().toStdString();
        // Renamed over the file itself, whose folder was synced after.
        EXPECT_EQ(renames.renamed(), QStringList{QFileInfo(target).canonicalFilePath()});
        EXPECT_EQ(renames.unsynced(), QStringList());

        EXPECT_EQ(readAll(target), "[A]\r\nk=1\r\no=3\r\nj=2\r\n");
        EXPECT_EQ(linkText(link), at(c.link).toUtf8());
        EXPECT_EQ(linkText(dir.file("sync/deep/quorvel.ini")), c.hop ? at(c.hop).toUtf8() : QByteArray());
        // Nothing is left beside the links or the file.
        auto entries = [&](const char* sub) {
            return QDir(dir.file(sub)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
        };
        EXPECT_EQ(entries("prog"), QStringList{"quorvel.ini"});
        EXPECT_EQ(entries("sync/deep"), c.hop ? QStringList{"quorvel.ini"} : QStringList());
        EXPECT_EQ(entries("dotfiles"), QStringList{"real.ini"});
    }
}

// A settings file kept as a link that leads to no file, loops, or leads into a folder the user
// cannot write: a save is refused, naming where the link leads and what to do; nothing is made
// or written there, and the link stays as it was. (A folder that cannot be written: as root,
// with root's right to write anywhere dropped.)
TEST(IniFile, ALinkedSettingsFileThatCannotBeSavedThroughIsRefusedNamingWhereItLeads)
{
    enum class Put { Nothing, NoFolder, Loop, Unwritable };
    const struct {
        const char* what;
        Put put;
    } cases[] = {
        {"a link to no file", Put::Nothing},
        {"a link into a folder that is not there", Put::NoFolder},
        {"a loop of links", Put::Loop},
        {"a link into a folder the user cannot write", Put::Unwritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.file("prog")));
        ASSERT_TRUE(QDir().mkpath(dir.file("locked")));
        const QString link = dir.file("prog/quorvel.ini");
        QString to = c.put == Put::NoFolder ? dir.file("gone/quorvel.ini") : dir.file("locked/quorvel.ini");
        QString why = QStringLiteral("シンボリックリンクのリンク先 %1 がありません（ディスクが取り外されたか、ファイルが移動"
                                     "または削除された可能性があります）。リンク先にファイルを戻すか、シンボリックリンクを"
                                     "削除してから、もう一度実行してください")
                          .arg(to);
        if (c.put == Put::Loop) {
            to = dir.file("locked/back.ini");
            ASSERT_TRUE(QFile::link(link, to));
            why = QStringLiteral("シンボリックリンクが循環していて、ファイルに行き着きません。シンボリックリンクを張り直して"
                                 "から、もう一度実行してください");
        } else if (c.put == Put::Unwritable) {
            writeAll(to, "[A]\r\nk=1\r\n");
            ASSERT_EQ(::chmod(QFile::encodeName(dir.file("locked")).constData(), 0555), 0);
            why = QStringLiteral("シンボリックリンクのリンク先 %1 のフォルダーに書き込めません（アクセス権がありません）。"
                                 "書き込めるフォルダーにファイルを移してシンボリックリンクを張り直すか、シンボリックリンクを"
                                 "ファイルに置き換えてから、もう一度実行してください")
                      .arg(to);
        }
        ASSERT_TRUE(QFile::link(to, link));
        const QStringList before = QDir(dir.file("locked")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
        // Exit code: 1 saved, 2 refused with another reason (said on stderr), 3 obeys no mode.
        const int status = inChild([&] {
            if (c.put == Put::Unwritable && ::geteuid() == 0 && !obeyFileModes())
                return 3;
            IniFile ini(link, LinkAtName::Followed);
            ini.writeString("A", "j", "2");
            if (ini.save())
                return 1;
            if (ini.errorString() == why)
                return 0;
            std::fprintf(stderr, "%s\n", qPrintable(ini.errorString()));
            return 2;
        });
        ::chmod(QFile::encodeName(dir.file("locked")).constData(), 0700);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(linkText(link), QFile::encodeName(to));
        EXPECT_EQ(QDir(dir.file("locked")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden), before);
        EXPECT_FALSE(QFileInfo::exists(dir.file("gone")));
        if (c.put == Put::Unwritable) {
            EXPECT_EQ(readAll(to), "[A]\r\nk=1\r\n");
        }
    }
}

// While another program holds the lock of the file, a save waits and writes nothing.
TEST(IniFile, SaveWaitsForTheLockOfAnotherProgram)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    writeAll(path, "[A]\r\nk=1\r\n");
    // A lock of its own open file conflicts with the save's as another program's would.
    auto held = std::make_unique<SaveLock>(path);
    ASSERT_TRUE(held->held());
    QByteArray whileHeld;
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        whileHeld = readAll(path);
        held.reset();
    });
    IniFile ini(path);
    ini.writeString("A", "j", "2");
    const bool saved = ini.save();
    holder.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(whileHeld, "[A]\r\nk=1\r\n");
    EXPECT_EQ(readAll(path), "[A]\r\nk=1\r\nj=2\r\n");
}

// A value a line break split (an editor that wraps long lines): the wrapped reading joins the
// lines it runs on to, readString() reads its first line as ever, and the wrapped write removes
// those lines, the rest of the file kept byte for byte.
TEST(IniFile, AValueALineBreakSplitIsReadWholeAndWrittenOnOneLine)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const QByteArray head = "[A]\r\nk=1\r\n[UMA_DB]\r\nlasttime=1\r\n";
    const struct {
        const char* what;
        QByteArray owed;  // the key's lines as they stand, before the rest of the file
        QByteArray rest;  // what follows them
        QString firstLine, whole;
        QByteArray written; // the key's lines after the wrapped write of "9"
    } cases[] = {
        {"CR LF", "BB_owed=1111\r\n2222\r\n3333\r\n", "x=1\r\n\r\n[B]\r\ny=2\r\n", "1111", "111122223333",
         "BB_owed=9\r\n"},
        {"LF", "BB_owed=1111\n2222\n3333\n", "x=1\n", "1111", "111122223333", "BB_owed=9\n"},
        {"CR", "BB_owed=1111\r2222\r3333\r", "[B]\ry=2\r", "1111", "111122223333", "BB_owed=9\r"},
        // The key's line takes the end of the last line removed.
        {"CR, then CR LF", "BB_owed=1111\r2222\r\n", "[B]\r\n", "1111", "11112222", "BB_owed=9\r\n"},
        {"blanks, a blank line inside and one before the next section", "BB_owed= 1111 \r\n\t2222 \r\n\r\n  33\r\n",
         "\r\n[B]\r\n", "1111", "1111222233", "BB_owed=9\r\n"},
        {"the last line without an end", "BB_owed=1111\r\n2222", "", "1111", "11112222", "BB_owed=9"},
        {"an empty first line", "BB_owed=\r\n2222\r\n", "[B]\r\n", "", "2222", "BB_owed=9\r\n"},
        // A comment line is no part of a value.
        {"a comment after it", "BB_owed=1111\r\n", "; note\r\n2222\r\n", "1111", "1111", "BB_owed=9\r\n"},
        {"on one line", "BB_owed=1111\r\n", "x=1\r\n", "1111", "1111", "BB_owed=9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path, head + c.owed + c.rest);
        IniFile ini(path);
        EXPECT_EQ(ini.readString("UMA_DB", "BB_owed"), c.firstLine);
        EXPECT_EQ(ini.readWrappedString("uma_db", "bb_owed"), c.whole);
        ini.writeWrappedString("UMA_DB", "BB_owed", "9");
        EXPECT_EQ(ini.readWrappedString("UMA_DB", "BB_owed"), "9");
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readAll(path), head + c.written + c.rest);
    }
}

// The wrapped write replayed by save() onto a file another program saved meanwhile removes the
// lines the value runs on to there, lines added before them by the other program kept.
TEST(IniFile, AWrappedWriteReplayedBySaveRemovesTheLinesTheValueRunsOnToThen)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    writeAll(path, "[A]\r\nk=1\r\n[UMA_DB]\r\nBB_owed=1111\r\n2222\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ours(path);
    IniFile theirs(path);
    theirs.writeString("A", "j", "2");
    theirs.writeString("UMA_DB", "BB_owed", "3333\r\n4444\n5555");
    ASSERT_TRUE(theirs.save());
    ours.writeWrappedString("UMA_DB", "BB_owed", "9");
    ASSERT_TRUE(ours.save());
    EXPECT_EQ(readAll(path), "[A]\r\nk=1\r\nj=2\r\n[UMA_DB]\r\nBB_owed=9\r\n\r\n[B]\r\ny=2\r\n");
}

// A key new to the section goes after the lines the last key's value runs on to, which stays
// whole.
TEST(IniFile, ANewKeyLeavesAWrappedValueWhole)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    writeAll(path, "[UMA_DB]\r\nBB_owed=1111\r\n2222\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ini(path);
    ini.writeString("UMA_DB", "BLOD_skip", "1");
    EXPECT_EQ(ini.readWrappedString("UMA_DB", "BB_owed"), "11112222");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path), "[UMA_DB]\r\nBB_owed=1111\r\n2222\r\nBLOD_skip=1\r\n\r\n[B]\r\ny=2\r\n");
}

// Every settings save of every program pays its system calls: the file read, a key written and
// saved make at most 51 besides the folder's sync after the rename, of which the note in the
// save lock's file is read, written and cleared in one call each. Counted by strace, which runs
// this test program again for one such save after another (the first makes the lock file);
// skipped where strace is missing or may not trace.
TEST(IniFile, ASaveMakesFewSystemCalls)
{
    constexpr int kMostCalls = 49;
    if (const QByteArray at = qgetenv("QV_SAVE_COUNTED"); !at.isEmpty()) { // the run under strace
        for (const char* value : {"1", "2"}) {
            ::access(at + "/begin", F_OK);
            IniFile ini(QFile::decodeName(at) + "/quorvel.ini");
            ini.writeString("UMA_DB", "lasttime", value);
            const bool saved = ini.save();
            ::access(at + "/end", F_OK);
            ASSERT_TRUE(saved) << ini.errorString().toStdString();
        }
        return;
    }
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    TempDir dir;
    writeAll(dir.file("quorvel.ini"), windowsFile());
    const QString log = dir.file("calls.log");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_SAVE_COUNTED"), dir.path());
    run.setProcessEnvironment(env);
    run.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log, QStringLiteral("--"),
                       QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                       QStringLiteral("--gtest_filter=IniFile.ASaveMakesFewSystemCalls")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QList<QByteArray> lines = readAll(log).split('\n');
    if (run.exitCode() != 0 && lines.size() < 10)
        GTEST_SKIP() << "strace may not trace here: " << run.readAllStandardError().toStdString();
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
    // The second save's calls, made by the thread that marked its start and end.
    const QByteArray begin = "access(\"" + QFile::encodeName(dir.path()) + "/begin\"";
    const QByteArray end = "access(\"" + QFile::encodeName(dir.path()) + "/end\"";
    qsizetype from = -1;
    for (qsizetype i = 0, seen = 0; i < lines.size(); ++i)
        if (lines[i].contains(begin) && ++seen == 2)
            from = i;
    ASSERT_GE(from, 0);
    const QByteArray tid = lines[from].left(lines[from].indexOf(' ') + 1);
    // The memory allocator's own calls, which depend on the build (a sanitizer's), are not the save's.
    QList<QByteArray> calls;
    for (qsizetype i = from + 1; i < lines.size() && !lines[i].contains(end); ++i) {
        const QByteArray call = lines[i].mid(tid.size()).simplified();
        if (lines[i].startsWith(tid)
            && !(call.startsWith("mmap(") || call.startsWith("munmap(") || call.startsWith("mremap(")
                 || call.startsWith("madvise(") || call.startsWith("brk(")))
            calls.append(call);
    }
    // The folder's sync: a folder opened, synced and closed.
    int folderSync = 0;
    for (qsizetype i = 0; i + 2 < calls.size(); ++i) {
        const QByteArray fd = calls[i].mid(calls[i].lastIndexOf(" = ") + 3);
        if (calls[i].contains("O_DIRECTORY") && calls[i + 1] == "fsync(" + fd + ") = 0"
            && calls[i + 2] == "close(" + fd + ") = 0")
            folderSync += 3;
    }
    // The note: the reads, writes and cuts of the lock file.
    int noteCalls = 0;
    for (const QByteArray& c : calls) {
        if (c.startsWith("openat(") && c.contains(".lock\"")) {
            const QByteArray fd = c.mid(c.lastIndexOf(" = ") + 3);
            for (const QByteArray& d : calls)
                for (const char* call : {"pread64(", "pwrite64(", "ftruncate("})
                    noteCalls += d.startsWith(call + fd + ',');
        }
    }
    // The lock's name resolves the links of the file's folder, reading each folder of its path:
    // as many calls as the temporary folder lies deep, which the save does not choose.
    QList<QByteArray> folders;
    for (const QString& path : {QDir::cleanPath(dir.path()), QFileInfo(dir.path()).canonicalFilePath()})
        for (QByteArray f = QFile::encodeName(path); f.size() > 1; f.truncate(f.lastIndexOf('/')))
            if (!folders.contains(f))
                folders.append(f);
    int pathCalls = 0;
    for (const QByteArray& c : calls)
        pathCalls += std::any_of(folders.begin(), folders.end(),
                                 [&c](const QByteArray& f) { return c.startsWith("readlink(\"" + f + "\","); });
    const qsizetype counted = calls.size() - folderSync - pathCalls;
    std::printf("%lld system calls besides the folder's sync and the %d of its path, %d for the note\n",
                static_cast<long long>(counted), pathCalls, noteCalls);
    EXPECT_EQ(folderSync, 3) << calls.join('\n').toStdString();
    EXPECT_LE(pathCalls, folders.size()) << calls.join('\n').toStdString();
    EXPECT_LE(counted, kMostCalls) << calls.join('\n').toStdString();
    EXPECT_LE(noteCalls, 3) << calls.join('\n').toStdString();
}

} // namespace
