#include "check.h"

#include "calendar.h"
#include "names.h"
#include "platform/cp932.h"
#include "store/breeder.h"
#include "store/breeding.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/odds.h"
#include "store/payout.h"
#include "store/person.h"
#include "store/placing.h"
#include "store/race.h"
#include "store/rectime.h"
#include "store/runner.h"
#include "store/training.h"
#include "store/win5.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>
#include <vector>

namespace jvgen {

// A namespace of its own: the checker's records, runners and horses are not the model's.
namespace feedcheck {

// A record as delivered: its two-letter type, then the line the layouts describe, then CR LF.
struct Rec {
    QByteArrayView b;
    QByteArrayView type() const { return b.first(2); }
    QByteArrayView at(const Field& f, int index = 0) const
    {
        const int p = f.posAt(index);
        if (p <= 0 || p + 1 + f.width > b.size())
            return {};
        return b.sliced(p + 1, f.width);
    }
    int makeDate() const;
};

// A number of digits, blanks around allowed; anything else is -1.
qint64 num(QByteArrayView v)
{
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v = v.first(v.size() - 1);
    if (v.isEmpty())
        return -1;
    qint64 n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

int Rec::makeDate() const
{
    return b.size() > 11 ? int(num(b.sliced(3, 8))) : -1;
}

QByteArray trimmed(QByteArrayView v)
{
    return v.toByteArray().trimmed();
}

QDate dateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// The six placing counts of a count field (digits per count).
std::array<qint64, 6> counts(QByteArrayView v, int digits)
{
    std::array<qint64, 6> c{};
    for (int k = 0; k < 6 && (k + 1) * digits <= v.size(); ++k)
        c[std::size_t(k)] = std::max<qint64>(0, num(v.sliced(k * digits, digits)));
    return c;
}

qint64 total(const std::array<qint64, 6>& c)
{
    return c[0] + c[1] + c[2] + c[3] + c[4] + c[5];
}

// The months a racecourse races in (1 札幌 .. 10 小倉); a weekend counts in its Saturday's month.
bool inSeason(int jyo, int yyyymmdd)
{
    const int month = saturdayOf(dateOf(yyyymmdd)).month();
    static const std::vector<int> months[10] = {
        {6, 7, 8, 9}, {6, 7}, {4, 7, 11}, {4, 5, 7, 8, 9, 10}, {1, 2, 4, 5, 6, 10, 11},
        {1, 3, 4, 9, 10, 12}, {1, 3, 6, 7, 9, 12}, {1, 2, 4, 5, 10, 11}, {3, 4, 6, 9, 12}, {1, 2, 7, 8},
    };
    const auto& m = months[jyo - 1];
    return std::find(m.begin(), m.end(), month) != m.end();
}

Surface surfaceOf(int track)
{
    return track >= 51 ? Surface::Jump : track >= 23 ? Surface::Dirt : Surface::Turf;
}

// The graded races: G1 to G3 on the flat (A, B, C) and over jumps (F, G, H).
bool isGraded(QChar grade)
{
    return QStringLiteral("ABCFGH").contains(grade);
}

bool courseExists(int jyo, int track, int kyori)
{
    for (const CourseDef& c : coursesOf(jyo, surfaceOf(track)))
        if (c.kyori == kyori && c.track == track)
            return true;
    return false;
}

// The weight a runner is given by age and sex (kg), before the rule of its race adds to it.
int weightForAge(int syubetu, int age, bool female, int month, bool jump)
{
    int kg;
    if (jump)
        kg = age == 3 ? 58 : 60;
    else if (syubetu == 11)
        kg = 55;
    else if (syubetu == 12)
        kg = 57;
    else
        kg = age == 3 ? (month >= 10 ? 56 : 55) : 58;
    return kg - (female ? (syubetu == 11 ? 1 : 2) : 0);
}

// An apprentice's allowance in kg by the MinaraiCD.
int allowance(int minarai)
{
    static const int kg[] = {0, 1, 2, 3, 2, 4};
    return minarai >= 0 && minarai <= 5 ? kg[minarai] : 0;
}

// Class level of a race by its condition: 0 newcomers and maidens, 1..3 the win classes, 4 open.
int levelOf(QByteArrayView jyoken)
{
    const qint64 j = num(jyoken);
    return j == 701 || j == 703 ? 0 : j == 5 ? 1 : j == 10 ? 2 : j == 16 ? 3 : 4;
}

// One entry of an odds block: combination, odds (tenths), upper odds of a range, popularity.
struct Entry {
    QByteArray kumi;
    qint64 odds = 0, high = 0, ninki = 0;
};

// The entries of an odds block with odds; widths: combination, odds, [upper odds,] popularity.
std::vector<Entry> entries(const Rec& r, const Field& f, std::initializer_list<int> widths)
{
    std::vector<Entry> out;
    for (int i = 0; i < f.count; ++i) {
        const QByteArrayView e = r.at(f, i);
        if (e.isEmpty() || num(e.first(2)) <= 0)
            continue;
        std::array<QByteArrayView, 4> parts;
        std::size_t n = 0;
        int at = 0;
        for (int w : widths) {
            parts[n++] = e.sliced(at, w);
            at += w;
        }
        Entry x;
        x.kumi = parts[0].toByteArray();
        x.odds = num(parts[1]);
        x.high = n == 4 ? num(parts[2]) : x.odds;
        x.ninki = num(parts[n - 1]);
        if (x.odds > 0)
            out.push_back(x);
    }
    return out;
}

// A book holds its take-out unless odds stand at their floor of 1.0 or their ceiling.
bool bounded(const std::vector<Entry>& v, qint64 ceiling)
{
    return std::any_of(v.begin(), v.end(), [&](const Entry& e) { return e.odds <= 10 || e.odds >= ceiling; });
}

struct FeedFile {
    QString path, spec, key, stamp;
    bool realTime = false;
};

struct Runner {
    int umaban = 0, place = 0, odds = 0, ninki = 0, futan = 0, minarai = 0, barei = 0, sex = 0, scratch = 0;
    qint64 prize = 0;
    QByteArray ketto, jockey, trainer;
};

// A race's final records.
struct RaceRecs {
    QByteArray ra, hr, o[6];
    std::map<int, QByteArray> se; // by horse number
};

struct RaceInfo {
    int date = 0, jyo = 0, kaiji = 0, nichiji = 0, raceNum = 0, kyori = 0, track = 0;
    QChar grade;
    QByteArray hondai, key;
};

// A race of the ten racecourses as last delivered, run or still to come.
struct ProgRace {
    QByteArray key, hondai;
    int date = 0, jyo = 0, syubetu = 0, level = 0, kyori = 0, track = 0;
    QChar grade;
    qint64 longRuns = 0; // runs over 2000 m that its runners' cards count
};

struct Run {
    int date = 0, level = 0;
    bool central = true, flat = true, won = false;
    qint64 prize = 0, ck = -1;
    QByteArray key;
    int kyori = 0;
    QChar grade = u' ';
};

struct Horse {
    int makeDate = -1, birthYear = 0, delDate = 0, raceCount = 0;
    qint64 prize = 0, prizeJump = 0, syutoku = 0, added = 0;
    bool deleted = false;
    std::array<qint64, 6> sogo{}, chuo{}; // placings in every race and in the central ones
    QByteArray sire;                      // breeding number
    QByteArray owner, ownerName;          // code, and the name as the record carries it
};

// A horse's starts delivered: placings in every race and in the central ones, the first and the
// last day, and whether the first start was its debut (no weight change on its runner line).
struct Career {
    std::array<qint64, 6> all{}, central{};
    int first = 0, last = 0;
    bool debut = false;
};

// A jockey's or trainer's rides in the feed, by year: counts flat and over jumps, first ride.
struct Rides {
    std::map<int, std::array<std::array<qint64, 6>, 2>> byYear;
    std::map<int, std::array<int, 11>> atCourse; // by year: rides at racecourse 1..10
    std::map<int, int> gradedWins, lastDay;       // by year
    int first = 0, last = 0;
};

// Per year, the most wins of one person and whose they are.
std::map<int, std::pair<qint64, QByteArray>> leaders(const std::map<QByteArray, Rides>& rides)
{
    std::map<int, std::pair<qint64, QByteArray>> leader;
    for (const auto& [code, r] : rides)
        for (const auto& [year, c] : r.byYear)
            leader[year] = std::max(leader[year], std::pair{c[0][0] + c[1][0], code});
    return leader;
}

// Field sizes of the central races run, by month (yyyymm) and kind of race.
struct FieldSizes {
    enum Kind { Debut, Maiden, Other, Jump, Kinds };
    struct Tally {
        int races = 0, small = 0; // small: of eight starters or fewer
        qint64 starters = 0;
        void add(const Tally& t) { races += t.races, small += t.small, starters += t.starters; }
    };
    std::map<int, std::array<Tally, Kinds>> byMonth;
    void add(int month, int kind, int starters)
    {
        Tally& t = byMonth[month][std::size_t(kind)];
        ++t.races;
        t.small += starters <= 8;
        t.starters += starters;
    }
};

class Checker {
public:
    explicit Checker(const QString& dir) : m_dir(QDir(dir).absolutePath() + u'/') {}
    CheckReport run();

private:
    void fail(const char* invariant, const QString& what);
    bool read(const FeedFile& f, const std::function<void(const Rec&)>& each);
    void generic(const FeedFile& f, const Rec& r);
    void master(const Rec& r);
    void raceDay(const std::vector<FeedFile>& files);
    void race(const QByteArray& key, const RaceRecs& recs, const std::map<QByteArray, qint64>& ck);
    void odds(const QByteArray& key, const RaceRecs& recs, const std::vector<Runner>& runners);
    void popularity(const QString& where, const std::vector<Entry>& v, const char* market);
    std::map<int, qint64> winMarket(const QString& where, const std::vector<Entry>& wins, const std::vector<Entry>& places,
                                    const std::vector<Runner>& runners);
    void combinations(const QString& where, const RaceRecs& recs, const std::map<int, qint64>& winOdds);
    void weights(const QByteArray& key, const Rec& ra, const std::vector<Runner>& runners);
    void horses();
    void people(const std::map<QByteArray, QByteArray>& latest, const std::map<QByteArray, Rides>& rides, const char* who);
    void calendar();
    void programmeDay(const std::map<QByteArray, RaceRecs>& races, const std::map<QByteArray, qint64>& longRuns);
    void programme();
    void win5();
    void figures();
    // The WIN5 days, their combinations and the days without a winning ticket.
    void win5Days();
    // A counted start of a race's runner: its race's winner, its horse's career.
    void countStart(const QByteArray& key, int date, bool central, const Runner& r, const Rec& se);
    void careers();
    void leadingTrainers();
    // Horse names that suit the sex, sale names without a year.
    void names(const Rec& r);
    // A horse's name: katakana words without a number, of one horse only.
    void horseName(const QString& name, const QByteArray& horse, QByteArrayView type);
    // Fields of real size by month and kind of race.
    void fieldSizes();
    // Careers within what real horses reach: wins, earnings, the distances run.
    void careerBounds();
    // Jump races ridden by jump jockeys; the flat's leading riders on the flat.
    void riders();
    // One name to one active person of each kind.
    void peopleNames();
    // Where a year's leading jockeys ride and what they win; careers within real records.
    void leadingRiders();
    // Trainers retire at seventy.
    void trainerAges();
    // Jump races as real race days hold them.
    void jumpProgramme();
    // A few leading sires and a long tail.
    void sires();
    // Owners named at real length, one way on every line.
    void owners();
    void ownerOnLine(QByteArrayView code, QByteArrayView name, bool runner);
    // Foals unnamed until they are registered to race.
    void foals();
    // The maidens among the runners of a graded race for three-year-olds and up.
    void gradedField(const ProgRace& p, const RaceRecs& recs);
    // Whether a horse had won no race of its kind (flat or jumps) before a day, its career known
    // from its debut; `debutHere` when that day's race is its debut.
    bool maidenAt(const QByteArray& ketto, int date, bool flat, bool debutHere) const;
    // Whether the feed holds the year from its first race day on (there is no racing up to the
    // fourth of January).
    bool covered(int year) const { return m_firstStamp < QString::number(year) + QStringLiteral("0105000000"); }
    // Whether it holds the whole year's results.
    bool wholeYear(int year) const { return covered(year) && m_lastResult >= year * 10000 + 1228; }

    QString m_dir;
    CheckReport m_report;
    QString m_moment, m_firstStamp; // the newest and the oldest stamp of the data files
    QByteArray m_buffer;
    // Masters, the latest of each.
    std::map<QByteArray, Horse> m_horses;
    std::map<QByteArray, QByteArray> m_ks, m_ch;
    std::vector<std::pair<int, int>> m_rcDates; // course records: racecourse, date
    // What the race files hold.
    std::vector<RaceInfo> m_races;
    std::vector<ProgRace> m_programme;
    std::map<QByteArray, std::vector<Run>> m_runs;
    std::map<QByteArray, Rides> m_jockeyRides, m_trainerRides;
    std::map<int, QByteArray> m_win5; // by date, the final record
    FieldSizes m_fields;
    std::array<int, 5> m_heaviest{}; // the most a flat runner carried, by weight kind
    std::map<QString, QByteArray> m_horseNames; // name: the horse it names
    std::set<QByteArray> m_numbered;            // horses with a number in the name
    std::map<QByteArray, QString> m_ownerNames, m_breederNames; // code: name, the latest
    int m_feedStart = 0;               // the day of the first delivery of the masters
    int m_firstResult = 0;             // the first day of central results
    std::map<QByteArray, int> m_winners; // race key: the winner's horse number
    std::map<QByteArray, Career> m_careers;
    std::size_t m_win5Sales = 0;      // different sales over the weeks
    int m_win5Carries = 0;            // weeks that carried over
    std::vector<double> m_placeRatio;
    int m_lastResult = 0;
    int m_results = 0, m_central = 0;
    std::map<QByteArray, QByteArray> m_ownerListNames; // owner code: the name its master gives the lists
    struct OwnerUse {
        QByteArray name;                // as its first runner line or horse record has it
        int otherwise = 0, runnerLines = 0; // lines naming it otherwise than the owner master
    };
    std::map<QByteArray, OwnerUse> m_ownerLines;
    std::map<QByteArray, std::pair<int, bool>> m_sold; // horse: the year of its sale, whether as a foal
    std::set<QByteArray> m_named;      // horses with a name record
    struct GradedFields {
        int races = 0, withMaidens = 0, most = 0;
        QByteArray mostAt;
    } m_gradedFields;
};

void Checker::fail(const char* invariant, const QString& what)
{
    CheckReport::Broken& b = m_report.broken[QString::fromLatin1(invariant)];
    if (b.examples.size() < 12)
        b.examples.append(what);
    ++b.count;
}

bool Checker::read(const FeedFile& f, const std::function<void(const Rec&)>& each)
{
    QFile file(f.path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail("feed.readable", f.path);
        return false;
    }
    // Read whole into the one buffer.
    m_buffer.resize(file.size());
    if (file.read(m_buffer.data(), m_buffer.size()) != m_buffer.size()) {
        fail("feed.readable", f.path);
        return false;
    }
    ++m_report.files;
    const char* p = m_buffer.constData();
    const char* end = p + m_buffer.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', std::size_t(end - p)));
        const char* stop = nl ? nl + 1 : end;
        const Rec r{QByteArrayView(p, stop - p)};
        if (r.b.size() > 12) {
            ++m_report.records;
            generic(f, r);
            each(r);
        }
        p = stop;
    }
    return true;
}

// Every record: made no later than delivered, and its own dates no later than made.
void Checker::generic(const FeedFile& f, const Rec& r)
{
    const int made = r.makeDate();
    const int stampDay = f.stamp.left(8).toInt();
    if (made > stampDay)
        fail("time.made-before-delivered", QStringLiteral("%1 made %2 in %3").arg(QString::fromLatin1(r.type())).arg(made).arg(f.path.mid(m_dir.size())));
    const QByteArrayView t = r.type();
    const auto notAfterMade = [&](int date, const char* what) {
        if (date > made)
            fail("time.dated-after-made", QStringLiteral("%1 %2 %3 made %4").arg(QString::fromLatin1(t), QLatin1String(what)).arg(date).arg(made));
    };
    if (t == "HC" || t == "WC") {
        static const Field hc = HC_Layout().field(QStringLiteral("ChokyoDate")), wc = WC_Layout().field(QStringLiteral("ChokyoDate"));
        notAfterMade(int(num(r.at(t == "HC" ? hc : wc))), "training");
    } else if (t == "RC") {
        static const Field y = RC_Layout().field(QStringLiteral("Year")), md = RC_Layout().field(QStringLiteral("MonthDay"));
        notAfterMade(int(num(r.at(y)) * 10000 + num(r.at(md))), "record");
    } else if (t == "RA") {
        static const Field y = RA_Layout().field(QStringLiteral("Year")), md = RA_Layout().field(QStringLiteral("MonthDay"));
        const char dk = r.b[2];
        if (dk == '7' || dk == '9' || dk == 'A' || dk == 'B' || dk == '3' || dk == '5' || dk == '6')
            notAfterMade(int(num(r.at(y)) * 10000 + num(r.at(md))), "result");
    } else if (t == "UM") {
        static const Field d = UM_Layout().field(QStringLiteral("DelDate"));
        notAfterMade(int(num(r.at(d))), "de-registered");
    } else if (t == "KS" || t == "CH") {
        const Layout& l = t == "KS" ? KS_Layout() : CH_Layout();
        notAfterMade(int(num(r.at(l.field(QStringLiteral("IssueDate"))))), "licensed");
        for (int k = 1; k <= 3; ++k)
            notAfterMade(int(num(r.at(l.field(QStringLiteral("SaikinJyusyo%1_Date").arg(k))))), "graded win");
    }
}

// The latest master of each horse, jockey and trainer; the course records' days.
void Checker::master(const Rec& r)
{
    names(r);
    const QByteArrayView t = r.type();
    const int made = r.makeDate();
    if (t == "UM") {
        static const Layout& l = UM_Layout();
        static const Field ketto = l.field(QStringLiteral("KettoNum")), birth = l.field(QStringLiteral("BirthDate")),
                           del = l.field(QStringLiteral("DelKubun")), delDate = l.field(QStringLiteral("DelDate")),
                           prize = l.field(QStringLiteral("RuikeiHonsyoHeiti")), fuka = l.field(QStringLiteral("RuikeiFukaHeichi")),
                           syutoku = l.field(QStringLiteral("RuikeiSyutokuHeichi")), sogo = l.field(QStringLiteral("ChakuSogo")),
                           chuo = l.field(QStringLiteral("ChakuChuo")), prizeJump = l.field(QStringLiteral("RuikeiHonsyoSyogai")),
                           sire = l.field(QStringLiteral("Ketto3InfoHansyokuNum1")), owner = l.field(QStringLiteral("BanusiCode")),
                           ownerName = l.field(QStringLiteral("BanusiName"));
        Horse& h = m_horses[r.at(ketto).toByteArray()];
        if (made < h.makeDate)
            return;
        h.makeDate = made;
        h.birthYear = int(num(r.at(birth)) / 10000);
        h.deleted = r.at(del) == "1";
        h.delDate = int(std::max<qint64>(0, num(r.at(delDate))));
        h.prize = num(r.at(prize));
        h.prizeJump = num(r.at(prizeJump));
        h.added = num(r.at(fuka));
        h.syutoku = num(r.at(syutoku));
        h.sogo = counts(r.at(sogo), 3);
        h.chuo = counts(r.at(chuo), 3);
        h.raceCount = int(total(h.sogo));
        h.sire = r.at(sire).toByteArray();
        h.owner = r.at(owner).toByteArray();
        h.ownerName = trimmed(r.at(ownerName));
    } else if (t == "KS" || t == "CH") {
        const Layout& l = t == "KS" ? KS_Layout() : CH_Layout();
        const QByteArray code = r.at(l.field(t == "KS" ? QStringLiteral("KisyuCode") : QStringLiteral("ChokyosiCode"))).toByteArray();
        QByteArray& latest = (t == "KS" ? m_ks : m_ch)[code];
        if (latest.isEmpty() || Rec{latest}.makeDate() <= made)
            latest = r.b.toByteArray();
    } else if (t == "RC") {
        static const Field y = RC_Layout().field(QStringLiteral("Year")), md = RC_Layout().field(QStringLiteral("MonthDay")),
                           jyo = RC_Layout().field(QStringLiteral("JyoCD"));
        m_rcDates.push_back({int(num(r.at(jyo))), int(num(r.at(y)) * 10000 + num(r.at(md)))});
    }
}

CheckReport Checker::run()
{
    // The feed's files: <spec>/<type>_<key>_<stamp>.txt.
    static const QRegularExpression name(QStringLiteral("\\A[0-9A-Z]{2}_([0-9]{8}(?:[0-9A-Z]{4})?)_([0-9]{14})\\.txt\\z"));
    std::vector<FeedFile> files;
    for (const QString& spec : QDir(m_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString& n : QDir(m_dir + spec).entryList(QDir::Files, QDir::Name)) {
            const QRegularExpressionMatch m = name.match(n);
            if (m.hasMatch())
                files.push_back({m_dir + spec + u'/' + n, spec, m.captured(1), m.captured(2), spec.startsWith(QLatin1String("0B"))});
        }
    }
    std::stable_sort(files.begin(), files.end(), [](const FeedFile& a, const FeedFile& b) { return a.stamp < b.stamp; });
    for (const FeedFile& f : files) {
        if (f.realTime)
            continue;
        m_moment = std::max(m_moment, f.stamp);
        if (m_firstStamp.isEmpty() || f.stamp < m_firstStamp)
            m_firstStamp = f.stamp;
    }
    if (m_moment.isEmpty()) {
        fail("feed.files", QStringLiteral("no data files in %1").arg(m_dir));
        return m_report;
    }
    // The feed's own period starts with the first delivery of the masters; results before it are
    // the history of its horses' careers.
    for (const FeedFile& f : files)
        if (f.spec == u"DIFN" && (m_feedStart == 0 || f.key.left(8).toInt() < m_feedStart))
            m_feedStart = f.key.left(8).toInt();
    // Masters first, then the race files day by day, then the rest.
    std::map<QString, std::vector<FeedFile>> days;
    for (const FeedFile& f : files) {
        if (f.spec == u"DIFN" || f.spec == u"BLDN" || f.spec == u"HOSN" || f.spec == u"HOYU")
            read(f, [&](const Rec& r) { master(r); });
        else if (f.spec == u"RACE" || f.spec == u"SNPN")
            days[f.key.left(8)].push_back(f);
        else
            read(f, [](const Rec&) {});
    }
    for (const auto& [day, list] : days)
        raceDay(list);
    horses();
    people(m_ks, m_jockeyRides, "KS");
    people(m_ch, m_trainerRides, "CH");
    calendar();
    win5();
    win5Days();
    careers();
    leadingTrainers();
    fieldSizes();
    careerBounds();
    riders();
    peopleNames();
    leadingRiders();
    trainerAges();
    sires();
    owners();
    foals();
    figures();
    programme();
    jumpProgramme();
    return m_report;
}

// The runs over 2000 m that a card's horse has behind it, on turf and dirt.
qint64 runsOver2000(const Rec& ck)
{
    static const Field siba = CK_RecLayout().field(QStringLiteral("UmaSibaKyori")), dirt = CK_RecLayout().field(QStringLiteral("UmaDartKyori"));
    qint64 n = 0;
    for (int band = 5; band < 9; ++band) // the bands from 2001 m on
        n += total(counts(ck.at(siba, band), 3)) + total(counts(ck.at(dirt, band), 3));
    return n;
}

QByteArray raceKeyOf(const Rec& r, const Layout& l)
{
    static const QString names[] = {QStringLiteral("Year"), QStringLiteral("MonthDay"), QStringLiteral("JyoCD"), QStringLiteral("RaceNum")};
    QByteArray k;
    for (const QString& n : names)
        k += r.at(l.field(n)).toByteArray();
    return k;
}

void Checker::raceDay(const std::vector<FeedFile>& files)
{
    // The latest delivery of each record of the day's races.
    std::map<QByteArray, RaceRecs> races;
    std::map<QByteArray, qint64> ck; // race key + horse: its earnings on the card
    std::map<QByteArray, qint64> longRuns; // race key + horse: its runs over 2000 m on the card
    static const Field seUmaban = SE_RecLayout().field(QStringLiteral("Umaban"));
    static const Field ckKetto = CK_RecLayout().field(QStringLiteral("KettoNum")),
                       ckPrize = CK_RecLayout().field(QStringLiteral("RuikeiHonsyoHeiti"));
    static const Field wfYear = WF_Layout().field(QStringLiteral("Year")), wfMonthDay = WF_Layout().field(QStringLiteral("MonthDay"));
    static const std::pair<QByteArrayView, const Layout& (*)()> oddsTypes[] = {
        {"O1", O1_Layout}, {"O2", O2_Layout}, {"O3", O3_Layout}, {"O4", O4_Layout}, {"O5", O5_Layout}, {"O6", O6_Layout}};
    for (const FeedFile& f : files) {
        read(f, [&](const Rec& r) {
            const QByteArrayView t = r.type();
            if (t == "RA") {
                races[raceKeyOf(r, RA_Layout())].ra = r.b.toByteArray();
            } else if (t == "SE") {
                const int umaban = int(num(r.at(seUmaban)));
                if (umaban > 0)
                    races[raceKeyOf(r, SE_RecLayout())].se[umaban] = r.b.toByteArray();
            } else if (t == "HR") {
                races[raceKeyOf(r, HR_Layout())].hr = r.b.toByteArray();
            } else if (t == "CK") {
                const QByteArray horse = raceKeyOf(r, CK_RecLayout()) + r.at(ckKetto).toByteArray();
                ck[horse] = num(r.at(ckPrize));
                longRuns[horse] = runsOver2000(r);
            } else if (t == "WF") {
                if (r.b[2] == '7')
                    m_win5[int(num(r.at(wfYear)) * 10000 + num(r.at(wfMonthDay)))] = r.b.toByteArray();
            } else {
                for (int k = 0; k < 6; ++k)
                    if (t == oddsTypes[k].first)
                        races[raceKeyOf(r, oddsTypes[k].second())].o[k] = r.b.toByteArray();
            }
        });
    }
    for (const auto& [key, recs] : races)
        race(key, recs, ck);
    programmeDay(races, longRuns);
}

void Checker::race(const QByteArray& key, const RaceRecs& recs, const std::map<QByteArray, qint64>& ck)
{
    if (recs.ra.isEmpty())
        return;
    const Rec ra{recs.ra};
    const char dk = ra.b[2];
    if (dk != '7' && dk != '9' && dk != 'A' && dk != 'B')
        return; // entries and cards of races not run yet
    static const Layout& rl = RA_Layout();
    static const Field fJyo = rl.field(QStringLiteral("JyoCD")), fKaiji = rl.field(QStringLiteral("Kaiji")),
                       fNichiji = rl.field(QStringLiteral("Nichiji")), fRaceNum = rl.field(QStringLiteral("RaceNum")),
                       fGrade = rl.field(QStringLiteral("GradeCD")), fHondai = rl.field(QStringLiteral("Hondai")),
                       fKyori = rl.field(QStringLiteral("Kyori")), fTrack = rl.field(QStringLiteral("TrackCD")),
                       fJyoken = rl.field(QStringLiteral("JyokenCD5"));
    static const Layout& sl = SE_RecLayout();
    static const Field sKetto = sl.field(QStringLiteral("KettoNum")), sPlace = sl.field(QStringLiteral("KakuteiJyuni")),
                       sOdds = sl.field(QStringLiteral("Odds")), sNinki = sl.field(QStringLiteral("Ninki")),
                       sFutan = sl.field(QStringLiteral("Futan")), sMinarai = sl.field(QStringLiteral("MinaraiCD")),
                       sBarei = sl.field(QStringLiteral("Barei")), sSex = sl.field(QStringLiteral("SexCD")),
                       sPrize = sl.field(QStringLiteral("Honsyokin")), sScratch = sl.field(QStringLiteral("IJyoCD")),
                       sJockey = sl.field(QStringLiteral("KisyuCode")), sTrainer = sl.field(QStringLiteral("ChokyosiCode")),
                       sOwner = sl.field(QStringLiteral("BanusiCode")), sOwnerName = sl.field(QStringLiteral("BanusiName"));
    ++m_results;
    RaceInfo info;
    info.key = key;
    info.date = key.left(8).toInt();
    info.jyo = int(num(ra.at(fJyo)));
    info.kaiji = int(num(ra.at(fKaiji)));
    info.nichiji = int(num(ra.at(fNichiji)));
    info.raceNum = int(num(ra.at(fRaceNum)));
    info.grade = QChar::fromLatin1(ra.at(fGrade).isEmpty() ? ' ' : ra.at(fGrade).front());
    info.hondai = trimmed(ra.at(fHondai));
    info.kyori = int(num(ra.at(fKyori)));
    info.track = int(num(ra.at(fTrack)));
    const bool central = dk == '7' || dk == '9';
    const bool run = dk != '9';
    if (central) {
        m_races.push_back(info);
        ++m_central;
        if (run)
            m_lastResult = std::max(m_lastResult, info.date);
    }
    const bool flat = info.track < 51;
    const bool graded = isGraded(info.grade);
    const int level = levelOf(ra.at(fJyoken));
    std::vector<Runner> runners;
    for (const auto& [umaban, line] : recs.se) {
        const Rec se{line};
        Runner r;
        r.umaban = umaban;
        r.place = int(std::max<qint64>(0, num(se.at(sPlace))));
        r.odds = int(num(se.at(sOdds)));
        r.ninki = int(num(se.at(sNinki)));
        r.futan = int(num(se.at(sFutan)));
        r.minarai = int(num(se.at(sMinarai)));
        r.barei = int(num(se.at(sBarei)));
        r.sex = int(num(se.at(sSex)));
        r.scratch = int(num(se.at(sScratch)));
        r.prize = std::max<qint64>(0, num(se.at(sPrize)));
        r.ketto = se.at(sKetto).toByteArray();
        r.jockey = se.at(sJockey).toByteArray();
        r.trainer = se.at(sTrainer).toByteArray();
        runners.push_back(r);
        ownerOnLine(se.at(sOwner), se.at(sOwnerName), true);
        if (run && r.scratch == 0)
            countStart(key, info.date, central, r, se);
        if (r.ketto == "0000000000")
            continue;
        Run h;
        h.date = info.date;
        h.level = level;
        h.central = central;
        h.flat = flat;
        h.won = run && r.scratch == 0 && r.place == 1;
        h.prize = r.scratch == 0 ? r.prize : 0;
        const auto it = ck.find(key + r.ketto);
        h.ck = it == ck.end() ? -1 : it->second;
        h.key = key;
        h.kyori = info.kyori;
        h.grade = info.grade;
        if (r.scratch == 0 && run)
            m_runs[r.ketto].push_back(h);
        else if (central)
            m_runs[r.ketto].push_back({h.date, h.level, true, h.flat, false, 0, h.ck, key + " (did not run)", h.kyori, h.grade});
        // The people's rides in races of the ten racecourses.
        if (!central || !run || r.scratch != 0)
            continue;
        const int year = info.date / 10000;
        const std::pair<std::map<QByteArray, Rides>*, const QByteArray*> whose[] = {{&m_jockeyRides, &r.jockey}, {&m_trainerRides, &r.trainer}};
        for (const auto& [rides, code] : whose) {
            Rides& p = (*rides)[*code];
            auto& c = p.byYear[year][flat ? 0 : 1];
            ++c[std::size_t(r.place >= 1 && r.place <= 5 ? r.place - 1 : 5)];
            p.first = p.first == 0 ? info.date : std::min(p.first, info.date);
            p.last = std::max(p.last, info.date);
            if (info.jyo >= 1 && info.jyo <= 10)
                ++p.atCourse[year][std::size_t(info.jyo)];
            p.gradedWins[year] += r.place == 1 && graded;
            p.lastDay[year] = std::max(p.lastDay[year], info.date);
        }
    }
    if (!central || !run)
        return;
    const int starters = int(std::count_if(runners.begin(), runners.end(), [](const Runner& r) { return r.scratch == 0; }));
    const int kind = !flat ? FieldSizes::Jump : level > 0 ? FieldSizes::Other : num(ra.at(fJyoken)) == 701 ? FieldSizes::Debut : FieldSizes::Maiden;
    m_fields.add(info.date / 100, kind, starters);
    // The history before the feed's own period has no odds.
    if (info.date >= m_feedStart)
        odds(key, recs, runners);
    weights(key, ra, runners);
}

// Popularity follows the odds in every market.
void Checker::popularity(const QString& where, const std::vector<Entry>& v, const char* market)
{
    std::vector<const Entry*> s;
    for (const Entry& e : v)
        s.push_back(&e);
    std::sort(s.begin(), s.end(), [](const Entry* a, const Entry* b) { return a->odds < b->odds; });
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i]->odds > s[i - 1]->odds && s[i]->ninki <= s[i - 1]->ninki) {
            fail("odds.popularity", QStringLiteral("%1 %2: %3 at %4 is popularity %5, %6 at %7 is %8")
                                        .arg(where, QLatin1String(market), QString::fromLatin1(s[i]->kumi)).arg(s[i]->odds)
                                        .arg(s[i]->ninki).arg(QString::fromLatin1(s[i - 1]->kumi)).arg(s[i - 1]->odds).arg(s[i - 1]->ninki));
            return;
        }
    }
}

