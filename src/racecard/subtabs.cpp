// What the sub tabs share, the results-by-condition frame and the change information.
#include "racecard/subtabs.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "platform/vclcolor.h"
#include "racecard/subtabs_util.h"
#include "store/code_tables.h"
#include "store/person.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/toku.h"

using subtabs::sjisMid;
using subtabs::text;

namespace {

// Spaces are trimmed first, and any text that is not a number counts as 0.
int tabInt(const QString& s)
{
    return numfmt::strToIntDef(s.trimmed(), 0);
}

// Only these two words count as a scratch; "中止" does not.
bool isScratched(const QString& odds)
{
    return odds == u"取消" || odds == u"除外";
}

} // namespace

int Sub_Row_Height(const QString& colmode)
{
    // Any other colmode, including an empty one, gives the taller row.
    return colmode == u"1" || colmode == u"2" || colmode == u"3" ? 25 : 38;
}

void Copy_Shared_Block(StringGridModel& Sub, const StringGridModel& Uma, int r)
{
    // Column 2 (the PC mark) is skipped because Sub_Cell_Style reads it from the runner grid when
    // the cell is painted. Sub must already have row r.
    for (int c = 0; c < 12; ++c)
        if (c != 2)
            Sub.setCells(c, r, Uma.Cells(c, r).trimmed());
}

QString Cnt_Change_Uma(const StringGridModel& Uma)
{
    // A change is counted when column 8 or column 11 holds any text at all. The result is the two
    // counts, each padded to two by Pad_SJIS_Right, and Mk_Change_Info reads them back with
    // left(2) and mid(2, 2).
    int cancels = 0, changes = 0;
    for (int r = 1; r < Uma.RowCount(); ++r) {
        if (isScratched(Uma.Cells(16, r).trimmed()))
            ++cancels;
        if (!Uma.Cells(8, r).isEmpty() || !Uma.Cells(11, r).isEmpty())
            ++changes;
    }
    return Pad_SJIS_Right(QString::number(cancels), 2) + Pad_SJIS_Right(QString::number(changes), 2);
}

// ---- 各成績 ----

namespace {

JokenHeaders jokenHeaders(const QString& course, const QString& surface, const QString& distance,
                          const QString& direction)
{
    JokenHeaders h;
    h.text[0] = course + surface + distance + QStringLiteral("m");
    h.text[1] = course + surface;
    h.text[2] = surface + distance + QStringLiteral("m");
    h.text[3] = surface + QStringLiteral("成績");
    h.text[4] = direction;
    h.text[5] = surface + QStringLiteral("道悪");
    // Obstacle races hide the direction header; an unknown surface still builds every text, with
    // the surface part empty.
    h.hideDirection = surface == u"障";
    return h;
}

// Bytes 17 and 19-21 (or 24 and 26-28) of a condition cell: a rate in thousandths, 0 when none.
int rateAt(const QByteArray& b, int point)
{
    return numfmt::strToIntDef(b.mid(point - 2, 1) + b.mid(point, 3), 0);
}

} // namespace

JokenHeaders Mk_Joken_Headers(const QString& course, const QString& TrackCD, const QString& Kyori)
{
    // For example, TrackCD "17" gives "芝" and "芝右回り". Codes outside every range leave both the
    // surface and the direction empty.
    const int t = tabInt(TrackCD);
    QString surface, direction;
    if (t >= 10 && t <= 22)
        surface = QStringLiteral("芝");
    else if (t >= 23 && t <= 29)
        surface = QStringLiteral("ダ");
    else if (t >= 51 && t <= 59)
        surface = QStringLiteral("障");
    if (t == 10)
        direction = QStringLiteral("芝直線");
    else if (t >= 11 && t <= 16)
        direction = QStringLiteral("芝左回り");
    else if (t >= 17 && t <= 22)
        direction = QStringLiteral("芝右回り");
    else if (t == 23 || t == 25 || t == 27)
        direction = QStringLiteral("ダ左回り");
    else if (t == 24 || t == 26 || t == 28)
        direction = QStringLiteral("ダ右回り");
    else if (t == 29)
        direction = QStringLiteral("ダ直線");
    return jokenHeaders(course, surface, Kyori.trimmed(), direction);
}

JokenHeaders Mk_Joken_Headers_ChiGrd(const QString& course, const QString& crs)
{
    // The surface and distance are cut from byte positions of the course label: bytes 7-10 for ダ,
    // bytes 3-6 otherwise.
    const QString surface = sjisMid(crs, 1, 2);
    const QString distance = surface == u"ダ" ? sjisMid(crs, 7, 4) : sjisMid(crs, 3, 4);
    static const QStringList leftHanded = {QStringLiteral("盛岡"), QStringLiteral("浦和"), QStringLiteral("船橋"),
                                           QStringLiteral("川崎"), QStringLiteral("中チ")};
    // Only the five listed courses are left-handed; any other course, including an empty one, is
    // right-handed.
    const QString direction = surface + (leftHanded.contains(course) ? QStringLiteral("左回り") : QStringLiteral("右回り"));
    return jokenHeaders(course, surface, distance, direction);
}

