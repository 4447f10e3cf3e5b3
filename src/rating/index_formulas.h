/*
 * Declares an abstract interface of thirteen pure virtual formulas. Eleven return QString and the
 * two pace-time ones return int. Every argument is a QString taken by const reference, except
 * Scale. Adding or changing a member means updating RatingFormulas and every test double that
 * derives from this class, since each one must override all of them.
 */
#pragma once
// The rating formulas that windows and exports call to rate a run again outside the rating run
// (the race card's result list, the horse window's race history, the PDF and HTML race cards).
// They call them through this interface, so that a test sees which formula got which arguments;
// the rating engine's own functions stand behind ratingFormulas(). Arguments and results are
// those of the functions of the same name.
#include <QString>

// Holds no data. A test double only has to override the pure virtual members to be usable wherever
// ratingFormulas() is used.
class IndexFormulas {
public:
    // The virtual destructor lets a test double be deleted through an IndexFormulas pointer
    // without skipping its own destructor.
    virtual ~IndexFormulas() = default;

    // Year and MonthDay are separate here, while Get_Baba_Val below takes them joined as RaceDate.
    virtual QString Calc_Baba_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                   const QString& RaceNum, const QString& CourseKey) = 0;
    virtual QString Get_Baba_Val(const QString& RaceDate, const QString& JyoCD, const QString& RaceNum,
                                 const QString& CourseKey) = 0;
    // RwBaba is the last argument. Calc_LsIdx_Std takes LsBaba in the same place, together with
    // HaronTimeL3 and TimeDiff.
    virtual QString Calc_RwIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                                   const QString& Futan, const QString& JyokenCD5, const QString& KigoCD,
                                   const QString& RwBaba) = 0;
    virtual QString Calc_LsIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                                   const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                                   const QString& JyokenCD5, const QString& KigoCD, const QString& LsBaba) = 0;
    // All fifteen parameters are QString, so the compiler cannot catch two arguments swapped at a
    // call site. The order must match the function of the same name exactly.
    virtual QString Calc_RwIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                   const QString& RaceNum, const QString& CourseKey, const QString& Time,
                                   const QString& NyusenJyuni, const QString& TimeDiff, const QString& Futan,
                                   const QString& TrackCD, const QString& SyubetuCD, const QString& JyokenCD5,
                                   const QString& GradeCD, const QString& KigoCD, const QString& Ryakusyo6) = 0;
    // Ends with Going, a parameter that Calc_RwIdx_Cls does not have.
    virtual QString Calc_LsIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                   const QString& RaceNum, const QString& CourseKey, const QString& Time,
                                   const QString& HaronTimeL3, const QString& NyusenJyuni, const QString& TimeDiff,
                                   const QString& Futan, const QString& TrackCD, const QString& SyubetuCD,
                                   const QString& JyokenCD5, const QString& GradeCD, const QString& KigoCD,
                                   const QString& Ryakusyo6, const QString& Going) = 0;
    // Differs from Calc_RwIdx_Cls by taking KakuteiJyuni in place of Time and NyusenJyuni.
    virtual QString Calc_RwIdx_ClsDiff(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                       const QString& RaceNum, const QString& CourseKey,
                                       const QString& KakuteiJyuni, const QString& TimeDiff, const QString& Futan,
                                       const QString& TrackCD, const QString& SyubetuCD,
                                       const QString& JyokenCD5, const QString& GradeCD, const QString& KigoCD,
                                       const QString& Ryakusyo6) = 0;
    // RwIdx is the text form of a figure from one of the RwIdx formulas.
    virtual QString Calc_LsIdx_Pace(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                                    const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                                    const QString& RwIdx) = 0;
    // Calc_RwIdx_Chi and Calc_RwIdx_Sho take the same arguments.
    virtual QString Calc_RwIdx_Chi(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                   const QString& RaceNum, const QString& Time, const QString& CourseKey,
                                   const QString& Futan, const QString& SyubetuCD, const QString& JyokenCD5,
                                   const QString& GradeCD, const QString& KigoCD, const QString& Ryakusyo6) = 0;
    virtual QString Calc_RwIdx_Sho(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                   const QString& RaceNum, const QString& Time, const QString& CourseKey,
                                   const QString& Futan, const QString& SyubetuCD, const QString& JyokenCD5,
                                   const QString& GradeCD, const QString& KigoCD, const QString& Ryakusyo6) = 0;
    // The only RwIdx formula with neither a time nor a race date among its arguments.
    virtual QString Calc_RwIdx_Kai(const QString& JyoCD, const QString& CourseKey, const QString& Futan,
                                   const QString& KakuteiJyuni, const QString& TimeDiff, const QString& GradeCD,
                                   const QString& JyokenCD5) = 0;
    // Returns int, not text. Scale is the only non-string argument in the interface.
    virtual int Calc_PaceTime_Flat(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3,
                                   int Scale) = 0;
    virtual int Calc_PaceTime_Sho(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3,
                                  int Scale) = 0;
};

// The rating engine's formulas.
IndexFormulas& ratingFormulas();
