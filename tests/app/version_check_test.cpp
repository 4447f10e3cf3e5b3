/*
 * Tests the version-list reader, the check for a newer release and the download window against a
 * local HTTP server. The table tests call the reading functions directly and compare them with
 * expected fields. The NewVersionTest fixture starts the top window with an ini whose webhost
 * points at the server, and it redirects the desktop folder to a temporary folder. Each fixture
 * test serves a list at /quorvel/updnote.csv, then drives Chk_NewVersion, tmNVchkTimer or a
 * TfrNvDwn window, and checks the boxes recorded, the requests the server saw and the files left
 * on the desktop.
 */
#include "app_fixture.h"
#include "support/file_size_limit.h"
#include "support/http_server.h"
#include "support/together.h"

#include "app/frnvdwn.h"
#include "app/frverinfo.h"
#include "app/version_check.h"
#include "platform/shellfolder.h"
#include "project_info.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Each row pairs a raw line with the fields it must split into. Commas and blanks outside quotes
// separate fields, and a doubled quote inside quotes stands for one quote. An unclosed quote runs
// to the end of the line, a trailing comma yields a last empty field, and an empty line gives no
// fields.
TEST(VersionList, CommaTextFields)
{
    struct Case {
        QString line;
        QStringList fields;
    } cases[] = {
        {"QUORVEL,1.52,qv152.exe,2024/06/01,12.5", {"QUORVEL", "1.52", "qv152.exe", "2024/06/01", "12.5"}},
        {"  a b,c  ", {"a", "b", "c"}},                    // blanks outside quotes separate too
        {"a, ,b", {"a", "", "b"}},
        {"a,,b,", {"a", "", "b", ""}},
        {"\"Quorvel 1.52, new\",\"say \"\"hi\"\"\"", {"Quorvel 1.52, new", "say \"hi\""}},
        {"\"open", {"open"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commaTextFields(c.line), c.fields) << qPrintable(c.line);
}

// Only the first row whose first field matches the product is taken, with case and surrounding
// blanks ignored, so the later 1.53 row is skipped. Missing trailing fields come back empty, and a
// list without the row leaves every field empty.
TEST(VersionList, ProductRowAndVersionComparison)
{
    struct Case {
        QByteArray list;
        QString version, archive, date, size;
    } cases[] = {
        {"OTHER,9.99,x.exe\r\nQUORVEL,1.52,qv152.exe,2024/06/01,12.5\r\nQUORVEL,1.53,late.exe\r\n", "1.52",
         "qv152.exe", "2024/06/01", "12.5"},
        {" quorvel ,\" 1.6 \",qv16.exe\n", "1.6", "qv16.exe", "", ""},       // lower case, blanks
        {"\"QUORVEL\" 1.52 \"qv 152.exe\" 2024/06/01 3", "1.52", "qv 152.exe", "2024/06/01", "3"},
        {"OTHER,1.52,x.exe\r\n", "", "", "", ""},                            // no product row
        {"QUORVEL,1.52,\x8D\xC5\x90\x56.exe\r\n", "1.52", "最新.exe", "", ""}, // Shift-JIS
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        const VersionRow r = parseVersionList(c.list);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.archive, c.archive);
        EXPECT_EQ(r.date, c.date);
        EXPECT_EQ(r.size, c.size);
    }

    // The expected answers read the version as a decimal number. So 1.510 equals 1.51 and is not
    // newer, 1.6 is above 1.52, and 2 is newer. Text that is no number, and empty text, count as
    // not newer.
    const std::pair<const char*, bool> newer[] = {{"1.52", true}, {"1.6", true},  {"1.51", false},
                                                  {"1.510", false}, {"1.5", false}, {"abc", false},
                                                  {"", false},      {"2", true}};
    for (const auto& [v, want] : newer)
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(v)), want) << v;
}

