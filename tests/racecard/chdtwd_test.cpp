// The local data download against a local HTTP server: the news, the track-condition table, the
// names files and the entry archive, their messages, and targets left alone on failure.
#include "card_fixture.h"

#include "platform/cp932.h"
#include "platform/foldersync.h"
#include "platform/shellfolder.h"
#include "platform/sysreason.h"
#include "platform/ui/msgbox.h"
#include "store/ini_write.h"
#include "support/http_server.h"
#include "support/sync_fails.h"
#include "project_info.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Response = TestHttpServer::Response;

// The fourth field is -1 for complete answers. kCut sets it to 400 on a 200 answer, and the tests
// treat that answer as a failed download.
const Response kNotFound{404, "missing", {}, -1};
const Response kServerError{500, "oops", {}, -1};
const Response kCut{200, "half a bo", {}, 400};

// SetUp points the desktop special folder at a temporary Desktop and writes a settings file aimed
// at the local server. TearDown clears the override before the base teardown.
class ChiDownload : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        overrideSpecialFolder(kDesktopFolder, desktop.path() + u"Desktop"_s);
        // Each dialog reads its host from this settings file, so it must exist before any dialog
        // is built.
        writeIni({});
    }
    void TearDown() override
    {
        overrideSpecialFolder(kDesktopFolder, {});
        CardStoreTest::TearDown();
    }
    // Rewrites the whole settings file, encoded cp932 with CRLF line ends. It writes [APP_SET]
    // with webhost first, then the extra lines; an empty host means the test server's own URL.
    void writeIni(const QStringList& extra, const QString& host = {})
    {
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : QStringList{u"[APP_SET]"_s, u"webhost="_s + (host.isEmpty() ? server.url() : host)} + extra)
            f.write(cp932::encode(l) + "\r\n");
    }
    // Every download name is served under /quorvel/; a later serve of the same name replaces the
    // earlier answer.
    void serve(const char* name, const Response& r) { server.serve(QByteArray("/quorvel/") + name, r); }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Gives "<missing>" for a file that cannot be opened, so a missing target compares unequal to
    // any downloaded body.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Both helpers report the most recent intercepted message box, or an empty text and
    // MsgIcon::None when no box was shown.
    QString lastText() const { return boxes.shown().isEmpty() ? QString() : boxes.shown().last().text; }
    MsgIcon lastIcon() const { return boxes.shown().isEmpty() ? MsgIcon::None : boxes.shown().last().icon; }

    TestHttpServer server;
    TempDir desktop;
    MessageBoxInterceptor boxes;
};

