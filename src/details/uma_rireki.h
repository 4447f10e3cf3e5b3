#pragma once
// The race history of the horse window: one row of 25 cells per stored run of the horse, newest
// first, with the two indices of each run rated again through the rating formulas, and the
// condition statistics of the listed runs.
#include "details/uma_chaku.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class IndexFormulas;

// Columns of the history grid; 5, 23 and 24 are hidden and carry keys.
enum RirekiCol {
    kRkDate = 0, kRkJyo, kRkRaceNum, kRkTenko, kRkRaceName, kRkRaceId, kRkTosu, kRkUmaban, kRkNinki, kRkJyuni,
    kRkKisyu, kRkDist, kRkBaba, kRkTime, kRkTimeDiff, kRkFutan, kRkPace, kRkL3F, kRkCorners, kRkTaijyu, kRkZogen,
    kRkRw, kRkLs, kRkKisyuCode, kRkRecord, kRirekiCols
};

// Header texts and widths (-1: hidden) of the 25 columns.
const QStringList& Rireki_Headers();
const QList<int>& Rireki_Widths();

// The fields of one run that the row reads: the horse's runner line and the race's line, trimmed.
struct RirekiRun {
    QString yyyymmdd; // date of the index entry
    // Runner line.
    QString Year, MonthDay, DataKubun, IJyoCD, JyoCD, RaceNum, Umaban, KakuteiJyuni, NyusenJyuni, Ninki;
    QString KisyuRyakusyo, KisyuCode, KigoCD, RecordUpKubun, Time, TimeDiff, Futan, BaTaijyu, ZogenFugo, ZogenSa;
    QString Jyuni2c, Jyuni3c, Jyuni4c, HaronTimeL3;
    // Race line.
    QString SyussoTosu, TenkoCD, GradeCD, Ryakusyo6, Ryakusyo10, SyubetuCD, JyokenCD5, SibaBabaCD, DirtBabaCD;
    QString RaceHaronTimeL3, Kyori, TrackCD;
    // Derived: Cnv_TrackCD_Short (芝1600) and the going of its surface.
    QString trackDist;
    QString going;
};
RirekiRun Get_Rireki_Run(const QString& yyyymmdd, const QByteArray& se, const QByteArray& ra);

// Column 4: the class text of a race without a short name, else the short name with its grade in
// brackets; a local race whose grade the code tables do not know is named without a bracketed
// venue suffix and graded Jpn1-3 (G1 for 東京大賞典 from 2011) or 重賞 by GradeCD.
QString Get_Rireki_RaceName(const RirekiRun& r);

// The early pace, the horse's last three furlongs, and the two indices of a run.
struct RirekiIdx {
    QString pace = QStringLiteral("--.-");
    QString l3f = QStringLiteral("--.-");
    QString rw;
    QString ls = QStringLiteral("--");
};
// Rates the run by the formula its kind asks for: no time, obstacle, overseas, central flat (by
// the standard-time or the class method, gCmpChuIdx), or local (gCmpChiIdx), with track values
// computed from the race (gBbdCmp) or read from the store.
RirekiIdx Calc_Rireki_Idx(IndexFormulas& f, const RirekiRun& r);

// The 25 cells of a run.
QStringList Mk_Rireki_Row(IndexFormulas& f, const RirekiRun& r);

// The history of a horse.
struct RirekiResult {
    QList<QStringList> rows; // newest first
    // The text of the empty grid's first cell when no run is listed: "(no data)" for a horse
    // without a race index that has earnings or counted runs, else "(未出走)".
    QString note;
    bool hasIndex = false; // the horse has a race index: the statistics are shown
    UmaChakuCounts counts;
};
// Lists every run of the horse's race index (CutOff, yyyymmdd: only runs strictly before that
// day; empty: all) and counts the listed runs for the statistics relative to OpenJyoCD and Key.
RirekiResult Mk_Race_Rireki(IndexFormulas& f, const QString& KettoNum, const QString& CutOff,
                            const QString& OpenJyoCD, const QString& Key);
