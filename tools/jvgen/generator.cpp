#include "generator.h"

#include "feedwriter.h"
#include "model.h"
#include "pictures.h"
#include "platform/cp932.h"
#include "platform/jvlink_local.h"
#include "records.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace jvgen {

namespace {

// The feed's times are the racecourses' wall clock, whatever the machine's time zone: kept as UTC,
// which has no daylight saving and asks the system for no zone (a local time looks at the zone's
// file again for every time made).
QDateTime at(const QDate& d, int hhmm, int sec = 0)
{
    return QDateTime(d, QTime(hhmm / 100, hhmm % 100, sec), Qt::UTC);
}

QString ymdText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

int addMinutes(int hhmm, int minutes)
{
    const int m = hhmm / 100 * 60 + hhmm % 100 + minutes;
    return m / 60 * 100 + m % 60;
}

class Generator {
public:
    explicit Generator(const Options& o)
        : m_o(o), m_world(o.seed), m_rng(o.seed * 0x2545F4914F6CDD1Dull + 7), m_feed(o.out, o.older),
          m_now(at(o.to, 2359, 59))
    {
    }

    FeedSummary run();

private:
    // The moment a file would be delivered: never after the feed's end, which stands for the
    // moment the feed is handed over (real-time files excepted: the stand-in serves them by clock).
    QDateTime due(const QDateTime& stamp) const { return std::min(stamp, m_now); }
    // The masters: everything the day before the feed's start, later what changed.
    void deliverMasters(const QDateTime& stamp);
    void deliverNewHorses(const QDate& day);
    void deliverFoals(const QDate& day, const QString& key, const QDateTime& stamp);
    void training(const Horse& h, const QDate& day, Rng& rng);
    void noteCourse(const Race& r);
    void writePictures();
    void writeChiGrdFile();
    // The days from first to last: the upkeep, the race weekends, the races elsewhere.
    void racePeriod(const QDate& first, const QDate& last);
    void weekend(const std::vector<QDate>& days, bool future);
    void raceDay(std::vector<Race>& races, bool future);
    void weather(const QDate& day, const std::vector<MeetingDay>& ms, std::vector<Race>& races, Rng& rng);
    void cards(std::vector<Race>& races);
    void results(std::vector<Race>& races);
    void realTime(std::vector<Race>& races, Rng& rng);
    bool win5Day(const QDate& day) const;
    void win5(const std::vector<Race>& races, bool future);
    void special(const QDate& day);
    void summarise(const Race& r, char dk, bool payout);

