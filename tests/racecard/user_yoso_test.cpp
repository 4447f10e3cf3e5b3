// The user-mark dialog: which marks it offers, where a chosen mark goes in the card's grids, and
// what it writes into the runner's stored line.
#include "card_fixture.h"

#include "app/mark_news.h"
#include "racecard/handover.h"

#include "platform/sysreason.h"
#include "support/data_folder_away.h"
#include "support/sync_fails.h"
#include "support/short_store_wait.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "store/storefile_io.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <cerrno>
#include <unistd.h>

namespace {

class UserMarks : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        for (int k = 1; k <= 8; ++k)
            gYsMark[k] = u8(kMarks[k - 1]);
        key = storeRace({});
        storeRunner(key, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"}});
        storeRunner(key, {{"Umaban", "02"}, {"Wakuban", "2"}, {"Bamei", "ニ"}, {"KettoNum", "2020100002"}});
        storeRunner(key, {{"Umaban", "03"}, {"Wakuban", "3"}, {"Bamei", "サン"}, {"KettoNum", "2020100003"}});
        card = openFromList(key);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->stgUmaList->RowCount(), 4);
        // The sub grids and the index grid as their tabs would fill them: the runners in order,
        // the index grid sorted the other way round.
        for (StringGrid* g : subGrids())
            g->setRowCount(4);
        card->stgIdxList->setRowCount(4);
        for (int r = 1; r <= 3; ++r) {
            card->stgIdxList->setCells(1, 4 - r, card->stgUmaList->Cells(1, r));
            card->stgIdxList->setCells(4, 4 - r, card->stgUmaList->Cells(4, r));
        }
        TfrTop::setWindowOpener(QStringLiteral("TfrUserYoso"), [this](TfrTop&, QWidget* owner) {
            TfrUserYoso dialog(owner);
            onDialog(dialog);
        });
    }
    void TearDown() override
    {
        registerUserYosoWindow();
        CardWindowTest::TearDown();
    }
    QList<StringGrid*> subGrids() const
    {
        return {card->stgSubList1, card->stgSubList2, card->stgSubList3, card->stgSubList4, card->stgSubList5,
                card->stgTanfuku};
    }
    // Column 3 of every runner-aligned grid at a row; the grids must agree.
    QString markAt(int row) const
    {
        const QString mark = card->stgUmaList->Cells(3, row);
        for (StringGrid* g : subGrids())
            EXPECT_EQ(g->Cells(3, row), mark) << g->objectName().toStdString() << " row " << row;
        return mark;
    }
    // Opens the dialog from a grid's column 3 and chooses mark k (9: 無印).
    void choose(StringGrid* grid, int row, int k)
    {
        onDialog = [k](TfrUserYoso& d) {
            d.rbtn[k]->setChecked(true);
            d.btnEntry->click();
        };
        grid->setCurrentCell(3, row);
        card->Opn_Card_Cell(grid, 3, row);
    }
    QByteArray storedMark(const char* umaban) const
    {
        return Get_SE_FieldA(Fnd_SE_RecByUmaban(key.Year, key.MonthDay, key.JyoCD, key.RaceNum, u8(umaban)),
                             QStringLiteral("UserYoso"));
    }

    static constexpr const char* kMarks[8] = {"◎", "○", "▲", "△", "×", "☆", "＊", "注"};
    RaceKey key;
    TfrMain* card = nullptr;
    std::function<void(TfrUserYoso&)> onDialog;
};

