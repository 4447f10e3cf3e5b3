// The export dialog design through the CSV dialog: race fields, the save dialog's start, the
// remembered keys, the in-use refusal, cancel, a failed write; the HTML dialog's open box; the
// top window's command.
#include "app/frtop.h"
#include "app/globals.h"
#include "card_fixture.h"
#include "export/ui/csvwrite.h"
#include "export/ui/htmwrite.h"
#include "export/ui/pdfwrite.h"
#include "export/ui/export_windows.h"
#include "platform/foldersync.h"
#include "platform/inifile.h"
#include "platform/sysreason.h"
#include "platform/ui/msgbox.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/marks.h"
#include "support/scripted_jvlink.h"
#include "support/stand_in_opener.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"
#include "support/user_home.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Every test runs with gExeDir pointing at a temporary folder and with a two-runner card. The save
// dialog is answered from a queue, and the file opener records paths instead of launching
// anything.
class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldExeDir = gExeDir;
        gExeDir = home.path();
        // The user's documents folder named as a Japanese desktop names it.
        user.setDocuments(QStringLiteral("書類"), true);
        card.runner(1, "01", "◎", "", "ドウデュース", "57", "3.5", "98");
        card.runner(2, "02", "", "○", "タスティエーラ", "57", "--", "--");
        // Each request is recorded, and the next queued answer is returned. Once the queue is
        // empty the hook returns an empty string, which the dialog takes as cancel.
        ExportDialog::saveDialogHook = [this](const ExportDialog::SaveRequest& r) {
            requests << r;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        // The program's opener is kept so that TearDown can restore it and one test can wrap it.
        realOpener = ExportDialog::fileOpener;
        ExportDialog::fileOpener = [this](const QString& p, std::function<void(bool)> ended) {
            opened << p;
            ended(openSucceeds);
        };
    }
    void TearDown() override
    {
        ExportDialog::fileOpener = realOpener;
        ExportDialog::saveDialogHook = nullptr;
        gExeDir = m_oldExeDir;
    }
    // Reads one key of the FILE_OUT section straight from the settings file, so tests check what
    // the dialog stored there.
    QString key(const char* name) const
    {
        return IniFile(settingsFilePath()).readString(QStringLiteral("FILE_OUT"), QString::fromLatin1(name));
    }
    // One click on "ファイル出力" answered with path (empty: cancel).
    void exportTo(ExportDialog& dlg, const QString& path)
    {
        // The answer must be queued before the click, because the hook is called while the click
        // is being handled.
        answers << path;
        dlg.btnFnSet->click();
    }

    TempDir home;
    TempDir out;
    UserHome user;
    TestCard card{2};
    MessageBoxInterceptor boxes;
    QList<ExportDialog::SaveRequest> requests;
    QStringList answers;
    // The files the dialogs opened after writing them, and whether opening works.
    QStringList opened;
    bool openSucceeds = true;
    decltype(ExportDialog::fileOpener) realOpener; // the program's own

private:
    QString m_oldExeDir;
};

