/*
 * Lays out the six odds record types and stores, finds and reads their lines, one per race. All
 * six share a single OddsType class, held once per type in a function-local static. A layout
 * consists of the race head, the announcement time, two counts, one-byte flags, the entry blocks
 * and the 11-byte totals, and the class also keeps each block's key width. Writers check the
 * caller's date and the record's race key before writing the built line, while lookups match on
 * four race fields. Field reads take a Kumi that selects an entry of a block by its combination
 * key.
 */
#include "store/odds.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/entries.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

#include <QHash>

#include <vector>

namespace {

// Describes one entry block of an odds layout: its name, the widths of one entry's parts, and how
// many entries it holds. The first part is also the width of the combination key used to find an
// entry.
struct OddsBlock {
    const char* name;
    std::vector<int> parts; // key, odds value(s), popularity rank
    int count;
};

// One odds type: the common head, its flags, its entry blocks and its totals.
class OddsType {
public:
    OddsType(const char* type, int recLen, std::initializer_list<const char*> flags,
             const std::vector<OddsBlock>& blocks, std::initializer_list<const char*> totals)
    {
        LayoutBuilder b(type, recLen, recLen - 2);
        b.raceHead().parts("HappyoTime", 2, 4).f("TorokuTosu", 2).f("SyussoTosu", 2);
        for (const char* flag : flags)
            b.f(QString::fromLatin1(flag), 1);
        for (const OddsBlock& blk : blocks) {
            entryBlock(b, QString::fromLatin1(blk.name), blk.parts, blk.count);
            // Only the first part's width is kept, because fieldA needs it to match a Kumi against
            // each entry's key.
            m_keyWidth.insert(QString::fromLatin1(blk.name), blk.parts.front());
        }
        for (const char* total : totals)
            b.f(QString::fromLatin1(total), 11);
        m_layout = b.done();
        // The writer also keys on Kaiji and Nichiji while lookups do not, so find matches a race
        // on date, racecourse and race number only.
        m_writerKey = fieldsOf(m_layout, {"Year", "MonthDay", "JyoCD", "Kaiji", "Nichiji", "RaceNum"});
        m_lookupKey = fieldsOf(m_layout, {"Year", "MonthDay", "JyoCD", "RaceNum"});
        m_rawKey.race();
    }

    const Layout& layout() const { return m_layout; }

    // yr, md: the race date the writer was given, which names the file.
    WriteResult write(const char* record, const QString& path, const QString& yr, const QString& md) const
    {
        // yr and md come from the caller and are only checked here; the key compares the stored
        // line's own date fields.
        if (path.isEmpty() || !m_rawKey(record) || !storepath::isRaceDate(yr, md))
            return WriteResult::Refused;
        return writeStoreLine(path, m_layout.buildLine(record, m_layout.recLen()), m_writerKey);
    }

    QByteArray find(const QString& path, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                    const QString& RaceNum) const
    {
        return findRunLine(path, m_layout.lineLen(), m_lookupKey, joinKey({Year, MonthDay, JyoCD, RaceNum}));
    }

    QByteArray fieldA(const QByteArray& line, const QString& name, const QString& kumi) const
    {
        const Field f = m_layout.field(name);
        // A field without a count is cut directly and the Kumi is ignored. A block is searched for
        // the entry whose key equals the Kumi in CP932 bytes.
        if (f.count == 0)
            return cutField(line, f);
        return findEntryByKey(line, f, m_keyWidth.value(name), cp932::encode(kumi));
    }

