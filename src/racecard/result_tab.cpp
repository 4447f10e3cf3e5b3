/*
 * Builds a race card's result tab. Dsp_RaceResList reads the race's runner lines, sorts them by
 * place, computes each runner's indices through Res_Runner_Idx and writes one grid row per runner,
 * with the Res_*_Text helpers formatting single fields. Payout text and corner and lap text come
 * separately from the race's payout and race lines, through Mk_HaraiLines and Mk_CornerLap.
 * RList_Cell_Style reads back written columns, such as 12 for a record and 21 and 22 for jockey
 * and trainer codes, so the column positions set in Dsp_RaceResList are what the styling depends
 * on.
 */
#include "racecard/result_tab.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/card_paint.h"
#include "racecard/card_runners.h"
#include "rating/compidx.h"
#include "rating/globals.h"
#include "rating/index_formulas.h"
#include "store/code_tables.h"
#include "store/marks.h"
#include "store/payout.h"
#include "store/race.h"
#include "store/race_status.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <algorithm>

namespace {

int resultInt(const QString& s, int def = 0)
{
    return numfmt::strToIntDef(s, def);
}

// A runner line's fields that the list reads, trimmed.
struct ResLine {
    explicit ResLine(const QByteArray& l) : line(l) {}
    // Each call looks its field up by name in the stored line, so reading many fields from one
    // runner repeats the lookup.
    QString operator()(const char* name) const { return lineField(line, Get_SE_FieldA, name); }
    QByteArray line;
};

// A count of tenths as seconds with one decimal; "--.-" for a field that is no number.
QString tenthsText(const QString& v)
{
    // For example, "345" gives "34.5" and "0" gives "0.0".
    int n = 0;
    if (!numfmt::tryParseInt(v, n))
        return QStringLiteral("--.-");
    return numfmt::formatFixed(n / 10.0, 1);
}

// Column 2 of the first runner-grid row whose column 5 holds KettoNum.
QString pcMarkOf(const StringGridModel& UmaList, const QString& KettoNum)
{
    // Row 0 is the header. The first matching row wins, and no match gives an empty mark.
    for (int r = 1; r < UmaList.RowCount(); ++r)
        if (UmaList.Cells(5, r) == KettoNum)
            return UmaList.Cells(2, r);
    return QString();
}

bool isFinal(const QString& status)
{
    return status == u"6" || status == u"7" || status == u"A";
}

// The race fields a row needs: from the runner line, or all six from the race line when one is
// missing there.
struct RaceFields {
    QString Ryakusyo6, TrackCD, SyubetuCD, KigoCD, GradeCD, JyokenCD5;
};
RaceFields raceFields(const ResLine& se)
{
    RaceFields f{se("Ryakusyo6"), se("TrackCD"), se("SyubetuCD"), se("KigoCD"), se("GradeCD"), se("JyokenCD5")};
    // If any one of the six is empty on the runner line, all six come from the race line, so one
    // row's fields never mix the two sources.
    if (!f.Ryakusyo6.isEmpty() && !f.TrackCD.isEmpty() && !f.SyubetuCD.isEmpty() && !f.KigoCD.isEmpty()
        && !f.GradeCD.isEmpty() && !f.JyokenCD5.isEmpty())
        return f;
    const QByteArray ra = Fnd_RA_Rec(se("Year"), se("MonthDay"), se("JyoCD"), se("RaceNum"));
    auto r = [&](const char* name) { return lineField(ra, Get_RA_FieldA, name); };
    return {r("Ryakusyo6"), r("TrackCD"), r("SyubetuCD"), r("KigoCD"), r("GradeCD"), r("JyokenCD5")};
}

// The overseas clean-up: empty places go, then of two adjacent rows with one place the one without
// a registration number, until a walk removes nothing.
void dropEmptyAndDoubled(StringGridModel& g)
{
    // The walk goes backwards so that deleting a row does not shift rows that are still to be
    // checked.
    for (int r = g.RowCount() - 1; r >= 1; --r)
        if (g.Cells(0, r).trimmed().isEmpty())
            Del_GridRow(g, r);
    auto noKetto = [&](int r) { return numfmt::strToInt64Def(g.Cells(20, r).trimmed(), 0) == 0; };
    // The walk restarts from row 2 after each deletion, because the indices behind it have
    // shifted. It stops when a full walk deletes nothing or when two or fewer data rows remain.
    for (bool again = true; again && g.RowCount() - 1 > 2;) {
        again = false;
        for (int r = 2; r < g.RowCount() && !again; ++r) {
            const QString upper = g.Cells(0, r - 1).trimmed();
            if (upper.isEmpty() || upper != g.Cells(0, r).trimmed())
                continue;
            // Of two adjacent rows with the same place, the upper one goes if it lacks a
            // registration number, else the lower one. When both have one, both stay.
            if (noKetto(r - 1)) {
                Del_GridRow(g, r - 1);
                again = true;
            } else if (noKetto(r)) {
                Del_GridRow(g, r);
                again = true;
            }
        }
    }
}

} // namespace

