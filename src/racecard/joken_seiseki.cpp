/*
 * Computes the results-by-condition counts of a race card's runners and the runner grid's body
 * weights from store records. Get_Jkn_Seiseki walks a horse's run index in ten-character entries,
 * looks up each earlier run's runner line and, for accepted runs, tallies the finishing slot into
 * seven groups, returning them as an 84-digit string. Dsp_JknSeiseki_Row slices that string back
 * into counts and formats each group with Jkn_Cell_Text. Dsp_Race_taiju reads the race's runner
 * lines from the runner file, orders them by horse number and writes weight cells through
 * Taiju_Cells.
 */
#include "racecard/joken_seiseki.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/card_runners.h"
#include "store/horseindex.h"
#include "store/race.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <algorithm>
#include <array>

namespace {

// A field that is not a number counts as 0.
int jokenInt(const QByteArray& s)
{
    return numfmt::strToIntDef(s, 0);
}

// Groups of the result record, in its order.
enum Group { CourseDist, Course, Dist, Surface, Turn, BadGoing, Jockey, GroupCount };

// The turn direction of a track code: "直", "左", "右" or none.
QString turnOf(int track)
{
    if (track == 10 || track == 29)
        return QStringLiteral("直");
    if ((track >= 11 && track <= 16) || track == 23 || track == 25 || track == 27)
        return QStringLiteral("左");
    if ((track >= 17 && track <= 22) || track == 24 || track == 26 || track == 28)
        return QStringLiteral("右");
    return QString();
}

QString rate(int hits, int runs)
{
    // Hits over runs with three decimals: 3 of 8 gives 0.375.
    return runs == 0 ? QStringLiteral("-.---") : numfmt::formatFixed(double(hits) / runs, 3);
}

} // namespace

QString Get_Jkn_Seiseki(const QString& KettoNum, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                        const QString& DistKey, const QString& KisyuCode, const QString& KisyuName,
                        const QString& Rotation)
{
    // DistKey "芝1600" splits into the surface 芝 (bytes 1-2) and the distance 1600 (bytes 3-6).
    const QString s = Cpy_SJIS_Str(DistKey, 1, 2), k = Cpy_SJIS_Str(DistKey, 3, 4);
    const int today = numfmt::strToIntDef(Year + MonthDay, 0);
    // Track codes of the race's surface: turf 10-22, dirt 23-29, any other surface 51-59.
    int lo = 51, hi = 59;
    if (s == u"芝")
        lo = 10, hi = 22;
    else if (s == u"ダ")
        lo = 23, hi = 29;
    // Only turf, 障 and dirt have a going field; for any other surface going stays empty and
    // BadGoing never counts.
    const char* goingField = s == u"芝" || s == u"障" ? "SibaBabaCD" : s == u"ダ" ? "DirtBabaCD" : nullptr;
    const QByteArray code = cp932::encode(KisyuCode), name = cp932::encode(KisyuName), jyo = cp932::encode(JyoCD),
                     dist = cp932::encode(k);

    // counts[group][slot], all zero to start.
    std::array<std::array<int, 4>, GroupCount> counts{};
    const QString runs = Get_URDidx(KettoNum);
    // Each entry is ten characters: year, month-day and racecourse code; a partial entry at the
    // end is ignored and a date that is not positive ends the walk.
    for (qsizetype i = 0; i + 10 <= runs.size(); i += 10) {
        const int date = numfmt::strToIntDef(runs.mid(i, 8).trimmed(), 0);
        if (date <= 0)
            break;
        // Runs on or after the race day are skipped, so the race itself never counts.
        if (date >= today)
            continue;
        const QByteArray line =
            Fnd_SE_RecByJyoKetto(runs.mid(i, 4), runs.mid(i + 4, 4), runs.mid(i + 8, 2), KettoNum);
        auto se = [&](const char* f) { return Trm_Ansi_Both(Get_SE_FieldA(line, QString::fromLatin1(f))); };
        const QByteArray dk = se("DataKubun"), ijyo = se("IJyoCD");
        // Only runs with DataKubun 7, A or B and IJyoCD other than 1, 2 and 3 count.
        if ((dk != "7" && dk != "A" && dk != "B") || ijyo == "1" || ijyo == "2" || ijyo == "3")
            continue;
        // Places 1-3 take slots 0-2; 0 and anything from 4 up, clamped to 4, take slot 3, so place
        // 12 counts as other.
        const int place = std::clamp(jokenInt(se("KakuteiJyuni")), 0, 4);
        const int slot = place >= 1 && place <= 3 ? place - 1 : 3;
        auto add = [&](Group g) { ++counts[g][std::size_t(slot)]; };

        const QByteArray runCode = se("KisyuCode");
        // A run with a jockey code other than "00000" matches by code or short name, one without a
        // code by short name only; this comes before the surface check, so it counts runs on every
        // surface.
        if (!runCode.isEmpty() && runCode != "00000" ? runCode == code || se("KisyuRyakusyo") == name
                                                     : se("KisyuRyakusyo") == name)
            add(Jockey);
        const int track = jokenInt(se("TrackCD"));
        // Runs on another surface stop here and count only for the jockey.
        if (track < lo || track > hi)
            continue;
        QByteArray going;
        if (goingField) {
            const QByteArray ra = Fnd_RA_Rec(QString::fromLatin1(se("Year")), QString::fromLatin1(se("MonthDay")),
                                             QString::fromLatin1(se("JyoCD")), QString::fromLatin1(se("RaceNum")));
            going = Trm_Ansi_Both(Get_RA_FieldA(ra, QString::fromLatin1(goingField)));
        }
        // Kyori is compared byte for byte with the four distance bytes of DistKey.
        const bool sameCourse = se("JyoCD") == jyo, sameDist = se("Kyori") == dist;
        if (sameCourse && sameDist)
            add(CourseDist);
        if (sameCourse)
            add(Course);
        if (sameDist)
            add(Dist);
        add(Surface);
        if (turnOf(track) == Rotation)
            add(Turn);
        if (going == "3" || going == "4")
            add(BadGoing);
    }
    QString text;
    // Groups in enum order, each as four three-digit counts: 7 × 4 × 3 = 84 characters.
    for (const auto& g : counts)
        for (int n : g)
            text += numfmt::zeroPad(n, 3);
    return text;
}

