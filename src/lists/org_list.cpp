/*
 * Builds the breeder and owner lists from the BR and BN master files. Load_OrgList reads every
 * matching file line by line, Mk_OrgList_Row turns each kept line into a 23-cell row,
 * Set_OrgList_Grid puts the rows into the grid, and Srt_OrgList_Header re-sorts on a header click.
 * KindFields holds the field names and file conventions that differ between the two kinds, so the
 * row code is shared. From column 5 on, each shown value is mostly followed by its sort key.
 */
#include "lists/org_list.h"

#include "app/globals.h"
#include "details/chaku_stat.h"
#include "details/org_profile.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/breeder.h"
#include "store/filelist.h"
#include "store/grid_sort.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

namespace {

// stem prefixes the period fields; with a trailing '1' or '2' it forms names such as
// "HonRuikei_SetYear1".
struct KindFields {
    const char* folder;
    const char* ext;
    QByteArray (*get)(const QByteArray&, const QString&);
    const char *name, *kana, *eng, *code, *col4, *stem;
};

const KindFields& fieldsOf(OrgListKind k)
{
    static const KindFields br = {"BR/", ".sdtn", Get_BR_FieldA, "BreederName", "BreederNameKana", "BreederNameEng",
                                  "BreederCode", "Address", "HonRuikei_"};
    static const KindFields bn = {"BN/", ".sdt", Get_BN_FieldA, "BanusiName", "BanusiNameKana", "BanusiNameEng",
                                  "BanusiCode", "Fukusyoku", "Ruikei_"};
    return k == OrgListKind::Breeder ? br : bn;
}

// A rate's sort key: its text, or "0" without runs.
QString rateKey(const QString& text, int runs)
{
    return runs < 1 ? QStringLiteral("0") : text;
}

} // namespace

QString OrgList_Caption(OrgListKind Kind, bool Hon, int Year)
{
    const QString head = Kind == OrgListKind::Breeder ? QStringLiteral("生産者一覧") : QStringLiteral("馬主一覧");
    return Hon ? head + QStringLiteral(" - 本年成績(") + QString::number(Year) + QStringLiteral("年)")
               : head + QStringLiteral(" - 通算成績");
}

QString OrgList_NameHeader(OrgListKind Kind)
{
    return Kind == OrgListKind::Breeder ? QStringLiteral("生産者名") : QStringLiteral("馬主名");
}

const QStringList& OrgList_Headers(OrgListKind Kind)
{
    static const auto make = [](OrgListKind k) {
        QStringList h(kOlColCount);
        h[0] = OrgList_NameHeader(k);
        h[5] = QStringLiteral("成績");
        h[9] = QStringLiteral("ﾚｰｽ数");
        h[11] = QStringLiteral("勝率");
        h[13] = QStringLiteral("連対率");
        h[15] = QStringLiteral("複勝率");
        h[17] = QStringLiteral("賞金(万)");
        h[19] = QStringLiteral("1走賞金");
        return h;
    };
    static const QStringList br = make(OrgListKind::Breeder), bn = make(OrgListKind::Owner);
    return Kind == OrgListKind::Breeder ? br : bn;
}

const QList<int>& OrgList_Widths()
{
    static const QList<int> w = {285, -1, -1, -1, -1, 170, -1, -1, -1, 45, -1, 40,
                                 -1,  40, -1, 40, -1, 55,  -1, 45, -1, -1, -1};
    return w;
}

