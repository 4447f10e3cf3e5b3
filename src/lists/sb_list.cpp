/*
 * Totals one year of final results per sire, or per the other pedigree entry for the ＢＭＳ kind.
 * SbList_Files picks the SD or the SE folder. Mk_SbList_Count reads each listed file line by line
 * into one TShukei slot per sire, created the first time that sire is met. Mk_SbList_Row turns a
 * slot into the grid's 16 cells, with hidden sort keys beside the shown record and rates.
 * SbList_SortKey maps a header to those keys, and SbList_Caption names the run.
 */
#include "lists/sb_list.h"

#include "platform/numfmt.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/horsemaster.h"
#include "store/master_util.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/sireresult.h"
#include "store/text_helpers.h"

#include <QFileInfo>
#include <QHash>

namespace {

// The fields a run reads, resolved once per layout.
struct LineFields {
    // The same field names are resolved in the runner layout (SD or SE) and in the UM layout. The
    // bms flag selects the Ketto3Info entries numbered 5 instead of 1.
    Field DataKubun, SyubetuCD, JyoCD, TrackCD, Kyori, KettoNum, IJyoCD, KakuteiJyuni, Honsyokin, Fukasyokin;
    Field sireNum, sireName; // SD lines only
    LineFields(const Layout& l, bool bms)
    {
        const auto f = [&](const char* n) { return l.field(QString::fromLatin1(n)); };
        DataKubun = f("DataKubun");
        SyubetuCD = f("SyubetuCD");
        JyoCD = f("JyoCD");
        TrackCD = f("TrackCD");
        Kyori = f("Kyori");
        KettoNum = f("KettoNum");
        IJyoCD = f("IJyoCD");
        KakuteiJyuni = f("KakuteiJyuni");
        Honsyokin = f("Honsyokin");
        Fukasyokin = f("Fukasyokin");
        sireNum = f(bms ? "Ketto3InfoHansyokuNum5" : "Ketto3InfoHansyokuNum1");
        sireName = f(bms ? "Ketto3InfoBamei5" : "Ketto3InfoBamei1");
    }
};

// Text that does not parse, or a number outside int, gives 0, e.g. a blank prize adds nothing.
int intOf(QByteArrayView v)
{
    qint64 n = 0;
    return numfmt::tryParseInt(v.data(), v.size(), n) && n >= INT_MIN && n <= INT_MAX ? int(n) : 0;
}

} // namespace

QStringList SbList_Files(const QString& year, bool& fromSD)
{
    // The SD sire result lines are used only when sdmkfin.sdt exists. Otherwise each SE runner
    // line needs its horse's UM line to find the sire.
    fromSD = QFileInfo::exists(gDataDir + QStringLiteral("sdmkfin.sdt"));
    QStringList files;
    Get_FileList(gDataDir + (fromSD ? QStringLiteral("SD/") : QStringLiteral("SE/")) + year + u'/', files, QString(),
                 true);
    return files;
}