TEST_F(UserMarks, OfferedMarksAndTheSelection)
{
    struct Case {
        const char* name;
        QStringList held; // column 3 of runners 1-3
        int row;          // the runner the dialog is for
        std::array<bool, 3> enabled; // rbtn01-03
        int selected;
    };
    const Case cases[] = {
        {"another horse holds ◎", {u8("◎"), "", ""}, 2, {false, true, true}, 9},
        {"the horse's own ◎", {u8("◎"), "", ""}, 1, {true, true, true}, 1},
        {"○ and ▲ elsewhere, own △", {u8("○"), u8("△"), u8("▲")}, 2, {true, false, false}, 4},
        {"a blank-padded mark counts", {u8(" ○ "), "", ""}, 3, {true, false, true}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 1; r <= 3; ++r)
            card->stgUmaList->setCells(3, r, c.held[r - 1]);
        bool shown = false;
        onDialog = [&](TfrUserYoso& d) {
            shown = true;
            EXPECT_EQ(d.lbl_Unum->text(), card->stgUmaList->Cells(1, c.row) + u8("番"));
            EXPECT_EQ(d.lbl_Uname->text(), card->stgUmaList->Cells(4, c.row));
            EXPECT_EQ(d.Label[1]->text(), u8("◎"));
            EXPECT_EQ(d.Label[9]->text(), u8("無印"));
            for (int k = 1; k <= 3; ++k)
                EXPECT_EQ(d.rbtn[k]->isEnabled(), c.enabled[k - 1]) << "rbtn0" << k;
            for (int k = 4; k <= 9; ++k)
                EXPECT_TRUE(d.rbtn[k]->isEnabled());
            EXPECT_TRUE(d.rbtn[c.selected]->isChecked());
        };
        card->Opn_Card_Cell(card->stgUmaList, 3, c.row);
        EXPECT_TRUE(shown);
    }
}

TEST_F(UserMarks, AMarkGoesIntoEveryGridAndTheStoredLine)
{
    // From the runner grid: the row of every runner-aligned grid, the index grid by name.
    choose(card->stgUmaList, 1, 1);
    EXPECT_EQ(markAt(1), u8("◎"));
    EXPECT_EQ(card->stgIdxList->Cells(3, 3), u8("◎"));
    EXPECT_EQ(storedMark("01"), "_1");
    // Marks 4 to 8 go to several horses.
    choose(card->stgSubList2, 2, 4);
    choose(card->stgTanfuku, 3, 4);
    EXPECT_EQ(markAt(2), u8("△"));
    EXPECT_EQ(markAt(3), u8("△"));
    EXPECT_EQ(storedMark("02"), "_4");
    EXPECT_EQ(storedMark("03"), "_4");
    // From the index grid: its own row, then the runner by horse number.
    card->stgIdxList->setCurrentCell(3, 2);
    choose(card->stgIdxList, 2, 9);
    EXPECT_EQ(card->stgIdxList->Cells(3, 2), QString());
    EXPECT_EQ(markAt(2), QString()) << "無印 empties the column";
    EXPECT_EQ(storedMark("02"), "  ") << "and stores two blanks";
    // An index row whose horse number the store does not hold: nothing stored, nothing shown.
    card->stgIdxList->setCells(1, 1, u8("09"));
    card->stgIdxList->setCurrentCell(3, 1);
    MessageBoxInterceptor boxes;
    choose(card->stgIdxList, 1, 2);
    EXPECT_EQ(card->stgIdxList->Cells(3, 1), u8("△"));
    EXPECT_EQ(markAt(3), u8("△"));
    EXPECT_EQ(storedMark("03"), "_4");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u8("予想印を保存できませんでした。\r\nデータファイル ")
                                         + Mk_SE_Path(key.Year, key.MonthDay, key.JyoCD) + u8(" に 09番 サン のデータがありません。"));

    // A stored code shows the symbol of the settings at the next load.
    gYsMark[1] = u8("本");
    card->Shutuba_shori();
    EXPECT_EQ(card->stgUmaList->Cells(3, 1), u8("本"));
}

