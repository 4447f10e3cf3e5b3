// The local graded race entry window offscreen: its creation from the top window's command, the
// search and the entrant buttons, the race file dialogs and keys, the openers, the grid painting.
#include "racecard/chigrd_store.h"

#include "generated_day.h"
#include "grid_support.h"
#include "platform/numfmt.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/sysreason.h"
#include "platform/ui/filechoice.h"
#include "platform/ui/msgbox.h"
#include "store/ini_write.h"
#include "support/user_home.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cerrno>

namespace chigrd_window_test {

// Encodes a UTF-8 literal as CP932, the bytes the race file holds.
QByteArray sj(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8));
}

// Lists a combo box's item texts in their order.
QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class ChiWindowTest : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        // A fixed clock makes the race date, and so the suggested file names, start with 20251201.
        appclock::setNow(QDateTime(QDate(2025, 12, 1), QTime(10, 0)));
        // Two horses, both found by the text ア, each with a name file and a UM record.
        for (const auto& [ketto, name] : {std::pair{"2022106001", "アイウエ"}, {"2022106002", "アカサ"}}) {
            storeHY(ketto, name);
            storeUM(ketto, "1");
        }
        // The documents folder 書類 is made under the user's home; the first save dialog starts
        // there.
        user.setDocuments(u8("書類"), true);
        // The window is owned by the base fixture's top window and shown, so clicks and painting
        // act on it.
        w = new TfrChiGrd(top.get());
        w->show();
    }
    void TearDown() override
    {
        // Clears the fixed time before the base tear-down.
        appclock::setNow(QDateTime());
        CardWindowTest::TearDown();
    }
    void search(const char* text)
    {
        w->edtHsName->setText(u8(text));
        w->btnSrch->click();
    }
    // Adds the result line i under a number.
    void add(int i, const char* num)
    {
        w->lstSchResult->setCurrentRow(i);
        w->cboNum->setCurrentText(u8(num));
        w->btnAdd->click();
    }
    QStringList col(int c) const { return columnTexts(w->stgUmaList->model(), c); }
    // If the editor opened, its modal loop would run the zero-delay timer, which closes it and
    // sets opened; with no editor the timer fires in processEvents and finds no modal widget.
    void btnClearAndExpectNoEditor()
    {
        w->btnClear->click();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                opened = true;
                d->close();
            }
        });
        w->btnKsCh->click();
        QApplication::processEvents();
        EXPECT_FALSE(opened);
    }
    QString key(const char* k) const
    {
        // Reads the remembered race-file key k from the RACE_FILE section of the settings file.
        return IniFile(settingsFilePath()).readString(QStringLiteral("RACE_FILE"), QString::fromLatin1(k));
    }
    TfrChiGrd* w = nullptr;
    UserHome user;
};

TEST_F(ChiWindowTest, OpensFromTheTopWindowsCommandAsDesigned)
{
    // The fixture's own window is closed so that the one the command opens is checked alone.
    w->close();
    registerRaceCardWindows();
    // Cleared so the pointer read after the trigger is the window the command made.
    frChiGrd = nullptr;
    top->findChild<QAction*>(QStringLiteral("mnuChiGrd"))->trigger();
    TfrChiGrd* opened = frChiGrd;
    // The openers are removed before the assertions, so a failing check does not leave them set
    // for later tests.
    for (const char* c : {"TfrMain", "TfrRcSel", "TfrChiGrd"})
        TfrTop::setWindowOpener(QString::fromLatin1(c), nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->ownerWindow(), top.get());
    EXPECT_EQ(opened->windowTitle(), u8("地方重賞予想"));
    EXPECT_EQ(opened->geometry(), QRect(10, 10, 650, 455));
    EXPECT_TRUE(opened->chkMishu->isChecked());
    EXPECT_EQ(opened->cboAge->currentText(), u8("全"));
    EXPECT_EQ(opened->dtpRaceDate->date(), QDate(2025, 12, 1));
    // The number list starts full, with the first number selected.
    EXPECT_EQ(items(opened->cboNum), Chi_All_Numbers());
    EXPECT_EQ(opened->cboNum->currentIndex(), 0);
    // 42 racecourses, with 大井 at index 24 and 中チ last.
    EXPECT_EQ(opened->cboTName->count(), 42);
    EXPECT_EQ(items(opened->cboTName).mid(0, 2), (QStringList{u8("札幌"), u8("函館")}));
    EXPECT_EQ(opened->cboTName->itemText(24), u8("大井"));
    EXPECT_EQ(opened->cboTName->itemText(41), u8("中チ"));
    EXPECT_EQ(opened->cboDist->count(), 33);
    EXPECT_EQ(items(opened->cboWgt).first(), "48.0");
    EXPECT_EQ(opened->cboWgt->count(), 29);
    EXPECT_EQ(opened->stgUmaList->RowCount(), 2);
    // Columns 4, 6 and 8, the horse, jockey and trainer codes, have no caption; the width of -1
    // keeps column 4 hidden.
    EXPECT_EQ(opened->stgUmaList->model().rowCells(0).mid(0, kChiCols),
              (QStringList{u8("馬番"), u8("馬名"), u8("性齢"), u8("斤量"), "", u8("騎手"), "", u8("調教師"), ""}));
    EXPECT_EQ(opened->stgUmaList->ColWidths(4), -1);
    // lblUidx follows the selected entrant row, 0 while none is selected.
    EXPECT_EQ(opened->lblUidx->text(), "0");
}