    QString field(const QString& line, const QString& name, const QString& kumi) const
    {
        // An unknown name gives empty text before the line is encoded.
        if (!m_layout.field(name).valid())
            return QString();
        return cp932::decode(fieldA(cp932::encode(line), name, kumi));
    }

private:
    Layout m_layout;
    // Must stay after m_layout, because members are initialised in declaration order.
    storepath::RawKeyCheck m_rawKey{m_layout};
    QHash<QString, int> m_keyWidth; // entry blocks: width of the combination key
    KeyFields m_writerKey, m_lookupKey;
};

const OddsType& o1()
{
    // O1 has three blocks, whose entries are 8, 12 and 9 bytes wide: the sums of their parts.
    static const OddsType t("O1", O1_REC::Size, {"TansyoFlag", "FukusyoFlag", "WakurenFlag", "FukuChakuBaraiKey"},
                            {{"OddsTansyo", {2, 4, 2}, 28}, {"OddsFukusyo", {2, 4, 4, 2}, 28}, {"OddsWakuren", {2, 5, 2}, 36}},
                            {"HyosuTansyo", "HyosuFukusyo", "HyosuWakuren"});
    return t;
}
const OddsType& o2()
{
    static const OddsType t("O2", O2_REC::Size, {"UmarenFlag"}, {{"OddsUmaren", {4, 6, 3}, 153}}, {"HyosuUmaren"});
    return t;
}
const OddsType& o3()
{
    static const OddsType t("O3", O3_REC::Size, {"WideFlag"}, {{"OddsWide", {4, 5, 5, 3}, 153}}, {"HyosuWide"});
    return t;
}
const OddsType& o4()
{
    // The exacta total answers to the quinella total's name.
    static const OddsType t("O4", O4_REC::Size, {"UmatanFlag"}, {{"OddsUmatan", {4, 6, 3}, 306}}, {"HyosuUmaren"});
    return t;
}
const OddsType& o5()
{
    static const OddsType t("O5", O5_REC::Size, {"SanrenFlag"}, {{"OddsSanren", {6, 6, 3}, 816}}, {"HyosuSanren"});
    return t;
}
const OddsType& o6()
{
    // O6 has the largest block: 4896 entries of 6+7+4 = 17 bytes each, 83,232 bytes in all.
    static const OddsType t("O6", O6_REC::Size, {"SantanFlag"}, {{"OddsSantan", {6, 7, 4}, 4896}}, {"HyosuSantan"});
    return t;
}

} // namespace

const Layout& O1_Layout() { return o1().layout(); }
const Layout& O2_Layout() { return o2().layout(); }
const Layout& O3_Layout() { return o3().layout(); }
const Layout& O4_Layout() { return o4().layout(); }
const Layout& O5_Layout() { return o5().layout(); }
const Layout& O6_Layout() { return o6().layout(); }

// O1 to O4 use the shared month file; O5 and O6 build their own names below.
QString Mk_O1_Path(const QString& Year, const QString& MonthDay) { return storepath::monthFile("O1", Year, MonthDay); }
QString Mk_O2_Path(const QString& Year, const QString& MonthDay) { return storepath::monthFile("O2", Year, MonthDay); }
QString Mk_O3_Path(const QString& Year, const QString& MonthDay) { return storepath::monthFile("O3", Year, MonthDay); }
QString Mk_O4_Path(const QString& Year, const QString& MonthDay) { return storepath::monthFile("O4", Year, MonthDay); }

QString Mk_O5_Path(const QString& Year, const QString& MonthDay)
{
    bool ok = true;
    const QString y = storepath::part(Year, 0, ok);
    const QString md = storepath::part(MonthDay, 0, ok);
    // One file per Year and MonthDay, inside one folder per Year.
    return storepath::build(ok, QStringLiteral("O5/%1/O5%1%2.sdt").arg(y, md));
}

QString Mk_O6_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD)
{
    bool ok = true;
    const QString y = storepath::part(Year, 0, ok);
    const QString md = storepath::part(MonthDay, 0, ok);
    const QString jyo = storepath::part(JyoCD, 0, ok);
    // One file per day and racecourse. This is why finding an O6 line needs JyoCD for the path as
    // well as for the key.
    return storepath::build(ok, QStringLiteral("O6/%1/O6%1%2%3.sdt").arg(y, md, jyo));
}

