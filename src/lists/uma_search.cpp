/*
 * Filters the stored horse lines of the birth-year files and turns each hit into a 27-cell grid
 * row. umFields resolves once the UM layout positions that the scan reads. UmaSchScan prepares the
 * typed inputs once in its constructor; passes() and Mk_UmaSch_Row then read each line with them.
 * Exe_UmaSch_Scan feeds the files one at a time to Add_UM_Hits, with a stop check after each file.
 * The prize text and key helpers are also used by the day training list.
 */
#include "lists/uma_search.h"

#include "details/uma_list.h"
#include "lists/list_helpers.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/code_tables.h"
#include "store/globals.h"
#include "store/horsemaster.h"
#include "store/text_helpers.h"

namespace {

// Each value indexes the field at the same position in umFields' name list, so both must change
// together; UmFieldCount equals the 20 names.
enum UmField {
    Ketto, Bamei, Birth, Sex, Del, ChoCode, ChoName, Tozai, Chaku, Prize, Sire, SireNum, Dam, DamNum, DamSire,
    DamSireNum, BanCode, BanName, BreCode, BreName, UmFieldCount
};

const std::vector<Field>& umFields()
{
    // Built on the first call and shared by every scan afterwards.
    static const std::vector<Field> f = fieldsOf(
        UM_Layout(), {"KettoNum", "Bamei", "BirthDate", "SexCD", "DelKubun", "ChokyosiCode", "ChokyosiRyakusyo",
                      "TozaiCD", "ChakuChuo", "RuikeiSyutokuHeichi", "Ketto3InfoBamei1", "Ketto3InfoHansyokuNum1",
                      "Ketto3InfoBamei2", "Ketto3InfoHansyokuNum2", "Ketto3InfoBamei5", "Ketto3InfoHansyokuNum5",
                      "BanusiCode", "BanusiName", "BreederCode", "BreederName"});
    return f;
}


int ageOf(const QByteArray& line, int thisYear)
{
    // An unreadable BirthDate counts as year 0, so the age equals thisYear and falls outside any
    // smaller range.
    return thisYear - numfmt::strToIntDef(trimmedField(line, umFields()[Birth]).left(4), 0);
}

} // namespace

QStringList Mk_UM_FileList(int FromAge, int ToAge, int thisYear)
{
    return Mk_BirthYear_FileList(QStringLiteral("UM"), FromAge, ToAge, thisYear);
}

QString Fmt_Prize_Man(const QByteArray& RuikeiSyutokuHeichi)
{
    // The stored value is divided by 100, so "0012345" becomes 123.45.
    return numfmt::formatGeneral(numfmt::strToInt64Def(Trm_Ansi_Both(RuikeiSyutokuHeichi), 0) / 100.0);
}

QString Prize_Sort_Key(const QByteArray& RuikeiSyutokuHeichi)
{
    // The raw integer keeps 123.45 and 123 apart, as 12345 and 12300.
    return QString::number(numfmt::strToInt64Def(Trm_Ansi_Both(RuikeiSyutokuHeichi), 0));
}

UmaSchScan::UmaSchScan(const UmaSchConds& c, int thisYear, const ChoKanaTable& kana)
    : m_c(c), m_thisYear(thisYear), m_kana(kana)
{
    // The four name inputs are prepared for comparison with Nrm_Kana_Name of the stored name; the
    // other three only lose their spaces.
    m_um = Srch_Name_Input(c.umName);
    m_ti = Srch_Name_Input(c.tiName);
    m_ha = Srch_Name_Input(c.haName);
    m_ht = Srch_Name_Input(c.htName);
    m_cho = Srch_NoSpaces(c.chokyo.trimmed()).trimmed();
    m_ban = Srch_NoSpaces(c.banushi.trimmed()).trimmed();
    m_bre = Srch_NoSpaces(c.breeder.trimmed()).trimmed();
}

