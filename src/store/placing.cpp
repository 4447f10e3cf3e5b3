/*
 * Turns a raw CK record of either of two record sizes into the stored CK line and stores it, reads
 * and finds stored lines, and picks count groups out of the global records. recLayout names only
 * the record fields that are read, at positions that do not depend on the record size, so one set
 * of resolved fields serves both sizes. buildLine looks up the race's RA line for its track and
 * distance, picks for each subject the distance-band and racecourse groups of both surfaces, and
 * lays them out in line order for CK_Layout().buildLine. The pick_ functions read gCKRec or
 * gCKOldRec as they stand, so that record must be filled before they are called.
 */
#include "store/placing.h"

#include "platform/numfmt.h"
#include "store/paths.h"
#include "store/race.h"
#include "store/records.h"
#include "store/runcache.h"
#include "store/text_helpers.h"

#include <utility>

namespace {

constexpr int kBands = 9;   // distance bands 0 to 8
constexpr int kCourses = 10; // JRA racecourses 1 to 10

// Bytes up to line position `pos` that no field of ours reads.
void skipTo(LayoutBuilder& b, int pos)
{
    // The width is pos - b.next(), so each target must lie at or after the current position, and
    // the calls go in ascending order.
    b.unnamed({pos - b.next()});
}

// n count groups of six counts of `digits` each, indexed from 0.
void countGroups(LayoutBuilder& b, const QString& name, int digits, int n)
{
    const int pos = b.next();
    for (int i = 0; i < n; ++i)
        b.unnamed({digits, digits, digits, digits, digits, digits});
    // The indexed field starts at pos with a stride and width of one group, 6 × digits; with 3
    // digits a group is 18 bytes, so group i begins 18 × i bytes after pos.
    b.indexed(name, pos, 6 * digits, 6 * digits, n);
}

// The four count series of one subject (horse, jockey or trainer) in record order.
void subjectGroups(LayoutBuilder& b, const QString& who, int digits)
{
    // A horse's four series take 2×(9×18) + 2×(10×18) = 684 bytes (positions 504 to 1187); a
    // jockey's or trainer's, with 24-byte groups, take 2×216 + 2×240 = 912.
    countGroups(b, who + QStringLiteral("SibaKyori"), digits, kBands);
    countGroups(b, who + QStringLiteral("DartKyori"), digits, kBands);
    countGroups(b, who + QStringLiteral("SibaJyo"), digits, kCourses);
    countGroups(b, who + QStringLiteral("DartJyo"), digits, kCourses);
}

// Positions are those of the stored-line convention: record position minus 2.
Layout recLayout(int recLen)
{
    LayoutBuilder b("CK", recLen, recLen - 2);
    b.raceHead().f("KettoNum", 10);
    skipTo(b, 72);
    b.f("RuikeiHonsyoHeiti", 9);
    skipTo(b, 108);
    b.f("RuikeiSyutokuHeichi", 9);
    skipTo(b, 504);
    subjectGroups(b, QStringLiteral("Uma"), 3);
    skipTo(b, 1383);
    b.f("KisyuCode", 5);
    skipTo(b, 2770);
    subjectGroups(b, QStringLiteral("Kisyu"), 4);
    skipTo(b, 3862);
    b.f("ChokyosiCode", 5);
    skipTo(b, 5249);
    subjectGroups(b, QStringLiteral("Chokyosi"), 4);
    // Only this tail depends on recLen, so every named field keeps its position in both record
    // sizes.
    skipTo(b, recLen - 3);
    return b.done();
}

// The record bytes at a line position of the record layout (record position = line position + 2).
const char* at(const char* rec, int pos)
{
    // Positions are 1-based: line position 1 is record position 3, the byte rec[2] right after the
    // two-letter type.
    return rec + pos + 1;
}

enum class PlacingSurface { None, Turf, Dirt };

PlacingSurface placingSurface(const QString& TrackCD)
{
    const int t = numfmt::strToIntDef(TrackCD, 0);
    // Example: "17" gives Turf, "24" Dirt; "50" or a non-number (read as 0) gives None.
    return t >= 10 && t <= 22 ? PlacingSurface::Turf : t >= 23 && t <= 29 ? PlacingSurface::Dirt : PlacingSurface::None;
}

int distanceBand(const QString& Kyori)
{
    // Band k holds distances up to upper[k] inclusive and band 8 everything above 2800. Example:
    // 1600 is above 1200 and 1400 but not 1600, so band 2; 3000 stops at band 8; a non-number (0)
    // is band 0.
    static const int upper[] = {1200, 1400, 1600, 1800, 2000, 2200, 2400, 2800};
    const int d = numfmt::strToIntDef(Kyori, 0);
    int k = 0;
    while (k < kBands - 1 && d > upper[k])
        ++k;
    return k;
}

// 0 to 9 for racecourses 1 to 10, -1 for any other code.
int courseIndex(const QString& JyoCD)
{
    // Example: "05" gives 4; "00", "11" or a non-number gives -1.
    const int i = numfmt::strToIntDef(JyoCD.trimmed(), 0) - 1;
    return i >= 0 && i < kCourses ? i : -1;
}

// The count groups of one subject in the record, resolved once.
struct Subject {
    Field sibaKyori, dartKyori, sibaJyo, dartJyo;
    int digits;
};

Subject subject(const char* who, int digits)
{
    // The fields come from CK_RecLayout alone and are used on old-size records too, which holds
    // because recLayout gives them the same positions in both sizes.
    const Layout& l = CK_RecLayout();
    const QString w = QString::fromLatin1(who);
    return {l.field(w + QStringLiteral("SibaKyori")), l.field(w + QStringLiteral("DartKyori")),
            l.field(w + QStringLiteral("SibaJyo")), l.field(w + QStringLiteral("DartJyo")), digits};
}

const Subject& uma()
{
    static const Subject s = subject("Uma", 3);
    return s;
}
const Subject& kisyu()
{
    static const Subject s = subject("Kisyu", 4);
    return s;
}
const Subject& chokyosi()
{
    static const Subject s = subject("Chokyosi", 4);
    return s;
}

// Group `index` of a series, each count padded to its width by itself.
QByteArray cutGroup(const char* rec, const Field& series, int index, int digits)
{
    // The index stays within the series: distanceBand gives 0 to 8, and courseIndex gives 0 to 9,
    // its -1 being turned away by the callers.
    const char* p = at(rec, series.posAt(index));
    QByteArray out;
    out.reserve(6 * digits);
    for (int j = 0; j < 6; ++j)
        sjis::appendPadded(out, p + j * digits, digits, digits);
    return out;
}

QByteArray pickKyori(const char* rec, const Subject& s, const QString& TrackCD, const QString& Kyori)
{
    const PlacingSurface surface = placingSurface(TrackCD);
    if (surface == PlacingSurface::None)
        return QByteArray();
    // Example: TrackCD "17" and Kyori "1800" pick group 3 of the turf distance series.
    return cutGroup(rec, surface == PlacingSurface::Turf ? s.sibaKyori : s.dartKyori, distanceBand(Kyori), s.digits);
}

QByteArray pickJyo(const char* rec, const Subject& s, const QString& JyoCD, const QString& TrackCD)
{
    const PlacingSurface surface = placingSurface(TrackCD);
    const int i = courseIndex(JyoCD);
    if (surface == PlacingSurface::None || i < 0)
        return QByteArray();
    return cutGroup(rec, surface == PlacingSurface::Turf ? s.sibaJyo : s.dartJyo, i, s.digits);
}

// Turf and dirt groups of the racecourse side by side. Each half keeps its place even when a
// leading count is blank: the pair is not trimmed as one value.
QByteArray pickJyoDbl(const char* rec, const Subject& s, const QString& JyoCD, const QString& TrackCD)
{
    const int i = courseIndex(JyoCD);
    if (placingSurface(TrackCD) == PlacingSurface::None || i < 0)
        return QByteArray(12 * s.digits, ' ');
    return cutGroup(rec, s.sibaJyo, i, s.digits) + cutGroup(rec, s.dartJyo, i, s.digits);
}

void appendFixed(QByteArray& out, const QByteArray& v, int width)
{
    // A longer value is cut and a shorter one padded with blanks; an empty value becomes `width`
    // blanks.
    out.append(v.left(width));
    out.append(width - qMin<qsizetype>(v.size(), width), ' ');
}

// The record fields the line takes besides the count groups, resolved once.
struct RecFields {
    Field year, monthDay, jyoCD, raceNum, kettoNum, honsyo, syutoku, kisyuCode, chokyosiCode;
};

const RecFields& recFields()
{
    static const RecFields r = [] {
        const Layout& l = CK_RecLayout();
        const auto f = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum", "RuikeiHonsyoHeiti",
                                    "RuikeiSyutokuHeichi", "KisyuCode", "ChokyosiCode"});
        // fieldsOf returns the fields in the order of the names, so these indices must follow that
        // list.
        return RecFields{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
    }();
    return r;
}

