/*
 * Defines the byte layout of the special-registration (TK) line and reads and writes such lines
 * through the shared store helpers. TK_Layout is built once, and every other function here goes
 * through it. TokUmaADD turns the global gTKRec into a line and writes it keyed by the race.
 * Fnd_TK_Rec finds a race's line in the month file. The getters cut a field, or one 70-byte horse
 * entry, out of a line.
 */
#include "store/toku.h"

#include "platform/cp932.h"
#include "store/entries.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

const Layout& TK_Layout()
{
    // The lambda runs on the first call only, and the one layout it builds is shared by every
    // caller afterwards.
    static const Layout l = [] {
        LayoutBuilder b("TK", 21657, 21655);
        b.raceHead().f("YoubiCD", 1).f("TokuNum", 4)
            .f("Hondai", 60).f("Fukudai", 60).f("Kakko", 60)
            .f("HondaiEng", 120).f("FukudaiEng", 120).f("KakkoEng", 120)
            .f("Ryakusyo10", 20).f("Ryakusyo6", 12).f("Ryakusyo3", 6)
            .f("Kubun", 1).f("Nkai", 3).f("GradeCD", 1).f("SyubetuCD", 2).f("KigoCD", 3).f("JyuryoCD", 1)
            .rep("JyokenCD", 3, 5).f("Kyori", 4).f("TrackCD", 2).f("CourseKubunCD", 2)
            .date("HandiDate").f("TorokuTosu", 3);
        // entries marks where the horse block begins; both the alias and the indexed view below
        // start there.
        const int entries = b.next();
        // Each entry: number, horse number, name, symbol, sex, training centre, trainer code and
        // short name, weight carried, one-character code; every part padded by itself.
        for (int i = 0; i < 300; ++i)
            b.unnamed({3, 10, 36, 2, 1, 1, 5, 8, 3, 1});
        // Each entry is 3+10+36+2+1+1+5+8+3+1 = 70 bytes, so the 300 entries span 300 × 70 = 21000
        // bytes. TokuUmaInfo_all covers them whole, and TokuUmaInfo gives one entry at a time, 70
        // bytes apart.
        b.alias("TokuUmaInfo_all", entries, 21000).indexed("TokuUmaInfo", entries, 70, 70, 300);
        return b.done();
    }();
    return l;
}

QString Mk_TK_Path(const QString& Year, const QString& MonthDay)
{
    return storepath::monthFile("TK", Year, MonthDay);
}

WriteResult TokUmaADD(const QString& Year, const QString& MonthDay, const QString&, const QString&)
{
    // Six fields, Kaiji and Nichiji included, so the write matches a stored line by the full race
    // key; Fnd_TK_Rec looks up with four.
    static const KeyFields key =
        fieldsOf(TK_Layout(), {"Year", "MonthDay", "JyoCD", "Kaiji", "Nichiji", "RaceNum"});
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(TK_Layout()).race();
    const QString path = Mk_TK_Path(Year, MonthDay);
    // Nothing is written unless the path can be made, gTKRec's raw key fields pass the race check,
    // and Year with MonthDay form a race date.
    if (path.isEmpty() || !rawKey(gTKRec.Data) || !storepath::isRaceDate(Year, MonthDay))
        return WriteResult::Refused;
    return writeStoreLine(path, TK_Layout().buildLine(gTKRec.Data, TK_REC::Size), key);
}

QByteArray Get_TK_FieldA(const QByteArray& Line, const QString& FieldName, int Index)
{
    // Index selects an entry of the one indexed name; every other name ignores it.
    const Field f = TK_Layout().field(FieldName);
    // A field that is not indexed passes 0, whatever Index the caller gave.
    const QByteArray v = cutField(Line, f, f.count > 0 ? Index : 0);
    // The whole list comes without spaces and control bytes at either end.
    return FieldName == QLatin1String("TokuUmaInfo_all") ? trimLow(v) : v;
}

QString Get_TK_Field(const QString& Line, const QString& FieldName, int Index)
{
    // The line is encoded to Shift-JIS first because field positions count bytes, not characters;
    // the cut bytes are then decoded back.
    return cp932::decode(Get_TK_FieldA(cp932::encode(Line), FieldName, Index));
}

QByteArray Fnd_TK_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // The lookup compares day, racecourse and race number only, without Kaiji and Nichiji.
    static const KeyFields key = fieldsOf(TK_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    return findRunLine(Mk_TK_Path(Year, MonthDay), TK_Layout().lineLen(), key, joinKey({Year, MonthDay, JyoCD, RaceNum}));
}
