/*
 * Checks a directory of feed files against a set of named invariants and gathers figures about the
 * data into a CheckReport. run() lists the files whose names match the feed pattern and sorts them
 * by delivery stamp. It reads the master specs first, so the horse, jockey and trainer masters
 * exist before any race is seen, then the race files day by day through raceDay() and race(), then
 * every other file for the generic checks alone. read() passes each record to generic() before the
 * caller's callback. The per-race pass fills the runs, rides, stable sides, field sizes and G1
 * riders that the later whole-feed passes in run() read, and every failure goes through fail().
 */
#include "check_internal.h"

namespace jvgen {
namespace feedcheck {

// Counts a failure under its invariant name, creating the entry on the first failure, and keeps
// only the first 12 messages so the report stays short: 30 failures give a count of 30 and 12
// examples.
void Checker::fail(const char* invariant, const QString& what)
{
    CheckReport::Broken& b = m_report.broken[QString::fromLatin1(invariant)];
    if (b.examples.size() < 12)
        b.examples.append(what);
    ++b.count;
}

// The file's bytes go into m_buffer, which the next file reuses, so each Rec is a view that is
// valid only during its callback; anything kept must be copied, as master() and raceDay() do with
// toByteArray(). Returns false after recording feed.readable when the file cannot be opened or
// read in full, and such a file counts in neither files nor records.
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
        // Each record keeps its trailing newline, and a last line without one runs to the end of
        // the buffer.
        const char* stop = nl ? nl + 1 : end;
        const Rec r{QByteArrayView(p, stop - p)};
        // Blank lines and lines of 12 bytes or fewer are skipped without being counted as records
        // or checked.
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
    // Both sides are yyyymmdd integers: the first eight digits of the 14-digit delivery stamp give
    // the delivery day, so a record made the day after its file was delivered fails.
    const int made = r.makeDate();
    const int stampDay = f.stamp.left(8).toInt();
    if (made > stampDay)
        fail("time.made-before-delivered", QStringLiteral("%1 made %2 in %3").arg(QString::fromLatin1(r.type())).arg(made).arg(f.path.mid(m_dir.size())));
    const QByteArrayView t = r.type();
    const auto notAfterMade = [&](int date, const char* what) {
        if (date > made)
            fail("time.dated-after-made", QStringLiteral("%1 %2 %3 made %4").arg(QString::fromLatin1(t), QLatin1String(what)).arg(date).arg(made));
    };
    // Only these record types carry dates of their own; for any other type only the
    // made-before-delivered check above applies.
    if (t == "HC" || t == "WC") {
        static const Field hc = HC_Layout().field(QStringLiteral("ChokyoDate")), wc = WC_Layout().field(QStringLiteral("ChokyoDate"));
        notAfterMade(int(num(r.at(t == "HC" ? hc : wc))), "training");
    } else if (t == "RC") {
        static const Field y = RC_Layout().field(QStringLiteral("Year")), md = RC_Layout().field(QStringLiteral("MonthDay"));
        // Year and MonthDay are separate fields, joined as Year * 10000 + MonthDay into the same
        // yyyymmdd form as the make date.
        notAfterMade(int(num(r.at(y)) * 10000 + num(r.at(md))), "record");
    } else if (t == "RA") {
        static const Field y = RA_Layout().field(QStringLiteral("Year")), md = RA_Layout().field(QStringLiteral("MonthDay"));
        // The third byte is the record's data kind, and an RA record's own date is checked only
        // for the kinds listed here.
        const char dk = r.b[2];
        if (dk == '7' || dk == '9' || dk == 'A' || dk == 'B' || dk == '3' || dk == '5' || dk == '6')
            notAfterMade(int(num(r.at(y)) * 10000 + num(r.at(md))), "result");
    } else if (t == "UM") {
        static const Field d = UM_Layout().field(QStringLiteral("DelDate"));
        notAfterMade(int(num(r.at(d))), "de-registered");
    } else if (t == "KS" || t == "CH") {
        const Layout& l = t == "KS" ? KS_Layout() : CH_Layout();
        notAfterMade(int(num(r.at(l.field(QStringLiteral("IssueDate"))))), "licensed");
        // The layout differs for KS and CH, so these fields are looked up on every record rather
        // than cached in statics. A zero date, for a person with fewer than three graded wins,
        // never exceeds the make date and passes.
        for (int k = 1; k <= 3; ++k)
            notAfterMade(int(num(r.at(l.field(QStringLiteral("SaikinJyusyo%1_Date").arg(k))))), "graded win");
    }
}

// The latest master of each horse, jockey and trainer; the course records' days.
void Checker::master(const Rec& r)
{
    // names() sees every master record, including ones older than the master already held.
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
        // A strictly older master is ignored; on an equal make date the later one read replaces
        // it, and since files are read in stamp order that is the later delivery.
        if (made < h.makeDate)
            return;
        h.makeDate = made;
        // BirthDate is yyyymmdd, so dividing by 10000 leaves the year.
        h.birthYear = int(num(r.at(birth)) / 10000);
        h.deleted = r.at(del) == "1";
        // A negative de-registration date is stored as 0.
        h.delDate = int(std::max<qint64>(0, num(r.at(delDate))));
        h.prize = num(r.at(prize));
        h.prizeJump = num(r.at(prizeJump));
        h.added = num(r.at(fuka));
        h.syutoku = num(r.at(syutoku));
        h.sogo = counts(r.at(sogo), 3);
        h.chuo = counts(r.at(chuo), 3);
        // The race count is the sum of the counts in ChakuSogo.
        h.raceCount = int(total(h.sogo));
        h.sire = r.at(sire).toByteArray();
        h.owner = r.at(owner).toByteArray();
        h.ownerName = trimmed(r.at(ownerName));
    } else if (t == "KS" || t == "CH") {
        const Layout& l = t == "KS" ? KS_Layout() : CH_Layout();
        const QByteArray code = r.at(l.field(t == "KS" ? QStringLiteral("KisyuCode") : QStringLiteral("ChokyosiCode"))).toByteArray();
        QByteArray& latest = (t == "KS" ? m_ks : m_ch)[code];
        // Jockeys and trainers keep their whole raw line, and the newest one is chosen by
        // re-reading the make date of the stored copy; a tie again goes to the record read later.
        if (latest.isEmpty() || Rec{latest}.makeDate() <= made)
            latest = r.b.toByteArray();
    } else if (t == "RC") {
        static const Field y = RC_Layout().field(QStringLiteral("Year")), md = RC_Layout().field(QStringLiteral("MonthDay")),
                           jyo = RC_Layout().field(QStringLiteral("JyoCD"));
        // Every RC record is appended as a racecourse and yyyymmdd pair, with duplicates kept.
        m_rcDates.push_back({int(num(r.at(jyo))), int(num(r.at(y)) * 10000 + num(r.at(md)))});
    }
}

