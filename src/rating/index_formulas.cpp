/*
 * Supplies the engine-backed implementation of IndexFormulas. Each override of the private final
 * class passes its arguments, unchanged and in the same order, to the global function of the same
 * name, and returns that function's result. The class holds no fields, so calls share no state and
 * need no order. ratingFormulas() hands every caller the same function-local instance.
 */
#include "rating/index_formulas.h"

#include "rating/speed_figures.h"
#include "rating/track_values.h"

namespace {

// Only ratingFormulas() can create this class, because it sits in an anonymous namespace. Callers
// reach it through an IndexFormulas reference.
class RatingFormulas final : public IndexFormulas {
public:
    QString Calc_Baba_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                           const QString& CourseKey) override
    {
        // The leading :: is required. Inside the class, an unqualified Calc_Baba_Race would find
        // this member first, so the override would call itself without end.
        return ::Calc_Baba_Race(Year, MonthDay, JyoCD, RaceNum, CourseKey);
    }
    QString Get_Baba_Val(const QString& RaceDate, const QString& JyoCD, const QString& RaceNum,
                         const QString& CourseKey) override
    {
        // Takes the race date as one text, where Calc_Baba_Race takes Year and MonthDay apart. It
        // forwards the text as given.
        return ::Get_Baba_Val(RaceDate, JyoCD, RaceNum, CourseKey);
    }
    QString Calc_RwIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time, const QString& Futan,
                           const QString& JyokenCD5, const QString& KigoCD, const QString& RwBaba) override
    {
        return ::Calc_RwIdx_Std(JyoCD, CourseKey, Time, Futan, JyokenCD5, KigoCD, RwBaba);
    }
    QString Calc_LsIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                           const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                           const QString& JyokenCD5, const QString& KigoCD, const QString& LsBaba) override
    {
        // The last parameter is LsBaba, where Calc_RwIdx_Std takes RwBaba.
        return ::Calc_LsIdx_Std(JyoCD, CourseKey, Time, HaronTimeL3, Futan, TimeDiff, JyokenCD5, KigoCD, LsBaba);
    }
    QString Calc_RwIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                           const QString& CourseKey, const QString& Time, const QString& NyusenJyuni,
                           const QString& TimeDiff, const QString& Futan, const QString& TrackCD,
                           const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                           const QString& KigoCD, const QString& Ryakusyo6) override
    {
        // Every parameter is a QString, so swapping two arguments still compiles. Here CourseKey
        // comes before Time, so keep that order when editing.
        return ::Calc_RwIdx_Cls(Year, MonthDay, JyoCD, RaceNum, CourseKey, Time, NyusenJyuni, TimeDiff, Futan, TrackCD,
                                SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
    }
    QString Calc_LsIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                           const QString& CourseKey, const QString& Time, const QString& HaronTimeL3,
                           const QString& NyusenJyuni, const QString& TimeDiff, const QString& Futan,
                           const QString& TrackCD, const QString& SyubetuCD, const QString& JyokenCD5,
                           const QString& GradeCD, const QString& KigoCD, const QString& Ryakusyo6,
                           const QString& Going) override
    {
        // Takes the same arguments as Calc_RwIdx_Cls, with HaronTimeL3 after Time and Going added
        // at the end.
        return ::Calc_LsIdx_Cls(Year, MonthDay, JyoCD, RaceNum, CourseKey, Time, HaronTimeL3, NyusenJyuni, TimeDiff,
                                Futan, TrackCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6, Going);
    }
    QString Calc_RwIdx_ClsDiff(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                               const QString& RaceNum, const QString& CourseKey, const QString& KakuteiJyuni,
                               const QString& TimeDiff, const QString& Futan, const QString& TrackCD,
                               const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                               const QString& KigoCD, const QString& Ryakusyo6) override
    {
        // Passes KakuteiJyuni where Calc_RwIdx_Cls passes Time and NyusenJyuni.
        return ::Calc_RwIdx_ClsDiff(Year, MonthDay, JyoCD, RaceNum, CourseKey, KakuteiJyuni, TimeDiff, Futan, TrackCD,
                                    SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
    }
    QString Calc_LsIdx_Pace(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                            const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                            const QString& RwIdx) override
    {
        // RwIdx arrives as text, as the other formulas return it.
        return ::Calc_LsIdx_Pace(JyoCD, CourseKey, Time, HaronTimeL3, Futan, TimeDiff, RwIdx);
    }
    QString Calc_RwIdx_Chi(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                           const QString& Time, const QString& CourseKey, const QString& Futan,
                           const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                           const QString& KigoCD, const QString& Ryakusyo6) override
    {
        // Unlike Calc_RwIdx_Cls, Time comes before CourseKey here and in Calc_RwIdx_Sho. The
        // forwarding keeps that order.
        return ::Calc_RwIdx_Chi(Year, MonthDay, JyoCD, RaceNum, Time, CourseKey, Futan, SyubetuCD, JyokenCD5, GradeCD,
                                KigoCD, Ryakusyo6);
    }
    QString Calc_RwIdx_Sho(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                           const QString& Time, const QString& CourseKey, const QString& Futan,
                           const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                           const QString& KigoCD, const QString& Ryakusyo6) override
    {
        return ::Calc_RwIdx_Sho(Year, MonthDay, JyoCD, RaceNum, Time, CourseKey, Futan, SyubetuCD, JyokenCD5, GradeCD,
                                KigoCD, Ryakusyo6);
    }
    QString Calc_RwIdx_Kai(const QString& JyoCD, const QString& CourseKey, const QString& Futan,
                           const QString& KakuteiJyuni, const QString& TimeDiff, const QString& GradeCD,
                           const QString& JyokenCD5) override
    {
        return ::Calc_RwIdx_Kai(JyoCD, CourseKey, Futan, KakuteiJyuni, TimeDiff, GradeCD, JyokenCD5);
    }
    int Calc_PaceTime_Flat(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3,
                           int Scale) override
    {
        // Scale is passed through untouched, and the int result comes back as is.
        return ::Calc_PaceTime_Flat(Time, CourseKey, HaronTimeL3, Scale);
    }
    int Calc_PaceTime_Sho(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3,
                          int Scale) override
    {
        return ::Calc_PaceTime_Sho(Time, CourseKey, HaronTimeL3, Scale);
    }
};

} // namespace

// The static is built on the first call, and C++ makes that first construction thread-safe. Every
// later call returns the same object, which lives until static destruction. Because it has no
// state, sharing it adds no shared data.
IndexFormulas& ratingFormulas()
{
    static RatingFormulas formulas;
    return formulas;
}
