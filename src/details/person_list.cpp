/*
 * Builds the jockey and trainer lists from the stored master files. Load_PersonList walks every
 * .sdt file in the master's folder and turns each full-length line into a row through
 * Mk_PersonList_Row. That function drops lines outside the filter's region, status and name; the
 * loader also keeps the newest data date for the caption. Set_PersonList_Grid puts the rows into
 * the grid, and Srt_KshList sorts them by the heading held in LblSortState, running that heading's
 * passes from minor key to major key.
 */
#include "details/person_list.h"

#include "details/chaku_stat.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/person.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QByteArrayView>

namespace {

// Combo texts and the field suffixes they choose; the bands with their short headings.
struct CondItem {
    const char16_t* text;
    const char* field;
    const char16_t* band; // null for "全場" and the racecourses
};
// The distance entries carry a band, which Mk_Chaku_Caption shows instead of the combo text.
constexpr CondItem kConds[] = {
    {u"全場", "ChakuKaisuHeichi", nullptr},
    {u"札幌", "ChakuKaisuJyo1", nullptr},
    {u"函館", "ChakuKaisuJyo3", nullptr},
    {u"福島", "ChakuKaisuJyo5", nullptr},
    {u"新潟", "ChakuKaisuJyo7", nullptr},
    {u"東京", "ChakuKaisuJyo9", nullptr},
    {u"中山", "ChakuKaisuJyo11", nullptr},
    {u"中京", "ChakuKaisuJyo13", nullptr},
    {u"京都", "ChakuKaisuJyo15", nullptr},
    {u"阪神", "ChakuKaisuJyo17", nullptr},
    {u"小倉", "ChakuKaisuJyo19", nullptr},
    {u"芝1600m以下", "ChakuKaisuKyori1", u"芝1600以下"},
    {u"芝1601m～2200m", "ChakuKaisuKyori2", u"芝1601-2200"},
    {u"芝2201m以上", "ChakuKaisuKyori3", u"芝2201以上"},
    {u"ダ1600m以下", "ChakuKaisuKyori4", u"ダ1600以下"},
    {u"ダ1601m～2200m", "ChakuKaisuKyori5", u"ダ1601-2200"},
    {u"ダ2201m以上", "ChakuKaisuKyori6", u"ダ2201以上"},
};

// Exact match on the combo text; null for any text not in the table.
const CondItem* findCond(const QString& text)
{
    for (const CondItem& c : kConds)
        if (text == QStringView(c.text))
            return &c;
    return nullptr;
}

// The field name of a combo text and period word, empty when either is unknown.
QString chakuField(const QString& cond, const QString& period)
{
    const CondItem* c = findCond(cond);
    // Example: "東京" with "zen" gives "HonZenRuikei2_ChakuKaisuJyo9".
    const int block = period == u"hon" ? 1 : period == u"zen" ? 2 : period == u"rui" ? 3 : 0;
    if (!c || block == 0)
        return QString();
    return QStringLiteral("HonZenRuikei%1_").arg(block) + QLatin1String(c->field);
}

using Reader = QByteArray (*)(const QByteArray&, const QString&);

// What differs between the two masters.
struct Master {
    Reader get;
    const Layout& (*layout)();
    const char* folder;
    const char* name;
    const char* kana;
    const char* code;
    const char16_t* caption;
};

const Master& master(PersonListKind kind)
{
    static const Master ks{Get_KS_FieldA, KS_Layout, "KS/", "KisyuName", "KisyuNameKana", "KisyuCode", u"騎手一覧"};
    static const Master ch{Get_CH_FieldA, CH_Layout, "CH/", "ChokyosiName", "ChokyosiNameKana", "ChokyosiCode",
                           u"調教師一覧"};
    // Any kind other than Kisyu gets the trainer master.
    return kind == PersonListKind::Kisyu ? ks : ch;
}

QByteArray field(const Master& m, const QByteArray& line, const char* name)
{
    return m.get(line, QLatin1String(name)).trimmed();
}

int number(const QByteArray& b)
{
    // A field that is not a number counts as 0.
    return numfmt::strToIntDef(b, 0);
}

QString chakuKaisu(Reader get, const QByteArray& line, const QString& cond, const QString& period)
{
    const QString name = chakuField(cond, period);
    // An unknown condition or period yields an empty count text without reading the line.
    return name.isEmpty() ? QString() : Cnv_SJIS_Uni(get(line, name)).trimmed();
}

// Heading keys: (column, numeric) passes in the order they run; the last is the major key.
struct Pass {
    int col;
    bool numeric;
};

// For lbl_Wrate, runs (14) are sorted first and the win rate (15) last, so equal rates stay
// ordered by runs. lbl_chaku ends on wins (10), after out, third and second. lbl_Name sorts column
// 1, which holds the kana, not the name.
QList<Pass> labelPasses(const QString& label)
{
    if (label == u"lbl_Name")
        return {{1, false}};
    if (label == u"lbl_tozai")
        return {{4, false}};
    if (label == u"lbl_toroku")
        return {{7, false}};
    if (label == u"lbl_seinen")
        return {{8, false}};
    if (label == u"lbl_chaku")
        return {{9, false}, {13, true}, {12, true}, {11, true}, {10, true}};
    if (label == u"lbl_honnum")
        return {{14, true}};
    if (label == u"lbl_Wrate")
        return {{14, true}, {15, true}};
    if (label == u"lbl_Rrate")
        return {{14, true}, {16, true}};
    if (label == u"lbl_Frate")
        return {{14, true}, {17, true}};
    if (label == u"lbl_Towin")
        return {{18, true}};
    if (label == u"lbl_Tonum")
        return {{19, true}};
    if (label == u"lbl_ToWrate")
        return {{19, true}, {20, true}};
    if (label == u"lbl_ToRrate")
        return {{19, true}, {21, true}};
    // Every other label sorts by career runs (19) and then by the last career rate column (22).
    return {{19, true}, {22, true}};
}

} // namespace

