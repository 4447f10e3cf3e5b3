#include "rating/past_rows.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "rating/class_levels.h"
#include "rating/eval_helpers.h"
#include "rating/figure_inputs.h"
#include "rating/globals.h"
#include "rating/speed_figures.h"
#include "rating/track_values.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/globals.h"
#include "store/horseindex.h"
#include "store/kako_idx.h"
#include "store/master_util.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QHash>
#include <QVarLengthArray>

#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pastrows {

// Track value A and value B as the row's fields hold them.
struct TrackTexts {
    QByteArray rw, ls;
};

// What one past race gives each of its runners, kept while a PastRowsMemo lives: its race line,
// its track values and what the figures share.
struct PastRace {
    RaceShared figures;
    std::optional<QByteArray> raceLine;
    std::optional<TrackTexts> stored;   // from babaValues
    QString computedFor;                // the course key of `computed`
    std::optional<TrackTexts> computed; // from Calc_Baba_Race
};

} // namespace pastrows

namespace {

using pastrows::PastRace;

const QString kStars = QStringLiteral("**");
const QString kDashes = QStringLiteral("--");

// The runner-line fields of a run, in the order of kRunFieldNames.
namespace rf {
enum Name {
    Year, MonthDay, JyoCD, RaceNum, DataKubun, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6, Kyori,
    TrackCD, KisyuRyakusyo, KisyuCode, Futan, Time, TimeDiff, HaronTimeL3, KakuteiJyuni, NyusenJyuni,
    BaTaijyu, Jyuni2c, Jyuni3c, Jyuni4c, KyakusituKubun, Barei, TozaiCD, IJyoCD, Odds, Ninki, Count
};
} // namespace rf

constexpr const char* kRunFieldNames[rf::Count] = {
    "Year", "MonthDay", "JyoCD", "RaceNum", "DataKubun", "SyubetuCD", "JyokenCD5", "GradeCD", "KigoCD",
    "Ryakusyo6", "Kyori", "TrackCD", "KisyuRyakusyo", "KisyuCode", "Futan", "Time", "TimeDiff",
    "HaronTimeL3", "KakuteiJyuni", "NyusenJyuni", "BaTaijyu", "Jyuni2c", "Jyuni3c", "Jyuni4c",
    "KyakusituKubun", "Barei", "TozaiCD", "IJyoCD", "Odds", "Ninki"};

// The seven race fields a runner line carries from its race line.
constexpr rf::Name kRaceFields[] = {rf::Kyori, rf::TrackCD, rf::SyubetuCD, rf::KigoCD,
                                    rf::Ryakusyo6, rf::JyokenCD5, rf::GradeCD};

template <size_t N>
std::array<Field, N> resolved(const Layout& layout, const char* const (&names)[N])
{
    std::array<Field, N> f;
    for (size_t i = 0; i < N; ++i)
        f[i] = layout.field(QLatin1String(names[i]));
    return f;
}

// The course of a run: Cnv_TrackCD_Short of its track code and distance.
Course runCourse(QByteArrayView TrackCD, QByteArrayView Kyori)
{
    return keptCourse('T', TrackCD, Kyori, [&] { return Cnv_TrackCD_Short(fieldText(TrackCD), fieldText(Kyori)); });
}

// The Shift-JIS form of the texts of the parts, one after another: the parts themselves unless
// one holds other than ASCII.
QByteArray joined(std::initializer_list<QByteArrayView> parts)
{
    QByteArray out;
    for (QByteArrayView p : parts)
        out += sjis::isAscii(p) ? p : QByteArrayView(Cnv_Uni_SJIS(fieldText(p)));
    return out;
}

// One past run's fields, trimmed, viewed in its runner line and, for the race fields taken from
// it, in its race line.
class Run {
public:
    explicit Run(const QByteArray& runnerLine) : m_runner(runnerLine)
    {
        static const auto fields = resolved(SE_Layout(), kRunFieldNames);
        for (int i = 0; i < rf::Count; ++i)
            m_v[i] = trimmedField(m_runner.constData(), m_runner.size(), fields[i]);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    QByteArrayView operator[](rf::Name n) const { return m_v[n]; }
    int num(rf::Name n, int def) const { return numOr(m_v[n], def); }
    QString text(rf::Name n) const { return fieldText(m_v[n]); }

    // The run's race line, read at its first use; empty when missing.
    const QByteArray& raceLine()
    {
        std::optional<QByteArray>& line = m_pastRace ? m_pastRace->raceLine : m_race;
        if (!line)
            line = Fnd_RA_Rec(text(rf::Year), text(rf::MonthDay), text(rf::JyoCD), text(rf::RaceNum));
        return *line;
    }
    // What the run's race keeps for all its runners, to take from and to add to; null: none.
    PastRace* pastRace() const { return m_pastRace; }
    void shareWith(PastRace* race) { m_pastRace = race; }
    // A field of the race line, trimmed.
    QByteArrayView raceField(const char* name)
    {
        return trimmedField(raceLine().constData(), raceLine().size(), RA_Layout().field(QLatin1String(name)));
    }
    void takeFromRace(rf::Name n) { m_v[n] = raceField(kRunFieldNames[n]); }

    FigureFields figureFields() const
    {
        FigureFields f;
        f.Year = m_v[rf::Year], f.MonthDay = m_v[rf::MonthDay], f.JyoCD = m_v[rf::JyoCD], f.RaceNum = m_v[rf::RaceNum];
        f.Time = m_v[rf::Time], f.HaronTimeL3 = m_v[rf::HaronTimeL3], f.NyusenJyuni = m_v[rf::NyusenJyuni];
        f.KakuteiJyuni = m_v[rf::KakuteiJyuni], f.TimeDiff = m_v[rf::TimeDiff], f.Futan = m_v[rf::Futan];
        f.TrackCD = m_v[rf::TrackCD], f.SyubetuCD = m_v[rf::SyubetuCD], f.JyokenCD5 = m_v[rf::JyokenCD5];
        f.GradeCD = m_v[rf::GradeCD], f.KigoCD = m_v[rf::KigoCD], f.Ryakusyo6 = m_v[rf::Ryakusyo6];
        f.shared = m_pastRace ? &m_pastRace->figures : nullptr;
        return f;
    }

private:
    QByteArray m_runner;
    PastRace* m_pastRace = nullptr;
    std::optional<QByteArray> m_race;
    std::array<QByteArrayView, rf::Count> m_v;
};

// The race of a run as one number (yyyymmddjjrr); -1 when its key fields are not plain digits of
// their widths.
qint64 raceKey(const Run& r)
{
    qint64 key = 0;
    for (const auto& [name, width] : {std::pair{rf::Year, 4}, {rf::MonthDay, 4}, {rf::JyoCD, 2}, {rf::RaceNum, 2}}) {
        const QByteArrayView v = r[name];
        if (v.size() != width)
            return -1;
        for (const char c : v) {
            if (c < '0' || c > '9')
                return -1;
            key = key * 10 + (c - '0');
        }
    }
    return key;
}

// The run's fields as texts, for the race card's cells.
struct RunTexts {
    explicit RunTexts(const Run& r)
    {
        for (int i = 0; i < rf::Count; ++i)
            v[i] = r.text(rf::Name(i));
    }
    std::array<QString, rf::Count> v;
    const QString& operator[](rf::Name n) const { return v[n]; }
};

bool isEmptyAny(const Run& r, std::initializer_list<rf::Name> names)
{
    for (rf::Name n : names) {
        if (r[n].isEmpty())
            return true;
    }
    return false;
}

// Whether the run's race fields are to be taken from its race line.
bool needsRaceLine(const Run& r, bool central)
{
    if (!central) {
        const QByteArrayView g = r[rf::GradeCD];
        const bool graded = g == "A" || g == "B" || g == "C" || g == "D";
        return isEmptyAny(r, {rf::Kyori, rf::TrackCD}) || (graded && isEmptyAny(r, {rf::Ryakusyo6, rf::GradeCD}));
    }
    const QByteArrayView joken = r[rf::JyokenCD5];
    const int j = numOr(joken, -1);
    if (joken.isEmpty() || j == 0)
        return true;
    if (j >= 1 && j <= 998)
        return isEmptyAny(r, {rf::Kyori, rf::TrackCD, rf::SyubetuCD, rf::KigoCD});
    if (j >= 999)
        return isEmptyAny(r, {rf::Kyori, rf::TrackCD, rf::SyubetuCD, rf::KigoCD, rf::Ryakusyo6, rf::GradeCD});
    return false;
}

// The markers in place of the figures of a run that was not run: scratched (IJyoCD 1), excluded
// (2, 3), stopped (4). They lie below kFigStars and kFigDashes, under any figure.
constexpr int kFigScratched = INT_MIN + 2;
constexpr int kFigExcluded = INT_MIN + 3;
constexpr int kFigStopped = INT_MIN + 4;

bool isNumber(int figure)
{
    return figure > kFigStopped;
}

int abnormalFigure(QByteArrayView IJyoCD)
{
    if (IJyoCD == "1")
        return kFigScratched;
    if (IJyoCD == "2" || IJyoCD == "3")
        return kFigExcluded;
    if (IJyoCD == "4")
        return kFigStopped;
    return 0;
}

// The text of a figure or marker as a row holds it.
QString markerText(int figure)
{
    switch (figure) {
    case kFigScratched:
        return QStringLiteral("消");
    case kFigExcluded:
        return QStringLiteral("除");
    case kFigStopped:
        return QStringLiteral("止");
    default:
        return figureText(figure);
    }
}

// A track value of the pair (value A at 0, B at 4) as the row's 3-byte field holds it: a value
// outside -99..999 has no 3-byte text, so it counts as missing, as the stored track values hold a
// missing one. The pair's characters are its bytes unless it holds other than ASCII.
QByteArray trackValue(const QByteArray& pair, int at)
{
    const auto valid = [](auto text) {
        int n;
        return numfmt::tryParseInt(text, n) && n >= -99 && n <= 999;
    };
    if (!sjis::isAscii(pair)) {
        const QString v = Cnv_SJIS_Uni(pair).mid(at, 4).trimmed();
        return valid(v) ? Cnv_Uni_SJIS(v) : QByteArrayLiteral("***");
    }
    const QByteArray v = sjis::mid(pair, at, 4).trimmed().toByteArray();
    return valid(v) ? v : QByteArrayLiteral("***");
}

QString spelledMarker(const QString& marker)
{
    if (marker == u"消")
        return QStringLiteral("取消");
    if (marker == u"除")
        return QStringLiteral("除外");
    if (marker == u"止")
        return QStringLiteral("中止");
    return marker;
}

// ---- race-card cell texts, built on Shift-JIS bytes ----

QByteArray padL(const QString& s, int width)
{
    QByteArray v = Trm_Ansi_Both(Cnv_Uni_SJIS(s));
    if (v.size() < width)
        v.prepend(QByteArray(width - v.size(), ' '));
    return v;
}

QByteArray padR(const QString& s, int width)
{
    return Pad_Ansi_Right(Cnv_Uni_SJIS(s), width);
}

// The class label of text 3; GradeCD may already be replaced by the race line's.
QString classLabelText(const RunTexts& r, const QString& date, const QString& ryakusyo3)
{
    QString label;
    if (jyoNumber(r[rf::JyoCD]) < 11) {
        label = Cnv_GradeCD_Short(r[rf::SyubetuCD], r[rf::JyokenCD5], r[rf::GradeCD], r[rf::Ryakusyo6], date);
    } else {
        const QString& g = r[rf::GradeCD];
        if (g == u"A")
            label = ryakusyo3 == u"東京大" ? QStringLiteral("Jpn1") : QStringLiteral("G1");
        else if (g == u"B")
            label = QStringLiteral("Jpn2");
        else if (g == u"C")
            label = QStringLiteral("Jpn3");
        else if (g == u"D")
            label = QStringLiteral("重賞");
        else if (g == u"E")
            label = kDashes;
        else
            label = QStringLiteral("****");
    }
    if (label.isEmpty())
        label = kDashes;
    if (!ryakusyo3.isEmpty())
        return ryakusyo3 + u'(' + label + u')';
    return Cnv_Class_Kyu(r[rf::SyubetuCD], r[rf::JyokenCD5], date);
}

struct CellTexts {
    QString txt1, txt2, txt3;
};

// The three past-run cell texts. marker: the short marker of a scratched, excluded or stopped run
// (its figures then carry it), empty for a run.
CellTexts cellTexts(const RunTexts& r, const QString& courseKey, const PastFigures& fig, const QString& marker,
                    const QString& label)
{
    const QByteArray crlf("\r\n");
    const QString jyoName = Cnv_JyoCD_Name(r[rf::JyoCD]);
    const QString shortName = jyoName == u"中京" ? QStringLiteral("名")
                            : jyoName == u"名古" ? QStringLiteral("古")
                                                 : jyoName.left(1);
    const QByteArray k4 = Cnv_Uni_SJIS(courseKey).left(4);
    const QString& md = r[rf::MonthDay];
    const QString& futan = r[rf::Futan];
    const QString& time = r[rf::Time];
    const QString& l3 = r[rf::HaronTimeL3];
    const bool run = marker.isEmpty();

    auto corner = [&](rf::Name n) { return numOr(r[n], 0) < 1 ? kStars : r[n]; };
    const QString corners = corner(rf::Jyuni2c) + u'-' + corner(rf::Jyuni3c) + u'-' + corner(rf::Jyuni4c);
    const int l3Value = numOr(l3, 0);
    const QString l3Text = l3Value >= 1 && l3Value <= 998 ? l3.left(2) + u'.' + l3.mid(2, 1) : QStringLiteral("**.*");
    const QString weight = numOr(r[rf::BaTaijyu], 0) < 1 ? QString() : r[rf::BaTaijyu] + u'k';
    const QByteArray tail = ") " + Cnv_Uni_SJIS(corners) + ' ' + Cnv_Uni_SJIS(l3Text) + ' ' + Cnv_Uni_SJIS(weight);
    const QByteArray place = run ? padL(r[rf::KakuteiJyuni], 2) : QByteArrayLiteral("--");
    const QByteArray figures = padL(fig.SgIdx, 3) + '(' + padL(fig.RwIdx, 3) + '/' + padL(fig.LsIdx, 3);

    CellTexts t;
    t.txt1 = Cnv_SJIS_Uni(padL(shortName, 2) + k4 + crlf + place + ' ' + padL(fig.SgIdx, 3));
    t.txt2 = Cnv_SJIS_Uni(padL(jyoName, 4) + k4 + ' ' + place + crlf + figures + ')');

    QByteArray line1 = Cnv_Uni_SJIS(md.left(2) + u'.' + md.mid(2, 2)) + padR(jyoName, 4) + k4 + ' ' + padR(label, 15);
    QByteArray line2 = padR(futan.left(2) + u'.' + futan.mid(2, 1), 4) + ' ' + padR(r[rf::KisyuRyakusyo], 8);
    QByteArray line3;
    if (run) {
        const QString timeText = time.left(1) + u'.' + time.mid(1, 2) + u'.' + time.mid(3, 1);
        const int diff = numOr(r[rf::TimeDiff], -10000);
        const QString diffText = diff >= -9999 ? r[rf::TimeDiff] : QStringLiteral("----");
        line2 += ' ' + padR(timeText, 6) + ' ' + padR(diffText, 4) + ' ' + padR(r[rf::KakuteiJyuni], 2)
               + Cnv_Uni_SJIS(QStringLiteral("着"));
        line3 = figures + tail;
    } else {
        line2 += " *.**.* ---- " + Cnv_Uni_SJIS(QStringLiteral("--着"));
        line3 = padL(spelledMarker(marker), 4) + '(' + padL(fig.RwIdx, 2) + '/' + padL(fig.LsIdx, 3) + tail;
    }
    t.txt3 = Cnv_SJIS_Uni(line1 + crlf + line2 + crlf + line3);
    return t;
}

// The row of a run, its Shift-JIS bytes and its text written in place: every field trimmed and
// padded to its width, in the layout's order; a field that holds other than ASCII in the
// Shift-JIS form of its text.
class RowWriter {
public:
    // A field of a run, trimmed already.
    void add(QByteArrayView v)
    {
        if (!sjis::isAscii(v))
            return addBytes(Cnv_Uni_SJIS(fieldText(v)));
        append(v, QStringView());
    }
    // Fields joined into one.
    void add(QByteArrayView a, QByteArrayView b)
    {
        char joined[32];
        if (!sjis::isAscii(a) || !sjis::isAscii(b) || a.size() + b.size() > qsizetype(sizeof joined))
            return addBytes(::joined({a, b}));
        sjis::put(sjis::put(joined, a), b);
        append(QByteArrayView(joined, a.size() + b.size()), QStringView());
    }
    void addCourse(const Course& c)
    {
        qsizetype b, e;
        sjis::trimBounds(c.bytes.constData(), c.bytes.size(), b, e);
        if (b == 0 && e == c.bytes.size() && !sjis::isAscii(c.bytes))
            append(c.bytes, c.text);
        else
            addBytes(c.bytes);
    }
    // Shift-JIS bytes of a text, trimmed here.
    void addBytes(QByteArrayView v)
    {
        qsizetype b, e;
        sjis::trimBounds(v.data(), v.size(), b, e);
        v = v.sliced(b, e - b);
        if (sjis::isAscii(v))
            append(v, QStringView());
        else
            append(v, fieldText(v));
    }
    void addFigure(int figure)
    {
        if (figure == kFigStars || figure == kFigDashes)
            return append(figure == kFigStars ? "**" : "--", QStringView());
        if (figure <= kFigStopped)
            return addBytes(Cnv_Uni_SJIS(markerText(figure)));
        char text[16];
        append(QByteArrayView(text, std::to_chars(text, text + sizeof text, figure).ptr - text), QStringView());
    }
    QByteArray bytes() const
    {
        Q_ASSERT(m_at == m_widths.size());
        return QByteArray(m_bytes.constData(), m_bytes.size());
    }
    QString text() const { return QString(reinterpret_cast<const QChar*>(m_text.constData()), m_text.size()); }

private:
    // A trimmed value and its text (null for ASCII, whose characters are its bytes), padded.
    void append(QByteArrayView v, QStringView text)
    {
        m_bytes.append(v.data(), v.size());
        if (text.isNull()) {
            for (const char c : v)
                m_text.append(char16_t(static_cast<unsigned char>(c)));
        } else {
            m_text.append(text.utf16(), text.size());
        }
        for (qsizetype n = v.size(); n < m_widths[m_at]; ++n) {
            m_bytes.append(' ');
            m_text.append(u' ');
        }
        ++m_at;
    }