TEST_F(ChiWindowTest, SearchAddDuplicateRemove)
{
    search("ア");
    ASSERT_EQ(w->lstSchResult->count(), 2);
    // lblNum shows how many result lines the search found.
    EXPECT_EQ(w->lblNum->text(), "2");
    EXPECT_TRUE(w->btnSrch->isEnabled());
    // Each result line keeps the 45-byte layout of the search.
    EXPECT_EQ(cp932::encode(w->lstSchResult->item(0)->text()).size(), 45);

    add(0, "05番");
    add(1, "03番");
    EXPECT_EQ(col(0), (QStringList{u8("03番"), u8("05番")}));
    EXPECT_EQ(col(1), (QStringList{u8("アカサ"), u8("アイウエ")}));
    EXPECT_EQ(w->lblUidx->text(), "1");
    // Two numbers used: 16 of 18 free.
    EXPECT_EQ(w->freeNumbers().size(), 16);

    MessageBoxInterceptor boxes;
    // The first result's horse is already listed: one information box names it and nothing is
    // added.
    add(0, "07番");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u8("アイウエ は既に追加されています"));
    EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(w->stgUmaList->RowCount(), 3);

    // Removing row 2 (05 marked "除>"): the number is free again and the horse's line selected.
    w->lstSchResult->setCurrentRow(-1);
    w->stgUmaList->setRow(2);
    w->stgUmaListClick();
    // btnJogai marks the selected row with 除.
    w->btnJogai->click();
    EXPECT_EQ(w->stgUmaList->Cells(0, 2), u8("05除>"));
    w->btnRmv->click();
    EXPECT_TRUE(w->freeNumbers().contains(u8("05番")));
    EXPECT_EQ(w->lstSchResult->currentRow(), 0);
    EXPECT_EQ(w->lstSchResult->count(), 2);
    EXPECT_EQ(w->lblUidx->text(), "0");
    EXPECT_EQ(col(1), QStringList{u8("アカサ")});
    // Nothing selected: the arrows and marks do nothing.
    w->btnJogai->click();
    w->btnRmv->click();
    EXPECT_EQ(col(0), QStringList{u8("03番")});
}