    Options m_o;
    World m_world;
    Rng m_rng;
    FeedWriter m_feed;
    FeedSummary m_summary;
    QByteArray m_videos;         // lines of video.txt
    std::set<QString> m_courses; // racecourse, distance and track code of the races run
    // Per foal, what is out: its birth, its sale, its racing records (as a horse in training).
    enum : std::uint8_t { kBirthOut = 1, kSaleOut = 2, kRacing = 4 };
    std::vector<std::uint8_t> m_foalOut;
    std::size_t m_delivered = 0; // horses whose first records are out
    qint64 m_carry = 0;
    QDateTime m_now;
    bool m_history = false; // the races before the feed: results only
    int m_daysDone = 0;
    int m_days = 0; // of the history and the period
};

void Generator::summarise(const Race& r, char dk, bool payout)
{
    FeedSummary::RaceEntry e;
    e.year = QString::number(r.date.year());
    e.monthDay = r.date.toString(QStringLiteral("MMdd"));
    e.jyo = r.jyo;
    e.raceNum = QStringLiteral("%1").arg(r.raceNum, 2, 10, QLatin1Char('0'));
    e.dataKubun = dk;
    e.payout = payout;
    for (const Runner& run : r.runners) {
        e.umaban.append(QStringLiteral("%1").arg(run.umaban, 2, 10, QLatin1Char('0')));
        e.kettoNum.append(m_world.horses[std::size_t(run.horse)].kettoNum);
    }
    m_summary.races.push_back(e);
}

FeedSummary Generator::run()
{
    const QDate start = !m_o.history ? m_o.from : m_o.historyFrom.isValid() ? m_o.historyFrom : historyStart(m_o.from);
    m_days = int(start.daysTo(m_o.to)) + 1;
    m_world.populate(start, m_o.scale);
    m_history = true;
    racePeriod(start, m_o.from.addDays(-1));
    m_history = false;
    m_world.pastCareers(m_o.from);
    m_world.visitingStables(m_o.from);
    m_world.newRecords.clear(); // the first delivery holds every record time as it stands
    deliverMasters(at(m_o.from.addDays(-1), 2100));
    racePeriod(m_o.from, m_o.to);
    // Horses that came in since the last race weekend.
    deliverMasters(m_now);
    if (m_o.nextWeekend) {
        // The coming race days: the next weekend, or the Sunday after a feed ending on a Saturday.
        std::vector<QDate> days;
        if (m_o.to.dayOfWeek() == 6) {
            days = {m_o.to.addDays(1)};
        } else {
            QDate sat = m_o.to.addDays(1);
            while (sat.dayOfWeek() != 6)
                sat = sat.addDays(1);
            days = {sat, sat.addDays(1)};
        }
        m_world.upkeep(days.front());
        weekend(days, true);
    }
    m_feed.flush();
    for (std::size_t i = 0; i < m_delivered; ++i) {
        const Horse& h = m_world.horses[i];
        if (!h.outsider)
            m_summary.horses.append(h.kettoNum);
    }
    for (const Person& p : m_world.people.jockeys)
        m_summary.jockeys.append(p.code);
    for (const Person& p : m_world.people.trainers)
        m_summary.trainers.append(p.code);
    for (const Owner& o : m_world.people.owners)
        m_summary.owners.append(o.code);
    for (const Breeder& b : m_world.people.breeders)
        m_summary.breeders.append(b.code);
    for (std::size_t i = 0; i < m_foalOut.size(); ++i)
        if ((m_foalOut[i] & (kBirthOut | kRacing)) == kBirthOut)
            m_summary.foals.append(m_world.foals[i].kettoNum);
    // Published videos: every race run, the paddock of the graded races, some training.
    writeFile(QDir(m_o.out).filePath(QStringLiteral("video.txt")), m_videos);
    writePictures();
    writeChiGrdFile();
    m_summary.bytes = m_feed.bytes();
    m_summary.files = m_feed.files();
    m_summary.records = m_feed.records();
    return m_summary;
}

void Generator::racePeriod(const QDate& first, const QDate& last)
{
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        m_world.upkeep(d);
        const int dow = d.dayOfWeek();
        if (dow == 6 || (dow == 7 && d == first)) {
            std::vector<QDate> days = {d};
            if (dow == 6 && d.addDays(1) <= last)
                days.push_back(d.addDays(1));
            weekend(days, false);
        }
        special(d);
        m_feed.flush();
        if (m_o.progress)
            m_o.progress(++m_daysDone, m_days);
    }
}

void Generator::deliverNewHorses(const QDate& day)
{
    const QDateTime stamp = due(at(day, 2000));
    const QString key = ymdText(std::max(day, m_o.from));
    m_foalOut.resize(m_world.foals.size(), 0);
    for (; m_delivered < m_world.horses.size(); ++m_delivered) {
        Horse& h = m_world.horses[m_delivered];
        if (h.outsider)
            continue;
        // A foal of the world's crops has its birth and sale out already, or with its first
        // racing records.
        std::uint8_t none = 0;
        std::uint8_t& out = h.twin >= 0 ? m_foalOut[std::size_t(h.twin)] : none;
        const QDate made = stamp.date();
        if (!(out & kBirthOut))
            m_feed.add("BLDN", skRecord(m_world, h, made), key, stamp);
        m_feed.add("HOYU", hyRecord(h, made), key, stamp);
        if (h.sold && !(out & kSaleOut))
            m_feed.add("HOSN", hsRecord(m_world, h, made), key, stamp);
        m_feed.add("DIFN", umRecord(m_world, h, made), key, stamp);
        out |= kBirthOut | kSaleOut | kRacing;
        h.touched = false;
    }
}

