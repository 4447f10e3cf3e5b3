// From an empty program folder to a registered store: the top window on the local stand-in over
// a feed of a few race weeks, the registration window from its menu command, a setup, then a
// normal update after newer files arrived.
#include "app_fixture.h"
#include "jv_records.h"

#include "platform/clock.h"
#include "platform/jvlink_local.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const char* const kCourses[] = {"05", "08"};
constexpr int kRaces = 3;
constexpr int kRunners = 4;

QByteArray sjis(const QString& s) { return cp932::encode(s); }

class RegistrationEndToEnd : public AppTest {
protected:
    // One feed file of one record type (the stand-in serves them by key date and time stamp).
    void feedFile(const char* spec, const char* type, const QString& key, const QString& stamp,
                  const QList<QByteArray>& records)
    {
        const QString dir = home.path() + QStringLiteral("jvfeed/") + QString::fromLatin1(spec) + u'/';
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile f(dir + LocalJVLink::feedFileName(type, key, stamp));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray& r : records)
            f.write(r);
        ++m_files;
    }
    static QByteArray ketto(const QByteArray& date, int course, int race, int runner)
    {
        return date.mid(2, 6) + QByteArray::number(course * 100 + race * 10 + runner).rightJustified(4, '0');
    }
    static QByteArray raceName(const QByteArray& date, int race)
    {
        return sjis(QStringLiteral("特別%1R").arg(race)) + date.right(2);
    }
    // A race day at both racecourses: races, runners, payouts and odds in RACE, placing counts in
    // SNPN, mining in MING, the day's horses in DIFN, their sales and name meanings in HOSN and
    // HOYU. Stamps are the day's evening.
    void raceDay(const QByteArray& date)
    {
        QList<QByteArray> ra, se, hr, o1, ck, dm, um, hs, hy;
        for (int c = 0; c < 2; ++c) {
            const QByteArray jyo = kCourses[c];
            for (int r = 1; r <= kRaces; ++r) {
                const QByteArray rn = QByteArray::number(r).rightJustified(2, '0');
                const FieldValues race = {{"DataKubun", "7"}, {"JyoCD", jyo}, {"RaceNum", rn}};
                ra << jvRecord(RA_Layout(), date,
                               {{"DataKubun", "7"}, {"JyoCD", jyo}, {"RaceNum", rn}, {"Hondai", raceName(date, r)},
                                {"Kyori", "1600"}, {"TrackCD", "11"}});
                hr << jvRecord(HR_Layout(), date, race);
                o1 << jvRecord(O1_Layout(), date, race);
                dm << jvRecord(DM_Layout(), date, race);
                for (int h = 1; h <= kRunners; ++h) {
                    const QByteArray k = ketto(date, c, r, h);
                    const QByteArray name = sjis(QStringLiteral("ホース")) + k.right(4);
                    se << jvRecord(SE_RecLayout(), date,
                                   {{"DataKubun", "7"}, {"JyoCD", jyo}, {"RaceNum", rn},
                                    {"Umaban", QByteArray::number(h).rightJustified(2, '0')}, {"KettoNum", k},
                                    {"Bamei", name}});
                    ck << jvRecord(CK_RecLayout(), date, {{"JyoCD", jyo}, {"RaceNum", rn}, {"KettoNum", k}});
                    um << jvRecord(UM_Layout(), date, {{"KettoNum", k}, {"Bamei", name}});
                    hs << jvRecord(HS_Layout(), date, {{"KettoNum", k}});
                    hy << jvRecord(HY_Layout(), date, {{"KettoNum", k}, {"Bamei", name}});
                }
            }
        }
        const QString key = QString::fromLatin1(date);
        auto stamp = [&](int n) { return key + QStringLiteral("18%1").arg(n, 2, 10, QLatin1Char('0')) + "00"; };
        feedFile("RACE", "RA", key, stamp(0), ra);
        feedFile("RACE", "SE", key, stamp(1), se);
        feedFile("RACE", "HR", key, stamp(2), hr);
        feedFile("RACE", "O1", key, stamp(3), o1);
        feedFile("SNPN", "CK", key, stamp(4), ck);
        feedFile("MING", "DM", key, stamp(5), dm);
        feedFile("DIFN", "UM", key, stamp(6), um);
        feedFile("HOSN", "HS", key, stamp(7), hs);
        feedFile("HOYU", "HY", key, stamp(8), hy);
    }

    QStringList boxTexts() const
    {
        QStringList out;
        for (const ShownMessage& m : boxes.shown())
            out << m.text;
        return out;
    }
    template <class T>
    T* ctl(const char* name) const
    {
        return frDataGet->findChild<T*>(QString::fromLatin1(name));
    }
    static QString name(const QByteArray& line)
    {
        return Trm_SJIS_Both(Get_RA_Field(Cnv_SJIS_Uni(line), QStringLiteral("Hondai")));
    }

    int m_files = 0;
};

