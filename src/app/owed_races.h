#pragma once
// The list of races a stopped track-condition pass still owes (settings key BB_owed): 12-character
// keys Year + MonthDay + JyoCD + RaceNum laid end to end. The file is text a user can edit, so it
// is read as keys, not as fixed slices: stray characters before, between or after the keys are
// set aside and cost no key.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The settings key (section UMA_DB) that holds the list, each key once, the oldest first. An
// editor may have wrapped the long line: it is read and written as a value a break may split.
inline const QString kOwedRacesKey = QStringLiteral("BB_owed");

// The length of a race key.
constexpr int kRaceKeyLen = 12;

struct OwedRaces {
    QList<QByteArray> keys; // each once, in list order of its first place
    QStringList stray;      // each run of characters no key covers, in list order
};

// A key of a race the store can hold: a calendar date yyyymmdd of 1900-2099, a racecourse code of
// the table, two digits of a race.
bool isRaceKey(QStringView key);

// The list read as keys: every 12-character window that is a key, windows overlapping, so that no
// digits beside a key cost the key. Digits beside a key can make a key of their own that names no
// race (a key of 1905 from a cut key's tail and the next key's head); it is owed like any other
// and costs the pass a lookup.
OwedRaces readOwedRaces(const QString& list);

// The registration log's lines that name the stray runs: the first few, each shown with its
// control characters as \xNN and cut when long, then how many more there were.
QStringList strayLines(const QStringList& stray);