SbListResult Mk_SbList_Count(const SbListChoice& c, const QStringList& files, bool fromSD,
                             const std::function<bool(int fileIndex)>& live)
{
    SbListResult out;
    out.fromSD = fromSD;
    out.files = int(files.size());
    const bool bms = c.kind == u"ＢＭＳ";
    const LineFields f(out.fromSD ? SD_Layout() : SE_Layout(), bms);
    const LineFields um(UM_Layout(), bms);
    const int lineLen = out.fromSD ? SD_Layout().lineLen() : SE_Layout().lineLen();
    // Any age choice other than "全馬" keeps only SyubetuCD "11" lines.
    const bool twoYearOlds = c.age != u"全馬";
    // The choices are turned into Shift-JIS once, so each line is compared as raw bytes without
    // being decoded.
    const QByteArray jyoCD = Cnv_Uni_SJIS(Cnv_Name_JyoCD(c.course));
    const QByteArray track = Cnv_Uni_SJIS(c.track);
    const QByteArray dist = Cnv_Uni_SJIS(c.dist);
    const bool anyCourse = c.course == u"全場", anyTrack = c.track == u"全", anyDist = c.dist == u"全距離";
    // Surface of a track code, and the sire of a horse from its horse line (SE source): each
    // looked up once per run, each horse file read once.
    const StoreRunCache horseFiles;
    // Maps a track code to the first two Shift-JIS bytes of its short name, one double-byte
    // character such as "芝", which is compared with the track choice.
    QHash<QByteArray, QByteArray> surfaces;
    QHash<QByteArray, int> sireOfHorse; // SE source: the horse's slot in out.sires, -1 without a sire
    QHash<QByteArray, int> index;
    // The slot of a sire, made at its first run; -1 for no sire number.
    const auto slotOf = [&](QByteArrayView num, QByteArrayView name) {
        qint64 v;
        if (!numfmt::tryParseInt(num.data(), num.size(), v) || v < 1)
            return -1;
        const QByteArray key = num.toByteArray();
        auto at = index.find(key);
        if (at == index.end()) {
            at = index.insert(key, int(out.sires.size()));
            TShukei s;
            s.bamei = Cnv_SJIS_Uni(name.toByteArray());
            s.hnnum = QString::fromLatin1(key);
            out.sires.push_back(std::move(s));
        }
        return *at;
    };

    for (int i = 0; i < files.size(); ++i) {
        // A stop keeps the totals counted so far and marks them as stopped.
        if (!live(i)) {
            out.stopped = true;
            return out;
        }
        // Files whose names contain "A.sdt" are skipped.
        if (files[i].trimmed().contains(QLatin1String("A.sdt")))
            continue;
        const StoreFileView file(files[i]);
        forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) {
            if (!live(-1)) {
                out.stopped = true;
                return false;
            }
            // Only lines whose DataKubun is "7" are counted.
            if (trimmedField(p, n, f.DataKubun) != "7")
                return true;
            if (twoYearOlds && trimmedField(p, n, f.SyubetuCD) != "11")
                return true;
            // The course, distance and track conditions apply only when joken is set. An "any"
            // choice skips its own test.
            if (c.joken) {
                if (!anyCourse && trimmedField(p, n, f.JyoCD) != jyoCD)
                    return true;
                if (!anyDist && trimmedField(p, n, f.Kyori) != dist)
                    return true;
                if (!anyTrack) {
                    const QByteArray code = trimmedField(p, n, f.TrackCD).toByteArray();
                    auto s = surfaces.find(code);
                    if (s == surfaces.end())
                        s = surfaces.insert(code, Cnv_Uni_SJIS(Cnv_TrackCD_Short(QString::fromLatin1(code), QString()))
                                                      .left(2));
                    if (*s != track)
                        return true;
                }
            }
            const QByteArrayView kettoView = trimmedField(p, n, f.KettoNum);
            // A key over the line's bytes for the look-ups; what is kept is copied.
            const QByteArray ketto = QByteArray::fromRawData(kettoView.data(), kettoView.size());
            int slot;
            if (out.fromSD) {
                slot = slotOf(trimmedField(p, n, f.sireNum), trimmedField(p, n, f.sireName));
            } else {
                // A horse's sire is looked up once. A horse without a sire is cached as -1 too, so
                // its UM line is never read again.
                auto s = sireOfHorse.find(ketto);
                if (s == sireOfHorse.end()) {
                    const QByteArray line = Fnd_UM_Rec(QString::fromLatin1(ketto));
                    s = sireOfHorse.insert(kettoView.toByteArray(),
                                           slotOf(trimmedField(line.constData(), line.size(), um.sireNum),
                                                  trimmedField(line.constData(), line.size(), um.sireName)));
                }
                slot = *s;
            }
            // Runs whose sire has no usable number are left out of every total.
            if (slot < 0)
                return true;
            const QByteArrayView jyuni = trimmedField(p, n, f.KakuteiJyuni);
            // E.g. SE placing 97 with IJyoCD "1" becomes 0 and is not out45. That run adds the
            // horse and its prize, but it is counted in neither skai nor any placing count.
            int placing = intOf(jyuni);
            // Runner lines store 96 to 99 for runners without a placing; sire result lines 0.
            if (!out.fromSD && placing >= 96 && placing <= 99)
                placing = 0;
            const QByteArrayView ijyo = trimmedField(p, n, f.IJyoCD);
            const bool out45 = ijyo == "4" || ijyo == "5";

            TShukei& s = out.sires[size_t(slot)];
            if (!s.sktnm.contains(ketto))
                s.sktnm.insert(kettoView.toByteArray());
            // A winner is a horse with a placing of exactly "01". Each horse is counted once
            // however often it wins.
            if (jyuni == "01" && !s.kktnm.contains(ketto))
                s.kktnm.insert(kettoView.toByteArray());
            if (placing >= 1 || out45)
                ++s.skai;
            if (placing == 1)
                ++s.chk1;
            else if (placing == 2)
                ++s.chk2;
            else if (placing == 3)
                ++s.chk3;
            else if (placing >= 4 || out45)
                ++s.chkg;
            s.hsho += intOf(trimmedField(p, n, f.Honsyokin));
            s.fsho += intOf(trimmedField(p, n, f.Fukasyokin));
            return true;
        });
        if (out.stopped)
            return out;
    }
    return out;
}