// The last two parameters are ignored. All six writers share one signature, and only OdSantanADD
// uses the third parameter.
WriteResult OdTanHukADD(const QString& yr, const QString& md, const QString&, const QString&)
{
    return o1().write(gO1Rec.Data, Mk_O1_Path(yr, md), yr, md);
}
WriteResult OdUrenADD(const QString& yr, const QString& md, const QString&, const QString&)
{
    return o2().write(gO2Rec.Data, Mk_O2_Path(yr, md), yr, md);
}
WriteResult OdWideADD(const QString& yr, const QString& md, const QString&, const QString&)
{
    return o3().write(gO3Rec.Data, Mk_O3_Path(yr, md), yr, md);
}
WriteResult OdUtanADD(const QString& yr, const QString& md, const QString&, const QString&)
{
    return o4().write(gO4Rec.Data, Mk_O4_Path(yr, md), yr, md);
}
WriteResult OdSanrenADD(const QString& yr, const QString& md, const QString&, const QString&)
{
    return o5().write(gO5Rec.Data, Mk_O5_Path(yr, md), yr, md);
}
// A racecourse code that isJyoCode rejects gives an empty path, which write refuses.
WriteResult OdSantanADD(const QString& yr, const QString& md, const QString& jc, const QString&)
{
    // The file is named by jc; the key compares the racecourse inside the lines.
    return o6().write(gO6Rec.Data, storepath::isJyoCode(jc) ? Mk_O6_Path(yr, md, jc) : QString(), yr, md);
}

// The Field forms decode their result to text; the FieldA forms work on the stored CP932 bytes.
QString Get_O1_Field(const QString& Line, const QString& FieldName, const QString& Kumi) { return o1().field(Line, FieldName, Kumi); }
QString Get_O2_Field(const QString& Line, const QString& FieldName, const QString& Kumi) { return o2().field(Line, FieldName, Kumi); }
QString Get_O3_Field(const QString& Line, const QString& FieldName, const QString& Kumi) { return o3().field(Line, FieldName, Kumi); }
QString Get_O4_Field(const QString& Line, const QString& FieldName, const QString& Kumi) { return o4().field(Line, FieldName, Kumi); }
QString Get_O5_Field(const QString& Line, const QString& FieldName, const QString& Kumi) { return o5().field(Line, FieldName, Kumi); }
QString Get_O6_Field(const QString& Line, const QString& FieldName, const QString& Kumi) { return o6().field(Line, FieldName, Kumi); }

QByteArray Get_O1_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi) { return o1().fieldA(Line, FieldName, Kumi); }
QByteArray Get_O2_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi) { return o2().fieldA(Line, FieldName, Kumi); }
QByteArray Get_O3_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi) { return o3().fieldA(Line, FieldName, Kumi); }
QByteArray Get_O4_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi) { return o4().fieldA(Line, FieldName, Kumi); }
QByteArray Get_O5_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi) { return o5().fieldA(Line, FieldName, Kumi); }
QByteArray Get_O6_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi) { return o6().fieldA(Line, FieldName, Kumi); }

QByteArray Fnd_O1_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // The same Year and MonthDay both choose the file and form part of the key.
    return o1().find(Mk_O1_Path(Year, MonthDay), Year, MonthDay, JyoCD, RaceNum);
}
QByteArray Fnd_O2_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return o2().find(Mk_O2_Path(Year, MonthDay), Year, MonthDay, JyoCD, RaceNum);
}
QByteArray Fnd_O3_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return o3().find(Mk_O3_Path(Year, MonthDay), Year, MonthDay, JyoCD, RaceNum);
}
QByteArray Fnd_O4_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return o4().find(Mk_O4_Path(Year, MonthDay), Year, MonthDay, JyoCD, RaceNum);
}
QByteArray Fnd_O5_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return o5().find(Mk_O5_Path(Year, MonthDay), Year, MonthDay, JyoCD, RaceNum);
}
QByteArray Fnd_O6_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return o6().find(Mk_O6_Path(Year, MonthDay, JyoCD), Year, MonthDay, JyoCD, RaceNum);
}

// Gives "FIN" only when the O2 and O4 lines of the race both carry a DataKubun of at least 3. For
// example, "3" and "4" give "FIN", while "3" and "2" give empty text. A value that does not parse
// counts as 0.
QString Chk_Odds_Fin(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    const QByteArray umaren = Fnd_O2_Rec(Year, MonthDay, JyoCD, RaceNum);
    const QByteArray umatan = Fnd_O4_Rec(Year, MonthDay, JyoCD, RaceNum);
    const int k2 = numfmt::strToIntDef(Get_O2_FieldA(umaren, QStringLiteral("DataKubun"), QString()), 0);
    const int k4 = numfmt::strToIntDef(Get_O4_FieldA(umatan, QStringLiteral("DataKubun"), QString()), 0);
    return k2 >= 3 && k4 >= 3 ? QStringLiteral("FIN") : QString();
}