// A zero byte anywhere in a line: the reader ends, and the version list is refused. Run in a child
// whose memory is bounded, since a reader that never moves on fills it.
TEST(VersionList, AZeroByteAtEachPlaceOfALineEndsTheReaderAndDamagesTheList)
{
    const QByteArray row = "QUORVEL,1.52,\"qv 152.exe\",2024/06/01,12.5\r\n";
    // The child gets a limit of 1 << 30 bytes (1 GiB), so a reader that keeps allocating ends only
    // the child. The lambda's return value is then read back as the child's exit status below.
    const int status = inChildWithMemoryLimit(rlim_t(1) << 30, [&] {
        // A zero outside quotes separates like a blank, and one next to a comma adds no extra
        // field. A zero inside quotes stays in the field text.
        const std::pair<QString, QStringList> blanks[] = {
            {QStringLiteral("a") + QChar(0) + "b", {"a", "b"}},
            {QStringLiteral("\"a\"") + QChar(0) + ",\"b\"", {"a", "b"}},
            {QStringLiteral("a,") + QChar(0) + ",b", {"a", "", "b"}},
            {QStringLiteral("\"a") + QChar(0) + "b\"", {QStringLiteral("a") + QChar(0) + "b"}},
        };
        for (const auto& [line, fields] : blanks)
            EXPECT_EQ(commaTextFields(line), fields);
        // The position runs from 0 to row.size() inclusive, so the zero is tried before the first
        // character, at every inner place and after the closing newline.
        for (qsizetype at = 0; at <= row.size(); ++at) {
            QByteArray damaged = row;
            damaged.insert(at, '\0');
            SCOPED_TRACE(at);
            // Each character in its field, the zero byte splitting a field at most.
            EXPECT_EQ(commaTextFields(QString::fromLatin1(damaged)).join(QString()).remove(QChar(0)),
                      QStringLiteral("QUORVEL1.52qv 152.exe2024/06/0112.5"));
            // The damaged row sits between two usable rows, yet the result must be empty and
            // flagged. So one zero byte spoils the whole list, not just its own row.
            const VersionRow r = parseVersionList("OTHER,9.99,x.exe\r\n" + damaged + "QUORVEL,1.53,late.exe\r\n");
            EXPECT_TRUE(r.damaged);
            EXPECT_TRUE(r.version.isEmpty() && r.archive.isEmpty() && r.date.isEmpty() && r.size.isEmpty());
        }
        // The same row without the zero is not flagged, so the flag comes from the zero byte
        // alone.
        EXPECT_FALSE(parseVersionList(row).damaged);
        // EXPECT failures inside the child are visible to the parent only through this nonzero
        // exit status.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST(VersionList, JVLinkVersionAndArchiveNames)
{
    // Four digits split as two, one and one, so 0490 gives 4.9.0 and 1234 gives 12.3.4. A
    // non-digit or missing part shows as 0, as 0x9z and the empty text show.
    const std::pair<const char*, const char*> versions[] = {
        {"0490", "4.9.0"}, {"0512", "5.1.2"}, {"1234", "12.3.4"}, {"0x9z", "0.9.0"}, {"", "0.0.0"}};
    for (const auto& [v, shown] : versions)
        EXPECT_EQ(jvLinkVersionText(QString::fromLatin1(v)), QString::fromLatin1(shown)) << v;

    // After trimming, only the last path part is kept, split at both / and \. A result of ., ..,
    // nothing, or a name holding a zero character becomes empty.
    const std::pair<QString, QString> names[] = {
        {" qv152.exe ", "qv152.exe"}, {"../../evil.exe", "evil.exe"}, {"..\\..\\Windows\\evil.exe", "evil.exe"},
        {"/etc/passwd", "passwd"},    {"", ""},                       {".", ""},
        {"..", ""},                   {"dir/..", ""},                 {"dir/", ""},
        {QStringLiteral("a") + QChar(0) + "b", ""}};
    for (const auto& [name, plain] : names)
        EXPECT_EQ(plainArchiveName(name), plain) << qPrintable(name);
}

TEST(VersionList, JVLinkVersionInTheVersionWindow)
{
    // Set before the window is built, because the label already shows it converted by the
    // four-digit rule right after construction.
    gJVLinkVer = QStringLiteral("0490");
    TfrVerInfo w(nullptr);
    EXPECT_EQ(w.objectName(), QStringLiteral("frVerInfo"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(w.stxtAppTitle->text(), QStringLiteral("Quorvel for JRA-VAN Data Lab."));
    EXPECT_EQ(w.stxtAppVer->text(), QStringLiteral("Version " QV_VERSION));
    EXPECT_EQ(w.stxtStdVer->text(), QStringLiteral("2021/05/03 版"));
    EXPECT_EQ(w.stxtJVver->text(), QStringLiteral("4.9.0"));
}

// The top window started on a program folder whose web host is a local server, and a desktop
// in a temporary folder.
class NewVersionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The webhost entry sends every request the checks make to the local server.
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "[APP_SET]", "webhost=" + server.url()});
        // Downloads land in the temporary desktop folder. TearDown clears this override with an
        // empty path.
        overrideSpecialFolder(kDesktopFolder, desktop.path());
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        overrideSpecialFolder(kDesktopFolder, {});
        AppTest::TearDown();
    }
    // Replaces the server's answer at the list path, so a test can change the list between checks.
    void list(const QByteArray& text) { server.serve("/quorvel/updnote.csv", {200, text, {}, -1}); }
    // Each request as method and path, in the order the server recorded them.
    QStringList requested() const
    {
        QStringList out;
        for (const TestHttpServer::Request& r : server.requests())
            out << QString::fromLatin1(r.method + ' ' + r.path);
        return out;
    }
    // The check's temporary copy of the list; every test expects it to be gone afterwards.
    bool vchktmpLeft() const { return QFileInfo::exists(home.file("vchktmp.csv")); }
    QByteArray desktopFile(const QString& name) const
    {
        QFile f(desktop.file(name));
        // An absent file reads as <missing>, which no expected content equals.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Files and folders alike, so a leftover partial file or folder would show up.
    QStringList desktopEntries() const { return QDir(desktop.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    TestHttpServer server;
    TempDir desktop;
};

TEST_F(NewVersionTest, StartUpCheckAsksOnlyForANewerVersion)
{
    // The counter rises each time a TfrNvDwn window is opened.
    int* downloads = countOpenings(QStringLiteral("TfrNvDwn"));
    list("QUORVEL,1.52,qv152.exe,2024/06/01,12.5\r\n");
    boxes.setAnswer(QMessageBox::Yes);
    // With the answer Yes, the one question box leads to exactly one download window.
    top->Chk_NewVersion();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Quorvel Ver." QV_VERSION));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Quorvelの最新バージョン [1.52] が公開されています\r\nダウンロード画面を開きますか？"));
    EXPECT_EQ(*downloads, 1);
    EXPECT_FALSE(vchktmpLeft());

    // With No, the box is shown again on a second check, but no window opens.
    boxes.setAnswer(QMessageBox::No);
    top->Chk_NewVersion();
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(*downloads, 1);

    // Silent: the same version, a row without an archive, a damaged list, no list, no server.
    boxes.clear();
    // The lists are 1.510, which equals the running version, then a row without an archive field,
    // then a zero byte inside the quoted archive name. None may show a box.
    for (const QByteArray& text : {QByteArray("QUORVEL,1.510,qv151.exe\r\n"), QByteArray("QUORVEL,1.6\r\n"),
                                   QByteArray(QByteArray("QUORVEL,1.52,\"qv1") + '\0' + "52.exe\"\r\n")}) {
        list(text);
        top->Chk_NewVersion();
    }
    // A 404 answer and then a webhost on a closed port cover a missing list and an unreachable
    // server.
    server.serve("/quorvel/updnote.csv", {404, "no", {}, -1});
    top->Chk_NewVersion();
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "[APP_SET]",
              QStringLiteral("webhost=http://127.0.0.1:%1").arg(TestHttpServer::closedPort())});
    top->Chk_NewVersion();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(vchktmpLeft());
    EXPECT_EQ(*downloads, 1);
}