CheckReport Checker::run()
{
    // The feed's files: <spec>/<type>_<key>_<stamp>.txt.
    static const QRegularExpression name(QStringLiteral("\\A[0-9A-Z]{2}_([0-9]{8}(?:[0-9A-Z]{4})?)_([0-9]{14})\\.txt\\z"));
    std::vector<FeedFile> files;
    // Paths are built by appending the spec directly to m_dir, so m_dir is expected to end with a
    // separator. Specs starting with 0B are marked real-time.
    for (const QString& spec : QDir(m_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString& n : QDir(m_dir + spec).entryList(QDir::Files, QDir::Name)) {
            const QRegularExpressionMatch m = name.match(n);
            if (m.hasMatch())
                files.push_back({m_dir + spec + u'/' + n, spec, m.captured(1), m.captured(2), spec.startsWith(QLatin1String("0B"))});
        }
    }
    // Stamps are fixed-width digits, so comparing the strings orders them in time; the stable sort
    // keeps files with equal stamps in directory and name order.
    std::stable_sort(files.begin(), files.end(), [](const FeedFile& a, const FeedFile& b) { return a.stamp < b.stamp; });
    // Real-time files are still read below, but they do not set the delivery period; a feed of
    // real-time files alone has no moment and fails feed.files.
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
    // Masters are read as they come, so they are all loaded before any race day is handled. RACE
    // and SNPN files are only grouped here, by the first eight characters of their key, and the
    // map orders the days ascending.
    for (const FeedFile& f : files) {
        if (f.spec == u"DIFN" || f.spec == u"BLDN" || f.spec == u"HOSN" || f.spec == u"HOYU")
            read(f, [&](const Rec& r) { master(r); });
        else if (f.spec == u"RACE" || f.spec == u"SNPN")
            days[f.key.left(8)].push_back(f);
        else
            read(f, [](const Rec&) {});
    }
    // Each day's files are still in stamp order within their list, so later deliveries of a record
    // overwrite earlier ones in raceDay().
    for (const auto& [day, list] : days)
        raceDay(list);
    // These passes run only after every file has been read, on the state gathered above; the
    // report returned holds their figures and any broken invariants.
    horses();
    people(m_ks, m_jockeyRides, "KS");
    people(m_ch, m_trainerRides, "CH");
    calendar();
    win5();
    win5Days();
    careers();
    firstStarts();
    stableSides();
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
    mainJockeys();
    g1Riders();
    jockeyCareers();
    figures();
    programme();
    gradedFields();
    gradedSpread();
    jumpProgramme();
    return m_report;
}

