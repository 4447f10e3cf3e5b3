#pragma once
// The registration runs behind the registration window: the setup and the normal update, the
// read loop of one data spec in its three variants, and the record dispatch that takes every
// record read to its copy routine and store writer. They show their progress through a
// RegistView and report to the window through the run state (app/regist_state.h).
#include "app/regist_view.h"
#include "store/race.h"
#include "store/storesession.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

class TJVLink;

// What became of one record in the dispatch.
enum class Dispatched {
    Stored,      // the writer wrote it
    Kept,        // the writer kept a newer stored line
    LeftOut,     // the date test left it out
    Dropped,     // the copy routine refused it (a length that is not the type's)
    Refused,     // its date is not digits, or the writer refused it (a key that makes no plausible
                 // store path)
    FileSkipped, // a type that is not taken: the rest of its file was passed over
    Unknown,     // no record type of the program: the rest of its file was passed over
};

// Records not stored are named one by one in the log of a data spec up to this many; the rest are
// only counted.
constexpr int kNamedRefusals = 100;

// The records of a data spec that were not stored, for its log.
struct Refusals {
    int refused = 0;    // dropped, refused or of no known type
    int passedOver = 0; // after one of no known type, passed over with the rest of its file

    // Counts a record dispatched as d, after which `lost` records of its file were passed over;
    // true when the log names it.
    bool count(Dispatched d, int lost)
    {
        if (d != Dispatched::Dropped && d != Dispatched::Refused && d != Dispatched::Unknown)
            return false;
        passedOver += lost;
        return ++refused <= kNamedRefusals;
    }
};

// The date test of one dispatch.
struct RecordFilter {
    // The period adds of training and breeding take only their own types (HC, WC; HN and SK).
    enum Variant { Setup, Update, RaceAdd, SlopAdd, WoodAdd, BlodAdd };
    Variant variant = Setup;
    int lower = 0;     // setup and update: the lowest record date written (yyyymmdd)
    int from = 0;      // period adds: the period, both ends included
    int to = 0;
    int readcount = 0; // files of the open data spec, for the read progress of a file passed over
    QString newest;    // the time stamp of the open's newest file (a race's MakeDate is judged by it)
};

// Saves the resume point of an interrupted setup or breeding add: set_start, and the data
// spec's _start, _fname and _tstmp. A data spec outside the registration's ten writes only
// set_start.
void Set_SetupPoint(const QString& start, const QString& fname, const QString& spec, const QString& tstmp);

// One record read by the conversion's update: copied and stored through the older routines where
// the older store's layout differs, the dated types only from `start` (yyyymmdd) on. The caller
// passes over the file of a type that is not taken (FileSkipped) or unknown. label: the record's key;
// delivery: the file the record comes from and the open's newest file.
Dispatched Cnv_DispatchRecord(const QByteArray& rec, int len, int start, QByteArray* label = nullptr,
                              const Delivery& delivery = {});

// The store's write session that a registration run (setup, update, period add, the conversion's
// update) holds from its first record to its last: the files it touches stay open and indexed.
// A store file rewritten without its broken lines is named through addLog.
StoreWriteSession registStoreSession(const std::function<void(const QString& line)>& addLog);
// The log line of a run's start when the process may keep fewer files open than the session
// holds (a low open-file limit: the files beyond are held without their descriptors and locks);
// empty otherwise.
QString openFileLimitLine();

class RegistRuns {
public:
    RegistRuns(TJVLink& jv, RegistView& view);

    // The start of every run on a tab: the run state and the tab's progress row reset, the
    // data-spec bar set to the run's count of data specs.
    void beginRun(RegTab tab, int specCount);

    // The runs of the first tab.
    void Exc_DataSetup();
    void Exc_DataUpdate();
    // The period adds of the other tabs (dates yyyymmdd, both days included).
    void Exc_RaceAdd(const QString& from, const QString& to);
    void Exc_SlopAdd(const QString& from, const QString& to);
    void Exc_WoodAdd(const QString& from, const QString& to);
    void Exc_BlodAdd();

    // One data spec of the setup, of the normal update and of the race add (dates yyyymmdd).
    void Get_JVData_Setup(const QString& spec);
    void Get_JVData_Update(const QString& spec);
    void Get_JVData_RaceAdd(const QString& spec, const QString& startDate, const QString& endDate);
    // The read loops of the training adds and of the breeding add.
    void Get_JVData_SlopAdd(const QString& spec, const QString& from, const QString& to);
    void Get_JVData_WoodAdd(const QString& spec, const QString& from, const QString& to);
    void Get_JVData_BlodAdd();