bool Res_Has_Results(const QString& Status)
{
    const int n = resultInt(Status);
    // Statuses 3-8, "A" and "B" have results; any other status that is not a number reads as 0 and
    // has none.
    return (n >= 3 && n <= 8) || Status == u"A" || Status == u"B";
}

QString Res_Ninki_Text(const QString& Ninki)
{
    const int n = resultInt(Ninki);
    return n >= 1 ? QString::number(n) : QStringLiteral("--");
}

QString Res_Odds_Text(const QString& Odds)
{
    // Odds are four digits of tenths: "0123" gives "12" and "3", so "12.3". "0000" or a value that
    // is not a number gives "-.-".
    if (resultInt(Odds) == 0)
        return QStringLiteral("-.-");
    return QString::number(resultInt(Odds.left(3))) + u'.' + QString::number(resultInt(Odds.mid(3, 1)));
}

QString Res_SexAge_Text(const QString& SexCD, const QString& Barei)
{
    const int age = resultInt(Barei);
    return Cnv_SexCD_Name(SexCD) + (age < 1 ? QStringLiteral("??") : QString::number(age));
}

QString Res_Passing_Text(const QString& Jyuni2c, const QString& Jyuni3c, const QString& Jyuni4c)
{
    QString t;
    // Each corner is two characters, and "00" means no position: "03", "00", "02" gives "03**02".
    for (const QString& j : {Jyuni2c, Jyuni3c, Jyuni4c})
        t += j == u"00" ? QStringLiteral("**") : j;
    return t;
}

QString Res_Taiju_Text(const QString& BaTaijyu, const QString& ZogenFugo, const QString& ZogenSa,
                       const QString& TozaiCD)
{
    // "999" is shown as 計不, with no change text.
    if (BaTaijyu == u"999")
        return QStringLiteral("計不");
    int change = 0;
    QString w;
    // A change that is no number shows nothing (read as a number it would stop the fill).
    if (ZogenSa != u"999" && numfmt::tryParseInt(ZogenSa, change))
        w = Pad_SJIS_Right(ZogenFugo, 1) + QString::number(change).rightJustified(2);
    // With a known weight and no change at all, " 初" replaces any change text when TozaiCD is 1 or
    // 2, and nothing is added otherwise. By contrast, "480", "+", "6" gives "480+ 6".
    if (!BaTaijyu.isEmpty() && ZogenSa.isEmpty())
        w = TozaiCD == u"1" || TozaiCD == u"2" ? QStringLiteral(" 初") : QString();
    return BaTaijyu + w;
}

QString Res_L3F_Text(const QString& HaronTimeL3)
{
    const int n = resultInt(HaronTimeL3);
    // A value of 1 or more is tenths, so "345" gives "34.5"; 0 or a value that is not a number
    // gives "--.-".
    return n >= 1 ? numfmt::formatFixed(n / 10.0, 1) : QStringLiteral("--.-");
}

ResCourse Res_Course_Key(const QString& Crs)
{
    ResCourse r;
    // Cuts by SJIS byte position: the first two bytes are the surface, and K joins it with four
    // bytes taken from position 3, 7 or 5 depending on that surface. Any other surface leaves K
    // empty.
    r.c = Cpy_SJIS_Str(Crs, 1, 2);
    if (r.c == u"芝")
        r.K = r.c + Cpy_SJIS_Str(Crs, 3, 4);
    else if (r.c == u"ダ")
        r.K = r.c + Cpy_SJIS_Str(Crs, 7, 4);
    else if (r.c == u"障")
        r.K = r.c + Cpy_SJIS_Str(Crs, 5, 4);
    return r;
}