QString Jkn_Cell_Text(int First, int Second, int Third, int Other)
{
    const int n = First + Second + Third + Other;
    auto pad = [](int v, int w) { return Pad_SJIS_Left(QString::number(v), w); };
    // R rates first plus second and F the top three, both over all four counts.
    return pad(First, 2) + u'-' + pad(Second, 2) + u'-' + pad(Third, 2) + u'-' + pad(Other, 3) + QStringLiteral("\r\n R")
           + rate(First + Second, n) + QStringLiteral(" F") + rate(First + Second + Third, n);
}

JknConditions Jkn_Conditions(const StringGridModel& SubList2)
{
    return {Cpy_SJIS_Str(SubList2.Cells(16, 0), 1, 6), Cpy_SJIS_Str(SubList2.Cells(18, 0), 3, 2)};
}

void Dsp_JknSeiseki_Row(StringGridModel& SubList2, int Row, const RaceKey& Key, const JknConditions& Conditions)
{
    const QString ketto = SubList2.Cells(5, Row).trimmed(), name = SubList2.Cells(9, Row).trimmed(),
                  code = SubList2.Cells(10, Row).trimmed();
    const QString text =
        Get_Jkn_Seiseki(ketto, Key.Year, Key.MonthDay, Key.JyoCD, Conditions.DistKey, code, name, Conditions.Rotation);
    // Group g, slot k sits at 12g + 3k: the jockey's wins (group 6, slot 0) are characters 72-74.
    auto count = [&](int g, int k) { return numfmt::strToIntDef(text.mid(12 * g + 3 * k, 3), 0); };
    auto cell = [&](int g) { return Jkn_Cell_Text(count(g, 0), count(g, 1), count(g, 2), count(g, 3)); };
    // Groups CourseDist to BadGoing go to columns 14 to 19; the jockey group goes to column 13.
    for (int g = CourseDist; g <= BadGoing; ++g)
        SubList2.setCells(14 + g, Row, cell(g));
    SubList2.setCells(13, Row, name.isEmpty() ? QStringLiteral("[騎手取得ｴﾗｰ]") : cell(Jockey));
}

TaijuCells Taiju_Cells(const QString& BaTaijyu, const QString& ZogenFugo, const QString& ZogenSa,
                       const QString& TozaiCD, bool Earlier)
{
    TaijuCells c{Cnv_Taiju_Text(BaTaijyu), Cnv_Zogen_Text(BaTaijyu, ZogenFugo, ZogenSa, TozaiCD)};
    // A change of 0 means nothing for a horse without an earlier weight.
    if (!Earlier && c.change == ZogenFugo + u'0')
        c.change = QStringLiteral("--");
    return c;
}

void Dsp_Race_taiju(StringGridModel& UmaList, const QString& yr, const QString& md, const QString& jc,
                    const QString& rn)
{
    const int n = Count_SE_Uma(yr, md, jc, rn);
    const Layout& l = SE_Layout();
    const KeyFields race = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"});
    const Field umaban = l.field(QStringLiteral("Umaban"));
    const QByteArray key = joinKey({yr, md, jc, rn});
    std::vector<QByteArray> lines;
    const RunFileBytes file(Mk_SE_Path(yr, md, jc));
    forEachLine(file.data(), file.size(), l.lineLen(), [&](const char* p, qsizetype len) {
        QByteArray line(p, len);
        // Keeps this race's lines whose horse number is not "00".
        if (keyEquals(p, len, race, key) && cutField(line, umaban) != "00")
            lines.push_back(std::move(line));
        return true;
    });
    // A stable sort by numeric horse number: equal numbers keep the file's order.
    std::stable_sort(lines.begin(), lines.end(), [&](const QByteArray& a, const QByteArray& b) {
        return jokenInt(cutField(a, umaban)) < jokenInt(cutField(b, umaban));
    });
    // A file that grew since the count, or a grid with fewer rows, takes no more lines.
    const int m = std::min({n, int(lines.size()), UmaList.RowCount() - 1});
    for (int i = 0; i < m; ++i) {
        auto f = [&](const char* name) {
            return cp932::decode(Trm_Ansi_Both(Get_SE_FieldA(lines[std::size_t(i)], QString::fromLatin1(name))));
        };
        // Row 0 is the header, so the first line goes to row 1.
        const int row = i + 1;
        const TaijuCells c = Taiju_Cells(f("BaTaijyu"), f("ZogenFugo"), f("ZogenSa"), f("TozaiCD"),
                                         !UmaList.Cells(62, row).isEmpty());
        UmaList.setCells(18, row, c.weight);
        UmaList.setCells(19, row, c.change);
    }
}