// The owner gets a fixed geometry so that the dialog's expected position does not depend on the
// screen. Each pass rebuilds the dialog after changing gShuLblHTime.
TEST_F(ExportDialogTest, ShowsTheRaceOfTheHandOver)
{
    QWidget owner;
    owner.setGeometry(120, 80, 800, 600);
    const struct {
        const char* time;
        const char* shown;
    } times[] = {{"15：40", "15:40"}, {"--：--", "--:--"}};
    for (const auto& t : times) {
        // The full-width colon in the stored time, including the "--：--" placeholder, must be
        // shown as an ASCII colon.
        gShuLblHTime = QString::fromUtf8(t.time);
        TfrCsvWrite dlg(&owner);
        EXPECT_EQ(dlg.objectName(), QStringLiteral("frCsvWrite"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("出馬表をCSV出力"));
        EXPECT_EQ(dlg.size(), QSize(403, 124));
        EXPECT_EQ(dlg.pos(), QPoint(320, 280));
        EXPECT_EQ(dlg.stxtRDate->text(), QStringLiteral("20240526"));
        EXPECT_EQ(dlg.stxtCrs->text(), QStringLiteral("東京"));
        EXPECT_EQ(dlg.stxtRnum->text(), QStringLiteral("11"));
        EXPECT_EQ(dlg.stxtRName->text(), QStringLiteral("東京優駿"));
        EXPECT_EQ(dlg.lbl_RcTime->text(), QString::fromUtf8(t.shown));
        EXPECT_EQ(dlg.lbl_RcDist->text(), QStringLiteral("芝2400m"));
        EXPECT_EQ(dlg.lbl_RcBiko->text(), QStringLiteral("３歳オープン (国際)(指定) 定量"));
        EXPECT_TRUE(dlg.stxtFileName->text().isEmpty());
        // Without a title-bar close button, btnClose is the only way the dialog is closed.
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(dlg.btnFnSet->isDefault());
    }
}

TEST_F(ExportDialogTest, RemembersTheFolderAndFileOfTheLastExport)
{
    const QString first = out.file("first.csv");
    {
        TfrCsvWrite dlg(nullptr);
        exportTo(dlg, first);
        // Each click on btnFnSet asks the save hook exactly once, so the request index tracks the
        // number of clicks.
        ASSERT_EQ(requests.size(), 1);
        // First use: the documents folder, the race's name.
        EXPECT_EQ(requests[0].folder, user.folder(QStringLiteral("書類")));
        EXPECT_EQ(requests[0].fileName, QStringLiteral("20240526東京11R.csv"));
        EXPECT_EQ(requests[0].objectName, QStringLiteral("svDlgCSVFile"));
        EXPECT_EQ(requests[0].title, QStringLiteral("出力ファイル名の設定"));
        EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("csv"));
        EXPECT_EQ(requests[0].filter, QStringLiteral("CSVファイル (*.csv)"));
        EXPECT_EQ(dlg.stxtFileName->text(), first);
        EXPECT_TRUE(fileBytes(first).startsWith(cp932::encode(QStringLiteral("馬番,PC,US,"))));
        // After a successful write both the folder and the full file path are stored, and the
        // progress bar ends at the runner count, 2.
        EXPECT_EQ(key("csv_dir"), out.path());
        EXPECT_EQ(key("csv_sfile"), first);
        EXPECT_EQ(dlg.ProgressBar1->maximum(), 2);
        EXPECT_EQ(dlg.ProgressBar1->value(), 2);
        EXPECT_TRUE(dlg.btnFnSet->isEnabled() && dlg.btnClose->isEnabled());
        EXPECT_TRUE(boxes.shown().isEmpty());

        // The next export of the same dialog starts where the last one went.
        exportTo(dlg, out.file("second.csv"));
        // The stored folder is offered without the last character that out.path() carries, and the
        // remembered file is offered by name only.
        EXPECT_EQ(requests[1].folder, out.path().chopped(1));
        EXPECT_EQ(requests[1].fileName, QStringLiteral("first.csv"));
    }
    // So does a later dialog.
    TfrCsvWrite later(nullptr);
    // A cancelled click still makes a request. A fresh dialog therefore starts from what the
    // earlier dialog stored.
    exportTo(later, QString());
    EXPECT_EQ(requests[2].folder, out.path().chopped(1));
    EXPECT_EQ(requests[2].fileName, QStringLiteral("second.csv"));
    EXPECT_EQ(key("csv_sfile"), out.file("second.csv"));

    // A remembered folder that is gone: the documents folder again.
    ASSERT_TRUE(QDir(out.path()).removeRecursively());
    // The stored folder no longer exists, so the request falls back to the documents folder but
    // keeps the remembered file name.
    exportTo(later, QString());
    EXPECT_EQ(requests[3].folder, user.folder(QStringLiteral("書類")));
    EXPECT_EQ(requests[3].fileName, QStringLiteral("second.csv"));

    // So for a dialog whose own last file's folder went: that file's name, not its path.
    ASSERT_TRUE(QDir().mkpath(out.path()));
    TfrCsvWrite again(nullptr);
    exportTo(again, out.file("third.csv"));
    ASSERT_TRUE(QDir(out.path()).removeRecursively());
    exportTo(again, QString());
    // Six clicks were made in all, so six requests must be recorded, including the cancelled ones.
    ASSERT_EQ(requests.size(), 6);
    EXPECT_EQ(requests[5].folder, user.folder(QStringLiteral("書類")));
    EXPECT_EQ(requests[5].fileName, QStringLiteral("third.csv"));
}

