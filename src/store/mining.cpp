/*
 * Lays out the DM and TM prediction records and stores, finds and reads their lines, one per race
 * in a month file. Each type is a MiningType built once in a function-local static, and the public
 * functions only forward to it. A write builds the line from the global record and files it by
 * that line's own Year and MonthDay. A find looks up the caller's date, racecourse and race number
 * in the file that the same date names.
 */
#include "store/mining.h"

#include "platform/cp932.h"
#include "store/entries.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

namespace {

// DM and TM differ only in what an entry holds.
class MiningType {
public:
    MiningType(const char* type, int recLen, const char* entryName, const std::vector<int>& entryParts)
        : m_allName(QString::fromLatin1(entryName) + QStringLiteral("_all"))
    {
        LayoutBuilder b(type, recLen, recLen - 2);
        // Year and MonthDay are padded as one field.
        b.f("DataKubun", 1).date("MakeDate");
        // The race date starts here. Year and MonthDay are aliased onto it before unnamed({8})
        // reserves those bytes, so with race = 10, Year covers offsets 10 to 13 and MonthDay
        // covers 14 to 17.
        const int race = b.next();
        b.alias("Year", race, 4).alias("MonthDay", race + 4, 4).unnamed({8});
        b.f("JyoCD", 2).f("Kaiji", 2).f("Nichiji", 2).f("RaceNum", 2).split("MakeHM", {2, 2});
        // Taking the offset before and after entryBlock lets the "_all" alias cover everything
        // entryBlock appended, whatever the entry width: 15 bytes per entry for DM (2+5+4+4) and 6
        // for TM.
        const int entries = b.next();
        entryBlock(b, QString::fromLatin1(entryName), entryParts, 18);
        b.alias(m_allName, entries, b.next() - entries);
        m_layout = b.done();
        // Kaiji and Nichiji are not part of the key, so write and find both match a race on date,
        // racecourse and race number alone.
        m_key = fieldsOf(m_layout, {"Year", "MonthDay", "JyoCD", "RaceNum"});
        m_year = m_layout.field(QStringLiteral("Year"));
        m_monthDay = m_layout.field(QStringLiteral("MonthDay"));
        m_rawKey.race();
    }

    const Layout& layout() const { return m_layout; }

    // The path comes from the built line, not the raw record, and an empty path is refused before
    // anything is written.
    WriteResult write(const char* record, QString (*mkPath)(const QString&, const QString&)) const
    {
        if (!m_rawKey(record))
            return WriteResult::Refused;
        const QByteArray line = m_layout.buildLine(record, m_layout.recLen());
        const QString path = mkPath(asciiField(line, m_year), asciiField(line, m_monthDay));
        if (path.isEmpty())
            return WriteResult::Refused;
        return writeStoreLine(path, line, m_key);
    }

    QByteArray find(const QString& path, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                    const QString& RaceNum) const
    {
        return findRunLine(path, m_layout.lineLen(), m_key, joinKey({Year, MonthDay, JyoCD, RaceNum}));
    }

    QByteArray fieldA(const QByteArray& line, const QString& name, int index) const
    {
        const Field f = m_layout.field(name);
        // Index is used only for fields with a count; for any other name it is forced to 0, so
        // callers may pass anything there.
        const QByteArray v = cutField(line, f, f.count ? index : 0);
        return name == m_allName ? trimLow(v) : v;
    }

    QString field(const QString& line, const QString& name, int index) const
    {
        // An unknown name gives empty text before the line is encoded. Otherwise the line goes
        // back to CP932 bytes, so field positions count bytes, not characters.
        if (!m_layout.field(name).valid())
            return QString();
        return cp932::decode(fieldA(cp932::encode(line), name, index));
    }

private:
    QString m_allName;
    Layout m_layout;
    // Members are initialised in declaration order, so m_layout exists by the time this check is
    // constructed from it; the order of these declarations must stay.
    storepath::RawKeyCheck m_rawKey{m_layout};
    KeyFields m_key;
    Field m_year, m_monthDay;
};

const MiningType& dmType()
{
    // Horse number, predicted time, error range upwards and downwards.
    static const MiningType t("DM", DM_REC::Size, "DMInfo", {2, 5, 4, 4});
    return t;
}

const MiningType& tmType()
{
    // Horse number, score.
    static const MiningType t("TM", TM_REC::Size, "TMInfo", {2, 4});
    return t;
}

} // namespace

const Layout& DM_Layout() { return dmType().layout(); }
const Layout& TM_Layout() { return tmType().layout(); }

QString Mk_DM_Path(const QString& Year, const QString& MonthDay) { return storepath::monthFile("DM", Year, MonthDay); }
QString Mk_TM_Path(const QString& Year, const QString& MonthDay) { return storepath::monthFile("TM", Year, MonthDay); }

WriteResult TimeDmADD() { return dmType().write(gDMRec.Data, Mk_DM_Path); }
// CompDmADD stores the TM record, not a DM one.
WriteResult CompDmADD() { return tmType().write(gTMRec.Data, Mk_TM_Path); }

QString Get_DM_Field(const QString& Line, const QString& FieldName, int Index) { return dmType().field(Line, FieldName, Index); }
QByteArray Get_DM_FieldA(const QByteArray& Line, const QString& FieldName, int Index) { return dmType().fieldA(Line, FieldName, Index); }
QString Get_TM_Field(const QString& Line, const QString& FieldName, int Index) { return tmType().field(Line, FieldName, Index); }
QByteArray Get_TM_FieldA(const QByteArray& Line, const QString& FieldName, int Index) { return tmType().fieldA(Line, FieldName, Index); }

QByteArray Fnd_DM_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return dmType().find(Mk_DM_Path(Year, MonthDay), Year, MonthDay, JyoCD, RaceNum);
}

QByteArray Fnd_TM_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return tmType().find(Mk_TM_Path(Year, MonthDay), Year, MonthDay, JyoCD, RaceNum);
}