// The win market: the take-out of a fifth, the runners' lines agreeing, the place ranges below
// the win odds. Returns the win odds by horse number.
std::map<int, qint64> Checker::winMarket(const QString& where, const std::vector<Entry>& wins, const std::vector<Entry>& places,
                                         const std::vector<Runner>& runners)
{
    std::map<int, qint64> winOdds;
    double book = 0;
    for (const Entry& e : wins) {
        winOdds[int(num(e.kumi))] = e.odds;
        book += 0.8 / (e.odds / 10.0);
    }
    if (!bounded(wins, 9999) && (book < 0.95 || book > 1.08))
        fail("odds.take-out", QStringLiteral("%1 win: 0.8 x sum(1/odds) = %2").arg(where).arg(book, 0, 'f', 3));
    for (const Runner& r : runners) {
        if (r.scratch != 0)
            continue;
        const auto it = winOdds.find(r.umaban);
        if (it == winOdds.end() || it->second != r.odds)
            fail("odds.popularity", QStringLiteral("%1 runner %2: odds %3 on its line, %4 in the market").arg(where).arg(r.umaban).arg(r.odds)
                                        .arg(it == winOdds.end() ? -1 : it->second));
    }
    for (const Entry& e : places) {
        const auto it = winOdds.find(int(num(e.kumi)));
        const qint64 w = it == winOdds.end() ? 0 : it->second;
        if (e.odds > e.high || e.high > std::max<qint64>(w, 10))
            fail("odds.place-range", QStringLiteral("%1 runner %2: place %3-%4, win %5").arg(where, QString::fromLatin1(e.kumi)).arg(e.odds).arg(e.high).arg(w));
    }
    return winOdds;
}