TEST_F(ExportDialogTest, TheFirstSaveStartsInTheUsersDocumentsWithTheRacesName)
{
    const struct {
        const char* documents; // the folder user-dirs.dirs names; empty: no such line
        bool made;
        const char* raceLabel;
        ExportKind kind;
        const char* folder; // under the user's home; empty: the home itself
        const char* name;
    } cases[] = {
        {"書類", true, "東京11R", ExportKind::Csv, "書類", "20240526東京11R.csv"},
        {"書類", false, "東京11R", ExportKind::Pdf, "", "20240526東京11R.pdf"},
        {"", true, "中山 1R", ExportKind::Htm, "Documents", "20240526中山01R.html"},
        {"", false, "阪神12R", ExportKind::Csv, "", "20240526阪神12R.csv"},
    };
    // Every case cancels, so the writer is never meant to run and does nothing.
    auto writer = [](const ExportJob&, const QString&) {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.setDocuments(QString::fromUtf8(c.documents), c.made);
        gShuLblRaceNum = QString::fromUtf8(c.raceLabel);
        // The generic dialog is built from a format and a writer, the same way the typed dialogs
        // are.
        ExportDialog dlg(nullptr, exportFormat(c.kind), writer);
        requests.clear();
        exportTo(dlg, QString());
        ASSERT_EQ(requests.size(), 1);
        // An empty folder in the table means the user's home. This covers both a documents line
        // naming a folder that was not made and having no documents line at all.
        EXPECT_EQ(requests[0].folder, *c.folder ? user.folder(QString::fromUtf8(c.folder)) : user.home());
        // Race labels are padded into the name. Worked example: "中山 1R" becomes
        // "20240526中山01R.html".
        EXPECT_EQ(requests[0].fileName, QString::fromUtf8(c.name));
        EXPECT_TRUE(dlg.stxtFileName->text().isEmpty());
    }
}

TEST_F(ExportDialogTest, AWrittenFileThatCannotBeOpenedSaysSo)
{
    // This writer only creates an empty file, so what is tested is the opening step after the
    // write.
    auto writer = [](const ExportJob&, const QString& name) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly))
            throw ExportError(f.errorString());
    };
    // The program's own opener, told when it has answered.
    bool answered = false;
    // The real opener is wrapped so that answered becomes true only after the dialog's own ended
    // handler has run. The wait below therefore covers the message box too.
    ExportDialog::fileOpener = [&](const QString& path, std::function<void(bool)> ended) {
        realOpener(path, [&answered, ended](bool opened) {
            ended(opened);
            answered = true;
        });
    };
    const struct {
        const char* what;
        StandInOpener::End end;
        bool opens;
    } openers[] = {{"an opener that opens it", {0}, true},
                   {"an opener without a program for it", {3}, false},
                   {"no opener", {}, false}};
    for (const auto& o : openers) {
        SCOPED_TRACE(o.what);
        const StandInOpener opener(o.end);
        answered = false;
        boxes.clear();
        ExportDialog dlg(nullptr, exportFormat(ExportKind::Htm), writer);
        dlg.htmOpen->setChecked(true);
        // A name with a space checks that the path reaches the opener and the message intact.
        const QString page = out.file(QStringLiteral("カード 1.html"));
        exportTo(dlg, page);
        // Bounded only so that a dialog that never asks fails here rather than at ctest's limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 300000));
        if (o.opens) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
            EXPECT_TRUE(boxes.shown()[0].text.startsWith(page + QStringLiteral("\r\nファイルを開けませんでした。")))
                << boxes.shown()[0].text.toStdString();
        }
        // The checkbox stays enabled whether opening worked or not, so the user can try again.
        EXPECT_TRUE(dlg.htmOpen->isEnabled());
    }
}