void Generator::deliverMasters(const QDateTime& stamp)
{
    const QDate day = stamp.date();
    const bool first = day < m_o.from;
    const QString key = ymdText(first ? m_o.from : day);
    if (first) {
        for (const BreedingHorse& b : m_world.breeding)
            m_feed.add("BLDN", hnRecord(m_world, b, day), key, stamp);
        for (const CourseRecord& c : m_world.records)
            m_feed.add("DIFN", rcRecord(m_world, c, day), key, stamp);
    }
    deliverNewHorses(first ? m_o.from : day);
    deliverFoals(day, key, stamp);
    for (Horse& h : m_world.horses) {
        if (h.touched && !h.outsider) {
            m_feed.add("DIFN", umRecord(m_world, h, day), key, stamp);
            h.touched = false;
        }
    }
    for (int k : m_world.newRecords)
        m_feed.add("DIFN", rcRecord(m_world, m_world.records[std::size_t(k)], day), key, stamp);
    m_world.newRecords.clear();
    // A frozen person's record, last made in an earlier year, comes with the first delivery only.
    for (Person& p : m_world.people.jockeys) {
        if (first || (p.touched && !p.frozen()))
            m_feed.add("DIFN", ksRecord(m_world, p, p.frozen() ? p.lastMade : day), key, stamp);
        p.touched = false;
    }
    for (Person& p : m_world.people.trainers) {
        if (first || (p.touched && !p.frozen()))
            m_feed.add("DIFN", chRecord(m_world, p, p.frozen() ? p.lastMade : day), key, stamp);
        p.touched = false;
    }
    for (Owner& o : m_world.people.owners) {
        if (first || o.touched)
            m_feed.add("DIFN", bnRecord(o, day), key, stamp);
        o.touched = false;
    }
    for (Breeder& b : m_world.people.breeders) {
        if (first || b.touched)
            m_feed.add("DIFN", brRecord(b, day), key, stamp);
        b.touched = false;
    }
}

void Generator::deliverFoals(const QDate& day, const QString& key, const QDateTime& stamp)
{
    // A birth is registered a few weeks after the foal is born; a sale once it is over.
    m_foalOut.resize(m_world.foals.size(), 0);
    for (std::size_t i = 0; i < m_world.foals.size(); ++i) {
        const Horse& f = m_world.foals[i];
        std::uint8_t& out = m_foalOut[i];
        if (!(out & kBirthOut) && f.birth.addDays(21) <= day) {
            m_feed.add("BLDN", skRecord(m_world, f, day), key, stamp);
            out |= kBirthOut;
        }
        if ((out & kBirthOut) && f.sold && !(out & kSaleOut) && f.saleDate.addDays(3) <= day) {
            m_feed.add("HOSN", hsRecord(m_world, f, day), key, stamp);
            out |= kSaleOut;
        }
    }
}

void Generator::weather(const QDate& day, const std::vector<MeetingDay>& ms, std::vector<Race>& races, Rng& rng)
{
    for (const MeetingDay& m : ms) {
        const bool winter = day.month() <= 2 || day.month() == 12;
        const int tenko = rng.weighted({0.55, 0.27, 0.08, 0.06, winter ? 0.03 : 0.0, winter ? 0.01 : 0.0}) + 1;
        const int wet = tenko == 3 ? rng.range(2, 4) : tenko == 4 ? rng.range(1, 3) : rng.chance(0.1) ? 2 : 1;
        for (Race& r : races) {
            if (r.jyo != m.jyo)
                continue;
            r.tenko = tenko;
            r.sibaBaba = wet;
            r.dirtBaba = std::clamp(wet + (tenko >= 3 ? 1 : 0), 1, 4);
        }
    }
}

void Generator::weekend(const std::vector<QDate>& days, bool future)
{
    // Both days are entered together, so that a horse runs once a weekend.
    std::vector<std::vector<Race>> programmes;
    for (const QDate& d : days) {
        Rng rng(m_rng.fork(quint64(d.toJulianDay())));
        programmes.push_back(m_world.programme(d, rng));
        weather(d, m_world.meetings(d), programmes.back(), rng);
        for (Race& r : programmes.back())
            m_world.draw(r, rng);
    }
    // Every card of the weekend comes out before its first race is run; the changed masters
    // follow the results. The history has the results alone.
    if (!m_history)
        deliverNewHorses(days.front().addDays(-3));
    for (std::vector<Race>& races : programmes) {
        if (!m_history)
            cards(races);
        else
            for (const Race& r : races)
                noteCourse(r);
    }
    for (std::vector<Race>& races : programmes)
        raceDay(races, future);
    if (m_history)
        return;
    for (const std::vector<Race>& races : programmes)
        if (!races.empty() && win5Day(races.front().date))
            win5(races, future);
    if (!future)
        deliverMasters(due(at(days.back().addDays(8 - days.back().dayOfWeek()), 1030)));
}