TEST_F(ChiWindowTest, SaveAndLoadThroughTheDialogsAndTheKeys)
{
    search("ア");
    add(0, "05番");
    add(1, "03番");
    w->cboTName->setCurrentText(u8("大井"));
    w->cboDist->setCurrentText(u8("ダ2000"));
    w->edtRName->setText(u8("東京大\"賞典"));
    w->cboRnum->setCurrentText("11");
    // Hour 20 and minute 5 are written as 2005.
    w->edtHshr->setText("20");
    w->edtHsmn->setText("5");
    const QString folder = tmp.path() + QStringLiteral("races/");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("oi.rfl");

    FileChoiceInterceptor choice(path);
    w->btnSave->click();
    ASSERT_EQ(choice.shown().size(), 1);
    EXPECT_EQ(choice.shown()[0].kind, FileChoice::SaveFile);
    EXPECT_EQ(choice.shown()[0].directory, user.folder(u8("書類")));
    // The suggested name joins the race date, the course and the two-digit race number with R:
    // 20251201, 大井, 11R.
    EXPECT_EQ(choice.shown()[0].selectFile, u8("20251201大井11R.rfl"));
    EXPECT_EQ(choice.shown()[0].filter, u8("rflファイル（*.rfl） (*.rfl)"));
    EXPECT_EQ(choice.shown()[0].defaultSuffix, "rfl");
    const QList<QByteArray> lines = fileBytes(path).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], sj(R"(＃20251201,"大井","ダ2000","東京大""賞典","11","2005")") + "\r");
    // An entrant line of 83 bytes plus the CR left by splitting on '\n'.
    EXPECT_EQ(lines[1].size(), 84);
    // After a save, dir holds the folder with its trailing slash, and both file and sfile hold the
    // saved path.
    EXPECT_EQ(key("dir"), folder);
    EXPECT_EQ(key("file"), path);
    EXPECT_EQ(key("sfile"), path);

    // A second save starts in the folder of the last file.
    w->btnSave->click();
    EXPECT_EQ(choice.shown()[1].directory, folder);
    // Only the last file's name is suggested this time, not a name built from the race.
    EXPECT_EQ(choice.shown()[1].selectFile, "oi.rfl");

    // A file of one entrant replaces a list of two.
    const QString one = folder + QStringLiteral("one.rfl");
    // The header and the entrant are separated by an empty line, which the load skips.
    writeBytes(one, sj(R"(＃20251229,"川崎","ダ2100","名","","")") + "\r\n\r\n"
                        + Chi_Entrant_Line({u8("07番"), u8("カキク"), u8("牡3"), "55.0", "2022106003", u8("武田"),
                                            "01001", u8("東京二"), "01002"})
                        + "\r\n");
    choice.setAnswer(one);
    w->btnLoad->click();
    EXPECT_EQ(choice.shown()[2].kind, FileChoice::OpenFile);
    // The open dialog gets the folder without its trailing slash and the last file's name.
    EXPECT_EQ(choice.shown()[2].directory, folder.chopped(1));
    EXPECT_EQ(choice.shown()[2].selectFile, "oi.rfl");
    // The two entrants are replaced: a single row holds the loaded one.
    EXPECT_EQ(w->stgUmaList->RowCount(), 2);
    EXPECT_EQ(col(1), QStringList{u8("カキク")});
    EXPECT_EQ(w->cboTName->currentText(), u8("川崎"));
    // Empty race number and time fields load as empty texts.
    EXPECT_EQ(w->cboRnum->currentText(), "");
    EXPECT_EQ(w->edtHshr->text(), "");
    EXPECT_EQ(w->dtpRaceDate->date(), QDate(2025, 12, 29));
    EXPECT_FALSE(w->freeNumbers().contains(u8("07番")));
    EXPECT_TRUE(w->freeNumbers().contains(u8("05番")));
    // After the load only 07番 is taken, and 05番 and 03番 are free again: 17 of 18.
    EXPECT_EQ(w->freeNumbers().size(), 17);
    // The loaded list selects row 1.
    EXPECT_EQ(w->lblUidx->text(), "1");
    EXPECT_EQ(w->stgUmaList->Row(), 1);
    // A load remembers the file under both file and sfile.
    EXPECT_EQ(key("file"), one);
    EXPECT_EQ(key("sfile"), one);

    // The file saved first loads back as it was saved.
    choice.setAnswer(path);
    w->btnLoad->click();
    EXPECT_EQ(col(1), (QStringList{u8("アカサ"), u8("アイウエ")}));
    EXPECT_EQ(w->edtRName->text(), u8("東京大\"賞典"));
    EXPECT_EQ(w->edtHshr->text(), "20");
    // The minute typed as 5 was saved as 05 and loads back that way.
    EXPECT_EQ(w->edtHsmn->text(), "05");
}

