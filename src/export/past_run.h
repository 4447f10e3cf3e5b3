#pragma once
// One past run of a horse as the PDF and HTML race cards rebuild it from the store, and the chain
// of index formulas that rates it again.
#include "store/text_helpers.h"

#include <QByteArray>
#include <QString>

class IndexFormulas;

struct PastRun {
    QString Year, MonthDay, JyoCD, RaceNum;
    QByteArray raLine; // the race's stored line, empty when missing
    QByteArray seLine; // the horse's runner line, empty when missing
    // Trimmed fields of the race line.
    QString TrackCD, Kyori, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6;
    // Trimmed fields of the runner line.
    QString Time, HaronTimeL3, TimeDiff, Futan, KakuteiJyuni, IJyoCD;
    QString CourseKey; // Cnv_TrackCD_Short of the race (芝1600)

    // Any other trimmed field of either line; empty when the line is missing.
    QString ra(const char* name) const;
    QString se(const char* name) const;
};

// Reads the race and the horse's runner line of a race key's parts.
PastRun readPastRun(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                    const QString& KettoNum);

struct RunIndices {
    QString sg; // total index, "**" when the whole-race index is missing
    QString rw; // whole-race index as the formula gives it
    QString ls; // closing-time index as the formula gives it
};

// Rates a past run: track values of the race, then by racecourse the standard-time formulas (JRA
// flat races, or the class-difference and pace formulas when classMethod), the obstacle formula,
// the local formulas or the overseas formula. The total index of a JRA run is the mean of the two
// indices when the closing-time index is higher.
RunIndices ratePastRun(IndexFormulas& f, const PastRun& run, bool classMethod);
