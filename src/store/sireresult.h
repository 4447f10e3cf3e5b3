#pragma once
// Sire result lines (SD): the system's own line per final-results runner of a JRA race, with the
// race's attributes and the horse's sire and dam's sire, in a file per race day and racecourse.
// The older layout has 8-digit breeding numbers and lives in ".sdt" files until converted.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& SD_Layout();
const Layout& SD_OldLayout();

QString Mk_SD_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD);
QString Mk_SD_Path_old(const QString& Year, const QString& MonthDay, const QString& JyoCD);

// Stores the sire result line of the runner held in gSERec: yr, md, jcd and ktnum name its file
// and key, wstr holds the race attributes (TrackCD 2, Kyori 4, SyubetuCD 2, JyokenCD5 3, GradeCD 1,
// KigoCD 3, Ryakusyo6 12: 27 Shift-JIS bytes), the horse master gives sire and dam's sire. Local
// and overseas racecourse groups have no such lines: Refused, nothing written. sfname, the runner
// file just written, is not needed: the group of jcd decides.
WriteResult SdDataADD(const QString& yr, const QString& md, const QString& jcd, const QString& ktnum,
                      const QString& sfname, const QByteArray& wstr);
WriteResult SdDataADD_old(const QString& yr, const QString& md, const QString& jcd, const QString& ktnum,
                          const QString& sfname, const QByteArray& wstr);

QString Get_SD_Field(const QString& Line, const QString& FieldName);
QByteArray Get_SD_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Get_SD_Field_old(const QByteArray& Line, const QString& FieldName);
