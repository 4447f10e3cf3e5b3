#pragma once
// The list of races a stopped track-condition pass still owes (settings key BB_owed): 12-character
// keys Year + MonthDay + JyoCD + RaceNum laid end to end. The file is text a user can edit, so it
// is read as keys, not as fixed slices: stray characters before, between or after the keys are
// set aside and cost no key.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The length of a race key.
constexpr int kRaceKeyLen = 12;

struct OwedRaces {
    QList<QByteArray> keys; // in list order
    QStringList stray;      // each run of characters that is no part of a key, in list order
};

// A key of a race the store can hold: a calendar date yyyymmdd, a racecourse code of the table,
// two digits of a race. Its year is 1900-2099, which keeps a stray digit before a key, or a cut
// key after one, from reading as a key with the key's own digits.
bool isRaceKey(QStringView key);

// The list read as keys: the reading that leaves the fewest characters outside a key; where two
// readings tie, the stray characters come before a key rather than after it, as a stray character
// put before a list does.
OwedRaces readOwedRaces(const QString& list);

// The registration log's lines that name the stray runs: the first few, each shown with its
// control characters as \xNN and cut when long, then how many more there were.
QStringList strayLines(const QStringList& stray);