QString recText(const char* rec, const Field& f)
{
    return QString::fromLatin1(at(rec, f.pos), f.width);
}

// The stored line of a record of either layout (they agree on every position read here).
QByteArray buildLine(const char* rec)
{
    static const Field raTrackCD = RA_Layout().field(QStringLiteral("TrackCD"));
    static const Field raKyori = RA_Layout().field(QStringLiteral("Kyori"));
    const RecFields& r = recFields();
    const QString jyoCD = recText(rec, r.jyoCD);
    // The RA line of the same race supplies TrackCD and Kyori, which decide the groups picked
    // below.
    const QByteArray ra = Fnd_RA_Rec(recText(rec, r.year), recText(rec, r.monthDay), jyoCD.trimmed(),
                                     recText(rec, r.raceNum).trimmed());
    const QByteArray trackA = cutField(ra, raTrackCD);
    const QByteArray kyoriA = cutField(ra, raKyori);
    const QString track = QString::fromLatin1(trackA);
    const QString kyori = QString::fromLatin1(kyoriA);

    QString turf, dirt;
    // Both surfaces are filled for any known track: a turf race passes its own code for turf and
    // "23", a dirt code, for dirt; a dirt race uses "11" for turf. Any other track gives "50" to
    // both, which placingSurface maps to None, so every distance and racecourse group comes out
    // blank.
    switch (placingSurface(track)) {
    case PlacingSurface::Turf: turf = track, dirt = QStringLiteral("23"); break;
    case PlacingSurface::Dirt: turf = QStringLiteral("11"), dirt = track; break;
    case PlacingSurface::None: turf = dirt = QStringLiteral("50"); break;
    }

    // The raw values in line order; the line layout then trims and pads each count by itself.
    QByteArray raw("CK");
    raw.reserve(CK_Layout().lineLen() + 2);
    // The byte count is KettoNum's last line position, since the run starts at line position 1.
    raw.append(rec + 2, r.kettoNum.pos + r.kettoNum.width - 1); // DataKubun .. KettoNum, same positions
    raw.append(at(rec, r.honsyo.pos), r.honsyo.width);
    raw.append(at(rec, r.syutoku.pos), r.syutoku.width);
    appendFixed(raw, trackA, 2);
    appendFixed(raw, kyoriA, 4);
    const Subject& u = uma();
    appendFixed(raw, pickKyori(rec, u, turf, kyori), 18);
    appendFixed(raw, pickKyori(rec, u, dirt, kyori), 18);
    appendFixed(raw, pickJyo(rec, u, jyoCD, turf), 18);
    appendFixed(raw, pickJyo(rec, u, jyoCD, dirt), 18);
    // Jockey first, then trainer, as CK_Layout orders them; each adds its 5-byte code, 24 + 24
    // bytes of distance groups and 48 of racecourse groups.
    for (const auto& [who, code] : {std::pair(&kisyu(), r.kisyuCode), std::pair(&chokyosi(), r.chokyosiCode)}) {
        raw.append(at(rec, code.pos), code.width);
        appendFixed(raw, pickKyori(rec, *who, turf, kyori), 24);
        appendFixed(raw, pickKyori(rec, *who, dirt, kyori), 24);
        // The race's own track only tells whether the surface is known; pickJyoDbl always gives
        // both halves.
        raw.append(pickJyoDbl(rec, *who, jyoCD, track));
    }
    raw.append("\r\n", 2);
    // raw has the shape of a typed record in line order, "CK" first, so CK_Layout's buildLine can
    // trim and pad each count part.
    return CK_Layout().buildLine(raw.constData(), raw.size());
}