TEST_F(UserMarks, AnOpenCardShowsAndHandsOverTheMarksAsTheyChange)
{
    // User marks ◎ and ○ stored, a text that is no mark; PC marks as the rating writes them.
    choose(card->stgUmaList, 1, 1);
    choose(card->stgUmaList, 2, 2);
    const QStringList pc = {u8("○"), u8("◎"), u8("?")};
    QList<StringGrid*> grids = subGrids();
    grids << card->stgUmaList;
    for (StringGrid* g : grids) {
        for (int r = 1; r <= 3; ++r)
            g->setCells(2, r, pc[r - 1]);
        g->setCells(3, 3, u8("?"));
    }
    card->Upd_IdxList(card->stgUmaList, card->stgIdxList);
    top->MDIClient()->setActiveSubWindow(nullptr);
    top->MDIClient()->setActiveSubWindow(card);
    ASSERT_EQ(gShuUmaList, &card->stgUmaList->model()) << "the exports read this card";

    struct Case {
        const char* name;
        QStringList marks; // 1..8 after the change
        QStringList pc, us; // runners 1..3 then
    } cases[] = {
        {"mark 1 of two characters", {u8("◎✓"), u8("○"), u8("▲"), u8("△"), u8("×"), u8("☆"), u8("＊"), u8("注")},
         {u8("○"), u8("◎✓"), u8("?")}, {u8("◎✓"), u8("○"), u8("?")}},
        {"marks 1 and 2 changed places", {u8("○"), u8("◎✓"), u8("▲"), u8("△"), u8("×"), u8("☆"), u8("＊"), u8("注")},
         {u8("◎✓"), u8("○"), u8("?")}, {u8("○"), u8("◎✓"), u8("?")}},
        {"the standard marks again", {u8("◎"), u8("○"), u8("▲"), u8("△"), u8("×"), u8("☆"), u8("＊"), u8("注")},
         {u8("○"), u8("◎"), u8("?")}, {u8("◎"), u8("○"), u8("?")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkNews::setMarks([&](int n) { return c.marks[n - 1]; });
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(markAt(r), c.us[r - 1]) << r;
            EXPECT_EQ(gShuUmaList->Cells(2, r), c.pc[r - 1]) << r;
            for (StringGrid* g : subGrids())
                EXPECT_EQ(g->Cells(2, r), c.pc[r - 1]) << g->objectName().toStdString() << " row " << r;
            // The index grid runs the other way round.
            EXPECT_EQ(card->stgIdxList->Cells(2, 4 - r), c.pc[r - 1]) << r;
            EXPECT_EQ(card->stgIdxList->Cells(3, 4 - r), c.us[r - 1]) << r;
        }
    }
    // What a reload of the stored codes shows.
    card->Shutuba_shori();
    EXPECT_EQ(card->stgUmaList->Cells(3, 1), u8("◎"));
    EXPECT_EQ(card->stgUmaList->Cells(3, 2), u8("○"));
}

TEST_F(UserMarks, AMarkOfTwoCharactersIsDrawnWholeInItsCell)
{
    top->resize(1300, 900);
    StringGrid* g = card->stgUmaList;
    const struct {
        int col, row;
        QString mark;
    } cells[] = {{2, 1, u8("◎✓")}, {3, 1, u8("◎✓")}, {2, 2, u8("穴穴")}, {3, 2, u8("◎")}};
    for (const auto& c : cells)
        g->setCells(c.col, c.row, c.mark);
    QApplication::processEvents();
    const QImage img = g->viewport()->grab().toImage();
    for (const auto& c : cells) {
        SCOPED_TRACE(c.mark.toStdString());
        const QRect cell = g->CellRect(c.col, c.row);
        ASSERT_TRUE(cell.isValid());
        // Ink, and none in the cell's first and last columns: not cut at its edges. A mark drawn
        // small is grey rather than black.
        bool inked = false, edge = false;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (qGray(img.pixel(x, y)) < 200) {
                    inked = true;
                    edge = edge || x == cell.left() || x == cell.right();
                }
        EXPECT_TRUE(inked);
        EXPECT_FALSE(edge);
    }
}

TEST_F(UserMarks, CancelNoSaveAndAWriteError)
{
    onDialog = [](TfrUserYoso& d) {
        d.rbtn[1]->setChecked(true);
        d.btnCancel->click();
    };
    card->Opn_Card_Cell(card->stgUmaList, 3, 1);
    EXPECT_EQ(markAt(1), QString());
    EXPECT_EQ(storedMark("01"), "  ");

    // A card that does not store marks: the grids get the mark, the store does not.
    card->setWindowTitle(u8("特別登録馬 - ") + card->windowTitle().mid(6));
    choose(card->stgUmaList, 1, 2);
    EXPECT_EQ(markAt(1), u8("○"));
    EXPECT_EQ(storedMark("01"), "  ");

    // A runner file another writer holds: an error box that says so, the file as it was, and the
    // card shows the mark the file holds.
    card->setWindowTitle(u8("出馬表 - ") + card->windowTitle().mid(8));
    const QString path = Mk_SE_Path(key.Year, key.MonthDay, key.JyoCD);
    choose(card->stgUmaList, 2, 4);
    const QByteArray before = fileBytes(path);
    MessageBoxInterceptor boxes;
    {
        storeio::LockedFile holder(path, false);
        ASSERT_TRUE(holder.isOpen());
        const ShortStoreWait wait(50);
        choose(card->stgUmaList, 2, 3);
    }
    EXPECT_EQ(markAt(2), u8("△"));
    EXPECT_EQ(card->stgIdxList->Cells(3, 2), u8("△"));
    EXPECT_EQ(storedMark("02"), "_4");
    EXPECT_EQ(fileBytes(path), before);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(boxes.shown()[0].text, u8("データファイルを読み書きできません。\r\n") + path + u8("\r\nロックできません（")
                                         + heldLockReason() + u8("）"));
}

// A mark the store does not take is told with the reason and not shown: the card keeps the mark
// the store held, and the runner file is as it was.
TEST_F(UserMarks, AMarkTheStoreDidNotTakeIsToldAndNotShown)
{
    storeprogress::anchor(gDataDir); // as the program's start does
    const auto reset = qScopeGuard([] { storeprogress::anchor(QString()); });
    const QString path = Mk_SE_Path(key.Year, key.MonthDay, key.JyoCD);
    const QString notFound = u8("予想印を保存できませんでした。\r\nデータファイル ") + path
                             + u8(" が見つかりません。データフォルダのディスクが取り外されたか、"
                                  "ネットワークの共有フォルダへの接続が切れた可能性があります。\r\n"
                                  "ディスクや共有フォルダを接続してから、もう一度入力してください。");
    const QString refused = u8("データファイルを読み書きできません。\r\n");
    const QString gone = refused + gDataDir + u8("\r\n") + DataFolderAway::goneReason();
    DataFolderAway store;
    std::unique_ptr<ReadsFail> badSpot;
    const struct {
        const char* name;
        bool userOnly; // file modes do not hold for root
        std::function<bool()> breakStore;
        std::function<void()> mend;
        QString box;    // its text, or the start of a refusal's
        QString reason; // a refusal's reason within it
        QString stored; // the runner file at the path, or where the store's went
    } cases[] = {
        {"the runner file removed", false,
         [&] { return QFile::rename(path, path + QStringLiteral(".kept")); },
         [&] { QFile::rename(path + QStringLiteral(".kept"), path); }, notFound, QString(), path},
        {"the runner file not writable", true, [&] { return QFile::setPermissions(path, QFileDevice::ReadOwner); },
         [&] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }, refused + path,
         sysReason(EACCES), path},
        {"the data folder gone (a disk pulled)", false, [&] { return store.pull(); }, [&] { store.back(); }, gone,
         QString(), store.away() + path.mid(store.folder().size())},
        {"a copy of the store in its place", false, [&] { return store.pullLeavingCopy(); }, [&] { store.back(); }, gone,
         QString(), path},
        // The disk connected, one spot of it unreadable: told as the folder gone, naming the file.
        {"the runner file unreadable (a bad spot)", false,
         [&] {
             badSpot = std::make_unique<ReadsFail>(QFileInfo(path).canonicalPath(), EIO);
             return true;
         },
         [&] {
             badSpot.reset();
             storeprogress::anchor(gDataDir); // the program started again
         },
         gone + u8("\r\n最初に読み書きできなかったファイル：") + path + u8("（") + sysReason(EIO) + u8("）\r\n"),
         u8("このファイルと登録状況の記録 ") + storeprogress::recordPath(gDataDir) + u8(" を削除してから"), path},
        {"the runner's line gone", false,
         [&] {
             const QByteArray bytes = fileBytes(path);
             const int len = SE_Layout().lineLen();
             writeBytes(path, bytes.left(len) + bytes.mid(2 * len)); // runner 02 was the second line
             return true;
         },
         [] {},
         u8("予想印を保存できませんでした。\r\nデータファイル ") + path + u8(" に 02番 ニ のデータがありません。"), QString(),
         path},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(card->stgUmaList, 2, 4); // △ stored and shown
        ASSERT_EQ(storedMark("02"), "_4");
        if (c.userOnly && ::geteuid() == 0)
            continue;
        ASSERT_TRUE(c.breakStore());
        const QByteArray before = fileBytes(c.stored);
        MessageBoxInterceptor boxes;
        choose(card->stgUmaList, 2, 3);
        const QByteArray after = fileBytes(c.stored);
        c.mend();
        EXPECT_EQ(after, before);
        EXPECT_EQ(markAt(2), u8("△"));
        EXPECT_EQ(card->stgIdxList->Cells(3, 2), u8("△"));
        EXPECT_EQ(boxes.shown().size(), 1);
        if (boxes.shown().isEmpty())
            continue;
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(boxes.shown()[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes.shown()[0].text.startsWith(c.box)) << boxes.shown()[0].text.toStdString();
            EXPECT_TRUE(boxes.shown()[0].text.contains(c.reason)) << boxes.shown()[0].text.toStdString();
        }
    }
}

