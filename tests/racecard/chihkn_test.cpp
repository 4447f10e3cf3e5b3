// The local names editor: the grid of stored and supplementary names, the search, adding,
// deleting and editing supplementary names and the names file each of them rewrites; the
// window's coloured tabs.
#include "card_fixture.h"
#include "grid_support.h"

#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/cp932.h"
#include "platform/savefile.h"
#include "platform/vclcolor.h"
#include "support/flock_as.h"
#include "support/together.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class HknEditor : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        auto jockey = [](const char* code, const char* kana, const char* ryaku) {
            appendLine(gDataDir + u"KS/KS0.sdt"_s,
                       storedLine(KS_Layout(), {{"KisyuCode", code}, {"KisyuNameKana", kana}, {"KisyuRyakusyo", ryaku},
                                                {"TozaiCD", "1"}, {"Syotai", "美浦"}}));
        };
        jockey("01001", "ﾔﾏﾓﾄ ｲﾁﾛｳ", "山本一");
        jockey("01002", "ｱｵｷ ｼﾞﾛｳ", "青木次");
        jockey("01003", "ｶﾜﾀﾞ ｻﾌﾞﾛｳ", "小山三");
        writeFile(u"\"ナカヤマ\",\"中山\",\"30001\",\"南関\",\"大井\"\r\n"
                  "\"イトウ\",\"伊藤\",\"00000\",\"地方\",\"船橋\"\r\n"
                  "\"ヨンコ\",\"四\",\"30003\",\"地方\"\r\n"_s);
        grid.setColCount(kHknCols);
        QStringList unreadable;
        sheet.Set_Grid(unreadable);
        EXPECT_TRUE(unreadable.isEmpty());
    }
    void writeFile(const QString& text)
    {
        QDir().mkpath(gFileDir);
        QFile f(gFileDir + u"chjkmei.csv"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Cnv_Uni_SJIS(text));
    }
    static QString fileText() { return Cnv_SJIS_Uni(fileBytes(gFileDir + u"chjkmei.csv"_s)); }
    QStringList kanaColumn() const
    {
        QStringList k;
        for (int r = 1; r < grid.RowCount(); ++r)
            k << grid.Cells(0, r) + grid.Cells(5, r);
        return k;
    }
    int rowOf(const QString& kana) const
    {
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == kana)
                return r;
        return 0;
    }

    StringGridModel grid;
    HknSheet sheet{ChiKind::Kishu, grid};
};

