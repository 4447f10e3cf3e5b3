// Evaluation of newcomer races: no past runs, so the jockey's record, the newcomer records of
// last year's support data, the weight carried and the odds.
#include "rating/evaluation.h"

#include "platform/numfmt.h"
#include "rating/compidx.h"
#include "rating/figure_inputs.h"
#include "rating/past_stats.h"
#include "rating/shbdat.h"
#include "store/horsemaster.h"
#include "store/person.h"
#include "store/placing.h"
#include "store/text_helpers.h"

#include <algorithm>

namespace {

// First, second, third and other places of one group.
struct Places {
    int first = 0, second = 0, third = 0, other = 0;
    int topTwo() const { return first + second; }
    int starts() const { return first + second + third + other; }
};

// A support-data text: the surface group (characters 1-9), then the distance-band group
// (10-18); an empty text counts no place.
struct Support {
    Places surface, band;
    explicit Support(const QString& text)
    {
        auto n = [&](int pos, int len) { return numOr(text.mid(pos - 1, len), 0); };
        surface = {n(1, 2), n(3, 2), n(5, 2), n(7, 3)};
        band = {n(10, 2), n(12, 2), n(14, 2), n(16, 3)};
    }
    // The pedigree points of a sire or broodmare sire: half its first and second places.
    int points() const { return Rnd_Float((surface.topTwo() + band.topTwo()) / 2.0); }
};

// A sire or broodmare sire's line of last year's support data, by its name in the horse record.
Support pedigreeSupport(QString (*get)(const QString&, const QString&, const QString&), const QString& Year,
                        const QByteArray& horse, const char* nameField, const QString& CourseKey)
{
    const QString name = Trm_SJIS_Both(Cnv_SJIS_Uni(Get_UM_FieldA(horse, QString::fromLatin1(nameField))));
    return Support(name.isEmpty() ? QString() : get(Year, name, CourseKey));
}

// Top-two rate of six 4-digit counts (1st to 5th, others) of a CK line; 0 without a start.
double topTwoRate(const QByteArray& counts)
{
    int c[6];
    int sum = 0;
    for (int k = 0; k < 6; ++k)
        sum += c[k] = numfmt::strToIntDef(counts.mid(k * 4, 4), 0);
    return sum == 0 ? 0.0 : double(c[0] + c[1]) / sum;
}

// Standard weight W0 in kilograms by period, race kind and sex.
int standardWeight(const RaceContext& race, bool filly)
{
    const bool twoYearOlds = race.syubetuCD == u"11";
    if (race.md >= 1 && race.md <= 930)
        return twoYearOlds || filly ? 54 : 56;
    if (twoYearOlds)
        return filly ? 54 : 55;
    return filly ? 55 : 57;
}

} // namespace