// The runs over 2000 m that a card's horse has behind it, on turf and dirt.
qint64 runsOver2000(const Rec& ck)
{
    // Each field holds several distance bands, and at(field, band) picks one band's counts.
    static const Field siba = CK_RecLayout().field(QStringLiteral("UmaSibaKyori")), dirt = CK_RecLayout().field(QStringLiteral("UmaDartKyori"));
    qint64 n = 0;
    for (int band = 5; band < 9; ++band) // the bands from 2001 m on
        n += total(counts(ck.at(siba, band), 3)) + total(counts(ck.at(dirt, band), 3));
    return n;
}

QByteArray raceKeyOf(const Rec& r, const Layout& l)
{
    static const QString names[] = {QStringLiteral("Year"), QStringLiteral("MonthDay"), QStringLiteral("JyoCD"), QStringLiteral("RaceNum")};
    // Year, MonthDay, JyoCD and RaceNum are joined as raw bytes, so RA, SE, HR, CK and odds
    // records of one race share a key, and the first eight bytes are the race's yyyymmdd date,
    // which race() reads back with key.left(8).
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
    // One slot per record kind and race, so the last delivery read wins. SE lines are indexed by
    // horse number, and lines with no positive number are dropped.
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
                // Card lines are keyed by race key plus pedigree number, which is how race() finds
                // a runner's card earnings.
                const QByteArray horse = raceKeyOf(r, CK_RecLayout()) + r.at(ckKetto).toByteArray();
                ck[horse] = num(r.at(ckPrize));
                longRuns[horse] = runsOver2000(r);
            } else if (t == "WF") {
                // Only WIN5 records of data kind 7 are kept, in m_win5 by yyyymmdd, across all
                // days.
                if (r.b[2] == '7')
                    m_win5[int(num(r.at(wfYear)) * 10000 + num(r.at(wfMonthDay)))] = r.b.toByteArray();
            } else {
                // O1 to O6 go to slots 0 to 5 of the race's odds in that order; a record of any
                // other type is ignored.
                for (int k = 0; k < 6; ++k)
                    if (t == oddsTypes[k].first)
                        races[raceKeyOf(r, oddsTypes[k].second())].o[k] = r.b.toByteArray();
            }
        });
    }
    // Races that have odds or runners but no RA record are skipped inside race().
    for (const auto& [key, recs] : races)
        race(key, recs, ck);
    programmeDay(races, longRuns);
}