// A run whose data folder is absent shows the program folder's older copy and takes nothing in:
// a mark that would be stored is refused before it is chosen, with the reason, and neither shown
// nor written; a card that stores no mark goes on as in any run.
TEST_F(UserMarks, ARunWithoutItsDataFolderRefusesAStoredMark)
{
    const QString missing = QStringLiteral("/media/disk/quorvel/");
    const struct {
        const char* name;
        QString missingDir;
        bool storesMarks; // a plain race card
        bool refused;
        int mark; // the one chosen: 2 ○, 3 ▲, 4 △
    } cases[] = {
        {"the data folder absent", missing, true, true, 3},
        {"the data folder absent, a card that stores no mark", missing, false, false, 4},
        {"the data folder there", QString(), true, false, 2},
    };
    const QString path = Mk_SE_Path(key.Year, key.MonthDay, key.JyoCD);
    const QString title = card->windowTitle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card->setWindowTitle(c.storesMarks ? title : u8("特別登録馬 - ") + title.mid(6));
        for (int r = 1; r <= 3; ++r)
            card->stgUmaList->setCells(3, r, QString());
        gMissingDataDir = c.missingDir;
        const QByteArray before = fileBytes(path);
        MessageBoxInterceptor boxes;
        bool opened = false;
        onDialog = [&](TfrUserYoso& d) {
            opened = true;
            d.rbtn[c.mark]->setChecked(true);
            d.btnEntry->click();
        };
        card->Opn_Card_Cell(card->stgUmaList, 3, 1);
        gMissingDataDir.clear();
        EXPECT_EQ(opened, !c.refused);
        EXPECT_EQ(markAt(1), c.refused ? QString() : gYsMark[c.mark]);
        if (c.storesMarks && !c.refused)
            EXPECT_EQ(storedMark("01"), "_" + QByteArray::number(c.mark));
        else
            EXPECT_EQ(fileBytes(path), before);
        if (!c.refused) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
        EXPECT_EQ(boxes.shown()[0].text,
                  u8("データフォルダ /media/disk/quorvel/ が見つからないため、今回は読み取り専用で起動しています。\r\n"
                     "ユーザー予想の印の入力は行えません。何も保存しません。\r\n\r\n"
                     "ディスクや共有フォルダを接続してから、Quorvelを起動し直してください。"));
    }
}

} // namespace

namespace {

TEST_F(UserMarks, TheMarkOfALocalRaceAtACentralRacecourseIsStored)
{
    // 函チ races under the label 函館: the runner is found by the card's own key.
    const RaceKey local = storeRace({{"JyoCD", "59"}, {"RaceNum", "03"}, {"HassoTime", "1500"}});
    storeRunner(local, {{"Umaban", "05"}, {"Wakuban", "5"}, {"Bamei", "ゴ"}, {"KettoNum", "2020100005"}});
    TfrMain* other = openFromList(local);
    ASSERT_TRUE(other->lbl_RaceNum->text().startsWith(u8("函館")));
    card = other;
    choose(other->stgUmaList, 1, 1);
    EXPECT_EQ(Get_SE_FieldA(Fnd_SE_RecByUmaban(local.Year, local.MonthDay, local.JyoCD, local.RaceNum, u8("05")),
                            QStringLiteral("UserYoso")),
              "_1");
}

} // namespace
