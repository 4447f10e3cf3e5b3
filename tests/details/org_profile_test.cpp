// The breeder and owner windows' profile: the two statistics rows with their prize rule, the
// state without a record, and the owner's silks picture through the scripted JV-Link double and
// through the stand-in serving a generated FUKU folder.
#include "details_fixture.h"
#include "support/bitmap_bytes.h"
#include "details/org_profile.h"

#include "platform/jvlink_local.h"
#include "support/scripted_jvlink.h"
#include "generator.h"

#include <QDir>
#include <QFile>

namespace {

// Calc_Org_Prize rounds each amount, given in hundreds of yen, to thousands on its own and returns
// their sum.
TEST(OrgProfile, PrizeAndStatisticsRow)
{
    // 123456 and 7890 hundreds of yen: 1234.56 rounds to 1235 and 78.9 to 79.
    EXPECT_EQ(Calc_Org_Prize(u8("123456"), u8("7890")), 1314);
    struct Case {
        const char *total, *added;
        int prize;
    };
    // "abc" and an empty string count as 0: 150 gives 2 from 1.5, and 250 gives 3 from 2.5.
    const Case cases[] = {
        {"50", "50", 2},  // 0.5 + 0.5, each rounded away from zero
        {"149", "0", 1},  {"150", "", 2}, {"abc", "250", 3}, {"0", "0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calc_Org_Prize(u8(c.total), u8(c.added)), c.prize) << c.total << " " << c.added;

    // Six six-digit counts 3,2,1,1,0,3: c1..c3 take the first three, c4 sums the rest to 4, and n
    // is 10. The rates are 3/10, 5/10 and 6/10. kin is 1314 and kin1 is 1314/10.
    const OrgStatRow r = Mk_Org_StatRow(u8("2024年："), u8("000003000002000001000001000000000003"), u8("123456"),
                                        u8("7890"));
    EXPECT_EQ(r.caption, u8("2024年："));
    const QStringList texts = {r.c1, r.c2, r.c3, r.c4, r.n, r.sho, r.ren, r.fku, r.kin, r.kin1};
    EXPECT_EQ(texts, (QStringList{u8("3"), u8("2"), u8("1"), u8("4"), u8("10"), u8("0.300"), u8("0.500"),
                                   u8("0.600"), u8("1314"), u8("131.4")}));
    // With no counts, n is 0 and every rate becomes "-.---" and kin1 "-.-", while kin still rounds
    // 100 to 1.
    const OrgStatRow none = Mk_Org_StatRow(u8("通算："), QString(), u8("100"), QString());
    EXPECT_EQ((QStringList{none.n, none.sho, none.ren, none.fku, none.kin, none.kin1}),
              (QStringList{u8("0"), u8("-.---"), u8("-.---"), u8("-.---"), u8("1"), u8("-.-")}));
}

class OrgProfileStore : public StoreTest {};

TEST_F(OrgProfileStore, ProfileFromTheMasterOrEmpty)
{
    // The breeder record has counts 1,0,0,0,1, so n is 2 and kin1 is 1314/2 = 657.0.
    storeRecord(BR_Layout(), Set_BR_Rec, gBRRec, BreMasADD,
                {{"DataKubun", "1"}, {"MakeDate", "20240315"}, {"BreederCode", "00001234"},
                 {"BreederName_Co", "（有）山田牧場"}, {"BreederNameKana", "ﾔﾏﾀﾞﾎﾞｸｼﾞｮｳ"}, {"Address", "浦河町"},
                 {"HonRuikei_SetYear1", "2024"}, {"HonRuikei_ChakuKaisu1", "000001000000000000000000000001"},
                 {"HonRuikei_HonSyokinTotal1", "123456"}, {"HonRuikei_FukaSyokin1", "7890"}});
    const OrgProfile p = Fill_BR_Profile(Fnd_BR_Rec(u8("00001234")));
    EXPECT_EQ(p.nameCo, u8("（有）山田牧場"));
    EXPECT_EQ(p.address, u8("浦河町"));
    EXPECT_EQ(p.makeDate, u8("2024/03/15"));
    EXPECT_EQ(p.hon.caption, u8("2024年："));
    EXPECT_EQ(p.hon.n, u8("2"));
    EXPECT_EQ(p.hon.kin1, u8("657.0"));
    EXPECT_EQ(p.rui.caption, u8("通算："));

    // No record: empty names, "//", "年：", counts 0, "-.---" and "-.-".
    for (const OrgProfile& e : {Fill_BR_Profile(QByteArray()), Fill_BN_Profile(QByteArray())}) {
        EXPECT_EQ(e.nameCo + e.kana + e.eng + e.address + e.fukusyoku, QString());
        EXPECT_EQ(e.makeDate, u8("//"));
        EXPECT_EQ(e.hon.caption, u8("年："));
        EXPECT_EQ((QStringList{e.hon.c1, e.hon.n, e.hon.sho, e.hon.kin, e.hon.kin1, e.rui.fku}),
                  (QStringList{u8("0"), u8("0"), u8("-.---"), u8("0"), u8("-.-"), u8("-.---")}));
    }
}

// A null image gives an invalid QColor, so "nothing shown" compares equal to QColor().
QColor colourOf(const QImage& img)
{
    return img.isNull() ? QColor() : img.pixelColor(0, 0);
}

class BnFukuTest : public StoreTest {
protected:
    // The FK folder under gDataDir must exist before a picture can be written to the path
    // Mk_FK_Path gives for owner 123456.
    void SetUp() override
    {
        StoreTest::SetUp();
        storeOwner("123456", "青，白星");
        QDir().mkpath(gDataDir + QStringLiteral("FK"));
        path = Mk_FK_Path(QStringLiteral("123456"));
    }
    ScriptedJVLink jv;
    QString path;
};

TEST_F(BnFukuTest, PictureWhileOpening)
{
    const QString silks = u8("青，白星");
    const QString cannot = silks + u8("<画像を作成できません>");
    struct Case {
        const char* what;
        int version;
        bool fileThere;
        const char* code;
        QList<int> answers; // of JVFukuFile; empty: not called
        QColor shown;
        QString hint;
        bool rewrite;
    };
    // At version 229 a stored file is neither shown nor asked for. From 230 it is shown without a
    // call, and at 490 without a file JVFukuFile is asked. An owner code of 000000 is never asked
    // and is marked as not drawable.
    const Case cases[] = {
        {"version 229, file there", 229, true, "123456", {}, QColor(), QString(), true},
        {"stored file, no call", 230, true, "123456", {}, QColor(0, 0, 255), silks, true},
        {"drawn", 490, false, "123456", {0}, QColor(255, 0, 0), silks, true},
        {"cannot be drawn", 490, false, "123456", {-1}, QColor(), cannot, false},
        {"other answer", 490, false, "123456", {-201}, QColor(), QString(), true},
        {"owner code 0", 490, false, "000000", {}, QColor(), cannot, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a stored picture unless it writes its own blue one.
        QFile::remove(path);
        if (c.fileThere)
            writeBytes(path, bitmap(qRgb(0, 0, 255)));
        jv.calls.clear();
        jv.codes[QStringLiteral("JVFukuFile")] = c.answers;
        // JV-Link leaves a picture also when it answers -1; it is not shown.
        jv.fukuWrites = {bitmap(qRgb(255, 0, 0))};
        const BnFuku f = Get_BN_Fuku(jv, c.version, u8(c.code), silks);
        EXPECT_EQ(colourOf(f.picture), c.shown);
        EXPECT_EQ(f.hint, c.hint);
        EXPECT_EQ(f.rewriteEnabled, c.rewrite);
        // An empty answers list means JVFukuFile must not be called at all.
        EXPECT_EQ(jv.calls.size(), c.answers.size());
    }
}

TEST_F(BnFukuTest, RefetchReplacesOrDeletes)
{
    struct Case {
        const char* what;
        int answer;
        bool jvLeavesFile;
        bool changed;
        QColor shown;
        bool fileStays;
        bool enabled;
    };
    const Case cases[] = {
        {"drawn anew over a stored file", 0, true, true, QColor(255, 0, 0), true, true},
        {"-1: left picture shown once, file deleted", -1, true, true, QColor(255, 0, 0), false, false},
        {"-1 with nothing left", -1, false, true, QColor(), false, false},
        {"other answer changes nothing", -3, true, false, QColor(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored blue file is removed again when JV-Link is to leave nothing, so -1 then finds
        // no file.
        writeBytes(path, bitmap(qRgb(0, 0, 255)));
        if (!c.jvLeavesFile)
            QFile::remove(path);
        jv.codes[QStringLiteral("JVFukuFile")] = {c.answer};
        jv.fukuWrites = {c.jvLeavesFile ? bitmap(qRgb(255, 0, 0)) : QByteArray()};
        // The padded code still reaches the file of owner 123456.
        const BnFuku f = Rewrite_BN_Fuku(jv, u8(" 123456 "));
        EXPECT_EQ(f.changed, c.changed);
        EXPECT_EQ(colourOf(f.picture), c.shown);
        EXPECT_EQ(QFile::exists(path), c.fileStays);
        EXPECT_EQ(f.rewriteEnabled, c.enabled);
    }
    jv.calls.clear();
    // Owner code 0 asks nothing and changes nothing.
    EXPECT_FALSE(Rewrite_BN_Fuku(jv, u8("0")).changed);
    EXPECT_TRUE(jv.calls.isEmpty());
}

TEST_F(BnFukuTest, StandInDrawsFromAGeneratedFeed)
{
    jvgen::Options o;
    // One day at a small scale keeps the generated feed quick to build.
    o.out = tmp.path() + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 6, 1);
    o.to = QDate(2024, 6, 1);
    o.scale = 0.05;
    jvgen::generateFeed(o);
    // The first described silks of the index, and a description no picture was made for.
    QFile index(o.out + QStringLiteral("FUKU/fuku.txt"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray first = index.readLine().trimmed();
    // Each index line holds a key, a tab and the Shift JIS description; the text after the first
    // tab is the one a picture was made for.
    const QString described = Cnv_SJIS_Uni(first.mid(first.indexOf('\t') + 1));
    LocalJVLink local(tmp.path());
    ASSERT_EQ(local.JVInit(QString()), 0);

    const BnFuku drawn = Get_BN_Fuku(local, 490, u8("123456"), described);
    EXPECT_FALSE(drawn.picture.isNull());
    EXPECT_EQ(drawn.hint, described);
    // Drawing stores the picture at the owner's path.
    EXPECT_TRUE(QFile::exists(path));

    QFile::remove(path);
    const BnFuku none = Get_BN_Fuku(local, 490, u8("123456"), u8("描けない模様"));
    EXPECT_TRUE(none.picture.isNull());
    EXPECT_FALSE(none.rewriteEnabled);
    // The placeholder the stand-in leaves stays at the path but is not shown at opening; a
    // re-fetch shows it once and deletes it.
    EXPECT_TRUE(QFile::exists(path));
    const BnFuku again = Rewrite_BN_Fuku(local, u8("123456"));
    EXPECT_FALSE(again.picture.isNull());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
