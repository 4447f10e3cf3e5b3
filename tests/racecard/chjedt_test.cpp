// The entrant editor: its list lines from the store and the names files, the search, the choice or
// the typed name written back into the entry grid, the weight and the stepping between entrants.
#include "card_fixture.h"

#include "platform/ui/stringgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Creates the parent folder first, so a names file can be written into a fresh data folder; a
// failed open stops only this helper, and the test goes on to fail on what it reads.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Fixture that seeds two stored jockeys in different record files, one stored trainer and a
// jockeys' names file, and leaves no trainers' names file.
class ChjNames : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        // Kana with outer blanks and an inner space, and a short name with a space: the list shows
        // them as タケユタカ and 武豊, and TozaiCD 2 as 栗東.
        appendLine(gDataDir + u"KS/KS0.sdt"_s,
                   storedLine(KS_Layout(), {{"KisyuCode", "00666"}, {"KisyuNameKana", " ﾀｹ ﾕﾀｶ "},
                                            {"KisyuRyakusyo", "武 豊"}, {"TozaiCD", "2"}, {"Syotai", "栗東・フリー"}}));
        // A record in a subfolder of KS, which the list below still holds as イワタヤスナリ.
        appendLine(gDataDir + u"KS/sub/KS1.sdt"_s,
                   storedLine(KS_Layout(), {{"KisyuCode", "01014"}, {"KisyuNameKana", "ｲﾜﾀ ﾔｽﾅﾘ"},
                                            {"KisyuRyakusyo", "岩田康"}, {"TozaiCD", "1"}, {"Syotai", "美浦"}}));
        appendLine(gDataDir + u"CH/CH0.sdt"_s,
                   storedLine(CH_Layout(), {{"ChokyosiCode", "01066"}, {"ChokyosiNameKana", "ﾔﾊｷﾞ ﾖｼﾄ"},
                                            {"ChokyosiRyakusyo", "矢作"}, {"TozaiCD", "2"}, {"Syotai", "栗東"}}));
        // Names file: a local jockey, one sorting before "[", a four-field line, a quote.
        writeFile(gFileDir + u"chjkmei.csv"_s,
                  Cnv_Uni_SJIS(u"\"ヤマダ\",\"山田\",\"30001\",\"地方\",\"大井\"\r\n"
                               " \"0ﾃｽﾄ\" , \"零\",\"30002\",\"地方\",\"川崎\" \r\n"
                               "\"ヨンコ\",\"四\",\"30003\",\"地方\"\r\n"
                               "\"ア\"\"イ\",\"アイ\",\"00000\",\"地方\",\"\",\"余り\"\r\n"_s));
    }
};

// Each list line is a fixed byte layout: kana in bytes 0 to 29, short name 31 to 38, code 40 to
// 44, east/west 46 to 49, affiliation 51 to 70, with single blanks at 30, 39, 45 and 50.
TEST_F(ChjNames, StoreAndFileLinesShareBytePositions)
{
    QStringList unreadable;
    const QList<QByteArray> lines = Set_Chj_List(ChiKind::Kishu, unreadable);
    EXPECT_TRUE(unreadable.isEmpty());
    // The parts of a line: kana, short name, code, east/west, affiliation, and the blanks between.
    auto parts = [](const QByteArray& l) {
        QStringList p;
        // Offset and width of each field, trimmed of blanks before being turned back from Shift
        // JIS.
        for (auto [from, n] : {std::pair{0, 30}, {31, 8}, {40, 5}, {46, 4}, {51, 20}})
            p << Cnv_SJIS_Uni(Trm_Ansi_Both(l.mid(from, n)));
        // The four separator bytes, which every expected row gives as blanks.
        p << QString::fromLatin1(QByteArray(1, l[30]) + l[39] + l[45] + l[50]);
        return p;
    };
    // The direct-input line, two stored jockeys and three file lines; the four-field ヨンコ line is
    // dropped, and the surplus seventh field of the ア"イ line is ignored.
    ASSERT_EQ(lines.size(), 6);
    // The direct-input line comes first even though 0ﾃｽﾄ, starting with byte 0x30, sorts below '['
    // (0x5B); the file's half-width kana stays half-width, while stored kana are widened.
    const QList<QStringList> expected{
        {u"[直接入力]"_s, u""_s, u"00000"_s, u"**"_s, u""_s, u"    "_s},
        {u"0ﾃｽﾄ"_s, u"零"_s, u"30002"_s, u"地方"_s, u"川崎"_s, u"    "_s},
        {u"ア\"イ"_s, u"アイ"_s, u"00000"_s, u"地方"_s, u""_s, u"    "_s},
        {u"イワタヤスナリ"_s, u"岩田康"_s, u"01014"_s, u"美浦"_s, u"美浦"_s, u"    "_s},
        {u"タケユタカ"_s, u"武豊"_s, u"00666"_s, u"栗東"_s, u"栗東・フリー"_s, u"    "_s},
        {u"ヤマダ"_s, u"山田"_s, u"30001"_s, u"地方"_s, u"大井"_s, u"    "_s},
    };
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(parts(lines[i]), expected[i]) << i;
    // The readers take a field back from its fixed place, trimmed.
    EXPECT_EQ(Chj_Line_Ryaku(lines[4]), u"武豊"_s);
    EXPECT_EQ(Chj_Line_Code(lines[5]), u"30001"_s);

    // Trainers come from the CH records; no names file, no file lines.
    const QList<QByteArray> ch = Set_Chj_List(ChiKind::Chokyo, unreadable);
    // The direct-input line plus the one CH record.
    ASSERT_EQ(ch.size(), 2);
    EXPECT_EQ(parts(ch[1]).mid(0, 5), (QStringList{u"ヤハギヨシト"_s, u"矢作"_s, u"01066"_s, u"栗東"_s, u"栗東"_s}));
}