// The combination markets: books of their take-outs, odds as the win odds make them (the chance
// of an order is the winner's, then the next one's among those left), the quinella place below the
// quinella, payouts the final odds of the winning combinations.
void Checker::combinations(const QString& where, const RaceRecs& recs, const std::map<int, qint64>& winOdds)
{
    std::map<int, double> q;
    double qTotal = 0;
    for (const auto& [umaban, o] : winOdds)
        qTotal += q[umaban] = 1.0 / double(o);
    const auto p = [&](QByteArrayView uma) {
        const auto it = q.find(int(num(uma)));
        return it == q.end() ? 0.0 : it->second / qTotal;
    };
    // The chance of an order of two horses, and of three, from the horses' own chances.
    const auto exacta = [](double a, double b) { return a * b / (1 - a); };
    const auto trifecta = [&](double a, double b, double c) { return exacta(a, b) * c / std::max(1e-9, 1 - a - b); };
    struct Market {
        const char* name;
        int o;
        const char* block;
        std::initializer_list<int> widths;
        double takeout;
        int horses;
        bool ordered;
        const char* payStem;
        qint64 ceiling;
    };
    static const Market markets[] = {
        {"quinella", 1, "OddsUmaren", {4, 6, 3}, 0.775, 2, false, "PayUmaren", 999999},
        {"quinella place", 2, "OddsWide", {4, 5, 5, 3}, 0, 2, false, "PayWide", 99999},
        {"exacta", 3, "OddsUmatan", {4, 6, 3}, 0.75, 2, true, "PayUmatan", 999999},
        {"trio", 4, "OddsSanren", {6, 6, 3}, 0.75, 3, false, "PaySanrenpuku", 999999},
        {"trifecta", 5, "OddsSantan", {6, 7, 4}, 0.725, 3, true, "PaySanrentan", 9999999},
    };
    static const Layout* layouts[] = {&O1_Layout(), &O2_Layout(), &O3_Layout(), &O4_Layout(), &O5_Layout(), &O6_Layout()};
    const Rec hr{recs.hr};
    std::map<QByteArray, qint64> quinella;
    for (const Market& m : markets) {
        const std::vector<Entry> v = entries(Rec{recs.o[m.o]}, layouts[m.o]->field(QString::fromLatin1(m.block)), m.widths);
        popularity(where, v, m.name);
        double book = 0;
        int off = 0;
        for (const Entry& e : v) {
            if (m.o == 1)
                quinella[e.kumi] = e.odds;
            if (m.o == 2) {
                const qint64 cap = quinella.count(e.kumi) ? quinella[e.kumi] : 0;
                if (e.odds > e.high || e.high > std::max<qint64>(cap, 10))
                    fail("odds.place-range", QStringLiteral("%1 quinella place %2: %3-%4, quinella %5").arg(where, QString::fromLatin1(e.kumi)).arg(e.odds).arg(e.high).arg(cap));
                continue;
            }
            // Each horse's chance looked up once for all the orders of its combination.
            const QByteArrayView k(e.kumi);
            const double a = p(k.first(2)), b = p(k.sliced(2, 2));
            double chance;
            if (m.horses == 2) {
                chance = m.ordered ? exacta(a, b) : exacta(a, b) + exacta(b, a);
            } else {
                const double c = p(k.sliced(4, 2));
                chance = m.ordered ? trifecta(a, b, c)
                                   : trifecta(a, b, c) + trifecta(a, c, b) + trifecta(b, a, c) + trifecta(b, c, a) + trifecta(c, a, b) + trifecta(c, b, a);
            }
            book += m.takeout / (e.odds / 10.0);
            const double expected = m.takeout / chance * 10;
            if (expected < 50000 && std::abs(double(e.odds) - expected) > 1 + 0.1 * expected && off++ == 0)
                fail("odds.combinations", QStringLiteral("%1 %2 %3: odds %4, %5 from the win odds").arg(where, QLatin1String(m.name), QString::fromLatin1(e.kumi))
                                              .arg(e.odds / 10.0).arg(expected / 10.0, 0, 'f', 1));
        }
        if (m.takeout > 0 && !bounded(v, m.ceiling) && (book < 0.9 || book > 1.1))
            fail("odds.take-out", QStringLiteral("%1 %2: book %3").arg(where, QLatin1String(m.name)).arg(book, 0, 'f', 3));
        for (int k = 1; k <= (m.o == 2 ? 3 : 1); ++k) {
            const QByteArray kumi = hr.at(HR_Layout().field(QStringLiteral("%1Kumi%2").arg(QLatin1String(m.payStem)).arg(k))).toByteArray();
            const qint64 pay = num(hr.at(HR_Layout().field(QStringLiteral("%1Pay%2").arg(QLatin1String(m.payStem)).arg(k))));
            // The block's last entry of that combination, by a scan: a market has one to three payouts.
            const auto it = std::find_if(v.rbegin(), v.rend(), [&](const Entry& e) { return e.kumi == kumi; });
            if (it == v.rend() || pay < it->odds * 10 || pay > it->high * 10)
                fail("payouts.final-odds", QStringLiteral("%1 %2 %3 pays %4, odds %5").arg(where, QLatin1String(m.name), QString::fromLatin1(kumi)).arg(pay)
                                               .arg(it == v.rend() ? QStringLiteral("none") : QStringLiteral("%1-%2").arg(it->odds).arg(it->high)));
        }
    }
}