// The marks a card could not write are told once the file is written, each once: the CSV card is
// Shift-JIS and leaves out every mark it lacks; the PDF card draws those from the faces it embeds
// and leaves out only a mark no face holds.
TEST_F(ExportDialogTest, AnExportSaysWhichMarksItCouldNotWrite)
{
    // U+10FFFD is the mark that, as the comment above says, no embedded face holds.
    const QString none = QString::fromUcs4(U"\U0010FFFD");
    card.runner(1, "01", "✓", "❌", "ドウデュース", "57", "3.5", "98");
    card.runner(2, "02", "✓", "\U0010FFFD", "ｼﾝﾊﾞ", "56", "--", "--");
    struct Case {
        std::function<std::unique_ptr<ExportDialog>()> dialog;
        const char* file;
        QString told;
    };
    // The CSV dialog reports all three marks, while the PDF and HTML dialogs report only U+10FFFD.
    const Case cases[] = {
        {[] { return std::make_unique<TfrCsvWrite>(nullptr); }, "card.csv",
         marksNotWrittenText(out.file("card.csv"), {QStringLiteral("✓"), QStringLiteral("❌"), none})},
        {[] { return std::make_unique<TfrPdfWrite>(nullptr); }, "card.pdf", marksNotDrawnText(out.file("card.pdf"), {none})},
        {[] { return std::make_unique<TfrHtmWrite>(nullptr); }, "card.html", marksNotDrawnText(out.file("card.html"), {none})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        const std::unique_ptr<ExportDialog> dlg = c.dialog();
        const QString path = out.file(QString::fromLatin1(c.file));
        exportTo(*dlg, path);
        EXPECT_TRUE(QFileInfo::exists(path));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
        EXPECT_EQ(boxes.shown()[0].text, c.told);
    }
    // The HTML card leaves that mark's cell blank, as the PDF card does, and keeps the others.
    QFile html(out.file("card.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    // The decimal references are the marks' code points: 10003 is U+2713 ✓, 10060 is U+274C ❌, and
    // 1114109 is U+10FFFD.
    EXPECT_TRUE(page.contains("&#10003;") && page.contains("&#10060;"));
    EXPECT_FALSE(page.contains("&#1114109;"));
}

TEST_F(ExportDialogTest, CancelWritesNothing)
{
    // A preset folder shows that cancel neither clears it nor stores a file path.
    ASSERT_TRUE(Wrt_Ini_Str(QStringLiteral("FILE_OUT"), QStringLiteral("csv_dir"), out.path()));
    TfrCsvWrite dlg(nullptr);
    exportTo(dlg, QString());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(key("csv_dir"), out.path());
    EXPECT_TRUE(key("csv_sfile").isEmpty());
    EXPECT_TRUE(dlg.stxtFileName->text().isEmpty());
}

TEST_F(ExportDialogTest, RefusesAFileHeldByAnotherProgram)
{
    TfrCsvWrite dlg(nullptr);
    const QString before = out.file("before.csv");
    exportTo(dlg, before);
    const QString held = out.file("held.csv");
    {
        QFile f(held);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("held\r\n");
    }
    // An exclusive non-blocking flock on a separate descriptor stands for another program holding
    // the file. It is released only after the export attempt.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    exportTo(dlg, held);
    ::close(fd);

    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(boxes.shown()[0].text,
              held + QStringLiteral("\r\nこのファイルは別のアプリケーションで開かれているため、\r\nCSVデータの出力を中止します。"));
    // The refused export must leave the held file's bytes alone. The remembered path and the shown
    // name stay at the last successful export.
    EXPECT_EQ(fileBytes(held), QByteArray("held\r\n"));
    EXPECT_EQ(key("csv_sfile"), before);
    EXPECT_EQ(dlg.stxtFileName->text(), before);
}

TEST_F(ExportDialogTest, AFailedWriteShowsTheErrorAndKeepsTheOldFile)
{
    // Forty runners make the card larger than the 1024-byte limit, while the settings write still
    // fits under it.
    TestCard big(40);
    for (int r = 1; r <= 40; ++r)
        big.runner(r, "01", "◎", "", "ドウデュース", "57", "3.5", "98");
    const QString path = out.file("card.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    TfrCsvWrite dlg(nullptr);
    {
        FileSizeLimit limit(1024); // the settings still fit, the card does not
        exportTo(dlg, path);
    }
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(path + QStringLiteral("\r\nファイルに書き込めませんでした。\r\n")))
        << boxes.shown()[0].text.toStdString();
    // Adding 20 to the path length requires more text than the path and the fixed line, which
    // shows that a reason was appended.
    EXPECT_GT(boxes.shown()[0].text.size(), path.size() + 20); // the error itself follows
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(sysReason(EFBIG))) // it says why, in Japanese
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(fileBytes(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.csv")});
    EXPECT_TRUE(dlg.btnFnSet->isEnabled() && dlg.btnClose->isEnabled());
    EXPECT_EQ(key("csv_sfile"), path); // remembered before the write
}

// A device that refuses the data only at the sync (a full thin disk, a quota): each export says
// why in Japanese and leaves the older file whole. One that fails as the rename is written (at the
// folder's sync) says why too, the new file in place but maybe not kept. An export that says
// nothing is on the disk: a device stopped right after it holds the new file.
TEST_F(ExportDialogTest, AnExportTheDiskRefusesAtASyncSaysWhy)
{
    // The PDF and HTML cards read gDataDir, so it points at an empty store here and is restored at
    // the end.
    const QString oldDataDir = gDataDir;
    gDataDir = home.file(QStringLiteral("data/")); // an empty store
    const struct {
        const char* file;
        std::function<std::unique_ptr<ExportDialog>()> dialog;
    } kinds[] = {
        {"card.csv", [] { return std::make_unique<TfrCsvWrite>(nullptr); }},
        {"card.html", [] { return std::make_unique<TfrHtmWrite>(nullptr); }},
        {"card.pdf", [] { return std::make_unique<TfrPdfWrite>(nullptr); }},
    };
    const struct {
        const char* what;
        std::optional<SyncFails::What> fails; // none: a device stopped right after the export
        int err;
        QString reason; // empty: no box
    } faults[] = {
        {"the file's sync", SyncFails::What::Files, ENOSPC, sysReason(ENOSPC)},
        {"the folder's sync", SyncFails::What::Folders, EIO, folderSyncReason(EIO)},
        {"stopped after the export", std::nullopt, 0, QString()},
    };
    for (const auto& k : kinds) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(k.file) + ", " + f.what);
            const QString path = out.file(QString::fromLatin1(k.file));
            ASSERT_TRUE(writeFileBytes(path, "older\r\n"));
            const std::unique_ptr<ExportDialog> dlg = k.dialog();
            // Only the HTML dialog has htmOpen; the other dialogs leave it null.
            if (dlg->htmOpen)
                dlg->htmOpen->setChecked(true); // the older file must not be opened as the export
            boxes.clear();
            opened.clear();
            {
                // RenamesWatched notes renames in the output folder that are not followed by a
                // sync. SyncFails makes the chosen kind of sync fail with err.
                const RenamesWatched watched(out.path());
                std::optional<SyncFails> fails;
                if (f.fails)
                    fails.emplace(out.path(), f.err, *f.fails);
                exportTo(*dlg, path);
                if (fails)
                    EXPECT_GT(fails->refused(), 0);
                else
                    EXPECT_TRUE(watched.unsynced().isEmpty()) << watched.unsynced().join(u' ').toStdString();
            }
            if (f.reason.isEmpty()) {
                EXPECT_TRUE(boxes.shown().isEmpty());
                // With no box shown, the HTML dialog must open exactly the new file once, and the
                // other dialogs open nothing.
                EXPECT_EQ(opened, dlg->htmOpen ? QStringList{path} : QStringList());
            } else {
                ASSERT_EQ(boxes.shown().size(), 1);
                EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
                EXPECT_EQ(boxes.shown()[0].text, path + QStringLiteral("\r\nファイルに書き込めませんでした。\r\n") + f.reason);
                EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
            }
            // The older bytes survive only when the file's own sync fails. A failed folder sync
            // leaves the new file in place.
            EXPECT_EQ(fileBytes(path) == QByteArray("older\r\n"), f.fails == SyncFails::What::Files);
            EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(k.file)});
            EXPECT_TRUE(dlg->btnFnSet->isEnabled() && dlg->btnClose->isEnabled());
            // Removing the file lets the next case start again from writing "older".
            QFile::remove(path);
        }
    }
    gDataDir = oldDataDir;
}

