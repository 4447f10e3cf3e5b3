/*
 * Builds and stores sire result lines from three sources: the runner's fields taken from the
 * record in gSERec, the 27 race-attribute bytes the caller passes, and the sire and dam's sire
 * read from the horse's master line. The new and the older layouts differ only in the
 * breeding-number width, and each pairs with its own horse master layout and file extension
 * (.sdtn, .sdt). Lines are written by writeStoreLine keyed on Year, MonthDay, JyoCD, RaceNum and
 * KettoNum, so a rerun overwrites the horse's line instead of adding one.
 */
#include "store/sireresult.h"

#include "platform/cp932.h"
#include "store/horsemaster.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runner_layout.h"
#include "store/text_helpers.h"

namespace {

// The summed widths of the seven race attributes: 2+4+2+3+1+3+12.
constexpr int RaceAttrLen = 27;

// lineLen counts CR LF: 80 runner bytes, 27 attribute bytes, two names of 36 and two numbers of
// numWidth give 199 + 2 = 201 at width 10 and 195 + 2 = 197 at width 8.
Layout sdLayout(int lineLen, int numWidth)
{
    LayoutBuilder b("SD", 0, lineLen);
    b.f("DataKubun", 1).f("Year", 4).f("MonthDay", 4).f("JyoCD", 2).f("RaceNum", 2).f("Umaban", 2)
        .f("KettoNum", 10).f("Bamei", 36).f("IJyoCD", 1).f("KakuteiJyuni", 2).f("Honsyokin", 8).f("Fukasyokin", 8)
        .f("TrackCD", 2).f("Kyori", 4).f("SyubetuCD", 2).f("JyokenCD5", 3).f("GradeCD", 1).f("KigoCD", 3)
        .f("Ryakusyo6", 12)
        .f("Ketto3InfoHansyokuNum1", numWidth).f("Ketto3InfoBamei1", 36)
        .f("Ketto3InfoHansyokuNum5", numWidth).f("Ketto3InfoBamei5", 36);
    return b.done();
}

// The pedigree fields of a sire result layout and of its horse master layout.
struct Pedigree {
    // These are parallel lists: entry i of sd and of um name the same pedigree field, and sdLine
    // pairs them by index.
    KeyFields sd, um;
    Pedigree(const Layout& sdLayout, const Layout& umLayout)
        : sd(fieldsOf(sdLayout, {"Ketto3InfoHansyokuNum1", "Ketto3InfoBamei1", "Ketto3InfoHansyokuNum5",
                                 "Ketto3InfoBamei5"})),
          um(fieldsOf(umLayout, {"Ketto3InfoHansyokuNum1", "Ketto3InfoBamei1", "Ketto3InfoHansyokuNum5",
                                 "Ketto3InfoBamei5"}))
    {
    }
};

// The runner's fields, the race attributes as passed, then the sire and dam's sire of the
// horse master line (blanks without one).
QByteArray sdLine(const Pedigree& pedigree, const QByteArray& umLine, const QByteArray& wstr)
{
    static const KeyFields runner = fieldsOf(SE_RecLayout(), {"DataKubun", "Year", "MonthDay", "JyoCD", "RaceNum",
        "Umaban", "KettoNum", "Bamei", "IJyoCD", "KakuteiJyuni", "Honsyokin", "Fukasyokin"});
    // The record is first laid out as a line so that its fields can be taken by their positions in
    // SE_RecLayout.
    const QByteArray rec = SE_RecLayout().buildLine(gSERec.Data, SE_REC::Size);
    QByteArray line;
    line.reserve(SD_Layout().lineLen());
    for (const Field& f : runner)
        line.append(fieldBytes(rec, f));
    // The attributes as passed, never cutting a character.
    const qsizetype n = cp932::boundaryAtOrBefore(wstr.constData(), wstr.size(), RaceAttrLen);
    // Example: with a 28-byte wstr whose byte 27 starts a two-byte character, n is 26 and one
    // blank follows; a shorter wstr is filled with blanks up to 27.
    line.append(wstr.constData(), n).append(RaceAttrLen - n, ' ');
    for (size_t i = 0; i < pedigree.sd.size(); ++i) {
        const QByteArrayView v = fieldBytes(umLine, pedigree.um[i]);
        // Each value is filled to the SD field's width; with no horse master line the fields come
        // out blank.
        sjis::appendPadded(line, v.data(), v.size(), pedigree.sd[i].width);
    }
    line.append("\r\n", 2);
    return line;
}

WriteResult storeSire(const QString& path, const QByteArray& line)
{
    if (path.isEmpty())
        return WriteResult::Refused;
    // The key fields lie before the pedigree numbers, the only fields whose widths differ.
    static const KeyFields key = fieldsOf(SD_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"});
    return writeStoreLine(path, line, key);
}

bool hasSireLines(const QString& jcd)
{
    const int n = storepath::jyoNumber(jcd);
    return n >= 1 && n <= 10;
}

} // namespace

const Layout& SD_Layout()
{
    static const Layout l = sdLayout(201, 10);
    return l;
}

const Layout& SD_OldLayout()
{
    static const Layout l = sdLayout(197, 8);
    return l;
}

QString Mk_SD_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD)
{
    return storepath::dayFile("SD", Year, MonthDay, storepath::jyoGroup(JyoCD), "sdtn");
}

QString Mk_SD_Path_old(const QString& Year, const QString& MonthDay, const QString& JyoCD)
{
    return storepath::dayFile("SD", Year, MonthDay, storepath::jyoGroup(JyoCD), "sdt");
}

WriteResult SdDataADD(const QString& yr, const QString& md, const QString& jcd, const QString& ktnum, const QString&,
                      const QByteArray& wstr)
{
    // The call is refused before the horse master is read, so nothing is looked up for a
    // racecourse without sire lines.
    if (!hasSireLines(jcd))
        return WriteResult::Refused;
    static const Pedigree pedigree(SD_Layout(), UM_Layout());
    const QByteArray line = sdLine(pedigree, Fnd_UM_Rec(ktnum), wstr);
    return storeSire(Mk_SD_Path(yr, md, jcd), line);
}

WriteResult SdDataADD_old(const QString& yr, const QString& md, const QString& jcd, const QString& ktnum,
                          const QString&, const QByteArray& wstr)
{
    if (!hasSireLines(jcd))
        return WriteResult::Refused;
    static const Pedigree pedigree(SD_OldLayout(), UM_OldLayout());
    const QByteArray line = sdLine(pedigree, Fnd_UM_Rec_old(ktnum), wstr);
    return storeSire(Mk_SD_Path_old(yr, md, jcd), line);
}

QString Get_SD_Field(const QString& Line, const QString& FieldName)
{
    return readField(SD_Layout(), Line, FieldName);
}

QByteArray Get_SD_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(SD_Layout(), Line, FieldName);
}

QByteArray Get_SD_Field_old(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(SD_OldLayout(), Line, FieldName);
}
