/*
 * Rebuilds one past run of a horse from the stored race line and the horse's runner line, then
 * rates it again through the index formulas. readPastRun looks both lines up by the parts of the
 * race key and copies out the fields the formulas take. ratePastRun picks a formula chain by the
 * racecourse code, the course key and classMethod, then derives the total index from the two
 * indices it got. The globals gBbdCmp and gCmpChiIdx also steer which track-value and local
 * formulas run.
 */
#include "export/past_run.h"

#include "rating/index_formulas.h"
#include "platform/numfmt.h"
#include "rating/globals.h"
#include "store/code_tables.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/text_helpers.h"

namespace {

// ratePastRun passes -150 as def, so an index text that does not parse as a number counts as
// missing in the checks below.
int num(const QString& s, int def)
{
    return numfmt::strToIntDef(s, def);
}

} // namespace

QString PastRun::ra(const char* name) const
{
    return lineField(raLine, Get_RA_FieldA, name);
}

QString PastRun::se(const char* name) const
{
    return lineField(seLine, Get_SE_FieldA, name);
}

PastRun readPastRun(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                    const QString& KettoNum)
{
    PastRun r;
    r.Year = Year;
    r.MonthDay = MonthDay;
    r.JyoCD = JyoCD;
    r.RaceNum = RaceNum;
    r.raLine = Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum);
    r.seLine = Fnd_SE_Rec(Year, MonthDay, JyoCD, RaceNum, KettoNum);
    // The fields are copied once here, so ratePastRun hands plain strings to the formulas instead
    // of reading the lines again.
    r.TrackCD = r.ra("TrackCD");
    r.Kyori = r.ra("Kyori");
    r.SyubetuCD = r.ra("SyubetuCD");
    r.JyokenCD5 = r.ra("JyokenCD5");
    r.GradeCD = r.ra("GradeCD");
    r.KigoCD = r.ra("KigoCD");
    r.Ryakusyo6 = r.ra("Ryakusyo6");
    r.Time = r.se("Time");
    r.HaronTimeL3 = r.se("HaronTimeL3");
    r.TimeDiff = r.se("TimeDiff");
    r.Futan = r.se("Futan");
    r.KakuteiJyuni = r.se("KakuteiJyuni");
    r.IJyoCD = r.se("IJyoCD");
    r.CourseKey = Cnv_TrackCD_Short(r.TrackCD, r.Kyori);
    return r;
}

RunIndices ratePastRun(IndexFormulas& f, const PastRun& r, bool classMethod)
{
    // JyoCD 01 to 10 are taken as JRA and above 10 as local. Anything else, such as an unparsable
    // code read as 0, falls to the final Calc_RwIdx_Kai branch. For example, "05" gives 5 (JRA)
    // and "30" gives 30 (local).
    const int j = num(r.JyoCD, 0);
    const bool jra = j >= 1 && j <= 10;
    // Track values are computed from the race itself only where its own runners can give them.
    const QString baba = gBbdCmp && jra ? f.Calc_Baba_Race(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.CourseKey)
                                        : f.Get_Baba_Val(r.Year + r.MonthDay, r.JyoCD, r.RaceNum, r.CourseKey);
    // The track value text holds the whole-race part in characters 0 to 3 and the closing-time
    // part in 4 to 7; each is trimmed on its own.
    const QString rwBaba = Trm_SJIS_Both(baba.mid(0, 4));
    const QString lsBaba = Trm_SJIS_Both(baba.mid(4, 4));
    const QString none = QStringLiteral("**");

    RunIndices x;
    // Branches that compute no closing-time index leave this "**".
    x.ls = none;
    if (jra) {
        // A course key starting with 障 takes the obstacle formula before classMethod is looked at.
        if (r.CourseKey.startsWith(u'障')) {
            x.rw = f.Calc_RwIdx_Sho(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.Time, r.CourseKey, r.Futan, r.SyubetuCD,
                                    r.JyokenCD5, r.GradeCD, r.KigoCD, r.Ryakusyo6);
        } else if (classMethod) {
            x.rw = f.Calc_RwIdx_ClsDiff(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.CourseKey, r.KakuteiJyuni,
                                        r.TimeDiff, r.Futan, r.TrackCD, r.SyubetuCD, r.JyokenCD5, r.GradeCD, r.KigoCD,
                                        r.Ryakusyo6);
            // The pace formula runs only when a last-three-furlong time is recorded, and it takes
            // the whole-race index just computed, so it must follow Calc_RwIdx_ClsDiff.
            if (num(r.HaronTimeL3, 0) > 0)
                x.ls = f.Calc_LsIdx_Pace(r.JyoCD, r.CourseKey, r.Time, r.HaronTimeL3, r.Futan, r.TimeDiff, x.rw);
        } else {
            x.rw = f.Calc_RwIdx_Std(r.JyoCD, r.CourseKey, r.Time, r.Futan, r.JyokenCD5, r.KigoCD, rwBaba);
            x.ls = f.Calc_LsIdx_Std(r.JyoCD, r.CourseKey, r.Time, r.HaronTimeL3, r.Futan, r.TimeDiff, r.JyokenCD5,
                                    r.KigoCD, lsBaba);
        }
    } else if (j > 10) {
        auto chi = [&] {
            return f.Calc_RwIdx_Chi(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.Time, r.CourseKey, r.Futan, r.SyubetuCD,
                                    r.JyokenCD5, r.GradeCD, r.KigoCD, r.Ryakusyo6);
        };
        if (gCmpChiIdx) {
            x.rw = chi();
        } else {
            x.rw = f.Calc_RwIdx_Std(r.JyoCD, r.CourseKey, r.Time, r.Futan, r.JyokenCD5, r.KigoCD, rwBaba);
            // Without gCmpChiIdx, the standard formula is tried first, and the local formula is
            // used only when that result is -150 or not a number.
            if (num(x.rw, -150) == -150)
                x.rw = chi();
        }
    } else {
        // A run without a positive time gets no index here.
        x.rw = num(r.Time, 0) > 0 ? f.Calc_RwIdx_Kai(r.JyoCD, r.CourseKey, r.Futan, r.KakuteiJyuni, r.TimeDiff,
                                                     r.GradeCD, r.JyokenCD5)
                                  : none;
    }

    // For example, rw 81 and ls 84 give 82.5, rounded by Rnd_Float. Rw 81 and ls 70 give 81. A
    // missing closing-time index reads as -150 and so never beats a present rw.
    const int rw = num(x.rw, -150);
    const int ls = num(x.ls, -150);
    if (rw <= -150)
        x.sg = none;
    else if (ls > rw)
        x.sg = QString::number(Rnd_Float((rw + ls) / 2.0L));
    else
        x.sg = QString::number(rw);
    return x;
}