const KeyFields& lookupKey()
{
    // Unlike the store key this leaves out Kaiji and Nichiji, so a lookup matches on date,
    // racecourse, race number and horse.
    static const KeyFields k = fieldsOf(CK_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"});
    return k;
}

WriteResult storeLine(const char* rec, const QString& jcd)
{
    static const KeyFields key =
        fieldsOf(CK_Layout(), {"Year", "MonthDay", "JyoCD", "Kaiji", "Nichiji", "RaceNum", "KettoNum"});
    // The race head lies at the same place in both record layouts.
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(CK_RecLayout()).race();
    // jcd is checked on its own because it chooses the file; the record's JyoCD is checked by
    // race().
    if (!rawKey(rec) || !storepath::isJyoCode(jcd))
        return WriteResult::Refused;
    const QByteArray line = buildLine(rec);
    // key[0] and key[1] are Year and MonthDay as they stand in the built line.
    const QString path = Mk_CK_Path(asciiField(line, key[0]), asciiField(line, key[1]), jcd);
    if (path.isEmpty())
        return WriteResult::Refused;
    return writeStoreLine(path, line, key);
}

} // namespace

const Layout& CK_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("CK", 0, 335);
        b.raceHead().f("KettoNum", 10).f("RuikeiHonsyoHeiti", 9)
            .f("RuikeiSyutokuHeichi", 9).f("TrackCD", 2).f("Kyori", 4)
            .parts("Uma_KyoriSiba", 3, 6).parts("Uma_KyoriDart", 3, 6).parts("Uma_JyoSiba", 3, 6)
            .parts("Uma_JyoDart", 3, 6).f("KisyuCode", 5)
            .parts("Kisyu_KyoriSiba", 4, 6).parts("Kisyu_KyoriDart", 4, 6).parts("Kisyu_JyoSiba", 4, 6)
            .parts("Kisyu_JyoDart", 4, 6).f("ChokyosiCode", 5)
            .parts("Chokyosi_KyoriSiba", 4, 6).parts("Chokyosi_KyoriDart", 4, 6).parts("Chokyosi_JyoSiba", 4, 6)
            .parts("Chokyosi_JyoDart", 4, 6);
        return b.done();
    }();
    return l;
}

