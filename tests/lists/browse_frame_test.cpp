/*
 * Tests the list windows built on the shared browse frame, each of which takes its placement,
 * caption and menu command from one table of values. Single tests check that table on its own and
 * how a grid position maps to a double-click target. Tests with the list-window fixture open
 * windows through the top window's menu. They check where each window opens, that each instance
 * keeps its own sort state and window-menu entry, and that a caption change renames only that
 * window's entry. The last test checks that closing a list also closes the race cards it opened.
 */
#include "lists_fixture.h"

#include <QLabel>

namespace {

// Row 0 counts as the header only from firstSortCol on. Column 0 with firstSortCol 1 gives
// Nothing, while column 3 with the same firstSortCol gives Header. A -1 in either coordinate gives
// Nothing, and the third argument is 1 in every case.
TEST(BrowseFrame, DoubleClickTargets)
{
    const struct {
        int col, row, firstSortCol;
        GridClickTarget expected;
    } cases[] = {
        {0, 1, 0, GridClickTarget::DataCell}, {5, 9, 1, GridClickTarget::DataCell},
        {0, 0, 0, GridClickTarget::Header},   {3, 0, 1, GridClickTarget::Header},
        {0, 0, 1, GridClickTarget::Nothing},  // the WIN5 list's hidden first column
        {-1, -1, 0, GridClickTarget::Nothing}, // below the last row or right of the last column
        {2, -1, 0, GridClickTarget::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Browse_Click_Target(c.col, c.row, 1, c.firstSortCol), c.expected) << c.col << "," << c.row;
}

// browseValues looks up a table entry by class name and returns null for a class that has no
// entry.
TEST(BrowseFrame, ValuesOfTheFourteenWindows)
{
    ASSERT_EQ(browseWindowValues().size(), 14u);
    // The WIN5 list has a full-width caption, names brnMkCancel as its stop control and keeps its
    // grid on close. Its header row sorts from column 1.
    const BrowseValues* wf = browseValues(QStringLiteral("TfrWFList"));
    ASSERT_NE(wf, nullptr);
    EXPECT_EQ(QString::fromUtf16(wf->caption), QStringLiteral("ＷＩＮ５一覧"));
    EXPECT_EQ(QString::fromLatin1(wf->stopControl), QStringLiteral("brnMkCancel"));
    EXPECT_FALSE(wf->emptyGridOnClose);
    EXPECT_EQ(wf->firstSortCol, 1);
    const BrowseValues* cho = browseValues(QStringLiteral("TfrChoList"));
    ASSERT_NE(cho, nullptr);
    EXPECT_EQ(cho->sort, BrowseSortHolder::Labels);
    EXPECT_EQ(cho->height, 530);
    EXPECT_EQ(cho->width, 705);
    EXPECT_EQ(browseValues(QStringLiteral("TfrMain")), nullptr);
}

class BrowseFrameTest : public ListWindowTest {};

// Table entries whose menuItem is null have no menu command and are skipped.
TEST_F(BrowseFrameTest, EveryMenuCommandOfTheTableIsInTheMenu)
{
    for (const BrowseValues& v : browseWindowValues()) {
        if (v.menuItem) {
            EXPECT_NE(top->menuItem(QString::fromLatin1(v.menuItem)), nullptr) << v.menuItem;
        }
    }
}

// Each window opened from the menu takes its object name, position and size from its table entry.
// Its lbl_frmID label shows the number returned by Tag().
TEST_F(BrowseFrameTest, MenuCommandsOpenTheWindowsAtTheirPlaces)
{
    TfrRceSch* rs = openFromMenu("mnuRceSch", frRceSch);
    TfrGrcList* gl = openFromMenu("mnuGrdList", frGrcList);
    TfrWFList* wf = openFromMenu("mnuWFList", frWFList);
    TfrChoList* cho = openFromMenu("mnuChoList", frChoList);
    const std::pair<TMdiChild*, const char*> windows[] = {
        {rs, "TfrRceSch"}, {gl, "TfrGrcList"}, {wf, "TfrWFList"}, {cho, "TfrChoList"}};
    for (const auto& [w, cls] : windows) {
        ASSERT_NE(w, nullptr) << cls;
        const BrowseValues& v = *browseValues(QString::fromLatin1(cls));
        EXPECT_EQ(w->objectName(), QString::fromLatin1(v.formName));
        EXPECT_EQ(w->pos(), QPoint(v.left, v.top)) << v.className;
        EXPECT_EQ(w->size(), QSize(v.width, v.height)) << v.className;
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbl_frmID"))->text(), QString::number(w->Tag()));
    }
    EXPECT_EQ(rs->windowTitle(), QStringLiteral("レースの検索"));
    // The graded list and the WIN5 list have no year: the caption stays (the graded list names
    // its empty choice).
    EXPECT_EQ(wf->windowTitle(), QStringLiteral("ＷＩＮ５一覧"));
    // The window menu holds one entry per open window, in opening order, so entry 2 belongs to the
    // third window opened, the WIN5 list.
    ASSERT_EQ(windowMenu().size(), 4);
    EXPECT_EQ(windowMenu()[2]->data().toInt(), wf->Tag());
    EXPECT_EQ(windowMenu()[3]->text(), cho->windowTitle()); // its first load comes before its entry
}

// Opening the same menu command twice gives two windows with different Tag() and objectName().
// Their menu entries follow the opening order.
TEST_F(BrowseFrameTest, TwoWindowsOfOneClassKeepTheirOwnSortStateAndMenuEntry)
{
    storeRace("20240505", "05", "11", {{"Ryakusyo10", "テスト記念"}, {"GradeCD", "C"}, {"JyokenCD5", "999"}});
    storeRace("20240506", "06", "10", {{"Ryakusyo10", "テスト賞"}, {"GradeCD", "B"}, {"JyokenCD5", "999"}});
    TfrGrcList* a = openFromMenu("mnuGrdList", frGrcList);
    TfrGrcList* b = openFromMenu("mnuGrdList", frGrcList);
    ASSERT_TRUE(a && b && a != b);
    EXPECT_NE(a->Tag(), b->Tag());
    EXPECT_NE(a->objectName(), b->objectName());
    ASSERT_EQ(windowMenu().size(), 2);
    EXPECT_EQ(windowMenu()[0]->data().toInt(), a->Tag());
    EXPECT_EQ(windowMenu()[1]->data().toInt(), b->Tag());

    // Header double-clicks: the same header flips, another starts with its own default.
    const struct {
        int col;
        GridSort expected;
        const char* firstDate;
    } steps[] = {
        {0, {0, true}, "2024.05.05"},  // loaded descending: the first click flips it
        {0, {0, false}, "2024.05.06"}, // and back
        {7, {7, true}, "2024.05.06"},  // grade order ascending: Ｇ２ (5) before Ｇ３ (9)
        {5, {5, true}, "2024.05.05"},  // テスト記念 before テスト賞 (記 U+8A18 < 賞 U+8CDE)
    };
    // The steps run in order on window a only. Window b keeps its load state, date descending,
    // with the later race first.
    for (const auto& s : steps) {
        dblClickCell(a, s.col, 0);
        EXPECT_EQ(a->sortState(), s.expected) << s.col;
        EXPECT_EQ(a->stgRcList->Cells(0, 1), QString::fromUtf8(s.firstDate)) << s.col;
    }
    EXPECT_EQ(b->sortState(), (GridSort{0, false}));
    EXPECT_EQ(b->stgRcList->Cells(0, 1), QStringLiteral("2024.05.06"));
    // Below the last row nothing happens.
    a->gridDblClickAt(QPoint(5, a->stgRcList->viewport()->height() - 2));
    // The sort state is still the one the last step set.
    EXPECT_EQ(a->sortState(), (GridSort{5, true}));
}

TEST_F(BrowseFrameTest, ACaptionChangeRenamesTheWindowsOwnEntryWhereverItIs)
{
    // Two year folders give the year box two entries, and index 1 is 2023, as the second window's
    // caption shows.
    QDir().mkpath(gDataDir + QStringLiteral("RA/2023"));
    QDir().mkpath(gDataDir + QStringLiteral("RA/2024"));
    TfrGrcList* first = openFromMenu("mnuGrdList", frGrcList);
    TfrGrcList* second = openFromMenu("mnuGrdList", frGrcList);
    TfrGrcList* third = openFromMenu("mnuGrdList", frGrcList);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(windowMenu()[0]->text(), QStringLiteral("重賞一覧 - 2024年<中央>"));
    second->cboYear->setCurrentIndex(1);
    // Ticking the local box on the first window adds 地方 to its caption.
    first->chkT02->click();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("重賞一覧 - 2024年<中央 地方>"));
    // Each menu entry follows its own window's caption. The third window, left unchanged, keeps
    // the 2024 caption with 中央 only.
    EXPECT_EQ(windowMenu()[0]->text(), QStringLiteral("重賞一覧 - 2024年<中央 地方>"));
    EXPECT_EQ(windowMenu()[1]->text(), QStringLiteral("重賞一覧 - 2023年<中央>"));
    EXPECT_EQ(windowMenu()[2]->text(), QStringLiteral("重賞一覧 - 2024年<中央>"));
}

TEST_F(BrowseFrameTest, ClosingAListClosesTheRaceCardsOpenedFromIt)
{
    storeRace("20240505", "05", "11", {{"Ryakusyo10", "テスト記念"}, {"GradeCD", "A"}, {"JyokenCD5", "999"}});
    QList<QPointer<TMdiChild>> cards;
    QString openedKey;
    // The opener registered for TfrMain records the key built from the gOpn globals. It creates a
    // child owned by the window passed as owner.
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget* owner) {
        openedKey = gOpnShuMode + gOpnRaceDate + gOpnJyoCD + gOpnRaceNum;
        cards << new TMdiChild(owner, QStringLiteral("frMain"));
    });
    QPointer<TfrGrcList> list = openFromMenu("mnuGrdList", frGrcList);
    list->move(40, 30);
    dblClickCell(list, 9, 1); // any column of the row opens the card
    ASSERT_EQ(cards.size(), 1);
    // The key is built as the mode 過去, then date 20240505, code 05 and race 11.
    EXPECT_EQ(openedKey, QStringLiteral("過去202405050511"));
    // The card's opening position comes from the list's position, so move(40, 30) gives top 30 and
    // left 40.
    EXPECT_EQ(gOpnFrmTop, 30);
    EXPECT_EQ(gOpnFrmLeft, 40);
    EXPECT_EQ(cards[0]->ownerWindow(), list.data());
    // After close and settle, both guarded pointers are null, so the card went with its owner.
    list->close();
    settle();
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(cards[0].isNull());
}

} // namespace
