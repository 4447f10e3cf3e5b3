/*
 * Stores delivered runner records as fixed-width lines of a day file per track group, and finds or
 * counts them again. storeRunner builds the line from the delivered record gSERec and fills in the
 * race attributes from the race's stored line. It hands the line to writeStoreLine with a merge
 * that keeps some stored fields, then writes the sire data and horse index from the same record.
 * Lookups go through findRunLine, so an open run cache guard serves them; counts walk the whole
 * file through RunFileBytes. Field positions are 1-based throughout, hence every "pos - 1".
 */
#include "store/runner.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/horseindex.h"
#include "store/paths.h"
#include "store/race.h"
#include "store/records.h"
#include "store/runcache.h"
#include "store/runner_layout.h"
#include "store/sireresult.h"
#include "store/text_helpers.h"

#include <cstring>

namespace {

// The bytes from field `first` to the end of field `last`.
Field span(const Layout& l, const char* first, const char* last)
{
    // Example: first at pos 5 width 2 and last at pos 20 width 3 give pos 5 width 18; last must
    // not start before first, or the width comes out wrong.
    const Field a = l.field(QLatin1String(first));
    const Field b = l.field(QLatin1String(last));
    return Field{a.pos, b.pos + b.width - a.pos, 0, 0};
}

// Fields of both layouts, resolved once.
struct SeFields {
    const Layout& rec = SE_RecLayout();
    const Layout& line = SE_Layout();
    Field dataKubun = rec.field(QStringLiteral("DataKubun"));
    Field year = rec.field(QStringLiteral("Year"));
    Field monthDay = rec.field(QStringLiteral("MonthDay"));
    Field jyoCD = rec.field(QStringLiteral("JyoCD"));
    Field raceNum = rec.field(QStringLiteral("RaceNum"));
    Field kettoNum = rec.field(QStringLiteral("KettoNum"));
    Field bamei = rec.field(QStringLiteral("Bamei"));
    Field sexCD = rec.field(QStringLiteral("SexCD"));
    Field iJyoCD = rec.field(QStringLiteral("IJyoCD"));
    Field shared = span(rec, "DataKubun", "RecordUpKubun"); // same place in the record and the line
    Field recKyakusitu = rec.field(QStringLiteral("KyakusituKubun"));
    Field kyakusitu = line.field(QStringLiteral("KyakusituKubun"));
    Field makeDate = line.field(QStringLiteral("MakeDate"));
    Field nyusen = line.field(QStringLiteral("NyusenJyuni"));
    Field kakutei = line.field(QStringLiteral("KakuteiJyuni"));
    Field corners = span(line, "Jyuni1c", "Jyuni4c");
    Field l3 = line.field(QStringLiteral("HaronTimeL3"));
    Field raceAttrs = span(line, "TrackCD", "Ryakusyo6");
    Field userYoso = line.field(QStringLiteral("UserYoso"));
    Field umaban = line.field(QStringLiteral("Umaban"));
    // The caller chooses between key and keyWithName by the track code given to storeRunner.
    KeyFields key = fieldsOf(line, {"Year", "MonthDay", "JyoCD", "Kaiji", "Nichiji", "RaceNum", "KettoNum"});
    KeyFields keyWithName =
        fieldsOf(line, {"Year", "MonthDay", "JyoCD", "Kaiji", "Nichiji", "RaceNum", "KettoNum", "Bamei"});
    KeyFields raceKey = fieldsOf(line, {"Year", "MonthDay", "JyoCD", "RaceNum"});
};

// The layouts and their fields are resolved on the first call only, through a function-local
// static, whose initialisation C++ runs once even across threads.
const SeFields& F()
{
    static const SeFields f;
    return f;
}

void copyField(QByteArray& to, const char* from, const Field& f)
{
    // Copies at the same offset on both sides, so both buffers must hold at least pos + width - 1
    // bytes.
    std::memcpy(to.data() + f.pos - 1, from + f.pos - 1, static_cast<size_t>(f.width));
}

// The seven race attributes of the race's stored line, trimmed and padded to their widths (27
// bytes); blanks when the race is not stored.
QByteArray raceAttributes(const QString& Year, const QString& MonthDay, const QByteArray& jyo,
                          const QByteArray& raceNum)
{
    // Built once, in the order of kSeRaceAttrs, so index i matches the width kSeRaceAttrs[i].width
    // used below.
    static const std::vector<Field> raFields = [] {
        std::vector<Field> v;
        for (const SeRaceAttr& a : kSeRaceAttrs)
            v.push_back(RA_Layout().field(QLatin1String(a.name)));
        return v;
    }();
    const QByteArray ra = findRaceLineCached(Year, MonthDay, cp932::decode(jyo), cp932::decode(raceNum));
    QByteArray out;
    out.reserve(F().raceAttrs.width);
    for (size_t i = 0; i < raFields.size(); ++i) {
        const QByteArray v = Trm_Ansi_Both(cutField(ra, raFields[i]));
        // The widths of kSeRaceAttrs must add up to raceAttrs.width, because storeRunner copies
        // exactly that many bytes from the result.
        sjis::appendPadded(out, v.constData(), v.size(), kSeRaceAttrs[i].width);
    }
    return out;
}

// olderSireLayout only chooses which sire routine takes the record; a refused record writes
// neither the line nor its companions.
WriteResult storeRunner(const QString& jcd, bool olderSireLayout, const Delivery& delivery)
{
    const SeFields& f = F();
    // KettoNum keys the line and names the horse's race index: ten digits, as delivered. MakeDate
    // decides which delivery is kept: one that is no date, or made after its delivery, is refused.
    static const storepath::RawKeyCheck rawKey =
        storepath::RawKeyCheck(f.rec).race().digits("KettoNum").date("MakeDate");
    if (!rawKey(gSERec.Data) || !storepath::isJyoCode(jcd))
        return WriteResult::Refused;
    // The record is rebuilt into a byte line of SE_REC::Size by the record layout, so the field
    // positions of f.rec apply to it.
    const QByteArray rec = f.rec.buildLine(gSERec.Data, SE_REC::Size);
    if (delivery.madeAfter(rec.constData() + f.makeDate.pos - 1))
        return WriteResult::Refused;
    const QString year = asciiField(rec, f.year);
    const QString monthDay = asciiField(rec, f.monthDay);
    const QString path = Mk_SE_Path(year, monthDay, jcd);
    if (path.isEmpty())
        return WriteResult::Refused;

    // The line starts as all spaces and ends in CR LF, so lineLen counts the two terminator bytes
    // and every field not copied stays blank.
    QByteArray line(f.line.lineLen(), ' ');
    copyField(line, rec.constData(), f.shared);
    // KyakusituKubun sits at different places in the record and in the line, so its single byte is
    // copied on its own.
    line[f.kyakusitu.pos - 1] = rec[f.recKyakusitu.pos - 1];
    line[line.size() - 2] = '\r';
    line[line.size() - 1] = '\n';

    // Scratched, excluded and non-finishing runners are placed 96 to 99.
    const int abnormal = numfmt::strToIntDef(Trm_Ansi_Both(cutField(rec, f.iJyoCD)), -1);
    // Example: IJyoCD "3" writes 98 into both placings; blank or non-numeric values give -1 and,
    // like 0 or 5, leave the placings as built so far.
    if (abnormal >= 1 && abnormal <= 4) {
        // 95 + abnormal is always two digits (96 to 99), so copying 2 bytes never reads past the
        // number.
        const QByteArray placing = QByteArray::number(95 + abnormal);
        std::memcpy(line.data() + f.nyusen.pos - 1, placing.constData(), 2);
        std::memcpy(line.data() + f.kakutei.pos - 1, placing.constData(), 2);
    }

    const QByteArray jyo = Trm_Ansi_Both(cutField(rec, f.jyoCD));
    const QByteArray attrs = raceAttributes(year, monthDay, jyo, Trm_Ansi_Both(cutField(rec, f.raceNum)));
    std::memcpy(line.data() + f.raceAttrs.pos - 1, attrs.constData(), static_cast<size_t>(f.raceAttrs.width));

    // Overseas codes hold letters: their runners are told apart by name as well.
    int jcdNumber = 0;
    // Example: "05" parses to 5 and keys without the name; "101" is 100 or more, and a code with
    // letters fails to parse, so both add Bamei to the key.
    const bool byName = !numfmt::tryParseInt(jcd, jcdNumber) || jcdNumber >= 100;
    // Local races keep the corner positions and last-three-furlong time first stored.
    const bool local = numfmt::strToIntDef(jyo, 0) > 10;
    const MergeFn notOlder = keepNewerMakeDate(f.makeDate, delivery.lastStoredDay());
    const WriteResult result =
        writeStoreLine(path, line, byName ? f.keyWithName : f.key, [&f, &notOlder, local](const char* stored, QByteArray& l) {
            // When notOlder refuses the delivered line, the merge stops at once, before any stored
            // field is copied over.
            if (!notOlder(stored, l))
                return false;
            // UserYoso is always taken from the stored line, so a new delivery never overwrites
            // it.
            copyField(l, stored, f.userYoso);
            if (local) {
                copyField(l, stored, f.corners);
                copyField(l, stored, f.l3);
            }
            return true;
        });

    // The companions are written from the record also when the stored line was kept.
    const QByteArray kettoNum = cutField(rec, f.kettoNum);
    // Only records whose DataKubun is '7' feed the sire data.
    if (rec[f.dataKubun.pos - 1] == '7') {
        const QString ketto = cp932::decode(kettoNum);
        if (olderSireLayout)
            SdDataADD_old(year, monthDay, jcd, ketto, path, attrs);
        else
            SdDataADD(year, monthDay, jcd, ketto, path, attrs);
    }
    // A KettoNum that is zero or not numeric writes no horse index entry; the date passed is Year
    // followed by MonthDay.
    if (numfmt::strToInt64Def(kettoNum, 0) > 0)
        mk_URDidx(kettoNum, cutField(rec, f.bamei), cutField(rec, f.sexCD), (year + monthDay).toLatin1(), jyo);
    // Only the runner line's write result is returned; the companions report nothing here.
    return result;
}

// True when the line holds the field and its bytes equal v.
bool fieldIs(const char* p, qsizetype len, const Field& f, const char* v)
{
    // The length check comes first, so a line too short to hold the field never matches and is
    // never read past its end.
    return f.pos + f.width - 1 <= len && std::memcmp(p + f.pos - 1, v, static_cast<size_t>(f.width)) == 0;
}

// Counts the lines of the race in its runner file that `counts` accepts.
template <class Pred>
int countRace(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum, Pred&& counts)
{
    // A missing file gives empty bytes, so the count is 0.
    const RunFileBytes view(Mk_SE_Path(Year, MonthDay, JyoCD));
    const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
    int n = 0;
    // Every line of the file is visited, since the callback always returns true; only the race key
    // and the predicate decide the count.
    forEachLine(view.data(), view.size(), F().line.lineLen(), [&](const char* p, qsizetype len) {
        if (keyEquals(p, len, F().raceKey, key) && counts(p, len))
            ++n;
        return true;
    });
    return n;
}

QByteArray findRunner(const QString& Year, const QString& MonthDay, const QString& JyoCD, const KeyFields& fields,
                      std::initializer_list<QString> key)
{
    // joinKey joins the values in the order given, which must be the order of the fields in
    // `fields`.
    return findRunLine(Mk_SE_Path(Year, MonthDay, JyoCD), F().line.lineLen(), fields, joinKey(key));
}

} // namespace

