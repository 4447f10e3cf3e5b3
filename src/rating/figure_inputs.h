#pragma once
// Inputs shared by the speed figures and the track values: field texts read as numbers, the
// weight term, the distance factor, and the runner lines of one race day read from the store.
//
// Float policy: the coefficients and distance factors are single precision; every expression
// converts them to double before it computes (float x float would round where the figures do not
// expect it), and a value held in single precision is stored into a float at that point.
#include "store/layout.h"

#include "store/text_helpers.h"

#include <QByteArrayView>
#include <QString>

#include <climits>
#include <deque>
#include <functional>
#include <optional>

// The text of a field's Shift-JIS bytes.
QString fieldText(QByteArrayView v);

// A field text as an integer; `def` for an empty or non-numeric text.
int numOr(const QString& s, int def);
// The same of a field's Shift-JIS bytes: what numOr gives for the decoded text, since a number
// is ASCII in both forms.
int numOr(QByteArrayView s, int def);
// JyoCD as a number (0 when it is none); 1-10 are the JRA racecourses.
int jyoNumber(const QString& JyoCD);
inline int jyoNumber(QByteArrayView JyoCD)
{
    return numOr(JyoCD, 0);
}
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
double weightTerm(int futan);
// Cnv_Time_Tenths of a field's Shift-JIS bytes.
int timeTenths(QByteArrayView Time);
// The distance factor of the course key when gDistIdx is on, else 1.
double distFactor(const QString& CourseKey);
// The course key's surface letter ("芝", "ダ", "障").
QChar courseSurface(const QString& CourseKey);
// Bytes 3-6 of the course key's Shift-JIS form: the distance text after the surface letter.
QByteArray courseDistanceText(const QString& CourseKey);

// A course key with what the figures read of it, worked out once: its Shift-JIS form, surface
// letter, distance text and factor (gDistIdx as it is when the course is made).
struct Course {
    explicit Course(const QString& key);
    QString key;
    QByteArray bytes;
    QString text;        // of bytes, as the course key reads back from them
    QChar surface;       // courseSurface
    QByteArrayView distanceText() const; // courseDistanceText, viewed in bytes
    double factor;       // distFactor
};

// The course of the key that `key` gives, kept by kind and the two fields it is made from: a run
// meets a few dozen courses. The distance factor follows gDistIdx.
Course keptCourse(char kind, QByteArrayView a, QByteArrayView b, const std::function<QString()>& key);
// The course of a course key's Shift-JIS bytes (a row's Dist field).
Course courseOfKey(QByteArrayView keyBytes);

// The fields of a run as the figures read them: Shift-JIS bytes, trimmed as a stored line's
// fields are read. The text forms of the figures read their arguments into one.
struct RaceShared;
struct FigureFields {
    QByteArrayView Year, MonthDay, JyoCD, RaceNum, Time, HaronTimeL3, NyusenJyuni, KakuteiJyuni, TimeDiff, Futan,
        TrackCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6;
    // What the run's race shares with its other runners, kept by the caller; null: none kept.
    RaceShared* shared = nullptr;
};

// What the runners of one race share: the times of its first three and its class levels, each
// worked out for the first runner that needs it. A level is kept with the fields it was worked out
// from and serves only the same fields.
struct RaceShared {
    struct Level {
        QByteArray fields;
        int value;
    };
    std::optional<int> top3ByPlacing, top3ByArrival;
    std::optional<Level> chuBase, chuOfs, chiBase;
};

// The Shift-JIS bytes of text arguments, held while a FigureFields views them.
class FieldTexts {
public:
    QByteArrayView operator()(const QString& text) { return m_held.emplace_back(Cnv_Uni_SJIS(text)); }

private:
    std::deque<QByteArray> m_held;
};

// A figure is a whole number, or a marker in place of one: the two below lie under any figure.
inline constexpr int kFigStars = INT_MIN;      // "**": an input is missing
inline constexpr int kFigDashes = INT_MIN + 1; // "--": the figure is too low
QString figureText(int figure);
// The figure as a number, `def` for a marker (as numOr reads its text).
inline int figureOr(int figure, int def)
{
    return figure == kFigStars || figure == kFigDashes ? def : figure;
}
// v, or the marker when v is `floor` or lower.
inline int figureAbove(int v, int floor, int marker)
{
    return v <= floor ? marker : v;
}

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