TEST_F(NewVersionTest, TimerRunsTheCheckOnceWhenSwitchedOn)
{
    list("QUORVEL,1.52,qv152.exe\r\n");
    boxes.setAnswer(QMessageBox::No);
    // gUpdChk switches the timer check on. The second tick must make no further request, so the
    // check runs once.
    gUpdChk = true;
    show();
    top->tmNVchkTimer();
    top->tmNVchkTimer();
    EXPECT_EQ(requested(), QStringList{"GET /quorvel/updnote.csv"});
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(NewVersionTest, DownloadWindowShowsTheListedVersion)
{
    struct Case {
        QByteArray list; // empty: no list on the server
        QString newVer, newUpd, size, msg;
        bool download;
    } cases[] = {
        {"QUORVEL,1.52,qv152.exe,2024/06/01,12.5\r\n", "1.52", "2024/06/01", "12.5",
         "Quorvelの最新版が公開されています。", true},
        {"QUORVEL,1.51,qv151.exe,2021/05/03,11.0\r\n", "1.51", "2021/05/03", "11.0", "現在ご利用のQuorvelは最新版です。",
         false},
        {"OTHER,1.52,qv152.exe,2024/06/01,12.5\r\n", "", "", "", "", false},
        {{}, "", "", "", "接続エラーです。サポートサイトを閲覧することができるか、ご確認ください。", false},
        {QByteArray("QUORVEL,1.52,\"qv1") + '\0' + "52.exe\",2024/06/01,12.5\r\n", "", "", "",
         "最新版の情報が壊れているため、確認できません。しばらくしてから、もう一度お試しください。", false},
    };
    // Each case builds a fresh window, which has already fetched the list by the time its labels
    // are read. The Download button is enabled only for a newer version.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        // An empty list in the table stands for a 404 answer, which gives the connection-error
        // text.
        if (c.list.isEmpty())
            server.serve("/quorvel/updnote.csv", {404, "no", {}, -1});
        else
            list(c.list);
        TfrNvDwn w(top.get());
        EXPECT_EQ(w.objectName(), QStringLiteral("frNvDwn"));
        EXPECT_EQ(w.stxtNowVer->text(), QStringLiteral(QV_VERSION));
        EXPECT_EQ(w.stxtNowUpd->text().size(), 19); // yyyy-MM-dd HH:mm:ss
        EXPECT_EQ(w.stxtNewVer->text(), c.newVer);
        EXPECT_EQ(w.stxtNewUpd->text(), c.newUpd);
        EXPECT_EQ(w.stxtSize->text(), c.size);
        EXPECT_EQ(w.stxtMsg->text(), c.msg);
        EXPECT_EQ(w.btnDownload->isEnabled(), c.download);
        EXPECT_TRUE(w.btnClose->isEnabled());
        // The window opens 100 right and 80 down from the top window's corner.
        EXPECT_EQ(w.pos(), top->geometry().topLeft() + QPoint(100, 80));
        EXPECT_FALSE(vchktmpLeft());
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(NewVersionTest, DownloadStoresTheArchiveOnTheDesktop)
{
    // The progress bar's maximum is checked against these 200000 bytes.
    const QByteArray archive(200000, '\x5a');
    list("QUORVEL,1.52,qv152.exe,2024/06/01,0.2\r\n");
    server.serve("/files/qv152.exe", {200, archive, {}, -1});
    // The listed path redirects, so the download must follow the redirect to get the archive.
    server.redirect("/quorvel/qv152.exe", "/files/qv152.exe");
    TfrNvDwn w(top.get());
    w.show();
    w.btnDownloadClick();

    EXPECT_EQ(desktopFile("qv152.exe"), archive);
    EXPECT_EQ(desktopEntries(), QStringList{"qv152.exe"});
    // mid(1) skips the list request made when the window was built. The archive URL is asked with
    // HEAD before GET, and each request follows the redirect.
    EXPECT_EQ(requested().mid(1), (QStringList{"HEAD /quorvel/qv152.exe", "HEAD /files/qv152.exe",
                                              "GET /quorvel/qv152.exe", "GET /files/qv152.exe"}));
    EXPECT_EQ(server.requests().last().headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());
    EXPECT_EQ(w.ProgressBar1->maximum(), archive.size());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("ダウンロードが終了しました。\r\n最新版の更新は、Quorvelを終了させてから、\r\n"
                             "ダウンロードした自己解凍ファイル[qv152.exe]を\r\n実行してください。"));
    // A finished download closes the window with Accepted.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(NewVersionTest, FailedDownloadsLeaveTheDesktopAsItWas)
{
    struct Case {
        QByteArray name;     // archive name in the list
        TestHttpServer::Response answer;
        QString text;        // the box
        rlim_t sizeLimit = 0; // none
    } cases[] = {
        {"qv152.exe", {404, "no", {}, -1}, "ダウンロードに失敗しました。"},
        {"qv152.exe", {500, "no", {}, -1}, "ダウンロードに失敗しました。"},
        {"qv152.exe", {200, "part of it", {}, 90000}, "ダウンロードに失敗しました。"}, // broken transfer
        {"qv152.exe", {200, QByteArray(3000, 'x'), {}, -1}, "ダウンロードに失敗しました。", 1000}, // as on a full disk
        {"..", {200, "x", {}, -1}, "ダウンロードに失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + std::to_string(c.answer.status));
        {
            // Each case starts with a qv152.exe holding "earlier". A failed download must leave
            // that content unchanged and no other file beside it.
            QFile f(desktop.file("qv152.exe"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("earlier");
        }
        // The name .. reduces to an empty plain name, and that case must fail with the same box.
        list("QUORVEL,1.52," + c.name + ",2024/06/01,0.1\r\n");
        server.serve("/quorvel/" + c.name, c.answer);
        TfrNvDwn w(top.get());
        boxes.clear();
        {
            // The size limit covers only the click. Writing the 3000-byte answer then fails at
            // 1000 bytes, while the checks after the block run without a limit.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            w.btnDownloadClick();
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.shown()[0].text, c.text);
        EXPECT_EQ(desktopFile("qv152.exe"), "earlier");
        EXPECT_EQ(desktopEntries(), QStringList{"qv152.exe"});
        // Both buttons are usable again after a failure, so the user can try again.
        EXPECT_TRUE(w.btnDownload->isEnabled());
        EXPECT_TRUE(w.btnClose->isEnabled());
    }
}

TEST_F(NewVersionTest, ArchiveInUseIsNotTouched)
{
    list("QUORVEL,1.52,qv152.exe,2024/06/01,0.1\r\n");
    server.serve("/quorvel/qv152.exe", {200, "new archive", {}, -1});
    const QString target = desktop.file("qv152.exe");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // A shared flock taken without blocking marks the file as open elsewhere. The download must
    // notice this and stop before any GET of the archive.
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0); // another program holds it
    TfrNvDwn w(top.get());
    w.btnDownloadClick();
    ::close(fd);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, target + QStringLiteral("\r\nこのファイルは別のアプリケーションで開かれているため、\r\n"
                                                             "ダウンロードを中止しました。"));
    EXPECT_EQ(desktopFile("qv152.exe"), "earlier");
    EXPECT_FALSE(requested().contains("GET /quorvel/qv152.exe"));
}

TEST_F(NewVersionTest, HostileArchiveNameStaysOnTheDesktop)
{
    // Only the last part of the listed name is requested from the server and written, inside the
    // desktop folder.
    list("QUORVEL,1.52,../../evil.exe,2024/06/01,0.1\r\n");
    server.serve("/quorvel/evil.exe", {200, "archive", {}, -1});
    TfrNvDwn w(top.get());
    w.btnDownloadClick();
    EXPECT_EQ(desktopEntries(), QStringList{"evil.exe"});
    EXPECT_EQ(desktopFile("evil.exe"), "archive");
    EXPECT_FALSE(QFileInfo::exists(desktop.path() + "../../evil.exe"));
    EXPECT_TRUE(requested().contains("GET /quorvel/evil.exe"));
}

} // namespace
