/*
 * Answers the store look-ups of the exports, through the innermost live StoreReadCache or, with
 * none, through the store's Fnd_*_Rec functions. Caches nest as a stack: each constructor makes
 * itself active and remembers the outer one, and each destructor restores that one, so caches must
 * end in the reverse order of their making. Each read function builds its key fields once from the
 * record layout and joins the key values in the same order.
 */
#include "export/store_reads.h"

#include "store/breeding.h"
#include "store/person.h"
#include "store/placing.h"
#include "store/race.h"
#include "store/runner.h"

namespace {

// The innermost live cache; null while no cache exists.
StoreReadCache* g_active = nullptr;

} // namespace

StoreReadCache::StoreReadCache() : m_outer(g_active)
{
    g_active = this;
}

StoreReadCache::~StoreReadCache()
{
    g_active = m_outer;
}

StoreReadCache* StoreReadCache::active()
{
    return g_active;
}

QByteArray StoreReadCache::line(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    // An empty path finds nothing and is never put into the file map.
    if (path.isEmpty())
        return QByteArray();
    // A file is read whole on its first look-up; whatever readStoreFile returned stays under that
    // path until the cache dies, so the file is not read again.
    auto it = m_files.constFind(path);
    if (it == m_files.cend())
        it = m_files.insert(path, readStoreFile(path));
    return findLine(it->constData(), it->size(), lineLen, fields, key);
}

QByteArray readRaceLine(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // The field names must stay in the same order as the values given to joinKey below, or no line
    // would match; the static is built on the first call.
    static const KeyFields k = fieldsOf(RA_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    StoreReadCache* c = StoreReadCache::active();
    return c ? c->line(Mk_RA_Path(Year, MonthDay, JyoCD), RA_Layout().lineLen(), k,
                       joinKey({Year, MonthDay, JyoCD, RaceNum}))
             : Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum);
}

QByteArray readRunnerLine(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                          const QString& KettoNum)
{
    static const KeyFields k = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"});
    StoreReadCache* c = StoreReadCache::active();
    return c ? c->line(Mk_SE_Path(Year, MonthDay, JyoCD), SE_Layout().lineLen(), k,
                       joinKey({Year, MonthDay, JyoCD, RaceNum, KettoNum}))
             : Fnd_SE_Rec(Year, MonthDay, JyoCD, RaceNum, KettoNum);
}

QByteArray readPlacingLine(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                           const QString& RaceNum, const QString& KettoNum)
{
    static const KeyFields k = fieldsOf(CK_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"});
    StoreReadCache* c = StoreReadCache::active();
    return c ? c->line(Mk_CK_Path(Year, MonthDay, JyoCD), CK_Layout().lineLen(), k,
                       joinKey({Year, MonthDay, JyoCD, RaceNum, KettoNum}))
             : Fnd_CK_Rec(Year, MonthDay, JyoCD, RaceNum, KettoNum);
}

QByteArray readTrainerLine(const QString& ChokyosiCode)
{
    static const KeyFields k = fieldsOf(CH_Layout(), {"ChokyosiCode"});
    StoreReadCache* c = StoreReadCache::active();
    return c ? c->line(Mk_CH_Path(ChokyosiCode), CH_Layout().lineLen(), k, joinKey({ChokyosiCode}))
             : Fnd_CH_Rec(ChokyosiCode);
}

QByteArray readBreedingLine(const QString& KettoNum)
{
    static const KeyFields k = fieldsOf(SK_Layout(), {"KettoNum"});
    StoreReadCache* c = StoreReadCache::active();
    return c ? c->line(Mk_SK_Path(KettoNum), SK_Layout().lineLen(), k, joinKey({KettoNum})) : Fnd_SK_Rec(KettoNum);
}

QByteArray readBreedingHorseLine(const QString& HansyokuNum)
{
    static const KeyFields k = fieldsOf(HN_Layout(), {"HansyokuNum"});
    StoreReadCache* c = StoreReadCache::active();
    return c ? c->line(Mk_HN_Path(HansyokuNum), HN_Layout().lineLen(), k, joinKey({HansyokuNum}))
             : Fnd_HN_Rec(HansyokuNum);
}
