#pragma once
// The data specs of the registration and the texts the runs build from them.
#include "platform/jvlink.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct RegistSpec {
    const char* spec;      // JV-Link data spec
    const char* label;     // kind label on the window and in the log (UTF-8)
    const char* lineLabel; // the label in the update-time and add lines, padded to line up
    const char* prefix;    // prefix of its keys in section UMA_DB
    bool from1986;         // the setup reads it from the beginning, whatever the start date
    bool raceAdd;          // read by the race add
};

// The ten data specs of the setup and the normal update, in reading order.
const QList<RegistSpec>& registSpecs();
// The data spec of that name, or null.
const RegistSpec* registSpec(const QString& spec);

// "yyyymmdd hh:nn:ss" of a 14-digit time stamp.
QString stampText(const QString& stamp);
// The update-time line of a data spec: its label, " 更新日時：" and the stamp as stampText.
QString updateTimeLine(const RegistSpec& s, const QString& stamp);

// The message of a JVRead answer that stops a data spec: a damaged file (-402, -403; the reader
// is told to run the update again, or else the setup), a failed download (-502), any other code.
QString readFailureText(int code, const QString& filename, bool update);

// The message of a JVOpen answer that stops a data spec: the code, and when it is the code of the
// data source's missing feed folder how to make the demo feed of programDir with generator, the
// command the first-start guide names (a new user's first setup meets it).
QString openFailureText(int code, const TJVLink::Feed& feed, const QString& generator, const QString& programDir);
// The same for this program's data source: the generator beside the program and the program folder.
QString openFailureText(int code, const TJVLink& source);

// The log line of a record of no known type: its file and length, and the records after it in
// its file, which were passed over unread with it (said when there are any).
QString unknownRecordLine(const QString& filename, int len, int passedOver);
// The total of a data spec's records not stored: `refused` records refused or of no known type,
// and the records passed over after the latter (included, and said when there are any).
QString refusedTotalLine(int refused, int passedOver);

// A from-time JVOpen takes: 14 digits.
bool isTimeStamp(const QString& s);
// The from-time that resumes an update stopped at the end of a file of time stamp `stamp`: a
// second before it, so that the files of that stamp not yet read are delivered again (the read
// ones are written again, to the same lines). A stamp that is no time stays as it is.
QString resumeTimeBefore(const QString& stamp);
// The from-time of a data spec whose stored one is unusable: the date of its _start key when that
// is a date, else the first day of the service's data (19860101000000).
QString fromTimeFloor(const QString& keyStart);
// The start a data kind (its key prefix) is read again from once a key of it is told damaged
// against the record's newest stamp `newest` (startDamaged: its _start key, `keyStart`): the
// store's own start for that kind, never before it. Its _start where that is sound and a date;
// for a kind the setup reads from the beginning, the first day of the service's data; else the
// record's set_start where that is a date that no newer stamp or, failing that, the clock tells
// damaged (a newest stamp damaged downward leaves every key after it); else empty.
QString storeStartOf(const QString& prefix, const QString& keyStart, bool startDamaged, const QString& newest);
// The log line that says so.
QString fromTimeFloorLine(const QString& label, const QString& stored, const QString& floor);
// The newest time stamp the data folder's record holds (empty for a record from before it): read
// once at a run's start, before the run writes a key.
QString recordNewestStamp();
// Whether a key's time stamp lies after the newest stamp its record's runs wrote (`newest`; for a
// record without one, more than a day after now): no run wrote it, so the record of progress is
// damaged there.
bool laterThanRuns(const QString& stamp, const QString& newest);
// The log line of such a key (its name) of the data folder's record.
QString damagedKeyLine(const QString& label, const QString& key, const QString& stored, const QString& newest);
// The sentence the end of a run adds for such keys.
QString damagedKeysText(const QStringList& keys);

// Now, and now as the log's time stamp yyyymmdd hh:nn:ss.
QDateTime registNow();
QString registStamp();
