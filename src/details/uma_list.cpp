/*
 * Builds, fills, sorts, paints and opens the rows of the horse list grid. Mk_UmaList_Row turns one
 * SK line into 27 cells, writing each shown value beside hidden codes and numeric keys. It takes
 * the horse's data from its UM record, else from its latest SE runner line (with the trainer found
 * by name), else from its HY name line. Get_Foal_Lines walks the SK year folders to gather a dam's
 * foals. Fill_UmaList loads rows into a grid. A header double-click sorts through
 * Srt_UmaList_Header, keeping the sort state in two labels, and a data double-click sets the gOpn*
 * globals before opening a detail window.
 */
#include "details/uma_list.h"

#include "app/globals.h"
#include "details/detail_form.h"
#include "details/sort_state.h"
#include "platform/numfmt.h"
#include "platform/ui/stringgrid.h"
#include "racecard/opening.h"
#include "store/breeder.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/grid_sort.h"
#include "store/horsemaster.h"
#include "store/master_util.h"
#include "store/namesale.h"
#include "store/person.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <QLabel>
#include <QPainter>

#include <memory>

namespace {

constexpr int kUmaListRowHeight = 18;

QString U(const QByteArray& line, const char* name)
{
    return lineField(line, Get_UM_FieldA, name);
}

// The trainer's kana name as a sort key: half-width blanks removed, full width, trimmed.
QString kanaKey(const QByteArray& ch)
{
    const QString kana = Cnv_SJIS_Uni(Get_CH_FieldA(ch, QStringLiteral("ChokyosiNameKana")));
    return Trm_SJIS_Both(Cnv_Str_FullWidth(Rep_SJIS_All(kana, QStringLiteral(" "), QString())));
}

// The lines of SK files for one birth year, file after file, until fn returns false.
template <class Fn>
void forEachSkLineOfYear(int year, Fn&& fn)
{
    // The files are gathered from the year folder SK/yyyy/ under gDataDir that match *.sdtn.
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("SK/") + numfmt::zeroPad(year, 4) + u'/', files, QStringLiteral("*.sdtn"),
                 false);
    for (const QString& path : std::as_const(files)) {
        const StoreFileView file(path);
        // fn's result is kept in more, so a false ends the lines of this file and also, below,
        // skips the files left in the year.
        bool more = true;
        forEachLine(file.data(), file.size(), SK_Layout().lineLen(),
                    [&](const char* p, qsizetype n) { return more = fn(p, n); });
        if (!more)
            return;
    }
}

} // namespace

const QStringList& UmaList_Headers()
{
    // Built once. The empty entries are the hidden key columns, so index c is the header of
    // UmaListCol c; the two blanks after 調教師名 are the trainer's code and kana key.
    static const QStringList h = {
        QStringLiteral("馬名"), QString(), QStringLiteral("性"), QString(), QStringLiteral("齢"), QString(), QStringLiteral("状"), QString(), QStringLiteral("調教師名"), QString(),
        QString(), QStringLiteral("所属"), QString(), QStringLiteral("中央成績"), QString(), QStringLiteral("賞金"), QString(), QStringLiteral("父名"), QString(),
        QStringLiteral("母名"), QString(), QStringLiteral("母父"), QString(), QStringLiteral("馬主名"), QString(), QStringLiteral("生産者名"), QString()};
    return h;
}

QList<int> UmaList_Widths(bool sbData)
{
    // The record and the prize hold the widest real career, "99-99-99-999" and 219876.5 (万),
    // with a gap to the column beside them.
    if (sbData)
        return {150, -1, 20, -1, 21, -1, 20, -1, 52, -1, -1, 27, -1, 76, -1, 50, -1, 120, -1, 120, -1, 120, -1, 156, -1, 156, -1};
    return {150, -1, 20, -1, 21, -1, 20, -1, 62, -1, -1, 33, -1, 76, -1, 50, -1, 125, -1, 125, -1, 125, -1, 156, -1, 156, -1};
}