ResIdx Res_Runner_Idx(IndexFormulas& F, const ResIdxInput& In)
{
    const RaceKey& k = In.key;
    // An empty code or one that is not a number reads as 100, so it fails the 1-10 test below and
    // takes the non-JRA branch.
    const int jyo = resultInt(k.JyoCD, 100);
    // -150 is the default, so a result that is not a number and a literal -150 both mean no value.
    auto noValue = [](const QString& rw) { return resultInt(rw, -150) == -150; };
    auto byClass = [&] {
        return F.Calc_RwIdx_Cls(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, In.K, In.Time, In.NyusenJyuni, In.TimeDiff,
                                In.Futan, In.TrackCD, In.SyubetuCD, In.JyokenCD5, In.GradeCD, In.KigoCD, In.Ryakusyo6);
    };
    auto local = [&] {
        return F.Calc_RwIdx_Chi(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, In.Time, In.K, In.Futan, In.SyubetuCD,
                                In.JyokenCD5, In.GradeCD, In.KigoCD, In.Ryakusyo6);
    };
    // Track values: A in bytes 1-4, B in 5-8.
    auto trackValue = [](const QString& v, int from) { return Cpy_SJIS_Str(v, from, 4).trimmed(); };

    // rw and ls start as "**" and keep it wherever no branch sets them; ls, for example, is set
    // only in the two JRA branches.
    ResIdx r{QStringLiteral("**"), QStringLiteral("**"), Res_L3F_Text(In.HaronTimeL3)};
    // The branches are tried in order, and the first match decides: no time, obstacle course,
    // status "B", non-JRA code, JRA by class method, and JRA by standard method.
    if (In.Time == u"0000") {
        r.l3f = QStringLiteral("--.-");
    } else if (In.c == u"障") {
        r.rw = F.Calc_RwIdx_Sho(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, In.Time, In.K, In.Futan, In.SyubetuCD,
                                In.JyokenCD5, In.GradeCD, In.KigoCD, In.Ryakusyo6);
    } else if (In.status == u"B") {
        r.rw = F.Calc_RwIdx_Kai(k.JyoCD, In.K, In.Futan, In.KakuteiJyuni, In.TimeDiff, In.GradeCD, In.JyokenCD5);
        // A zero from this method shows as "**".
        if (r.rw.trimmed() == u"0")
            r.rw = QStringLiteral("**");
        r.l3f = QStringLiteral("--.-");
    } else if (jyo < 1 || jyo > 10) {
        // Non-JRA races use the local method directly when gCmpChiIdx is set. Otherwise they try
        // the standard method first and fall back to the local method when it gives no value.
        if (gCmpChiIdx) {
            r.rw = local();
        } else {
            const QString v = F.Get_Baba_Val(k.Year + k.MonthDay, k.JyoCD, k.RaceNum, In.K);
            r.rw = F.Calc_RwIdx_Std(k.JyoCD, In.K, In.Time, In.Futan, In.JyokenCD5, In.KigoCD, trackValue(v, 1));
            if (noValue(r.rw))
                r.rw = local();
        }
    } else if (gCmpChuIdx) {
        r.rw = byClass();
        r.ls = F.Calc_LsIdx_Cls(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, In.K, In.Time, In.HaronTimeL3, In.NyusenJyuni,
                                In.TimeDiff, In.Futan, In.TrackCD, In.SyubetuCD, In.JyokenCD5, In.GradeCD, In.KigoCD,
                                In.Ryakusyo6, In.going);
    } else {
        // gBbdCmp chooses between computing the race's track values and reading the stored ones;
        // both give the string that the standard methods slice.
        const QString v = gBbdCmp ? F.Calc_Baba_Race(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, In.K)
                                  : F.Get_Baba_Val(k.Year + k.MonthDay, k.JyoCD, k.RaceNum, In.K);
        r.rw = F.Calc_RwIdx_Std(k.JyoCD, In.K, In.Time, In.Futan, In.JyokenCD5, In.KigoCD, trackValue(v, 1));
        // The class method is a fallback only for runner lines with DataKubun "7".
        if (In.DataKubun == u"7" && noValue(r.rw))
            r.rw = byClass();
        // The last-3F index is computed only for a positive L3F time, else ls stays "**".
        if (resultInt(In.HaronTimeL3) >= 1)
            r.ls = F.Calc_LsIdx_Std(k.JyoCD, In.K, In.Time, In.HaronTimeL3, In.Futan, In.TimeDiff, In.JyokenCD5,
                                    In.KigoCD, trackValue(v, 5));
    }
    // Pads to three characters, so "85" becomes " 85"; rightJustified does not cut longer values.
    r.rw = r.rw.rightJustified(3);
    return r;
}

