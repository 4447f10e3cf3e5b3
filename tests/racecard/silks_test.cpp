// Racing silks on the race card: which owners are fetched, the placeholder rule, the stand-in's
// pictures, the bitmap a cell paints and the silks page as it paints offscreen.
#include "card_fixture.h"

#include "platform/jvlink_local.h"
#include "store/progress.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"
#include "support/bitmap_bytes.h"
#include "support/sync_fails.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void storeOwner(const char* code, const char* silks)
{
    RecordBuilder b(BN_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20240101").set("BanusiCode", code).set("Fukusyoku", u8(silks));
    ASSERT_TRUE(Set_BN_Rec(b.bytes(), int(b.bytes().size()), gBNRec));
    BnuMasADD();
}

// Fills a runner grid: rows 1.. get these owner codes (column 44) and their paths (column 45).
void fillOwners(StringGridModel& g, const QStringList& owners)
{
    g.setColCount(kCardGridCols);
    g.setRowCount(int(owners.size()) + 1);
    for (int r = 1; r <= owners.size(); ++r) {
        g.setCells(44, r, owners[r - 1]);
        g.setCells(45, r, Mk_FK_Path(owners[r - 1]));
    }
}

class Silks : public CardStoreTest {
protected:
    QString fk(const char* code) const { return Mk_FK_Path(QString::fromLatin1(code)); }
    // The stand-in's picture folder: the picture of 「青、白星」 and the placeholder.
    void standInPictures() const
    {
        const QString feed = tmp.path() + QStringLiteral("jvfeed/FUKU/");
        QDir().mkpath(feed);
        writeBytes(feed + QStringLiteral("fuku.txt"), "fk0001.bmp\t" + Cnv_Uni_SJIS(u8("青、白星")) + "\r\n");
        writeBytes(feed + QStringLiteral("fk0001.bmp"), "BM-blue");
        writeBytes(feed + QStringLiteral("placeholder.bmp"), "BM-placeholder");
    }
};

TEST_F(Silks, OwnerCodesOfDigitsOnly)
{
    const std::pair<const char*, bool> cases[] = {{"123456", true}, {"000012", true}, {"0", false},
                                                  {"000000", false}, {"", false}, {"12a456", false},
                                                  {" 12345", false}, {"-12345", false}, {"$1F", false}};
    for (const auto& [code, ok] : cases)
        EXPECT_EQ(Is_Silks_Owner(QString::fromLatin1(code)), ok) << code;
}

TEST_F(Silks, FetchAsksForEveryOwnerAndKeepsTheFirstPlaceholder)
{
    storeOwner("100001", "赤、白袖");
    storeOwner("100002", "緑");
    storeOwner("100004", "黄");
    ScriptedJVLink jv;
    // 100001 twice (one owner, two runners), 100002 without a picture, 100003 without an owner
    // line and without a picture, 100004 a failure that leaves its file.
    jv.codes[QStringLiteral("JVFukuFile")] = {0, -1, 0, -1, -504};
    jv.fukuWrites = {"BM-red-1", "BM-none-1", "BM-red-2", "BM-none-2", "BM-yellow"};
    StringGridModel uma;
    fillOwners(uma, {QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100001"), QStringLiteral("0"),
                     QString(), QStringLiteral("12a456"), QStringLiteral("100003"), QStringLiteral("100004")});
    EXPECT_EQ(Get_All_Fuku(uma, 8, jv), 5);
    // JV-Link draws into a folder of the program's own; the store gets what it drew.
    QStringList asked;
    for (const QString& call : std::as_const(jv.calls)) {
        EXPECT_FALSE(call.contains(gDataDir)) << qPrintable(call);
        asked << call.left(call.lastIndexOf(u' '));
    }
    EXPECT_EQ(asked, (QStringList{QStringLiteral("JVFukuFile 赤、白袖"), QStringLiteral("JVFukuFile 緑"),
                                  QStringLiteral("JVFukuFile 赤、白袖"), QStringLiteral("JVFukuFile "),
                                  QStringLiteral("JVFukuFile 黄")}));
    EXPECT_EQ(fileBytes(fk("100001")), "BM-red-2");
    EXPECT_EQ(fileBytes(Mk_NoImage_Path()), "BM-none-1");
    EXPECT_FALSE(QFileInfo::exists(fk("100002")));
    EXPECT_FALSE(QFileInfo::exists(fk("100003")));
    EXPECT_EQ(fileBytes(fk("100004")), "BM-yellow");
}

// The data folder's disk goes away while a card is open, leaving at its path the mount point that
// holds the record folders an earlier start made there: a fetch puts no picture there, only into
// the folder the program holds.
TEST_F(Silks, AFetchWritesOnlyIntoTheFolderTheProgramHolds)
{
    storeOwner("100001", "赤、白袖");
    storeOwner("100002", "緑");
    storeprogress::anchor(gDataDir); // as the program's start does
    const auto reset = qScopeGuard([] { storeprogress::anchor(QString()); });
    const QString folder = gDataDir.chopped(1);
    const QString away = folder + QStringLiteral(".away/");
    ASSERT_TRUE(QDir().rename(folder, away));
    makeRecordFolders(gDataDir);
    ScriptedJVLink jv;
    jv.codes[QStringLiteral("JVFukuFile")] = {0, -1};
    jv.fukuWrites = {"BM-red", "BM-none"};
    StringGridModel uma;
    fillOwners(uma, {QStringLiteral("100001"), QStringLiteral("100002")});
    EXPECT_EQ(Get_All_Fuku(uma, 2, jv), 2);
    EXPECT_TRUE(QDir(gDataDir + QStringLiteral("FK")).isEmpty()) << "a picture at the path";
    EXPECT_EQ(fileBytes(away + QStringLiteral("FK/FK100001.bmp")), "BM-red");
    EXPECT_EQ(fileBytes(away + QStringLiteral("FK/no_image.bmp")), "BM-none");
}

TEST_F(Silks, PicturesOfTheStandIn)
{
    standInPictures();
    storeOwner("200001", "青、白星");
    storeOwner("200002", "紫");
    storeOwner("200003", "桃");
    LocalJVLink jv(tmp.path());
    ASSERT_EQ(jv.JVInit(QString()), 0);
    StringGridModel uma;
    fillOwners(uma, {QStringLiteral("200001"), QStringLiteral("200002"), QStringLiteral("200003")});
    EXPECT_EQ(Get_All_Fuku(uma, 3, jv), 3);
    EXPECT_EQ(fileBytes(fk("200001")), "BM-blue");
    EXPECT_EQ(fileBytes(Mk_NoImage_Path()), "BM-placeholder");
    EXPECT_FALSE(QFileInfo::exists(fk("200002")));
    EXPECT_FALSE(QFileInfo::exists(fk("200003")));
}

// A picture is saved durably once: what JV-Link draws into the program's temporary folder is read
// at once and never synced there (a sync refused there fails nothing), the store's save of each
// picture it keeps is on the disk when the fetch ends, and it saves nothing else.
TEST_F(Silks, APictureIsSyncedOnlyWhereTheStoreKeepsIt)
{
    standInPictures();
    storeOwner("200001", "青、白星");
    storeOwner("200002", "紫");
    LocalJVLink jv(tmp.path());
    ASSERT_EQ(jv.JVInit(QString()), 0);
    const QString drawn = tmp.path() + QStringLiteral("tmp/");
    ASSERT_TRUE(QDir().mkpath(drawn));
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(drawn));
    const auto restore = qScopeGuard([&] { hadTmp ? qputenv("TMPDIR", oldTmp) : qunsetenv("TMPDIR"); });
    const SyncFails refused(drawn, EIO);
    const PowerCut cut(gDataDir, gDataDir + QStringLiteral("progress.ini"));
    const RenamesWatched saves(gDataDir);
    StringGridModel uma;
    fillOwners(uma, {QStringLiteral("200001"), QStringLiteral("200002")});
    EXPECT_EQ(Get_All_Fuku(uma, 2, jv), 2);
    EXPECT_EQ(refused.refused(), 0) << "syncs of the drawing";
    const PowerCut::Tree held = cut.held();
    const std::pair<QString, QByteArray> kept[] = {{QStringLiteral("FK/FK200001.bmp"), "BM-blue"},
                                                   {QStringLiteral("FK/no_image.bmp"), "BM-placeholder"}};
    for (const auto& [file, bytes] : kept) {
        const auto on = held.find(file);
        ASSERT_NE(on, held.end()) << qPrintable(file) << " not on the disk";
        EXPECT_EQ(on->second, bytes) << qPrintable(file);
    }
    // Nothing is saved at the path of an owner without a picture only to be removed.
    EXPECT_EQ(saves.renamed(), (QStringList{fk("200001"), Mk_NoImage_Path()}));
    EXPECT_EQ(QDir(drawn).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << "the drawings left";
}

TEST_F(Silks, ACellPaintsTheOwnersBitmapThenTheSharedOneThenNothing)
{
    const QString own = fk("300001");
    EXPECT_EQ(Silks_Bitmap_Path(own), QString());
    writeBytes(Mk_NoImage_Path(), "BM");
    EXPECT_EQ(Silks_Bitmap_Path(own), Mk_NoImage_Path());
    EXPECT_EQ(Silks_Bitmap_Path(QString()), Mk_NoImage_Path());
    writeBytes(own, "BM");
    EXPECT_EQ(Silks_Bitmap_Path(own), own);
}

class SilksPage : public CardWindowTest {};

TEST_F(SilksPage, FetchedBitmapsStretchedFramesAndHalfWidthNames)
{
    const RaceKey k = storeRace({});
    const char* names[] = {"アイウエオ", "カキクケコ", "サシスセソ"};
    const char* frames[] = {"2", "3", "3"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray num = QByteArray::number(i + 1).rightJustified(2, '0');
        storeRunner(k, {{"Umaban", num.constData()}, {"Wakuban", frames[i]}, {"Bamei", names[i]},
                        {"KettoNum", ("20201000" + num).constData()}, {"BanusiCode", "400001"}});
    }
    storeOwner("400001", "赤、青袖");
    gVtrChk = true;
    TfrMain* card = openFromList(k);
    ASSERT_EQ(card->dgrFuku->RowCount(), 3);
    EXPECT_EQ(card->dgrFuku->FixedRows(), 0);
    EXPECT_EQ(card->dgrFuku->ColWidths(2), 25);
    card->pgcKaiFuku->setCurrentWidget(card->tbsFuku);

    // The picture: red on the left, blue on the right.
    QImage silks(2, 1, QImage::Format_RGB32);
    silks.setPixel(0, 0, qRgb(255, 0, 0));
    silks.setPixel(1, 0, qRgb(0, 0, 255));
    jvlink->fukuWrites = {bitmapBytes(silks), bitmapBytes(silks), bitmapBytes(silks)};
    const bool resultWas = card->btnResult->isEnabled();
    top->tmRVchk->stop();
    card->btnAllUpd->click();
    EXPECT_EQ(jvlink->calls.filter(QStringLiteral("JVFukuFile")).size(), 3);
    EXPECT_EQ(card->btnResult->isEnabled(), resultWas);
    EXPECT_TRUE(card->btnAllUpd->isEnabled());
    EXPECT_TRUE(card->stgUmaList->isEnabled());
    EXPECT_TRUE(top->tmRVchk->isActive());
    QApplication::processEvents();

    StringGrid* g = card->dgrFuku;
    const QImage img = g->viewport()->grab().toImage();
    // Frames: 2 black with white text, 3 red.
    EXPECT_EQ(img.pixelColor(g->CellRect(0, 0).topLeft() + QPoint(1, 1)), Cnv_Wakuban_Color(QStringLiteral("2")));
    EXPECT_EQ(img.pixelColor(g->CellRect(0, 1).topLeft() + QPoint(1, 1)), Cnv_Wakuban_Color(QStringLiteral("3")));
    // The bitmap stretched over the whole silks cell.
    const QRect pic = g->CellRect(2, 0);
    ASSERT_EQ(pic.size(), QSize(25, 25));
    EXPECT_EQ(img.pixelColor(pic.left() + 2, pic.top() + 2), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(pic.left() + 2, pic.bottom() - 2), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(pic.right() - 2, pic.center().y()), QColor(0, 0, 255));
    // Names in half-width characters: five of them stay well inside the 50-pixel column.
    const QRect name = g->CellRect(3, 0);
    int rightmostInk = -1;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                rightmostInk = qMax(rightmostInk, x - name.left());
    EXPECT_GT(rightmostInk, 10);
    EXPECT_LT(rightmostInk, 38);
}

} // namespace
