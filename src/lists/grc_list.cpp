/*
 * Turns one year's stored RA race lines into 18-column rows of graded races and provides the
 * grid's year list, grade order, caption and sorts. Ld_GrcList_Rows lists the year's *.sdt files
 * and keeps those whose ninth name character matches a ticked kind. From each kept file it passes
 * every whole line of data kind 7, A or B with a single-character grade code from ABCDFGH to
 * Mk_Grc_Row. The RA field handles are looked up once and shared by both.
 */
#include "lists/grc_list.h"

#include "lists/list_helpers.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/race.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

struct RaFields {
    Field DataKubun, GradeCD, Year, MonthDay, JyoCD, RaceNum, Ryakusyo10, JyokenCD5, SyubetuCD, KigoCD, Kyori, TrackCD,
        SibaBabaCD, DirtBabaCD, TenkoCD, SyussoTosu;
};
const RaFields& ra()
{
    // The lambda runs once, on the first call, so the layout name lookups are not repeated for
    // each line.
    static const RaFields f = [] {
        const Layout& l = RA_Layout();
        auto g = [&](const char* n) { return l.field(QLatin1String(n)); };
        return RaFields{g("DataKubun"), g("GradeCD"),   g("Year"),       g("MonthDay"),  g("JyoCD"),      g("RaceNum"),
                        g("Ryakusyo10"), g("JyokenCD5"), g("SyubetuCD"),  g("KigoCD"),    g("Kyori"),      g("TrackCD"),
                        g("SibaBabaCD"), g("DirtBabaCD"), g("TenkoCD"),   g("SyussoTosu")};
    }();
    return f;
}


QString ageText(const QString& syubetu)
{
    // Unknown SyubetuCD values give "----".
    static const QHash<QString, QString> ages = {{"11", "２歳"},   {"12", "３歳"},   {"13", "３歳上"},
                                                 {"14", "４歳上"}, {"18", "３歳上"}, {"19", "４歳上"}};
    return ages.value(syubetu, QStringLiteral("----"));
}

QString sexText(const QString& kigoSecond)
{
    // The key is the second character of KigoCD; an unknown value gives an empty string.
    static const QHash<QString, QString> sexes = {{"1", "牡"}, {"2", "牝"}, {"3", "牡ｾﾝ"}, {"4", "牡牝"}};
    return sexes.value(kigoSecond);
}

QStringList Mk_Grc_Row(const QByteArray& line)
{
    const RaFields& f = ra();
    const QString year = fieldText(line, f.Year), monthDay = fieldText(line, f.MonthDay), jyo = fieldText(line, f.JyoCD),
                  raceNum = fieldText(line, f.RaceNum), name = fieldText(line, f.Ryakusyo10), tenko = fieldText(line, f.TenkoCD);
    const int jyoNum = numfmt::strToIntDef(jyo, 0);

    QString grade = Cnv_GradeCD_Name(fieldText(line, f.JyokenCD5), fieldText(line, f.GradeCD), name);
    if (grade.isEmpty())
        grade = QStringLiteral("----");
    // At codes above 10, G grades become Jpn grades unless the name contains 東京大賞典. For example,
    // Ｇ２ at code 11 becomes Jpn2, which then orders as 7.
    if (jyoNum > 10 && !name.contains(u"東京大賞典")) {
        if (grade == u"Ｇ１")
            grade = QStringLiteral("Jpn1");
        else if (grade == u"Ｇ２")
            grade = QStringLiteral("Jpn2");
        else if (grade == u"Ｇ３")
            grade = QStringLiteral("Jpn3");
    }
    const QString kigo = fieldText(line, f.KigoCD);
    const QString kigoSecond = kigo.mid(1, 1).trimmed();
    const QString course = Cnv_TrackCD_Short(fieldText(line, f.TrackCD), fieldText(line, f.Kyori));
    // The piece Cpy_SJIS_Str cuts from the course text is compared with 芝 and ダ to choose the
    // going code.
    const QString surface = Cpy_SJIS_Str(course, 1, 2);
    const QString siba = fieldText(line, f.SibaBabaCD), dirt = fieldText(line, f.DirtBabaCD);
    QString goingCode = surface == u"ダ" ? dirt : siba;
    // For a surface that is neither 芝 nor ダ, the dirt code is used when the turf code names "**".
    if (surface != u"芝" && surface != u"ダ" && Cnv_BabaCD_Name(siba) == u"**")
        goingCode = dirt;

    // The row columns are: 0 dotted date yyyy.mm.dd, 1 yyyymmdd, 2 and 3 racecourse name and code,
    // 4 race number, 5 name, 6 race key, 7 and 8 grade and order, 9 age, 10 and 11 sex text and
    // code, 12 course, 13 and 14 going name and code, 15 and 16 weather name and code, 17
    // starters.
    return {year + u'.' + monthDay.left(2) + u'.' + monthDay.mid(2, 2),
            year + monthDay,
            Cnv_JyoCD_Name(jyo),
            jyo,
            raceNum,
            name,
            year + monthDay + jyo + raceNum,
            grade,
            Get_GradeOrder(grade, jyoNum),
            ageText(fieldText(line, f.SyubetuCD)),
            sexText(kigoSecond),
            kigoSecond,
            course,
            Cnv_BabaCD_Name(goingCode),
            goingCode,
            Cnv_TenkoCD_Name(tenko),
            tenko,
            fieldText(line, f.SyussoTosu)};
}

} // namespace