const Layout& CK_RecLayout()
{
    static const Layout l = recLayout(CK_REC::Size);
    return l;
}

const Layout& CK_RecLayout_old()
{
    static const Layout l = recLayout(CK_OLD_REC::Size);
    return l;
}

QString Mk_CK_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD)
{
    const int n = storepath::jyoNumber(JyoCD);
    // Example: "05" gives group "05"; any code outside 1 to 10, or no number, gives "0A".
    const QString jyo = n >= 1 && n <= 10 ? numfmt::zeroPad(n, 2) : QStringLiteral("0A");
    return storepath::dayFile("CK", Year, MonthDay, jyo, "sdt");
}

WriteResult ChaDosADD(const QString& jcd)
{
    return storeLine(gCKRec.Data, jcd);
}

WriteResult ChaDosADD_old(const QString& jcd)
{
    // The old-size record goes through the same race check on CK_RecLayout, as its race head lies
    // at the same place.
    return storeLine(gCKOldRec.Data, jcd);
}

QString Get_CK_Field(const QString& Line, const QString& FieldName)
{
    return readField(CK_Layout(), Line, FieldName);
}

QByteArray Get_CK_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(CK_Layout(), Line, FieldName);
}

QByteArray Fnd_CK_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      const QString& KettoNum)
{
    // The file is chosen from JyoCD as in storeLine, so a line is found only when JyoCD falls in
    // the same group as the jcd it was stored with.
    return findRunLine(Mk_CK_Path(Year, MonthDay, JyoCD), CK_Layout().lineLen(), lookupKey(),
                         joinKey({Year, MonthDay, JyoCD, RaceNum, KettoNum}));
}

QByteArray pick_UmaKyoriChakuKai(const QString& TrackCD, const QString& Kyori)
{
    return pickKyori(gCKRec.Data, uma(), TrackCD, Kyori);
}
QByteArray pick_UmaChakuKaisuJyo(const QString& JyoCD, const QString& TrackCD)
{
    return pickJyo(gCKRec.Data, uma(), JyoCD, TrackCD);
}
QByteArray pick_KshKyoriChakuKai(const QString& TrackCD, const QString& Kyori)
{
    return pickKyori(gCKRec.Data, kisyu(), TrackCD, Kyori);
}
QByteArray pick_KshJyoCha_dbl(const QString& JyoCD, const QString& TrackCD)
{
    return pickJyoDbl(gCKRec.Data, kisyu(), JyoCD, TrackCD);
}
QByteArray pick_ChkKyoriChakuKai(const QString& TrackCD, const QString& Kyori)
{
    return pickKyori(gCKRec.Data, chokyosi(), TrackCD, Kyori);
}
QByteArray pick_ChkJyoCha_dbl(const QString& JyoCD, const QString& TrackCD)
{
    return pickJyoDbl(gCKRec.Data, chokyosi(), JyoCD, TrackCD);
}

QByteArray pick_UmaKyoriChakuKai_old(const QString& TrackCD, const QString& Kyori)
{
    return pickKyori(gCKOldRec.Data, uma(), TrackCD, Kyori);
}
QByteArray pick_UmaChakuKaisuJyo_old(const QString& JyoCD, const QString& TrackCD)
{
    return pickJyo(gCKOldRec.Data, uma(), JyoCD, TrackCD);
}
QByteArray pick_KshKyoriChakuKai_old(const QString& TrackCD, const QString& Kyori)
{
    return pickKyori(gCKOldRec.Data, kisyu(), TrackCD, Kyori);
}
QByteArray pick_KshJyoCha_dbl_old(const QString& JyoCD, const QString& TrackCD)
{
    return pickJyoDbl(gCKOldRec.Data, kisyu(), JyoCD, TrackCD);
}
QByteArray pick_ChkKyoriChakuKai_old(const QString& TrackCD, const QString& Kyori)
{
    return pickKyori(gCKOldRec.Data, chokyosi(), TrackCD, Kyori);
}
QByteArray pick_ChkJyoCha_dbl_old(const QString& JyoCD, const QString& TrackCD)
{
    return pickJyoDbl(gCKOldRec.Data, chokyosi(), JyoCD, TrackCD);
}
