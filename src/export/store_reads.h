#pragma once
// The store look-ups of the race card exports. One export asks the same month and day files
// again and again (18 runners with five past races each), so while a StoreReadCache lives, each
// file these look-ups touch is read once into memory and searched there; without one, the
// store's own look-ups answer. Either way the line found is the one the store's look-up of the
// same name finds. Nothing outlives the cache: make one per export.
#include "store/storefile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class StoreReadCache {
public:
    StoreReadCache();
    ~StoreReadCache();
    StoreReadCache(const StoreReadCache&) = delete;
    StoreReadCache& operator=(const StoreReadCache&) = delete;

    // The cache of the export under way, or null.
    static StoreReadCache* active();
    // The first line of the file whose key fields equal key, as findStoreLine finds it.
    QByteArray line(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key);

private:
    QHash<QString, QByteArray> m_files;
    StoreReadCache* m_outer;
};

// Fnd_RA_Rec, Fnd_SE_Rec, Fnd_CK_Rec, Fnd_CH_Rec, Fnd_SK_Rec and Fnd_HN_Rec through the active
// cache.
QByteArray readRaceLine(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
QByteArray readRunnerLine(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                          const QString& KettoNum);
QByteArray readPlacingLine(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                           const QString& RaceNum, const QString& KettoNum);
QByteArray readTrainerLine(const QString& ChokyosiCode);
QByteArray readBreedingLine(const QString& KettoNum);
QByteArray readBreedingHorseLine(const QString& HansyokuNum);