bool Dsp_RaceResList(StringGridModel& RList, const StringGridModel& UmaList, const QString& Crs,
                     const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                     IndexFormulas& F)
{
    // 1-3. Settings, count, course.
    const StoreRunCache runCache;
    Load_CompIdx_Set();
    const int jyo = resultInt(JyoCD, 100);
    // An overseas race is one with a non-empty code that is not a number. It counts all runner
    // lines instead of only live ones, and its rows later go through dropEmptyAndDoubled.
    const bool foreign = jyo == 100 && !JyoCD.isEmpty();
    const QString status = Get_RA_DataKubun(Year, MonthDay, JyoCD, RaceNum);
    const int n = foreign ? Count_SE_All(Year, MonthDay, JyoCD, RaceNum) : Count_SE_Live(Year, MonthDay, JyoCD, RaceNum);
    RList.setColCount(kResultCols);
    // Every data row is reset to blank first, so a row the loop never writes stays empty instead
    // of keeping earlier content.
    RList.setRowCount(n + 1);
    for (int r = 1; r <= n; ++r)
        RList.setRowCells(r, {});
    const ResCourse course = Res_Course_Key(Crs);

    // 4. The race's lines, at most the n counted (the file may have grown since).
    std::vector<ResLine> runners;
    const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
    const KeyFields raceKey = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    const RunFileBytes file(Mk_SE_Path(Year, MonthDay, JyoCD));
    forEachLine(file.data(), file.size(), SE_Layout().lineLen(), [&](const char* p, qsizetype len) {
        if (int(runners.size()) >= n)
            return false;
        if (!keyEquals(p, len, raceKey, key))
            return true;
        // QByteArray(p, len) copies the bytes, so each stored runner owns its line independently
        // of the file buffer.
        ResLine se(QByteArray(p, len));
        // Deleted lines (DataKubun "0") are skipped, and so is horse number "00" except in
        // overseas races.
        if (se("DataKubun") != u"0" && (foreign || se("Umaban") != u"00"))
            runners.push_back(std::move(se));
        return true;
    });

    // 5. Place order, stable; without a final result the runners without a place go last.
    const char* placeField = jyo <= 10 && (status == u"6" || status == u"7") ? "NyusenJyuni" : "KakuteiJyuni";
    const bool finalResult = isFinal(status);
    auto place = [&](const ResLine& s) {
        const int v = resultInt(s(placeField));
        // Places 2, 0, 1 sort as 1, 2, 0 before a final result, because 0 reads as 100. With a
        // final result they sort as 0, 1, 2.
        return v == 0 && !finalResult ? 100 : v;
    };
    std::stable_sort(runners.begin(), runners.end(), [&](const ResLine& a, const ResLine& b) { return place(a) < place(b); });

    // The going of the race's surface, for the class method.
    const QByteArray ra = Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum);
    QString going;
    // Only turf and dirt get a going; for any other surface it stays empty.
    if (course.c == u"芝")
        going = Cnv_BabaCD_Name(lineField(ra, Get_RA_FieldA, "SibaBabaCD"));
    else if (course.c == u"ダ")
        going = Cnv_BabaCD_Name(lineField(ra, Get_RA_FieldA, "DirtBabaCD"));

    int written = 0;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        const ResLine& se = runners[i];
        // 7-8. A provisional result lists only the placed runners.
        const QString kakutei = se("KakuteiJyuni");
        // Before a final result, every status except "B" lists only runners with KakuteiJyuni of 1
        // or more.
        if (!finalResult && status != u"B" && resultInt(kakutei) < 1)
            continue;
        QString jockey = se("KisyuRyakusyo"), trainer = se("ChokyosiRyakusyo");
        // Names are normalised for every code above 10, which includes overseas races read as 100.
        if (jyo > 10) {
            jockey = Nrm_Kishu_Name(jockey);
            trainer = Nrm_Kanji_Name(trainer);
        }
        const RaceFields rf = raceFields(se);
        const QString baTaijyu = se("BaTaijyu");
        const QString taiju = Res_Taiju_Text(baTaijyu, se("ZogenFugo"), se("ZogenSa"), se("TozaiCD"));

        ResIdxInput in;
        in.key = {Year, MonthDay, JyoCD, RaceNum};
        in.status = status;
        in.c = course.c;
        in.K = course.K;
        in.going = going;
        in.Time = se("Time");
        in.Futan = se("Futan");
        in.HaronTimeL3 = se("HaronTimeL3");
        in.TimeDiff = se("TimeDiff");
        in.NyusenJyuni = se("NyusenJyuni");
        in.KakuteiJyuni = kakutei;
        in.DataKubun = se("DataKubun");
        in.TrackCD = rf.TrackCD;
        in.SyubetuCD = rf.SyubetuCD;
        in.JyokenCD5 = rf.JyokenCD5;
        in.GradeCD = rf.GradeCD;
        in.KigoCD = rf.KigoCD;
        in.Ryakusyo6 = rf.Ryakusyo6;
        const ResIdx idx = Res_Runner_Idx(F, in);

        QStringList row(kResultCols);
        const QString ketto = se("KettoNum");
        row[0] = kakutei;
        // Status "B" rows get neither the runner-grid mark nor the user prediction mark.
        if (status != u"B") {
            row[2] = pcMarkOf(UmaList, ketto);
            row[3] = Cnv_Code_Mark(se("UserYoso"));
        }
        row[4] = se("Wakuban");
        // Frame "0" is blanked only before a final result.
        if (!finalResult && row[4] == u"0")
            row[4].clear();
        row[5] = se("Umaban");
        row[6] = se("Bamei");
        row[7] = Res_SexAge_Text(se("SexCD"), se("Barei"));
        // The weight carried is in tenths: "555" gives 55.5.
        row[8] = numfmt::formatGeneral(resultInt(in.Futan) / 10.0);
        row[9] = jockey;
        row[10] = trainer;
        row[11] = in.Time;
        row[12] = in.TimeDiff;
        if (!finalResult) {
            if (resultInt(in.Time) < 1)
                row[11] = QStringLiteral("----");
            if (in.TimeDiff == u"0000")
                row[12] = QStringLiteral("---");
        }
        row[13] = idx.rw;
        row[14] = Res_Passing_Text(se("Jyuni2c"), se("Jyuni3c"), se("Jyuni4c"));
        row[15] = idx.l3f;
        row[16] = idx.ls;
        // Columns 18 and 19 go through the odds and popularity formatters, so missing values show
        // as "-.-" and "--".
        row[18] = Res_Odds_Text(se("Odds"));
        row[19] = Res_Ninki_Text(se("Ninki"));
        row[20] = ketto;
        row[21] = se("KisyuCode");
        row[22] = se("ChokyosiCode");

        // 9. Exceptions: scratched, excluded, stopped, disqualified, demoted.
        const QString ijyo = se("IJyoCD");
        // IJyoCD 1-4 clear the place, times, L3F and last-3F index. Code 1 shows 消, 4 shows 止, and
        // 2 and 3 show 除.
        const bool gone = ijyo == u"1" || ijyo == u"2" || ijyo == u"3" || ijyo == u"4";
        if (gone) {
            row[0] = QStringLiteral("--");
            row[1] = ijyo == u"1" ? QStringLiteral("消") : ijyo == u"4" ? QStringLiteral("止") : QStringLiteral("除");
            row[11] = QStringLiteral("----");
            row[12] = QStringLiteral("---");
            row[15] = QStringLiteral("--.-");
            row[16] = QStringLiteral("**");
            row[17] = ijyo == u"1" ? QStringLiteral("---") : taiju;
            // Odds stay for IJyoCD 4 and become "-.-" for codes 1-3.
            if (ijyo != u"4")
                row[18] = QStringLiteral("-.-");
        } else {
            if (ijyo == u"5") {
                row[0] = QStringLiteral("--");
                row[1] = QStringLiteral("失");
            } else if (ijyo == u"7") {
                row[1] = QStringLiteral("降");
            }
            // An empty body weight shows "---" instead of the formatted weight text.
            row[17] = baTaijyu.isEmpty() ? QStringLiteral("---") : taiju;
            // For the winner, column 12 is replaced by "R" on a final result with record flag 1 or
            // 2, or by nothing otherwise. That "R" is what RList_Cell_Style turns red.
            if (kakutei == u"01") {
                const QString rec = se("RecordUpKubun");
                row[12] = finalResult && (rec == u"1" || rec == u"2") ? QStringLiteral("R") : QString();
            }
        }
        RList.setRowCells(int(i) + 1, row);
        ++written;
    }

    // After the rows: a provisional list keeps its placed runners; an overseas list loses its
    // empty and doubled rows, and the result button goes off.
    if (status == u"3" || status == u"4" || status == u"5")
        RList.setRowCount(written + 1);
    if (status == u"B") {
        dropEmptyAndDoubled(RList);
        return false;
    }
    return true;
}

