// Registration benchmark: a setup through the read loop and the record dispatch (in-memory
// view, local stand-in) over a generated year of race weekends with every record type, against
// the time of merely reading the same feed files. Prints records per second, the ratio of the two
// times, the time per data spec and the peak memory of each phase.
//
//   bench_regist [race days]   (default 104: every Saturday and Sunday of a year)
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_specs.h"
#include "app/regist_state.h"
#include "platform/cp932.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

constexpr int kHorses = 12000;
constexpr int kCourses = 3;
constexpr int kRaces = 12;
constexpr int kRunners = 14;
constexpr int kTrainingsPerDay = 150;
// Master and breeding files hold at most this many records, as the service's files do.
constexpr int kFileRecords = 2000;

QByteArray num(qint64 v, int width) { return QByteArray::number(v).rightJustified(width, '0'); }
QByteArray ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toLatin1(); }

QByteArray horseId(int h) { return "2020" + num(h, 6); }

// A katakana name of the horse's number: ten syllables, one per digit.
QByteArray horseName(int h)
{
    static const QString syllables = QStringLiteral("アイカサタナハマヤラ");
    QString name;
    for (int v = h + 1; v > 0; v /= 10)
        name += syllables[v % 10];
    return cp932::encode(name + QStringLiteral("ボーイ"));
}

struct Feed {
    QString dir;
    qint64 records = 0;
    qint64 bytes = 0;
    int files = 0;
    int seq = 0;

    // One file of one record type; the time stamps increase with every file written.
    void file(const char* spec, const char* type, const QDate& key, const QList<QByteArray>& recs)
    {
        if (recs.isEmpty())
            return;
        const QString folder = dir + QString::fromLatin1(spec) + u'/';
        QDir().mkpath(folder);
        ++seq;
        const QString stamp = QString::fromLatin1(ymd(key)) + QStringLiteral("%1").arg(seq % 1000000, 6, 10, QLatin1Char('0'));
        QFile f(folder + LocalJVLink::feedFileName(type, QString::fromLatin1(ymd(key)), stamp));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        for (const QByteArray& r : recs) {
            f.write(r);
            bytes += r.size();
        }
        records += recs.size();
        ++files;
    }
    // Records of one type made by `make(i)` for i in [0, n), in files of kFileRecords.
    template <class Make>
    void masters(const char* spec, const char* type, int n, Make make)
    {
        for (int from = 0; from < n; from += kFileRecords) {
            QList<QByteArray> recs;
            for (int i = from; i < std::min(n, from + kFileRecords); ++i)
                recs << make(i);
            file(spec, type, QDate(2024, 1, 1), recs);
        }
    }
};

QByteArray rec(const Layout& l, std::initializer_list<std::pair<const char*, QByteArray>> values)
{
    RecordBuilder b(l);
    for (const auto& [name, v] : values)
        b.set(QString::fromLatin1(name), v);
    return b.bytes();
}