void Generator::cards(std::vector<Race>& races)
{
    if (races.empty())
        return;
    const QDate day = races.front().date;
    const QDate thursday = day.addDays(4 - day.dayOfWeek());
    const QString key = ymdText(day);
    // The entries of a card not yet due are skipped; a card is out by the feed's end at the latest.
    const QDateTime entriesAt = at(thursday, 1500);
    const bool entriesOut = entriesAt <= m_now;
    const QDateTime cardAt = due(day.dayOfWeek() == 6 ? at(thursday, 1700) : at(thursday.addDays(1), 1100));
    Rng rng(m_rng.fork(quint64(day.toJulianDay()) * 3));
    for (const Race& r : races) {
        noteCourse(r);
        // Entries: the horses without their draw, with the jockeys first named.
        Race entries = r;
        for (Runner& run : entries.runners) {
            run.umaban = 0, run.wakuban = 0;
            if (run.jockeyBefore >= 0) {
                run.jockey = std::exchange(run.jockeyBefore, -1);
                run.futan = run.futanBefore;
            }
        }
        if (entriesOut) {
            m_feed.add("RACE", raRecord(m_world, entries, '1', entriesAt.date()), key, entriesAt);
            for (const Runner& run : entries.runners)
                m_feed.add("RACE", seRecord(m_world, entries, run, '1', entriesAt.date()), key, entriesAt);
        }
        m_feed.add("RACE", raRecord(m_world, r, '2', cardAt.date()), key, cardAt);
        for (const Runner& run : r.runners) {
            m_feed.add("RACE", seRecord(m_world, r, run, '2', cardAt.date()), key, cardAt);
            m_feed.add("SNPN", ckRecord(m_world, r, run, cardAt.date()), key, cardAt);
        }
        if (r.tokuNum > 0) {
            // Special registrations two weeks before: the runners and a few that stayed out.
            std::vector<Registrant> regs;
            for (const Runner& run : r.runners)
                regs.push_back({run.horse, run.assigned});
            for (int k = 0; k < rng.range(0, 5); ++k) {
                const int i = rng.range(0, int(m_world.horses.size()) - 1);
                const Horse& h = m_world.horses[std::size_t(i)];
                if (!h.retired && !h.entered && m_world.couldEnter(h, r))
                    regs.push_back({i, m_world.assignedWeight(r, h, 0)});
            }
            const QDateTime tkAt = due(at(day.addDays(-13), 1600));
            m_feed.add("TOKU", tkRecord(m_world, r, regs, tkAt.date()), key, tkAt);
        }
        const QDateTime miningAt = at(day.addDays(-1), 2000);
        if (miningAt.addSecs(60) <= m_now) {
            m_feed.add("MING", dmRecord(r, '1', miningAt.date(), 2000), key, miningAt);
            m_feed.add("MING", tmRecord(r, '1', miningAt.date(), 2000), key, miningAt.addSecs(60));
        }
        // Training of the last ten days: slope or woodchip at the horse's training centre.
        for (const Runner& run : r.runners) {
            const Horse& h = m_world.horses[std::size_t(run.horse)];
            for (int back : {10, 3}) {
                const QDate td = day.addDays(-back - rng.range(0, 1));
                training(h, td, rng);
                if (r.grade != u' ' && back == 3)
                    m_videos += "training " + ymdText(td).toLatin1() + h.kettoNum.toLatin1() + "\r\n";
            }
        }
    }
}