QStringList Mk_HaraiLines(const QByteArray& HrLine)
{
    QStringList out;
    // An empty or all-blank payout line gives no lines at all.
    if (Trm_Ansi_Both(HrLine).isEmpty())
        return out;
    enum class Rule { Umaban, KumiNumber, KumiText, Trifecta };
    struct Block {
        const char16_t* heading;
        const char* stem;
        Rule rule;
        int count;
        int pairs; // groups of two characters in the combination; 0: one horse, 1: a frame pair
        int width;
    };
    // Each block gives its heading, field-name stem, listing rule, entry count, how the
    // combination is split, and the width of the payout.
    static const Block blocks[] = {
        {u"[単勝]", "PayTansyo", Rule::Umaban, 3, 0, 12},         {u"[複勝]", "PayFukusyo", Rule::Umaban, 5, 0, 12},
        {u"[枠連]", "PayWakuren", Rule::KumiNumber, 3, 1, 13},    {u"[馬連]", "PayUmaren", Rule::KumiText, 3, 2, 11},
        {u"[ワイド]", "PayWide", Rule::KumiText, 7, 2, 11},       {u"[馬単]", "PayUmatan", Rule::KumiText, 6, 2, 11},
        {u"[３連複]", "PaySanrenpuku", Rule::KumiText, 3, 3, 8}, {u"[３連単]", "PaySanrentan", Rule::Trifecta, 6, 3, 8},
    };
    // A blank line separates blocks, but none comes before the first heading.
    auto heading = [&](const char16_t* h) {
        if (!out.isEmpty())
            out << QString();
        out << QString::fromUtf16(h);
    };
    for (const Block& b : blocks) {
        const QString stem = QString::fromLatin1(b.stem);
        auto field = [&](const char* part, int k) {
            return cp932::decode(
                Trm_Ansi_Both(Get_HR_FieldA(HrLine, stem + QLatin1String(part) + QString::number(k))));
        };
        // The trifecta block has its heading only when its first entry is listed.
        if (b.rule != Rule::Trifecta)
            heading(b.heading);
        for (int k = 1; k <= b.count; ++k) {
            // Win and place blocks read UmabanN fields, and the others KumiN fields, with N
            // running from 1 to the block's count.
            const QString kumi = field(b.rule == Rule::Umaban ? "Umaban" : "Kumi", k);
            bool listed = false;
            switch (b.rule) {
            case Rule::Umaban:
            case Rule::KumiNumber: listed = resultInt(kumi) > 0; break;
            case Rule::KumiText: listed = !kumi.isEmpty(); break;
            // A trifecta entry of all zeros counts as not listed.
            case Rule::Trifecta: listed = !kumi.isEmpty() && kumi != u"000000"; break;
            }
            if (b.rule == Rule::Trifecta && k == 1 && listed)
                heading(b.heading);
            if (!listed)
                continue;
            QString combo;
            // For example, "07" gives "07番", frame pair "36" gives "3-6", "0712" gives "07-12",
            // and "071203" gives "07-12-03".
            if (b.pairs == 0)
                combo = kumi + QStringLiteral("番");
            else if (b.pairs == 1)
                combo = kumi.mid(0, 1) + u'-' + kumi.mid(1, 1);
            else
                for (int p = 0; p < b.pairs; ++p)
                    combo += (p > 0 ? QStringLiteral("-") : QString()) + kumi.mid(2 * p, 2);
            const int ninki = resultInt(field("Ninki", k));
            // The payout is right-justified to the block width. A popularity below 1 shows "--";
            // otherwise it is right-justified to four characters.
            out << combo + u' ' + QString::number(resultInt(field("Pay", k))).rightJustified(b.width)
                       + QStringLiteral("円(")
                       + (ninki < 1 ? QStringLiteral("--") : QString::number(ninki).rightJustified(4))
                       + QStringLiteral("番人気)");
        }
    }
    return out;
}