    const std::vector<int>& m_widths = KAKO_IDX_Layout().elements();
    size_t m_at = 0;
    QVarLengthArray<char, 256> m_bytes;
    QVarLengthArray<char16_t, 256> m_text;
};

// The track values of a run's race as the row holds them: computed from the race's first three
// (gBbdCmp) or as stored.
pastrows::TrackTexts trackValues(const Run& r, const Course& course, bool central)
{
    const auto texts = [](const QByteArray& pair) {
        return pastrows::TrackTexts{trackValue(pair, 0), trackValue(pair, 4)};
    };
    PastRace* race = r.pastRace();
    if (gBbdCmp && central) {
        if (race && race->computed && race->computedFor == course.key)
            return *race->computed;
        const pastrows::TrackTexts t = texts(Cnv_Uni_SJIS(Calc_Baba_Race(
            r.text(rf::Year), r.text(rf::MonthDay), r.text(rf::JyoCD), r.text(rf::RaceNum), course.key)));
        if (race) {
            race->computedFor = course.key;
            race->computed = t;
        }
        return t;
    }
    if (race && race->stored)
        return *race->stored;
    const pastrows::TrackTexts t =
        texts(babaValues(joined({r[rf::Year], r[rf::MonthDay]}), joined({r[rf::JyoCD]}), r.num(rf::RaceNum, 0)));
    if (race)
        race->stored = t;
    return t;
}

// The figures of a run by its kind: RwIdx and LsIdx, and the track values when they are looked up.
struct RunFigures {
    int rw = kFigStars, ls = kFigStars;
    QByteArray rwBaba, lsBaba;
    std::optional<int> pace;
};

RunFigures rateRun(Run& r, const Course& course, QChar todaySurface, const QString& going)
{
    RunFigures f;
    const FigureFields ff = r.figureFields();
    const int marker = abnormalFigure(r[rf::IJyoCD]);
    const QByteArrayView dk = r[rf::DataKubun];
    if (dk != "7" && dk != "A") {
        if (marker)
            f.rw = marker;
        else if (r.num(rf::Time, 0) < 1)
            f.rw = kFigStars;
        else
            f.rw = rwIdxKai(ff, course);
        return f;
    }
    if (marker) {
        f.rw = marker;
        return f;
    }

    const int jyo = jyoNumber(r[rf::JyoCD]);
    const bool central = isCentralNumber(jyo);
    const pastrows::TrackTexts track = trackValues(r, course, central);
    f.rwBaba = track.rw;
    f.lsBaba = track.ls;

    const auto byStandard = [&] { return rwIdxStd(ff, course, numOr(QByteArrayView(f.rwBaba), -150)); };
    const auto byClass = [&] { return rwIdxCls(ff, course, chuClsBase(ff)); };
    const auto local = [&] { return rwIdxChi(ff, course, chiClsBase(ff)); };
    if (!central) {
        f.rw = gCmpChiIdx ? local() : byStandard();
        if (!gCmpChiIdx && !isNumber(f.rw))
            f.rw = local();
        return f;
    }
    if (course.surface == u'障') {
        f.rw = todaySurface == u'障' ? rwIdxSho(ff) : kFigStars;
    } else if (gCmpChuIdx) {
        f.rw = byClass();
        f.ls = lsIdxCls(ff, course, chuClsBase(ff), going);
    } else {
        f.rw = byStandard();
        if (!isNumber(f.rw) && dk == "7")
            f.rw = byClass();
        if (r.num(rf::HaronTimeL3, 0) >= 1)
            f.ls = lsIdxStd(ff, course, numOr(QByteArrayView(f.lsBaba), -150));
    }
    if (course.surface == todaySurface) {
        const int p =
            runPaceTime(course.surface, timeTenths(r[rf::Time]), r.num(rf::HaronTimeL3, 0), course.distanceText());
        if (p >= -149) // -150: no last three furlongs, or a course too short for the formula
            f.pace = p;
    }
    return f;
}

// SgIdx of a run's figures (markers included) and the figures the row shows beside it.
struct Settled {
    int sg, rw, ls;
};

Settled settle(int rw, int ls, QChar runSurface)
{
    if (!isNumber(rw))
        return {rw, kFigDashes, kFigDashes};
    return {combinedFigure(rw, isNumber(ls) ? ls : -150, runSurface), rw, ls};
}

// spelledSg: the race card's SgIdx of a run that was not run, in place of its marker.
RowWriter buildRow(const Run& r, const Course& course, const Settled& fig, const QString& spelledSg,
                   const RunFigures& rated)
{
    RowWriter row;
    row.add(r[rf::Year], r[rf::MonthDay]);
    for (rf::Name n : {rf::JyoCD, rf::RaceNum, rf::SyubetuCD, rf::JyokenCD5, rf::GradeCD, rf::KigoCD, rf::Ryakusyo6})
        row.add(r[n]);
    row.addCourse(course);
    for (rf::Name n : {rf::TrackCD, rf::KisyuRyakusyo, rf::KisyuCode, rf::Futan, rf::Time, rf::TimeDiff,
                       rf::HaronTimeL3, rf::KakuteiJyuni, rf::NyusenJyuni, rf::BaTaijyu})
        row.add(r[n]);
    if (spelledSg.isEmpty())
        row.addFigure(fig.sg);
    else
        row.addBytes(Cnv_Uni_SJIS(spelledSg));
    row.addFigure(fig.rw);
    row.addFigure(fig.ls);
    for (rf::Name n : {rf::Jyuni2c, rf::Jyuni3c, rf::Jyuni4c, rf::KyakusituKubun, rf::Barei, rf::TozaiCD, rf::IJyoCD,
                       rf::Odds, rf::Ninki})
        row.add(r[n]);
    row.addBytes(rated.rwBaba);
    row.addBytes(rated.lsBaba);
    return row;
}

} // namespace

namespace pastrows {

// What one stored past run gives the runner's rows and aggregates.
struct PastEntry {
    bool found = false; // the horse has a runner line that day
    int corner4 = 0;
    std::optional<int> pace;
    bool makesRow = false; // DataKubun 7, A or B
    int sgIdx = -150;      // for gMaxSgIdx
    QString row;
    std::shared_ptr<PastRow> parsed; // the row's parse, while the memo keeps it
};

// One entry of a horse's race index: its place in the run list (date yyyymmdd and racecourse
// code), its date as a number and, while a PastRowsMemo keeps it, the run rated for each of
// today's surfaces.
struct IndexEntry {
    qsizetype at, size;
    qint64 date;
    std::vector<std::pair<QChar, PastEntry>> rated;
};

// A horse's race index: its run list (Get_URDidx) and the list's entries, newest first.
struct HorseIndex {
    explicit HorseIndex(const QString& KettoNum);
    QString runs;
    std::vector<IndexEntry> entries;

