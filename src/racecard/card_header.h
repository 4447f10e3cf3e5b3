#pragma once
// The header of a race card: the texts of its header labels from the race's stored line.
#include "racecard/racekey.h"

#include <QByteArray>
#include <QString>

// "--：--": the post-time text of a race without post time.
extern const QString kNoPostTime;

struct RaceHeaderText {
    QString Date;     // lbl_Date, yyyymmdd
    QString RaceNum;  // lbl_RaceNum: racecourse name, race number, "R"
    QString RaceName; // lbl_RaceName
    QString ShName;   // lbl_ShName, the short name of the caption
    QString HTime;    // lbl_h_time: hh：mm or "--：--"
    QString Crs;      // lbl_Crs: track, distance and "外" or "直"
    QString WeBa;     // lbl_WeBa: weather and going
    QString Biko;     // lbl_biko: class, weight rule, sex and symbol texts
    QString Tkbflg;   // lbl_tkbflg: "特別登録" for a special registration
    bool CrsRed = false;   // the course or distance was changed
    bool HTimeRed = false; // the post time was changed
    bool hasPostTime() const { return !HTime.isEmpty() && HTime != kNoPostTime; }
};

// The lines of a race in its month file (TK for a special registration, else RA): the first and
// the last whose Year + MonthDay + JyoCD + RaceNum equal the key; empty when there is none.
struct RaceLines {
    QByteArray first;
    QByteArray last;
};
RaceLines Fnd_Race_Lines(const RaceKey& Key, bool Toku);

// The header texts of a race from its line (the last line of the race in the month file). A
// special registration reads a TK line, which has no post time, changes, weather or going. Without
// a line every label stays empty, except lbl_tkbflg.
RaceHeaderText Mk_RaceHeader(const RaceKey& Key, const QByteArray& Line, bool Toku);

// The race name and short name of the header: N and S from the race line's fields (trimmed);
// Label is the grade label (or the middle class of an open or listed race).
struct RaceNames {
    QString name;
    QString shortName;
};
RaceNames Mk_RaceNames(const RaceKey& Key, const QString& Hondai, const QString& Nkai, const QString& Ryakusyo6,
                       const QString& GradeCD, const QString& Label, const QString& ClassLong,
                       const QString& ClassMid);

// The course key of the rating engine from the course label: "芝" + distance + 外/直
// ("芝1600外"), "ダ" + distance, "障" + distance, else the whole label.
QString Crs_Course_Key(const QString& Crs);
// The going key: the trimmed Shift-JIS bytes 16-19 of the weather label.
QString WeBa_Going_Key(const QString& WeBa);