JokenHeaders Fill_Joken_List(StringGridModel& Sub, const StringGridModel& Uma, const SubTabRace& Race)
{
    // Sub is sized from Uma so that each row index means the same runner in both grids, which
    // Copy_Shared_Block relies on.
    Sub.setRowCount(Uma.RowCount());
    const QString course = Cnv_JyoCD_Name(Race.key.JyoCD);
    JokenHeaders h;
    // The branches are tried in this order: the local course label, then the stored TK record,
    // then the stored race record.
    if (Race.chiGrd) {
        h = Mk_Joken_Headers_ChiGrd(course, Race.crs);
    } else if (Race.toku) {
        const QByteArray tk = Fnd_TK_Rec(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, Race.key.RaceNum);
        h = Mk_Joken_Headers(course, text(Get_TK_FieldA(tk, QStringLiteral("TrackCD"), 0)),
                             text(Get_TK_FieldA(tk, QStringLiteral("Kyori"), 0)));
    } else {
        const QByteArray ra = Fnd_RA_Rec(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, Race.key.RaceNum);
        h = Mk_Joken_Headers(course, text(Get_RA_FieldA(ra, QStringLiteral("TrackCD"))),
                             text(Get_RA_FieldA(ra, QStringLiteral("Kyori"))));
    }
    // The six header texts go into columns 14-19 of row 0.
    for (int c = 0; c < 6; ++c)
        Sub.setCells(14 + c, 0, h.text[c]);
    for (int r = 1; r < Sub.RowCount(); ++r) {
        Copy_Shared_Block(Sub, Uma, r);
        Sub.setCells(20, r, Uma.Cells(42, r).trimmed());
    }
    return h;
}

QColor Joken_Cell_Brush(const QString& text, int renRate, int fukRate)
{
    // The rate offsets are Shift-JIS byte positions, so the text is encoded before rateAt cuts it.
    // A rate of 0 never colours, even against a threshold of 0, and the first rate wins when both
    // qualify.
    const QByteArray b = cp932::encode(text);
    const int ren = rateAt(b, 18), fuk = rateAt(b, 25);
    if (ren > 0 && ren >= renRate)
        return vclColor(0x00FFFF);
    if (fuk > 0 && fuk >= fukRate)
        return vclColor(0xEBCE87);
    return QColor();
}

// ---- 変更情報 ----

namespace {

// "hh：mm" of an hhmm text.
QString tabPostTime(const QString& hhmm)
{
    // For example, "1540" gives "15：40" with a full-width colon.
    return hhmm.left(2) + QStringLiteral("：") + hhmm.mid(2, 2);
}

QString trackSuffix(int track)
{
    if (track == 12 || track == 16 || track == 18 || track == 22)
        return QStringLiteral("外");
    if (track == 10 || track == 29)
        return QStringLiteral("直");
    return QString();
}

// A weight carried in tenths as "55.0".
QString tabWeightText(const QString& futan)
{
    // For example, "550" gives "55.0".
    return futan.left(2) + u'.' + futan.mid(2, 1);
}

// A code or weight that is empty or all zeros says "no earlier value".
bool noValue(const QString& s)
{
    // An empty string also counts as no value, because the loop never runs.
    for (QChar c : s)
        if (c != u'0' && c != u' ')
            return false;
    return true;
}

QString jockeyName(const QString& code)
{
    return text(Get_KS_FieldA(Fnd_KS_Rec(code), QStringLiteral("KisyuName")));
}

} // namespace