void Set_UmaList_Grid(StringGrid& g, bool sbData)
{
    // RowCount 2 leaves one empty data row under the header until the grid is filled.
    g.setColCount(kUmaListCols);
    g.setFixedCols(0);
    g.setFixedRows(1);
    g.setRowCount(2);
    const QList<int> w = UmaList_Widths(sbData);
    for (int c = 0; c < kUmaListCols; ++c) {
        g.setCells(c, 0, UmaList_Headers()[c]);
        g.setColWidths(c, w[c]);
    }
    for (int r = 0; r < g.RowCount(); ++r)
        g.setRowHeights(r, kUmaListRowHeight);
}

bool Is_Present_Code(const QString& s)
{
    int v = 0;
    return numfmt::tryParseInt(s.trimmed(), v) && v != 0;
}

ChakuRecord Mk_Chaku_Record(const QByteArray& ChakuChuo)
{
    // ChakuChuo holds six counts in 3-character slots, and a slot that is not a number counts as
    // 0. Slots 3 to 5 are summed into the out-of-three count.
    int n[6];
    for (int i = 0; i < 6; ++i)
        n[i] = numfmt::strToIntDef(ChakuChuo.mid(i * 3, 3), 0);
    const int others = n[3] + n[4] + n[5];
    ChakuRecord r;
    r.runs = n[0] + n[1] + n[2] + others;
    r.text = Pad_SJIS_Left(QString::number(n[0]), 2) + u'-' + Pad_SJIS_Left(QString::number(n[1]), 2) + u'-' +
             Pad_SJIS_Left(QString::number(n[2]), 2) + u'-' + Pad_SJIS_Left(QString::number(others), 3);
    // For example, "005003002004003003" gives 5, 3, 2 and 10 others over 20 runs. The key digits
    // "050302010" read as 50302010, so keys compare by wins, then seconds, then thirds, then
    // others, as long as each count fits its width.
    const QString digits = numfmt::zeroPad(n[0], 2) + numfmt::zeroPad(n[1], 2) + numfmt::zeroPad(n[2], 2) +
                           numfmt::zeroPad(others, 3);
    r.key = QString::number(numfmt::strToInt64Def(digits, 0));
    return r;
}

QStringList Mk_UmaList_Row(const QByteArray& sk, const std::optional<QString>& sireName, int thisYear)
{
    // The UM record is looked up by the SK line's KettoNum.
    return Mk_UmaList_Row(sk, Fnd_UM_Rec(lineField(sk, Get_SK_FieldA, "KettoNum")), sireName, thisYear);
}

