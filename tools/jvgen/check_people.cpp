#include "check_internal.h"

namespace jvgen::feedcheck {

// The main racecourses: 東京, 中山, 京都, 阪神.
constexpr int kMain[] = {5, 6, 8, 9};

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
    // Across the kinds: a name is one person's, be it a jockey's, a trainer's, an owner's or a
    // breeder's, but for an owner who breeds his own horses and a jockey turned trainer (born on
    // the same day).
    struct Who {
        const char* kind;
        QByteArray code, born;
    };
    std::map<QString, std::vector<Who>> byName;
    for (const auto& [who, latest, field] : {std::tuple{"KS", &m_ks, "KisyuName"}, {"CH", &m_ch, "ChokyosiName"}}) {
        const Layout& l = QByteArrayView(who) == "KS" ? KS_Layout() : CH_Layout();
        for (const auto& [code, line] : *latest) {
            const Rec r{line};
            byName[cp932::decode(trimmed(r.at(l.field(QString::fromLatin1(field)))))].push_back({who, code, r.at(l.field(QStringLiteral("BirthDate"))).toByteArray()});
        }
    }
    for (const auto& [code, name] : m_ownerListNames)
        byName[cp932::decode(name)].push_back({"BN", code, {}});
    for (const auto& [code, name] : m_breederNames)
        byName[name].push_back({"BR", code, {}});
    const auto riding = [](const Who& w) { return QByteArrayView(w.kind) == "KS" || QByteArrayView(w.kind) == "CH"; };
    int shared = 0, turned = 0, breeding = 0;
    for (const auto& [name, persons] : byName) {
        for (std::size_t a = 0; a < persons.size(); ++a) {
            for (std::size_t b = a + 1; b < persons.size(); ++b) {
                const Who& x = persons[a];
                const Who& y = persons[b];
                if (QByteArrayView(x.kind) != y.kind && riding(x) == riding(y) && (!riding(x) || x.born == y.born)) {
                    (riding(x) ? turned : breeding) += 1;
                    continue;
                }
                ++shared;
                fail("people.one-name", QStringLiteral("%1 %2 and %3 %4 are both %5").arg(QLatin1String(x.kind), QString::fromLatin1(x.code), QLatin1String(y.kind), QString::fromLatin1(y.code), name));
            }
        }
    }
    m_report.figures << QStringLiteral("people's names: %1, names of two persons: %2; jockeys turned trainers %3, owners who breed %4")
                            .arg(byName.size()).arg(shared).arg(turned).arg(breeding);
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
    std::map<int, qint64> races, graded;
    for (const RaceInfo& r : m_races) {
        ++races[r.date / 10000];
        graded[r.date / 10000] += isGraded(r.grade);
    }
    const int last = m_lastResult / 10000;
    for (const auto& [year, n] : races) {
        const std::vector<std::pair<qint64, QByteArray>> wins = leading(m_jockeyRides, year, 3);
        const std::size_t top = wins.size();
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
        // Each training centre's four leading jockeys win graded races: over a whole year neither
        // side's four fewer than a third as many as the other's.
        static const Field fTozai = KS_Layout().field(QStringLiteral("TozaiCD"));
        std::array<std::vector<std::pair<qint64, QByteArray>>, 3> bySide;
        for (const auto& w : leading(m_jockeyRides, year, m_jockeyRides.size()))
            if (const auto ks = m_ks.find(w.second); ks != m_ks.end())
                if (const int tozai = int(num(Rec{ks->second}.at(fTozai))); tozai == 1 || tozai == 2)
                    bySide[std::size_t(tozai)].push_back(w);
        std::array<qint64, 3> sideGraded{};
        QStringList sides;
        for (std::size_t side = 1; side <= 2; ++side) {
            std::vector<std::pair<qint64, QByteArray>>& v = bySide[side];
            const std::size_t four = std::min<std::size_t>(4, v.size());
            std::partial_sort(v.begin(), v.begin() + std::ptrdiff_t(four), v.end(), std::greater<>());
            QStringList each;
            for (std::size_t k = 0; k < four; ++k) {
                const int g = m_jockeyRides[v[k].second].gradedWins[year];
                sideGraded[side] += g;
                each << QString::number(g);
            }
            sides << QStringLiteral("%1 %2 (%3)").arg(side == 1 ? QStringLiteral("美浦") : QStringLiteral("栗東")).arg(sideGraded[side]).arg(each.join(u' '));
        }
        const QString sideWhat = QStringLiteral("graded wins of each training centre's four leading jockeys in %1: %2").arg(year).arg(sides.join(QStringLiteral(", ")));
        m_report.figures << sideWhat;
        if (wholeYear(year) && std::min(sideGraded[1], sideGraded[2]) * 3 < std::max(sideGraded[1], sideGraded[2]))
            fail("people.side-graded", sideWhat);
        if (year == last || wholeYear(year))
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

// The sires' standing: over a whole year the leading sire's runners win at least twice the races
// the 20th's win, and within a real leader's season (150 to 260 wins); a long tail of 150 to 400
// sires with runners, most of them with few (the median sire 20 runners or fewer).
void Checker::sires()
{
    struct Year {
        std::map<QByteArray, int> wins, runners; // per sire, the central wins and the horses of its runners
    };
    std::map<int, Year> years;
    for (const auto& [ketto, runs] : m_runs) {
        const auto h = m_horses.find(ketto);
        if (h == m_horses.end() || num(h->second.sire) <= 0)
            continue;
        int counted = 0; // the last year the horse counted as a runner
        for (const Run& r : runs) {
            if (!r.central || r.key.endsWith(')'))
                continue;
            Year& y = years[r.date / 10000];
            y.wins[h->second.sire] += r.won;
            y.runners[h->second.sire] += counted != r.date / 10000;
            counted = r.date / 10000;
        }
    }
    const int last = m_lastResult / 10000;
    for (const auto& [year, y] : years) {
        std::vector<int> w, runners;
        for (const auto& [sire, n] : y.wins)
            w.push_back(n);
        for (const auto& [sire, n] : y.runners)
            runners.push_back(n);
        std::sort(w.rbegin(), w.rend());
        std::sort(runners.begin(), runners.end());
        const int median = runners[runners.size() / 2];
        const QString what = QStringLiteral("%1: %2 sires with runners (the median %3 runners), the leading sire's runners won %4 races, the 20th's %5")
                                 .arg(year).arg(runners.size()).arg(median).arg(w[0]).arg(w.size() < 20 ? 0 : w[19]);
        if (year == last || wholeYear(year))
            m_report.figures << QStringLiteral("sires of %1").arg(what);
        if (!wholeYear(year))
            continue;
        if (w.size() >= 20 && w[0] < 2 * w[19])
            fail("sires.standing", what);
        if (w[0] < 150 || w[0] > 260)
            fail("sires.leading-season", what);
        if (runners.size() < 150 || runners.size() > 400 || median > 20)
            fail("sires.long-tail", what);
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
    // A few large clubs among many small owners: over a whole year the leading owner wins 50 to
    // 150 races, and the median owner with runners three or fewer.
    for (const auto& [year, byOwner] : m_ownerYears) {
        if (!wholeYear(year))
            continue;
        std::vector<int> wins;
        for (const auto& [code, n] : byOwner)
            wins.push_back(n[1]);
        std::sort(wins.rbegin(), wins.rend());
        QStringList five;
        for (std::size_t k = 0; k < wins.size() && k < 5; ++k)
            five << QString::number(wins[k]);
        const int median = wins[wins.size() / 2];
        const QString what = QStringLiteral("%1: %2 owners with runners, the five leading won %3 races, the median owner %4")
                                 .arg(year).arg(wins.size()).arg(five.join(QStringLiteral(", "))).arg(median);
        m_report.figures << QStringLiteral("owners of %1").arg(what);
        if (wins[0] < 50 || wins[0] > 150 || median > 3)
            fail("owners.clubs", what);
    }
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

// Stables race on their own side (TozaiCD of the runner lines): over a year of 10,000 starts or
// more outside the summer meetings (July and August) and 札幌 and 函館, each training centre's horses
// run at least three in four of them at the racecourses of its side, and at 東京, 中山, 京都 and 阪神
// the home stables bring three in five of the runners. They travel for the graded races and in
// the summer.
void Checker::stableSides()
{
    const auto share = [](const std::array<qint64, 2>& a) { return a[0] + a[1] > 0 ? 100.0 * double(a[0]) / double(a[0] + a[1]) : 0.0; };
    for (const auto& [year, s] : m_sides) {
        const qint64 starts = s.season[1][0] + s.season[1][1] + s.season[2][0] + s.season[2][1];
        const QString what = QStringLiteral("美浦 %1%, 栗東 %2% of %3 starts outside the summer; in the summer 美浦 %4%, 栗東 %5%; in graded races %6%; the home stables' runners at 東京 %7%, 中山 %8%, 京都 %9%, 阪神 %10%")
                                 .arg(share(s.season[1]), 0, 'f', 0).arg(share(s.season[2]), 0, 'f', 0).arg(starts)
                                 .arg(share(s.summer[1]), 0, 'f', 0).arg(share(s.summer[2]), 0, 'f', 0)
                                 .arg(share({s.graded[1][0] + s.graded[2][0], s.graded[1][1] + s.graded[2][1]}), 0, 'f', 0)
                                 .arg(share(s.course[5]), 0, 'f', 0).arg(share(s.course[6]), 0, 'f', 0).arg(share(s.course[8]), 0, 'f', 0)
                                 .arg(share(s.course[9]), 0, 'f', 0);
        m_report.figures << QStringLiteral("stables at home in %1: %2").arg(year).arg(what);
        const bool home = share(s.season[1]) >= 75 && share(s.season[2]) >= 75
            && std::all_of(std::begin(kMain), std::end(kMain), [&](int jyo) { return share(s.course[std::size_t(jyo)]) >= 60; });
        if (starts >= 10000 && !home)
            fail("stables.home-side", QStringLiteral("%1: %2").arg(year).arg(what));
    }
}

} // namespace jvgen::feedcheck

namespace jvgen::feedcheck {

// A horse keeps a main jockey, who rides most of its runs: over its years of five starts or more
// here, the median share of its most frequent jockey is at least half, and at least two starts in
// five keep the jockey of its start before.
void Checker::mainJockeys()
{
    std::vector<double> shares;
    qint64 starts = 0, kept = 0, gradedStarts = 0, gradedKnown = 0;
    for (const auto& [ketto, runs] : m_runs) {
        std::map<int, std::map<int, int>> byYear; // per year: rides per jockey
        std::set<int> rode;                       // the jockeys who rode it so far
        int before = 0;
        for (const Run& r : runs) {
            if (!r.central || r.key.endsWith(')') || r.jockey <= 0)
                continue;
            if (r.flat && before > 0 && (r.grade == u'A' || r.grade == u'B' || r.grade == u'C')) {
                ++gradedStarts;
                gradedKnown += rode.count(r.jockey);
            }
            rode.insert(r.jockey);
            ++byYear[r.date / 10000][r.jockey];
            starts += before > 0;
            kept += before == r.jockey;
            before = r.jockey;
        }
        for (const auto& [year, jockeys] : byYear) {
            int n = 0, most = 0;
            for (const auto& [jockey, rides] : jockeys) {
                n += rides;
                most = std::max(most, rides);
            }
            if (n >= 5)
                shares.push_back(double(most) / n);
        }
    }
    if (shares.empty() || starts == 0)
        return;
    std::nth_element(shares.begin(), shares.begin() + std::ptrdiff_t(shares.size() / 2), shares.end());
    const double median = shares[shares.size() / 2], keep = double(kept) / double(starts);
    if (median < 0.5 || keep < 0.4)
        fail("people.main-jockey", QStringLiteral("the median share of a horse's most frequent jockey %1 %, starts keeping the last start's jockey %2 %")
                                       .arg(100 * median, 0, 'f', 0).arg(100 * keep, 0, 'f', 1));
    // The better horses keep their riders too: in the graded races most runners that ran before
    // are ridden by a jockey who rode them before.
    const QString graded = QStringLiteral("in the flat graded races %1 % of %2 runners that ran before ridden by a jockey who rode them before")
                               .arg(gradedStarts > 0 ? 100.0 * double(gradedKnown) / double(gradedStarts) : 0.0, 0, 'f', 0).arg(gradedStarts);
    if (gradedStarts >= 100 && gradedKnown * 2 < gradedStarts)
        fail("people.graded-riders", graded);
    // The card's column of this jockey on this horse in the last G1: the runners he rode before;
    // and whether the year's leading jockey rides in it.
    int paired = 0;
    static const Field ketto = SE_RecLayout().field(QStringLiteral("KettoNum")), jockey = SE_RecLayout().field(QStringLiteral("KisyuCode"));
    const int day = m_lastG1.first.left(8).toInt();
    const QByteArray leader = leaders(m_jockeyRides)[day / 10000].second;
    bool leaderRides = false;
    for (const auto& [umaban, line] : m_lastG1.second) {
        const Rec se{line};
        const auto runs = m_runs.find(se.at(ketto).toByteArray());
        const int code = int(num(se.at(jockey)));
        leaderRides = leaderRides || se.at(jockey) == leader;
        paired += runs != m_runs.end() && std::any_of(runs->second.begin(), runs->second.end(), [&](const Run& r) {
            return r.date < day && r.jockey == code && !r.key.endsWith(')');
        });
    }
    m_report.figures << QStringLiteral("main jockeys: of %1 horse-years of five starts or more, the median share of the most frequent jockey %2 %; %3 % of starts keep the last start's jockey; %4; the last G1 (%5): %6 of %7 runners ridden by a jockey who rode them before, the year's leading jockey %8 in it")
                            .arg(shares.size()).arg(100 * median, 0, 'f', 0).arg(100 * keep, 0, 'f', 1).arg(graded)
                            .arg(QString::fromLatin1(m_lastG1.first)).arg(paired).arg(m_lastG1.second.size())
                            .arg(leaderRides ? QStringLiteral("rides") : QStringLiteral("does not ride"));
}

// The year's leading jockeys are in the G1s: over a whole year each of the five leading jockeys
// rides at least 85 % of the flat G1s run on a day he rides (one who rose during the year may
// have stayed at home on the first of them).
void Checker::g1Riders()
{
    std::set<int> years;
    for (const auto& [day, riders] : m_g1s)
        years.insert(day / 10000);
    for (int year : years) {
        const std::vector<std::pair<qint64, QByteArray>> wins = leading(m_jockeyRides, year, 12);
        const std::size_t top = wins.size();
        int g1s = 0, lowest = 100, highest = 0, lowestOnDays = 100;
        std::map<int, int> mounts; // the G1s of 18 runners (by day): the rides of the top twelve
        for (std::size_t k = 0; k < top; ++k) {
            const Rides& r = m_jockeyRides[wins[k].second];
            int rode = 0, onDays = 0;
            for (const auto& [day, riders] : m_g1s) {
                if (day / 10000 != year)
                    continue;
                const bool in = std::find(riders.begin(), riders.end(), wins[k].second) != riders.end();
                g1s += k == 0;
                rode += in;
                onDays += r.days.count(day) > 0;
                if (riders.size() == 18)
                    mounts[day] += in;
            }
            if (k >= 5 || g1s == 0)
                continue;
            lowest = std::min(lowest, 100 * rode / g1s);
            highest = std::max(highest, 100 * rode / g1s);
            if (onDays > 0)
                lowestOnDays = std::min(lowestOnDays, 100 * rode / onDays);
            if (wholeYear(year) && rode * 100 < onDays * 85)
                fail("people.g1-riders", QStringLiteral("%1: %2, the leading jockey no. %3, rode %4 of the %5 G1s run on days he rode")
                                             .arg(year).arg(QString::fromLatin1(wins[k].second)).arg(k + 1).arg(rode).arg(onDays));
        }
        std::vector<int> full;
        for (const auto& [day, n] : mounts)
            full.push_back(n);
        std::sort(full.begin(), full.end());
        m_report.figures << QStringLiteral("G1s of %1: %2, the five leading jockeys rode %3-%4 % of them (at least %5 % of those of the days they rode); in the %6 G1s of 18 runners a median of %7 of the top %8 rode")
                                .arg(year).arg(g1s).arg(lowest).arg(highest).arg(lowestOnDays).arg(full.size())
                                .arg(full.empty() ? 0 : full[full.size() / 2]).arg(top);
    }
}

// The apprentice's allowance as real racing gives it: 3 kg (code 3) up to 30 wins, 2 kg up to 50,
// 1 kg up to 100, none after 100 wins or five years from the licence, by the wins before the
// weekend.
int claimOf(int licence, qint64 wins, int saturday)
{
    if (saturday >= licence + 50000 || wins > 100)
        return 0;
    static const std::pair<int, int> steps[] = {{30, 3}, {50, 2}, {100, 1}};
    for (const auto& [upTo, code] : steps)
        if (wins <= upTo)
            return code;
    return 0;
}

// Jockeys' careers begin and end: the feed's years from a March on each license new jockeys of
// the training centres that spring and see some retire; none rides after his retirement; an
// allowance is claimed as its rule gives it.
void Checker::jockeyCareers()
{
    static const Layout& l = KS_Layout();
    static const Field issued = l.field(QStringLiteral("IssueDate")), del = l.field(QStringLiteral("DelKubun")),
                       delDate = l.field(QStringLiteral("DelDate")), tozai = l.field(QStringLiteral("TozaiCD")),
                       flat = l.field(QStringLiteral("HonZenRuikei3_ChakuKaisuHeichi")), jump = l.field(QStringLiteral("HonZenRuikei3_ChakuKaisuSyogai"));
    std::map<int, int> licensed, retired; // by year
    int claims = 0, over100 = 0, mostWithThree = 0;
    std::set<QByteArray> over100By;
    const int last = m_lastResult / 10000;
    int lastWhole = last;
    while (lastWhole > 0 && !wholeYear(lastWhole))
        --lastWhole;
    for (const auto& [code, line] : m_ks) {
        const Rec r{line};
        if (num(r.at(tozai)) > 2)
            continue; // visitors
        const int licence = int(num(r.at(issued)));
        if (licence / 100 % 100 == 3)
            ++licensed[licence / 10000];
        const auto rides = m_jockeyRides.find(code);
        const QString who = QStringLiteral("KS %1").arg(QString::fromLatin1(code));
        if (r.at(del) == "1") {
            const int gone = int(num(r.at(delDate)));
            ++retired[gone / 10000];
            if (rides != m_jockeyRides.end() && gone > 0 && rides->second.last > gone)
                fail("people.jockey-retirement", QStringLiteral("%1 retired %2, rode %3").arg(who).arg(gone).arg(rides->second.last));
        }
        if (rides == m_jockeyRides.end())
            continue;
        const qint64 career = counts(r.at(flat), 6)[0] + counts(r.at(jump), 6)[0];
        std::vector<int> wins = rides->second.winDays;
        std::sort(wins.begin(), wins.end());
        for (const auto& [saturday, claim] : rides->second.claims) {
            const auto [code, lines] = claim;
            const qint64 before = career - qint64(wins.end() - std::lower_bound(wins.begin(), wins.end(), saturday));
            const int due = claimOf(licence, before, saturday);
            if (saturday / 10000 == lastWhole && code > 0) {
                claims += lines;
                if (before > 100) {
                    over100 += lines;
                    over100By.insert(rides->first);
                }
                if (code == 3)
                    mostWithThree = std::max(mostWithThree, int(before));
            }
            if (code != due)
                fail("people.apprentice-claim", QStringLiteral("%1 licensed %2: code %3 on the weekend of %4 after %5 wins, due %6")
                                                    .arg(who).arg(licence).arg(code).arg(saturday).arg(before).arg(due));
        }
    }
    // The years whose March the feed's results hold, and the whole years.
    QStringList spring, gone;
    for (int year = m_firstResult / 10000; year <= last; ++year) {
        if (m_firstResult <= year * 10000 + 301 && m_lastResult >= year * 10000 + 331) {
            spring << QStringLiteral("%1 %2").arg(year).arg(licensed[year]);
            if (licensed[year] < 2)
                fail("people.licensing", QStringLiteral("%1: %2 jockeys licensed in March").arg(year).arg(licensed[year]));
        }
        if (wholeYear(year)) {
            gone << QStringLiteral("%1 %2").arg(year).arg(retired[year]);
            if (retired[year] == 0)
                fail("people.jockey-retirement", QStringLiteral("%1: no jockey retired").arg(year));
        }
    }
    m_report.figures << QStringLiteral("jockeys licensed in March: %1; retired in the whole years: %2").arg(spring.join(QStringLiteral(", ")), gone.join(QStringLiteral(", ")));
    m_report.figures << QStringLiteral("apprentice's allowances in %1: on %2 runs, of them after more than 100 wins %3 (%4 jockeys); the most wins before a weekend with 3 kg %5")
                            .arg(lastWhole).arg(claims).arg(over100).arg(over100By.size()).arg(mostWithThree);
}

} // namespace jvgen::feedcheck