QStringList Mk_SbList_Row(const TShukei& s)
{
    // The rates divide by the sum of the four placing counts, not by skai, although both hold the
    // same runs.
    const int runs = s.chk1 + s.chk2 + s.chk3 + s.chkg;
    const int horses = int(s.sktnm.size());
    // Each prize sum is divided by 100 and passed through Rnd_Float on its own, and the two
    // results are then added.
    const qint64 prize = Rnd_Float(s.hsho / 100.0L) + Rnd_Float(s.fsho / 100.0L);
    // With no runs the cell shows "-.---" and the hidden key is "0". Otherwise 3 wins in 12 runs
    // show "  0.250", and the hidden cell holds the plain ratio for the sort.
    const auto rate = [&](int wins, QString& hidden) {
        if (runs == 0) {
            hidden = QStringLiteral("0");
            return QStringLiteral("-.---");
        }
        const float r = float(wins) / float(runs);
        hidden = numfmt::formatGeneral(double(r));
        return numfmt::formatFixedPrec(double(r), 7, 3);
    };
    const auto per = [&](int by) {
        // Prize per horse or per run with one decimal. A zero divisor gives "0.0".
        return by == 0 ? QStringLiteral("0.0") : numfmt::formatFixedPrec(double(prize) / by, 7, 1);
    };
    QString h1, h2, h3;
    const QString r1 = rate(s.chk1, h1), r2 = rate(s.chk1 + s.chk2, h2), r3 = rate(s.chk1 + s.chk2 + s.chk3, h3);
    return {s.bamei,
            s.hnnum,
            Pad_SJIS_Left(QString::number(s.chk1), 3) + u'-' + Pad_SJIS_Left(QString::number(s.chk2), 3) + u'-' +
                Pad_SJIS_Left(QString::number(s.chk3), 3) + u'-' + Pad_SJIS_Left(QString::number(s.chkg), 4),
            numfmt::zeroPad(s.chk1, 3) + numfmt::zeroPad(s.chk2, 3) + numfmt::zeroPad(s.chk3, 3) +
                numfmt::zeroPad(s.chkg, 4),
            QString::number(horses),
            QString::number(s.kktnm.size()),
            QString::number(s.skai),
            r1, h1, r2, h2, r3, h3,
            QString::number(prize),
            per(horses),
            per(runs)};
}

QString SbList_Caption(const SbListChoice& c)
{
    QString cap = (c.kind == u"ＢＭＳ" ? QStringLiteral("ＢＭＳ成績 - ") : QStringLiteral("種牡馬成績 - ")) + c.year +
                  QStringLiteral("年[") + c.age + u']';
    // The conditions appear in the caption only when joken is set.
    if (c.joken)
        cap += u' ' + c.course + u' ' + c.track + u' ' + c.dist;
    return cap;
}

void SbList_SortKey(int Col, int& KeyCol, bool& Numeric)
{
    KeyCol = Col;
    Numeric = false;
    // Column 2 sorts by its hidden key column 3. Counts and prize columns compare as numbers. The
    // shown rates 7, 9 and 11 sort by the hidden ratio to their right. All other columns, e.g. the
    // name, sort as text by themselves.
    switch (Col) {
    case 2:
        KeyCol = 3;
        break;
    case 4:
    case 5:
    case 6:
    case 13:
    case 14:
    case 15:
        Numeric = true;
        break;
    case 7:
    case 9:
    case 11:
        KeyCol = Col + 1;
        Numeric = true;
        break;
    default:
        break;
    }
}

// A width of -1 hides a column: the sire number and the key columns 3, 8, 10 and 12.
const BrowseColumn kSbListColumns[kSbListCols] = {
    {u"馬名", 168},   {u"", -1}, {u"成績", 100},     {u"", -1},         {u"頭数", 30},     {u"勝馬", 30},
    {u"出走数", 40},  {u"勝率", 45}, {u"", -1},      {u"連対率", 45},   {u"", -1},         {u"複勝率", 45},
    {u"", -1},        {u"賞金(万)", 55}, {u"1頭_賞金", 50}, {u"1走_賞金", 50}};
