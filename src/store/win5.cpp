/*
 * Lays out the WIN5 (WF) line and stores, finds and reads it in the year's file. WF_Layout is
 * built once. dayKey, built from it, makes Year and MonthDay the key of both WinFivADD and
 * Fnd_WF_Rec, so the writer and the lookup agree on which line belongs to a day. Get_WF_FieldA
 * cuts plain fields, indexed entries, or a payout entry found by its combination.
 */
#include "store/win5.h"

#include "platform/cp932.h"
#include "store/entries.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

const Layout& WF_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("WF", WF_REC::Size, WF_REC::Size - 2);
        b.f("DataKubun", 1).date("MakeDate").f("Year", 4).split("MonthDay", {2, 2}).f("reserved1", 2);
        // Target races: racecourse, meeting, day of the meeting, race number.
        entryBlock(b, QStringLiteral("RaceInfo"), {2, 2, 2, 2}, 5);
        b.f("reserved2", 6).f("Hatsubai_Hyo", 11);
        entryBlock(b, QStringLiteral("YukoHyoInfo"), {11}, 5);
        b.f("HenkanFlag", 1).f("FuseiritsuFlag", 1).f("TekichunashiFlag", 1).f("COShoki", 15).f("COZanDaka", 15);
        // Payouts: combination, payout, winning tickets.
        entryBlock(b, QStringLiteral("PayInfo"), {10, 9, 10}, 243);
        return b.done();
    }();
    return l;
}

namespace {
// Writer and lookup compare the day.
const KeyFields& dayKey()
{
    static const KeyFields k = fieldsOf(WF_Layout(), {"Year", "MonthDay"});
    return k;
}
} // namespace

QString Mk_WF_Path(const QString& Year)
{
    bool ok = true;
    const QString y = storepath::part(Year, 0, ok);
    return storepath::build(ok, QStringLiteral("WF/WF%1.sdt").arg(y));
}

WriteResult WinFivADD(const QString& yr, const QString& md)
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(WF_Layout()).race();
    const QString path = Mk_WF_Path(yr);
    // md is used here, with yr, only to check that the day is a race date.
    if (path.isEmpty() || !rawKey(gWFRec.Data) || !storepath::isRaceDate(yr, md))
        return WriteResult::Refused;
    return writeStoreLine(path, WF_Layout().buildLine(gWFRec.Data, WF_REC::Size), dayKey());
}

QByteArray Get_WF_FieldA(const QByteArray& Line, const QString& FieldName, int Index, const QString& Key)
{
    const Field f = WF_Layout().field(FieldName);
    // A name without entries ignores Index and Key.
    if (f.count == 0)
        return cutField(Line, f);
    // 10 is the width of the combination at the start of a PayInfo entry. The Key is encoded so
    // that it compares as bytes.
    if (!Key.isEmpty() && FieldName == QLatin1String("PayInfo"))
        return findEntryByKey(Line, f, 10, cp932::encode(Key));
    return cutField(Line, f, Index);
}

QString Get_WF_Field(const QString& Line, const QString& FieldName, int Index, const QString& Key)
{
    // An unknown name returns an empty string before the line is encoded.
    if (!WF_Layout().field(FieldName).valid())
        return QString();
    return cp932::decode(Get_WF_FieldA(cp932::encode(Line), FieldName, Index, Key));
}

QByteArray Fnd_WF_Rec(const QString& Year, const QString& MonthDay)
{
    return findRunLine(Mk_WF_Path(Year), WF_Layout().lineLen(), dayKey(), joinKey({Year, MonthDay}));
}