QStringList Mk_UmaList_Row(const QByteArray& sk, const QByteArray& um, const std::optional<QString>& sireName,
                           int thisYear)
{
    const auto S = [&](const char* name) { return lineField(sk, Get_SK_FieldA, name); };
    QString Bamei, SexCD, birthYear, DelKubun, status, trainer, ChokyosiCode, kana, TozaiCD, prize;
    QString sire, sireNum, dam, damNum, damSire, damSireNum, owner, BanusiCode, breeder, BreederCode;
    QString record, recordKey;
    int runs = 0;
    const QString KettoNum = sk.isEmpty() ? U(um, "KettoNum") : S("KettoNum");
    // With a UM record, every shown value and the career record come from it; a DelKubun of "0"
    // shows as 現 and any other value as 消.
    if (!um.trimmed().isEmpty()) {
        Bamei = U(um, "Bamei");
        SexCD = U(um, "SexCD");
        birthYear = U(um, "BirthDate").left(4);
        DelKubun = U(um, "DelKubun");
        status = DelKubun == u"0" ? QStringLiteral("現") : QStringLiteral("消");
        ChokyosiCode = U(um, "ChokyosiCode");
        trainer = U(um, "ChokyosiRyakusyo");
        kana = kanaKey(Fnd_CH_Rec(ChokyosiCode));
        TozaiCD = U(um, "TozaiCD");
        prize = U(um, "RuikeiSyutokuHeichi");
        sire = U(um, "Ketto3InfoBamei1");
        dam = U(um, "Ketto3InfoBamei2");
        damSire = U(um, "Ketto3InfoBamei5");
        sireNum = U(um, "Ketto3InfoHansyokuNum1");
        damNum = U(um, "Ketto3InfoHansyokuNum2");
        damSireNum = U(um, "Ketto3InfoHansyokuNum5");
        owner = U(um, "BanusiName");
        BanusiCode = U(um, "BanusiCode");
        breeder = U(um, "BreederName");
        BreederCode = U(um, "BreederCode");
        // The career is read only in this branch. A horse without a UM record therefore keeps runs
        // 0, an empty record, and 未出走 as its prize.
        const ChakuRecord rec = Mk_Chaku_Record(Trm_Ansi_Both(Get_UM_FieldA(um, QStringLiteral("ChakuChuo"))));
        runs = rec.runs;
        record = rec.text;
        recordKey = rec.key;
    } else {
        // Without a UM record, the latest SE runner line supplies the name, sex, trainer and
        // owner. The trainer's CH line, found by that name, supplies the kana key, code and
        // TozaiCD.
        const QByteArray se = Fnd_SE_RecLatest(KettoNum);
        if (!se.trimmed().isEmpty()) {
            const auto E = [&](const char* name) { return lineField(se, Get_SE_FieldA, name); };
            Bamei = E("Bamei");
            SexCD = E("SexCD");
            trainer = E("ChokyosiRyakusyo");
            owner = E("BanusiName");
            BanusiCode = E("BanusiCode");
            const QByteArray ch = Fnd_CH_RecByName(trainer);
            if (!ch.trimmed().isEmpty()) {
                kana = kanaKey(ch);
                ChokyosiCode = lineField(ch, Get_CH_FieldA, "ChokyosiCode");
                TozaiCD = lineField(ch, Get_CH_FieldA, "TozaiCD");
            }
        } else {
            // Without a runner line either, the name comes from the HY line and the sex from the
            // SK line.
            Bamei = lineField(Fnd_HY_Rec(KettoNum), Get_HY_FieldA, "Bamei");
            SexCD = S("SexCD");
        }
        if (breeder.isEmpty()) {
            BreederCode = S("BreederCode");
            breeder = lineField(Fnd_BR_Rec(BreederCode), Get_BR_FieldA, "BreederName");
        }
        // In this branch the breeding numbers, the dam's and dam sire's names, and the birth year
        // all come from the SK line.
        sireNum = S("HansyokuNum1");
        damNum = S("HansyokuNum2");
        damSireNum = S("HansyokuNum5");
        dam = lineField(Fnd_HN_Rec(damNum), Get_HN_FieldA, "Bamei");
        damSire = lineField(Fnd_HN_Rec(damSireNum), Get_HN_FieldA, "Bamei");
        birthYear = S("BirthDate").left(4);
        // An unnamed foal shows as its dam and birth year: dam X born 2021 gives "(Xの2021)".
        if (Bamei.isEmpty())
            Bamei = u'(' + dam + u'の' + birthYear + u')';
        status = QStringLiteral("--");
    }
    // A given sireName wins. Otherwise a horse with a UM record keeps Ketto3InfoBamei1, and only a
    // horse without one has its sire looked up in HN by breeding number.
    if (sireName)
        sire = *sireName;
    else if (um.trimmed().isEmpty())
        sire = lineField(Fnd_HN_Rec(sireNum), Get_HN_FieldA, "Bamei");

    QStringList row;
    row.reserve(kUmaListCols);
    // Age is the calendar-year difference: born 2021 with thisYear 2024 gives 4. An unreadable
    // birth year shows "--" with the key "0".
    const int born = numfmt::strToIntDef(birthYear, 0);
    // The prize is the stored number divided by 100, so 12345 shows as 123.45. A horse with no
    // runs shows 未出走 and gets the key -1, which sorts below every prize in the numeric sort.
    const QString prizeCell = runs < 1 ? QStringLiteral("未出走")
                                       : numfmt::formatGeneral(double(numfmt::strToInt64Def(prize, 0)) / 100.0);
    const QString prizeKey = runs < 1 ? QStringLiteral("-1") : QString::number(numfmt::strToIntDef(prize, 0));
    const QString tozai = Cnv_TozaiCD_Name(TozaiCD);
    // The order of these 27 cells must match UmaListCol. Each shown column's hidden code or key
    // sits right after it, and both the header sort and UmaList_Open rely on this.
    row << Bamei << KettoNum << Cnv_SexCD_Name(SexCD) << SexCD
        << (born < 1 ? QStringLiteral("--") : QString::number(thisYear - born))
        << (born < 1 ? QStringLiteral("0") : QString::number(thisYear - born)) << status << DelKubun
        << (trainer.isEmpty() ? QStringLiteral("--") : trainer) << ChokyosiCode << kana
        << (tozai.isEmpty() ? QStringLiteral("--") : tozai) << TozaiCD << record << recordKey << prizeCell << prizeKey
        << sire << sireNum << dam << damNum << damSire << damSireNum << owner << BanusiCode << breeder << BreederCode;
    return row;
}