TEST_F(ChjNames, SearchOnNameOrShortNameIgnoringBracket)
{
    QStringList unreadable;
    const QList<QByteArray> lines = Set_Chj_List(ChiKind::Kishu, unreadable);
    struct Case {
        const char* text;
        int index;
    };
    // Matches are on the kana from its start or on the short name, after trimming: ユタカ, the end of
    // タケユタカ, gives -1; the direct-input line is never found; a blank search finds nothing.
    for (const Case& c : {Case{"タケ", 4}, Case{" 武", 4}, Case{"山田", 5}, Case{"岩田康", 3}, Case{"ユタカ", -1},
                          Case{"[直接", -1}, Case{"[", -1}, Case{"  ", -1}, Case{"ン", -1}, Case{"0", 1}})
        EXPECT_EQ(Sch_List_Name(lines, QString::fromUtf8(c.text)), c.index) << c.text;
}

TEST(ChjNameCut, EightShiftJisBytesWithoutSplittingACharacter)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Worked cuts: 山田太郎次 is 10 bytes, so four kanji fit; abc武豊ﾃ is 3+4+1 = 8 bytes, so ﾞ goes;
    // a山田太 is 7 bytes, and 郎 would make 9.
    for (const Case& c : {Case{"武豊", "武豊"}, Case{"山田太郎次", "山田太郎"}, Case{"abc武豊ﾃﾞ", "abc武豊ﾃ"},
                          Case{"abcd武豊x", "abcd武豊"}, Case{"a山田太郎", "a山田太"}, Case{"", ""}})
        EXPECT_EQ(Cut_SJIS_Bytes(QString::fromUtf8(c.in), 8), QString::fromUtf8(c.out)) << c.in;
}

// Builds an entry grid with a fixed header row and three entrants, points the hand-over globals at
// it and at an index label, then opens the editor on entrant 02.
class ChjEditor : public ChjNames {
protected:
    void SetUp() override
    {
        ChjNames::SetUp();
        grid = std::make_unique<StringGrid>();
        grid->setColCount(9);
        grid->setRowCount(4);
        grid->setFixedRows(1);
        const char* rows[3][9] = {
            {"01", "アルファ", "牡4", "57.0", "", "岩田康", "01014", "矢作", "01066"},
            {"02", "ベータ", "牝5", "55", "", "武豊", "00666", "矢作", "01066"},
            {"03", "ガンマ", "牡6", "58.5", "", "山田", "30001", "", ""},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 9; ++c)
                grid->setCells(c, r + 1, QString::fromUtf8(rows[r][c]));
        idx = std::make_unique<QLabel>();
        // The editor finds the entry grid and the index label only through these globals, so they
        // are set before open.
        gChjGrid = grid.get();
        gChjIdxLabel = idx.get();
        open(2);
    }
    void TearDown() override
    {
        // The dialog goes before the base teardown, while the grid it writes into still exists.
        dlg.reset();
        ChjNames::TearDown();
    }
    // Opens the editor on row as the entry window does.
    void open(int row)
    {
        gChjRow = row;
        // Columns 2 (sex and age) and 4 (blank) have no hand-over variable, so they are skipped.
        QString* vals[] = {&gChjUmaban, &gChjBamei, nullptr, &gChjFutan, nullptr, &gChjKisyuName, &gChjKisyuCode,
                           &gChjChokyosiName, &gChjChokyosiCode};
        for (int c = 0; c < 9; ++c)
            if (vals[c])
                *vals[c] = grid->Cells(c, row);
        // The dialog is built only after gChjRow and the values are set, since its labels and
        // lists show them.
        dlg = std::make_unique<TfrChjEdt>(nullptr);
        dlg->show();
    }
    QStringList rowCells(int r) const { return grid->model().rowCells(r).mid(0, 9); }

    std::unique_ptr<StringGrid> grid;
    std::unique_ptr<QLabel> idx;
    std::unique_ptr<TfrChjEdt> dlg;
};

