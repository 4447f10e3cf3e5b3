#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "support/temp_store.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The value of a key's line in the file's bytes, as stored.
QByteArray valueLine(const QByteArray& file, const QByteArray& key)
{
    for (const QByteArray& line : file.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).chopped(line.endsWith('\r') ? 1 : 0);
    return "<none>";
}

TEST(IniPath, EveryPathComesBackThroughTheSettingsFileWhole)
{
    struct Case {
        QString path;
        bool plain; // written as CP932, as before
    };
    const Case cases[] = {
        {"/nowhere/marks/", true},
        {"/nowhere/予想 データ/", true},
        {"/nowhere/a～b/", true}, // the fullwidth tilde is CP932's own
        {"/nowhere/50%25 ~x?/", true},
        {"rel/ptxt/", true},
        {"/nowhere/a〜b/", false},
        {"/nowhere/c−d/", false},
        {"/nowhere/e‖f/", false},
        {"/nowhere/¢£¬/", false},
        {"/nowhere/g—h/", false},
        {"/nowhere/café/", false},
        {"/nowhere/我们/", false},
        {"/nowhere/😀/", false},
        {"/nowhere/a\\b/", false},          // a backslash would be read as a separator
        {"/nowhere/trailing blank ", false}, // the value trim would drop it
        {"file:x/", false},                 // would be taken for the encoded form
        {"FILE:x/", false},
        {"File:/x", false},
        {"rel/〜/", false},
    };
    TempDir tmp;
    const QString file = tmp.file("quorvel.ini");
    for (const Case& c : cases) {
        IniFile ini(file);
        ini.writeString("FILE_OUT", "mkfld", pathToIni(c.path));
        ASSERT_TRUE(ini.save());
        const QByteArray line = valueLine(readFileBytes(file), "mkfld");
        if (c.plain) {
            EXPECT_EQ(line, cp932::encode(c.path)) << qPrintable(c.path);
        } else {
            EXPECT_TRUE(line.startsWith(c.path.startsWith(u'/') ? "file:///" : "file:")) << line.constData();
            for (const char ch : line)
                EXPECT_TRUE(ch > ' ' && ch < 0x7F && ch != '\\') << line.constData();
        }
        EXPECT_EQ(pathFromIni(IniFile(file).readString("FILE_OUT", "mkfld")), c.path) << line.constData();
    }
    // A plain value may use either separator, and a folder gets its trailing one.
    EXPECT_EQ(pathFromIni("C:\\nowhere\\marks", IniPathKind::Folder), "C:/nowhere/marks/");
    EXPECT_EQ(pathFromIni("file:///nowhere/a%E3%80%9Cb", IniPathKind::Folder), "/nowhere/a〜b/");
    EXPECT_EQ(pathFromIni("", IniPathKind::Folder), "");
}

// Values written by hand: the scheme in any case, the local host, another host (whose folders
// this program cannot reach: nothing, as a missing value), escapes that are no byte.
TEST(IniPath, AFileUrlWrittenByHand)
{
    const std::pair<const char*, const char*> cases[] = {
        {"file:///nowhere/a%E3%80%9Cb", "/nowhere/a〜b/"},
        {"FILE:///nowhere/x", "/nowhere/x/"},
        {"File:///nowhere/x", "/nowhere/x/"},
        {"fILe:rel/x", "rel/x/"},
        {"file:/nowhere/x", "/nowhere/x/"},
        {"file://localhost/nowhere/x", "/nowhere/x/"},
        {"file://LocalHost/nowhere/x", "/nowhere/x/"},
        {"FILE://localhost/", "/"},
        {"file://otherhost/nowhere/x", ""},
        {"file://otherhost", ""},
        {"file://localhost", ""},
        {"file://", ""},
        {"file:///nowhere/a%G1b", "/nowhere/a%G1b/"},
        {"file:///nowhere/100%", "/nowhere/100%/"},
        {"file:///nowhere/%4", "/nowhere/%4/"},
        {"file:///nowhere/%%41", "/nowhere/%A/"},
        {"file:///nowhere/%e3%80%9c", "/nowhere/〜/"},
        {"file:///nowhere/予想", "/nowhere/予想/"},
        {"file:///nowhere/%E3%80", ""},  // no UTF-8 text
        {"file:///nowhere/a%00b", ""},
    };
    for (const auto& [value, path] : cases)
        EXPECT_EQ(pathFromIni(QString::fromUtf8(value), IniPathKind::Folder), QString::fromUtf8(path)) << value;
}

TEST(IniPath, AValueAnOlderVersionWroteFindsTheFolderItMeant)
{
    TempDir tmp;
    const QString root = tmp.path();
    for (const char* dir : {"a〜b/c−d", "e‖f—g", "¢£¬", "café/我们", "x～", "x〜", "né", "nè", "pé", "sé/t〜", "sè",
                            "ué/v", "uè/v", "w～", "w〜/x〜", "y〜"})
        ASSERT_TRUE(QDir().mkpath(root + QString::fromUtf8(dir)));
    for (const char* file : {"e‖f—g/marks.csv", "f〜", "pè", "y〜/z〜", "y～"})
        ASSERT_TRUE(writeFileBytes(root + QString::fromUtf8(file), "x"));

    struct Case {
        const char* wanted; // the folder or file chosen, under root
        const char* found;  // what the value an older version wrote reads as
        IniPathKind kind;
    };
    const Case cases[] = {
        {"a〜b/c−d/", "a〜b/c−d/", IniPathKind::Folder},
        {"e‖f—g", "e‖f—g/", IniPathKind::Folder},
        {"¢£¬/", "¢£¬/", IniPathKind::Folder},
        {"café/我们/", "café/我们/", IniPathKind::Folder},
        {"e‖f—g/marks.csv", "e‖f—g/marks.csv", IniPathKind::File},
        {"x〜/", "x～/", IniPathKind::Folder},  // the folder of the stored name itself comes first
        {"né/", "n?/", IniPathKind::Folder},    // two folders fit: neither is guessed
        {"gone〜/", "gone～/", IniPathKind::Folder},
        {"f〜/", "f～/", IniPathKind::Folder},       // a file is no folder
        {"pé/", "pé/", IniPathKind::Folder},        // nor a second candidate
        {"y〜/z〜", "y〜/z〜", IniPathKind::File},    // a file at the end of a file's path
        {"sé/t〜/", "sé/t〜/", IniPathKind::Folder}, // only one of two leads on
        {"ué/v/", "u?/v/", IniPathKind::Folder},    // both do
        {"w〜/x〜/", "w〜/x〜/", IniPathKind::Folder}, // the folder of the stored name leads nowhere
    };
    for (const Case& c : cases) {
        const QString older = cp932::decode(cp932::encode(root + QString::fromUtf8(c.wanted)));
        ASSERT_NE(older, root + QString::fromUtf8(c.wanted));
        EXPECT_EQ(pathFromIni(older, c.kind), root + QString::fromUtf8(c.found)) << c.wanted;
        // A relative value is looked up from the working folder.
        const QString here = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root));
        EXPECT_EQ(pathFromIni(cp932::decode(cp932::encode(QString::fromUtf8(c.wanted))), c.kind),
                  QString::fromUtf8(c.found))
            << c.wanted;
        QDir::setCurrent(here);
    }
}

} // namespace