    // Passes over the rest of the current file and counts it as read.
    void Skip_JVFile(int readcount);

    // One record read by a loop: copied, shown, tested by date and stored. rec holds the record
    // from its two-letter type on; len is the byte count JVRead returned. `tab` shows the key.
    // For a record of no known type, passedOver (when given) gets the records after it in its
    // file, which the skip passes over (0 when JV-Link cannot tell).
    Dispatched dispatchRecord(const QByteArray& rec, int len, const RecordFilter& filter, RegTab tab,
                              int* passedOver = nullptr);

    // One tick of the download progress timer: follows JVStatus on the download bar.
    void tmrDownloadTimer();

    // The track-condition pass over the races of gFinRaceKeys, counted in gBBRaceCnt, on the
    // progress row of the tab whose run calls it. The races an earlier pass that stopped (a
    // cancel, a failure, a kill) still owes come first; the settings file keeps them until a pass
    // has written them.
    void Upd_BB_FinRace(RegTab tab = RegTab::Normal);

private:
    // registStoreSession logging to `tab`.
    StoreWriteSession storeSession(RegTab tab);
    // A run's first line in the log of `tab`, and openFileLimitLine when there is one.
    void logStart(RegTab tab, const QString& line);
    // The end of a run's session: what it holds written back; a failure fails the run (shown
    // only in the log when the run failed already).
    void endSession(StoreWriteSession& session, RegTab tab);

    struct SpecCall;
    void readDataSpec(SpecCall& c);
    bool skipDataSpec(SpecCall& c);
    void skipLog(SpecCall& c);
    // Logs a key of the record that no run wrote (c's kind, its suffix, as stored) and keeps its name.
    void tellDamaged(const SpecCall& c, const char* suffix, const QString& stored);
    void openDataSpec(SpecCall& c);
    void readRecords(SpecCall& c);
    void record(SpecCall& c, const QByteArray& buff, int len, const QString& filename);
    void readFailed(SpecCall& c, int code, const QString& filename);
    void endDataSpec(SpecCall& c);
    void writeSpecKeys(SpecCall& c);
    void writeFailed(SpecCall& c, const std::exception& e);
    void reportFailure(RegTab tab, const QString& what);
    // Before a run writes anything: refuses a run over a data folder that is missing or is not the
    // folder the program started with, else gives the folder its own record of progress (a setup
    // over a folder whose records are gone begins anew) and notes it as the settings' last
    // registered folder. False when the run must not go on (told to the user).
    bool takeStore(RegTab tab, bool setup);
    void runSeries(void (RegistRuns::*read)(const QString&));
    void finishRun(bool failed);
    static bool runGoesOn();
    // The status a data spec or a pass ends with: "ERROR" after a failure, "中断" after a cancel,
    // else "登録済" (done).
    struct EndStatus {
        QString text;
        RegColor color;
        bool done;
    };
    static EndStatus endStatus();
    void readPeriod(RecordFilter::Variant v, const QString& spec, const QString& from, const QString& to);
    void trainingAdd(RegTab tab, const QString& spec, const QString& from, const QString& to);
    bool beginAdd(RegTab tab, const QString& from);
    bool writeAddKeys(RegTab tab, const QString& prefix, bool raceStarts);
    void endAdd(RegTab tab, const QString& from);
    // Adds the races of gFinRaceKeys to the owed list of the settings file and returns the list;
    // what in the list is no key is named in the log of `tab` and leaves it. One write, none when
    // nothing changed. The update calls it before it saves a time that passes over their records.
    QList<QByteArray> keepOwedRaces(RegTab tab);
    QString bbFullPass();
    void bbFinPass(RegTab tab);
    QString bbPassBegin(RegTab tab);
    QString bbPassEnd(RegTab tab, const QString& t1, int count);
    void bbPassFailed(RegTab tab, const std::exception& e);

    void setText(RegTab tab, RegText which, const QString& text) { m_view.setText(tab, which, text); }
    void stepFileCnt();
    void fillFileCnt();
    void stepRead(int readcount);
    void showDownload(int downloadcount);
    void showRead(int readcount);

    TJVLink& m_jv;
    RegistView& m_view;
    // The newest last-file time stamp of the data specs read in this run.
    QString m_newestStamp;
    QStringList m_damagedKeys; // the update's keys of the record that no run wrote
    QString m_recordNewest;    // the record's newest stamp at the update's start
};