QString Mk_SE_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD)
{
    return storepath::dayFile("SE", Year, MonthDay, storepath::jyoGroup(JyoCD), "sdt");
}

WriteResult RShosaADD(const QString& jcd, const Delivery& delivery)
{
    // A default Delivery is passed here, where the other overload takes the caller's.
    return storeRunner(jcd, false, delivery);
}

WriteResult RShosaADD(const QString& jcd)
{
    return storeRunner(jcd, false, Delivery());
}

WriteResult RShosaADD_old(const QString& jcd, const Delivery& delivery)
{
    return storeRunner(jcd, true, delivery);
}

QString Get_SE_Field(const QString& Line, const QString& FieldName)
{
    return readField(SE_Layout(), Line, FieldName);
}

QByteArray Get_SE_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(SE_Layout(), Line, FieldName);
}

QByteArray Fnd_SE_RecByUmaban(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                              const QString& RaceNum, const QString& Umaban)
{
    static const KeyFields k = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "Umaban"});
    return findRunner(Year, MonthDay, JyoCD, k, {Year, MonthDay, JyoCD, RaceNum, Umaban});
}

QByteArray Fnd_SE_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      const QString& KettoNum)
{
    static const KeyFields k = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"});
    return findRunner(Year, MonthDay, JyoCD, k, {Year, MonthDay, JyoCD, RaceNum, KettoNum});
}

