#pragma once
// Inputs shared by the speed figures and the track values: field texts read as numbers, the
// weight term, the distance factor, and the runner lines of one race day read from the store.
//
// Float policy: the coefficients and distance factors are single precision; every expression
// converts them to double before it computes (float x float would round where the figures do not
// expect it), and a value held in single precision is stored into a float at that point.
#include "store/layout.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// A field text as an integer; `def` for an empty or non-numeric text.
int numOr(const QString& s, int def);
// The same of a field's Shift-JIS bytes: what numOr gives for the decoded text, since a number
// is ASCII in both forms.
int numOr(QByteArrayView s, int def);
// JyoCD as a number (0 when it is none); 1-10 are the JRA racecourses.
int jyoNumber(const QString& JyoCD);
inline bool isCentralNumber(int jyo)
{
    return jyo >= 1 && jyo <= 10;
}
inline bool isCentral(const QString& JyoCD)
{
    return isCentralNumber(jyoNumber(JyoCD));
}

// W = (Futan - 550) / 10 x gCompWeight: one point per kilogram above 55 kg.
double weightTerm(const QString& Futan);
// The distance factor of the course key when gDistIdx is on, else 1.
double distFactor(const QString& CourseKey);
// The course key's surface letter ("芝", "ダ", "障").
QChar courseSurface(const QString& CourseKey);
// Bytes 3-6 of the course key's Shift-JIS form: the distance text after the surface letter.
QByteArray courseDistanceText(const QString& CourseKey);

// A whole-number figure as text, or `marker` when it is `floor` or lower.
QString figureText(int v, int floor, const QString& marker);

// One runner line of a day's runner file, with the fields the figures read; a field that the
// line's end cuts into reads as missing.
class RunnerLine {
public:
    RunnerLine(const char* p, qsizetype n) : m_p(p), m_n(n) {}
    // JyoCD and RaceNum joined equal `key`.
    bool inRaceOfDay(const QByteArray& key) const;
    int nyusenJyuni() const;
    int kakuteiJyuni() const;
    int timeTenths() const; // Cnv_Time_Tenths of Time
    int haronTimeL3() const; // 0 when it is no number

private:
    QByteArrayView field(const Field& f) const;
    const char* m_p;
    qsizetype m_n;
};

// Calls fn for each line of the day's runner file (Mk_SE_Path), in file order, until fn returns
// false. The file is read once per call; a missing file has no lines.
void forEachDayRunner(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                      const std::function<bool(const RunnerLine&)>& fn);
// The same over the lines of one race (Year, MonthDay, JyoCD and RaceNum), from the run cache's
// index of the day's file while a guard is open.
void forEachRaceRunner(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const std::function<bool(const RunnerLine&)>& fn);