// Three clicks are made in turn: the first with the box unchecked, the second checked but
// cancelled, and the third checked and answered. Only the third may open the page.
TEST_F(ExportDialogTest, TheHtmlDialogOpensTheWrittenFileWhenAsked)
{
    auto writer = [](const ExportJob&, const QString& name) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly))
            throw ExportError(f.errorString());
    };
    ExportDialog dlg(nullptr, exportFormat(ExportKind::Htm), writer);
    ASSERT_NE(dlg.htmOpen, nullptr);
    EXPECT_FALSE(dlg.htmOpen->isChecked());
    const QString page = out.file("card.html");
    answers << page;
    dlg.btnFnSet->click();
    dlg.htmOpen->setChecked(true);
    answers << QString();
    dlg.btnFnSet->click();
    answers << page;
    dlg.btnFnSet->click();
    EXPECT_EQ(opened, QStringList{page});
    EXPECT_TRUE(dlg.htmOpen->isEnabled());
    EXPECT_EQ(key("htm_sfile"), page);

    // A CSV dialog has no open box at all.
    EXPECT_EQ(TfrCsvWrite(nullptr).htmOpen, nullptr);
}

TEST_F(ExportDialogTest, TheMenuCommandOpensTheDialogModally)
{
    TfrTop top(std::make_unique<ScriptedJVLink>());
    registerExportWindows();
    bool seen = false;
    // A zero-delay timer runs inside the modal loop that trigger starts. It checks the global
    // frCsvWrite there and closes the dialog so that trigger can return.
    QTimer::singleShot(0, [&] {
        seen = frCsvWrite && frCsvWrite->isModal() && frCsvWrite->parentWidget() == &top;
        if (frCsvWrite)
            frCsvWrite->btnClose->click();
    });
    top.menuItem(QStringLiteral("mnuCsvOut"))->trigger();
    EXPECT_TRUE(seen);
    // Once the modal dialog has closed, the global pointer must be reset.
    EXPECT_EQ(frCsvWrite, nullptr);
    // The opener that registerExportWindows installed is cleared so later tests start without it.
    TfrTop::setWindowOpener(QStringLiteral("TfrCsvWrite"), nullptr);
}

