#pragma once
// Race details (RA): one line per race in a month file per racecourse group.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& RA_Layout();

// The delivery a race or runner record comes from: the time stamps (yyyymmddhhmmss, as the data
// service names its files) of its own file and of the newest file its read delivers. A record
// made more than a day after its own file cannot be right and is refused; a stored line made more
// than a day after the newer stamp (left by a version that took such records) yields to the
// record. A stamp that is empty or no date bounds nothing, so callers without a delivery (tests,
// tools) write as before. The computer's clock is never asked: a wrong clock must not lose data.
// The bounds are worked out once, when the delivery is made.
struct Delivery {
    Delivery() = default;
    Delivery(const QString& file, const QString& newest);

    QString fileStamp;
    QString newestStamp;

    // Whether a record of this delivery made on makeDate (8 bytes, a calendar date yyyymmdd) was
    // made more than a day after its file.
    bool madeAfter(const char* makeDate) const;
    // The last MakeDate (yyyymmdd) a stored line can have to be kept against a record of this
    // delivery; 0 for no bound.
    int lastStoredDay() const { return m_lastStoredDay; }

private:
    int m_fileDayAfter = 0; // yyyymmdd, 0 for no bound
    int m_lastStoredDay = 0;
};

QString Mk_RA_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD);
// Stores gRARec; a stored race with a newer MakeDate is kept. Refused when the race key is
// implausible or MakeDate is no date or later than the delivery allows; without a delivery, no
// MakeDate is judged by one.
WriteResult RGaiyoADD(const QString& JyoCD, const Delivery& delivery);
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

// Keeps the stored line when the new line's MakeDate is older (byte comparison), unless the
// stored MakeDate is no date or lies after lastStoredDay (yyyymmdd; 0 for no bound).
MergeFn keepNewerMakeDate(const Field& makeDate, int lastStoredDay);
