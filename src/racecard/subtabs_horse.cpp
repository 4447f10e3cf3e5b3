// The pedigree, training-video and owner tabs: per runner the horse's own records.
#include "racecard/subtabs.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/subtabs_util.h"
#include "store/aux_paths.h"
#include "store/breeder.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/globals.h"
#include "store/horseindex.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/placing.h"
#include "store/runner.h"

#include <QFileInfo>

using subtabs::text;

namespace {

// A named field of a horse record line, decoded and trimmed by subtabs::text.
QString um(const QByteArray& line, const char* name)
{
    return text(Get_UM_FieldA(line, QString::fromLatin1(name)));
}

// The runner line of the horse's newest stored run; empty without one.
QByteArray newestRun(const QString& KettoNum)
{
    // The index's first ten characters are cut into the 4-, 4- and 2-character parts the runner
    // lookup takes; a shorter index gives no line rather than a lookup with cut parts.
    const QString runs = Get_URDidx(KettoNum);
    if (runs.size() < 10)
        return QByteArray();
    return Fnd_SE_RecByDayKetto(runs.left(4), runs.mid(4, 4), runs.mid(8, 2), KettoNum);
}

// Both parts stay empty when no source supplies them.
struct Owner {
    QString name, code;
};

// The owner fallback for a horse without horse record, used by both the pedigree and the owner
// grid.
Owner ownerOf(const QByteArray& se)
{
    return {text(Get_SE_FieldA(se, QStringLiteral("BanusiName"))), text(Get_SE_FieldA(se, QStringLiteral("BanusiCode")))};
}

// The prize of the runner's per-race line of this race (a past race shows the prize as of that
// race), or of the horse record (looked up when umLine is null) without one.
QString prizeOf(const SubTabRace& Race, const QString& KettoNum, const QByteArray* umLine = nullptr)
{
    // A per-race line counts only when it is not all blanks. Otherwise the horse record gives the
    // prize, the one the caller already holds when umLine is given, so Fill_Banusi_List reads it
    // once.
    const QByteArray ck = Fnd_CK_Rec(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, Race.key.RaceNum, KettoNum);
    if (!Trm_Ansi_Both(ck).isEmpty())
        return Prize_Man_Text(text(Get_CK_FieldA(ck, QStringLiteral("RuikeiSyutokuHeichi"))));
    return Prize_Man_Text(um(umLine ? *umLine : Fnd_UM_Rec(KettoNum), "RuikeiSyutokuHeichi"));
}

// Row 0 is the header row; only rows 1 to RowCount - 1 and existing columns are data cells.
bool isDataCell(const StringGridModel& Sub, int ACol, int ARow)
{
    return ARow >= 1 && ARow < Sub.RowCount() && ACol >= 0 && ACol < Sub.ColCount();
}

} // namespace

// ---- 血統 ----