// Win odds from the runners' chances with the take-out, every other kind of odds consistent with
// them, popularity in odds order, place ranges below the win odds, payouts the final odds.
void Checker::odds(const QByteArray& key, const RaceRecs& recs, const std::vector<Runner>& runners)
{
    const QString where = QString::fromLatin1(key);
    if (recs.hr.isEmpty() || std::any_of(std::begin(recs.o), std::end(recs.o), [](const QByteArray& o) { return o.isEmpty(); })) {
        fail("odds.delivered", where + QStringLiteral(": odds or payouts missing"));
        return;
    }
    const Rec o1{recs.o[0]};
    static const Field win = O1_Layout().field(QStringLiteral("OddsTansyo")), place = O1_Layout().field(QStringLiteral("OddsFukusyo")),
                       waku = O1_Layout().field(QStringLiteral("OddsWakuren"));
    const std::vector<Entry> wins = entries(o1, win, {2, 4, 2});
    const std::vector<Entry> places = entries(o1, place, {2, 4, 4, 2});
    const std::vector<Entry> brackets = entries(o1, waku, {2, 5, 2});
    popularity(where, wins, "win");
    popularity(where, brackets, "bracket quinella");
    const std::map<int, qint64> winOdds = winMarket(where, wins, places, runners);
    combinations(where, recs, winOdds);
    // Win, place and bracket payouts.
    const Rec hr{recs.hr};
    const auto payField = [&](const QString& n) { return hr.at(HR_Layout().field(n)); };
    const QByteArray winner = payField(QStringLiteral("PayTansyoUmaban1")).toByteArray();
    const qint64 winPay = num(payField(QStringLiteral("PayTansyoPay1")));
    const auto w = winOdds.find(int(num(winner)));
    if (w == winOdds.end() || winPay != w->second * 10)
        fail("payouts.final-odds", QStringLiteral("%1 win %2 pays %3").arg(where, QString::fromLatin1(winner)).arg(winPay));
    for (int k = 1; k <= 3; ++k) {
        const QByteArray uma = payField(QStringLiteral("PayFukusyoUmaban%1").arg(k)).toByteArray();
        const qint64 pay = num(payField(QStringLiteral("PayFukusyoPay%1").arg(k)));
        if (num(uma) <= 0)
            continue;
        const auto e = std::find_if(places.begin(), places.end(), [&](const Entry& x) { return x.kumi == uma; });
        if (e == places.end() || pay < e->odds * 10 || pay > e->high * 10)
            fail("payouts.final-odds", QStringLiteral("%1 place %2 pays %3").arg(where, QString::fromLatin1(uma)).arg(pay));
        if (k == 1 && uma == winner && winPay > 0)
            m_placeRatio.push_back(double(pay) / double(winPay));
    }
    const QByteArray wakuKumi = payField(QStringLiteral("PayWakurenKumi1")).toByteArray();
    if (num(wakuKumi) > 0) {
        const auto e = std::find_if(brackets.begin(), brackets.end(), [&](const Entry& x) { return x.kumi == wakuKumi; });
        if (e == brackets.end() || num(payField(QStringLiteral("PayWakurenPay1"))) != e->odds * 10)
            fail("payouts.final-odds", QStringLiteral("%1 bracket %2").arg(where, QString::fromLatin1(wakuKumi)));
    }
}

// The weight each runner carries follows the race's weight kind as real racing sets it: by age and
// sex (馬齢, 定量); on the flat a kilogram less than those up to a kilogram more by the horse's
// record (別定), over jumps up to three more; the handicapper's 48 to 59 kg in half kilograms; no
// flat horse above 59 kg. An apprentice's allowance comes off in ordinary races.
void Checker::weights(const QByteArray& key, const Rec& ra, const std::vector<Runner>& runners)
{
    static const Field fSyubetu = RA_Layout().field(QStringLiteral("SyubetuCD")), fJyuryo = RA_Layout().field(QStringLiteral("JyuryoCD")),
                       fToku = RA_Layout().field(QStringLiteral("TokuNum")), fTrack = RA_Layout().field(QStringLiteral("TrackCD"));
    const int syubetu = int(num(ra.at(fSyubetu))), jyuryo = int(num(ra.at(fJyuryo)));
    const bool jump = num(ra.at(fTrack)) >= 51;
    const bool special = num(ra.at(fToku)) > 0;
    const int month = key.mid(4, 2).toInt();
    for (const Runner& r : runners) {
        if (r.scratch != 0)
            continue;
        const int allowed = !special && !jump && jyuryo != 1 ? allowance(r.minarai) : 0;
        const int given = r.futan + 10 * allowed;
        const int base = 10 * weightForAge(syubetu, r.barei, r.sex == 2, month, jump);
        bool ok;
        switch (jyuryo) {
        case 1: ok = given >= 480 && given <= 590 && given % 5 == 0; break;
        case 2: ok = jump ? given >= base && given <= base + 30 : given >= base - 10 && given <= base + 10; break;
        default: ok = given == base; break;
        }
        if (!ok || (!jump && given > 590))
            fail("weights.by-kind", QStringLiteral("%1 runner %2 (age %3, sex %4, kind %5): carries %6, by age %7")
                                        .arg(QString::fromLatin1(key)).arg(r.umaban).arg(r.barei).arg(r.sex).arg(jyuryo).arg(r.futan / 10.0).arg(base / 10.0));
        if (!jump && jyuryo >= 1 && jyuryo <= 4)
            m_heaviest[std::size_t(jyuryo)] = std::max(m_heaviest[std::size_t(jyuryo)], r.futan);
    }
}

// Careers: age, rest between runs, earnings the sum of the prizes, the class following the wins.
void Checker::horses()
{
    for (const auto& [ketto, h] : m_horses)
        if (h.syutoku != h.prize + h.added)
            fail("career.earnings", QStringLiteral("%1: earned %2 of prizes %3 and added %4").arg(QString::fromLatin1(ketto)).arg(h.syutoku).arg(h.prize).arg(h.added));
    for (auto& [ketto, runs] : m_runs) {
        std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.date < b.date; });
        const auto hit = m_horses.find(ketto);
        const QString who = QString::fromLatin1(ketto);
        if (hit == m_horses.end()) {
            // Horses met in local racing or abroad have no records here.
            if (std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.central; }))
                fail("career.master", who + QStringLiteral(" runs without a horse record"));
            continue;
        }
        const Horse& h = hit->second;
        int minLevel = 0;
        const Run* lastFlat = nullptr;
        const Run* last = nullptr;
        // A card's earnings: those of the card of the last flat run here and what that run won.
        const auto cardEarnings = [&](const Run& r) {
            if (r.ck >= 0 && lastFlat && lastFlat->ck >= 0 && r.ck != lastFlat->ck + lastFlat->prize)
                fail("career.earnings", QStringLiteral("%1 at %2: %3 on the card, %4 + %5 before").arg(who, QString::fromLatin1(r.key)).arg(r.ck).arg(lastFlat->ck).arg(lastFlat->prize));
        };
        for (const Run& r : runs) {
            if (r.key.endsWith("(did not run)")) {
                cardEarnings(r);
                continue;
            }
            if (last && dateOf(last->date).daysTo(dateOf(r.date)) < 7)
                fail("career.rest", QStringLiteral("%1 ran %2 and %3").arg(who).arg(last->date).arg(r.date));
            last = &r;
            if (!r.central || !r.flat)
                continue;
            cardEarnings(r);
            // A horse may run up when a field is short, never below the class its wins gave it.
            if (r.level < minLevel)
                fail("career.class", QStringLiteral("%1 back in class %2 at %3 after class %4").arg(who).arg(r.level).arg(QString::fromLatin1(r.key)).arg(minLevel));
            if (r.won)
                minLevel = r.level == 4 ? 4 : std::max(minLevel, r.level + 1);
            lastFlat = &r;
        }
        // The horse's record, when made after its last run, holds what the runs earned.
        if (lastFlat && lastFlat->ck >= 0 && h.makeDate >= lastFlat->date && h.prize != lastFlat->ck + lastFlat->prize)
            fail("career.earnings", QStringLiteral("%1: %2 earned on its record, %3 + %4 by its last run").arg(who).arg(h.prize).arg(lastFlat->ck).arg(lastFlat->prize));
        if (!runs.empty() && runs.front().date / 10000 - h.birthYear < 2)
            fail("career.age", QStringLiteral("%1 born %2 ran %3").arg(who).arg(h.birthYear).arg(runs.front().date));
    }
}

// People: licensed before they ride, their rows adding up to their year and career lines, the
// year lines holding the feed's rides.
void Checker::people(const std::map<QByteArray, QByteArray>& latest, const std::map<QByteArray, Rides>& rides, const char* who)
{
    const Layout& l = QByteArrayView(who) == "KS" ? KS_Layout() : CH_Layout();
    const auto field = [&](const Rec& r, const QString& n) { return r.at(l.field(n)); };
    int newest = 0;
    for (const auto& [code, line] : latest) {
        const Rec r{line};
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(who), QString::fromLatin1(code));
        newest = std::max(newest, r.makeDate());
        const int issued = int(num(field(r, QStringLiteral("IssueDate"))));
        const int born = int(num(field(r, QStringLiteral("BirthDate"))));
        if (born > 0 && issued / 10000 - born / 10000 < 16)
            fail("people.licence", QStringLiteral("%1 born %2 licensed %3").arg(name).arg(born).arg(issued));
        const auto rit = rides.find(code);
        if (rit != rides.end() && issued > rit->second.first)
            fail("people.licence", QStringLiteral("%1 licensed %2, first ride %3").arg(name).arg(issued).arg(rit->second.first));
        // The record is made again after every ride it counts.
        if (rit != rides.end() && r.makeDate() < rit->second.last)
            fail("time.list-date", QStringLiteral("%1 last made %2, rode %3").arg(name).arg(r.makeDate()).arg(rit->second.last));
        if (QByteArrayView(who) == "KS") {
            const int first = int(num(field(r, QStringLiteral("HatuKiJyo1_Date"))));
            if (first > 0 && first < issued)
                fail("people.licence", QStringLiteral("%1 licensed %2, first ride %3").arg(name).arg(issued).arg(first));
        }
        std::array<std::array<qint64, 6>, 3> flat, jump;
        std::array<int, 3> setYear{};
        for (int k = 1; k <= 3; ++k) {
            const QString s = QStringLiteral("HonZenRuikei%1_").arg(k);
            std::array<qint64, 6> byCourse{}, byCourseJump{}, byDistance{};
            for (int j = 1; j <= 20; ++j) {
                const auto c = counts(field(r, s + QStringLiteral("ChakuKaisuJyo%1").arg(j)), 6);
                for (int i = 0; i < 6; ++i)
                    (j % 2 ? byCourse : byCourseJump)[std::size_t(i)] += c[std::size_t(i)];
            }
            for (int j = 1; j <= 6; ++j) {
                const auto c = counts(field(r, s + QStringLiteral("ChakuKaisuKyori%1").arg(j)), 6);
                for (int i = 0; i < 6; ++i)
                    byDistance[std::size_t(i)] += c[std::size_t(i)];
            }
            flat[std::size_t(k - 1)] = counts(field(r, s + QStringLiteral("ChakuKaisuHeichi")), 6);
            jump[std::size_t(k - 1)] = counts(field(r, s + QStringLiteral("ChakuKaisuSyogai")), 6);
            setYear[std::size_t(k - 1)] = int(num(field(r, s + QStringLiteral("SetYear"))));
            if (byCourse != flat[std::size_t(k - 1)] || byDistance != flat[std::size_t(k - 1)] || byCourseJump != jump[std::size_t(k - 1)])
                fail("people.totals", QStringLiteral("%1 %2: racecourse rows %3 and distance rows %4 against %5 flat; jumps %6 against %7")
                                          .arg(name, s).arg(total(byCourse)).arg(total(byDistance)).arg(total(flat[std::size_t(k - 1)]))
                                          .arg(total(byCourseJump)).arg(total(jump[std::size_t(k - 1)])));
        }
        for (int i = 0; i < 6; ++i) {
            if (flat[2][std::size_t(i)] < flat[0][std::size_t(i)] + flat[1][std::size_t(i)] || jump[2][std::size_t(i)] < jump[0][std::size_t(i)] + jump[1][std::size_t(i)]) {
                fail("people.totals", QStringLiteral("%1: career below this year and last year together").arg(name));
                break;
            }
        }
        for (int k = 0; k < 2; ++k) {
            const int year = setYear[0] - k;
            if (total(flat[std::size_t(k)]) + total(jump[std::size_t(k)]) > 0 && issued / 10000 > year)
                fail("people.licence", QStringLiteral("%1 licensed %2 with rides in %3").arg(name).arg(issued).arg(year));
            if (rit == rides.end())
                continue;
            const auto y = rit->second.byYear.find(year);
            std::array<std::array<qint64, 6>, 2> fed{};
            if (y != rit->second.byYear.end())
                fed = y->second;
            // A year the feed holds from its start: the year line is the feed's; else at least that.
            const bool whole = covered(year);
            for (int s = 0; s < 2; ++s) {
                const auto& line = s == 0 ? flat[std::size_t(k)] : jump[std::size_t(k)];
                for (int i = 0; i < 6; ++i) {
                    if (whole ? line[std::size_t(i)] != fed[std::size_t(s)][std::size_t(i)] : line[std::size_t(i)] < fed[std::size_t(s)][std::size_t(i)]) {
                        const auto list = [](const std::array<qint64, 6>& c) {
                            return QStringLiteral("%1-%2-%3-%4-%5-%6").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]).arg(c[4]).arg(c[5]);
                        };
                        fail("people.totals", QStringLiteral("%1 %2 %3: %4 on the record, %5 in the feed").arg(name).arg(year)
                                                  .arg(s == 0 ? QStringLiteral("flat") : QStringLiteral("jumps"), list(line), list(fed[std::size_t(s)])));
                        i = 6;
                        s = 2;
                    }
                }
            }
        }
    }
    // The lists' "as of" date is the newest record's make date: not older than the last results.
    if (newest < m_lastResult)
        fail("time.list-date", QStringLiteral("%1 newest made %2, results up to %3").arg(QLatin1String(who)).arg(newest).arg(m_lastResult));
}