    // The entry's text, viewed in the list.
    QString text(const IndexEntry& e) const { return QString::fromRawData(runs.constData() + e.at, e.size); }
    // The day's runner file of an entry (Mk_SE_Path).
    QString dayFile(const IndexEntry& e) const;
    // The key of the horse's line in that file: the entry's date and KettoNum in Shift-JIS.
    QByteArray runnerKey(const IndexEntry& e, const QByteArray& ketto) const;
};

HorseIndex::HorseIndex(const QString& KettoNum) : runs(Get_URDidx(KettoNum))
{
    for (qsizetype at = 0; at < runs.size(); at += urdidx::EntryLen) {
        const qsizetype size = qMin<qsizetype>(urdidx::EntryLen, runs.size() - at);
        const QString date = QString::fromRawData(runs.constData() + at, qMin<qsizetype>(size, 8));
        entries.push_back({at, size, numfmt::strToInt64Def(date, 0), {}});
    }
}

QString HorseIndex::dayFile(const IndexEntry& e) const
{
    // The runs of many horses lie in the same few files: their paths are kept by entry.
    thread_local QString dataDir;
    thread_local QHash<QString, QString> paths;
    if (dataDir != gDataDir || paths.size() >= 8192) {
        paths.clear();
        dataDir = gDataDir;
    }
    const QString entry = text(e);
    auto it = paths.constFind(entry);
    if (it == paths.cend())
        it = paths.insert(QString(entry.constData(), entry.size()),
                          Mk_SE_Path(entry.left(4), entry.mid(4, 4), entry.mid(8, 2)));
    return *it;
}

QByteArray HorseIndex::runnerKey(const IndexEntry& e, const QByteArray& ketto) const
{
    const QStringView date = QStringView(runs).sliced(e.at, qMin<qsizetype>(e.size, 8));
    QByteArray key(date.size() + ketto.size(), Qt::Uninitialized);
    char* out = key.data();
    for (const QChar c : date) {
        if (c.unicode() >= 0x80)
            return Cnv_Uni_SJIS(date.toString()) + ketto;
        *out++ = char(c.unicode());
    }
    std::memcpy(out, ketto.constData(), size_t(ketto.size()));
    return key;
}

// The past runs rated during a PastRowsMemo, by horse, race-index entry and today's surface, and
// the rows they made, parsed, by the identity of their texts: a row goes from gKakoIdx into the
// window's columns as copies of the one text; dropped when the store changes.
struct Memo {
    quint64 changes = storeChangeCount();
    QHash<QString, HorseIndex> horses;
    QHash<const QChar*, PastRow*> rows;
    // The rows handed out last, by their text's place: those the evaluation of the race reads next.
    std::array<std::pair<const QChar*, PastRow*>, 1024> recent{};
    std::unordered_map<qint64, PastRace> races; // by raceKey