// Before a race file was used (or while its folder is gone) a race is saved into the user's
// documents folder under its own name; a file is opened from the program folder, where the demo
// writes its race file.
TEST_F(ChiWindowTest, TheFirstSaveStartsInTheDocumentsWithTheRacesNameTheFirstOpenInTheProgramFolder)
{
    // Each case gives the start folder and suggested file of the one dialog that opens.
    const struct {
        const char* name;
        bool save;
        const char* documents; // made under the home folder; empty: none, the home folder stands in
        const char* course;
        const char* raceNum;
        bool rememberedGone; // the keys name a folder that was removed
        const char* folder; // under the home folder; "=": the program folder; empty: the home folder
        const char* file;
    } cases[] = {
        {"save", true, "書類", "大井", "11", false, "書類", "20251201大井11R.rfl"},
        {"save without documents", true, "", "川崎", "", false, "", "20251201川崎.rfl"},
        {"save after the folder went", true, "書類", "船橋", "3", true, "書類", "20251201船橋03R.rfl"},
        {"open", false, "書類", "大井", "11", false, "=", ""},
        {"open after the folder went", false, "書類", "大井", "11", true, "=", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file is removed so each case starts with no remembered folder or file.
        QFile::remove(settingsFilePath());
        if (c.rememberedGone) {
            const QString gone = tmp.path() + QStringLiteral("gone/");
            for (const char* k : {"dir", "file", "sfile"})
                ASSERT_TRUE(Wrt_Ini_Str(QStringLiteral("RACE_FILE"), QString::fromLatin1(k),
                                        *k == 'd' ? gone : gone + QStringLiteral("old.rfl")));
        }
        // The second argument is true only when the case names a documents folder.
        user.setDocuments(u8("書類"), *c.documents);
        w->cboTName->setCurrentText(u8(c.course));
        w->cboRnum->setCurrentText(u8(c.raceNum));
        FileChoiceInterceptor choice; // cancelled: where the dialog starts is all
        (c.save ? w->btnSave : w->btnLoad)->click();
        ASSERT_EQ(choice.shown().size(), 1);
        const QString want = QString::fromUtf8(c.folder) == "=" ? gExeDir
                             : *c.folder                       ? user.folder(u8(c.folder))
                                                               : user.home();
        EXPECT_EQ(choice.shown()[0].directory, want);
        // Opening suggests no file name; saving suggests date, course and race number, padded to
        // two digits (3 → 03R) and left out with R when the race number is empty (20251201川崎.rfl).
        EXPECT_EQ(choice.shown()[0].selectFile, u8(c.file));
    }
}

// Each failed load shows one error box naming the path and leaves the entrants, the race name and
// the free numbers as they were.
TEST_F(ChiWindowTest, AFileThatFailsLeavesTheWindowAsItWas)
{
    search("ア");
    add(0, "05番");
    w->edtRName->setText(u8("元のレース"));
    const QString bad = tmp.path() + QStringLiteral("bad.rfl");
    writeBytes(bad, sj(R"(＃2025x229,"川崎","ダ2100","名","","")") + "\r\n" + Chi_Entrant_Line({u8("07番")}) + "\r\n");
    const QString missing = tmp.path() + QStringLiteral("none/missing.rfl");
    const QString folder = tmp.path() + QStringLiteral("folder.rfl");
    QDir().mkpath(folder);
    // A header with a bad date, a path in a folder that does not exist, and a folder with an .rfl
    // name; for the last two the box ends with the system's reason for the errno.
    const std::pair<QString, QString> cases[] = {
        {bad, {}}, {missing, sysReason(ENOENT)}, {folder, sysReason(EISDIR)}}; // the file, why in Japanese
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path.toStdString());
        FileChoiceInterceptor choice(path);
        MessageBoxInterceptor boxes;
        w->btnLoad->click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(path));
        if (!why.isEmpty()) {
            EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("\r\n") + why)) << boxes.shown()[0].text.toStdString();
        }
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        EXPECT_EQ(col(0), QStringList{u8("05番")});
        EXPECT_EQ(w->edtRName->text(), u8("元のレース"));
        EXPECT_EQ(w->freeNumbers().size(), 17);
        // Nothing was loaded, so no file is remembered.
        EXPECT_TRUE(key("file").isEmpty());
    }
    // A save that cannot be written says so and remembers nothing.
    FileChoiceInterceptor choice(missing);
    MessageBoxInterceptor boxes;
    // The folder of that path does not exist, so the write fails.
    w->btnSave->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(key("sfile").isEmpty());
}

