/*
 * Builds one WIN5 day from the store. Load_Win5_Day reads the day's WF line, then for each of the
 * five legs it reads the payout (HR), race (RA) and runner (SE) lines and rates the leg into the
 * "frWinF" work set with Mk_Race_Yoso. Get_Mark_Umaban and Get_Uma_Mark read that work set, so
 * each leg's marks are taken right after the leg is rated and before the next one is.
 * Win5_Result_Lines adds the result text, chosen by the WF line's DataKubun, after any carry-over
 * line.
 */
#include "racecard/win5_info.h"

#include "platform/numfmt.h"
#include "rating/compidx.h"
#include "rating/race_yoso.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/globals.h"
#include "store/payout.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/text_helpers.h"
#include "store/win5.h"

namespace {

const QString kWinFId = QStringLiteral("frWinF");

QString win5Text(const QByteArray& field)
{
    // Trims the raw Shift_JIS bytes on both sides before converting, so padded fixed-width fields
    // become plain text.
    return Cnv_SJIS_Uni(Trm_Ansi_Both(field));
}

// The stored payout entries up to the first blank combination.
QList<QByteArray> payEntries(const QByteArray& WF)
{
    QList<QByteArray> out;
    // The first 10 bytes of an entry are its combination, five two-character horse numbers as
    // Win5_Combination reads them. The loop ends at the first entry whose combination is blank, so
    // no count is needed.
    for (int i = 0;; ++i) {
        const QByteArray e = Get_WF_FieldA(WF, QStringLiteral("PayInfo"), i, QString());
        if (Trm_Ansi_Both(e.left(10)).isEmpty())
            return out;
        out << e;
    }
}

QString comma(const QByteArray& digits)
{
    // Formats yen and ticket counts. A field of zeros comes back as "0", which callers test for.
    return Fmt_Num_Comma(QString::fromLatin1(digits), 0);
}

// A figure shown only when above 0.
QString positive(int v, const QString& shown)
{
    return v > 0 ? shown : QString();
}

} // namespace

QString Get_Uma_Mark(const QString& Umaban)
{
    const RaceArrays& a = raceArrays(kWinFId);
    // Needs at least three columns: Cols[0] holds the mark and Cols[2] the horse number. The first
    // position with that number wins.
    if (Umaban.isEmpty() || a.Cols.size() < 3)
        return QString();
    for (int p = 0; p < a.Cols[2].size(); ++p)
        if (a.Cols[2][p].trimmed() == Umaban)
            return a.Cols[0][p].trimmed();
    return QString();
}

QStringList Get_Mark_Umaban()
{
    // Four empty slots, one each for marks 1 to 4; a mark nobody holds stays empty.
    QStringList out(4);
    const RaceArrays& a = raceArrays(kWinFId);
    if (a.Cols.size() < 3)
        return out;
    // Every position is checked against every mark, so a later holder of a mark overwrites an
    // earlier one. Empty configured marks are skipped so that blank mark cells never match.
    for (int p = 0; p < a.Cols[0].size(); ++p)
        for (int m = 1; m <= 4; ++m)
            if (!gYsMark[m].isEmpty() && a.Cols[0][p].trimmed() == gYsMark[m])
                out[m - 1] = a.Cols[2][p].trimmed();
    return out;
}

QString Win5_Combination(const QByteArray& Entry)
{
    QStringList nums;
    // Takes bytes i*2 and i*2+1 of the entry. A non-number gives 0. For example, "0512030107"
    // becomes " 5-12- 3- 1- 7".
    for (int i = 0; i < 5; ++i)
        nums << Pad_SJIS_Left(QString::number(numfmt::strToIntDef(Entry.mid(i * 2, 2), 0)), 2);
    return nums.join(u'-');
}

QStringList Win5_Result_Lines(const QByteArray& WF, int DecidedLegs)
{
    QStringList out;
    const QString kind = win5Text(Get_WF_FieldA(WF, QStringLiteral("DataKubun"), 0, QString()));
    const QList<QByteArray> pays = payEntries(WF);
    // "2" means the WIN5 is under way: a header with the decided legs, then each combination still
    // alive. "3" and "7" list payouts from bytes 10 to 18 and ticket counts from bytes 19 to 28; a
    // payout of "0" means nobody hit.
    if (kind == u"2") {
        out << QStringLiteral("[対象%1レース確定]").arg(DecidedLegs);
        for (const QByteArray& e : pays)
            out << QStringLiteral("馬番：") + Win5_Combination(e);
    } else if (kind == u"3" || kind == u"7") {
        out << QStringLiteral("[ＷＩＮ５結果]");
        for (const QByteArray& e : pays) {
            const QString pay = comma(e.mid(10, 9));
            if (pay != u"0")
                out << QStringLiteral("的中馬番：") + Win5_Combination(e) + QStringLiteral("   払戻金：")
                           + Pad_SJIS_Left(pay, 13) + QStringLiteral("円    的中票数：")
                           + Pad_SJIS_Left(comma(e.mid(19, 10)), 12) + QStringLiteral("票");
            else
                out << QStringLiteral("馬番：") + Win5_Combination(e) + QStringLiteral("    ＜的中なし＞");
        }
        // The carry-over to the next WIN5 is added only when it is above 0, after an empty
        // separating line.
        const QByteArray zan = Get_WF_FieldA(WF, QStringLiteral("COZanDaka"), 0, QString());
        if (Trm_Ansi_Both(zan).toLongLong() > 0)
            out << QString() << QStringLiteral("[次回へのキャリーオーバー]")
                << Pad_SJIS_Left(comma(zan), 30) + QStringLiteral("円");
    }
    return out;
}