QStringList Grc_Year_List()
{
    QStringList years;
    const QDir ra(gDataDir + QStringLiteral("RA/"));
    for (const QString& name : ra.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (numfmt::strToIntDef(name, 0) > 0)
            years << name;
    // The names are sorted as text, descending; with equal-width names this puts the newest year
    // first.
    std::sort(years.begin(), years.end(), [](const QString& a, const QString& b) { return a > b; });
    return years;
}

QString Get_GradeOrder(const QString& GradeText, int JyoCD)
{
    // Columns: JRA racecourses, overseas codes (0), any other code.
    struct Row {
        const char16_t* grade;
        int jra, overseas, other;
    };
    static constexpr Row rows[] = {
        {u"Ｇ１", 1, 4, 2},     {u"Ｇ２", 5, 8, 6},     {u"Ｇ３", 9, 12, 10},   {u"Jpn1", 16, 18, 3},
        {u"Jpn2", 16, 18, 7},   {u"Jpn3", 16, 18, 11},  {u"J・G1", 13, 18, 17}, {u"J・G2", 14, 18, 17},
        {u"J・G3", 15, 18, 17},
    };
    // Any grade text not in the table uses this row: 16 at JRA codes, 18 for overseas, 17
    // elsewhere.
    Row found{nullptr, 16, 18, 17};
    for (const Row& r : rows)
        if (GradeText == QStringView(r.grade))
            found = r;
    // For example, Ｇ２ gives 5 at code 1 to 10, 8 at code 0 and 6 at any other code.
    const int order = JyoCD >= 1 && JyoCD <= 10 ? found.jra : JyoCD == 0 ? found.overseas : found.other;
    return QString::number(order);
}

QString Grc_Caption(const QString& Year, GrcKinds Kinds)
{
    QString kinds;
    if (Kinds.jra)
        kinds += QStringLiteral("中央 ");
    if (Kinds.local)
        kinds += QStringLiteral("地方 ");
    if (Kinds.overseas)
        kinds += QStringLiteral("海外 ");
    // The trailing space is dropped. For example, ticking JRA and overseas gives "<中央 海外>";
    // ticking nothing gives no brackets.
    kinds = kinds.trimmed();
    return QStringLiteral("重賞一覧 - ") + Year.trimmed() + u'年' + (kinds.isEmpty() ? QString() : u'<' + kinds + u'>');
}

std::vector<QStringList> Ld_GrcList_Rows(const QString& Year, GrcKinds Kinds, const std::function<bool()>& goOn,
                                         bool* stopped)
{
    std::vector<QStringList> rows;
    // The flag is reset first, so the caller sees false unless goOn stops the load.
    if (stopped)
        *stopped = false;
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/") + Year.trimmed() + u'/', files, QStringLiteral("*.sdt"), false);
    const RaFields& f = ra();
    const int len = RA_Layout().lineLen();
    for (const QString& path : std::as_const(files)) {
        // goOn is asked before every file, including the first. A stop throws away any rows
        // already collected.
        if (!goOn()) {
            if (stopped)
                *stopped = true;
            return {};
        }
        const QString name = QFileInfo(path).fileName();
        // The ninth character decides the kind. Names of eight characters or fewer get a null
        // character and are skipped.
        const QChar kind = name.size() > 8 ? name[8].toUpper() : QChar();
        if (!((kind == u'0' && Kinds.jra) || (kind == u'A' && Kinds.local) || (kind == u'B' && Kinds.overseas)))
            continue;
        forEachWholeLine(path, len, [&](const QByteArray& line) {
            const QByteArray kubun = trimmedField(line, f.DataKubun);
            const QByteArray grade = trimmedField(line, f.GradeCD);
            if ((kubun == "7" || kubun == "A" || kubun == "B") && grade.size() == 1
                && QByteArrayView("ABCDFGH").contains(grade[0]))
                rows.push_back(Mk_Grc_Row(line));
        });
    }
    return rows;
}

void Srt_GrcList_Loaded(StringGridModel& grid)
{
    Srt_GrcList(grid, {0, false});
}

bool Grc_Default_Asc(int Col)
{
    return Col != 0;
}

// Each case runs its sorts in the order written. Column 0 ends on the yyyymmdd column. The
// racecourse name (2) sorts by its code in column 3. Grade (7) ends on its order in column 8.
// Columns 10, 13 and 15 sort numerically by the code column to their right. Other columns sort as
// text on themselves.
void Srt_GrcList(StringGridModel& grid, GridSort s)
{
    auto sort = [&](int col, bool numeric) { Srt_Grid_Dir(grid, col, numeric, s.asc); };
    switch (s.col) {
    case 0:
        sort(4, false);
        sort(3, false);
        sort(1, true);
        break;
    case 2:
        sort(3, false);
        break;
    case 7:
        sort(1, true);
        sort(8, true);
        break;
    case 10:
    case 13:
    case 15:
        sort(s.col + 1, true);
        break;
    default:
        sort(s.col, false);
        break;
    }
}