TEST_F(ChiDownload, NewsDecodedIntoTheMemoAndTheCopyRemoved)
{
    // The dialog's temporary copy of the news; it is checked only after the dialog is destroyed at
    // the end of the block.
    const QString copy = gExeDir + u"chdwtmp.txt"_s;
    serve("ChUpdIfo.txt", {200, cp932::encode(u"地方データ更新のお知らせ\r\n１２月１日　出走ファイル追加\r\n"_s), {}, -1});
    {
        TfrChDtWd dlg(nullptr);
        // The CRLF lines come out joined by LF, and the trailing line break is dropped.
        EXPECT_EQ(dlg.memInfo->toPlainText(), u"地方データ更新のお知らせ\n１２月１日　出走ファイル追加"_s);
        EXPECT_TRUE(dlg.btnDwBaba->isEnabled());
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    // Without the news (a cut body, an error answer): an empty memo, no box, no copy left.
    for (const Response& r : {kCut, kServerError}) {
        // A stale copy is planted first so that its absence afterwards shows the dialog removes it
        // even when the fetch fails.
        put(copy, "stale");
        serve("ChUpdIfo.txt", r);
        TfrChDtWd dlg(nullptr);
        EXPECT_TRUE(dlg.memInfo->toPlainText().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ChiDownload, NamesFilesNameWhichFailedAndKeepTheOldFile)
{
    const QString jk = gFileDir + u"chjkmei.csv"_s, tr = gFileDir + u"chtrmei.csv"_s;
    const QString fail = u"\r\nインターネットの接続状態を確認してください。"_s;
    const Response newJ{200, "\"ア\",\"亜\",\"30001\",\"地方\",\"大井\"\r\n", {}, -1};
    const Response newT{200, "\"イ\",\"伊\",\"30002\",\"地方\",\"船橋\"\r\n", {}, -1};
    // Served once; only the redirect case reaches this path.
    server.serve("/moved/chtrmei.csv", newT);
    struct Case {
        Response j, t;
        bool redirectT;
        QString text;
        bool jNew, tNew;
    };
    // The bracket names what failed: trainers (調教師), jockeys (騎手), or both. Only the first case
    // follows a redirect for the trainer file.
    const Case cases[] = {
        {newJ, newT, true,
         u"地方補完データをダウンロードしました。\r\n保存先：["_s + jk + u"]\r\n保存先：["_s + tr + u"]"_s, true, true},
        {newJ, kNotFound, false, u"地方補完データのダウンロードに失敗しました[調教師]"_s + fail, true, false},
        {kServerError, newT, false, u"地方補完データのダウンロードに失敗しました[騎手]"_s + fail, false, true},
        {kCut, kServerError, false, u"地方補完データのダウンロードに失敗しました[騎手調教師]"_s + fail, false, false},
    };
    // One dialog serves every case, so each case also checks that the three buttons are enabled
    // again afterwards.
    TfrChDtWd dlg(nullptr);
    for (const Case& c : cases) {
        put(jk, "old jockeys");
        put(tr, "old trainers");
        serve("chjkmei.csv", c.j);
        if (c.redirectT)
            server.redirect("/quorvel/chtrmei.csv", "/moved/chtrmei.csv");
        else
            serve("chtrmei.csv", c.t);
        dlg.btnDwHknClick();
        EXPECT_EQ(lastText(), c.text);
        // The information icon only when both files were replaced; any failure gives the error
        // icon.
        EXPECT_EQ(lastIcon(), c.jNew && c.tNew ? MsgIcon::Information : MsgIcon::Error);
        EXPECT_EQ(bytes(jk), c.jNew ? c.j.body : "old jockeys") << c.text.toStdString();
        EXPECT_EQ(bytes(tr), c.tNew ? c.t.body : "old trainers") << c.text.toStdString();
        // Exactly the two names files, so a failed or finished download left no temporary file
        // beside them.
        EXPECT_EQ(QDir(gFileDir).entryList(QDir::Files).size(), 2); // no temporary file left
        EXPECT_TRUE(dlg.btnDwBaba->isEnabled() && dlg.btnDwHkn->isEnabled() && dlg.btnDwShu->isEnabled());
    }
    EXPECT_EQ(boxes.shown().last().caption, QStringLiteral("Quorvel Ver." QV_VERSION));
}

// The [CH_DATA] file= setting chooses where the track table is saved.
TEST_F(ChiDownload, TrackTableTarget)
{
    const Response table{200, "2024,1,2,3\r\n", {}, -1};
    serve("babadif.csv", table);
    const QString own = tmp.file(u"mine/local.csv"_s);
    put(own, "old");
    struct Case {
        QString key;
        QString target;
    };
    // An existing file is written in place. An empty key, or a path in a folder that does not
    // exist, falls back to babadif.csv in gFileDir.
    const Case cases[] = {
        {own, own},
        {QString(), gFileDir + u"babadif.csv"_s},
        {tmp.file(u"gone/babadif.csv"_s), gFileDir + u"babadif.csv"_s},
    };
    for (const Case& c : cases) {
        // The data folder is removed each time, so the fallback cases also show that the download
        // creates it.
        QDir(gFileDir).removeRecursively();
        writeIni({u"[CH_DATA]"_s, u"file="_s + c.key});
        TfrChDtWd dlg(nullptr);
        dlg.btnDwBabaClick();
        EXPECT_EQ(lastText(), u"地方馬場データをダウンロードしました。\r\n保存先：["_s + c.target + u"]"_s);
        EXPECT_EQ(bytes(c.target), table.body) << c.key.toStdString();
    }
    // A failure leaves the target as it was.
    put(own, "old");
    // Points the setting at the planted file before the 404 answer is served.
    writeIni({u"[CH_DATA]"_s, u"file="_s + own});
    serve("babadif.csv", kNotFound);
    TfrChDtWd dlg(nullptr);
    dlg.btnDwBabaClick();
    EXPECT_EQ(lastText(), u"地方馬場データのダウンロードに失敗しました。\r\nインターネットの接続状態を確認してください。"_s);
    EXPECT_EQ(lastIcon(), MsgIcon::Error);
    EXPECT_EQ(bytes(own), "old");
}

TEST_F(ChiDownload, TrackButtonOffWhenLocalRacesRateWithoutTheTable)
{
    // With this setting the track button starts disabled, and the other two downloads do not
    // re-enable it.
    writeIni({u"[BABA_DAT]"_s, u"cmp_chi_idx=1"_s});
    TfrChDtWd dlg(nullptr);
    EXPECT_FALSE(dlg.btnDwBaba->isEnabled());
    dlg.btnDwHknClick();
    dlg.btnDwShuClick();
    EXPECT_FALSE(dlg.btnDwBaba->isEnabled());
    EXPECT_TRUE(dlg.btnDwHkn->isEnabled() && dlg.btnDwShu->isEnabled());
}

TEST_F(ChiDownload, ArchiveSavedToTheDesktopByteForByte)
{
    // Since 7 and 256 share no factor, the 3000 values of char(i*7) take every byte value. A
    // text-mode or encoding change would therefore alter the saved file.
    QByteArray zip("PK\x03\x04", 4);
    for (int i = 0; i < 3000; ++i)
        zip += char(i * 7);
    serve("ch_rdt_qrv.zip", {200, zip, {{"Content-Type", "application/zip"}}, -1});
    const QString target = desktop.path() + u"Desktop/ch_rdt_qrv.zip"_s;
    TfrChDtWd dlg(nullptr);
    dlg.btnDwShuClick();
    EXPECT_EQ(lastText(), u"出走ファイルをデスクトップにダウンロードしました。\r\nファイル名： ch_rdt_qrv.zip"_s);
    EXPECT_EQ(lastIcon(), MsgIcon::Information);
    EXPECT_EQ(bytes(target), zip);
    // Only the archive is on the desktop, so no temporary file is left there.
    EXPECT_EQ(QDir(desktop.path() + u"Desktop"_s).entryList(QDir::Files), QStringList{u"ch_rdt_qrv.zip"_s});
}

// A download the disk refused gives the save's reason in place of the hint to check the
// connection: a refused file sync leaves the old file, a refused folder sync after the rename the
// new one, which the disk may not keep.
TEST_F(ChiDownload, DiskFailuresGiveTheSavesReason)
{
    // One body for every name, so each fault's expected content is either "old" or this body.
    const Response body{200, "new\r\n", {}, -1};
    for (const char* name : {"babadif.csv", "chjkmei.csv", "chtrmei.csv", "ch_rdt_qrv.zip"})
        serve(name, body);
    const QString desk = desktop.path() + u"Desktop/"_s;
    const struct {
        const char* name;
        void (TfrChDtWd::*click)();
        QStringList targets;
        QString failed; // the message's first line
    } buttons[] = {
        {"track table", &TfrChDtWd::btnDwBabaClick, {gFileDir + u"babadif.csv"_s}, u"地方馬場データのダウンロードに失敗しました。"_s},
        {"names", &TfrChDtWd::btnDwHknClick, {gFileDir + u"chjkmei.csv"_s, gFileDir + u"chtrmei.csv"_s},
         u"地方補完データのダウンロードに失敗しました[騎手調教師]"_s},
        {"archive", &TfrChDtWd::btnDwShuClick, {desk + u"ch_rdt_qrv.zip"_s}, u"出走ファイルのダウンロードに失敗しました。"_s},
    };
    // A failed file sync leaves the old content. A failed folder sync comes after the rename, so
    // the new body is already in place.
    const struct {
        const char* name;
        SyncFails::What what;
        int err;
        QString reason;
        QByteArray after;
    } faults[] = {
        {"the file's sync", SyncFails::What::Files, ENOSPC, sysReason(ENOSPC), "old"},
        {"the folder's sync", SyncFails::What::Folders, EIO, folderSyncReason(EIO), body.body},
    };
    TfrChDtWd dlg(nullptr);
    for (const auto& b : buttons) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(b.name) + ", " + f.name);
            for (const QString& t : b.targets)
                put(t, "old");
            {
                // The fault covers only the first target's folder and ends when this scope closes,
                // so the checks below read the disk normally.
                const SyncFails fails(QFileInfo(b.targets[0]).path(), f.err, f.what);
                (dlg.*b.click)();
            }
            // The save's reason follows the first line after a CRLF, in place of the connection
            // hint.
            EXPECT_EQ(lastText(), b.failed + u"\r\n"_s + f.reason);
            EXPECT_EQ(lastIcon(), MsgIcon::Error);
            for (const QString& t : b.targets)
                EXPECT_EQ(bytes(t), f.after) << t.toStdString();
        }
    }
}