// A training run at the horse's training centre: slope or woodchip. Now and then a run is
// delivered again the next day, corrected or withdrawn; a few come only as a withdrawal. Horses
// of local or foreign stables train at home, unrecorded here.
void Generator::training(const Horse& h, const QDate& day, Rng& rng)
{
    const Person& trainer = m_world.people.trainers[std::size_t(h.trainer)];
    if (trainer.guest())
        return;
    const int tresen = trainer.tozai - 1;
    const int hhmm = 600 + rng.range(0, 3) * 100 + rng.range(0, 59);
    const bool slope = rng.chance(0.6);
    const auto make = [&] { return slope ? hcRecord(h, tresen, day, hhmm, rng) : wcRecord(h, tresen, day, hhmm, rng); };
    const char* spec = slope ? "SLOP" : "WOOD";
    const int deliveredAt = slope ? 1800 : 1810;
    const QByteArray run = make();
    const double fate = rng.real();
    // A run after the feed's end has not happened yet.
    if (fate >= 0.005 && at(day, deliveredAt) <= m_now)
        m_feed.add(spec, run, ymdText(day), at(day, deliveredAt));
    if (fate < 0.035) {
        const QDate next = day.addDays(1);
        const QByteArray again = fate < 0.015 ? remade(run, '0', next) : remade(make(), '1', next);
        if (at(next, deliveredAt) <= m_now)
            m_feed.add(spec, again, ymdText(day), at(next, deliveredAt));
    }
}

void Generator::noteCourse(const Race& r)
{
    if (r.kind == ' ')
        m_courses.insert(r.jyo + QStringLiteral("%1%2").arg(r.kyori, 4, 10, QLatin1Char('0')).arg(r.track, 2, 10, QLatin1Char('0')));
}

void Generator::writePictures()
{
    const QString out = QDir(m_o.out).absolutePath() + u'/';
    // Silks: a bitmap per description; the descriptions of a few owners have none.
    QDir().mkpath(out + QStringLiteral("FUKU"));
    writeFile(out + QStringLiteral("FUKU/placeholder.bmp"), placeholderBitmap());
    QByteArray index;
    QSet<QString> drawn;
    for (std::size_t i = 0; i < m_world.people.owners.size(); ++i) {
        const Owner& o = m_world.people.owners[i];
        if (i % 37 == 5 || drawn.contains(o.silks.text))
            continue;
        drawn.insert(o.silks.text);
        const QString file = QStringLiteral("fk%1.bmp").arg(drawn.size(), 4, 10, QLatin1Char('0'));
        writeFile(out + QStringLiteral("FUKU/") + file, silksBitmap(o.silks));
        // The description as the owner records carry it.
        index += file.toLatin1() + '\t' + fitSjis(o.silks.text, 60) + "\r\n";
    }
    writeFile(out + QStringLiteral("FUKU/fuku.txt"), index);
    // Course maps: a picture and an explanation for every course the races used.
    QDir().mkpath(out + QStringLiteral("COURSE"));
    for (const QString& c : m_courses) {
        const int jyo = c.left(2).toInt(), kyori = c.mid(2, 4).toInt(), track = c.mid(6, 2).toInt();
        writeFile(out + QStringLiteral("COURSE/") + c + QStringLiteral(".bmp"), courseBitmap(jyo, kyori, track));
        writeFile(out + QStringLiteral("COURSE/") + c + QStringLiteral(".txt"), cp932::encode(courseExplanation(jyo, kyori, track)));
    }
}

