/*
 * Answers status questions about stored races from their race lines and, for stopping, from the
 * win-odds line. The single-race questions go through Fnd_RA_Rec and the DataKubun field resolved
 * once in ra(). Get_Next_Race reads the day's race lines of two month files into a list, sorts it
 * by racecourse and race number, and steps from the given race. Count_Fin_Race walks every race
 * file listed under the data folder's RA directory.
 */
#include "store/race_status.h"

#include "store/filelist.h"
#include "store/globals.h"
#include "store/odds.h"
#include "store/race.h"
#include "store/runcache.h"
#include "store/text_helpers.h"

#include <algorithm>

namespace {

// order sorts the day's list; key is matched against the wanted race and is what gets returned.
struct DayRace {
    QByteArray order; // JyoCD + RaceNum
    QByteArray key;   // Year + MonthDay + JyoCD + RaceNum
};

// The field groups of the race line used here, resolved once.
struct RaKeys {
    KeyFields kubun, day, place, order, race;
};

const RaKeys& ra()
{
    // A function-local static is built once, on the first call, even with several threads; each
    // group's fields are joined in the order listed.
    static const RaKeys k = [] {
        const Layout& l = RA_Layout();
        return RaKeys{fieldsOf(l, {"DataKubun"}), fieldsOf(l, {"Year", "MonthDay"}),
                      fieldsOf(l, {"Year", "MonthDay", "JyoCD"}), fieldsOf(l, {"JyoCD", "RaceNum"}),
                      fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"})};
    }();
    return k;
}

const QByteArray kDeleted("0"), kFinal("7"), kStopped("9");

// The line is wrapped without a copy, so it must stay valid during the call; the fields are copied
// out in order, e.g. JyoCD "05" and RaceNum "11" give "0511".
QByteArray joined(const char* line, qsizetype n, const KeyFields& fields)
{
    const QByteArray l = QByteArray::fromRawData(line, n);
    QByteArray out;
    for (const Field& f : fields)
        out += cutField(l, f);
    return out;
}

} // namespace

QString Get_RA_DataKubun(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return Cnv_SJIS_Uni(cutField(Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum), ra().kubun.front()));
}

bool Chk_RaceRes(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    const QString k = Get_RA_DataKubun(Year, MonthDay, JyoCD, RaceNum);
    return k == u"6" || k == u"7" || k == u"A" || k == u"B";
}

bool Chk_Race_Stop(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // The race counts as stopped when either its race line or its win-odds line says so.
    static const Field o1Kubun = O1_Layout().field(QStringLiteral("DataKubun"));
    return Get_RA_DataKubun(Year, MonthDay, JyoCD, RaceNum) == u"9"
        || cutField(Fnd_O1_Rec(Year, MonthDay, JyoCD, RaceNum), o1Kubun) == kStopped;
}

QString Get_Next_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      bool Forward, bool WithStopped)
{
    const RaKeys& k = ra();
    const QByteArray day = joinKey({Year, MonthDay});
    const int lineLen = RA_Layout().lineLen();

    // The JRA file, then the local file of the month; any code of the group names its file.
    // The day's list grows as needed: a day may hold any number of races.
    QList<DayRace> races;
    for (const QString& groupCode : {QStringLiteral("01"), QStringLiteral("30")}) {
        const RunFileBytes file(Mk_RA_Path(Year, MonthDay, groupCode));
        forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) {
            // Kept: lines of the given day whose DataKubun is not deleted ("0"), with stopped
            // ("9") lines only when WithStopped.
            if (keyEquals(p, n, k.day, day) && !keyEquals(p, n, k.kubun, kDeleted)
                && (WithStopped || !keyEquals(p, n, k.kubun, kStopped)))
                races.append({joined(p, n, k.order), joined(p, n, k.race)});
            return true;
        });
    }
    // Byte order on JyoCD + RaceNum puts "0511" before "0512" before "0601", so each racecourse's
    // races come together by number; equal keys keep file order.
    std::stable_sort(races.begin(), races.end(), [](const DayRace& a, const DayRace& b) { return a.order < b.order; });

    const QByteArray wanted = joinKey({Year, MonthDay, JyoCD, RaceNum});
    const auto it = std::find_if(races.cbegin(), races.cend(), [&](const DayRace& r) { return r.key == wanted; });
    if (it == races.cend())
        return QString();
    // With the list 0501, 0502, 0601 and the race 0502, Forward gives the 0601 key and backward
    // the 0501 key; from 0601, Forward gives empty text.
    if (Forward)
        return it + 1 == races.cend() ? QString() : Cnv_SJIS_Uni((it + 1)->key);
    return it == races.cbegin() ? QString() : Cnv_SJIS_Uni((it - 1)->key);
}

int Count_Fin_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD, bool All)
{
    const RaKeys& k = ra();
    const QByteArray place = joinKey({Year, MonthDay, JyoCD});
    const int lineLen = RA_Layout().lineLen();

    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/"), files, QStringLiteral("*.*"), true);
    int count = 0;
    for (const QString& path : std::as_const(files)) {
        if (!path.endsWith(QStringLiteral("0.sdt")))
            continue; // JRA races only
        // Read as a plain file view, not through the run cache that RunFileBytes uses when one is
        // active.
        const StoreFileView file(path);
        forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) {
            // All counts final lines of every listed file; otherwise Year + MonthDay + JyoCD must
            // match too.
            if (keyEquals(p, n, k.kubun, kFinal) && (All || keyEquals(p, n, k.place, place)))
                ++count;
            return true;
        });
    }
    return count;
}
