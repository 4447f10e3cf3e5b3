#pragma once
// Race details (RA): one line per race in a month file per racecourse group.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& RA_Layout();

QString Mk_RA_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD);
// Stores gRARec; a stored race with a newer MakeDate is kept.
WriteResult RGaiyoADD(const QString& JyoCD);
QString Get_RA_Field(const QString& Line, const QString& FieldName);
QByteArray Get_RA_FieldA(const QByteArray& Line, const QString& FieldName);
// The stored line of a race (without CR LF), or empty. Keys in their stored widths (4, 4, 2, 2).
QByteArray Fnd_RA_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
// Fnd_RA_Rec served from the last race month file read, for the runner writer, which asks for the
// same race once per runner. RGaiyoADD drops that copy when it writes the file; anything else that
// rewrites race lines must call dropRaceFileCache().
QByteArray findRaceLineCached(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                              const QString& RaceNum);
void dropRaceFileCache();

// Keeps the stored line when the new line's MakeDate is older (byte comparison).
MergeFn keepNewerMakeDate(const Field& makeDate);