std::optional<QList<QByteArray>> Get_Foal_Lines(const QString& damNum, const QString& damBYear,
                                                const QString& selfKetto, int thisYear)
{
    const QString dam = damNum.trimmed();
    if (!Is_Present_Code(dam))
        return std::nullopt;
    // Alias numbers: HN lines under the dam's English name, each paired with its sire. An empty
    // English name names no one (every nameless line would match), so it brings no alias.
    QByteArray alias[3], aliasSire[3];
    const QString eng = lineField(Fnd_HN_Rec(dam), Get_HN_FieldA, "BameiEng");
    if (!eng.isEmpty()) {
        // The list text is split at commas and only its first two parts are used: the numbers and
        // their sires. Each part loses its first and last character, and the rest is read as up to
        // three 10-character slots.
        const QByteArray lists = Cnv_Uni_SJIS(Get_HN_NumList(eng));
        const QList<QByteArray> parts = lists.split(',');
        const QByteArray nums = parts.value(0).mid(1).chopped(qMin<qsizetype>(1, parts.value(0).size()));
        const QByteArray sires = parts.value(1).mid(1).chopped(qMin<qsizetype>(1, parts.value(1).size()));
        for (int i = 0; i < 3; ++i) {
            alias[i] = Trm_Ansi_Both(nums.mid(i * 10, 10));
            aliasSire[i] = Trm_Ansi_Both(sires.mid(i * 10, 10));
        }
    }
    // These fields are looked up once for all calls, from the SK layout that fixes where they sit
    // in every line.
    static const Field fKetto = SK_Layout().field(QStringLiteral("KettoNum"));
    static const Field fDam = SK_Layout().field(QStringLiteral("HansyokuNum2"));
    static const Field fDamSire = SK_Layout().field(QStringLiteral("HansyokuNum5"));
    const QByteArray damA = dam.toLatin1();
    const QByteArray self = selfKetto.trimmed().toLatin1();

    QList<QByteArray> lines;
    const int B = numfmt::strToIntDef(damBYear.trimmed(), 0);
    for (int year = B + 3, n = 0; year <= thisYear && n < 35; ++year, ++n) {
        forEachSkLineOfYear(year, [&](const char* p, qsizetype len) {
            const QByteArrayView h2 = trimmedField(p, len, fDam);
            // Returning false ends the year at its first match, so each birth year yields at most
            // one foal. When that match is selfKetto itself, nothing is added and the year still
            // ends.
            if (h2 == damA) {
                if (self.isEmpty() || trimmedField(p, len, fKetto) != self)
                    lines << QByteArray(p, len);
                return false;
            }
            if (h2.isEmpty())
                return true;
            const QByteArrayView h5 = trimmedField(p, len, fDamSire);
            // An alias matches only when both the dam number and the dam-sire number equal one
            // pair from the English-name list.
            for (int i = 0; i < 3; ++i) {
                if (!alias[i].isEmpty() && h2 == alias[i] && h5 == aliasSire[i]) {
                    lines << QByteArray(p, len);
                    return false;
                }
            }
            return true;
        });
    }
    return lines;
}