bool Mk_OrgList_Row(OrgListKind Kind, const QByteArray& Line, const OrgListOptions& Options, QStringList& Row)
{
    const KindFields& k = fieldsOf(Kind);
    const auto f = [&](const char* name) { return lineField(Line, k.get, name); };
    const auto set = [&](const char* name) {
        // Options.hon picks suffix 1, else 2. For owners with hon, "HonSyokinTotal" becomes
        // "Ruikei_HonSyokinTotal1".
        return lineField(Line, k.get, QLatin1String(k.stem) + QLatin1String(name) + (Options.hon ? u'1' : u'2'));
    };
    // Drops come before any other work: DataKubun "0", then a stored year other than Options.year
    // when hon, then a zero total with r0Del.
    if (f("DataKubun") == u"0")
        return false;
    if (Options.hon && set("SetYear") != QString::number(Options.year))
        return false;
    // The counts as stored: trimming would move them when the first is blank.
    const CHAKU_STAT_REC s = Get_Chaku_Stat(
        Cnv_SJIS_Uni(k.get(Line, QLatin1String(k.stem) + QStringLiteral("ChakuKaisu") + (Options.hon ? u'1' : u'2'))));
    if (Options.r0Del && s.Total == 0)
        return false;

    const int prize = Calc_Org_Prize(set("HonSyokinTotal"), set("FukaSyokin"));
    const QString sho = Fmt_Chaku_Rate(s, s.Rate1), ren = Fmt_Chaku_Rate(s, s.Rate2), fku = Fmt_Chaku_Rate(s, s.Rate3);
    const QString perRun = Fmt_Org_PrizePerRun(prize, s.Total);
    // Shown counts are padded to width 6 and joined by '-'. The key is the four counts zero-padded
    // to 6 and concatenated, so a text sort ranks by wins, then seconds, and so on. For example,
    // 3, 1, 0, 5 gives "000003000001000000000005".
    const int four[4] = {s.Chaku1, s.Chaku2, s.Chaku3, s.ChakuGai};
    QStringList shown, key;
    for (int n : four) {
        shown << Pad_SJIS_Left(QString::number(n), 6);
        key << numfmt::zeroPad(n, 6);
    }
    // Cells 7, 8, 21 and 22 stay empty. Each value from 9 on sits beside its sort key, and the
    // rate and per-run keys read "0" for records without runs.
    Row = {f(k.name),
           Cnv_Str_FullWidth(f(k.kana)),
           f(k.eng),
           f(k.code),
           f(k.col4),
           shown.join(u'-'),
           key.join(QString()),
           QString(),
           QString(),
           QString::number(s.Total),
           QString::number(s.Total),
           sho,
           rateKey(sho, s.Total),
           ren,
           rateKey(ren, s.Total),
           fku,
           rateKey(fku, s.Total),
           QString::number(prize),
           QString::number(prize),
           perRun,
           rateKey(perRun, s.Total),
           QString(),
           QString()};
    return true;
}

QList<QStringList> Load_OrgList(OrgListKind Kind, const OrgListOptions& Options, const std::function<void()>& fileDone)
{
    const KindFields& k = fieldsOf(Kind);
    const int lineLen = (Kind == OrgListKind::Breeder ? BR_Layout() : BN_Layout()).lineLen();
    QStringList files;
    Get_FileList(gDataDir + QLatin1String(k.folder), files, QString(), true);
    QList<QStringList> rows;
    QStringList row;
    for (const QString& path : std::as_const(files)) {
        if (!path.endsWith(QLatin1String(k.ext), Qt::CaseInsensitive))
            continue;
        const StoreFileView file(path);
        forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) {
            // Only lines exactly 2 bytes shorter than the layout's line length become rows. row is
            // reused and appended to rows on each hit.
            if (n + 2 == lineLen && Mk_OrgList_Row(Kind, QByteArray::fromRawData(p, n), Options, row))
                rows.append(row);
            return true;
        });
        if (fileDone)
            fileDone();
    }
    return rows;
}

GridSort Set_OrgList_Grid(StringGridModel& Grid, const QList<QStringList>& Rows)
{
    // Row 0 is the header. With no rows, one blank data row still exists, so the count never drops
    // below 2.
    Grid.setRowCount(qMax<int>(int(Rows.size()), 1) + 1);
    for (int r = 1; r < Grid.RowCount(); ++r)
        Grid.setRowCells(r, r - 1 < Rows.size() ? Rows[r - 1] : QStringList());
    Srt_Grid_Desc(Grid, kOlRecord, false);
    return GridSort{kOlRecord, false};
}

GridSort Srt_OrgList_Header(StringGridModel& Grid, GridSort Kept, int Col)
{
    const GridSort next = Next_Header_Sort(Kept, Col, Col == kOlName);
    const auto sort = [&](int key, bool numeric) {
        if (next.asc)
            Srt_Grid_Asc(Grid, key, numeric);
        else
            Srt_Grid_Desc(Grid, key, numeric);
    };
    // The name column sorts by kana, and column 5 by its key in column 6. Columns 1 to 4 and 6
    // sort their own text. From 7 on, columns sort the next column numerically, capped at 22, so
    // column 9 sorts column 10.
    if (Col == kOlName) {
        // English name first, kana last: the stable sort leaves kana order, ties by English name.
        sort(kOlEng, false);
        sort(kOlKana, false);
    } else if (Col == kOlRecord) {
        sort(kOlRecordKey, false);
    } else if (Col >= 1 && Col <= 6) {
        sort(Col, false);
    } else if (Col >= 7) {
        sort(qMin(Col + 1, kOlColCount - 1), true);
    }
    return next;
}