QString Get_KS_ChakuKaisu(const QByteArray& Line, const QString& Cond, const QString& Period)
{
    return chakuKaisu(Get_KS_FieldA, Line, Cond, Period);
}

QString Get_ChakuKaisu(const QByteArray& Line, const QString& Cond, const QString& Period)
{
    return chakuKaisu(Get_CH_FieldA, Line, Cond, Period);
}

QString Mk_Chaku_Caption(int Period, const QString& Cond)
{
    // Example: period 2 with "芝1601m～2200m" gives "前年 (芝1601-2200)", and with "東京" gives "前年平地
    // (東京)". Any period other than 1 to 3 gives "----".
    const QString word = Period == 1   ? QStringLiteral("本年")
                         : Period == 2 ? QStringLiteral("前年")
                         : Period == 3 ? QStringLiteral("通算")
                                       : QStringLiteral("----");
    if (Cond.startsWith(u'芝') || Cond.startsWith(u'ダ')) {
        const CondItem* c = findCond(Cond);
        return word + QStringLiteral(" (") + (c && c->band ? QString::fromUtf16(c->band) : Cond) + u')';
    }
    return word + QStringLiteral("平地 (") + Cond + u')';
}

PersonListFilter Mk_PersonList_Filter(int Period, const QString& Cond, bool Gen, bool Del, bool East, bool West,
                                      bool Local, bool Kaigai, const QString& Name, int Year)
{
    PersonListFilter f;
    f.period = Period;
    f.cond = Cond.trimmed();
    // Status holds "0" for current and "1" for deleted people. A row passes only when its key is
    // in this string, so with neither box checked, no row passes.
    f.status = QLatin1String(Gen ? "0" : "") + QLatin1String(Del ? "1" : "");
    f.region = QLatin1String(East ? "1" : "") + QLatin1String(West ? "2" : "") + QLatin1String(Local ? "3" : "") +
               QLatin1String(Kaigai ? "4" : "");
    f.name = Name.trimmed();
    f.year = Year;
    return f;
}