    static size_t recentSlot(const QChar* text) { return (quintptr(text) >> 4) % std::tuple_size_v<decltype(recent)>; }
    void clear()
    {
        horses.clear();
        rows.clear();
        recent.fill({});
        races.clear();
    }
};

} // namespace pastrows

namespace {

using pastrows::PastEntry;
thread_local pastrows::Memo* t_pastMemo = nullptr;

// The run of an entry of the horse's race index, rated for a race on todaySurface; ketto: the
// horse's KettoNum in Shift-JIS. cardRunner >= 0: also the race card's cells of that runner at
// `slot`.
PastEntry ratePastEntry(const QByteArray& ketto, const pastrows::HorseIndex& horse, const pastrows::IndexEntry& entry,
                        QChar todaySurface, int cardRunner, int slot, pastrows::Memo* memo)
{
    PastEntry e;
    const QByteArray line = findRunnerByDayKetto(horse.dayFile(entry), horse.runnerKey(entry, ketto));
    if (line.isEmpty())
        return e;
    e.found = true;
    Run r(line);
    RaceShared* shared = nullptr; // what the run's race shares, while the memo keeps it
    if (const qint64 key = memo ? raceKey(r) : -1; key >= 0) {
        PastRace& race = memo->races[key];
        r.shareWith(&race);
        shared = &race.figures;
    }
    e.corner4 = r.num(rf::Jyuni4c, 0);

    const bool central = isCentralNumber(jyoNumber(r[rf::JyoCD]));
    // A missing race line leaves the runner line's own race fields.
    if (needsRaceLine(r, central) && !r.raceLine().isEmpty()) {
        for (rf::Name n : kRaceFields)
            r.takeFromRace(n);
    }
    const Course course = runCourse(r[rf::TrackCD], r[rf::Kyori]);
    const QString& courseKey = course.key;
    QString going;
    if (central && gCmpChuIdx)
        going = Cnv_BabaCD_Name(fieldText(r.raceField(course.surface == u'芝' ? "SibaBabaCD" : "DirtBabaCD")));

    const RunFigures rated = rateRun(r, course, todaySurface, going);
    e.pace = rated.pace;
    const QByteArrayView dk = r[rf::DataKubun];
    if (dk != "7" && dk != "A" && dk != "B")
        return e;
    e.makesRow = true;
    const Settled fig = settle(rated.rw, rated.ls, course.surface);
    e.sgIdx = isNumber(fig.sg) ? fig.sg : -150;
    QString spelledSg;

    if (cardRunner >= 0) {
        const QString date = r.text(rf::Year) + r.text(rf::MonthDay);
        if (jyoNumber(r[rf::JyoCD]) < 11 && r[rf::JyokenCD5] == "999" && r[rf::GradeCD] == "E"
            && date > u"20190104" && date <= u"20190317" && !r.raceLine().isEmpty())
            r.takeFromRace(rf::GradeCD);
        const RunTexts texts(r);
        const int abnormal = abnormalFigure(r[rf::IJyoCD]);
        const QString marker = abnormal ? markerText(abnormal) : QString();
        const PastFigures shown{markerText(fig.sg), markerText(fig.rw), markerText(fig.ls)};
        const CellTexts t = cellTexts(texts, courseKey, shown, marker,
                                      classLabelText(texts, date, fieldText(r.raceField("Ryakusyo3"))));
        gCardKakoKey[slot][cardRunner] = date + texts[rf::JyoCD] + texts[rf::RaceNum];
        gCardKakoTxt1[slot][cardRunner] = t.txt1;
        gCardKakoTxt2[slot][cardRunner] = t.txt2;
        gCardKakoTxt3[slot][cardRunner] = t.txt3;
        if (!marker.isEmpty())
            spelledSg = spelledMarker(marker);
    }
    const RowWriter row = buildRow(r, course, fig, spelledSg, rated);
    e.row = row.text();
    if (memo) {
        e.parsed = std::make_shared<PastRow>(row.bytes());
        e.parsed->race = shared;
    }
    return e;
}

} // namespace

PastRowsMemo::PastRowsMemo()
{
    if (t_pastMemo)
        return;
    m_memo = std::make_unique<pastrows::Memo>();
    t_pastMemo = m_memo.get();
}

PastRowsMemo::~PastRowsMemo()
{
    if (m_memo)
        t_pastMemo = nullptr;
}

namespace {

// The row's fields, resolved once.
const std::array<Field, PastRow::Count>& rowFields()
{
    static constexpr const char* names[PastRow::Count] = {
        "RaceDate", "JyoCD", "RaceNum", "SyubetuCD", "JyokenCD5", "GradeCD", "KigoCD", "Ryakusyo6", "Dist",
        "TrackCD", "KisyuRyakusyo", "KisyuCode", "Futan", "Time", "TimeDiff", "HaronTimeL3", "KakuteiJyuni",
        "NyusenJyuni", "BaTaijyu", "SgIdx", "RwIdx", "LsIdx", "Jyuni2c", "Jyuni3c", "Jyuni4c", "KyakusituKubun",
        "Barei", "TozaiCD", "IJyoCD", "Odds", "Ninki", "RwBaba", "LsBaba"};
    static const auto fields = resolved(KAKO_IDX_Layout(), names);
    return fields;
}

} // namespace

PastRow::PastRow(const QByteArray& bytes) : m_bytes(bytes)
{
    // The fields are as wide as their places in the layout at most.
    const auto held = [](QByteArrayView v) {
        ShortField f{};
        f.size = qint8(qMin<qsizetype>(v.size(), sizeof f.text));
        sjis::put(f.text, v.first(f.size));
        return f;
    };
    day = dayNumber(field(RaceDate));
    const QByteArrayView dist6 = raw(Dist);
    surface = held(sjis::mid(dist6, 0, 2));
    dist = numOr(sjis::trimmed(sjis::mid(dist6, 2, 4)), 0);
    jyoCD = held(field(JyoCD));
    jyokenCD5 = held(field(JyokenCD5));
    jyo = numOr(jyoCD.view(), 0);
    nyusen = number(NyusenJyuni, 0);
    sgIdx = number(SgIdx, -150);
    weight = number(BaTaijyu, 0);
    rwBaba = number(RwBaba, -100);
    lsBaba = number(LsBaba, -100);
}

QByteArrayView PastRow::raw(Name n) const
{
    return fieldBytes(m_bytes, rowFields()[n]);
}

QByteArrayView PastRow::field(Name n) const
{
    return trimmedField(m_bytes.constData(), m_bytes.size(), rowFields()[n]);
}

QString PastRow::text(Name n) const
{
    return fieldText(field(n));
}

int PastRow::number(Name n, int def) const
{
    return numOr(field(n), def);
}

PastRow* keptPastRow(const QString& row)
{
    if (!t_pastMemo)
        return nullptr;
    // A kept text is held by the memo: no other text lives at its place meanwhile.
    const QChar* text = row.constData();
    if (const auto& [place, parsed] = t_pastMemo->recent[t_pastMemo->recentSlot(text)]; place == text)
        return parsed;
    const auto it = t_pastMemo->rows.constFind(text);
    return it == t_pastMemo->rows.cend() ? nullptr : *it;
}

int combinedFigure(int RwIdx, int LsIdx, QChar runSurface)
{
    if (RwIdx < -149)
        return kFigStars;
    if (!gCmpChuIdx && RwIdx < LsIdx)
        return runSurface == u'ダ' || LsIdx - RwIdx < 5 ? Rnd_Float((RwIdx + LsIdx) / 2.0) : RwIdx + 2;
    return RwIdx;
}

PastFigures settlePastFigures(const QString& RwIdx, const QString& LsIdx, QChar runSurface)
{
    int rw;
    if (!numfmt::tryParseInt(RwIdx, rw))
        return {RwIdx, kDashes, kDashes};
    return {figureText(combinedFigure(rw, numOr(LsIdx, -150), runSurface)), RwIdx, LsIdx};
}

void Mk_Kako_Idx(const QString& WindowId, const QString& Year, const QString& MonthDay, int RunnerIndex,
                 const QString& GradeCD, const QString& JyokenCD5, const QString& SyubetuCD,
                 const QString& CourseKey, const QString& KettoNum, const QString& RaceNum, const QString& JyoCD)
{
    Q_UNUSED(GradeCD);
    Q_UNUSED(JyokenCD5);
    Q_UNUSED(SyubetuCD);
    Q_UNUSED(RaceNum);
    Q_UNUSED(JyoCD);
    gAvgJyuni4c = 0;
    gMaxSgIdx = -150;
    gAvgPaceTime = 0;
    gKakoIdx = QStringList(kKakoSlots);
    const QChar todaySurface = courseSurface(CourseKey);

    // The race card's cells of this runner; null for another window or a runner outside the arrays.
    const int runner = RunnerIndex - 1;
    const bool card = WindowId == u"frmMain" && runner >= 0
                   && gCardKakoKey.size() == kKakoSlots && runner < gCardKakoKey[0].size();
    if (card) {
        for (QList<QStringList>* cells : {&gCardKakoKey, &gCardKakoTxt1, &gCardKakoTxt2, &gCardKakoTxt3}) {
            for (QStringList& slot : *cells) {
                if (runner < slot.size())
                    slot[runner].clear();
            }
        }
    }

    // The race card's rows carry cell texts: they are always rated anew.
    pastrows::Memo* memo = card ? nullptr : t_pastMemo;
    if (memo && memo->changes != storeChangeCount()) {
        memo->clear();
        memo->changes = storeChangeCount();
    }
    // A horse runs many times in a run: its race index is read once.
    std::optional<pastrows::HorseIndex> own;
    pastrows::HorseIndex* horse;
    if (memo) {
        auto kept = memo->horses.find(KettoNum);
        if (kept == memo->horses.end())
            kept = memo->horses.insert(KettoNum, pastrows::HorseIndex(KettoNum));
        horse = &*kept;
    } else {
        horse = &own.emplace(KettoNum);
    }
    const qint64 today = numfmt::strToInt64Def(Year + MonthDay, 0);
    const QByteArray ketto = Cnv_Uni_SJIS(KettoNum);
    int cornerSum = 0, cornerCount = 0, paceSum = 0, paceCount = 0;
    int slot = 0;
    for (pastrows::IndexEntry& entry : horse->entries) {
        if (slot >= kKakoSlots)
            break;
        if (entry.date >= today)
            continue;
        const PastEntry* rated;
        PastEntry fresh;
        if (memo) {
            auto kept = std::find_if(entry.rated.begin(), entry.rated.end(),
                                     [&](const auto& r) { return r.first == todaySurface; });
            if (kept == entry.rated.end()) {
                PastEntry made = ratePastEntry(ketto, *horse, entry, todaySurface, -1, slot, memo);
                kept = entry.rated.insert(entry.rated.end(), {todaySurface, std::move(made)});
                if (const PastEntry& made = kept->second; made.makesRow)
                    memo->rows.insert(made.row.constData(), made.parsed.get());
            }
            rated = &kept->second;
        } else {
            fresh = ratePastEntry(ketto, *horse, entry, todaySurface, card ? runner : -1, slot, nullptr);
            rated = &fresh;
        }
        if (!rated->found)
            continue;
        if (rated->corner4 > 0) {
            cornerSum += rated->corner4;
            ++cornerCount;
        }
        if (rated->pace) {
            paceSum += *rated->pace;
            ++paceCount;
        }
        if (!rated->makesRow)
            continue;
        gMaxSgIdx = qMax(gMaxSgIdx, rated->sgIdx);
        gKakoIdx[slot++] = rated->row;
        if (memo)
            memo->recent[memo->recentSlot(rated->row.constData())] = {rated->row.constData(), rated->parsed.get()};
    }
    if (cornerCount > 0)
        gAvgJyuni4c = float(double(cornerSum) / cornerCount);
    if (paceCount > 0)
        gAvgPaceTime = Rnd_Float(double(paceSum) / paceCount);
}
