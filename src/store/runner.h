#pragma once
// Runner lines (SE): one 566-byte line per runner in a file per race day and racecourse group. The
// stored line is the record without its data-mining fields, then seven race attributes copied from
// the race's stored line and the user's mark UserYoso. Beside each runner record the writer keeps
// the sire result line (SD) and the horse's race index (.udx).
#include "store/layout.h"
#include "store/race.h"
#include "store/runner_layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

// SE/yyyy/mm/SEyyyymmdd + racecourse group ("01".."10", "0A" local, "0B" otherwise) + ".sdt".
QString Mk_SE_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD);

// Stores gSERec (jcd: the record's own JyoCD), then writes the runner's sire result line (final
// results at the JRA racecourses) and its race index entry, also when a newer stored line was kept.
// Refused, nothing written, when the race key is implausible, KettoNum is not ten digits or
// MakeDate is no date or later than the delivery allows (see Delivery); without a delivery, no
// MakeDate is judged by one.
WriteResult RShosaADD(const QString& jcd, const Delivery& delivery);
WriteResult RShosaADD(const QString& jcd);
// The same for the conversion of an older store: the sire result line goes to the older layout.
WriteResult RShosaADD_old(const QString& jcd, const Delivery& delivery = {});

QString Get_SE_Field(const QString& Line, const QString& FieldName);
QByteArray Get_SE_FieldA(const QByteArray& Line, const QString& FieldName);

// Lookups: the first matching stored line (without CR LF), or empty. Keys in their stored widths.
QByteArray Fnd_SE_RecByUmaban(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                              const QString& RaceNum, const QString& Umaban);
QByteArray Fnd_SE_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      const QString& KettoNum);
QByteArray Fnd_SE_RecByJyoKetto(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                const QString& KettoNum);
// JyoCD only selects the file: in a local or overseas file any racecourse of that day matches.
QByteArray Fnd_SE_RecByDayKetto(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                const QString& KettoNum);
// The same in the day file at `path` (Mk_SE_Path of the date and racecourse), for a caller that
// looks up many horses in a few files and keeps their paths; dateKetto: the date (yyyymmdd) and
// KettoNum joined, in Shift-JIS.
QByteArray findRunnerByDayKetto(const QString& path, const QByteArray& dateKetto);
// The horse's line of the newest run in its race index.
QByteArray Fnd_SE_RecLatest(const QString& KettoNum);

// Lines of one race: all of them; those with a horse number; those also not deleted.
int Count_SE_All(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
int Count_SE_Uma(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
int Count_SE_Live(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