bool Mk_PersonList_Row(PersonListKind Kind, const QByteArray& Line, const PersonListFilter& Filter, QStringList& Row,
                       int& MakeDate)
{
    const Master& m = master(Kind);
    const QByteArray tozai = field(m, Line, "TozaiCD");
    // Lines with an empty region code, or a code not chosen, are dropped before anything else is
    // read.
    if (tozai.isEmpty() || !Filter.region.contains(QLatin1String(tozai)))
        return false;
    // Region codes 3 and 4 match the filter's local and overseas choices.
    const bool visiting = tozai == "3" || tozai == "4";
    MakeDate = number(field(m, Line, "MakeDate"));
    const int s1 = number(field(m, Line, "HonZenRuikei1_SetYear"));
    const int s2 = number(field(m, Line, "HonZenRuikei2_SetYear"));
    const int year = Filter.year;

    // The period's counts; none for a record made in a later year.
    const bool later = number(field(m, Line, "MakeDate").left(4)) > year;
    QString counts;
    if (!later) {
        // Choosing the set works as follows. Period 3 takes the career set. If set 1 is the filter
        // year Y, period 1 takes set 1, and period 2 takes set 2 only when set 2 is year Y-1. If
        // set 1 is year Y-1, period 2 takes set 1. Any other case leaves the period empty and the
        // counts blank.
        QString period;
        if (Filter.period == 3)
            period = QStringLiteral("rui");
        else if (s1 == year)
            period = Filter.period == 1 ? QStringLiteral("hon") : s2 == year - 1 ? QStringLiteral("zen") : QString();
        else if (s1 == year - 1 && Filter.period == 2)
            period = QStringLiteral("hon");
        counts = chakuKaisu(m.get, Line, Filter.cond, period);
    }
    const CHAKU_STAT_REC s = Get_Chaku_Stat(counts);

    QString mark, key;
    // A current person gets key 0. A non-current visiting person whose set 1 is this year or last
    // counts as current only with runs in the chosen period. Everyone else gets key 1.
    if (field(m, Line, "DelKubun") == "0") {
        mark = QStringLiteral("現");
        key = QStringLiteral("0");
    } else if ((s1 == year || s1 == year - 1) && visiting) {
        mark = QStringLiteral("--");
        key = s.Total > 0 ? QStringLiteral("0") : QStringLiteral("1");
    } else {
        mark = QStringLiteral("消");
        key = QStringLiteral("1");
    }
    if (!Filter.status.contains(key))
        return false;

    QString name = Cnv_SJIS_Uni(field(m, Line, m.name));
    // Full-width spaces are removed before the name filter, so a filter text typed without the
    // space still matches.
    name.remove(u'\u3000');
    name = name.trimmed();
    if (!Filter.name.isEmpty() && !name.contains(Filter.name))
        return false;

    QString kana = Cnv_SJIS_Uni(field(m, Line, m.kana));
    kana.remove(u' ');

    Row.clear();
    Row.reserve(kPlColCount);
    // Columns 0-8: name and kana, each with a leading space; code; region name; region code; the
    // trainer's region with 2 turned into 1 (empty for jockeys); mark; status key; and birth year.
    Row << u' ' + name << u' ' + Cnv_Str_FullWidth(kana.trimmed()) << QString::fromLatin1(field(m, Line, m.code))
        << Cnv_TozaiCD_Name(QString::fromLatin1(tozai)) << QString::fromLatin1(tozai)
        << (Kind == PersonListKind::Chokyosi ? QString::fromLatin1(tozai).replace(u'2', u'1') : QString()) << mark
        << key << Cnv_SJIS_Uni(field(m, Line, "BirthDate").left(4));
    // A later record keeps columns 9-14 blank, but the three rates are still appended from the
    // empty counts.
    if (later) {
        for (int c = 9; c <= 14; ++c)
            Row << QString();
    } else {
        // The padded count text is blank when there are no counts, or for a visiting person
        // without runs. The numeric columns 10-14 are still filled, and the sort passes use them.
        const bool blank = counts.isEmpty() || (s.Total < 1 && visiting);
        Row << (blank ? QString()
                      : Pad_SJIS_Left(QString::number(s.Chaku1), 4) + u'-' + Pad_SJIS_Left(QString::number(s.Chaku2), 4) +
                            u'-' + Pad_SJIS_Left(QString::number(s.Chaku3), 4) + u'-' +
                            Pad_SJIS_Left(QString::number(s.ChakuGai), 5))
            << QString::number(s.Chaku1) << QString::number(s.Chaku2) << QString::number(s.Chaku3)
            << QString::number(s.ChakuGai) << QString::number(s.Total);
    }
    Row << Fmt_Chaku_Rate(s, s.Rate1) << Fmt_Chaku_Rate(s, s.Rate2) << Fmt_Chaku_Rate(s, s.Rate3);

    // Career columns 18-22 always come from the overall career counts, whatever the period,
    // condition or record year.
    const CHAKU_STAT_REC career = Get_Chaku_Stat(Cnv_SJIS_Uni(m.get(Line, QStringLiteral("HonZenRuikei3_ChakuKaisuHeichi"))));
    Row << QString::number(career.Chaku1) << QString::number(career.Total) << Fmt_Chaku_Rate(career, career.Rate1)
        << Fmt_Chaku_Rate(career, career.Rate2) << Fmt_Chaku_Rate(career, career.Rate3);
    return true;
}