void generate(Feed& feed, int raceDays)
{
    const QByteArray jan1 = "20240101";
    feed.masters("DIFN", "UM", kHorses, [](int h) {
        return rec(UM_Layout(), {{"DataKubun", "1"}, {"MakeDate", "20240101"}, {"KettoNum", horseId(h)},
                                 {"Bamei", horseName(h)}, {"BreederCode", num(h % 1000, 8)}});
    });
    feed.masters("DIFN", "KS", 150, [](int i) {
        return rec(KS_Layout(), {{"DataKubun", "1"}, {"KisyuCode", num(i, 5)},
                                 {"KisyuName", cp932::encode(QStringLiteral("騎手")) + num(i, 3)}});
    });
    feed.masters("DIFN", "CH", 200, [](int i) {
        return rec(CH_Layout(), {{"DataKubun", "1"}, {"ChokyosiCode", num(i, 5)},
                                 {"ChokyosiName", cp932::encode(QStringLiteral("調教師")) + num(i, 3)}});
    });
    feed.masters("DIFN", "BR", 1000, [](int i) {
        return rec(BR_Layout(), {{"DataKubun", "1"}, {"BreederCode", num(i, 8)},
                                 {"BreederName", cp932::encode(QStringLiteral("牧場")) + num(i, 4)}});
    });
    feed.masters("DIFN", "BN", 1000, [](int i) {
        return rec(BN_Layout(), {{"DataKubun", "1"}, {"BanusiCode", num(i, 6)},
                                 {"BanusiName", cp932::encode(QStringLiteral("馬主")) + num(i, 4)}});
    });
    feed.masters("DIFN", "RC", 200, [](int i) {
        return rec(RC_Layout(), {{"DataKubun", "1"}, {"RecInfoKubun", "1"}, {"Year", "2023"},
                                 {"MonthDay", num(101 + i % 28, 4)}, {"JyoCD", num(i % 10 + 1, 2)},
                                 {"RaceNum", num(i % 12 + 1, 2)}, {"Kyori", "1600"}, {"TrackCD", "11"}});
    });
    feed.masters("BLDN", "HN", 20000, [](int i) {
        return rec(HN_Layout(), {{"DataKubun", "1"}, {"HansyokuNum", num(1000000000 + i, 10)},
                                 {"KettoNum", horseId(i % kHorses)}, {"Bamei", horseName(i)}});
    });
    feed.masters("BLDN", "SK", kHorses, [](int h) {
        return rec(SK_Layout(), {{"DataKubun", "1"}, {"KettoNum", horseId(h)},
                                 {"HansyokuNum1", num(1000000000 + h % 5000, 10)},
                                 {"HansyokuNum2", num(1000010000 + h, 10)}});
    });
    feed.masters("HOSN", "HS", 2000, [&](int i) {
        return rec(HS_Layout(), {{"DataKubun", "1"}, {"KettoNum", horseId(i)}, {"SaleCode", num(i % 20, 6)},
                                 {"FromDate", jan1}, {"Price", num(1000 + i, 10)}});
    });
    feed.masters("HOYU", "HY", kHorses, [](int h) {
        return rec(HY_Layout(), {{"DataKubun", "1"}, {"KettoNum", horseId(h)}, {"Bamei", horseName(h)},
                                 {"Origin", cp932::encode(QStringLiteral("由来の説明"))}});
    });

    // Training every day, race days at the weekends, up to the last race day.
    const QDate first(2024, 1, 1);
    int day = 0;
    int raceDay = 0;
    for (QDate d = first; raceDay < raceDays; d = d.addDays(1), ++day) {
        QList<QByteArray> hc, wc;
        for (int i = 0; i < kTrainingsPerDay; ++i) {
            const QByteArray time = num(600 + i % 60, 4);
            const QByteArray k = horseId((day * kTrainingsPerDay + i) % kHorses);
            hc << rec(HC_Layout(), {{"DataKubun", "1"}, {"ChokyoDate", ymd(d)}, {"ChokyoTime", time}, {"KettoNum", k}});
            wc << rec(WC_Layout(), {{"DataKubun", "1"}, {"ChokyoDate", ymd(d)}, {"ChokyoTime", time}, {"KettoNum", k}});
        }
        feed.file("SLOP", "HC", d, hc);
        feed.file("WOOD", "WC", d, wc);
        if (raceDay >= raceDays || (d.dayOfWeek() != Qt::Saturday && d.dayOfWeek() != Qt::Sunday))
            continue;

        const QByteArray date = ymd(d);
        const QByteArray y = date.left(4), md = date.mid(4);
        QList<QByteArray> ra, se, hr, tk, ck, dm, tm, odds[6];
        for (int c = 0; c < kCourses; ++c) {
            const QByteArray jyo = num((raceDay / 8 + c * 3) % 10 + 1, 2);
            for (int r = 1; r <= kRaces; ++r) {
                const std::initializer_list<std::pair<const char*, QByteArray>> key = {
                    {"DataKubun", "7"}, {"MakeDate", date}, {"Year", y}, {"MonthDay", md}, {"JyoCD", jyo},
                    {"Kaiji", "01"}, {"Nichiji", num(raceDay % 8 + 1, 2)}, {"RaceNum", num(r, 2)}};
                RecordBuilder race(RA_Layout());
                for (const auto& [name, v] : key)
                    race.set(QString::fromLatin1(name), v);
                race.set("Hondai", cp932::encode(QStringLiteral("ベンチマーク特別"))).set("Kyori", num(1200 + r * 100, 4))
                    .set("TrackCD", r % 2 ? "11" : "23").set("SyussoTosu", num(kRunners, 2));
                ra << race.bytes();
                auto keyed = [&](const Layout& l) {
                    RecordBuilder b(l);
                    for (const auto& [name, v] : key)
                        b.set(QString::fromLatin1(name), v);
                    return b;
                };
                hr << keyed(HR_Layout()).bytes();
                const Layout* oddsLayouts[6] = {&O1_Layout(), &O2_Layout(), &O3_Layout(),
                                                &O4_Layout(), &O5_Layout(), &O6_Layout()};
                for (int o = 0; o < 6; ++o)
                    odds[o] << keyed(*oddsLayouts[o]).bytes();
                dm << keyed(DM_Layout()).bytes();
                tm << keyed(TM_Layout()).bytes();
                if (r == 11)
                    tk << keyed(TK_Layout()).bytes();
                for (int u = 1; u <= kRunners; ++u) {
                    const int h = (raceDay * kCourses * kRaces * kRunners + (c * kRaces + r) * kRunners + u) % kHorses;
                    RecordBuilder runner = keyed(SE_RecLayout());
                    runner.set("Umaban", num(u, 2)).set("Wakuban", num((u + 1) / 2, 1)).set("KettoNum", horseId(h))
                        .set("Bamei", horseName(h)).set("KisyuCode", num(h % 150, 5))
                        .set("ChokyosiCode", num(h % 200, 5)).set("KakuteiJyuni", num(u, 2)).set("Time", "1345");
                    se << runner.bytes();
                    ck << keyed(CK_RecLayout()).set("KettoNum", horseId(h)).bytes();
                }
            }
        }
        feed.file("RACE", "RA", d, ra);
        feed.file("RACE", "SE", d, se);
        feed.file("RACE", "HR", d, hr);
        static const char* const kOdds[6] = {"O1", "O2", "O3", "O4", "O5", "O6"};
        for (int o = 0; o < 6; ++o)
            feed.file("RACE", kOdds[o], d, odds[o]);
        // Special registrations come with their own data spec, which a setup never opens; they
        // travel here so that the benchmark dispatches every type.
        feed.file("RACE", "TK", d, tk);
        if (d.dayOfWeek() == Qt::Sunday) {
            feed.file("RACE", "WF", d,
                      {rec(WF_Layout(), {{"DataKubun", "7"}, {"MakeDate", date}, {"Year", y}, {"MonthDay", md}})});
        }
        feed.file("SNPN", "CK", d, ck);
        feed.file("MING", "DM", d, dm);
        feed.file("MING", "TM", d, tm);
        ++raceDay;
    }
}