TEST_F(ChiDownload, RefusedConnectionFailsEveryButtonAndKeepsTargets)
{
    // The host is a port that refuses connections, so every request fails before any answer
    // arrives.
    writeIni({}, QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::closedPort()));
    const QString archive = desktop.path() + u"Desktop/ch_rdt_qrv.zip"_s;
    put(archive, "old archive");
    put(gFileDir + u"chjkmei.csv"_s, "old");
    TfrChDtWd dlg(nullptr);
    // The news also fails at construction, leaving the memo empty.
    EXPECT_TRUE(dlg.memInfo->toPlainText().isEmpty());
    dlg.btnDwShuClick();
    EXPECT_EQ(lastText(), u"出走ファイルのダウンロードに失敗しました。\r\nインターネットの接続状態を確認してください。"_s);
    dlg.btnDwBabaClick();
    EXPECT_EQ(lastIcon(), MsgIcon::Error);
    dlg.btnDwHknClick();
    EXPECT_TRUE(lastText().startsWith(u"地方補完データのダウンロードに失敗しました[騎手調教師]"_s));
    EXPECT_EQ(bytes(archive), "old archive");
    EXPECT_EQ(bytes(gFileDir + u"chjkmei.csv"_s), "old");
    // The track table never existed and the failed download does not create it.
    EXPECT_EQ(bytes(gFileDir + u"babadif.csv"_s), "<missing>");
}

} // namespace