TEST_F(ChjEditor, ChoiceOrTypedNameWrittenIntoTheEntryGrid)
{
    EXPECT_EQ(dlg->lblUban->text(), u"02番"_s);
    EXPECT_EQ(dlg->stxtKishu->text(), u"武豊"_s);
    EXPECT_EQ(dlg->cboWgt->count(), 29);
    EXPECT_EQ(dlg->cboWgt->currentIndex(), -1); // 55 is not in the list
    const QStringList before = rowCells(2);

    // Nothing chosen, nothing typed: nothing changes.
    dlg->btnKshUpdClick();
    EXPECT_EQ(rowCells(2), before);

    // The direct-input line: the typed name, cut to 8 bytes, with code 00000.
    dlg->lstKishu->setCurrentRow(0);
    // The click handler is called directly; setCurrentRow alone does not run it.
    dlg->lstKishuClick();
    EXPECT_TRUE(dlg->edtUpKishu->isVisible());
    EXPECT_EQ(dlg->lblUpKshCd->text(), u"00000"_s);
    QInputMethodEvent typed; // what an input method commits
    // 佐々木竹見 is 10 Shift JIS bytes; the edit keeps 8, that is four characters.
    typed.setCommitString(u"佐々木竹見"_s);
    QApplication::sendEvent(dlg->edtUpKishu, &typed);
    EXPECT_EQ(dlg->edtUpKishu->text(), u"佐々木竹"_s);
    dlg->btnKshUpdClick();
    EXPECT_EQ(grid->Cells(5, 2), u"佐々木竹"_s);
    EXPECT_EQ(grid->Cells(6, 2), u"00000"_s);
    EXPECT_EQ(dlg->stxtKishu->text(), u"佐々木竹"_s);

    // A search picks a line of the names file; "[" finds nothing and keeps the choice.
    dlg->edtKshSch->setText(u"山田"_s);
    EXPECT_FALSE(dlg->edtUpKishu->isVisible());
    EXPECT_EQ(dlg->lstKishu->currentRow(), 5);
    // The bracket line is never found, so the earlier selection and the picked name stay.
    dlg->edtKshSch->setText(u"[直接入力"_s);
    EXPECT_EQ(dlg->lstKishu->currentRow(), 5);
    EXPECT_EQ(dlg->stxtUpKishu->text(), u"山田"_s);
    dlg->btnKshUpdClick();
    EXPECT_EQ(grid->Cells(5, 2), u"山田"_s);
    EXPECT_EQ(grid->Cells(6, 2), u"30001"_s);
    EXPECT_TRUE(dlg->stxtUpKishu->text().isEmpty());

    // A trainer from the store by a click, and the weight.
    dlg->lstChokyo->setCurrentRow(1);
    dlg->lstChokyoClick();
    dlg->btnChoUpdClick();
    dlg->cboWgt->setCurrentIndex(dlg->cboWgt->findText(u"56.5"_s));
    dlg->btnWgtUpdClick();
    EXPECT_EQ(rowCells(2), (QStringList{u"02"_s, u"ベータ"_s, u"牝5"_s, u"56.5"_s, QString(), u"山田"_s, u"30001"_s,
                                        u"矢作"_s, u"01066"_s}));
    // Row 1 is untouched: updates go only to the row being edited.
    EXPECT_EQ(rowCells(1), (QStringList{u"01"_s, u"アルファ"_s, u"牡4"_s, u"57.0"_s, QString(), u"岩田康"_s,
                                        u"01014"_s, u"矢作"_s, u"01066"_s}));
}

TEST_F(ChjEditor, SteppingStopsAtTheEndsAndMovesTheEntrySelection)
{
    dlg->edtKshSch->setText(u"タケ"_s);
    // Stepping up reloads everything from row 1 and clears the search and any pending choice; a
    // second step up stays on row 1, the first row below the header.
    dlg->btnUpwClick();
    EXPECT_EQ(gChjRow, 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(idx->text(), u"1"_s);
    EXPECT_EQ(dlg->lblUban->text(), u"01番"_s);
    EXPECT_EQ(dlg->cboWgt->currentText(), u"57.0"_s);
    EXPECT_EQ(dlg->stxtChokyo->text(), u"矢作"_s);
    EXPECT_TRUE(dlg->edtKshSch->text().isEmpty());
    EXPECT_TRUE(dlg->stxtUpKishu->text().isEmpty());
    EXPECT_EQ(dlg->lblUpKshCd->text(), u"00000"_s);
    dlg->btnUpwClick();
    EXPECT_EQ(gChjRow, 1);

    // Row 3 is the last entrant, so a third step down leaves gChjRow at 3.
    dlg->btnDnwClick();
    dlg->btnDnwClick();
    EXPECT_EQ(gChjRow, 3);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(dlg->lblUname->text(), u"ガンマ"_s);
    dlg->btnDnwClick();
    EXPECT_EQ(gChjRow, 3);
    EXPECT_EQ(idx->text(), u"3"_s);

    // Closing ends the hand-over.
    dlg->btnClose->click();
    EXPECT_TRUE(gChjGrid.isNull());
    EXPECT_EQ(gChjRow, -1);
    EXPECT_TRUE(gChjBamei.isEmpty());
}

} // namespace