// The calendar: each graded race once a year at one course and distance in one month, races only
// at courses that exist, meetings in their seasons, a race name at one racecourse a day, the days
// of a meeting in order.
void Checker::calendar()
{
    struct Graded {
        std::map<int, int> perYear;
        std::set<QString> courses;
        std::set<int> months;
    };
    std::map<QByteArray, Graded> graded;
    std::map<std::pair<int, QByteArray>, std::set<int>> names;
    std::map<std::tuple<int, int, int>, std::map<int, int>> meetings; // year, racecourse, meeting: date -> day
    for (const RaceInfo& r : m_races) {
        const QString where = QString::fromLatin1(r.key);
        if (!courseExists(r.jyo, r.track, r.kyori))
            fail("calendar.course-exists", QStringLiteral("%1: %2 m on track %3").arg(where).arg(r.kyori).arg(r.track));
        if (!inSeason(r.jyo, r.date))
            fail("calendar.season", QStringLiteral("%1: racecourse %2 out of season").arg(where).arg(r.jyo));
        if (!r.hondai.isEmpty())
            names[{r.date, r.hondai}].insert(r.jyo);
        if (isGraded(r.grade)) {
            Graded& g = graded[r.hondai];
            ++g.perYear[r.date / 10000];
            g.courses.insert(QStringLiteral("%1 %2 %3").arg(r.jyo).arg(r.track).arg(r.kyori));
            g.months.insert(saturdayOf(dateOf(r.date)).month()); // a weekend counts in its Saturday's month
        }
        auto& days = meetings[{r.date / 10000, r.jyo, r.kaiji}];
        days[r.date] = r.nichiji;
    }
    for (const auto& [name, g] : graded) {
        for (const auto& [year, n] : g.perYear)
            if (n > 1)
                fail("calendar.graded-once", QStringLiteral("%1 run %2 times in %3").arg(cp932::decode(name)).arg(n).arg(year));
        if (g.courses.size() > 1 || g.months.size() > 1)
            fail("calendar.graded-once", QStringLiteral("%1 at %2 courses in %3 months").arg(cp932::decode(name)).arg(g.courses.size()).arg(g.months.size()));
    }
    for (const auto& [day, courses] : names)
        if (courses.size() > 1)
            fail("calendar.name-one-course", QStringLiteral("%1: %2 at %3 racecourses").arg(day.first).arg(cp932::decode(day.second)).arg(courses.size()));
    for (const auto& [meeting, days] : meetings) {
        int before = 0;
        for (const auto& [date, day] : days) {
            if (day <= before || day > 12)
                fail("calendar.meeting-days", QStringLiteral("%1 racecourse %2 meeting %3: day %4").arg(date).arg(std::get<1>(meeting)).arg(std::get<2>(meeting)).arg(day));
            before = day;
        }
    }
    for (const auto& [jyo, date] : m_rcDates)
        if (jyo >= 1 && jyo <= 10 && !inSeason(jyo, date))
            fail("calendar.season", QStringLiteral("a record time of racecourse %1 dated %2").arg(jyo).arg(date));
}

// The races of a day's files at the ten racecourses, run or to come, with the long runs their
// runners' cards count.
void Checker::programmeDay(const std::map<QByteArray, RaceRecs>& races, const std::map<QByteArray, qint64>& longRuns)
{
    static const Layout& rl = RA_Layout();
    static const Field fJyo = rl.field(QStringLiteral("JyoCD")), fGrade = rl.field(QStringLiteral("GradeCD")),
                       fHondai = rl.field(QStringLiteral("Hondai")), fKyori = rl.field(QStringLiteral("Kyori")),
                       fTrack = rl.field(QStringLiteral("TrackCD")), fSyubetu = rl.field(QStringLiteral("SyubetuCD")),
                       fJyoken = rl.field(QStringLiteral("JyokenCD5"));
    for (const auto& [key, recs] : races) {
        const Rec ra{recs.ra};
        if (recs.ra.isEmpty() || num(ra.at(fJyo)) < 1 || num(ra.at(fJyo)) > 10)
            continue;
        ProgRace p;
        p.key = key;
        p.date = key.left(8).toInt();
        p.jyo = int(num(ra.at(fJyo)));
        p.syubetu = int(num(ra.at(fSyubetu)));
        p.level = levelOf(ra.at(fJyoken));
        p.kyori = int(num(ra.at(fKyori)));
        p.track = int(num(ra.at(fTrack)));
        p.grade = QChar::fromLatin1(ra.at(fGrade).isEmpty() ? ' ' : ra.at(fGrade).front());
        p.hondai = trimmed(ra.at(fHondai));
        for (auto it = longRuns.lower_bound(key); it != longRuns.end() && it->first.startsWith(key); ++it)
            p.longRuns += it->second;
        if (isGraded(p.grade) && (p.syubetu == 13 || p.syubetu == 14 || p.syubetu == 18 || p.syubetu == 19))
            gradedField(p, recs);
        m_programme.push_back(p);
    }
}

// The programme a fan believes: distances by age and class (and no two-year-old with long runs
// on its card), each special race once a year at one course and distance with one grade, words
// of a season in their season, a name's stem at one racecourse a day.
void Checker::programme()
{
    struct Named {
        std::map<int, int> perYear;
        std::set<QString> courses;
        std::set<QChar> grades;
    };
    std::map<QByteArray, Named> named;
    std::map<std::pair<int, QString>, std::set<int>> stems; // day and stem: racecourses
    int stayers = 0;
    for (const ProgRace& r : m_programme) {
        const QString where = QString::fromLatin1(r.key);
        if (!distanceFits(surfaceOf(r.track), r.syubetu, r.level + 1, r.grade, r.kyori))
            fail("calendar.distance-by-age-class", QStringLiteral("%1: kind %2, class level %3, grade %4 over %5 m on track %6")
                                                      .arg(where).arg(r.syubetu).arg(r.level).arg(r.grade).arg(r.kyori).arg(r.track));
        if (r.syubetu == 11 && r.longRuns > 0)
            fail("calendar.distance-by-age-class", QStringLiteral("%1: the two-year-olds' cards count %2 runs over 2000 m").arg(where).arg(r.longRuns));
        stayers += r.track < 51 && r.kyori >= 3000;
        if (r.hondai.isEmpty())
            continue;
        Named& n = named[r.hondai];
        ++n.perYear[r.date / 10000];
        n.courses.insert(QStringLiteral("%1 %2 %3").arg(r.jyo).arg(r.track).arg(r.kyori));
        n.grades.insert(r.grade);
        const QString name = cp932::decode(r.hondai);
        const int season = raceSeason(name);
        if (season != 0 && (season & 1 << (r.date / 100 % 100)) == 0)
            fail("calendar.name-season", QStringLiteral("%1: %2 out of its season").arg(where, name));
        stems[{r.date, raceStem(name)}].insert(r.jyo);
    }
    int specials = 0;
    for (const auto& [hondai, n] : named) {
        const QString name = cp932::decode(hondai);
        for (const auto& [year, count] : n.perYear) {
            specials += count;
            if (count > 1)
                fail("calendar.name-once-a-year", QStringLiteral("%1 run %2 times in %3").arg(name).arg(count).arg(year));
        }
        if (n.courses.size() > 1 || n.grades.size() > 1)
            fail("calendar.name-once-a-year", QStringLiteral("%1 at %2 courses with %3 grades").arg(name).arg(n.courses.size()).arg(n.grades.size()));
    }
    for (const auto& [day, courses] : stems)
        if (courses.size() > 1)
            fail("calendar.stems-apart", QStringLiteral("%1: %2 at %3 racecourses").arg(day.first).arg(day.second).arg(courses.size()));
    m_report.figures << QStringLiteral("races of the ten racecourses run or to come: %1, special races %2 under %3 names, flat races of 3000 m and more %4")
                            .arg(m_programme.size()).arg(specials).arg(named.size()).arg(stayers);
    m_report.figures << QStringLiteral("graded races for three-year-olds and up run or to come: %1, with maidens among the runners %2, the most in one %3")
                            .arg(m_gradedFields.races).arg(m_gradedFields.withMaidens)
                            .arg(m_gradedFields.most > 0 ? QString::fromLatin1(m_gradedFields.mostAt) : QStringLiteral("none"));
}

// WIN5: sales that vary, carry-overs handed on from week to week, payouts within the pool.
void Checker::win5()
{
    static const Layout& l = WF_Layout();
    static const Field sold = l.field(QStringLiteral("Hatsubai_Hyo")), valid = l.field(QStringLiteral("YukoHyoInfo")),
                       carryIn = l.field(QStringLiteral("COShoki")), carryOut = l.field(QStringLiteral("COZanDaka")),
                       pay = l.field(QStringLiteral("PayInfo")), none = l.field(QStringLiteral("TekichunashiFlag"));
    std::set<qint64> sales;
    qint64 carried = -1;
    for (const auto& [date, line] : m_win5) {
        const Rec r{line};
        const qint64 s = num(r.at(sold)), in = num(r.at(carryIn)), out = num(r.at(carryOut));
        sales.insert(s);
        if (carried >= 0 && in != carried)
            fail("win5.carry-over", QStringLiteral("%1: %2 carried in, %3 carried out the week before").arg(date).arg(in).arg(carried));
        carried = out;
        m_win5Carries += out > 0;
        qint64 left = s;
        for (int k = 0; k < 5; ++k) {
            const qint64 v = num(r.at(valid, k));
            if (v > left)
                fail("win5.tickets", QStringLiteral("%1: %2 tickets alive after leg %3, %4 before").arg(date).arg(v).arg(k + 1).arg(left));
            left = v;
        }
        const QByteArrayView p = r.at(pay, 0);
        const qint64 perTicket = p.size() >= 29 ? num(p.sliced(10, 9)) : -1, winners = p.size() >= 29 ? num(p.sliced(19, 10)) : -1;
        // The pool: 70% of the sales and the carry-over, shared in tens of yen up to 600 million
        // yen a ticket; what no ticket wins, or the cap leaves, is carried over.
        const qint64 pool = s * 70 + in, cap = 600000000;
        const bool paid = left > 0 && perTicket > 0 && winners == left && perTicket <= cap
            && (perTicket == cap ? perTicket * winners + out == pool : out == 0 && pool - perTicket * winners < 10 * winners);
        if ((r.at(none) == "1") != (left == 0) || (left == 0 ? out != pool : !paid))
            fail("win5.payout", QStringLiteral("%1: %2 winning tickets, pays %3, pool %4, carried out %5").arg(date).arg(left).arg(perTicket).arg(pool).arg(out));
    }
    m_win5Sales = sales.size();
    if (m_win5.size() >= 4 && sales.size() * 2 < m_win5.size())
        fail("win5.sales", QStringLiteral("%1 different sales over %2 weeks").arg(sales.size()).arg(m_win5.size()));
}

void Checker::figures()
{
    QStringList& f = m_report.figures;
    f << QStringLiteral("horses with a number in the name: %1 of %2 names").arg(m_numbered.size()).arg(m_horseNames.size());
    f << QStringLiteral("races with results: %1, of them at the ten racecourses: %2").arg(m_results).arg(m_central);
    f << QStringLiteral("delivered from %1 up to %2").arg(m_firstStamp, m_moment);
    std::map<int, int> g1, gradedCount;
    for (const RaceInfo& r : m_races) {
        g1[r.date / 10000] += r.grade == u'A';
        gradedCount[r.date / 10000] += QStringLiteral("ABC").contains(r.grade);
    }
    for (const auto& [year, n] : g1)
        f << QStringLiteral("G1 races in %1: %2 (graded %3)").arg(year).arg(n).arg(gradedCount[year]);
    // Past runs of the five-year-olds of the last year, as their records count them.
    const int lastYear = m_lastResult / 10000;
    std::vector<int> five;
    for (const auto& [ketto, h] : m_horses)
        if (h.birthYear == lastYear - 5 && h.raceCount > 0 && !h.deleted && m_runs.count(ketto))
            five.push_back(h.raceCount);
    std::sort(five.begin(), five.end());
    if (!five.empty()) {
        const double mean = std::accumulate(five.begin(), five.end(), 0.0) / double(five.size());
        f << QStringLiteral("past runs of the %1 five-year-olds racing in %2: mean %3, median %4, 10%-90% %5-%6")
                 .arg(five.size()).arg(lastYear).arg(mean, 0, 'f', 1).arg(five[five.size() / 2]).arg(five[five.size() / 10]).arg(five[five.size() * 9 / 10]);
        if (mean < 10 || mean > 25)
            fail("career.runs", QStringLiteral("five-year-olds ran %1 times on average").arg(mean, 0, 'f', 1));
    }
    // Runs in a whole year of the feed of the horses aged five and over.
    for (int year = m_firstStamp.left(4).toInt(); year <= lastYear; ++year) {
        if (!wholeYear(year))
            continue;
        std::vector<int> runs;
        for (const auto& [ketto, list] : m_runs) {
            const auto h = m_horses.find(ketto);
            if (h == m_horses.end() || year - h->second.birthYear < 5)
                continue;
            const int n = int(std::count_if(list.begin(), list.end(), [&](const Run& r) { return r.date / 10000 == year && !r.key.endsWith(')'); }));
            if (n > 0)
                runs.push_back(n);
        }
        std::sort(runs.begin(), runs.end());
        if (!runs.empty())
            f << QStringLiteral("runs in %1 of the %2 horses aged five and over that ran: median %3").arg(year).arg(runs.size()).arg(runs[runs.size() / 2]);
    }
    std::sort(m_placeRatio.begin(), m_placeRatio.end());
    if (!m_placeRatio.empty()) {
        const auto at = [&](double k) { return m_placeRatio[std::size_t(k * double(m_placeRatio.size() - 1))]; };
        f << QStringLiteral("winner's place payout / win payout over %1 races: 10% %2, 25% %3, median %4, 75% %5, 90% %6")
                 .arg(m_placeRatio.size()).arg(at(0.1), 0, 'f', 2).arg(at(0.25), 0, 'f', 2).arg(at(0.5), 0, 'f', 2).arg(at(0.75), 0, 'f', 2).arg(at(0.9), 0, 'f', 2);
        if (at(0.5) < 0.2 || at(0.5) > 0.5)
            fail("odds.place-range", QStringLiteral("the winner's place payout is a median %1 of its win payout").arg(at(0.5), 0, 'f', 2));
    }
    // The leading jockey of each year: over a whole year 100 to 200 wins.
    for (const auto& [year, best] : leaders(m_jockeyRides)) {
        const bool whole = wholeYear(year);
        f << QStringLiteral("leading jockey of %1%2: %3 with %4 wins").arg(year).arg(whole ? QString() : QStringLiteral(" (part of the year)"))
                 .arg(QString::fromLatin1(best.second)).arg(best.first);
        if (whole && (best.first < 100 || best.first > 200))
            fail("people.leading", QStringLiteral("%1: %2 wins").arg(year).arg(best.first));
    }
    f << QStringLiteral("WIN5: %1 weeks, %2 different sales, %3 carry-overs").arg(m_win5.size()).arg(m_win5Sales).arg(m_win5Carries);
}