Win5Day Load_Win5_Day(const QString& Date)
{
    // Date is yyyymmdd; the store looks records up by year and mmdd separately.
    const QString Year = Date.left(4);
    const QString MonthDay = Date.mid(4, 4);
    const QByteArray wf = Fnd_WF_Rec(Year, MonthDay);
    auto wfField = [&](const char* name, int i = 0) {
        return Get_WF_FieldA(wf, QLatin1String(name), i, QString());
    };

    Win5Day day;
    day.hyo = comma(wfField("Hatsubai_Hyo"));
    // No sales shows "--" instead of "0".
    if (day.hyo == u"0")
        day.hyo = QStringLiteral("--");
    const QString kind = win5Text(wfField("DataKubun"));
    day.getEnabled = kind != u"7" && kind != u"9";
    // The carry-over from the previous WIN5 comes first in result; Win5_Result_Lines is appended
    // after the legs.
    if (Trm_Ansi_Both(wfField("COShoki")).toLongLong() > 0)
        day.result << QStringLiteral("[前回からのキャリーオーバー]")
                   << Pad_SJIS_Left(comma(wfField("COShoki")), 33) + QStringLiteral("円") << QString();

    int decided = 0;
    for (int k = 0; k < 5; ++k) {
        // RaceInfo bytes 0 and 1 hold the course code, and bytes 6 and 7 hold the race number.
        const QByteArray info = wfField("RaceInfo", k);
        const QString JyoCD = win5Text(info.left(2));
        const QString RaceNum = win5Text(info.mid(6, 2));
        const QByteArray remaining = wfField("YukoHyoInfo", k);
        // A leg with more than 0 remaining tickets counts toward DecidedLegs and fills cell 13.
        const qint64 left = Trm_Ansi_Both(remaining).toLongLong();
        if (left > 0)
            ++decided;

        const QByteArray hr = Fnd_HR_Rec(Year, MonthDay, JyoCD, RaceNum);
        QStringList winners;
        // A dead heat gives up to three winners, and each one gets its own row.
        for (const char* f : {"PayTansyoUmaban1", "PayTansyoUmaban2", "PayTansyoUmaban3"}) {
            const QString w = win5Text(Get_HR_FieldA(hr, QLatin1String(f)));
            if (numfmt::strToIntDef(w, 0) > 0)
                winners << w;
        }
        // With no winner yet, one empty winner still gives the leg a row, with blank runner cells.
        if (winners.isEmpty())
            winners << QString();

        const QByteArray ra = Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum);
        auto raField = [&](const char* name) { return win5Text(Get_RA_FieldA(ra, QLatin1String(name))); };
        const QString dist = Cnv_TrackCD_Short(raField("TrackCD"), raField("Kyori"));
        // The going is chosen by the first character of the distance text: turf going for 芝, dirt
        // going for ダ, otherwise none.
        const QString going = dist.startsWith(u"芝")   ? Cnv_BabaCD_Name(raField("SibaBabaCD"))
                              : dist.startsWith(u"ダ") ? Cnv_BabaCD_Name(raField("DirtBabaCD"))
                                                       : QString();
        QString name = raField("Ryakusyo10");
        if (name.isEmpty())
            name = Cnv_Class_Manka(raField("SyubetuCD"), raField("JyokenCD5"), Date).trimmed();
        const QString hasso = raField("HassoTime");

        // Rates this leg into the work set. It must run before Get_Mark_Umaban and before
        // Get_Uma_Mark in cell 10.
        Mk_Race_Yoso(kWinFId, Year, MonthDay, JyoCD, RaceNum, dist, going, raField("JyokenCD5"), raField("GradeCD"),
                     raField("JyuryoCD"), raField("SyubetuCD"), raField("KigoCD"), raField("Ryakusyo6"));
        const QStringList markNums = Get_Mark_Umaban();

        for (const QString& winner : winners) {
            // An empty winner gives an empty SE line, so every seField text is empty too.
            const QByteArray se = winner.isEmpty() ? QByteArray()
                                                   : Fnd_SE_RecByUmaban(Year, MonthDay, JyoCD, RaceNum, winner);
            auto seField = [&](const char* n) { return win5Text(Get_SE_FieldA(se, QLatin1String(n))); };
            const QString odds = seField("Odds");
            const int ninki = numfmt::strToIntDef(seField("Ninki"), 0);
            QStringList row(kWinFCols);
            row[0] = QString::number(k + 1);
            row[1] = Cnv_JyoCD_Name(JyoCD);
            row[2] = JyoCD;
            row[3] = RaceNum;
            // HassoTime "1540" is shown as "15:40".
            row[4] = hasso.left(2) + u':' + hasso.mid(2, 2);
            row[5] = name;
            row[6] = raField("DataKubun");
            row[7] = winner;
            row[8] = seField("Bamei");
            row[9] = seField("KettoNum");
            row[10] = Get_Uma_Mark(winner);
            row[11] = positive(ninki, QString::number(ninki));
            // The odds field's first three digits are the whole part and the fourth is the tenth,
            // so "0123" is shown as "12.3". Nothing is shown when the odds are 0.
            row[12] = positive(numfmt::strToIntDef(odds, 0),
                               QString::number(numfmt::strToIntDef(odds.left(3), 0)) + u'.' + odds.mid(3, 1));
            row[13] = left > 0 ? comma(remaining) : QString();
            for (int m = 0; m < 4; ++m)
                row[14 + m] = markNums[m];
            // The date, course code and race number together make each row's race key.
            row[18] = Date + JyoCD + RaceNum;
            day.rows << row;
        }
    }
    day.result << Win5_Result_Lines(wf, decided);
    return day;
}
