#pragma once
// What the registration window shows when it is created, and the check of a period add's
// range: worked out from the settings, without the window.
#include "app/regist_view.h"

#include <QDate>
#include <QString>

// Whether a record folder of the data folder holds a file: something was registered.
bool storeHasRecords(const QString& dataDir);

// Where the registration of the data folder stands, from the folder's record of its progress
// and its records: what the registration window runs from its first tab, and what the data guide
// tells.
enum class StoreSetup {
    None,        // no setup finished (lasttime empty): a setup, begun anew or resumed
    Done,        // a setup finished and the folder holds records: normal updates
    FolderEmpty, // the folder's record says a setup finished, but the folder holds no record: a
                 // setup there, begun anew
    Unrecorded,  // records without a record of how far they go (nor an older version's keys for
                 // them): nothing continues them; a setup there, over what they hold
};
StoreSetup storeSetup(const QString& dataDir);
// Whether a setup there begins anew, the folder's progress set aside.
bool setupAnew(StoreSetup s);
// What the user is told of a data folder in the state FolderEmpty or Unrecorded (empty in the
// others).
QString storeStateText(const QString& dataDir, StoreSetup s);
// The way to the data of another folder: the settings' last registered folder, or any, set as
// [UMA_DB] dir=.
QString pointBackText(const QString& dataDir);
// What the registration window tells under its options in the state FolderEmpty or Unrecorded.
QString storeNoteText(const QString& dataDir, StoreSetup s);

// The folder of the settings' last registration ([UMA_DB] last_dir, else an older version's
// store_dir); empty when not known.
QString settingsStoreFolder();
// Records dataDir as that folder (one write, none when it is already); throws SettingsWriteError.
void noteStoreFolder(const QString& dataDir);

// The keys of section UMA_DB that the window reads at its creation.
struct DataGetKeys {
    QString lasttime;
    QString setStart;
    QString raceStart;
    QString slopStart;
    QString tokuStart;
    QString woodStart;
    bool blodSkip = false;
    bool slopSkip = false;
    bool woodSkip = false;
};
DataGetKeys Rd_DataGet_Keys();

// A skip option: a box the user may tick, a box frozen in its state beside its label, or none.
enum class SkipLook { Editable, Frozen, Hidden };
struct SkipOption {
    SkipLook look = SkipLook::Hidden;
    bool checked = false;
};

// The range controls of an add tab.
struct AddRange {
    QDate picker;  // first day to add
    QString end;   // last day as yyyy/mm/dd; empty while the kind is not registered
    QString start; // first day registered as yyyy/mm/dd, "登録スキップ", or empty
};

struct DataGetForm {
    bool setupMode = true;
    QString caption;
    QDate startDate; // the setup's start date
    bool startDateEnabled = true;
    bool addStartEnabled = false;  // the race and slope adds' start buttons and the add pickers
    bool addStart5Enabled = false; // the woodchip add's start button
    bool noAddNotes = true;        // the breeding tab's "skipped" notes (else its "registered" ones)
    bool breedingStartEnabled = false;
    bool breedingMemoEnabled = true;
    SkipOption bld, slp, wd;
    AddRange race, slope, wood;
};
// demoDay: a written demo's first day while the store is empty (demoSetupDay), proposed in place of
// a year back; invalid when there is none.
DataGetForm Mk_DataGet_Form(const DataGetKeys& k, const QDate& today, const QDate& demoDay = QDate());

// A date as the window shows it, yyyy/mm/dd.
QString shownDate(const QDate& d);
// The range of an add that starts the day after `start`: end and picker on the day before.
AddRange rangeBefore(const QDate& start);

// The error text that refuses a period add (tab Race, Slope or Wood), or empty when the add may
// run. from: the picker's day; end: the range end as shown; jvLinkVersion: four digits.
QString Chk_Add_Range(RegTab tab, const QDate& from, const QString& end, const QString& jvLinkVersion);