// ---- WIN5 days, whole careers, trainers' wins, names ------------------------------------------

int ymdOf(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

void Checker::countStart(const QByteArray& key, int date, bool central, const Runner& r, const Rec& se)
{
    if (r.place == 1)
        m_winners[key] = r.umaban;
    if (central)
        m_firstResult = m_firstResult == 0 ? date : std::min(m_firstResult, date);
    if (r.ketto == "0000000000")
        return;
    static const Field zogen = SE_RecLayout().field(QStringLiteral("ZogenSa"));
    Career& c = m_careers[r.ketto];
    const std::size_t k = std::size_t(r.place >= 1 && r.place <= 5 ? r.place - 1 : 5);
    ++c.all[k];
    if (central)
        ++c.central[k];
    // The days come in order: the first start seen is the first delivered.
    if (c.first == 0) {
        c.first = date;
        c.debut = trimmed(se.at(zogen)).isEmpty();
    }
    c.last = std::max(c.last, date);
}

// A WIN5 on every Sunday of racing of the feed's own period (on the Saturday of a weekend without
// racing on its Sunday), and on no other day; each names the winners of its five legs, and a day
// without a winning ticket names them with nothing paid to no ticket.
void Checker::win5Days()
{
    static const Layout& l = WF_Layout();
    static const Field legs = l.field(QStringLiteral("RaceInfo")), valid = l.field(QStringLiteral("YukoHyoInfo")),
                       pay = l.field(QStringLiteral("PayInfo"));
    // The race days of each weekend, by its Saturday; the feed's last day may cut a weekend.
    std::map<int, std::set<int>> weekends;
    for (const RaceInfo& r : m_races)
        if (r.date >= m_feedStart)
            weekends[ymdOf(saturdayOf(dateOf(r.date)))].insert(r.date);
    const int lastDay = m_moment.left(8).toInt();
    for (const auto& [saturday, days] : weekends) {
        const int day = *days.rbegin();
        if (day == saturday && day == lastDay)
            continue; // its Sunday, if it races, lies after the feed
        if (!m_win5.count(day))
            fail("win5.every-sunday", QStringLiteral("%1: a race day without a WIN5").arg(day));
    }
    int without = 0;
    for (const auto& [date, line] : m_win5) {
        const Rec r{line};
        const auto w = weekends.find(ymdOf(saturdayOf(dateOf(date))));
        if (w == weekends.end() || *w->second.rbegin() != date)
            fail("win5.every-sunday", QStringLiteral("%1: a WIN5 on a day that is not the last race day of its weekend").arg(date));
        QByteArray combination;
        for (int k = 0; k < 5; ++k) {
            const QByteArrayView leg = r.at(legs, k);
            const auto it = leg.size() == 8 ? m_winners.find(QByteArray::number(date) + leg.first(2).toByteArray() + leg.sliced(6, 2).toByteArray())
                                            : m_winners.end();
            combination += it == m_winners.end() ? QByteArray("??") : QByteArray::number(it->second).rightJustified(2, '0');
        }
        const QByteArrayView first = r.at(pay, 0);
        if (first.size() != 29) {
            fail("win5.combination", QStringLiteral("%1: no payout entry").arg(date));
            continue;
        }
        if (first.first(10) != combination)
            fail("win5.combination", QStringLiteral("%1: pays on %2, the legs were won by %3").arg(date).arg(QString::fromLatin1(first.first(10))).arg(QString::fromLatin1(combination)));
        if (num(r.at(valid, 4)) != 0)
            continue;
        ++without;
        const QByteArrayView second = r.at(pay, 1);
        if (num(first.sliced(10, 9)) != 0 || num(first.sliced(19, 10)) != 0 || !trimmed(second.first(10)).isEmpty())
            fail("win5.no-winner", QStringLiteral("%1: no ticket won, the payouts read %2").arg(date).arg(QString::fromLatin1(first)));
    }
    m_report.figures << QStringLiteral("WIN5 days: %1 over %2 weekends of racing, %3 of them without a winning ticket")
                            .arg(m_win5.size()).arg(weekends.size()).arg(without);
}

// Whole careers: a horse whose debut the feed delivers has on its record every start the feed
// delivers, no more and no fewer; any other horse at least those. A feed that delivers the races
// before its own period (the history) delivers every central start of the horses racing in that
// period (a horse that came in from local racing brings starts there that no feed holds).
void Checker::careers()
{
    const bool history = m_firstResult > 0 && m_firstResult < m_feedStart;
    const auto list = [](const std::array<qint64, 6>& c) {
        return QStringLiteral("%1-%2-%3-%4-%5-%6").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]).arg(c[4]).arg(c[5]);
    };
    for (const auto& [ketto, c] : m_careers) {
        const auto h = m_horses.find(ketto);
        if (h == m_horses.end() || h->second.makeDate < c.last)
            continue; // local and foreign horses; a record made before the last start
        const bool wholeCentral = c.debut || (history && c.last >= m_feedStart);
        for (const auto& [record, fed, what, whole] :
             {std::tuple{h->second.chuo, c.central, "central", wholeCentral}, {h->second.sogo, c.all, "all", c.debut}}) {
            bool below = false;
            for (std::size_t i = 0; i < 6; ++i)
                below = below || record[i] < fed[i];
            if (whole ? record != fed : below)
                fail("career.whole", QStringLiteral("%1 %2 starts: %3 on its record, %4 delivered (first %5%6)")
                                         .arg(QString::fromLatin1(ketto), QLatin1String(what), list(record), list(fed)).arg(c.first)
                                         .arg(c.debut ? QStringLiteral(", its debut") : QString()));
        }
    }
}

// The leading trainer of a year: a trainer's wins are its horses' wins, and the better stables
// win more. Over a whole year the leader wins 40 to 80 races; over any part of a year of 200
// races or more at most 3% of them and five more (a small part leaves room for luck), over 1,500
// races or more at least 1.1%.
void Checker::leadingTrainers()
{
    std::map<int, qint64> races;
    for (const RaceInfo& r : m_races)
        ++races[r.date / 10000];
    for (const auto& [year, best] : leaders(m_trainerRides)) {
        const bool whole = wholeYear(year);
        const qint64 n = races[year];
        m_report.figures << QStringLiteral("leading trainer of %1%2: %3 with %4 wins in %5 races").arg(year)
                                .arg(whole ? QString() : QStringLiteral(" (part of the year)")).arg(QString::fromLatin1(best.second))
                                .arg(best.first).arg(n);
        const bool ok = whole ? best.first >= 40 && best.first <= 80
                              : (n < 200 || best.first <= n * 3 / 100 + 5) && (n < 1500 || best.first * 1000 >= n * 11);
        if (!ok)
            fail("people.trainer-wins", QStringLiteral("%1: the leading trainer won %2 of %3 races").arg(year).arg(best.first).arg(n));
    }
}

void Checker::names(const Rec& r)
{
    const QByteArrayView t = r.type();
    if (t == "UM" || t == "HN") {
        const Layout& l = t == "UM" ? UM_Layout() : HN_Layout();
        const QByteArrayView bamei = r.at(l.field(QStringLiteral("Bamei")));
        const QString name = cp932::decode(trimmed(bamei));
        const int sex = int(num(r.at(l.field(QStringLiteral("SexCD")))));
        const int suits = horseNameSex(name);
        if (suits < 0 || (suits == 1 && sex == 2) || (suits == 2 && sex != 2))
            fail("names.horse-sex", QStringLiteral("%1 %2 of sex %3").arg(QString::fromLatin1(t), name).arg(sex));
        // A breeding horse that raced here is the racehorse of its number.
        const QByteArray ketto = r.at(l.field(QStringLiteral("KettoNum"))).toByteArray();
        horseName(name, num(ketto) > 0 ? ketto : "HN" + r.at(HN_Layout().field(QStringLiteral("HansyokuNum"))).toByteArray(), t);
    } else if (t == "HY") {
        static const Field bamei = HY_Layout().field(QStringLiteral("Bamei")), ketto = HY_Layout().field(QStringLiteral("KettoNum")),
                           origin = HY_Layout().field(QStringLiteral("Origin"));
        horseName(cp932::decode(trimmed(r.at(bamei))), r.at(ketto).toByteArray(), t);
        m_named.insert(r.at(ketto).toByteArray());
        const QString meaning = cp932::decode(trimmed(r.at(origin)));
        if (meaning.isEmpty() || meaning.contains(QStringLiteral("番号")))
            fail("names.words", QStringLiteral("HY %1: the name means \"%2\"").arg(QString::fromLatin1(r.at(ketto)), meaning));
    } else if (t == "RC") {
        // The holder: a horse of the feed, one of the past with a number, or one without.
        static const Field holder = RC_Layout().field(QStringLiteral("RecUmaInfo1"));
        const QByteArrayView h = r.at(holder);
        if (h.size() >= 46) {
            const QByteArray bamei = trimmed(h.sliced(10, 36));
            horseName(cp932::decode(bamei), num(h.first(10)) > 0 ? h.first(10).toByteArray() : "RC" + bamei, t);
        }
    } else if (t == "BN") {
        static const Field code = BN_Layout().field(QStringLiteral("BanusiCode")), name = BN_Layout().field(QStringLiteral("BanusiName_Co")),
                           listName = BN_Layout().field(QStringLiteral("BanusiName"));
        m_ownerNames[r.at(code).toByteArray()] = cp932::decode(trimmed(r.at(name)));
        m_ownerListNames[r.at(code).toByteArray()] = trimmed(r.at(listName));
    } else if (t == "BR") {
        static const Field code = BR_Layout().field(QStringLiteral("BreederCode")), name = BR_Layout().field(QStringLiteral("BreederName"));
        m_breederNames[r.at(code).toByteArray()] = cp932::decode(trimmed(r.at(name)));
    } else if (t == "HS") {
        static const Field sale = HS_Layout().field(QStringLiteral("SaleName")), ketto = HS_Layout().field(QStringLiteral("KettoNum")),
                           from = HS_Layout().field(QStringLiteral("FromDate")), barei = HS_Layout().field(QStringLiteral("Barei"));
        static const QRegularExpression year(QStringLiteral("[0-9０-９]{2,4}年"));
        const QString name = cp932::decode(trimmed(r.at(sale)));
        if (name.contains(year))
            fail("names.sale-year", QStringLiteral("HS sale %1: the year is the window's to add").arg(name));
        m_sold[r.at(ketto).toByteArray()] = {int(num(r.at(from)) / 10000), r.at(barei) == "0"};
    }
}

// Fields of real size: in every month of the feed (of fifty races or more) at most a tenth of the
// races have eight starters or fewer, and the newcomers' and the maidens' races of a month (five
// or more) average ten or more with at most a sixth of them that small.
void Checker::fieldSizes()
{
    using T = FieldSizes::Tally;
    const auto share = [](const T& t) { return t.races > 0 ? 100.0 * t.small / t.races : 0.0; };
    const auto mean = [](const T& t) { return t.races > 0 ? double(t.starters) / t.races : 0.0; };
    QStringList byMonth;
    std::array<std::array<T, 4>, FieldSizes::Kinds> bySeason{}; // Jun-Aug, Sep-Nov, Dec-Feb, Mar-May
    for (const auto& [month, kinds] : m_fields.byMonth) {
        T all;
        for (const T& t : kinds)
            all.add(t);
        byMonth << QStringLiteral("%1 %2%").arg(month).arg(share(all), 0, 'f', 0);
        if (all.races >= 50 && share(all) > 10)
            fail("fields.size", QStringLiteral("%1: %2 of %3 races with eight starters or fewer").arg(month).arg(all.small).arg(all.races));
        for (const int kind : {FieldSizes::Debut, FieldSizes::Maiden}) {
            const T& t = kinds[std::size_t(kind)];
            if (t.races >= 5 && (mean(t) < 10 || share(t) > 100.0 / 6))
                fail("fields.size", QStringLiteral("%1: %2 %3 races with %4 starters on average, %5 of them eight or fewer")
                                        .arg(month).arg(t.races).arg(kind == FieldSizes::Debut ? QStringLiteral("newcomers'") : QStringLiteral("maidens'"))
                                        .arg(mean(t), 0, 'f', 1).arg(t.small));
        }
        for (std::size_t k = 0; k < kinds.size(); ++k)
            bySeason[k][std::size_t((month % 100 + 6) % 12 / 3)].add(kinds[k]);
    }
    QStringList& f = m_report.figures;
    f << QStringLiteral("races of eight starters or fewer by month: %1").arg(byMonth.join(QStringLiteral(", ")));
    static const char* const kinds[] = {"newcomers'", "maidens'", "other flat", "jump"};
    for (std::size_t k = 0; k < bySeason.size(); ++k) {
        QStringList seasons;
        for (std::size_t q = 0; q < 4; ++q) {
            static const char* const names[] = {"Jun-Aug", "Sep-Nov", "Dec-Feb", "Mar-May"};
            const T& t = bySeason[k][q];
            seasons << QStringLiteral("%1 %2 races mean %3, %4% of 8 or fewer").arg(QLatin1String(names[q])).arg(t.races)
                           .arg(mean(t), 0, 'f', 1).arg(share(t), 0, 'f', 1);
        }
        f << QStringLiteral("%1 fields: %2").arg(QLatin1String(kinds[k]), seasons.join(QStringLiteral("; ")));
    }
}