void Fill_Ketto_List(StringGridModel& Sub, const StringGridModel& Uma)
{
    // The sub grid takes the runner grid's row count, header row included, so row r of both grids
    // is the same runner.
    Sub.setRowCount(Uma.RowCount());
    for (int r = 1; r < Sub.RowCount(); ++r) {
        // Column 5 of the runner grid is the key every lookup of this row uses.
        const QString ketto = Uma.Cells(5, r).trimmed();
        const QByteArray line = Fnd_UM_Rec(ketto);
        QString keiro, sire, dam, damSire, sireNum, damNum, damSireNum, breederName, breederCode, birth;
        Owner owner;
        // A record that is blank after trimming counts as missing.
        if (!Trm_Ansi_Both(line).isEmpty()) {
            keiro = um(line, "KeiroCD");
            sire = um(line, "Ketto3InfoBamei1");
            dam = um(line, "Ketto3InfoBamei2");
            damSire = um(line, "Ketto3InfoBamei5");
            sireNum = um(line, "Ketto3InfoHansyokuNum1");
            damNum = um(line, "Ketto3InfoHansyokuNum2");
            damSireNum = um(line, "Ketto3InfoHansyokuNum5");
            owner = {um(line, "BanusiName"), um(line, "BanusiCode")};
            breederName = um(line, "BreederName");
            breederCode = um(line, "BreederCode");
            birth = um(line, "BirthDate");
        } else {
            // No horse record: the offspring record, the breeding horses and the newest run.
            owner = ownerOf(newestRun(ketto));
            // Breeding numbers 1, 2 and 5 fill the same cells as the horse record's Ketto3Info
            // fields 1, 2 and 5. Their names come from each breeding horse's record, looked up by
            // number.
            const QByteArray sk = Fnd_SK_Rec(ketto);
            auto f = [&](const char* name) { return text(Get_SK_FieldA(sk, QString::fromLatin1(name))); };
            keiro = f("KeiroCD");
            sireNum = f("HansyokuNum1");
            damNum = f("HansyokuNum2");
            damSireNum = f("HansyokuNum5");
            breederCode = f("BreederCode");
            birth = f("BirthDate");
            // The breeder record is found by the code read just above, so this read must come
            // after it.
            breederName = text(Get_BR_FieldA(Fnd_BR_Rec(breederCode), QStringLiteral("BreederName")));
            auto hn = [](const QString& num) { return text(Get_HN_FieldA(Fnd_HN_Rec(num), QStringLiteral("Bamei"))); };
            sire = hn(sireNum);
            dam = hn(damNum);
            damSire = hn(damSireNum);
        }
        // The sale price comes from its own record in both branches; a horse without one shows
        // "-----".
        const QString price = text(Get_HS_FieldA(Fnd_HS_Rec(ketto), QStringLiteral("Price")));

        Copy_Shared_Block(Sub, Uma, r);
        Sub.setCells(13, r, Cnv_KeiroCD_Short(keiro));
        Sub.setCells(14, r, sire);
        Sub.setCells(15, r, sireNum);
        Sub.setCells(16, r, dam);
        Sub.setCells(17, r, damNum);
        Sub.setCells(18, r, damSire);
        // Characters 3 to 8 of the stored date are shown, so "20190415" shows as "190415". A
        // missing date shows six dashes.
        Sub.setCells(19, r, damSireNum);
        Sub.setCells(21, r, owner.name);
        Sub.setCells(22, r, owner.code);
        Sub.setCells(23, r, Uma.Cells(45, r).trimmed());
        Sub.setCells(24, r, breederName);
        Sub.setCells(25, r, breederCode);
        Sub.setCells(26, r, birth.isEmpty() ? QStringLiteral("------") : birth.mid(2, 6));
        // The price holds yen in 10 digits: its first 6 are units of 10,000 yen.
        Sub.setCells(27, r, price.isEmpty() ? QStringLiteral("-----")
                                            : QString::number(numfmt::strToIntDef(price.left(6).trimmed(), 0)));
        Sub.setCells(28, r, Uma.Cells(42, r).trimmed());
    }
}

QString Ketto_Hint(const StringGridModel& Sub, int ACol, int ARow)
{
    if (!isDataCell(Sub, ACol, ARow))
        return QString();
    switch (ACol) {
    // Only the name cells get a hint: horse 4, sire 14, dam 16, dam's sire 18, owner 21, breeder
    // 24.
    case 4: case 14: case 16: case 18: case 21: case 24: return Sub.Cells(ACol, ARow).trimmed();
    default: return QString();
    }
}

// ---- 調教映像 and 馬主 ----

QString Prize_Man_Text(const QString& RuikeiSyutokuHeichi)
{
    // Divides by 100 and prints with no decimals: "0012345" becomes 12345, then 123.45, shown
    // "123". A blank or non-number parses as 0 and shows "0".
    return numfmt::formatFixed(numfmt::strToInt64Def(RuikeiSyutokuHeichi.trimmed(), 0) / 100.0, 0);
}