TEST_F(ExportDialogTest, ThePdfAndHtmlDialogsWriteTheirFiles)
{
    const QString oldDataDir = gDataDir;
    gDataDir = home.file(QStringLiteral("data/")); // an empty store

    TfrPdfWrite pdf(nullptr);
    EXPECT_EQ(pdf.objectName(), QStringLiteral("frPdfWrite"));
    EXPECT_EQ(pdf.windowTitle(), QStringLiteral("出馬表をPDF出力"));
    const QString pdfPath = out.file("card.pdf");
    exportTo(pdf, pdfPath);
    EXPECT_EQ(requests.last().objectName, QStringLiteral("SaveDialog1"));
    EXPECT_EQ(requests.last().filter, QStringLiteral("PDFファイル (*.pdf)"));
    // Both files are checked only by their leading bytes. The keys stored and the open call show
    // that each dialog finished its full path.
    EXPECT_TRUE(fileBytes(pdfPath).startsWith("%PDF-1.2 \r\n"));
    EXPECT_EQ(key("pdf_sfile"), pdfPath);
    EXPECT_EQ(pdf.ProgressBar1->maximum(), 2);
    EXPECT_TRUE(pdf.btnFnSet->isEnabled() && pdf.btnClose->isEnabled());

    TfrHtmWrite htm(nullptr);
    EXPECT_EQ(htm.objectName(), QStringLiteral("frHtmWrite"));
    EXPECT_EQ(htm.windowTitle(), QStringLiteral("出馬表をHTML出力"));
    ASSERT_NE(htm.htmOpen, nullptr);
    htm.htmOpen->setChecked(true);
    const QString htmPath = out.file("card.html");
    exportTo(htm, htmPath);
    EXPECT_TRUE(fileBytes(htmPath).startsWith("<!DOCTYPE html>\r\n<html>\r\n"));
    EXPECT_EQ(key("htm_sfile"), htmPath);
    EXPECT_EQ(opened, QStringList{htmPath});
    EXPECT_TRUE(boxes.shown().isEmpty());

    gDataDir = oldDataDir;
}

TEST_F(ExportDialogTest, ThePdfAndHtmlMenuCommandsOpenTheirDialogs)
{
    TfrTop top(std::make_unique<ScriptedJVLink>());
    registerExportWindows();
    const struct {
        const char* command;
        const char* className;
        ExportDialog* (*form)();
    } commands[] = {
        {"mnuPdfOut", "TfrPdfWrite", []() -> ExportDialog* { return frPdfWrite; }},
        {"mnuHtmOut", "TfrHtmWrite", []() -> ExportDialog* { return frHtmWrite; }},
    };
    for (const auto& c : commands) {
        QString seen;
        QTimer::singleShot(0, [&] {
            ExportDialog* dlg = c.form();
            if (dlg && dlg->isModal() && dlg->parentWidget() == &top)
                seen = dlg->objectName();
            if (dlg)
                dlg->btnClose->click();
        });
        top.menuItem(QString::fromLatin1(c.command))->trigger();
        // className + 1 drops the leading "T", so "TfrPdfWrite" is expected as the object name
        // "frPdfWrite".
        EXPECT_EQ(seen, QString::fromLatin1(c.className + 1));
        EXPECT_EQ(c.form(), nullptr);
        TfrTop::setWindowOpener(QString::fromLatin1(c.className), nullptr);
    }
    // registerExportWindows also registered the CSV window, so that opener is cleared too.
    TfrTop::setWindowOpener(QStringLiteral("TfrCsvWrite"), nullptr);
}

} // namespace