bool UmaSchScan::passes(const QByteArray& line) const
{
    const std::vector<Field>& f = umFields();
    const int age = ageOf(line, m_thisYear);
    // Both ends of the age range are included.
    if (age < m_c.fromAge || age > m_c.toAge)
        return false;
    const QByteArray del = trimmedField(line, f[Del]);
    if (m_c.genOnly && del != "0")
        return false;
    const QByteArray sex = trimmedField(line, f[Sex]);
    // An empty sex code is rejected first, because contains() is true for an empty string.
    if (sex.isEmpty() || !m_c.sexes.contains(QLatin1String(sex)))
        return false;
    // A name with its kan flag set must match the stored name exactly; otherwise it only has to
    // occur inside it. Empty inputs are skipped.
    const struct {
        const QString& input;
        UmField field;
        bool exact;
    } names[] = {{m_um, Bamei, m_c.umKan}, {m_ti, Sire, m_c.tiKan}, {m_ha, Dam, m_c.haKan}, {m_ht, DamSire, m_c.htKan}};
    for (const auto& n : names) {
        if (n.input.isEmpty())
            continue;
        const QString name = Nrm_Kana_Name(fieldText(line, f[n.field]));
        if (n.exact ? name != n.input : !name.contains(n.input))
            return false;
    }
    // The trainer's name is searched as stored, while owner and breeder names lose their spaces
    // like their inputs.
    if (!m_cho.isEmpty() && !fieldText(line, f[ChoName]).contains(m_cho))
        return false;
    if (!m_ban.isEmpty() && !Srch_NoSpaces(fieldText(line, f[BanName])).contains(m_ban))
        return false;
    if (!m_bre.isEmpty() && !Srch_NoSpaces(fieldText(line, f[BreName])).contains(m_bre))
        return false;
    return true;
}

QStringList UmaSchScan::Mk_UmaSch_Row(const QByteArray& line) const
{
    const std::vector<Field>& f = umFields();
    const auto T = [&](UmField k) { return fieldText(line, f[k]); };
    const int age = ageOf(line, m_thisYear);
    const QString del = T(Del);
    const QString sex = T(Sex);
    const QString choCode = T(ChoCode);
    const QString tozai = T(Tozai);
    const ChakuRecord rec = Mk_Chaku_Record(trimmedField(line, f[Chaku]));
    const QByteArray prize = trimmedField(line, f[Prize]);
    QStringList row;
    row.reserve(kUmaSchCols);
    // Most shown cells are followed by their code or key: the age shows "--" below 1, and a horse
    // with no runs shows "未出走" with prize key -1.
    row << T(Bamei) << T(Ketto) << Cnv_SexCD_Name(sex) << sex
        << (age < 1 ? QStringLiteral("--") : QString::number(age)) << QString::number(age)
        << (del == u"0" ? QStringLiteral("現") : QStringLiteral("消")) << del << T(ChoName) << choCode
        << m_kana.Get_ChoKana(choCode) << Cnv_TozaiCD_Name(tozai) << tozai << rec.text << rec.key
        << (rec.runs < 1 ? QStringLiteral("未出走") : Fmt_Prize_Man(prize))
        << (rec.runs < 1 ? QStringLiteral("-1") : Prize_Sort_Key(prize)) << T(Sire)
        << T(SireNum) << T(Dam) << T(DamNum) << T(DamSire) << T(DamSireNum) << T(BanName) << T(BanCode) << T(BreName)
        << T(BreCode);
    return row;
}

void UmaSchScan::Add_UM_Hits(const QString& path)
{
    forEachWholeLine(path, UM_Layout().lineLen(), [&](const QByteArray& line) {
        if (passes(line))
            m_rows.push_back(Mk_UmaSch_Row(line));
    });
}

std::vector<QStringList> Exe_UmaSch_Scan(const UmaSchConds& c, int thisYear, const ChoKanaTable& kana,
                                         const QStringList& files, const std::function<bool(int filesRead)>& goOn)
{
    UmaSchScan scan(c, thisYear, kana);
    int read = 0;
    for (const QString& path : files) {
        scan.Add_UM_Hits(path);
        // goOn is told how many files have been read so far; false stops after the current file,
        // and its hits are kept.
        if (!goOn(++read))
            break;
    }
    return std::move(scan.rows());
}