void Checker::race(const QByteArray& key, const RaceRecs& recs, const std::map<QByteArray, qint64>& ck)
{
    // Without an RA record the race's date, course and grade are unknown, so nothing is counted.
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
                       sOwner = sl.field(QStringLiteral("BanusiCode")), sOwnerName = sl.field(QStringLiteral("BanusiName")),
                       sTozai = sl.field(QStringLiteral("TozaiCD"));
    // m_results counts all four accepted kinds; m_central counts only kinds 7 and 9, and kind 9 is
    // treated as not run.
    ++m_results;
    RaceInfo info;
    info.key = key;
    info.date = key.left(8).toInt();
    info.jyo = int(num(ra.at(fJyo)));
    info.kaiji = int(num(ra.at(fKaiji)));
    info.nichiji = int(num(ra.at(fNichiji)));
    info.raceNum = int(num(ra.at(fRaceNum)));
    // An empty grade field becomes a blank, the grade of class races.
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
    // Track codes below 51 count as flat and, further down, codes below 23 as turf; jump and dirt
    // results are told apart only by these bounds.
    const bool flat = info.track < 51;
    const bool graded = isGraded(info.grade);
    const int level = levelOf(ra.at(fJyoken));
    std::vector<Runner> runners;
    for (const auto& [umaban, line] : recs.se) {
        const Rec se{line};
        Runner r;
        r.umaban = umaban;
        // A negative finishing place is stored as 0, which the ride counts below put in the
        // "other" slot.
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
        r.tozai = int(num(se.at(sTozai)));
        runners.push_back(r);
        // Owners are recorded from every line, including scratched runners and races not run.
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
        h.turf = info.track < 23;
        h.jockey = int(num(r.jockey));
        // Horses that started in a race that was run get their real result. At the ten racecourses
        // a scratched horse, or one in a race not run, still gets a run with no win and no prize,
        // its key marked " (did not run)", which figures() skips by its closing parenthesis;
        // elsewhere such lines leave no run.
        if (r.scratch == 0 && run)
            m_runs[r.ketto].push_back(h);
        else if (central)
            m_runs[r.ketto].push_back({h.date, h.level, true, h.flat, false, 0, h.ck, key + " (did not run)", h.kyori, h.grade, h.turf});
        // The people's rides in races of the ten racecourses, and where the stables ran.
        if (!central || !run || r.scratch != 0)
            continue;
        const int year = info.date / 10000;
        // homeSide() gives 0 at the two shared racecourses, so there a runner counts as at home
        // only with a TozaiCD of 0, and the split by season below is left out.
        if (info.jyo >= 1 && info.jyo <= 10) {
            StableSides& sides = m_sides[year];
            const int side = homeSide(info.jyo);
            ++sides.course[std::size_t(info.jyo)][r.tozai == side ? 0 : 1];
            if (side > 0 && (r.tozai == 1 || r.tozai == 2)) {
                const int month = saturdayOf(dateOf(info.date)).month();
                // Graded races form their own group; the rest are split by the month of the
                // weekend's Saturday, so a Sunday on the first of a month counts with the month
                // before, and July and August are summer.
                auto& by = graded ? sides.graded : month == 7 || month == 8 ? sides.summer : sides.season;
                ++by[std::size_t(r.tozai)][r.tozai == side ? 0 : 1];
            }
        }
        const std::pair<std::map<QByteArray, Rides>*, const QByteArray*> whose[] = {{&m_jockeyRides, &r.jockey}, {&m_trainerRides, &r.trainer}};
        for (const auto& [rides, code] : whose) {
            Rides& p = (*rides)[*code];
            auto& c = p.byYear[year][flat ? 0 : 1];
            // Places 1 to 5 go to slots 0 to 4 and every other place, including 0, to slot 5: a
            // third place lands in slot 2, a ninth in slot 5.
            ++c[std::size_t(r.place >= 1 && r.place <= 5 ? r.place - 1 : 5)];
            // A first date of 0 means none yet, so the first race seen sets it.
            p.first = p.first == 0 ? info.date : std::min(p.first, info.date);
            p.last = std::max(p.last, info.date);
            if (info.jyo >= 1 && info.jyo <= 10)
                ++p.atCourse[year][std::size_t(info.jyo)];
            p.gradedWins[year] += r.place == 1 && graded;
            p.lastDay[year] = std::max(p.lastDay[year], info.date);
        }
        Rides& jockey = m_jockeyRides[r.jockey];
        jockey.days.insert(info.date);
        if (r.place == 1)
            jockey.winDays.push_back(info.date);
        // Keyed by the weekend's Saturday: the first ride sets the claim, a later ride with a
        // different claim marks the weekend -1, and the second slot counts the jockey's rides that
        // weekend.
        const auto [claim, first] = jockey.claims.emplace(ymdOf(saturdayOf(dateOf(info.date))), std::array<int, 2>{r.minarai, 0});
        if (claim->second[0] != r.minarai)
            claim->second[0] = -1;
        ++claim->second[1];
        // Per year and owner: slot 0 counts starts, slot 1 wins.
        std::array<int, 2>& owner = m_ownerYears[year][se.at(sOwner).toByteArray()];
        ++owner[0];
        owner[1] += r.place == 1;
    }
    // Only run flat G1s at the ten racecourses, with the jockeys of the horses that started.
    if (central && run && flat && info.grade == u'A') {
        std::vector<QByteArray> riders;
        for (const Runner& r : runners)
            if (r.scratch == 0)
                riders.push_back(r.jockey);
        m_g1s.push_back({info.date, riders});
    }
    if (!central || !run)
        return;
    const int starters = int(std::count_if(runners.begin(), runners.end(), [](const Runner& r) { return r.scratch == 0; }));
    // m_races.back() is this race, since central races were pushed above and only those reach
    // here.
    m_races.back().starters = starters;
    // Jumps form their own kind; a flat race with a level above 0 is Other, one with JyokenCD5 701
    // is Debut, and the rest are Maiden. The field is counted by yyyymm.
    const int kind = !flat ? FieldSizes::Jump : level > 0 ? FieldSizes::Other : num(ra.at(fJyoken)) == 701 ? FieldSizes::Debut : FieldSizes::Maiden;
    m_fields.add(info.date / 100, kind, starters);
    // The history before the feed's own period has no odds.
    if (info.date >= m_feedStart)
        odds(key, recs, runners);
    weights(key, ra, runners);
}