void Eval_Runners_Shinba(const QString& WindowId, const QString& Year, const QString& MonthDay,
                         const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                         const QString& SyubetuCD)
{
    const RaceContext race(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, {}, {}, {}, SyubetuCD, {}, {}, {});
    const bool turf = race.turf();
    const int dist = race.distance;
    const double perPoint = dist <= 1300 ? 3 : 2;
    const QString distanceField = turf ? QStringLiteral("Kisyu_KyoriSiba") : QStringLiteral("Kisyu_KyoriDart");
    const QString courseField = turf ? QStringLiteral("Kisyu_JyoSiba") : QStringLiteral("Kisyu_JyoDart");
    RaceArrays& a = raceArrays(WindowId);
    const bool card = WindowId == u"frmMain";
    for (int i = 0; i < a.Score.size(); ++i) {
        const RunnerInput r = readRunnerInput(a, i);
        const QString kisyu = a.Cols.value(15).value(i).trimmed();
        const bool changed = numOr(a.Cols.value(16).value(i).trimmed(), 0) > 0;
        const double odds = numfmt::strToFloatDef(a.Odds.value(i), 0);
        const double futan = numfmt::strToFloatDef(a.Cols.value(19).value(i).trimmed(), 0);
        const bool filly = r.sex == u"牝";

        const Support jockey(kisyu.isEmpty() ? QString() : Get_Shbdat_Ks(Year, kisyu, CourseKey));
        const QByteArray horse = Fnd_UM_Rec(r.kettoNum);
        const Support sire = pedigreeSupport(Get_Shbdat_Um, Year, horse, "Ketto3InfoBamei1", CourseKey);
        const Support damSire = pedigreeSupport(Get_Shbdat_Bs, Year, horse, "Ketto3InfoBamei5", CourseKey);
        const int n = jockey.surface.starts();
        const double winRate = n == 0 ? 0.0 : double(jockey.surface.first) / n;
        const double topTwo = n == 0 ? 0.0 : double(jockey.surface.topTwo()) / n;
        const int Q = Rnd_Float(jockey.surface.topTwo() / perPoint);
        const int J = Rnd_Float((jockey.surface.topTwo() + jockey.band.topTwo()) / perPoint);
        const int S = sire.points();
        const int M = damSire.points();

        // Jockey value B from the jockey's record at this distance and course. A changed jockey
        // counts 60 and has no CK line read: no course rate and no region term of its own.
        int B = 60;
        double courseRate = 0;
        QString ckKisyu;
        if (!changed) {
            const QByteArray ck = Fnd_CK_Rec(Year, MonthDay, JyoCD, RaceNum, r.kettoNum);
            ckKisyu = Trm_SJIS_Both(Cnv_SJIS_Uni(Get_CK_FieldA(ck, QStringLiteral("KisyuCode"))));
            const double distRate = topTwoRate(Get_CK_FieldA(ck, distanceField));
            courseRate = topTwoRate(Get_CK_FieldA(ck, courseField));
            B = distRate + courseRate < 0.2 && distRate < 0.1 && courseRate < 0.1
                ? Rnd_Float(std::max(distRate, courseRate) * 2 * 50) + 50
                : Rnd_Float((distRate + courseRate) * 50) + 50;
        }

        const int D = Rnd_Float(standardWeight(race, filly) - futan);
        const bool longRace = turf ? dist >= 1800 : dist >= 1400;
        const int Y = race.jyo != 1 && race.jyo != 5 && race.jyo != 10 && longRace && !filly && futan >= 54 ? 6 : 0;
        // Region term: a jockey with many newcomer rides and few wins, riding at the other
        // region's racecourses.
        int R = 0;
        if (n >= 25 && winRate < 0.05 && topTwo < 0.1 && !ckKisyu.isEmpty()) {
            const QByteArray tozai = Trm_Ansi_Both(Get_KS_FieldA(Fnd_KS_Rec(ckKisyu), QStringLiteral("TozaiCD")));
            if ((tozai == "1" && race.jyo >= 3 && race.jyo <= 6) || (tozai == "2" && race.jyo >= 7 && race.jyo <= 10))
                R = -2;
        }
        const int O = !gOddAdd ? 0 : odds >= 100 ? -10 : dist >= 1800 && odds >= 50 ? -5 : 0;

        int P;
        int base;
        if (turf) {
            P = Q + 50 + S;
            if (M == 0)
                P -= dist >= 2000 ? 1 : 2;
            else if (M >= 14)
                P += 2;
            base = B > P ? Rnd_Float((B + P) / 2.0) : P;
        } else {
            P = B >= 60 ? 0 : S >= 10 ? 2 * S + Q : Q + S;
            if (gOddAdd && M == 0)
                P -= 1;
            else if (gOddAdd && M >= 10)
                P += 2;
            base = B + P;
        }
        if (gOddAdd && odds >= 10)
            base -= Rnd_Float(odds);

        const int Q15 = Rnd_Float(1.5 * Q);
        const int M2 = damSire.surface.starts() < 5 ? Rnd_Float(S / 2.0) : M;
        // Key 1 by surface and distance (O is 0 unless gOddAdd is on).
        int K1;
        if (dist < 1400)
            K1 = 10 * D + S + O + (!turf ? Q15 + Rnd_Float(2.5 * damSire.band.topTwo()) : gOddAdd ? J + M2 : J + M);
        else if (dist < 1800)
            K1 = 10 * D + S + O + (!turf ? Q15 : gOddAdd ? Q + M2 : Q15 + M);
        else
            K1 = 6 * D + S + O + (turf && gOddAdd ? Q : Q15);
        const int X = gOddAdd ? (O < 0 ? 0 : int(500 - odds)) : J + S;

        const int H = 100 - r.umaban;
        a.Score[i] = (base + Y + R + 300) * 100 + H;
        a.Key[0][i] = (K1 + B + 300) * 100 + H;
        a.Key[1][i] = (B + X) * 1000 + 1000 - r.umaban;
        a.Key[2][i] = a.Key[3][i] = (D + B + 300 + Q + S) * 100 + H;
        a.Key[4][i] = (B + 300) * 100 + H;
        a.BestIdx[i] = B;
        if (card && i < gCardShinbaTxt.size()) {
            auto cell = [](int v) { return Pad_SJIS_Right(QString::number(v), 4); };
            gCardShinbaTxt[i] = cell(Rnd_Float(courseRate * 2 * 50)) + cell(S) + cell(M) + cell(B);
        }
    }
}