// A zero byte at each place of a line: every line of the file is read, that one with its fields.
// Run in a child whose memory is bounded, since a reader that never moves on fills it.
TEST(HknFile, AZeroByteAtEachPlaceOfALineKeepsEveryLine)
{
    const QList<QStringList> rows = {{u"イトウ"_s, u"伊藤"_s, u"00000"_s, u"地方"_s, u"船橋"_s},
                                     {u"ナカヤマ"_s, u"中山"_s, u"30001"_s, u"南関"_s, u"大井"_s},
                                     {u"ウエダ"_s, u"上田"_s, u"00000"_s, u"地方"_s, u"浦和"_s}};
    const QByteArray first = Mk_Hkn_File(rows.mid(0, 1)), line = Mk_Hkn_File(rows.mid(1, 1)),
                     last = Mk_Hkn_File(rows.mid(2, 1));
    const int status = inChildWithMemoryLimit(rlim_t(1) << 30, [&] {
        for (qsizetype at = 0;; at += cp932::charLen(line.constData(), at, line.size())) {
            QByteArray damaged = line;
            damaged.insert(at, '\0');
            SCOPED_TRACE(at);
            QList<QStringList> read;
            for (const ChiName& n : hknNames(first + damaged + last)) {
                const QStringList fields{n.kana, n.ryaku, n.code, n.tozai, n.syotai};
                read << QStringList(fields).replaceInStrings(QChar(0), QString());
            }
            EXPECT_EQ(read, rows);
            if (at == line.size())
                break;
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST_F(HknEditor, GridAndAddRewritesTheFileWithTheMarkedRowsOnly)
{
    // Stored and supplementary names sorted by kana; the four-field line is not shown.
    EXPECT_EQ(kanaColumn(), (QStringList{u"アオキジロウ"_s, u"イトウ※"_s, u"カワダサブロウ"_s, u"ナカヤマ※"_s,
                                         u"ヤマモトイチロウ"_s}));
    EXPECT_EQ(grid.rowCells(4).mid(0, kHknCols),
              (QStringList{u"ナカヤマ"_s, u"中山"_s, u"30001"_s, u"南関"_s, u"大井"_s, u"※"_s}));

    // Kana or short name missing: the message, nothing added, the file as it was.
    const QString before = fileText();
    EXPECT_EQ(sheet.add(u"　ウエダ "_s, u"　"_s, u"浦和"_s), u"データ追加は名前(カナ・略称)の入力が必要です"_s);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(fileText(), before);

    // An added name is trimmed of both kinds of blank, sorted in and made the current row; the
    // file holds the marked rows in kana order, the four-field line dropped, a quote doubled.
    EXPECT_EQ(sheet.add(u"　ウエダ "_s, u"上\"田"_s, u" 浦和　"_s), QString());
    EXPECT_EQ(sheet.row(), 3);
    EXPECT_EQ(sheet.topRow(), 3);
    EXPECT_EQ(grid.rowCells(3).mid(0, kHknCols),
              (QStringList{u"ウエダ"_s, u"上\"田"_s, u"00000"_s, u"地方"_s, u"浦和"_s, u"※"_s}));
    EXPECT_EQ(fileText(), u"\"イトウ\",\"伊藤\",\"00000\",\"地方\",\"船橋\"\r\n"
                          "\"ウエダ\",\"上\"\"田\",\"00000\",\"地方\",\"浦和\"\r\n"
                          "\"ナカヤマ\",\"中山\",\"30001\",\"南関\",\"大井\"\r\n"_s);
    // The quote reads back as one.
    QStringList unreadable;
    const QList<ChiName> back = Rd_Hkn_File(gFileDir + u"chjkmei.csv"_s, unreadable);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[1].ryaku, u"上\"田"_s);
}

TEST_F(HknEditor, StoredRowsCannotBeDeletedOrEditedAndDeleteRewrites)
{
    const QString before = fileText();
    QStringList fields;
    sheet.setRow(1);
    EXPECT_EQ(sheet.remove(), u"JRA-VANデータは削除できません"_s);
    EXPECT_EQ(sheet.beginEdit(1, fields), u"JRA-VANのデータは編集できません"_s);
    EXPECT_FALSE(sheet.editing());
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(fileText(), before);

    sheet.setRow(rowOf(u"イトウ"_s));
    EXPECT_EQ(sheet.remove(), QString());
    EXPECT_EQ(kanaColumn(), (QStringList{u"アオキジロウ"_s, u"カワダサブロウ"_s, u"ナカヤマ※"_s, u"ヤマモトイチロウ"_s}));
    EXPECT_EQ(fileText(), u"\"ナカヤマ\",\"中山\",\"30001\",\"南関\",\"大井\"\r\n"_s);
}

TEST_F(HknEditor, EditKeepsCodeAndEastWestAndStaysSelected)
{
    QStringList fields;
    const int row = rowOf(u"ナカヤマ"_s);
    EXPECT_EQ(sheet.beginEdit(row, fields), u"編集モード（編集ボタンをクリックで終了します）"_s);
    EXPECT_EQ(fields, (QStringList{u"ナカヤマ"_s, u"中山"_s, u"大井"_s}));
    EXPECT_EQ(sheet.endEdit(u"アイダ"_s, u"　"_s, u"川崎"_s), u"データ編集は名前(カナ・略称)の入力が必要です"_s);
    EXPECT_TRUE(sheet.editing());
    EXPECT_EQ(grid.Cells(0, row), u"ナカヤマ"_s);

    // Renamed so that it sorts first: code and east/west kept, the row followed.
    EXPECT_EQ(sheet.endEdit(u"アイダ"_s, u"相田"_s, u"川崎"_s), QString());
    EXPECT_FALSE(sheet.editing());
    EXPECT_EQ(sheet.row(), 1);
    EXPECT_EQ(grid.rowCells(1).mid(0, kHknCols),
              (QStringList{u"アイダ"_s, u"相田"_s, u"30001"_s, u"南関"_s, u"川崎"_s, u"※"_s}));
    EXPECT_EQ(fileText(), u"\"アイダ\",\"相田\",\"30001\",\"南関\",\"川崎\"\r\n"
                          "\"イトウ\",\"伊藤\",\"00000\",\"地方\",\"船橋\"\r\n"_s);
}

TEST_F(HknEditor, SearchStepsThroughEveryMatchAndWraps)
{
    // 山 is in ヤマモト's short name, ナカヤマ's short name (中山) and 小山三.
    sheet.setRow(1);
    QList<int> found;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet.search(u" 山 "_s), QString());
        found << sheet.row();
    }
    const QList<int> expected{rowOf(u"カワダサブロウ"_s), rowOf(u"ナカヤマ"_s), rowOf(u"ヤマモトイチロウ"_s),
                              rowOf(u"カワダサブロウ"_s)};
    EXPECT_EQ(found, expected);
    // Kana too, anywhere in the text.
    EXPECT_EQ(sheet.search(u"ジロウ"_s), QString());
    EXPECT_EQ(sheet.row(), 1);
    EXPECT_EQ(sheet.search(u"川"_s), u"検索した騎手のデータはありません"_s);
    EXPECT_EQ(sheet.row(), 1);
    const int was = sheet.row();
    EXPECT_EQ(sheet.search(u"  "_s), QString());
    EXPECT_EQ(sheet.row(), was);
    HknSheet trainers(ChiKind::Chokyo, grid);
    EXPECT_EQ(trainers.search(u"川"_s), u"検索した調教師のデータはありません"_s);
}

TEST_F(HknEditor, UnreadableOrUnwritableNamesFile)
{
    // A folder where the names file belongs: named as unreadable, and a rewrite fails into the
    // message line without touching it.
    const QString path = gFileDir + u"chjkmei.csv"_s;
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    QStringList unreadable;
    sheet.Set_Grid(unreadable);
    EXPECT_EQ(unreadable, QStringList{path});
    EXPECT_EQ(grid.RowCount(), 4);
    const QString msg = sheet.add(u"ウエダ"_s, u"上田"_s, QString());
    EXPECT_TRUE(msg.startsWith(u"補完データを保存できません"_s)) << msg.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A save that fails (the names file made a folder, its folder not writable): the reason in the
// message line, the grid shows the file's rows as they are, the row acted on current, and an edit
// goes on, so that the window keeps what the user typed.
TEST_F(HknEditor, AFailedSaveShowsWhatTheFileHolds)
{
    const QString path = gFileDir + u"chjkmei.csv"_s;
    const QString kept = path + u".kept"_s;
    const QStringList before = kanaColumn();
    const struct {
        const char* name;
        bool userOnly; // file modes do not hold for root
        std::function<bool()> breakIt;
        std::function<void()> mend;
    } failures[] = {
        {"a folder in the file's place", false,
         [&] { return QFile::rename(path, kept) && QDir().mkdir(path); },
         [&] { QDir().rmdir(path), QFile::rename(kept, path); }},
        {"the folder not writable", true,
         [&] { return QFile::setPermissions(gFileDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
         [&] { QFile::setPermissions(gFileDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }},
    };
    const struct {
        const char* name;
        std::function<QString()> act;
        QString current; // kana of the current row afterwards
        bool editing;
    } actions[] = {
        {"add", [&] { return sheet.add(u"ウエダ"_s, u"上田"_s, u"浦和"_s); }, u"イトウ"_s, false},
        {"delete",
         [&] {
             sheet.setRow(rowOf(u"イトウ"_s));
             return sheet.remove();
         },
         u"イトウ"_s, false},
        {"edit",
         [&] {
             QStringList fields;
             sheet.beginEdit(rowOf(u"ナカヤマ"_s), fields);
             return sheet.endEdit(u"アイダ"_s, u"相田"_s, u"川崎"_s);
         },
         u"ナカヤマ"_s, true},
    };
    const QByteArray file = fileBytes(path);
    for (const auto& f : failures) {
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(f.name) + ", " + a.name);
            QStringList unreadable;
            sheet.Set_Grid(unreadable); // afresh, no edit going on
            sheet.setRow(rowOf(u"イトウ"_s));
            if (f.userOnly && ::geteuid() == 0)
                continue;
            ASSERT_TRUE(f.breakIt());
            const QString msg = a.act();
            f.mend();
            EXPECT_TRUE(msg.startsWith(u"補完データを保存できません："_s)) << msg.toStdString();
            EXPECT_EQ(kanaColumn(), before);
            EXPECT_EQ(grid.Cells(0, sheet.row()), a.current);
            EXPECT_EQ(sheet.editing(), a.editing);
            EXPECT_EQ(fileBytes(path), file);
        }
    }
}

// Another program's editor saves the names file between this sheet's read and its save: each
// sheet's additions, deletions and edits go onto what the other saved, and the grid shows them.
TEST_F(HknEditor, ASaveKeepsWhatAnotherProgramSavedSinceTheRead)
{
    StringGridModel theirGrid;
    theirGrid.setColCount(kHknCols);
    HknSheet theirs(ChiKind::Kishu, theirGrid);
    QStringList unreadable;
    theirs.Set_Grid(unreadable);
    auto theirRow = [&](const QString& kana) {
        for (int r = 1; r < theirGrid.RowCount(); ++r)
            if (theirGrid.Cells(0, r) == kana)
                return r;
        return 0;
    };
    // They add ウエダ and delete イトウ; this sheet, which read before, adds オオタ.
    ASSERT_EQ(theirs.add(u"ウエダ"_s, u"上田"_s, u"浦和"_s), QString());
    theirs.setRow(theirRow(u"イトウ"_s));
    ASSERT_EQ(theirs.remove(), QString());
    EXPECT_EQ(sheet.add(u"オオタ"_s, u"太田"_s, u"川崎"_s), QString());
    EXPECT_EQ(fileText(), u"\"ウエダ\",\"上田\",\"00000\",\"地方\",\"浦和\"\r\n"
                          "\"オオタ\",\"太田\",\"00000\",\"地方\",\"川崎\"\r\n"
                          "\"ナカヤマ\",\"中山\",\"30001\",\"南関\",\"大井\"\r\n"_s);
    EXPECT_EQ(kanaColumn(), (QStringList{u"アオキジロウ"_s, u"ウエダ※"_s, u"オオタ※"_s, u"カワダサブロウ"_s,
                                         u"ナカヤマ※"_s, u"ヤマモトイチロウ"_s}));
    EXPECT_EQ(sheet.row(), rowOf(u"オオタ"_s));
    EXPECT_EQ(sheet.topRow(), rowOf(u"オオタ"_s));

    // This sheet deletes ナカヤマ; they, who read before this sheet's save, rename ウエダ.
    sheet.setRow(rowOf(u"ナカヤマ"_s));
    ASSERT_EQ(sheet.remove(), QString());
    QStringList fields;
    ASSERT_EQ(theirs.beginEdit(theirRow(u"ウエダ"_s), fields), u"編集モード（編集ボタンをクリックで終了します）"_s);
    EXPECT_EQ(theirs.endEdit(u"ウエノ"_s, u"上野"_s, u"浦和"_s), QString());
    EXPECT_EQ(fileText(), u"\"ウエノ\",\"上野\",\"00000\",\"地方\",\"浦和\"\r\n"
                          "\"オオタ\",\"太田\",\"00000\",\"地方\",\"川崎\"\r\n"_s);
    EXPECT_EQ(theirRow(u"ナカヤマ"_s), 0);
    EXPECT_NE(theirRow(u"オオタ"_s), 0);
    EXPECT_EQ(theirs.row(), theirRow(u"ウエノ"_s));
}

// Another computer, which takes no common lock, saves the names file after this sheet read it
// (adding ウエダ, deleting イトウ) and again while this sheet's save writes its temporary file
// (deleting ウエダ): the save goes onto each in turn, so their deletions stay and this sheet's
// addition is added.
TEST_F(HknEditor, ASaveMeetingAnotherComputersSavesKeepsTheirDeletions)
{
    writeFile(u"\"ウエダ\",\"上田\",\"00000\",\"地方\",\"浦和\"\r\n"
              "\"ナカヤマ\",\"中山\",\"30001\",\"南関\",\"大井\"\r\n"_s);
    bool once = false;
    setSaveStep([&](SaveStep at, int) {
        if (at == SaveStep::Written && !std::exchange(once, true))
            writeFile(u"\"ナカヤマ\",\"中山\",\"30001\",\"南関\",\"大井\"\r\n"_s);
    });
    const QString msg = sheet.add(u"オオタ"_s, u"太田"_s, u"川崎"_s);
    setSaveStep(nullptr);
    EXPECT_EQ(msg, QString());
    EXPECT_TRUE(once);
    EXPECT_EQ(fileText(), u"\"オオタ\",\"太田\",\"00000\",\"地方\",\"川崎\"\r\n"
                          "\"ナカヤマ\",\"中山\",\"30001\",\"南関\",\"大井\"\r\n"_s);
    EXPECT_EQ(kanaColumn(), (QStringList{u"アオキジロウ"_s, u"オオタ※"_s, u"カワダサブロウ"_s, u"ナカヤマ※"_s,
                                         u"ヤマモトイチロウ"_s}));
}

// Adding, deleting and editing names where every lock is taken as on a network folder (NFS:
// exclusive only on a file open for writing, never on a folder; CIFS: never on a folder; a mount
// without lock support: none beside the save locks of the user's lock folder) write the
// names file of the same edits on a local disk, and nothing else beside it.
TEST_F(HknEditor, EditsOnANetworkFolderWriteWhatALocalOneWrites)
{
    const QString original = fileText();
    QByteArray local;
    for (const FlockKind kind : {FlockKind::Local, FlockKind::Nfs, FlockKind::Cifs, FlockKind::Lockless}) {
        SCOPED_TRACE(flockKindName(kind));
        const FlockAs as(kind);
        writeFile(original);
        QStringList unreadable;
        sheet.Set_Grid(unreadable);
        ASSERT_EQ(sheet.add(u"ウエダ"_s, u"上田"_s, u"浦和"_s), QString());
        sheet.setRow(rowOf(u"ナカヤマ"_s));
        ASSERT_EQ(sheet.remove(), QString());
        QStringList fields;
        ASSERT_EQ(sheet.beginEdit(rowOf(u"ウエダ"_s), fields), u"編集モード（編集ボタンをクリックで終了します）"_s);
        ASSERT_EQ(sheet.endEdit(u"ウエノ"_s, u"上野"_s, u"浦和"_s), QString());
        const QByteArray now = fileBytes(gFileDir + u"chjkmei.csv"_s);
        if (kind == FlockKind::Local)
            local = now;
        EXPECT_EQ(now, local);
        EXPECT_EQ(QDir(gFileDir).entryList({u"chjkmei*"_s}, QDir::AllEntries | QDir::Hidden), QStringList{u"chjkmei.csv"_s});
    }
    EXPECT_TRUE(Cnv_SJIS_Uni(local).startsWith(u"\"イトウ\",\"伊藤\""_s)) << Cnv_SJIS_Uni(local).toStdString();
    EXPECT_TRUE(Cnv_SJIS_Uni(local).contains(u"\"ウエノ\",\"上野\""_s));
}

class HknWindow : public HknEditor {
protected:
    void SetUp() override
    {
        HknEditor::SetUp();
        gTabColor = 0xE6E8E7;
        gTabColorOff = 0xE2E2E2;
        dlg = std::make_unique<TfrChiHkn>(nullptr);
        dlg->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        dlg.reset();
        HknEditor::TearDown();
    }
    std::unique_ptr<TfrChiHkn> dlg;
};

TEST_F(HknWindow, ColouredTabsAndEditMode)
{
    EXPECT_EQ(dlg->pgcChList->currentWidget(), dlg->ks.sheet);
    QTabBar* bar = dlg->pgcChList->tabBar();
    for (int active : {0, 1}) {
        dlg->pgcChList->setCurrentIndex(active);
        QApplication::processEvents();
        const QImage img = bar->grab().toImage();
        for (int t : {0, 1})
            EXPECT_EQ(majority(colours(img, bar->tabRect(t))), vclColor(t == active ? gTabColor : gTabColorOff))
                << active << t;
    }
    dlg->pgcChList->setCurrentIndex(0);

    // A double-click on a stored row shows the message; on a supplementary row starts an edit.
    StringGrid* g = dlg->ks.grid;
    doubleClickCell(g, 0, 1);
    EXPECT_EQ(dlg->ks.lblMsg->text(), u"JRA-VANのデータは編集できません"_s);
    doubleClickCell(g, 0, 2);
    EXPECT_EQ(dlg->ks.edtKana->text(), u"イトウ"_s);
    EXPECT_TRUE(dlg->ks.btnEdt->isEnabled());
    EXPECT_FALSE(g->isEnabled() || dlg->ks.btnAdd->isEnabled() || dlg->ks.btnSch->isEnabled());
    dlg->ks.edtKana->setText(u"ワタナベ"_s);
    dlg->ks.btnEdt->click();
    EXPECT_TRUE(g->isEnabled() && dlg->ks.btnAdd->isEnabled() && !dlg->ks.btnEdt->isEnabled());
    EXPECT_TRUE(dlg->ks.edtKana->text().isEmpty());
    EXPECT_EQ(g->Cells(0, g->Row()), u"ワタナベ"_s);
    EXPECT_EQ(dlg->ch.grid->RowCount(), 1);

    // An addition the file does not take: not in the grid, the typed name kept for another try.
    const QString path = gFileDir + u"chjkmei.csv"_s;
    ASSERT_TRUE(QFile::rename(path, path + u".kept"_s) && QDir().mkdir(path));
    const int rows = g->RowCount();
    dlg->ks.edtKana->setText(u"ウエダ"_s);
    dlg->ks.edtRyaku->setText(u"上田"_s);
    dlg->ks.btnAdd->click();
    EXPECT_TRUE(dlg->ks.lblMsg->text().startsWith(u"補完データを保存できません："_s));
    EXPECT_EQ(g->RowCount(), rows);
    EXPECT_EQ(dlg->ks.edtKana->text(), u"ウエダ"_s);
    EXPECT_EQ(dlg->ks.edtRyaku->text(), u"上田"_s);
}

TEST_F(HknEditor, WindowOpensDespiteAnUnreadableNamesFileAndNamesIt)
{
    const QString path = gFileDir + u"chtrmei.csv"_s;
    ASSERT_TRUE(QDir().mkpath(path));
    MessageBoxInterceptor boxes;
    TfrChiHkn dlg(nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(path));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(dlg.ks.grid->RowCount(), 6);
}

} // namespace