void Checker::figures()
{
    QStringList& f = m_report.figures;
    f << QStringLiteral("horses with a number in the name: %1 of %2 names").arg(m_numbered.size()).arg(m_horseNames.size());
    f << QStringLiteral("races with results: %1, of them at the ten racecourses: %2").arg(m_results).arg(m_central);
    f << QStringLiteral("delivered from %1 up to %2").arg(m_firstStamp, m_moment);
    std::map<int, int> g1, gradedCount;
    for (const RaceInfo& r : m_races) {
        // G1s are grade A; the graded count takes grades A, B and C only.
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
    // The median is the element at size / 2, the upper middle for an even count; with 25 horses
    // the 10%, median and 90% figures are elements 2, 12 and 22.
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
        // Takes the element at k * (n - 1), rounded down: with 101 races the 10% figure is element
        // 10 and the median element 50.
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
    // m_win5 holds one record per day with WIN5 data kind 7, so its size is printed as the number
    // of weeks.
    f << QStringLiteral("WIN5: %1 weeks, %2 different sales, %3 carry-overs").arg(m_win5.size()).arg(m_win5Sales).arg(m_win5Carries);
}

} // namespace feedcheck

QString CheckReport::text() const
{
    // The figures come first, then the record and file counts, then either a single line saying
    // every invariant holds or each broken invariant with its count and kept examples.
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
    // A new Checker for each call, so no state carries over from one feed to the next.
    return feedcheck::Checker(feedDir).run();
}

} // namespace jvgen
