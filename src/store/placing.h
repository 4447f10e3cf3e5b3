#pragma once
// Placing counts per runner (CK). The record is not stored as delivered: each runner gets a
// reduced line with the horse's, the jockey's and the trainer's counts that match the race's
// surface, distance band and racecourse, taken from the race's stored RA line. One file per race
// day and racecourse.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

// The stored line (27 names).
const Layout& CK_Layout();
// The JV-Data records, current (6,870 bytes) and older (6,866 bytes); they agree on every field
// named here. Count groups are indexed by distance band (0 to 8) or racecourse (0 to 9).
const Layout& CK_RecLayout();
const Layout& CK_RecLayout_old();

QString Mk_CK_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD);
// Store the line built from gCKRec or gCKOldRec in the file of racecourse `jcd`, always replacing
// a stored line of the runner.
WriteResult ChaDosADD(const QString& jcd);
WriteResult ChaDosADD_old(const QString& jcd);
QString Get_CK_Field(const QString& Line, const QString& FieldName);
QByteArray Get_CK_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Fnd_CK_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      const QString& KettoNum);

// Count pickers on gCKRec. A track code of 10 to 22 picks the turf group, 23 to 29 the dirt
// group; anything else picks nothing (empty). Each count is padded by itself to its width.
QByteArray pick_UmaKyoriChakuKai(const QString& TrackCD, const QString& Kyori);
QByteArray pick_UmaChakuKaisuJyo(const QString& JyoCD, const QString& TrackCD);
QByteArray pick_KshKyoriChakuKai(const QString& TrackCD, const QString& Kyori);
// The turf group then the dirt group of the racecourse: always 48 bytes, blank when nothing fits.
QByteArray pick_KshJyoCha_dbl(const QString& JyoCD, const QString& TrackCD);
QByteArray pick_ChkKyoriChakuKai(const QString& TrackCD, const QString& Kyori);
QByteArray pick_ChkJyoCha_dbl(const QString& JyoCD, const QString& TrackCD);

// The same on gCKOldRec.
QByteArray pick_UmaKyoriChakuKai_old(const QString& TrackCD, const QString& Kyori);
QByteArray pick_UmaChakuKaisuJyo_old(const QString& JyoCD, const QString& TrackCD);
QByteArray pick_KshKyoriChakuKai_old(const QString& TrackCD, const QString& Kyori);
QByteArray pick_KshJyoCha_dbl_old(const QString& JyoCD, const QString& TrackCD);
QByteArray pick_ChkKyoriChakuKai_old(const QString& TrackCD, const QString& Kyori);
QByteArray pick_ChkJyoCha_dbl_old(const QString& JyoCD, const QString& TrackCD);
