// The generator's own check over a generated feed: every invariant holds over five weeks across
// a year's end with the next weekend's cards, and the same feed tampered with in one place is
// caught by the invariant that place breaks. A whole year is checked by hand (jvgen --check).
#include "calendar.h"
#include "check.h"
#include "generator.h"
#include "platform/cp932.h"
#include "store/glb_dclr.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class FeedCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tmp = new TempDir;
        jvgen::Options o;
        o.out = s_tmp->file(QStringLiteral("jvfeed/"));
        o.from = QDate(2023, 12, 9);
        o.to = QDate(2024, 1, 14);
        o.seed = 3;
        o.nextWeekend = true;
        jvgen::generateFeed(o);
    }
    static void TearDownTestSuite() { delete s_tmp; }
    static QString feed() { return s_tmp->file(QStringLiteral("jvfeed/")); }
    static TempDir* s_tmp;
};
TempDir* FeedCheck::s_tmp = nullptr;

TEST_F(FeedCheck, GeneratedFeedHoldsEveryInvariant)
{
    const jvgen::CheckReport report = jvgen::checkFeed(feed());
    EXPECT_TRUE(report.ok()) << report.text().toStdString();
    EXPECT_GT(report.records, 50000);
    // Nothing of the data specs is delivered after the feed's end; the coming race days' real-time
    // files come later.
    int realTime = 0;
    for (const QString& spec : QDir(feed()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name : QDir(feed() + spec).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            const QString stamp = name.section(u'_', 2).left(14);
            if (spec.startsWith(u"0B"))
                realTime += stamp > u"20240114235959";
            else
                EXPECT_LE(stamp, QStringLiteral("20240114235959")) << (spec + u'/' + name).toStdString();
        }
    }
    EXPECT_GT(realTime, 0);
}

// Shift-JIS bytes of a text padded to a field's width.
QByteArray padded(const QString& s, int width)
{
    const QByteArray b = cp932::encode(s);
    return b + QByteArray(width - b.size(), ' ');
}

// One field (entry `index` of an indexed field) of the first record of a file, or of every record,
// set to another value or to one made from the record, and what that breaks.
struct Tamper {
    const char* spec;
    const char* file; // the first file of the folder whose name starts so, or the last
    bool last;
    const Layout& (*layout)();
    const char* field;
    QByteArray value;
    const char* broken;
    int index = 0;
    bool every = false;
    bool allFiles = false;                                   // every file whose name starts so (that it changes)
    QByteArray (*made)(const QByteArray& record) = nullptr; // the value, made from the record
    const char* also = nullptr;                              // another invariant it breaks
};

// The feed's check (`report`) with the files tampered with, and the files restored after.
void checkTampered(const QString& feed, const Tamper& c, jvgen::CheckReport& report)
{
    const QDir dir(feed + QLatin1String(c.spec));
    QStringList names = dir.entryList({QLatin1String(c.file) + u'*'}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    if (!c.allFiles)
        names = {c.last ? names.back() : names.front()};
    const Field field = c.layout().field(QString::fromLatin1(c.field));
    std::vector<std::pair<QString, QByteArray>> kept; // path, bytes before
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray before = f.readAll();
        QByteArray after = before;
        for (qsizetype at = 0; at < after.size();) {
            const qsizetype end = after.indexOf('\n', at);
            const QByteArray value = c.made ? c.made(after.mid(at, end - at)) : c.value;
            ASSERT_EQ(field.width, value.size());
            after.replace(at + field.posAt(c.index) + 1, field.width, value); // the record's type comes before the line
            at = c.every && end >= 0 ? end + 1 : after.size();
        }
        if (after == before)
            continue; // of every file, one the change leaves as it was
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(after), after.size());
        kept.push_back({f.fileName(), before});
    }
    ASSERT_FALSE(kept.empty());
    report = jvgen::checkFeed(feed);
    for (const auto& [path, before] : kept) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(before), before.size());
    }
}

// The invariant `broken` is among those the tampered feed breaks.
void expectTamperCaught(const QString& feed, const Tamper& c)
{
    SCOPED_TRACE(std::string(c.file) + " " + c.field + " " + c.broken);
    jvgen::CheckReport report;
    checkTampered(feed, c, report);
    EXPECT_EQ(report.broken.count(QString::fromLatin1(c.broken)), 1u) << report.text().toStdString();
    if (c.also) {
        EXPECT_EQ(report.broken.count(QString::fromLatin1(c.also)), 1u) << report.text().toStdString();
    }
}

