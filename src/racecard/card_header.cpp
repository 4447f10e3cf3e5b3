/*
 * Builds the header label texts of a race card from the race's fixed-width line in its RA or TK
 * month file. Fnd_Race_Lines scans that file for lines with the race's key. Mk_RaceHeader reads
 * the fields of the chosen line by the matching layout, maps their codes to names, and passes the
 * name fields to Mk_RaceNames. Crs_Course_Key and WeBa_Going_Key read back fixed Shift-JIS byte
 * positions of the course and weather labels built here, so they depend on the order and padding
 * Mk_RaceHeader uses.
 */
#include "racecard/card_header.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/race.h"
#include "store/runcache.h"
#include "store/storefile.h"
#include "store/text_helpers.h"
#include "store/toku.h"

// hasPostTime compares against this exact text, so both must stay the same.
const QString kNoPostTime = QStringLiteral("--：--");

namespace {

int intOf(const QString& s)
{
    // Blank or non-numeric text reads as 0, which the header treats as no value.
    return numfmt::strToIntDef(s, 0);
}

QString field(const Layout& l, const QByteArray& line, const char* name)
{
    // Reads the named field of a stored line by its layout, trims both ends in Shift-JIS, then
    // decodes it from CP932.
    return cp932::decode(Trm_Ansi_Both(readFieldA(l, line, QString::fromLatin1(name))));
}

// Local courses shown by the name of the JRA course they share.
QString shownVenue(const QString& jyoCD)
{
    // For example, a course whose name is 札チ is shown as 札幌; any name not listed passes through
    // unchanged.
    static const std::pair<const char16_t*, const char16_t*> shared[] = {
        {u"札チ", u"札幌"}, {u"函チ", u"函館"}, {u"新チ", u"新潟"}, {u"中チ", u"中京"}};
    const QString name = Cnv_JyoCD_Name(jyoCD);
    for (const auto& [local, jra] : shared)
        if (name == QStringView(local))
            return QString::fromUtf16(jra);
    return name;
}

QString goingText(int track, const QString& shiba, const QString& dirt)
{
    // Codes 10-22 are turf and 23-29 dirt. Code 52 must be tested before the 51-59 range, or it
    // would show only the turf going. Any other code gives empty text, which also leaves the
    // weather label empty.
    if (track >= 10 && track <= 22)
        return QStringLiteral("芝：") + Cnv_BabaCD_Name(shiba);
    if (track >= 23 && track <= 29)
        return QStringLiteral("ダ：") + Cnv_BabaCD_Name(dirt);
    if (track == 52)
        return QStringLiteral("芝:") + Pad_SJIS_Right(Cnv_BabaCD_Name(shiba), 3) + QStringLiteral("ダ:")
               + Pad_SJIS_Right(Cnv_BabaCD_Name(dirt), 3);
    if (track >= 51 && track <= 59)
        return QStringLiteral("芝") + Cnv_BabaCD_Name(shiba);
    return QString();
}

QString courseSuffix(const QString& trackCD)
{
    static const QStringList outer{QStringLiteral("12"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("22")};
    static const QStringList straight{QStringLiteral("10"), QStringLiteral("29")};
    if (outer.contains(trackCD))
        return QStringLiteral("外");
    if (straight.contains(trackCD))
        return QStringLiteral("直");
    return QString();
}

// Shift-JIS bytes [from, from + n) (1-based) of a text, decoded.
QString sjisBytes(const QByteArray& b, int from, int n)
{
    // Positions are 1-based, so from 3 with n 4 takes bytes 3-6.
    return cp932::decode(b.mid(from - 1, n));
}

} // namespace

RaceLines Fnd_Race_Lines(const RaceKey& Key, bool Toku)
{
    const Layout& l = Toku ? TK_Layout() : RA_Layout();
    const QString path = Toku ? Mk_TK_Path(Key.Year, Key.MonthDay) : Mk_RA_Path(Key.Year, Key.MonthDay, Key.JyoCD);
    RaceLines found;
    // The key field positions are computed once per layout and reused on later calls.
    static const KeyFields raKey = fieldsOf(RA_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    static const KeyFields tkKey = fieldsOf(TK_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    const KeyFields& keyFields = Toku ? tkKey : raKey;
    const QByteArray key = joinKey({Key.Year, Key.MonthDay, Key.JyoCD, Key.RaceNum});
    const RunFileBytes file(path);
    // The callback always returns true, so every line is checked. The first match fills both
    // fields and each later match replaces only last. With one match, first and last are the same
    // line; with none, both stay empty.
    forEachLine(file.data(), file.size(), l.lineLen(), [&](const char* p, qsizetype n) {
        if (keyEquals(p, n, keyFields, key)) {
            found.last = QByteArray(p, n);
            if (found.first.isEmpty())
                found.first = found.last;
        }
        return true;
    });
    return found;
}

RaceNames Mk_RaceNames(const RaceKey& Key, const QString& Hondai, const QString& Nkai, const QString& Ryakusyo6,
                       const QString& GradeCD, const QString& Label, const QString& ClassLong, const QString& ClassMid)
{
    // Without a main name, the header falls back to the long and middle class texts.
    if (Hondai.isEmpty())
        return {ClassLong, ClassMid};
    // No empty brackets after a race without a label.
    const QString bracket = Label.trimmed().isEmpty() ? QString() : QStringLiteral("(") + Label + QStringLiteral(")");
    // The count as a number: the stored field is zero-filled.
    if (intOf(Nkai) >= 1)
        return {QStringLiteral("第") + QString::number(intOf(Nkai)) + QStringLiteral("回 ") + Hondai + bracket,
                Ryakusyo6 + bracket};
    if (Key.isJra()) {
        // A JRA label containing 万 or OPEN is left out of both names, so Hondai and Ryakusyo6 show
        // bare.
        if (Label.contains(u'万') || Label.contains(QStringLiteral("OPEN")) || bracket.isEmpty())
            return {Hondai, Ryakusyo6};
        return {Hondai + bracket, Ryakusyo6 + bracket};
    }
    // Local and overseas names come with full-width brackets; the short name ends before its own.
    const QString name = Trm_SJIS_Both(Hondai).replace(u'（', u'(').replace(u'）', u')');
    QString shortName = Trm_SJIS_Both(QString(Ryakusyo6).replace(u'（', u'('));
    if (const qsizetype open = shortName.indexOf(u'('); open >= 0)
        shortName.truncate(open);
    if (Label.trimmed().isEmpty())
        return {name, shortName};
    bool numeric = false;
    const int jyo = Key.JyoCD.toInt(&numeric);
    // A numeric venue code 1-99 takes the Jpn grade texts; grade A reads (G1) only for 東京大賞典 from
    // 2011 on. Only grade L is added to the full name. Other grades go on the short name alone,
    // and the bracketed label is dropped.
    if (numeric && jyo >= 1 && jyo <= 99) {
        QString g;
        if (GradeCD == u"A")
            g = shortName == QStringLiteral("東京大賞典") && intOf(Key.Year) >= 2011 ? QStringLiteral("(G1)")
                                                                                 : QStringLiteral("(Jpn1)");
        else if (GradeCD == u"B")
            g = QStringLiteral("(Jpn2)");
        else if (GradeCD == u"C")
            g = QStringLiteral("(Jpn3)");
        else if (GradeCD == u"D")
            g = QStringLiteral("(重賞)");
        if (GradeCD == u"L")
            return {name + QStringLiteral("(L)"), shortName + QStringLiteral("(L)")};
        return {name, shortName + g};
    }
    // For any other venue code, grades A-D give G1-G3 and 重賞, and other grades add nothing. The
    // full name keeps the bracketed label.
    static const std::pair<const char16_t*, const char16_t*> overseas[] = {
        {u"A", u"(G1)"}, {u"B", u"(G2)"}, {u"C", u"(G3)"}, {u"D", u"(重賞)"}};
    QString g;
    for (const auto& [code, text] : overseas)
        if (GradeCD == QStringView(code))
            g = QString::fromUtf16(text);
    return {name + bracket, shortName + g};
}

RaceHeaderText Mk_RaceHeader(const RaceKey& Key, const QByteArray& Line, bool Toku)
{
    RaceHeaderText h;
    h.Tkbflg = Toku ? QStringLiteral("特別登録") : QString();
    // Without a line only the special-registration mark is set; every other text stays empty.
    if (Line.isEmpty())
        return h;
    const Layout& l = Toku ? TK_Layout() : RA_Layout();
    const QString hondai = field(l, Line, "Hondai"), nkai = field(l, Line, "Nkai"),
                  ryakusyo6 = field(l, Line, "Ryakusyo6"), grade = field(l, Line, "GradeCD"),
                  syubetu = field(l, Line, "SyubetuCD"), kigo = field(l, Line, "KigoCD"),
                  jyuryo = field(l, Line, "JyuryoCD"), joken = field(l, Line, "JyokenCD5"),
                  kyori = field(l, Line, "Kyori"), track = field(l, Line, "TrackCD");
    // A special registration has no post time, no changes and no weather or going.
    QString hasso, kyoriBefore, trackBefore, hassoBefore, tenko, shiba, dirt;
    // These fields stay empty for a TK line, so the change flags read 0 and the post time becomes
    // kNoPostTime.
    if (!Toku) {
        hasso = field(l, Line, "HassoTime");
        kyoriBefore = field(l, Line, "KyoriBefore");
        trackBefore = field(l, Line, "TrackCDBefore");
        hassoBefore = field(l, Line, "HassoTimeBefore");
        tenko = field(l, Line, "TenkoCD");
        shiba = field(l, Line, "SibaBabaCD");
        dirt = field(l, Line, "DirtBabaCD");
    }
    const QString dt = Key.Year + Key.MonthDay;
    QString label = Cnv_GradeCD_Name(joken, grade, ryakusyo6);
    // An open or listed grade label is replaced by the middle class before Mk_RaceNames sees it.
    if (label == u"OPEN" || label == u"L")
        label = Cnv_Class_Mid(syubetu, joken, dt);
    const QString classLong = Cnv_Class_Long(syubetu, joken, dt), classMid = Cnv_Class_Mid(syubetu, joken, dt);
    const QString going = Toku ? QString() : goingText(intOf(track), shiba, dirt);
    const RaceNames names = Mk_RaceNames(Key, hondai, nkai, ryakusyo6, grade, label, classLong, classMid);

    h.Date = dt;
    h.RaceNum = shownVenue(Key.JyoCD) + Key.RaceNum + QStringLiteral("R");
    h.RaceName = names.name;
    h.ShName = names.shortName;
    h.Biko = classLong + u' ' + Cnv_JyuryoCD_Name(jyuryo) + u' ' + Cnv_KigoCD_Sex(kigo) + Cnv_KigoCD_Name(kigo);
    // An empty going also leaves the weather label empty, as for every special registration.
    h.WeBa = going.isEmpty() ? QString()
                             : QStringLiteral("天候：") + Pad_SJIS_Right(Cnv_TenkoCD_Name(tenko), 5) + going;
    h.Crs = Cnv_TrackCD_Dist(track, kyori) + courseSuffix(track);
    // A blank earlier value counts as none, like the zeros the service sends.
    h.CrsRed = intOf(kyoriBefore) != 0 || intOf(trackBefore) != 0;
    h.HTimeRed = intOf(hassoBefore) != 0;
    // For example, 1540 becomes 15：40; a zero or blank post time gives kNoPostTime.
    h.HTime = intOf(hasso) != 0 ? hasso.left(2) + QStringLiteral("：") + hasso.mid(2, 2) : kNoPostTime;
    return h;
}

QString Crs_Course_Key(const QString& Crs)
{
    // Bytes 1-2 hold the surface. For 芝 the distance is bytes 3-6 and the trimmed 外/直 is bytes
    // 8-9; for ダ the distance is bytes 7-10; for 障 it is bytes 5-8. Any other surface returns the
    // label unchanged.
    const QByteArray b = cp932::encode(Crs);
    const QString surface = sjisBytes(b, 1, 2);
    if (surface == u"芝")
        return surface + sjisBytes(b, 3, 4) + sjisBytes(b, 8, 2).trimmed();
    if (surface == u"ダ")
        return surface + sjisBytes(b, 7, 4);
    if (surface == u"障")
        return surface + sjisBytes(b, 5, 4);
    return Crs;
}

QString WeBa_Going_Key(const QString& WeBa)
{
    // The weather label is built as the 6-byte 天候：, then the weather name padded to five bytes,
    // then a 4-byte 芝： or ダ： prefix. That puts the going name at byte 16.
    return sjisBytes(cp932::encode(WeBa), 16, 4).trimmed();
}