QByteArray Fnd_SE_RecByJyoKetto(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                const QString& KettoNum)
{
    static const KeyFields k = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "KettoNum"});
    return findRunner(Year, MonthDay, JyoCD, k, {Year, MonthDay, JyoCD, KettoNum});
}

QByteArray Fnd_SE_RecByDayKetto(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                const QString& KettoNum)
{
    // The track is chosen by the file path, so the key needs only the day and the horse.
    return findRunnerByDayKetto(Mk_SE_Path(Year, MonthDay, JyoCD), joinKey({Year, MonthDay, KettoNum}));
}

QByteArray findRunnerByDayKetto(const QString& path, const QByteArray& dateKetto)
{
    static const KeyFields k = fieldsOf(SE_Layout(), {"Year", "MonthDay", "KettoNum"});
    return findRunLine(path, F().line.lineLen(), k, dateKetto);
}

QByteArray Fnd_SE_RecLatest(const QString& KettoNum)
{
    // An empty index entry means no run is known, and an empty line is returned without any file
    // read.
    const QString runs = Get_URDidx(KettoNum);
    if (runs.isEmpty())
        return QByteArray();
    // The index string is read as year (4 characters), month-day (4) and track code (2), in that
    // order.
    return Fnd_SE_RecByDayKetto(runs.mid(0, 4), runs.mid(4, 4), runs.mid(8, 2), KettoNum);
}

int Count_SE_All(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // Counts every line of the race, including those the other counts exclude.
    return countRace(Year, MonthDay, JyoCD, RaceNum, [](const char*, qsizetype) { return true; });
}

int Count_SE_Uma(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // Lines whose Umaban is "00" are not counted.
    return countRace(Year, MonthDay, JyoCD, RaceNum,
                     [](const char* p, qsizetype n) { return !fieldIs(p, n, F().umaban, "00"); });
}

int Count_SE_Live(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return countRace(Year, MonthDay, JyoCD, RaceNum, [](const char* p, qsizetype n) {
        // Excludes lines whose DataKubun is "0" as well as those with Umaban "00".
        return !fieldIs(p, n, F().dataKubun, "0") && !fieldIs(p, n, F().umaban, "00");
    });
}