GridSort Fill_UmaList(StringGrid& g, const QList<QStringList>& rows, bool sortRows)
{
    // At least one data row is kept. Rows past the given ones are blanked, so nothing from an
    // earlier fill remains.
    g.setRowCount(qMax<int>(rows.size(), 1) + 1);
    for (int r = 1; r < g.RowCount(); ++r) {
        g.setRowHeights(r, kUmaListRowHeight);
        g.model().setRowCells(r, r - 1 < rows.size() ? rows[r - 1] : QStringList());
    }
    // The rows are sorted descending on the hidden numeric age. The state returned names the shown
    // age column descending even when no sort ran.
    if (sortRows && rows.size() > 1)
        Srt_Grid_Desc(g.model(), kUlAgeNum, true);
    return GridSort{kUlAge, false};
}

GridSort Srt_UmaList_Header(StringGridModel& g, GridSort kept, int c)
{
    // The third argument is false only for the record and prize columns.
    const GridSort next = Next_Header_Sort(kept, c, !(c == kUlRecord || c == kUlPrize));
    int key = c;
    bool numeric = false;
    // Sex, age, status, area, record and prize sort as numbers by the hidden key to their right.
    // The trainer sorts as text by the kana key, and any other column by its own text.
    switch (c) {
    case kUlSex:
    case kUlAge:
    case kUlStatus:
    case kUlTozai:
    case kUlRecord:
    case kUlPrize:
        key = c + 1;
        numeric = true;
        break;
    case kUlTrainer:
        key = kUlKana;
        break;
    default:
        break;
    }
    if (next.asc)
        Srt_Grid_Asc(g, key, numeric);
    else
        Srt_Grid_Desc(g, key, numeric);
    return next;
}

CellStyle UmaList_Cell_Style(const StringGrid& g, int ACol, int ARow, GridDrawState State, int SortCol)
{
    const bool header = ARow < g.FixedRows();
    // The header is passed SortCol -1, so only the data cells of the sorted column are tinted.
    CellStyle s = gridCellStyle(g, State, ACol, header ? -1 : SortCol);
    if (header) {
        s.indent = 1; // the header's own one-pixel step makes two
        return s;
    }
    // An owner is drawn in red when its BanusiCode is not a positive number, including when it is
    // empty.
    if (ACol == kUlOwner && numfmt::strToInt64Def(g.Cells(kUlBanusiCode, ARow).trimmed(), 0) <= 0)
        s.font = Qt::red;
    switch (ACol) {
    case kUlSex:
    case kUlAge:
    case kUlStatus:
    case kUlTozai:
        s.align = Qt::AlignHCenter;
        break;
    case kUlPrize:
        s.align = Qt::AlignRight;
        break;
    case kUlRecord:
        s.indent = 2;
        break;
    default:
        break;
    }
    return s;
}

void Paint_UmaList_Cell(StringGrid& g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas, int SortCol)
{
    Canvas.setFont(g.font());
    Draw_GridCell(Canvas, Rect, g.Cells(ACol, ARow), UmaList_Cell_Style(g, ACol, ARow, State, SortCol), gStgPos,
                  ARow < g.FixedRows());
}