QStringList Dsp_HaraiList(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return Mk_HaraiLines(Fnd_HR_Rec(Year, MonthDay, JyoCD, RaceNum));
}

CornerLap Mk_CornerLap(const QByteArray& RaLine)
{
    auto f = [&](const QString& name) { return cp932::decode(Trm_Ansi_Both(Get_RA_FieldA(RaLine, name))); };
    QString cnr[2];
    // Of the four corner slots, those whose corner number is 3 or 4 fill the matching entry, and a
    // later slot with the same number overwrites an earlier one.
    for (int k = 1; k <= 4; ++k) {
        const QString corner = f(QStringLiteral("Corner%1").arg(k));
        if (corner == u"3" || corner == u"4") {
            const QString order = f(QStringLiteral("Jyuni%1").arg(k));
            // Keeps the order text up to its first space. Without a space, indexOf gives -1, and
            // left(-1) returns the whole string.
            cnr[corner == u"3" ? 0 : 1] = order.left(order.indexOf(u' '));
        }
    }
    auto t = [&](const char* name) { return tenthsText(f(QString::fromLatin1(name))); };
    // Each part starts with a space, and the lap parts join two tenths values, e.g. " 35.2 /
    // 47.6".
    return {u' ' + cnr[0], u' ' + cnr[1], u' ' + t("HaronTimeS3") + QStringLiteral(" / ") + t("HaronTimeS4"),
            u' ' + t("HaronTimeL3") + QStringLiteral(" / ") + t("HaronTimeL4")};
}