// Peak resident memory since the last reset, in MiB; the reset makes each phase's peak its own.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
double peakMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The setup's view: notes when each data spec begins.
class BenchView : public RegistMemView {
public:
    void setText(RegTab tab, RegText which, const QString& text) override
    {
        if (which == RegText::Kind && !text.isEmpty() && text != current) {
            current = text;
            marks.push_back({text, clock.nsecsElapsed()});
        }
        RegistMemView::setText(tab, which, text);
    }
    QString current;
    std::vector<std::pair<QString, qint64>> marks;
    QElapsedTimer clock;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int raceDays = argc > 1 ? std::max(1, atoi(argv[1])) : 104;

    QTemporaryDir home;
    gExeDir = home.path() + u'/';
    gDataDir = gExeDir + QStringLiteral("data/");
    makeRecordFolders(gDataDir);
    Feed feed;
    feed.dir = gExeDir + QStringLiteral("jvfeed/");

    QElapsedTimer t;
    resetPeak();
    t.start();
    generate(feed, raceDays);
    std::printf("feed: %d race days, %lld records in %d files, %.1f MB, written in %.1f s (peak %.0f MiB)\n",
                raceDays, feed.records, feed.files, feed.bytes / 1e6, t.nsecsElapsed() / 1e9, peakMiB());

    // Reading alone: every data spec the setup opens, from the same start times.
    const QString start = QStringLiteral("20240101000000");
    LocalJVLink reader(home.path());
    reader.JVInit(QString());
    resetPeak();
    t.start();
    qint64 read = 0;
    for (const RegistSpec& s : registSpecs()) {
        if (QByteArray(s.spec) == "TOKU")
            continue;
        int readcount = 0, downloadcount = 0, size = 85000;
        QString last, filename;
        QByteArray buff;
        reader.JVOpen(QString::fromLatin1(s.spec), s.from1986 ? QStringLiteral("19860101000000") : start, 4, readcount,
                      downloadcount, last);
        for (int rc; (rc = reader.JVRead(buff, size, filename)) != 0;)
            read += rc > 0;
        reader.JVClose();
    }
    const double readSecs = t.nsecsElapsed() / 1e9;
    const double readPeak = peakMiB();
    std::printf("read only: %lld records in %.2f s, %.0f records/s (peak %.0f MiB)\n", read, readSecs,
                read / readSecs, readPeak);

    // The setup: read loop, dispatch, copy routines and store writers.
    LocalJVLink jv(home.path());
    jv.JVInit(QString());
    BenchView view;
    view.startDate = QDate(2024, 1, 1);
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    resetPeak();
    view.clock.start();
    runs.Exc_DataSetup();
    const double setupSecs = view.clock.nsecsElapsed() / 1e9;
    const double setupPeak = peakMiB();
    view.marks.push_back({QString(), view.clock.nsecsElapsed()});
    for (size_t i = 0; i + 1 < view.marks.size(); ++i) {
        std::printf("  %-24s %7.2f s\n", qPrintable(view.marks[i].first),
                    (view.marks[i + 1].second - view.marks[i].second) / 1e9);
    }
    for (const RegistMemView::Message& m : view.messages)
        std::printf("  box: %s\n", qPrintable(m.text));
    std::printf("setup: %lld records in %.2f s, %.0f records/s, %.1f times the reading alone (peak %.0f MiB)\n",
                read, setupSecs, read / setupSecs, setupSecs / readSecs, setupPeak);
    return gErrDataSpec.isEmpty() ? 0 : 1;
}