QString UmaList_Open(QWidget* opener, const StringGrid& g, int col, int row)
{
    const auto cell = [&](int c) { return g.Cells(c, row).trimmed(); };
    QString cls;
    // Each case opens a window only when the cell's key is present, and the gOpn* globals are set
    // before Opn_Detail_Form is called with the class name. Sire, dam and dam sire find their
    // breeding number in the column to their right, and only the dam opens as 繁殖牝馬.
    switch (col) {
    case kUlBamei:
        if (!Is_Present_Code(cell(kUlKettoNum)))
            return QString();
        gOpnUmaMode = QStringLiteral("結果");
        gOpnBamei = cell(kUlBamei);
        gOpnKettoNum = cell(kUlKettoNum);
        cls = QStringLiteral("TfrUmaRes");
        break;
    case kUlTrainer:
        if (!Is_Present_Code(cell(kUlChokyosiCode)))
            return QString();
        gOpnChokyosiName = cell(kUlTrainer);
        gOpnChokyosiCode = cell(kUlChokyosiCode);
        cls = QStringLiteral("TfrChokyo");
        break;
    case kUlSire:
    case kUlDam:
    case kUlDamSire:
        if (!Is_Present_Code(cell(col + 1)))
            return QString();
        gOpnSbKind = col == kUlDam ? QStringLiteral("繁殖牝馬") : QStringLiteral("種牡馬");
        gOpnHansyokuNum = cell(col + 1);
        gOpnHansyokuName = cell(col);
        cls = QStringLiteral("TfrSbData");
        break;
    case kUlOwner:
        if (!Is_Present_Code(cell(kUlBanusiCode)))
            return QString();
        gOpnBanusiName = cell(kUlOwner);
        gOpnBanusiCode = cell(kUlBanusiCode);
        cls = QStringLiteral("TfrBnData");
        break;
    case kUlBreeder:
        if (!Is_Present_Code(cell(kUlBreederCode)))
            return QString();
        gOpnBreederName = cell(kUlBreeder);
        gOpnBreederCode = cell(kUlBreederCode);
        cls = QStringLiteral("TfrBrData");
        break;
    default:
        return QString();
    }
    Opn_Detail_Form(opener, cls);
    return cls;
}

GridSort Get_UmaList_Sort(const QLabel* lbl_ClNum, const QLabel* lbl_SrtAsc)
{
    // An empty or unreadable column label reads as 0, and only the exact text "TRUE" means
    // ascending.
    return {numfmt::strToIntDef(lbl_ClNum->text(), 0), lbl_SrtAsc->text() == u"TRUE"};
}

void Set_UmaList_Sort(QLabel* lbl_ClNum, QLabel* lbl_SrtAsc, GridSort s)
{
    lbl_ClNum->setText(QString::number(s.col));
    lbl_SrtAsc->setText(s.asc ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void Attach_UmaList(QWidget* form, StringGrid* g, QLabel* lbl_ClNum, QLabel* lbl_SrtAsc)
{
    g->setDefaultDrawing(false);
    g->OnDrawCell = [lbl_ClNum](StringGrid* grid, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_UmaList_Cell(*grid, c, r, rect, s, p, numfmt::strToIntDef(lbl_ClNum->text(), -1));
    };
    // DblClick carries no position, so the last mouse-down point is kept in a shared point that
    // both lambdas hold.
    auto pressAt = std::make_shared<QPoint>();
    QObject::connect(g, &StringGrid::MouseDown, form,
                     [pressAt](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { *pressAt = QPoint(X, Y); });
    QObject::connect(g, &StringGrid::DblClick, form, [=] {
        int c = -1, r = -1;
        g->MouseToCell(pressAt->x(), pressAt->y(), c, r);
        if (c < 0 || r < 0)
            return;
        // A data-row double-click opens the grid's current cell (Col, Row), while a header
        // double-click sorts the column c under the pressed point.
        if (r >= g->FixedRows()) {
            UmaList_Open(form, *g, g->Col(), g->Row());
            return;
        }
        // The grid is disabled while it sorts, and the new state is written back to the labels for
        // the next header click.
        g->setEnabled(false);
        Set_UmaList_Sort(lbl_ClNum, lbl_SrtAsc, Srt_UmaList_Header(g->model(), Get_UmaList_Sort(lbl_ClNum, lbl_SrtAsc), c));
        g->setEnabled(true);
    });
}