CornerLap Dsp_CornerLap(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return Mk_CornerLap(Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum));
}

ResCellStyle RList_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base)
{
    ResCellStyle s{Base, false};
    if (ARow < 1)
        return s;
    // Column 12 holds "R" only for a winner with a record flag on a final result.
    const bool record = Grid.Cells(12, ARow) == u"R";
    s.style.fit = ACol == 2 || ACol == 3; // the marks
    // The frame column gets its style from Frame_Cell_Style, keyed on the frame number in that
    // cell.
    if (ACol == 4)
        Frame_Cell_Style(s.style, Grid.Cells(4, ARow));
    else if ((ACol == 9 && Grid.Cells(21, ARow) == u"*****") || (ACol == 10 && Grid.Cells(22, ARow) == u"*****"))
        s.style.font = Qt::red;
    else if ((ACol == 11 || ACol == 12) && record) {
        s.style.font = Qt::red;
        // On a record row, the time and margin turn red, and only the time is also bold.
        s.bold = ACol == 11;
    }
    // Names and weights are left-aligned, odds and popularity right-aligned, and every other
    // column centred.
    if ((ACol >= 6 && ACol <= 10) || ACol == 17)
        s.style.align = Qt::AlignLeft;
    else if (ACol == 18 || ACol == 19)
        s.style.align = Qt::AlignRight;
    else
        s.style.align = Qt::AlignHCenter;
    return s;
}