TEST_F(FeedCheck, TamperedFeedsAreCaught)
{
    const Tamper cases[] = {
        {"RACE", "HR_20231209", false, HR_Layout, "PayTansyoPay1", "000000990", "payouts.final-odds"},
        {"RACE", "RA_20231209_20231211", false, RA_Layout, "Kyori", "1234", "calendar.course-exists"},
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "Futan", "700", "weights.by-kind"},
        {"RACE", "WF_20231210_20231211", false, WF_Layout, "COShoki", "000001234500000", "win5.payout"},
        {"DIFN", "UM_20240114", false, UM_Layout, "RuikeiSyutokuHeichi", "000000001", "career.earnings"},
        {"SLOP", "HC_", false, HC_Layout, "ChokyoDate", "20991231", "time.dated-after-made"},
        // The day's WIN5 moved to a Tuesday; the combination of other winners; no ticket alive
        // after the fifth leg on a day that paid.
        {"RACE", "WF_20231210_20231211", false, WF_Layout, "MonthDay", "1212", "win5.every-sunday"},
        {"RACE", "WF_20231210_20231211", false, WF_Layout, "PayInfo", "18171615140001234000000000010", "win5.combination"},
        {"RACE", "WF_20231217_20231218", false, WF_Layout, "YukoHyoInfo", "00000000000", "win5.no-winner", 4},
        // The horses of the last masters without their starts here; all of them fillies.
        {"DIFN", "UM_20240114", false, UM_Layout, "ChakuChuo", "000000000000000000", "career.whole", 0, true},
        {"DIFN", "UM_20240114", false, UM_Layout, "SexCD", "2", "names.horse-sex", 0, true},
        {"HOSN", "HS_", false, HS_Layout, "SaleName", padded(QStringLiteral("2019年 サマーセール"), 80), "names.sale-year"},
        // A horse of a numbered name, one of more than nine characters, one of kanji, one whose
        // name means a number; one name for every horse of the last masters.
        {"DIFN", "UM_20240114", false, UM_Layout, "Bamei", padded(QStringLiteral("ストーン９９５１"), 36), "names.words"},
        {"DIFN", "UM_20240114", false, UM_Layout, "Bamei", padded(QStringLiteral("スターオブムーンライト"), 36), "names.words"},
        {"DIFN", "UM_20240114", false, UM_Layout, "Bamei", padded(QStringLiteral("星月"), 36), "names.words"},
        {"HOYU", "HY_", false, HY_Layout, "Origin", padded(QStringLiteral("番号"), 64), "names.words"},
        {"DIFN", "UM_20240114", false, UM_Layout, "Bamei", padded(QStringLiteral("スタームーン"), 36), "names.unique", 0, true},
        // Every runner of a day's races scratched: a month of small fields.
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "IJyoCD", "1", "fields.size", 0, true},
        // A horse of twenty central wins; one of two billion yen without a G1 win; a day's cards
        // of runners of two billion yen each, its G2 or G3 among them.
        {"DIFN", "UM_20240114", false, UM_Layout, "ChakuChuo", "020000000000000000", "career.wins"},
        {"DIFN", "UM_20240114", false, UM_Layout, "RuikeiHonsyoHeiti", "020000000", "career.earnings-bound"},
        {"SNPN", "CK_20231209", false, CK_RecLayout, "RuikeiHonsyoHeiti", "020000000", "career.earnings-bound", 0, true},
        // Every race of a day 3600 m long: its runners' other runs far shorter.
        {"RACE", "RA_20231209_20231211", false, RA_Layout, "Kyori", "3600", "career.distance-band", 0, true},
        // The leading jockey on every runner of a day, its jump races among them.
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "KisyuCode", "01003", "people.jump-riders", 0, true},
        // Every jockey of the first masters of one name.
        {"DIFN", "KS_", true, KS_Layout, "KisyuName", padded(QStringLiteral("佐藤　健一"), 34), "people.unique-names", 0, true},
        // Every winner of a day's races trained by one trainer.
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "ChokyosiCode", "01001", "people.trainer-wins", 0, true},
        // A jockey of 5,000 career wins; every jockey of the last masters with a career of jump
        // rides unlike his last two years; every trainer of them born in 1940, past seventy.
        {"DIFN", "KS_", true, KS_Layout, "HonZenRuikei3_ChakuKaisuHeichi", "005000000000000000000000000000000000", "people.career-wins"},
        {"DIFN", "KS_", true, KS_Layout, "HonZenRuikei3_ChakuKaisuSyogai", "000000000000000000000000000000099999", "people.career-mix", 0, true},
        {"DIFN", "CH_", true, CH_Layout, "BirthDate", "19400101", "people.trainer-retirement", 0, true},
        // Every race of a day over jumps.
        {"RACE", "RA_20231209_20231211", false, RA_Layout, "TrackCD", "52", "jumps.per-day", 0, true},
        // Runner lines naming the owner with the company mark; owners of 19 characters.
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "BanusiName", padded(QStringLiteral("（株）ミライレーシング"), 64), "owners.one-name", 0, true},
        {"DIFN", "BN_", true, BN_Layout, "BanusiName", padded(QStringLiteral("グロワールサラブレッドホールディングス"), 64), "owners.name-length", 0, true},
        // A name given to a horse that has no horse record, a foal not registered to race.
        {"HOYU", "HY_", false, HY_Layout, "KettoNum", "2099100001", "names.foal-unnamed"},
        // Every rider of a day's races claiming 3 kg, the leading jockeys among them.
        {"RACE", "SE_20231209_20231211", false, SE_RecLayout, "MinaraiCD", "3", "people.apprentice-claim", 0, true},
    };
    for (const Tamper& c : cases)
        expectTamperCaught(feed(), c);
}