ChangeInfo Mk_Change_Info(const StringGridModel& Uma, const SubTabRace& Race)
{
    ChangeInfo info;
    // Other races return with shown left false and both lists empty, so Fill_Change_Lists only
    // clears the grids.
    if (!Race.key.isJra() || Race.hTime.contains(QStringLiteral("--")))
        return info;
    info.shown = true;

    const QByteArray ra = Fnd_RA_Rec(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, Race.key.RaceNum);
    auto f = [&](const char* name) { return text(Get_RA_FieldA(ra, QString::fromLatin1(name))); };
    const QString hassoBefore = f("HassoTimeBefore"), kyoriBefore = f("KyoriBefore"), hasso = f("HassoTime"),
                  kyori = f("Kyori");
    const int track = tabInt(f("TrackCD"));
    int trackBefore = tabInt(f("TrackCDBefore"));

    // Course texts: a missing earlier track or distance is the current one.
    const QByteArray after = cp932::encode(Cnv_TrackCD_Short(f("TrackCD"), kyori));
    QByteArray before = cp932::encode(Cnv_TrackCD_Short(f("TrackCDBefore"), kyoriBefore));
    // When the earlier track cannot be named, its first two bytes (the surface) are taken from the
    // current course, and its distance bytes are kept.
    if (before.left(2) == "??")
        before = after.left(2) + before.mid(2, 4);
    // When the earlier distance is 0, the earlier surface bytes are kept and the current distance
    // bytes 2-5 are taken.
    if (tabInt(kyoriBefore) == 0)
        before = before.left(2) + after.mid(2, 4);
    // A missing earlier track takes the current one, so the outer or straight suffix matches on
    // both sides.
    if (trackBefore == 0)
        trackBefore = track;
    const QString bfCrs = cp932::decode(before) + trackSuffix(trackBefore);
    const QString afCrs = cp932::decode(after) + trackSuffix(track);

    // An empty or "0000" earlier post time means no change; afTime is set only when there was a
    // change.
    if (!hassoBefore.isEmpty() && hassoBefore != u"0000") {
        info.bfTime = tabPostTime(hassoBefore);
        info.afTime = tabPostTime(hasso);
    } else {
        info.bfTime = QStringLiteral("変更なし");
    }
    // The full texts are compared, suffix included, so a move between an inner and an outer course
    // counts as a change.
    if (bfCrs != afCrs) {
        info.bfCrs = bfCrs;
        info.afCrs = afCrs;
    } else {
        info.bfCrs = QStringLiteral("変更なし");
    }

    const QString counts = Cnt_Change_Uma(Uma);
    const int cancels = tabInt(counts.left(2)), changes = tabInt(counts.mid(2, 2));
    if (cancels > 0 || changes > 0) {
        for (int r = 1; r < Uma.RowCount(); ++r) {
            const QString h = Uma.Cells(1, r).trimmed() + QStringLiteral("番");
            const QString name = Uma.Cells(4, r).trimmed(), ketto = Uma.Cells(5, r).trimmed();
            const QString odds = Uma.Cells(16, r).trimmed();
            if (isScratched(odds))
                info.cancel << QStringList{h, odds, name, ketto};
            // Unlike the count, a row is listed only when column 8 or column 11 holds exactly "*".
            // Its runner line is looked up by KettoNum for the day and venue.
            if (Uma.Cells(8, r).trimmed() == u"*" || Uma.Cells(11, r).trimmed() == u"*") {
                const QByteArray se = Fnd_SE_RecByJyoKetto(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, ketto);
                auto s = [&](const char* name) { return text(Get_SE_FieldA(se, QString::fromLatin1(name))); };
                const QString code = s("KisyuCode"), futan = s("Futan");
                QString codeBefore = s("KisyuCodeBefore"), futanBefore = s("FutanBefore");
                // A missing earlier code or weight is replaced by the current one, so the row
                // shows the same value before and after.
                if (noValue(codeBefore))
                    codeBefore = code;
                if (noValue(futanBefore))
                    futanBefore = futan;
                info.change << QStringList{h,    jockeyName(codeBefore), codeBefore, tabWeightText(futanBefore),
                                           jockeyName(code), code,       tabWeightText(futan)};
            }
        }
    }
    // Whether the placeholder row is used depends on the counts, not on how many rows were
    // collected above.
    if (cancels == 0)
        info.cancel = {{QString(), QString(), QStringLiteral("[変更なし]"), QString()}};
    if (changes == 0)
        info.change = {{QString(), QStringLiteral("[変更なし]"), QString(), QString(), QString(), QString(), QString()}};
    return info;
}

void Fill_Change_Lists(StringGridModel& Cancel, StringGridModel& Change, const ChangeInfo& Info)
{
    // Rows from 1 on are cleared even when nothing is shown, so an earlier race's rows never stay
    // visible. Row 0 keeps its headers.
    for (StringGridModel* g : {&Cancel, &Change})
        for (int r = 1; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c)
                g->setCells(c, r, QString());
    if (!Info.shown)
        return;
    const std::pair<StringGridModel*, const QList<QStringList>*> lists[] = {{&Cancel, &Info.cancel},
                                                                            {&Change, &Info.change}};
    for (const auto& [g, rows] : lists) {
        // One row is added for the header, so the list lines fill rows 1 to size.
        g->setRowCount(int(rows->size()) + 1);
        for (int i = 0; i < rows->size(); ++i)
            for (int c = 0; c < rows->at(i).size(); ++c)
                g->setCells(c, i + 1, rows->at(i)[c]);
    }
}
