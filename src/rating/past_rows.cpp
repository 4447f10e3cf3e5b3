#include "rating/past_rows.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "rating/figure_inputs.h"
#include "rating/globals.h"
#include "rating/speed_figures.h"
#include "rating/track_values.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/horseindex.h"
#include "store/kako_idx.h"
#include "store/master_util.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QHash>

#include <array>
#include <optional>

namespace {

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

// One past run's fields, trimmed.
struct Run {
    std::array<QString, rf::Count> v;
    QString& operator[](rf::Name n) { return v[n]; }
    const QString& operator[](rf::Name n) const { return v[n]; }
};

Run readRun(const QByteArray& line)
{
    static const std::array<Field, rf::Count> fields = [] {
        std::array<Field, rf::Count> f;
        for (int i = 0; i < rf::Count; ++i)
            f[i] = SE_Layout().field(QLatin1String(kRunFieldNames[i]));
        return f;
    }();
    Run r;
    for (int i = 0; i < rf::Count; ++i) {
        const QByteArrayView v = trimmedField(line.constData(), line.size(), fields[i]);
        r.v[i] = cp932::decode(v.data(), v.size());
    }
    return r;
}

QString raceField(const QByteArray& ra, const char* name)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_RA_FieldA(ra, QLatin1String(name))));
}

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
        const QString& g = r[rf::GradeCD];
        const bool graded = g == u"A" || g == u"B" || g == u"C" || g == u"D";
        return isEmptyAny(r, {rf::Kyori, rf::TrackCD}) || (graded && isEmptyAny(r, {rf::Ryakusyo6, rf::GradeCD}));
    }
    const QString& joken = r[rf::JyokenCD5];
    const int j = numOr(joken, -1);
    if (joken.isEmpty() || j == 0)
        return true;
    if (j >= 1 && j <= 998)
        return isEmptyAny(r, {rf::Kyori, rf::TrackCD, rf::SyubetuCD, rf::KigoCD});
    if (j >= 999)
        return isEmptyAny(r, {rf::Kyori, rf::TrackCD, rf::SyubetuCD, rf::KigoCD, rf::Ryakusyo6, rf::GradeCD});
    return false;
}

bool isNumber(const QString& s)
{
    int v;
    return numfmt::tryParseInt(s, v);
}

// A track value as the row's 3-byte field holds it: a value outside -99..999 has no 3-byte text,
// so it counts as missing, as the stored track values hold a missing one.
QString trackValue(const QString& v)
{
    int n;
    return numfmt::tryParseInt(v, n) && n >= -99 && n <= 999 ? v : QStringLiteral("***");
}