void Generator::writeChiGrdFile()
{
    // A local graded race of the next race weekend that central horses of the feed enter: a race
    // file of the entry window, chigrd/oi_<date>.rfl beside the feed folder, in its short form (number, name, sex and age, weight, KettoNum;
    // the window finds the trainers itself).
    QDate day = m_o.to.addDays(1);
    while (day.dayOfWeek() != 6)
        day = day.addDays(1);
    std::vector<const Horse*> field;
    for (std::size_t i = 0; i < m_delivered; ++i) {
        const Horse& h = m_world.horses[i];
        if (!h.outsider && !h.retired && !h.jumper && h.starts > 0 && h.age(day) >= 3)
            field.push_back(&h);
    }
    // The best of the horses that ran in the feed's period first.
    const QDate from = m_o.from;
    auto ranInFeed = [from](const Horse* h) { return h->lastRun.isValid() && h->lastRun >= from; };
    std::stable_sort(field.begin(), field.end(), [&](const Horse* a, const Horse* b) {
        return ranInFeed(a) != ranInFeed(b) ? ranInFeed(a) : a->ability > b->ability;
    });
    if (field.size() > 12)
        field.resize(12);
    auto pad = [](const QByteArray& b, int width) { return b + QByteArray(qMax<qsizetype>(0, width - b.size()), ' '); };
    QByteArray file = cp932::encode(QStringLiteral("＃%1,\"大井\",\"ダ2000\",\"東京記念\",\"11\",\"2010\"")
                                        .arg(ymdText(day)))
                      + "\r\n";
    int num = 0;
    for (const Horse* h : field) {
        static const char16_t* const sex[] = {u"牡", u"牝", u"ｾﾝ"};
        const QString sexAge = QString::fromUtf16(sex[qBound(1, h->sex, 3) - 1]) + QString::number(h->age(day));
        file += pad(cp932::encode(QStringLiteral("%1番").arg(++num, 2, 10, QLatin1Char('0'))), 5)
                + pad(cp932::encode(h->name.kana), 28) + pad(cp932::encode(sexAge), 5)
                + pad(h->sex == 2 ? "55.0" : "57.0", 5) + h->kettoNum.toLatin1() + "\r\n";
    }
    // Beside the feed folder, not in it: the feed holds the service's files only.
    QDir beside(QDir(m_o.out).absolutePath());
    beside.cdUp();
    const QString dir = beside.absoluteFilePath(QStringLiteral("chigrd"));
    QDir().mkpath(dir);
    writeFile(dir + QStringLiteral("/oi_") + ymdText(day) + QStringLiteral(".rfl"), file);
}

void Generator::raceDay(std::vector<Race>& races, bool future)
{
    if (races.empty())
        return;
    const QDate day = races.front().date;
    Rng rng(m_rng.fork(quint64(day.toJulianDay()) * 5));
    // After the cards: a scratched runner now and then, and once in a while a cancelled race.
    for (Race& r : races)
        for (Runner& run : r.runners)
            if (r.starters() > 8 && rng.chance(0.008))
                run.scratch = rng.chance(0.8) ? 1 : 2;
    const int weekIndex = int(m_o.from.daysTo(day) / 7);
    if (weekIndex % 8 == 0 && day.dayOfWeek() == 7 && !future)
        races[races.size() / 2 + 1].cancelled = true;
    if (future)
        realTime(races, rng);
    else
        for (Race& r : races)
            m_world.run(r, rng);
    if (!future)
        results(races);
}

void Generator::results(std::vector<Race>& races)
{
    const QDate day = races.front().date;
    const QDate monday = day.addDays(8 - day.dayOfWeek());
    const QDateTime resultAt = due(at(monday, 1000));
    const QString key = ymdText(day);
    for (const Race& r : races) {
        const char dk = r.cancelled ? '9' : '7';
        m_feed.add("RACE", raRecord(m_world, r, dk, resultAt.date()), key, resultAt);
        for (const Runner& run : r.runners)
            m_feed.add("RACE", seRecord(m_world, r, run, dk, resultAt.date()), key, resultAt);
        const OddsBook book(r);
        const char oddsKind = r.cancelled ? '9' : '4';
        const QDateTime closed = at(day, addMinutes(r.hasso, -1));
        m_feed.add("RACE", book.hr(r.cancelled ? '9' : '2', resultAt.date()), key, resultAt);
        if (!m_history) {
            m_feed.add("RACE", book.o1(oddsKind, resultAt.date(), closed), key, resultAt);
            m_feed.add("RACE", book.o2(oddsKind, resultAt.date(), closed), key, resultAt);
            m_feed.add("RACE", book.o3(oddsKind, resultAt.date(), closed), key, resultAt);
            m_feed.add("RACE", book.o4(oddsKind, resultAt.date(), closed), key, resultAt);
            m_feed.add("RACE", book.o5(oddsKind, resultAt.date(), closed), key, resultAt);
            m_feed.add("RACE", book.o6(oddsKind, resultAt.date(), closed), key, resultAt);
        }
        summarise(r, dk, !m_history);
        if (!r.cancelled)
            m_videos += "race " + r.key().toLatin1() + "\r\n";
        if (r.grade == u'A' || r.grade == u'B' || r.grade == u'C')
            m_videos += "paddock " + r.key().toLatin1() + "\r\n";
    }
}