TEST_F(ChiWindowTest, GridOpensHorseJockeyAndTrainerWindows)
{
    // A jockey record of code 01001 named 武田, so the jockey cell's short name matches a stored
    // jockey.
    storeRecord(KS_Layout(), Set_KS_Rec, gKSRec, [] { return KshMasADD(QStringLiteral("01001")); },
                {{"DataKubun", "1"}, {"MakeDate", "20240101"}, {"KisyuCode", "01001"}, {"KisyuRyakusyo", "武田"}});
    struct Opened {
        QString cls;
        QWidget* owner;
        QString a, b;
    };
    QList<Opened> opened;
    const QStringList classes = {"TfrUmaRes", "TfrKishu", "TfrChokyo"};
    for (const QString& c : classes)
        TfrTop::setWindowOpener(c, [&opened, c](TfrTop&, QWidget* owner) {
            const bool horse = c == u"TfrUmaRes", jockey = c == u"TfrKishu";
            opened << Opened{c, owner, horse ? gOpnUmaMode + gOpnBamei : jockey ? gOpnKisyuName : gOpnChokyosiName,
                             horse ? gOpnKettoNum : jockey ? gOpnKisyuCode : gOpnChokyosiCode};
        });
    search("ア");
    add(0, "01番");
    // The jockey column is set to 武田 with the code 00000.
    w->stgUmaList->setCells(5, 1, u8("武田"));
    w->stgUmaList->setCells(6, 1, "00000");
    struct Case {
        int col;
        const char* cls; // "" nothing opens
        const char* a;
        const char* b;
    };
    // Only the name, jockey and trainer columns open windows; the weight in column 3 opens
    // nothing. The horse window gets the mode 結果 joined to the name アイウエ.
    const Case cases[] = {
        {1, "TfrUmaRes", "結果アイウエ", "2022106001"},
        {5, "TfrKishu", "武田", "00000"}, // no code: found by the short name
        {7, "", "", ""},                 // "**" is no trainer of the store
        {3, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        opened.clear();
        // Sends a double click to column c of row 1.
        doubleClickCell(w->stgUmaList, c.col, 1);
        if (!*c.cls) {
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].cls, c.cls);
        EXPECT_EQ(opened[0].owner, w);
        EXPECT_EQ(opened[0].a, u8(c.a));
        EXPECT_EQ(opened[0].b, c.b);
    }
    // A result line opens the horse window too.
    opened.clear();
    w->lstSchResult->setCurrentRow(1);
    w->lstSchResultDblClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].b, "2022106002");
    // The openers are removed so later tests do not record into this test's list.
    for (const QString& c : classes)
        TfrTop::setWindowOpener(c, nullptr);
}

TEST_F(ChiWindowTest, TheEntrantEditorEditsTheSelectedRow)
{
    search("ア");
    add(0, "05番");
    add(1, "03番");
    // After sorting, row 2 holds 05番 アイウエ.
    w->stgUmaList->setRow(2);
    w->stgUmaListClick();
    QString shown;
    // The editor is modal, so this zero-delay timer runs inside its loop: it reads the labels,
    // sets the weight to 58.0, steps the editor up one row and closes it.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TfrChjEdt*>(QApplication::activeModalWidget());
        if (!d)
            return;
        shown = d->lblUban->text() + d->lblUname->text() + d->lblWgt->text();
        d->cboWgt->setCurrentText("58.0");
        d->btnWgtUpd->click();
        d->btnUpw->click();
        d->btnClose->click();
    });
    w->btnKsCh->click();
    // The editor showed 48.0, the first item of cboWgt, for the entrant added through the window.
    EXPECT_EQ(shown, u8("05番アイウエ48.0"));
    EXPECT_EQ(w->stgUmaList->Cells(3, 2), "58.0");
    // The editor stepped up: the entry window's selection followed it.
    EXPECT_EQ(w->lblUidx->text(), "1");
    // Closing the editor leaves gChjGrid null.
    EXPECT_TRUE(gChjGrid.isNull());
    // Without entrants nothing opens.
    btnClearAndExpectNoEditor();
}