// The short marker of a scratched (1), excluded (2, 3) or stopped (4) run; empty for a run.
QString abnormalMarker(const QString& IJyoCD)
{
    if (IJyoCD == u"1")
        return QStringLiteral("消");
    if (IJyoCD == u"2" || IJyoCD == u"3")
        return QStringLiteral("除");
    if (IJyoCD == u"4")
        return QStringLiteral("止");
    return QString();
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
QString classLabelText(const Run& r, const QString& date, const QString& ryakusyo3)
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
CellTexts cellTexts(const Run& r, const QString& courseKey, const PastFigures& fig, const QString& marker,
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

// The row of a run: every field trimmed and padded to its width, in the layout's order.
QString buildRow(const Run& r, const QString& courseKey, const PastFigures& fig, const QString& rwBaba,
                 const QString& lsBaba)
{
    const QString values[] = {
        r[rf::Year] + r[rf::MonthDay], r[rf::JyoCD], r[rf::RaceNum], r[rf::SyubetuCD], r[rf::JyokenCD5],
        r[rf::GradeCD], r[rf::KigoCD], r[rf::Ryakusyo6], courseKey, r[rf::TrackCD], r[rf::KisyuRyakusyo],
        r[rf::KisyuCode], r[rf::Futan], r[rf::Time], r[rf::TimeDiff], r[rf::HaronTimeL3], r[rf::KakuteiJyuni],
        r[rf::NyusenJyuni], r[rf::BaTaijyu], fig.SgIdx, fig.RwIdx, fig.LsIdx, r[rf::Jyuni2c], r[rf::Jyuni3c],
        r[rf::Jyuni4c], r[rf::KyakusituKubun], r[rf::Barei], r[rf::TozaiCD], r[rf::IJyoCD], r[rf::Odds],
        r[rf::Ninki], rwBaba, lsBaba};
    const std::vector<int>& widths = KAKO_IDX_Layout().elements();
    Q_ASSERT(widths.size() == std::size(values));
    QByteArray row;
    row.reserve(KAKO_IDX_Layout().lineLen());
    for (size_t i = 0; i < widths.size(); ++i) {
        const QByteArray v = Cnv_Uni_SJIS(values[i]);
        sjis::appendPadded(row, v.constData(), v.size(), widths[i]);
    }
    return Cnv_SJIS_Uni(row);
}

// The figures of a run by its kind: RwIdx and LsIdx, and the track values when they are looked up.
struct RunFigures {
    QString rw, ls;
    QString rwBaba, lsBaba;
    std::optional<int> pace;
};

RunFigures rateRun(const Run& r, const QString& courseKey, QChar todaySurface, const QString& going)
{
    RunFigures f;
    f.ls = kStars;
    const QString marker = abnormalMarker(r[rf::IJyoCD]);
    const QString& dk = r[rf::DataKubun];
    if (dk != u"7" && dk != u"A") {
        if (!marker.isEmpty())
            f.rw = marker;
        else if (numOr(r[rf::Time], 0) < 1)
            f.rw = kStars;
        else
            f.rw = Calc_RwIdx_Kai(r[rf::JyoCD], courseKey, r[rf::Futan], r[rf::KakuteiJyuni], r[rf::TimeDiff],
                                  r[rf::GradeCD], r[rf::JyokenCD5]);
        return f;
    }
    if (!marker.isEmpty()) {
        f.rw = marker;
        return f;
    }

    const QString& jyo = r[rf::JyoCD];
    const bool central = isCentral(jyo);
    const QString values = gBbdCmp && central
                             ? Calc_Baba_Race(r[rf::Year], r[rf::MonthDay], jyo, r[rf::RaceNum], courseKey)
                             : Get_Baba_Val(r[rf::Year] + r[rf::MonthDay], jyo, r[rf::RaceNum], courseKey);
    f.rwBaba = trackValue(values.left(4).trimmed());
    f.lsBaba = trackValue(values.mid(4, 4).trimmed());

    auto byStandard = [&] {
        return Calc_RwIdx_Std(jyo, courseKey, r[rf::Time], r[rf::Futan], r[rf::JyokenCD5], r[rf::KigoCD], f.rwBaba);
    };
    auto byClass = [&] {
        return Calc_RwIdx_Cls(r[rf::Year], r[rf::MonthDay], jyo, r[rf::RaceNum], courseKey, r[rf::Time],
                              r[rf::NyusenJyuni], r[rf::TimeDiff], r[rf::Futan], r[rf::TrackCD], r[rf::SyubetuCD],
                              r[rf::JyokenCD5], r[rf::GradeCD], r[rf::KigoCD], r[rf::Ryakusyo6]);
    };
    auto local = [&] {
        return Calc_RwIdx_Chi(r[rf::Year], r[rf::MonthDay], jyo, r[rf::RaceNum], r[rf::Time], courseKey,
                              r[rf::Futan], r[rf::SyubetuCD], r[rf::JyokenCD5], r[rf::GradeCD], r[rf::KigoCD],
                              r[rf::Ryakusyo6]);
    };
    const QChar surface = courseSurface(courseKey);
    if (!central) {
        f.rw = gCmpChiIdx ? local() : byStandard();
        if (!gCmpChiIdx && !isNumber(f.rw))
            f.rw = local();
        return f;
    }
    if (surface == u'障') {
        if (todaySurface == u'障')
            f.rw = Calc_RwIdx_Sho(r[rf::Year], r[rf::MonthDay], jyo, r[rf::RaceNum], r[rf::Time], courseKey,
                                  r[rf::Futan], r[rf::SyubetuCD], r[rf::JyokenCD5], r[rf::GradeCD], r[rf::KigoCD],
                                  r[rf::Ryakusyo6]);
        else
            f.rw = kStars;
    } else if (gCmpChuIdx) {
        f.rw = byClass();
        f.ls = Calc_LsIdx_Cls(r[rf::Year], r[rf::MonthDay], jyo, r[rf::RaceNum], courseKey, r[rf::Time],
                              r[rf::HaronTimeL3], r[rf::NyusenJyuni], r[rf::TimeDiff], r[rf::Futan], r[rf::TrackCD],
                              r[rf::SyubetuCD], r[rf::JyokenCD5], r[rf::GradeCD], r[rf::KigoCD], r[rf::Ryakusyo6],
                              going);
    } else {
        f.rw = byStandard();
        if (!isNumber(f.rw) && r[rf::DataKubun] == u"7")
            f.rw = byClass();
        if (numOr(r[rf::HaronTimeL3], 0) >= 1)
            f.ls = Calc_LsIdx_Std(jyo, courseKey, r[rf::Time], r[rf::HaronTimeL3], r[rf::Futan], r[rf::TimeDiff],
                                  r[rf::JyokenCD5], r[rf::KigoCD], f.lsBaba);
    }
    if (surface == todaySurface) {
        const QString p = Calc_PaceTime_Baba(r[rf::Year], r[rf::MonthDay], jyo, r[rf::RaceNum], courseKey,
                                             r[rf::Time], r[rf::HaronTimeL3]);
        int v;
        if (numfmt::tryParseInt(p, v) && v >= -149)
            f.pace = v;
    }
    return f;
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
};

// The past runs rated during a PastRowsMemo, by horse, run and today's surface; dropped when the
// store changes.
struct Memo {
    quint64 changes = storeChangeCount();
    QHash<QString, PastEntry> entries;
    QHash<QString, PastRow> rows; // of the entries
    QHash<QString, QString> runLists; // Get_URDidx by horse
};

} // namespace pastrows

namespace {

using pastrows::PastEntry;
thread_local pastrows::Memo* t_pastMemo = nullptr;

// The runs of the entry (date yyyymmdd and racecourse code) of the horse's race index, rated for a
// race on todaySurface. cardRunner >= 0: also the race card's cells of that runner at `slot`.
PastEntry ratePastEntry(const QString& KettoNum, const QString& entry, QChar todaySurface, int cardRunner, int slot)
{
    PastEntry e;
    const QByteArray line = Fnd_SE_RecByDayKetto(entry.left(4), entry.mid(4, 4), entry.mid(8, 2), KettoNum);
    if (line.isEmpty())
        return e;
    e.found = true;
    Run r = readRun(line);
    e.corner4 = numOr(r[rf::Jyuni4c], 0);

    const bool central = isCentral(r[rf::JyoCD]);
    std::optional<QByteArray> raceLine;
    auto race = [&]() -> const QByteArray& {
        if (!raceLine)
            raceLine = Fnd_RA_Rec(r[rf::Year], r[rf::MonthDay], r[rf::JyoCD], r[rf::RaceNum]);
        return *raceLine;
    };
    // A missing race line leaves the runner line's own race fields.
    if (needsRaceLine(r, central) && !race().isEmpty()) {
        for (rf::Name n : kRaceFields)
            r[n] = raceField(race(), kRunFieldNames[n]);
    }
    const QString courseKey = Cnv_TrackCD_Short(r[rf::TrackCD], r[rf::Kyori]);
    const QChar runSurface = courseSurface(courseKey);
    QString going;
    if (central && gCmpChuIdx)
        going = Cnv_BabaCD_Name(raceField(race(), runSurface == u'芝' ? "SibaBabaCD" : "DirtBabaCD"));

    const RunFigures rated = rateRun(r, courseKey, todaySurface, going);
    e.pace = rated.pace;
    const QString& dk = r[rf::DataKubun];
    if (dk != u"7" && dk != u"A" && dk != u"B")
        return e;
    e.makesRow = true;
    PastFigures fig = settlePastFigures(rated.rw, rated.ls, runSurface);
    e.sgIdx = numOr(fig.SgIdx, -150);

    if (cardRunner >= 0) {
        const QString date = r[rf::Year] + r[rf::MonthDay];
        if (jyoNumber(r[rf::JyoCD]) < 11 && r[rf::JyokenCD5] == u"999" && r[rf::GradeCD] == u"E"
            && date > u"20190104" && date <= u"20190317" && !race().isEmpty())
            r[rf::GradeCD] = raceField(race(), "GradeCD");
        const QString marker = abnormalMarker(r[rf::IJyoCD]);
        const CellTexts t = cellTexts(r, courseKey, fig, marker, classLabelText(r, date, raceField(race(), "Ryakusyo3")));
        gCardKakoKey[slot][cardRunner] = date + r[rf::JyoCD] + r[rf::RaceNum];
        gCardKakoTxt1[slot][cardRunner] = t.txt1;
        gCardKakoTxt2[slot][cardRunner] = t.txt2;
        gCardKakoTxt3[slot][cardRunner] = t.txt3;
        if (!marker.isEmpty())
            fig.SgIdx = spelledMarker(marker);
    }
    e.row = buildRow(r, courseKey, fig, rated.rwBaba, rated.lsBaba);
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
    static const std::array<Field, PastRow::Count> fields = [] {
        static constexpr const char* names[PastRow::Count] = {
            "RaceDate", "JyoCD", "RaceNum", "SyubetuCD", "JyokenCD5", "GradeCD", "KigoCD", "Ryakusyo6", "Dist",
            "TrackCD", "KisyuRyakusyo", "KisyuCode", "Futan", "Time", "TimeDiff", "HaronTimeL3", "KakuteiJyuni",
            "NyusenJyuni", "BaTaijyu", "SgIdx", "RwIdx", "LsIdx", "Jyuni2c", "Jyuni3c", "Jyuni4c", "KyakusituKubun",
            "Barei", "TozaiCD", "IJyoCD", "Odds", "Ninki", "RwBaba", "LsBaba"};
        std::array<Field, PastRow::Count> f;
        for (int i = 0; i < PastRow::Count; ++i)
            f[i] = KAKO_IDX_Layout().field(QLatin1String(names[i]));
        return f;
    }();
    return fields;
}

} // namespace

PastRow::PastRow(const QByteArray& bytes) : m_bytes(bytes)
{
    day = dayNumber(field(RaceDate));
    const QByteArrayView dist6 = raw(Dist);
    surface = sjis::mid(dist6, 0, 2);
    dist = numOr(sjis::trimmed(sjis::mid(dist6, 2, 4)), 0);
    jyo = number(JyoCD, 0);
    nyusen = number(NyusenJyuni, 0);
    sgIdx = number(SgIdx, -150);
    weight = number(BaTaijyu, 0);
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
    const QByteArrayView v = field(n);
    return cp932::decode(v.data(), v.size());
}

int PastRow::number(Name n, int def) const
{
    return numOr(field(n), def);
}

PastRow* keptPastRow(const QString& row)
{
    if (!t_pastMemo)
        return nullptr;
    const auto it = t_pastMemo->rows.find(row);
    return it == t_pastMemo->rows.end() ? nullptr : &*it;
}

PastFigures settlePastFigures(const QString& RwIdx, const QString& LsIdx, QChar runSurface)
{
    PastFigures f{QString(), RwIdx, LsIdx};
    const int s = numOr(RwIdx, -150);
    const int r = numOr(LsIdx, -150);
    int sg = s;
    if (s < -149)
        f.SgIdx = kStars;
    else if (!gCmpChuIdx && s < r) {
        if (runSurface == u'ダ' || r - s < 5)
            sg = Rnd_Float((s + r) / 2.0);
        else
            sg = s + 2;
    }
    if (f.SgIdx.isEmpty())
        f.SgIdx = QString::number(sg);
    if (!isNumber(RwIdx)) {
        f.SgIdx = RwIdx;
        f.RwIdx = kDashes;
        f.LsIdx = kDashes;
    }
    return f;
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
        memo->entries.clear();
        memo->rows.clear();
        memo->runLists.clear();
        memo->changes = storeChangeCount();
    }
    // A horse runs many times in a run: its race index is read once.
    const QString runs = !memo ? Get_URDidx(KettoNum)
                         : memo->runLists.contains(KettoNum)
                             ? memo->runLists.value(KettoNum)
                             : *memo->runLists.insert(KettoNum, Get_URDidx(KettoNum));
    const qint64 today = numfmt::strToInt64Def(Year + MonthDay, 0);
    int cornerSum = 0, cornerCount = 0, paceSum = 0, paceCount = 0;
    int slot = 0;
    for (qsizetype at = 0; at < runs.size() && slot < kKakoSlots; at += urdidx::EntryLen) {
        const QString entry = runs.mid(at, urdidx::EntryLen);
        if (numfmt::strToInt64Def(entry.left(8), 0) >= today)
            continue;
        PastEntry rated;
        if (memo) {
            const QString key = KettoNum + entry + todaySurface;
            auto kept = memo->entries.constFind(key);
            if (kept == memo->entries.cend()) {
                kept = memo->entries.insert(key, ratePastEntry(KettoNum, entry, todaySurface, -1, slot));
                // The same run rated for the other surface often makes the same row: its facts stay.
                if (kept->makesRow && !memo->rows.contains(kept->row))
                    memo->rows.insert(kept->row, PastRow(Cnv_Uni_SJIS(kept->row)));
            }
            rated = *kept;
        } else {
            rated = ratePastEntry(KettoNum, entry, todaySurface, card ? runner : -1, slot);
        }
        if (!rated.found)
            continue;
        if (rated.corner4 > 0) {
            cornerSum += rated.corner4;
            ++cornerCount;
        }
        if (rated.pace) {
            paceSum += *rated.pace;
            ++paceCount;
        }
        if (!rated.makesRow)
            continue;
        gMaxSgIdx = qMax(gMaxSgIdx, rated.sgIdx);
        gKakoIdx[slot++] = rated.row;
    }
    if (cornerCount > 0)
        gAvgJyuni4c = float(double(cornerSum) / cornerCount);
    if (paceCount > 0)
        gAvgPaceTime = Rnd_Float(double(paceSum) / paceCount);
}