// A WIN5 on every Sunday of racing, and on the Saturday of a weekend without racing on its Sunday
// (the calendar has no Monday meetings).
bool Generator::win5Day(const QDate& day) const
{
    const Calendar& c = m_world.calendar;
    return c.racing(day) && (day.dayOfWeek() == 7 || !c.racing(day.addDays(1)));
}

void Generator::win5(const std::vector<Race>& races, bool future)
{
    // The legs: the day's main races, the 11th races first, then the 10th, the 9th ... until there
    // are five; of those the five run last.
    std::vector<const Race*> legs;
    for (int rn = 11; rn >= 1 && legs.size() < 5; --rn)
        for (const Race& r : races)
            if (r.raceNum == rn && !r.cancelled)
                legs.push_back(&r);
    std::stable_sort(legs.begin(), legs.end(), [](const Race* a, const Race* b) { return a->hasso < b->hasso; });
    if (legs.size() < 5)
        return;
    legs.erase(legs.begin(), legs.end() - 5);
    const QDate day = races.front().date;
    const QString key = ymdText(day);
    // The coming weekend's records are real-time data, the stand-in serves them by the clock.
    const QDateTime saleAt = future ? at(day.addDays(-1), 1000) : due(at(day.addDays(-1), 1000));
    const QDateTime finalAt = future ? at(day, addMinutes(legs.back()->hasso, 20)) : due(at(day.addDays(1), 1000));
    const char* spec = future ? "0B51" : "RACE";
    m_feed.add(spec, wfRecord(legs, '1', saleAt.date(), m_carry), key, saleAt);
    m_feed.add(spec, wfRecord(legs, '7', finalAt.date(), m_carry), key, finalAt);
}