// Careers within what real horses reach: no horse near twenty central wins; a billion yen or more
// only for a champion of two G1 wins or more, never two of them in a G2 or G3; a horse's flat
// distances no more than 1600 m apart (its aptitude), and within 800 m in a year from its fourth
// (it moves between seasons).
void Checker::careerBounds()
{
    constexpr int kMostWins = 13;
    constexpr qint64 kBillion = 10000000; // hundreds of yen
    const auto earnings = [](const Horse& h) { return h.prize + h.prizeJump; };
    auto mostWins = m_horses.end(), richest = m_horses.end();
    for (auto it = m_horses.begin(); it != m_horses.end(); ++it) {
        const Horse& h = it->second;
        if (mostWins == m_horses.end() || h.chuo[0] > mostWins->second.chuo[0])
            mostWins = it;
        if (richest == m_horses.end() || earnings(h) > earnings(richest->second))
            richest = it;
        if (h.chuo[0] > kMostWins)
            fail("career.wins", QStringLiteral("%1: %2 central wins").arg(QString::fromLatin1(it->first)).arg(h.chuo[0]));
    }
    std::map<QByteArray, int> rich;   // G2 and G3 races: runners of a billion yen
    std::map<QByteArray, int> g1Wins; // by horse
    int spread = 0, widest = 0, apart = 0, careers = 0;
    int horseYears = 0, wide = 0, wider = 0; // of four runs or more in a year: over 800 m, 1,200 m or more
    for (const auto& [ketto, runs] : m_runs) {
        qint64 earned = 0;
        int shortest = 0, longest = 0;
        std::map<int, std::array<int, 3>> seasons; // by year: the shortest, the longest, the runs
        for (const Run& r : runs) {
            if (!r.central)
                continue;
            const bool ran = !r.key.endsWith(')');
            if (ran && (r.grade == u'B' || r.grade == u'C') && std::max(earned, r.ck) >= kBillion)
                ++rich[r.key];
            earned += r.prize;
            g1Wins[ketto] += r.won && r.grade == u'A';
            if (!ran || !r.flat)
                continue;
            shortest = shortest == 0 ? r.kyori : std::min(shortest, r.kyori);
            longest = std::max(longest, r.kyori);
            std::array<int, 3>& y = seasons[r.date / 10000];
            y[0] = y[2] == 0 ? r.kyori : std::min(y[0], r.kyori);
            y[1] = std::max(y[1], r.kyori);
            ++y[2];
        }
        widest = std::max(widest, longest - shortest);
        careers += shortest > 0;
        apart += longest - shortest >= 1200;
        // A horse of four and over keeps to its distances within a year; it moves between seasons.
        const auto h = m_horses.find(ketto);
        for (const auto& [year, y] : seasons) {
            if (h == m_horses.end() || year - h->second.birthYear < 4)
                continue;
            if (y[2] >= 4) {
                ++horseYears;
                wide += y[1] - y[0] > 800;
                wider += y[1] - y[0] >= 1200;
            }
            if (y[1] - y[0] > 800)
                fail("career.season-distance", QStringLiteral("%1 aged %2 ran from %3 to %4 m in %5").arg(QString::fromLatin1(ketto))
                                                   .arg(year - h->second.birthYear).arg(y[0]).arg(y[1]).arg(year));
        }
        if (longest - shortest > 1600) {
            ++spread;
            fail("career.distance-band", QStringLiteral("%1 ran from %2 to %3 m").arg(QString::fromLatin1(ketto)).arg(shortest).arg(longest));
        }
    }
    int billion = 0;
    for (const auto& [ketto, h] : m_horses) {
        if (earnings(h) < kBillion)
            continue;
        ++billion;
        if (g1Wins[ketto] < 2)
            fail("career.earnings-bound", QStringLiteral("%1: %2 yen with %3 G1 wins").arg(QString::fromLatin1(ketto)).arg(earnings(h) * 100).arg(g1Wins[ketto]));
    }
    for (const auto& [key, n] : rich)
        if (n > 1)
            fail("career.earnings-bound", QStringLiteral("%1: %2 runners of a billion yen in a G2 or G3").arg(QString::fromLatin1(key)).arg(n));
    QStringList& f = m_report.figures;
    if (mostWins != m_horses.end()) {
        f << QStringLiteral("most central wins: %1 with %2; most earnings: %3 with %4 yen and %5 G1 wins; %6 horses of a billion yen or more")
                 .arg(QString::fromLatin1(mostWins->first)).arg(mostWins->second.chuo[0]).arg(QString::fromLatin1(richest->first))
                 .arg(earnings(richest->second) * 100).arg(g1Wins[richest->first]).arg(billion);
    }
    f << QStringLiteral("horses whose flat distances spread over 1600 m: %1 (widest %2 m); 1200 m or more apart: %3 of %4")
             .arg(spread).arg(widest).arg(apart).arg(careers);
    f << QStringLiteral("years of horses aged four and over with four flat runs or more: %1, spanning more than 800 m: %2 (%3%), 1200 m or more: %4")
             .arg(horseYears).arg(wide).arg(horseYears > 0 ? 100.0 * wide / horseYears : 0.0, 0, 'f', 1).arg(wider);
    f << QStringLiteral("heaviest flat weight by kind: handicap %1, special weights %2, weight for age %3, set weights %4 kg")
             .arg(m_heaviest[1] / 10.0).arg(m_heaviest[2] / 10.0).arg(m_heaviest[3] / 10.0).arg(m_heaviest[4] / 10.0);
}

// Jump races are a trade of their own: the ten leading flat jockeys of a year ride at most two jump
// races in it, and at most 5% of a year's jump rides (of a hundred or more) go to riders who rode
// jumps in under a fifth of their rides of the year.
void Checker::riders()
{
    std::map<int, std::vector<std::pair<qint64, QByteArray>>> flatWins; // by year
    std::map<int, std::pair<qint64, qint64>> jumpRides;                 // by year: all, by flat riders
    for (const auto& [code, r] : m_jockeyRides) {
        for (const auto& [year, c] : r.byYear) {
            const qint64 flat = total(c[0]), jump = total(c[1]);
            flatWins[year].push_back({c[0][0], code});
            jumpRides[year].first += jump;
            if (jump * 5 < flat + jump)
                jumpRides[year].second += jump;
        }
    }
    for (auto& [year, wins] : flatWins) {
        std::sort(wins.rbegin(), wins.rend());
        qint64 rides = 0, most = 0;
        for (std::size_t k = 0; k < wins.size() && k < 10; ++k) {
            const qint64 n = total(m_jockeyRides[wins[k].second].byYear[year][1]);
            rides += n;
            most = std::max(most, n);
            if (n > 2)
                fail("people.jump-riders", QStringLiteral("%1: %2, a leading flat jockey, rode %3 jump races").arg(year).arg(QString::fromLatin1(wins[k].second)).arg(n));
        }
        const auto [all, byFlat] = jumpRides[year];
        if (all >= 100 && byFlat * 20 > all)
            fail("people.jump-riders", QStringLiteral("%1: %2 of %3 jump rides by flat riders").arg(year).arg(byFlat).arg(all));
        m_report.figures << QStringLiteral("jump rides in %1 of the ten leading flat jockeys: %2 (most of one %3); of flat riders: %4 of %5")
                                .arg(year).arg(rides).arg(most).arg(byFlat).arg(all);
    }
}

// People's names: no two active jockeys or trainers share one, nor two owners or breeders.
void Checker::peopleNames()
{
    const auto unique = [&](const char* who, const std::map<QByteArray, QString>& names) {
        std::map<QString, QByteArray> seen;
        for (const auto& [code, name] : names) {
            const auto [it, added] = seen.emplace(name, code);
            if (!added)
                fail("people.unique-names", QStringLiteral("%1 %2 and %3 are both %4").arg(QLatin1String(who), QString::fromLatin1(it->second), QString::fromLatin1(code), name));
        }
    };
    for (const auto& [who, latest, field] : {std::tuple{"KS", &m_ks, "KisyuName"}, {"CH", &m_ch, "ChokyosiName"}}) {
        const Layout& l = QByteArrayView(who) == "KS" ? KS_Layout() : CH_Layout();
        std::map<QByteArray, QString> active;
        for (const auto& [code, line] : *latest) {
            const Rec r{line};
            if (r.at(l.field(QStringLiteral("DelKubun"))) == "0")
                active[code] = cp932::decode(trimmed(r.at(l.field(QString::fromLatin1(field)))));
        }
        unique(who, active);
    }
    unique("BN", m_ownerNames);
    unique("BR", m_breederNames);
}

// A horse name is two to nine full-width katakana (words, never a number), and one name is one
// horse's: its racing number, or the breeding number of a horse that never raced here.
void Checker::horseName(const QString& name, const QByteArray& horse, QByteArrayView type)
{
    if (name.isEmpty())
        return; // an unnamed foal
    const bool katakana = std::all_of(name.begin(), name.end(), [](QChar c) { return (c >= u'ァ' && c <= u'ヶ') || c == u'ー'; });
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }))
        m_numbered.insert(horse);
    if (!katakana || name.size() < 2 || name.size() > 9)
        fail("names.words", QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(type), QString::fromLatin1(horse), name));
    const auto [it, added] = m_horseNames.emplace(name, horse);
    if (!added && it->second != horse)
        fail("names.unique", QStringLiteral("%1 names %2 and %3").arg(name, QString::fromLatin1(it->second), QString::fromLatin1(horse)));
}

// ---- people, jumps, sires, owners, foals --------------------------------------------------------

// The day a trainer retires: the last day of February after the seventieth birthday.
QDate retirementDay(const QDate& birth)
{
    const QDate seventy = birth.addYears(70);
    const QDate february = QDate(seventy.year(), 3, 1).addDays(-1);
    return seventy <= february ? february : QDate(seventy.year() + 1, 3, 1).addDays(-1);
}

int ageOn(const QDate& birth, const QDate& day)
{
    return day.year() - birth.year() - (QDate(day.year(), birth.month(), birth.day()) > day ? 1 : 0);
}

// The leading riders as real racing has them. Over a year of 1,500 races or more, each of the three
// leading jockeys rides at least half his rides at the four main racecourses (東京, 中山, 京都,
// 阪神), at every one of them (he travels to the big races), and the three win at least their
// share of the graded races. No jockey's career goes beyond the record of real jockeys (4,500
// wins), and a career's share of jump rides is that of the last two years (of fifty rides or more)
// within a tenth and what chance gives.
void Checker::leadingRiders()
{
    constexpr int kMain[] = {5, 6, 8, 9};
    std::map<int, qint64> races, graded;
    for (const RaceInfo& r : m_races) {
        ++races[r.date / 10000];
        graded[r.date / 10000] += isGraded(r.grade);
    }
    const int last = m_lastResult / 10000;
    for (const auto& [year, n] : races) {
        std::vector<std::pair<qint64, QByteArray>> wins;
        for (const auto& [code, r] : m_jockeyRides)
            if (const auto y = r.byYear.find(year); y != r.byYear.end())
                wins.push_back({y->second[0][0] + y->second[1][0], code});
        const std::size_t top = std::min<std::size_t>(3, wins.size());
        std::partial_sort(wins.begin(), wins.begin() + std::ptrdiff_t(top), wins.end(), std::greater<>());
        const bool judged = n >= 1500;
        qint64 topWins = 0, topGraded = 0;
        QStringList shown;
        for (std::size_t k = 0; k < top; ++k) {
            const QByteArray& code = wins[k].second;
            Rides& r = m_jockeyRides[code];
            const qint64 rides = total(r.byYear[year][0]) + total(r.byYear[year][1]);
            const std::array<int, 11>& at = r.atCourse[year];
            int main = 0, fewest = 1 << 30;
            for (int jyo : kMain) {
                main += at[std::size_t(jyo)];
                fewest = std::min(fewest, at[std::size_t(jyo)]);
            }
            topWins += wins[k].first;
            topGraded += r.gradedWins[year];
            const QString what = QStringLiteral("%1 %2 wins of %3 rides, 東京 %4 中山 %5 京都 %6 阪神 %7 (%8% of his rides), %9 graded wins")
                                     .arg(QString::fromLatin1(code)).arg(wins[k].first).arg(rides).arg(at[5]).arg(at[6]).arg(at[8]).arg(at[9])
                                     .arg(rides > 0 ? 100.0 * main / rides : 0.0, 0, 'f', 0).arg(r.gradedWins[year]);
            shown << what;
            if (judged && (main * 2 < rides || fewest == 0))
                fail("people.leading-riders", QStringLiteral("%1: %2").arg(year).arg(what));
        }
        if (judged && graded[year] > 0 && topGraded * n < topWins * graded[year])
            fail("people.leading-riders", QStringLiteral("%1: the three leading jockeys won %2 of %3 races and %4 of %5 graded races")
                                              .arg(year).arg(topWins).arg(n).arg(topGraded).arg(graded[year]));
        if (year == last)
            m_report.figures << QStringLiteral("leading jockeys of %1 (%2 graded races): %3").arg(year).arg(graded[year]).arg(shown.join(QStringLiteral("; ")));
    }
    // Careers on the jockeys' records.
    constexpr qint64 kRecordWins = 4500;
    static const Layout& l = KS_Layout();
    const auto placings = [&](const Rec& r, int k, const char* what) {
        return counts(r.at(l.field(QStringLiteral("HonZenRuikei%1_ChakuKaisu%2").arg(k).arg(QLatin1String(what)))), 6);
    };
    qint64 most = 0;
    QByteArray mostBy;
    int mixed = 0;
    double widest = 0; // the largest difference of the shares
    QString widestBy;
    for (const auto& [code, line] : m_ks) {
        const Rec r{line};
        const auto flat = placings(r, 3, "Heichi"), jump = placings(r, 3, "Syogai");
        const qint64 careerWins = flat[0] + jump[0];
        if (careerWins > most) {
            most = careerWins;
            mostBy = code;
        }
        if (careerWins > kRecordWins)
            fail("people.career-wins", QStringLiteral("KS %1: %2 career wins").arg(QString::fromLatin1(code)).arg(careerWins));
        const qint64 recentFlat = total(placings(r, 1, "Heichi")) + total(placings(r, 2, "Heichi"));
        const qint64 recentJump = total(placings(r, 1, "Syogai")) + total(placings(r, 2, "Syogai"));
        const qint64 rides = total(flat) + total(jump);
        if (r.at(l.field(QStringLiteral("DelKubun"))) != "0" || rides < 500 || recentFlat + recentJump < 50)
            continue;
        // Off by more than a tenth and what chance gives a few rides: three standard errors.
        const double share = double(total(jump)) / double(rides), recent = double(recentFlat + recentJump);
        const double off = std::abs(share - double(recentJump) / recent);
        const QString what = QStringLiteral("KS %1: %2 flat and %3 jump rides in the career, %4 and %5 in the last two years")
                                 .arg(QString::fromLatin1(code)).arg(total(flat)).arg(total(jump)).arg(recentFlat).arg(recentJump);
        if (off > widest) {
            widest = off;
            widestBy = what;
        }
        if (off - 3 * std::sqrt(share * (1 - share) / recent) > 0.1) {
            ++mixed;
            fail("people.career-mix", what);
        }
    }
    m_report.figures << QStringLiteral("most career wins of a jockey: %1 with %2; jockeys whose career share of jump rides is off the last two years' by more than 0.1 beyond chance: %3 (the widest %4, %5)")
                            .arg(QString::fromLatin1(mostBy)).arg(most).arg(mixed).arg(widest, 0, 'f', 2).arg(widestBy);
}