void Fill_Chokyo_List(StringGridModel& Sub, const StringGridModel& Uma, const StringGridModel& Ketto,
                      const SubTabRace& Race)
{
    Sub.setRowCount(Uma.RowCount());
    for (int r = 1; r < Sub.RowCount(); ++r) {
        // No horse record is at hand here, so prizeOf looks one up when the race has no per-race
        // line.
        const QString prize = prizeOf(Race, Uma.Cells(5, r).trimmed());
        Copy_Shared_Block(Sub, Uma, r);
        Sub.setCells(12, r, Uma.Cells(13, r).trimmed());
        Sub.setCells(13, r, Uma.Cells(14, r).trimmed());
        // Coat colour is copied untrimmed from the pedigree grid's column 13. Fill_Ketto_List must
        // already have filled that grid from the same runner grid.
        Sub.setCells(17, r, Ketto.Cells(13, r));
        Sub.setCells(18, r, prize);
        Sub.setCells(22, r, Uma.Cells(42, r).trimmed());
    }
}

void Fill_Banusi_List(StringGridModel& Sub, const StringGridModel& Uma, const SubTabRace& Race)
{
    Sub.setRowCount(Uma.RowCount());
    for (int r = 1; r < Sub.RowCount(); ++r) {
        const QString ketto = Uma.Cells(5, r).trimmed(), name = Uma.Cells(4, r).trimmed();
        const QByteArray line = Fnd_UM_Rec(ketto);
        // The horse record read once here serves both the owner and, through prizeOf, the prize.
        const Owner owner = !Trm_Ansi_Both(line).isEmpty() ? Owner{um(line, "BanusiName"), um(line, "BanusiCode")}
                                                           : ownerOf(newestRun(ketto));
        const QByteArray hy = Fnd_HY_Rec(ketto);
        // The name's origin shows only when the name record's horse name equals the runner's name;
        // otherwise the cell is empty.
        const bool sameName = text(Get_HY_FieldA(hy, QStringLiteral("Bamei"))) == name;
        const QString origin = sameName ? text(Get_HY_FieldA(hy, QStringLiteral("Origin"))) : QString();
        // The silks description is looked up by the owner code chosen above, whichever record
        // supplied it.
        const QString fukusyoku = text(Get_BN_FieldA(Fnd_BN_Rec(owner.code), QStringLiteral("Fukusyoku")));

        Copy_Shared_Block(Sub, Uma, r);
        Sub.setCells(12, r, Uma.Cells(13, r).trimmed());
        Sub.setCells(13, r, Uma.Cells(14, r).trimmed());
        Sub.setCells(14, r, Uma.Cells(15, r).trimmed());
        Sub.setCells(16, r, prizeOf(Race, ketto, &line));
        Sub.setCells(18, r, owner.name);
        Sub.setCells(19, r, owner.code);
        Sub.setCells(20, r, Uma.Cells(45, r).trimmed());
        Sub.setCells(21, r, fukusyoku);
        Sub.setCells(22, r, origin);
        Sub.setCells(23, r, Uma.Cells(42, r).trimmed());
    }
}

QString Banusi_Hint(const StringGridModel& Sub, int ACol, int ARow)
{
    if (!isDataCell(Sub, ACol, ARow))
        return QString();
    switch (ACol) {
    case 4: case 18: case 22: return Sub.Cells(ACol, ARow).trimmed();
    // Over the silks picture the hint is the description in column 21, untrimmed.
    case 17: return Sub.Cells(21, ARow);
    default: return QString();
    }
}

QString Fuku_Picture_Path(const QString& path)
{
    // A given path that is not a regular file falls back to the shared picture; an empty result
    // tells the caller to draw nothing.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return path;
    // gDataDir is joined with no separator added between it and "FK/".
    const QString shared = gDataDir + QStringLiteral("FK/no_image.bmp");
    return QFileInfo(shared).isFile() ? shared : QString();
}