void Generator::realTime(std::vector<Race>& races, Rng& rng)
{
    const QDate day = races.front().date;
    const QString dayKey = ymdText(day);
    const std::vector<MeetingDay> ms = m_world.meetings(day);
    // Weather and going on the morning, and a change at noon at the first racecourse.
    for (const MeetingDay& m : ms) {
        const Race* any = nullptr;
        for (const Race& r : races)
            if (r.jyo == m.jyo)
                any = &r;
        m_feed.add("0B14", weRecord(m, day, at(day, 800), any->tenko, any->sibaBaba, any->dirtBaba, 0, 0, 0), dayKey, at(day, 800));
    }
    {
        const MeetingDay& m = ms.front();
        int before[3] = {0, 0, 0};
        for (Race& r : races) {
            if (r.jyo != m.jyo || r.hasso < 1230)
                continue;
            before[0] = r.tenko, before[1] = r.sibaBaba, before[2] = r.dirtBaba;
            r.tenko = 3;
            r.sibaBaba = std::min(4, r.sibaBaba + 1);
            r.dirtBaba = std::min(4, r.dirtBaba + 1);
        }
        const Race* late = &races.back();
        for (const Race& r : races)
            if (r.jyo == m.jyo)
                late = &r;
        m_feed.add("0B14", weRecord(m, day, at(day, 1230), late->tenko, late->sibaBaba, late->dirtBaba, before[0], before[1], before[2]),
                   dayKey, at(day, 1230));
    }
    // Scratchings, a jockey change, a post-time change and a course change.
    Race& a = races[std::size_t(rng.range(0, int(races.size()) - 1))];
    Runner& out = a.runners[std::size_t(rng.range(0, int(a.runners.size()) - 1))];
    out.scratch = 1;
    m_feed.add("0B14", avRecord(m_world, a, out, at(day, 910)), dayKey, at(day, 910));
    Race& b = races[std::size_t(rng.range(0, int(races.size()) - 1))];
    for (Runner& run : b.runners) {
        if (run.scratch != 0)
            continue;
        const int before = run.jockey, futanBefore = run.futan;
        int other = 0;
        // A rider of the race's kind: a jump jockey over jumps, a flat one on the flat.
        do {
            other = rng.range(0, int(m_world.people.jockeys.size()) - 1);
        } while (!m_world.people.jockeys[std::size_t(other)].rides(day) || m_world.people.jockeys[std::size_t(other)].jumps != (b.surface == Surface::Jump)
                 || std::any_of(b.runners.begin(), b.runners.end(), [&](const Runner& x) { return x.jockey == other; }));
        run.jockey = other;
        run.futan = m_world.carried(b, run.assigned, other);
        m_feed.add("0B14", jcRecord(m_world, b, run, before, futanBefore, at(day, 920)), dayKey, at(day, 920));
        break;
    }
    Race& c = races.back();
    const int hassoBefore = c.hasso;
    c.hasso = addMinutes(c.hasso, 10);
    m_feed.add("0B14", tcRecord(c, hassoBefore, at(day, 1300)), dayKey, at(day, 1300));
    for (Race& r : races) {
        if (r.surface != Surface::Turf || r.grade != u' ' || r.hasso < 1300 || r.kyori > 1800)
            continue;
        const int kyoriBefore = r.kyori, trackBefore = r.track;
        r.surface = Surface::Dirt;
        r.track = r.track <= 12 ? 23 : 24;
        noteCourse(r);
        m_feed.add("0B14", ccRecord(r, kyoriBefore, trackBefore, at(day, 1100)), dayKey, at(day, 1100));
        break;
    }
    // Mining on the morning, then each race: weights, odds through the day, results.
    for (const Race& r : races) {
        m_feed.add("0B13", dmRecord(r, '2', day, 830), dayKey, at(day, 830));
        m_feed.add("0B17", tmRecord(r, '2', day, 830), dayKey, at(day, 831));
    }
    for (Race& r : races) {
        const QString raceKey = r.key();
        const QDateTime weighed = at(day, addMinutes(r.hasso, -70));
        m_world.run(r, rng);
        m_feed.add("0B11", whRecord(m_world, r, weighed), raceKey, weighed);
        const OddsBook book(r);
        for (const auto& [dk, when] : {std::pair<char, int>{'1', addMinutes(r.hasso, -60)}, {'3', addMinutes(r.hasso, 2)}}) {
            const QDateTime t = at(day, when);
            m_feed.add("0B30", book.o1(dk, day, t), raceKey, t);
            m_feed.add("0B30", book.o2(dk, day, t), raceKey, t);
            m_feed.add("0B30", book.o3(dk, day, t), raceKey, t);
            m_feed.add("0B30", book.o4(dk, day, t), raceKey, t);
            m_feed.add("0B35", book.o5(dk, day, t), raceKey, t);
            m_feed.add("0B36", book.o6(dk, day, t), raceKey, t);
        }
        // Preliminary results four minutes apart: the first three placed, every placing, then
        // with the corners; the payouts with the last step.
        const QByteArray steps = r.cancelled ? "9" : "356";
        QDateTime done;
        for (qsizetype k = 0; k < steps.size(); ++k) {
            const char dk = steps[k];
            done = at(day, addMinutes(r.hasso, 12 - 4 * int(steps.size() - 1 - k)));
            m_feed.add("0B12", raRecord(m_world, r, dk, day), raceKey, done);
            for (const Runner& run : r.runners)
                m_feed.add("0B12", seRecord(m_world, r, run, dk, day), raceKey, done);
        }
        m_feed.add("0B12", book.hr(r.cancelled ? '9' : '1', day), raceKey, done);
    }
}

void Generator::special(const QDate& day)
{
    Rng rng(m_rng.fork(quint64(day.toJulianDay()) * 11));
    Race r;
    if (!m_world.specialRace(day, rng, r))
        return;
    r.tenko = 1;
    m_world.draw(r, rng);
    m_world.run(r, rng);
    const QDateTime when = due(at(day.addDays(1), 900));
    const char dk = r.kind;
    const QString key = ymdText(day);
    m_feed.add("RACE", raRecord(m_world, r, dk, when.date()), key, when);
    for (const Runner& run : r.runners)
        m_feed.add("RACE", seRecord(m_world, r, run, dk, when.date()), key, when);
    summarise(r, dk, false);
}

} // namespace

QDate historyStart(const QDate& from)
{
    return QDate(from.year() - 5, 5, 1);
}

FeedSummary generateFeed(const Options& options)
{
    if (!options.from.isValid() || !options.to.isValid() || options.to < options.from)
        throw std::invalid_argument("invalid period");
    // Files are extended while they are written, so an older feed in the folder would be mixed in.
    if (!QDir(options.out).isEmpty())
        throw std::invalid_argument("the feed folder is not empty: " + options.out.toStdString());
    return Generator(options).run();
}

} // namespace jvgen