PersonListLoad Load_PersonList(PersonListKind Kind, const PersonListFilter& Filter, const PersonListHooks& Hooks)
{
    const Master& m = master(Kind);
    PersonListLoad load;
    QStringList files;
    Get_FileList(gDataDir + QLatin1String(m.folder), files, QString(), true);
    if (Hooks.setFileCount)
        Hooks.setFileCount(int(files.size()));
    const int lineLen = m.layout().lineLen();
    QStringList row;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Only .sdt files are read, but fileDone is called for every listed file, which matches
        // the count given to setFileCount.
        if (files[i].endsWith(QLatin1String(".sdt"))) {
            const StoreFileView file(files[i]);
            forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) {
                int made = 0;
                // Only lines exactly two bytes shorter than the layout length are used. row is
                // reused from line to line, and made counts toward the newest date only when the
                // line yields a row.
                if (n == lineLen - 2 && Mk_PersonList_Row(Kind, QByteArray::fromRawData(p, n), Filter, row, made)) {
                    load.rows.append(row);
                    load.newestMakeDate = qMax(load.newestMakeDate, made);
                }
                return true;
            });
        }
        if (Hooks.fileDone)
            Hooks.fileDone(int(i));
    }
    return load;
}

QString PersonList_Caption(PersonListKind Kind, int NewestMakeDate)
{
    const QString caption = QString::fromUtf16(master(Kind).caption);
    // A zero date gives the plain caption.
    if (NewestMakeDate == 0)
        return caption;
    const QString d = QString::number(NewestMakeDate);
    // A yyyymmdd MakeDate becomes " [yyyy年mm月dd日現在]".
    return caption + QStringLiteral(" [") + d.mid(0, 4) + QStringLiteral("年") + d.mid(4, 2) + QStringLiteral("月") +
           d.mid(6, 2) + QStringLiteral("日現在]");
}

void Set_PersonList_Grid(StringGridModel& Grid, const PersonListLoad& Load)
{
    Grid.setColCount(kPlColCount);
    // Emptied first so that no old cells survive; an empty load still keeps one blank row.
    Grid.setRowCount(0);
    Grid.setRowCount(qMax<qsizetype>(Load.rows.size(), 1));
    Grid.setFixedRows(0);
    Grid.setFixedCols(0);
    for (qsizetype r = 0; r < Load.rows.size(); ++r)
        for (int c = 0; c < kPlColCount; ++c)
            Grid.setCells(c, int(r), Load.rows[r][c]);
}

void Srt_KshList(StringGridModel& Grid, LblSortState& State, bool Toggle)
{
    // First call: sorts descending by out, third, second and then wins, and sets the state as if
    // lbl_chaku had been clicked. Toggle is ignored here.
    if (State.fld.isEmpty() && State.mae.isEmpty()) {
        for (int col : {13, 12, 11, 10})
            Srt_Grid_Desc(Grid, col, true);
        State.jun = QStringLiteral("dsc");
        State.fld = State.mae = QStringLiteral("lbl_chaku");
        return;
    }
    // A new heading starts ascending for name, region and status, and descending otherwise.
    // Repeating the same heading flips the direction only when Toggle is set, so a call without it
    // re-sorts in the current direction.
    if (State.fld != State.mae) {
        const bool text = State.fld == u"lbl_Name" || State.fld == u"lbl_tozai" || State.fld == u"lbl_toroku";
        State.jun = text ? QStringLiteral("asc") : QStringLiteral("dsc");
    } else if (Toggle) {
        State.jun = State.jun == u"asc" ? QStringLiteral("dsc") : QStringLiteral("asc");
    }
    for (const Pass& p : labelPasses(State.fld)) {
        if (State.jun == u"asc")
            Srt_Grid_Asc(Grid, p.col, p.numeric);
        else
            Srt_Grid_Desc(Grid, p.col, p.numeric);
    }
}

void Clk_Sort_Label(StringGridModel& Grid, LblSortState& State, const QString& Label)
{
    State.fld = Label;
    Srt_KshList(Grid, State, true);
    // Recorded after sorting, so Srt_KshList compares the new heading with the previous one.
    State.mae = Label;
}