TEST_F(RegistrationEndToEnd, SetupThenNormalUpdate)
{
    appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    const QByteArray days[] = {"20240504", "20240505", "20240511", "20240512", "20240518", "20240519"};
    for (const QByteArray& d : days)
        raceDay(d);
    const int setupFiles = m_files;

    top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
    ASSERT_TRUE(top->FormCreate());
    show();
    EXPECT_FALSE(top->menuItem(QStringLiteral("mnuRcSel"))->isEnabled());
    registerAppWindows();
    top->menuItem(QStringLiteral("mnuSetUp"))->trigger();
    ASSERT_NE(frDataGet, nullptr);
    EXPECT_TRUE(frDataGet->windowTitle().endsWith(QStringLiteral("<セットアップ>")));

    ctl<QPushButton>("btnDataAdd")->click();

    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("セットアップ処理が完了しました")})
        << ctl<QPlainTextEdit>("memMsg")->toPlainText().toStdString();
    EXPECT_EQ(frDataGet->windowTitle(), QStringLiteral("JRA-VANデータ登録"));
    for (const QByteArray& d : days) {
        const QString y = QString::fromLatin1(d.left(4)), md = QString::fromLatin1(d.mid(4));
        for (const char* jyo : kCourses) {
            for (int r = 1; r <= kRaces; ++r) {
                const QString rn = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
                EXPECT_EQ(name(Fnd_RA_Rec(y, md, jyo, rn)), cp932::decode(raceName(d, r)));
                EXPECT_EQ(Count_SE_Uma(y, md, jyo, rn), kRunners);
                EXPECT_FALSE(Fnd_HR_Rec(y, md, jyo, rn).isEmpty());
                EXPECT_FALSE(Fnd_O1_Rec(y, md, jyo, rn).isEmpty());
                EXPECT_FALSE(Fnd_DM_Rec(y, md, jyo, rn).isEmpty());
            }
        }
        EXPECT_FALSE(Fnd_UM_Rec(QString::fromLatin1(ketto(d, 1, 3, 4))).isEmpty());
    }
    // The last data spec delivered nothing: lasttime is the newest time stamp registered.
    EXPECT_EQ(ini("UMA_DB", "lasttime"), QStringLiteral("20240519180800"));
    EXPECT_EQ(ini("UMA_DB", "set_start"), QStringLiteral("20230611000000"));
    EXPECT_EQ(ini("UMA_DB", "RACE_ltime"), QStringLiteral("20240519180300"));
    EXPECT_TRUE(QFile::exists(gDataDir + QStringLiteral("sdmkfin.sdt")));
    for (const QString& n : TfrTop::dataCommands())
        EXPECT_TRUE(top->menuItem(n)->isEnabled()) << qPrintable(n);
    EXPECT_TRUE(ctl<QLabel>("lbl_FileCnt")->text() == QStringLiteral("データ種別： 10 / 10"));
    EXPECT_TRUE(ctl<QPlainTextEdit>("memMsg")->toPlainText().contains(
        QStringLiteral("[%1 file]").arg(setupFiles)));

    // Newer files arrive: a new race day. A file already registered that changes later is not
    // read again.
    boxes.clear();
    m_files = 0;
    feedFile("RACE", "RA", "20240504", "20240504180000",
             {jvRecord(RA_Layout(), "20240504", {{"DataKubun", "7"}, {"RaceNum", "01"}, {"Hondai", "CHANGED"}})});
    m_files = 0;
    raceDay("20240601");
    ctl<QPushButton>("btnDataAdd")->click();

    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("データ登録を完了しました")})
        << ctl<QPlainTextEdit>("memMsg")->toPlainText().toStdString();
    EXPECT_EQ(name(Fnd_RA_Rec("2024", "0601", "08", "03")), cp932::decode(raceName("20240601", 3)));
    EXPECT_EQ(Count_SE_Uma("2024", "0601", "05", "02"), kRunners);
    EXPECT_EQ(name(Fnd_RA_Rec("2024", "0504", "05", "01")), cp932::decode(raceName("20240504", 1)));
    EXPECT_EQ(ini("UMA_DB", "RACE_ltime"), QStringLiteral("20240601180300"));
    const QString log = ctl<QPlainTextEdit>("memMsg")->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("<データ登録終了> ")));
    EXPECT_TRUE(log.endsWith(QStringLiteral(" [%1 file]").arg(m_files))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("競争情報 更新日時：20240601 18:03:00 [前回更新 20240519 18:03:00]")));
    EXPECT_TRUE(log.contains(QStringLiteral("特別登録 更新日時：20230611 00:00:00 [更新なし]")));
}

} // namespace