TEST_F(ChiWindowTest, KeyFiltersAndTheBusyClose)
{
    // The hour and minute edits and the race-number combo take digits only: 1a9 gives 19, x05
    // gives 05, 1-2 gives 12.
    QTest::keyClicks(w->edtHshr, "1a9");
    QTest::keyClicks(w->edtHsmn, "x05");
    QTest::keyClicks(w->cboRnum->lineEdit(), "1-2");
    EXPECT_EQ(w->edtHshr->text(), "19");
    EXPECT_EQ(w->edtHsmn->text(), "05");
    EXPECT_EQ(w->cboRnum->currentText(), "12");
    // While busy the window refuses to close.
    w->Swt_SysClose(false);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    w->Swt_SysClose(true);
    // The QPointer turns null once the window is deleted, which happens when the posted deferred
    // delete runs after the allowed close.
    const QPointer<TfrChiGrd> alive(w);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(ChiWindowTest, PaintsTheGridWithItsHeaderRow)
{
    search("ア");
    add(0, "05番");
    QApplication::processEvents();
    StringGrid* g = w->stgUmaList;
    // The viewport is grabbed to read the pixel colours of the header cell and of the first
    // entrant's cell.
    const QImage img = g->viewport()->grab().toImage();
    const QRect head = g->CellRect(1, 0), cell = g->CellRect(1, 1);
    // The header row is 14 pixels high.
    EXPECT_EQ(head.height(), 14);
    const auto headColours = colours(img, head), cellColours = colours(img, cell);
    // The header is painted mostly in the palette's button colour, unlike the entrant row, and
    // both show dark pixels of text.
    EXPECT_EQ(majority(headColours), g->palette().color(QPalette::Button));
    EXPECT_NE(majority(headColours), majority(cellColours));
    EXPECT_GT(near(headColours, Qt::black), 0) << "the caption 馬名";
    EXPECT_GT(near(cellColours, Qt::black), 0) << "the name";
    // Hidden columns take no room: 斤量 (3) is followed by 騎手 (5).
    EXPECT_EQ(g->CellRect(5, 1).left(), g->CellRect(3, 1).right() + 2);
}

} // namespace chigrd_window_test

namespace chigrd_window_test {

// The generator's race file: a local graded race of the next race weekend, central horses of the
// feed in the short form; loaded, the horses' trainers come from their runs in the store.
TEST_F(ChiWindowTest, TheGeneratedRaceFileLoads)
{
    // Builds a generated feed in the temporary folder from 2024-06-01, whose race file lies under
    // chigrd/ with the date 20240608.
    const jvgen::FeedSummary feed = registerGeneratedDay(tmp.path(), QDate(2024, 6, 1), 5);
    const QString path = tmp.path() + QStringLiteral("chigrd/oi_20240608.rfl");
    ASSERT_TRUE(QFile::exists(path));
    FileChoiceInterceptor choice(path);
    // The interceptor answers the open dialog with the generated file.
    w->btnLoad->click();
    EXPECT_EQ(w->dtpRaceDate->date(), QDate(2024, 6, 8));
    EXPECT_EQ(w->cboTName->currentText(), u8("大井"));
    EXPECT_EQ(w->cboDist->currentText(), u8("ダ2000"));
    // A header row and 12 entrants.
    ASSERT_EQ(w->stgUmaList->RowCount(), 13);
    QSet<QString> ran;
    // Gathers the horse number of every runner of every race in the feed.
    for (const auto& r : feed.races)
        for (const QString& k : r.kettoNum)
            ran.insert(k);
    for (int r = 1; r <= 12; ++r) {
        SCOPED_TRACE(r);
        // Numbers run from 01番 to 12番, one per row in order.
        EXPECT_EQ(w->stgUmaList->Cells(0, r), numfmt::zeroPad(r, 2) + u8("番"));
        EXPECT_TRUE(feed.horses.contains(w->stgUmaList->Cells(4, r)));
        // The jockeys stay as placeholders after the load.
        EXPECT_EQ(w->stgUmaList->Cells(5, r), "**");
        EXPECT_EQ(w->stgUmaList->Cells(6, r), "00000");
        // Every entrant ran that day: its trainer is the one of that run.
        const QString ketto = w->stgUmaList->Cells(4, r);
        ASSERT_TRUE(ran.contains(ketto));
        // The first ten characters of the horse's race index, split 4, 4 and 2 into the date's
        // year, its month and day, and the course, locate the horse's runner record.
        const QString run = Get_URDidx(ketto).left(10);
        const QByteArray se = Fnd_SE_RecByDayKetto(run.left(4), run.mid(4, 4), run.mid(8, 2), ketto);
        // The trainer code shown must be that runner record's ChokyosiCode, trimmed and converted.
        EXPECT_EQ(w->stgUmaList->Cells(8, r), Cnv_SJIS_Uni(Trm_Ansi_Both(Get_SE_FieldA(se, "ChokyosiCode"))));
        EXPECT_NE(w->stgUmaList->Cells(8, r), "00000");
        EXPECT_NE(w->stgUmaList->Cells(7, r), "**");
    }
    // 12 numbers are taken, leaving 13番 to 18番 free.
    EXPECT_EQ(w->freeNumbers(), (QStringList{u8("13番"), u8("14番"), u8("15番"), u8("16番"), u8("17番"), u8("18番")}));
}

} // namespace chigrd_window_test
