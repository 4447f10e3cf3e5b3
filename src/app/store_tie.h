#pragma once
// Which store the registration keys of the settings file describe. The keys of section UMA_DB
// record how far one store got; a data folder can be moved, copied, left behind on another disk
// or replaced by an empty one, so each run stamps the folder and the settings with one token,
// and a folder whose stamp is not the settings' is never continued with their keys.
#include <QString>
#include <QStringList>

#include <optional>

// The keys of UMA_DB that describe a store: how far it goes, and where each data spec starts and
// an interrupted setup resumes.
QStringList storeProgressKeys();

// The stamp file of a data folder: the token of the last run that began there, and the one before
// it (a power cut between the folder's stamp and the settings' leaves the settings on that one).
struct StoreStamp {
    QString run;
    QString prev;
};
// The stamp of dataDir; none when the folder has none or it cannot be read.
std::optional<StoreStamp> readStoreStamp(const QString& dataDir);

enum class StoreTie {
    Free,  // the settings record no progress: nothing to carry into another folder
    Same,  // the folder is the store the settings describe (or both predate the stamps)
    Other, // the settings describe another store: their progress is not this folder's
};
StoreTie storeTie(const QString& dataDir);
// The folder in which the store the settings describe was last registered; empty when not known.
QString settingsStoreFolder();

// Stamps dataDir as the settings' store before a run writes anything to either: a new token in
// the folder first, then in the settings with the folder, in one save. anew: the settings' progress
// is another store's, emptied in that same save. Throws when either cannot be written; a failure
// leaves the settings' progress as it was.
void stampStore(const QString& dataDir, bool anew);