// Trainers train from their licence to the end of the February after their seventieth birthday;
// a record made after that says they have left.
void Checker::trainerAges()
{
    static const Field born = CH_Layout().field(QStringLiteral("BirthDate")), del = CH_Layout().field(QStringLiteral("DelKubun"));
    const int last = m_lastResult / 10000;
    int withRunners = 0, seventy = 0, older = 0;
    for (const auto& [code, line] : m_ch) {
        const Rec r{line};
        const QDate birth = dateOf(int(num(r.at(born))));
        if (!birth.isValid())
            continue;
        const int retired = ymdOf(retirementDay(birth));
        const QString who = QStringLiteral("CH %1 born %2").arg(QString::fromLatin1(code)).arg(ymdOf(birth));
        if (r.makeDate() > retired && r.at(del) != "1")
            fail("people.trainer-retirement", QStringLiteral("%1 licensed on a record made %2").arg(who).arg(r.makeDate()));
        const auto rides = m_trainerRides.find(code);
        if (rides == m_trainerRides.end())
            continue;
        if (rides->second.last > retired)
            fail("people.trainer-retirement", QStringLiteral("%1 had a runner on %2, retired %3").arg(who).arg(rides->second.last).arg(retired));
        const auto y = rides->second.lastDay.find(last);
        if (y == rides->second.lastDay.end())
            continue;
        const int age = ageOn(birth, dateOf(y->second));
        ++withRunners;
        seventy += age >= 70;
        older += age >= 71;
    }
    m_report.figures << QStringLiteral("trainers with runners in %1: %2, of them 70 or older on the day of a runner: %3 (71 or older: %4)")
                            .arg(last).arg(withRunners).arg(seventy).arg(older);
}

// Jump races as real days hold them: one or two at a racecourse on a day, graded jump races in the
// afternoon (race 7 or later); the maidens' distances are those of distanceFits.
void Checker::jumpProgramme()
{
    std::map<std::pair<int, int>, int> perDay;
    int jumps = 0, maidens = 0, longMaidens = 0, longest = 0, graded = 0, earliest = 0, latest = 0;
    for (const ProgRace& r : m_programme) {
        if (r.track < 51)
            continue;
        ++jumps;
        const QString where = QString::fromLatin1(r.key);
        if (++perDay[{r.date, r.jyo}] == 3)
            fail("jumps.per-day", QStringLiteral("%1: a third jump race at racecourse %2 on the day").arg(where).arg(r.jyo));
        if (r.level == 0) {
            ++maidens;
            longest = std::max(longest, r.kyori);
            longMaidens += r.kyori > kMaidenJumpLongest;
        }
        if (r.grade == u'F' || r.grade == u'G' || r.grade == u'H') {
            const int raceNum = r.key.right(2).toInt();
            earliest = graded++ == 0 ? raceNum : std::min(earliest, raceNum);
            latest = std::max(latest, raceNum);
            if (raceNum < 7)
                fail("jumps.graded-afternoon", QStringLiteral("%1: a graded jump race as race %2").arg(where).arg(raceNum));
        }
    }
    int most = 0;
    for (const auto& [day, n] : perDay)
        most = std::max(most, n);
    m_report.figures << QStringLiteral("jump races: %1, most at a racecourse on a day %2; maiden jump races %3, over 3400 m %4 (longest %5 m); graded jump races %6, run as races %7 to %8")
                            .arg(jumps).arg(most).arg(maidens).arg(longMaidens).arg(longest).arg(graded).arg(earliest).arg(latest);
}

// The sires' standing: over a whole year the leading sire's runners win at least twice the races
// the 20th's win.
void Checker::sires()
{
    std::map<int, std::map<QByteArray, int>> wins; // by year: per sire, the central wins of its runners
    for (const auto& [ketto, runs] : m_runs) {
        const auto h = m_horses.find(ketto);
        if (h == m_horses.end() || num(h->second.sire) <= 0)
            continue;
        for (const Run& r : runs)
            if (r.won && r.central)
                ++wins[r.date / 10000][h->second.sire];
    }
    const int last = m_lastResult / 10000;
    for (const auto& [year, bySire] : wins) {
        std::vector<int> w;
        for (const auto& [sire, n] : bySire)
            w.push_back(n);
        std::sort(w.rbegin(), w.rend());
        if (w.size() < 20)
            continue;
        if (wholeYear(year) && w[0] < 2 * w[19])
            fail("sires.standing", QStringLiteral("%1: the leading sire won %2 races, the 20th %3").arg(year).arg(w[0]).arg(w[19]));
        if (year == last)
            m_report.figures << QStringLiteral("sires of winners in %1: %2; the leading sire's runners won %3 races, the 20th's %4 (%5 times)")
                                    .arg(year).arg(w.size()).arg(w[0]).arg(w[19]).arg(double(w[0]) / w[19], 0, 'f', 2);
    }
}

void Checker::ownerOnLine(QByteArrayView code, QByteArrayView name, bool runner)
{
    OwnerUse& u = m_ownerLines[code.toByteArray()];
    const QByteArray n = trimmed(name);
    if (u.name.isEmpty())
        u.name = n;
    const auto listed = m_ownerListNames.find(code.toByteArray());
    if (listed == m_ownerListNames.end() || listed->second != n) {
        ++u.otherwise;
        u.runnerLines += runner;
    }
}

// Owners' names of real length: none over 18 characters (the longest real club names), at most one
// in twenty over the 12 that the card's owner column holds; runner lines and horse records name an
// owner as the owner master names it for the lists.
void Checker::owners()
{
    for (const auto& [ketto, h] : m_horses)
        if (!h.owner.isEmpty())
            ownerOnLine(h.owner, h.ownerName, false);
    int over12 = 0, over18 = 0, onLinesOver12 = 0, twoWays = 0;
    qint64 runnerLines = 0;
    for (const auto& [code, name] : m_ownerListNames) {
        const qsizetype length = cp932::decode(name).size();
        over12 += length > 12;
        over18 += length > 18;
        if (length > 18)
            fail("owners.name-length", QStringLiteral("BN %1: %2").arg(QString::fromLatin1(code), cp932::decode(name)));
    }
    if (over12 * 20 > int(m_ownerListNames.size()))
        fail("owners.name-length", QStringLiteral("%1 of %2 owners' names over 12 characters").arg(over12).arg(m_ownerListNames.size()));
    for (const auto& [code, use] : m_ownerLines) {
        onLinesOver12 += cp932::decode(use.name).size() > 12;
        if (use.otherwise == 0)
            continue;
        ++twoWays;
        runnerLines += use.runnerLines;
        fail("owners.one-name", QStringLiteral("owner %1 is %2 on %3 runner lines and horse records, %4 in the owner master")
                                    .arg(QString::fromLatin1(code), cp932::decode(use.name)).arg(use.otherwise)
                                    .arg(cp932::decode(m_ownerListNames[code])));
    }
    m_report.figures << QStringLiteral("owners: %1, names over 12 characters %2 (over 18: %3), on the runner lines and horse records %4 of %5; named otherwise there than in the owner master: %6 (%7 runner lines)")
                            .arg(m_ownerListNames.size()).arg(over12).arg(over18).arg(onLinesOver12).arg(m_ownerLines.size()).arg(twoWays).arg(runnerLines);
}

// A horse is named when it is registered to race: a name record goes with a horse record. The
// market list of the feed's last year shows its sold foals unnamed.
void Checker::foals()
{
    for (const QByteArray& ketto : m_named)
        if (!m_horses.count(ketto))
            fail("names.foal-unnamed", QStringLiteral("%1 named without a horse record").arg(QString::fromLatin1(ketto)));
    const int year = m_moment.left(4).toInt();
    std::array<int, 4> sold{}; // all, named; foals, named
    for (const auto& [ketto, sale] : m_sold) {
        if (sale.first != year)
            continue;
        const bool named = m_named.count(ketto) || m_horses.count(ketto);
        ++sold[0];
        sold[1] += named;
        sold[2] += sale.second;
        sold[3] += sale.second && named;
    }
    m_report.figures << QStringLiteral("horses sold in %1 (the market list's): %2, of them under a name: %3; foals of the year %4, under a name: %5")
                            .arg(year).arg(sold[0]).arg(sold[1]).arg(sold[2]).arg(sold[3]);
}

void Checker::gradedField(const ProgRace& p, const RaceRecs& recs)
{
    static const Field ketto = SE_RecLayout().field(QStringLiteral("KettoNum")), scratch = SE_RecLayout().field(QStringLiteral("IJyoCD")),
                       zogen = SE_RecLayout().field(QStringLiteral("ZogenSa")), weight = SE_RecLayout().field(QStringLiteral("BaTaijyu"));
    const bool run = !recs.ra.isEmpty() && recs.ra[2] == '7';
    int runners = 0, maidens = 0;
    for (const auto& [umaban, line] : recs.se) {
        const Rec se{line};
        if (num(se.at(scratch)) > 0)
            continue;
        ++runners;
        const bool debut = run && num(se.at(weight)) > 0 && trimmed(se.at(zogen)).isEmpty();
        maidens += maidenAt(se.at(ketto).toByteArray(), p.date, p.track < 51, debut);
    }
    ++m_gradedFields.races;
    m_gradedFields.withMaidens += maidens > 0;
    if (maidens > m_gradedFields.most) {
        m_gradedFields.most = maidens;
        m_gradedFields.mostAt = p.key + " (" + QByteArray::number(maidens) + " of " + QByteArray::number(runners) + ")";
    }
    if (maidens > 1)
        fail("career.graded-maidens", QStringLiteral("%1: %2 maidens of %3 runners").arg(QString::fromLatin1(p.key)).arg(maidens).arg(runners));
}

bool Checker::maidenAt(const QByteArray& ketto, int date, bool flat, bool debutHere) const
{
    bool before = false;
    if (const auto runs = m_runs.find(ketto); runs != m_runs.end()) {
        for (const Run& r : runs->second) {
            if (r.date >= date || r.key.endsWith(')'))
                continue;
            if (r.won && r.flat == flat)
                return false;
            before = true;
        }
    }
    if (before) {
        const auto c = m_careers.find(ketto);
        return c != m_careers.end() && c->second.debut;
    }
    if (debutHere)
        return true;
    // An unraced horse entered in a race to come.
    const auto h = m_horses.find(ketto);
    return date > m_lastResult && h != m_horses.end() && total(h->second.sogo) == 0;
}

} // namespace feedcheck

QString CheckReport::text() const
{
    QString out;
    for (const QString& f : figures)
        out += f + u'\n';
    out += QStringLiteral("%1 records in %2 files\n").arg(records).arg(files);
    if (broken.empty())
        return out + QStringLiteral("every invariant holds\n");
    for (const auto& [name, b] : broken) {
        out += QStringLiteral("broken: %1 (%2 times)\n").arg(name).arg(b.count);
        for (const QString& e : b.examples)
            out += QStringLiteral("  ") + e + u'\n';
    }
    return out;
}

CheckReport checkFeed(const QString& feedDir)
{
    return feedcheck::Checker(feedDir).run();
}

} // namespace jvgen