// A record of the feed: its file, where it starts there, its bytes.
struct Record {
    QString path;
    qsizetype at = 0;
    QByteArray b;
    QByteArray get(const Layout& l, const char* name, int index = 0) const
    {
        const Field f = l.field(QString::fromLatin1(name));
        return b.mid(f.posAt(index) + 1, f.width);
    }
};

// Every record of the files of a spec folder whose names start with `type`.
std::vector<Record> recordsOf(const QString& feed, const char* spec, const char* type)
{
    std::vector<Record> out;
    const QDir dir(feed + QLatin1String(spec));
    for (const QString& name : dir.entryList({QLatin1String(type) + u'*'}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = f.readAll();
        for (qsizetype at = 0; at < all.size();) {
            const qsizetype end = all.indexOf("\r\n", at);
            const qsizetype stop = end < 0 ? all.size() : end + 2;
            out.push_back({dir.filePath(name), at, all.mid(at, stop - at)});
            at = stop;
        }
    }
    return out;
}

// The final race records of the ten racecourses.
std::vector<Record> finalsOf(const QString& feed)
{
    std::vector<Record> finals;
    for (Record& r : recordsOf(feed, "RACE", "RA_")) {
        const int jyo = r.get(RA_Layout(), "JyoCD").toInt();
        if (r.b.size() > 2 && r.b[2] == '7' && jyo >= 1 && jyo <= 10)
            finals.push_back(std::move(r));
    }
    return finals;
}

// The race a record of that layout belongs to: date, racecourse and race number.
QByteArray raceKey(const Record& r, const Layout& l)
{
    return r.get(l, "Year") + r.get(l, "MonthDay") + r.get(l, "JyoCD") + r.get(l, "RaceNum");
}

// One field of a record set to another value; no record when the feed has no such race.
struct Change {
    const Record* rec = nullptr;
    const Layout& (*layout)() = nullptr;
    const char* field = nullptr;
    QByteArray value;
    int index = 0;
};

// The feed's check with fields of records changed, and the records restored after: the invariant
// `broken` is among those it breaks.
void expectCaught(const QString& feed, const std::vector<Change>& changes, const char* broken)
{
    std::vector<std::pair<const Change*, QByteArray>> kept; // the change, the bytes before
    const auto write = [](const Change& ch, const QByteArray& bytes) {
        const Field field = ch.layout().field(QString::fromLatin1(ch.field));
        QFile f(ch.rec->path);
        const bool done = bytes.size() == field.width && f.open(QIODevice::ReadWrite)
            && f.seek(ch.rec->at + field.posAt(ch.index) + 1) && f.write(bytes) == field.width;
        ASSERT_TRUE(done) << ch.field;
    };
    for (const Change& ch : changes) {
        ASSERT_NE(ch.rec, nullptr);
        const QByteArray before = ch.rec->get(ch.layout(), ch.field, ch.index);
        ASSERT_NE(before, ch.value);
        write(ch, ch.value);
        kept.push_back({&ch, before});
    }
    const jvgen::CheckReport report = jvgen::checkFeed(feed);
    for (const auto& [ch, before] : kept)
        write(*ch, before);
    EXPECT_EQ(report.broken.count(QString::fromLatin1(broken)), 1u) << report.text().toStdString();
}

void expectCaught(const QString& feed, const Change& ch, const char* broken)
{
    expectCaught(feed, std::vector<Change>{ch}, broken);
}

TEST_F(FeedCheck, TamperedProgrammesAreCaught)
{
    // The final records of the races of the ten racecourses, and the cards' records.
    const std::vector<Record> finals = finalsOf(feed());
    const std::vector<Record> cards = recordsOf(feed(), "SNPN", "CK_");
    const auto ra = [](const Record* r, const char* name) { return r->get(RA_Layout(), name); };
    const auto hondai = [&](const Record* r) { return ra(r, "Hondai").trimmed(); };
    const auto date = [&](const Record* r) { return ra(r, "Year") + ra(r, "MonthDay"); };
    const auto find = [&](const std::function<bool(const Record*)>& fits) -> const Record* {
        for (const Record& r : finals)
            if (fits(&r))
                return &r;
        return nullptr;
    };
    const auto named = [&](const char* year) {
        return [&, year](const Record* r) { return !hondai(r).isEmpty() && date(r).startsWith(year); };
    };
    // The name of race b given to race a, if both were found.
    const auto nameOf = [](const Record* a, const Record* b) {
        return a && b ? Change{a, RA_Layout, "Hondai", b->get(RA_Layout(), "Hondai")} : Change{};
    };
    const struct {
        const char* what;
        std::function<Change()> change;
        const char* broken;
    } cases[] = {
        {"a race over 2000 m for two-year-olds",
         [&] { return Change{find([&](const Record* r) { return ra(r, "TrackCD").toInt() < 51 && ra(r, "Kyori").toInt() > 2000; }), RA_Layout, "SyubetuCD", "11"}; },
         "calendar.distance-by-age-class"},
        {"a race of the first win class over 3200 m",
         [&] { return Change{find([&](const Record* r) { return ra(r, "JyokenCD5") == "005" && ra(r, "TrackCD").toInt() < 51; }), RA_Layout, "Kyori", "3200"}; },
         "calendar.distance-by-age-class"},
        {"a two-year-old's card with a run over 2800 m",
         [&] {
             std::set<QByteArray> young;
             for (const Record& r : finals)
                 if (ra(&r, "SyubetuCD") == "11")
                     young.insert(raceKey(r, RA_Layout()));
             for (const Record& c : cards)
                 if (young.count(raceKey(c, CK_RecLayout())))
                     return Change{&c, CK_RecLayout, "UmaSibaKyori", "000000000000000001", 8};
             return Change{};
         },
         "calendar.distance-by-age-class"},
        {"a name twice in a year",
         [&] {
             const Record* a = find(named("2024"));
             return nameOf(a, a ? find([&](const Record* r) { return named("2024")(r) && date(r) != date(a); }) : nullptr);
         },
         "calendar.name-once-a-year"},
        {"a name at another course the next year",
         [&] {
             const Record* a = find(named("2023"));
             return nameOf(a, a ? find([&](const Record* r) {
                 return named("2024")(r) && (ra(r, "JyoCD") != ra(a, "JyoCD") || ra(r, "Kyori") != ra(a, "Kyori"));
             })
                                : nullptr);
         },
         "calendar.name-once-a-year"},
        {"fresh leaves in December",
         [&] { return Change{find(named("202312")), RA_Layout, "Hondai", padded(QStringLiteral("若葉特別"), 60)}; },
         "calendar.name-season"},
        {"one stem at two racecourses on a day",
         [&] {
             for (const Record& a : finals) {
                 const Record* b = find([&](const Record* r) {
                     return !hondai(&a).isEmpty() && !hondai(r).isEmpty() && date(r) == date(&a) && ra(r, "JyoCD") != ra(&a, "JyoCD");
                 });
                 if (!b)
                     continue;
                 const QString other = cp932::decode(hondai(b));
                 const QString suffix = other.endsWith(QStringLiteral("カップ")) ? QStringLiteral("特別") : QStringLiteral("カップ");
                 return Change{&a, RA_Layout, "Hondai", padded(jvgen::raceStem(other) + suffix, 60)};
             }
             return Change{};
         },
         "calendar.stems-apart"},
        {"a maiden jump race over 3900 m",
         [&] { return Change{find([&](const Record* r) { return ra(r, "TrackCD").toInt() >= 51 && ra(r, "JyokenCD5") == "703"; }), RA_Layout, "Kyori", "3900"}; },
         "calendar.distance-by-age-class"},
        {"a graded jump race as race 4",
         [&] { return Change{find([&](const Record* r) { return ra(r, "TrackCD").toInt() >= 51 && ra(r, "RaceNum") == "04"; }), RA_Layout, "GradeCD", "H"}; },
         "jumps.graded-afternoon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectCaught(feed(), c.change(), c.broken);
    }
    // A newcomers' race turned into a graded or an open race: its field is of horses that had not
    // run here, maidens all, also when their cards show weight changes (as for horses that came
    // from elsewhere).
    const Record* debut = find([&](const Record* r) { return ra(r, "JyokenCD5") == "701"; });
    ASSERT_NE(debut, nullptr);
    std::vector<Record> runners = recordsOf(feed(), "RACE", "SE_");
    std::erase_if(runners, [&](const Record& r) { return r.b[2] != '7' || raceKey(r, SE_RecLayout()) != raceKey(*debut, RA_Layout()); });
    ASSERT_FALSE(runners.empty());
    std::vector<Change> weighed;
    for (const Record& r : runners)
        weighed.push_back({&r, SE_RecLayout, "ZogenSa", "002"});
    const Change graded{debut, RA_Layout, "GradeCD", "C"}, older{debut, RA_Layout, "SyubetuCD", "13"};
    const struct {
        const char* what;
        std::vector<Change> changes;
        const char* broken;
    } debuts[] = {
        {"a G3", {graded}, "career.graded-first-start"},
        {"a G3 for three-year-olds and up", {graded, older}, "career.graded-maidens"},
        {"a G3 for three-year-olds and up, weight changes on the cards", [&] {
             std::vector<Change> v = {graded, older};
             v.insert(v.end(), weighed.begin(), weighed.end());
             return v;
         }(),
         "career.graded-maidens"},
        {"an open race for three-year-olds and up", {Change{debut, RA_Layout, "JyokenCD5", "999"}, older}, "career.open-winners"},
    };
    for (const auto& c : debuts) {
        SCOPED_TRACE(c.what);
        expectCaught(feed(), c.changes, c.broken);
    }
    EXPECT_TRUE(jvgen::checkFeed(feed()).ok());
}

// A jockey and a trainer of the last masters named alike: two persons of one name.
TEST_F(FeedCheck, ANameOfTwoKindsOfPersonIsCaught)
{
    const std::vector<Record> ks = recordsOf(feed(), "DIFN", "KS_"), ch = recordsOf(feed(), "DIFN", "CH_");
    ASSERT_FALSE(ks.empty() || ch.empty());
    const QByteArray name = padded(QStringLiteral("堀川　晴臣"), 34);
    expectCaught(feed(), {Change{&ks.back(), KS_Layout, "KisyuName", name}, Change{&ch.back(), CH_Layout, "ChokyosiName", name}}, "people.one-name");
}

// A runner of each weight kind carrying what its rule does not give: a handicap above 59 kg, two
// kilograms and more above what special weights allow, a kilogram off the weight for age and off
// the set weight.
TEST_F(FeedCheck, WeightsOutsideTheirKindAreCaught)
{
    std::map<QByteArray, QByteArray> kindOf; // final flat races of the ten racecourses: their weight kind
    for (const Record& r : finalsOf(feed()))
        if (r.get(RA_Layout(), "TrackCD").toInt() < 51)
            kindOf[raceKey(r, RA_Layout())] = r.get(RA_Layout(), "JyuryoCD");
    const std::vector<Record> runners = recordsOf(feed(), "RACE", "SE_");
    const struct {
        const char* kind;
        int (*carried)(int futan);
    } cases[] = {
        {"1", [](int) { return 595; }},
        {"2", [](int futan) { return futan + 30; }},
        {"3", [](int futan) { return futan + 10; }},
        {"4", [](int futan) { return futan - 10; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Change ch;
        for (const Record& r : runners) {
            const auto kind = kindOf.find(raceKey(r, SE_RecLayout()));
            if (r.b[2] == '7' && r.get(SE_RecLayout(), "IJyoCD") == "0" && kind != kindOf.end() && kind->second == c.kind) {
                const int futan = r.get(SE_RecLayout(), "Futan").toInt();
                ch = Change{&r, SE_RecLayout, "Futan", QByteArray::number(c.carried(futan)).rightJustified(3, '0')};
                break;
            }
        }
        expectCaught(feed(), ch, "weights.by-kind");
    }
}

// A feed of one day after a year of history (results only): the careers, riders and sires of a
// whole year hold every invariant, and the year tampered with is caught.
class FeedCheckYear : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tmp = new TempDir;
        jvgen::Options o;
        o.out = s_tmp->file(QStringLiteral("jvfeed/"));
        o.from = o.to = QDate(2024, 1, 9);
        o.seed = 3;
        o.history = true;
        o.historyFrom = QDate(2022, 12, 24);
        jvgen::generateFeed(o);
    }
    static void TearDownTestSuite() { delete s_tmp; }
    static QString feed() { return s_tmp->file(QStringLiteral("jvfeed/")); }
    static TempDir* s_tmp;
};
TempDir* FeedCheckYear::s_tmp = nullptr;

// A field of a record as delivered (its type before the line).
QByteArray fieldIn(const QByteArray& rec, const Layout& l, const char* name)
{
    const Field f = l.field(QString::fromLatin1(name));
    return rec.mid(f.posAt(0) + 1, f.width);
}

// A breeding number of one of a hundred sires, by the last digits of a horse record's number.
QByteArray sireByNumber(const QByteArray& um)
{
    return "11000000" + fieldIn(um, UM_Layout(), "KettoNum").right(2);
}

// A race on dirt when its number is odd, on turf when even.
QByteArray surfaceByRaceNum(const QByteArray& ra)
{
    return fieldIn(ra, RA_Layout(), "RaceNum").toInt() % 2 ? "24" : "17";
}

// A race of the West without its grade.
QByteArray ungradedInTheWest(const QByteArray& ra)
{
    return fieldIn(ra, RA_Layout(), "JyoCD").toInt() >= 7 ? " " : fieldIn(ra, RA_Layout(), "GradeCD");
}

// A runner line's jockey made of its race day: a horse's jockey changes from one run to the next.
QByteArray jockeyOfTheDay(const QByteArray& se)
{
    return "9" + se.mid(SE_RecLayout().field(QStringLiteral("MonthDay")).posAt(0) + 1, 4);
}

// 函館's race 11 of every day a G3: more of its graded races than 札幌's.
QByteArray gradedAtHakodate(const QByteArray& ra)
{
    const bool eleven = fieldIn(ra, RA_Layout(), "JyoCD") == "02" && fieldIn(ra, RA_Layout(), "RaceNum") == "11";
    return eleven ? QByteArray("C") : fieldIn(ra, RA_Layout(), "GradeCD");
}

// The flat races of 3400 m and more run over 2500 m: no stayers' graded race.
QByteArray noStayers(const QByteArray& ra)
{
    const QByteArray kyori = fieldIn(ra, RA_Layout(), "Kyori");
    return kyori.toInt() >= 3400 && fieldIn(ra, RA_Layout(), "TrackCD").toInt() < 51 ? QByteArray("2500") : kyori;
}

// Race 11's riders as `made` makes them, the others' as they are.
QByteArray inRace11(const QByteArray& se, QByteArray (*made)(const QByteArray&))
{
    const bool eleven = fieldIn(se, SE_RecLayout(), "RaceNum") == "11";
    return eleven ? made(se) : fieldIn(se, SE_RecLayout(), "KisyuCode");
}

// Race 11's riders, the G1s' among them, nobody's of the year.
QByteArray nobodyInRace11(const QByteArray& se)
{
    return inRace11(se, [](const QByteArray&) { return QByteArray("99999"); });
}

// Race 11's riders made of the race day: the graded races' runners each with a new jockey.
QByteArray jockeyOfTheDayInRace11(const QByteArray& se)
{
    return inRace11(se, jockeyOfTheDay);
}

TEST_F(FeedCheckYear, AWholeYearHoldsEveryInvariantAndItsTamperingIsCaught)
{
    const jvgen::CheckReport report = jvgen::checkFeed(feed());
    EXPECT_TRUE(report.ok()) << report.text().toStdString();
    const Tamper cases[] = {
        // Every horse's jockey changing run by run; the year's leading jockeys in no G1.
        {"RACE", "SE_", false, SE_RecLayout, "KisyuCode", {}, "people.main-jockey", 0, true, true, jockeyOfTheDay},
        {"RACE", "SE_", false, SE_RecLayout, "KisyuCode", {}, "people.g1-riders", 0, true, true, nobodyInRace11},
        // The graded races' runners each with a jockey who never rode them before.
        {"RACE", "SE_", false, SE_RecLayout, "KisyuCode", {}, "people.graded-riders", 0, true, true, jockeyOfTheDayInRace11},
        // Every jockey licensed long ago; every one of them retired on the fifth of January.
        {"DIFN", "KS_", false, KS_Layout, "IssueDate", "20100301", "people.licensing", 0, true, true},
        {"DIFN", "KS_", false, KS_Layout, "DelDate", "20230105", "people.jockey-retirement", 0, true, true},
        // Every horse by one sire: a season no sire has had; every runner of one owner, who wins
        // every race.
        {"DIFN", "UM_", false, UM_Layout, "Ketto3InfoHansyokuNum1", "1100000001", "sires.leading-season", 0, true, true},
        {"RACE", "SE_", false, SE_RecLayout, "BanusiCode", "000100", "owners.clubs", 0, true, true},
        // A June day's races all of 3600 m: their older runners ran far shorter races that year.
        {"RACE", "RA_20230610", false, RA_Layout, "Kyori", "3600", "career.season-distance", 0, true},
        // One jockey on every runner of August, when the main racecourses are closed: the year's
        // leading jockey, away from them most of his rides.
        {"RACE", "SE_202308", false, SE_RecLayout, "KisyuCode", "01003", "people.leading-riders", 0, true, true},
        // The horses shared evenly among a hundred sires: none leads the others, and no long tail.
        {"DIFN", "UM_", false, UM_Layout, "Ketto3InfoHansyokuNum1", {}, "sires.standing", 0, true, false, sireByNumber, "sires.long-tail"},
        // Every horse born in 2018, first starting at four or older; every race of the year of
        // the first win class, no horse's first start in a newcomers' or maiden race.
        {"DIFN", "UM_", false, UM_Layout, "BirthDate", "20180101", "career.first-start", 0, true, true},
        {"RACE", "RA_2023", false, RA_Layout, "JyokenCD5", "005", "career.first-start", 0, true, true},
        // Every runner of the year of a 美浦 stable: 栗東's side without them.
        {"RACE", "SE_2023", false, SE_RecLayout, "TozaiCD", "1", "stables.home-side", 0, true, true},
        // The year's races on dirt and turf by their numbers: the horses switch run after run.
        {"RACE", "RA_2023", false, RA_Layout, "TrackCD", {}, "career.season-surface", 0, true, true, surfaceByRaceNum},
        // The West's graded races of the year without their grades.
        {"RACE", "RA_2023", false, RA_Layout, "GradeCD", {}, "calendar.graded-spread", 0, true, true, ungradedInTheWest},
        // Every jockey of 美浦: 栗東's leading jockeys win no graded race.
        {"DIFN", "KS_", false, KS_Layout, "TozaiCD", "1", "people.side-graded", 0, true, true},
        // Every race of a day a G1, of an ordinary field.
        {"RACE", "RA_20230611", false, RA_Layout, "GradeCD", "A", "fields.g1", 0, true},
        // 函館's main race of every day graded; the stayers' graded races run short.
        {"RACE", "RA_2023", false, RA_Layout, "GradeCD", {}, "calendar.graded-spread", 0, true, true, gradedAtHakodate},
        {"RACE", "RA_2023", false, RA_Layout, "Kyori", {}, "calendar.stayers", 0, true, true, noStayers},
    };
    for (const Tamper& c : cases)
        expectTamperCaught(feed(), c);
}

// The jockeys a tampering moves to the other training centre, and its code.
std::set<QByteArray> g_moved;
QByteArray g_to;

QByteArray movedAcross(const QByteArray& ks)
{
    return g_moved.count(fieldIn(ks, KS_Layout(), "KisyuCode")) ? g_to : fieldIn(ks, KS_Layout(), "TozaiCD");
}

// Each training centre's four leading jockeys are its own, whoever leads the year: with the
// year's three leading jockeys all of the other training centre than the leader's, each still has
// its four, and neither's win far fewer graded races.
TEST_F(FeedCheckYear, EachTrainingCentresLeadingJockeysAreItsOwn)
{
    const jvgen::CheckReport report = jvgen::checkFeed(feed());
    const auto leaders = std::find_if(report.figures.begin(), report.figures.end(),
                                      [](const QString& f) { return f.startsWith(u"leading jockeys of 2023"); });
    ASSERT_NE(leaders, report.figures.end());
    static const QRegularExpression code(QStringLiteral("(\\d{5}) \\d+ wins of"));
    QByteArray leader;
    g_moved.clear();
    for (const QRegularExpressionMatch& m : code.globalMatch(*leaders)) {
        g_moved.insert(m.captured(1).toLatin1());
        leader = leader.isEmpty() ? m.captured(1).toLatin1() : leader;
    }
    ASSERT_EQ(g_moved.size(), 3u) << leaders->toStdString();
    for (const Record& ks : recordsOf(feed(), "DIFN", "KS_"))
        if (ks.get(KS_Layout(), "KisyuCode") == leader)
            g_to = ks.get(KS_Layout(), "TozaiCD") == "1" ? "2" : "1";
    jvgen::CheckReport moved;
    checkTampered(feed(), {"DIFN", "KS_", false, KS_Layout, "TozaiCD", {}, "people.side-graded", 0, true, true, movedAcross}, moved);
    const auto sides = std::find_if(moved.figures.begin(), moved.figures.end(),
                                    [](const QString& f) { return f.startsWith(u"graded wins of each training centre's four leading jockeys in 2023"); });
    ASSERT_NE(sides, moved.figures.end());
    EXPECT_EQ(moved.broken.count(QStringLiteral("people.side-graded")), 0u) << sides->toStdString();
    static const QRegularExpression fours(QStringLiteral("美浦 \\d+ \\(\\d+ \\d+ \\d+ \\d+\\), 栗東 \\d+ \\(\\d+ \\d+ \\d+ \\d+\\)"));
    EXPECT_TRUE(sides->contains(fours)) << sides->toStdString();
}

// December's stayers' graded race in a feed of a week from late November, of small worlds with
// few stayers: by then most horses that stay ran shorter this season or rest, yet the race has
// a field of nine starters or more, and the feed holds every invariant (its runners had all run
// here, none ran out of its season's distances).
TEST(FeedCheckStayers, DecembersStayersRaceHasAFieldInAMidYearFeed)
{
    const struct {
        std::uint64_t seed;
        double scale;
    } cases[] = {{1, 0.6}, {2, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        TempDir tmp;
        jvgen::Options o;
        o.out = tmp.file(QStringLiteral("jvfeed/"));
        o.from = QDate(2025, 11, 29);
        o.to = QDate(2025, 12, 6);
        o.seed = c.seed;
        o.scale = c.scale;
        jvgen::generateFeed(o);
        const jvgen::CheckReport report = jvgen::checkFeed(o.out);
        EXPECT_TRUE(report.ok()) << report.text().toStdString();
        std::map<QByteArray, int> starters; // the stayers' graded races: their starters
        for (const Record& r : finalsOf(o.out)) {
            const bool graded = r.get(RA_Layout(), "GradeCD") == "B" || r.get(RA_Layout(), "GradeCD") == "C";
            if (graded && r.get(RA_Layout(), "TrackCD").toInt() < 51 && r.get(RA_Layout(), "Kyori").toInt() >= 3400)
                starters[raceKey(r, RA_Layout())] = 0;
        }
        ASSERT_EQ(starters.size(), 1u);
        for (const Record& se : recordsOf(o.out, "RACE", "SE_")) {
            const auto race = starters.find(raceKey(se, SE_RecLayout()));
            if (se.b[2] == '7' && race != starters.end() && se.get(SE_RecLayout(), "IJyoCD") == "0")
                ++race->second;
        }
        EXPECT_GE(starters.begin()->second, 9) << starters.begin()->first.toStdString();
    }
}

// The special races of the calendar under several seeds: each name once, at a distance its
// race may run, in its season on every day it may fall on, and no stem at two racecourses on a
// day of a whole year.
TEST(Calendar, SpecialRacesFollowTheProgrammeRules)
{
    for (std::uint64_t seed : {1u, 2u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        const jvgen::Calendar cal(seed);
        std::set<QString> names;
        for (const jvgen::SpecialRace& g : cal.specialRaces()) {
            const QString where = QStringLiteral("%1 %2/%3 %4 racecourse %5 race %6").arg(g.name.name).arg(g.month).arg(g.week).arg(g.dow).arg(g.jyo).arg(g.raceNum);
            EXPECT_TRUE(names.insert(g.name.name).second) << where.toStdString();
            // The ten-character short name is the name, or its stem with the suffix shortened
            // ("白鷺ＪＳ"), never the name cut.
            const bool whole = g.name.short10 == g.name.name && g.name.name.size() <= 10;
            const bool shortened = g.name.name.size() > 10 && g.name.short10.size() <= 10 &&
                                   g.name.short10.startsWith(jvgen::raceStem(g.name.name)) &&
                                   !g.name.name.startsWith(g.name.short10);
            EXPECT_TRUE(whole || shortened) << where.toStdString() << " " << g.name.short10.toStdString();
            EXPECT_TRUE(jvgen::distanceFits(g.surface, g.syubetu, g.cls, g.grade, g.kyori)) << where.toStdString() << " " << g.kyori;
            const int season = jvgen::raceSeason(g.name.name);
            for (int year = 2024; year <= 2030 && season != 0; ++year) {
                const QDate d = jvgen::Calendar::dayOf(g, year);
                if (jvgen::saturdayOf(d).month() == g.month) {
                    EXPECT_NE(season & 1 << d.month(), 0) << where.toStdString() << " on " << d.toString(Qt::ISODate).toStdString();
                }
            }
        }
        EXPECT_GT(names.size(), 900u);
        for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1)) {
            std::map<QString, std::set<int>> stems;
            for (const jvgen::MeetingDay& m : cal.meetings(d))
                for (int rn = 1; rn <= 12; ++rn)
                    if (const jvgen::SpecialRace* g = cal.special(d, m.jyo.toInt(), rn))
                        stems[jvgen::raceStem(g->name.name)].insert(g->jyo);
            for (const auto& [stem, at] : stems)
                EXPECT_EQ(at.size(), 1u) << d.toString(Qt::ISODate).toStdString() << " " << stem.toStdString();
        }
    }
}

} // namespace
