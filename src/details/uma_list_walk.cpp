/*
 * Builds the horse-list rows of a breeder, owner or trainer and fills them into the grid.
 * Fill_UmaList_Grid clears the grid and checks the code and the status boxes. It then runs
 * Fill_BR_UmaList or Fill_UM_UmaList, which read the store's files line by line. Through the
 * hooks, a walk lets events run, reports progress and ends when goOn returns false. The walk's
 * flags and counts decide the row count, the default sort and the count text.
 */
#include "details/uma_list_walk.h"

#include "app/globals.h"
#include "details/uma_list.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/breeding.h"
#include "store/filelist.h"
#include "store/grid_sort.h"
#include "store/horsemaster.h"
#include "store/master_util.h"

namespace {

// A hook left empty counts as going on, so a walk without hooks runs to its end.
bool goOn(const UmaListHooks& h)
{
    return !h.goOn || h.goOn();
}

void setMax(const UmaListHooks& h, int n)
{
    if (h.setMax)
        h.setMax(n);
}

void setPos(const UmaListHooks& h, int n)
{
    if (h.setPos)
        h.setPos(n);
}

// The status test of a listed horse: "0" active, another DelKubun de-registered, none (a horse
// without a UM line) unregistered.
bool keepStatus(const UmaListFilter& f, const QString& status)
{
    if (status == u"現")
        return f.gen;
    if (status == u"消")
        return f.del;
    // Any other status text, an empty one included, falls to the mit box.
    return f.mit;
}

bool isNonZeroNumber(const QString& s)
{
    return numfmt::strToIntDef(s.trimmed(), 0) != 0;
}

} // namespace

bool Is_UmaList_File(const QString& Path, int LoYear, int HiYear)
{
    const QString path = Path.trimmed();
    if (!path.contains(QStringLiteral(".sdtn")))
        return false;
    // The name is the part after the last '/'; with no '/' lastIndexOf gives -1 and the whole path
    // is used. Example: a name whose characters three to six are 2019 passes for the range 2013 to
    // 2022.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    int year = 0;
    if (!numfmt::tryParseInt(name.mid(2, 4), year))
        return false;
    return year >= LoYear && year <= HiYear;
}

UmaListWalk Fill_UM_UmaList(UmaListOwner Who, const QString& Code, const UmaListFilter& Filter,
                            const UmaListHooks& Hooks)
{
    // The statics keep the first lookup, so the fields are looked up once per process.
    static const Field fBanusi = UM_Layout().field(QStringLiteral("BanusiCode"));
    static const Field fChokyosi = UM_Layout().field(QStringLiteral("ChokyosiCode"));
    static const Field fDel = UM_Layout().field(QStringLiteral("DelKubun"));
    static const Field fChaku = UM_Layout().field(QStringLiteral("ChakuChuo"));
    const Field& key = Who == UmaListOwner::Banusi ? fBanusi : fChokyosi;
    const QByteArray code = Code.trimmed().toLatin1();
    const bool owner = Who == UmaListOwner::Banusi;

    UmaListWalk w;
    QStringList files;
    // The UM directory is listed with its subdirectories and every file name. The year test below
    // picks the files, while the progress bar counts every listed file.
    Get_FileList(gDataDir + QStringLiteral("UM/"), files, QStringLiteral("*.*"), true);
    setMax(Hooks, int(files.size()));
    // Ages map to birth years: with year 2024, fromAge 2 and toAge 11, lo is 2013 and hi is 2022.
    const int lo = Filter.year - Filter.toAge, hi = Filter.year - Filter.fromAge;
    const int lineLen = UM_Layout().lineLen();
    for (int i = 0; i < files.size() && !w.stopped; ++i) {
        if (!goOn(Hooks)) {
            w.stopped = true;
            break;
        }
        setPos(Hooks, i);
        if (!Is_UmaList_File(files[i], lo, hi))
            continue;
        const StoreFileView file(files[i]);
        forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) {
            if (!goOn(Hooks)) {
                w.stopped = true;
                return false;
            }
            // Only lines exactly two bytes shorter than the layout's line length are taken, so
            // every field offset below lands inside the line. The key field is compared trimmed,
            // as Latin-1 bytes.
            if (n + 2 != lineLen || trimmedField(p, n, key) != code)
                return true;
            const bool active = trimmedField(p, n, fDel) == "0";
            // A DelKubun of "0" is active and needs gen; any other value needs del.
            if (!(active ? Filter.gen : Filter.del))
                return true;
            if (owner && !Filter.mit) {
                // Field positions are 1-based. The field is read as six three-character counts,
                // and a count that is no number adds 0. An owner's horse whose counts sum to 0 is
                // dropped unless mit is checked.
                const QByteArray counts(p + fChaku.pos - 1, fChaku.width);
                int runs = 0;
                for (int k = 0; k < 6; ++k)
                    runs += numfmt::strToIntDef(counts.mid(k * 3, 3), 0);
                if (runs < 1)
                    return true;
            }
            // The row is built from the UM line alone, with an empty offspring line.
            w.rows.append(Mk_UmaList_Row(QByteArray(), QByteArray(p, n), std::nullopt, Filter.year));
            return true;
        });
    }
    return w;
}

UmaListWalk Fill_BR_UmaList(const QString& Code, const UmaListFilter& Filter, const UmaListHooks& Hooks)
{
    static const Field fBreeder = SK_Layout().field(QStringLiteral("BreederCode"));
    const QByteArray code = Code.trimmed().toLatin1();
    const int lineLen = SK_Layout().lineLen();

    // Every matching line is collected: a fixed cap would drop a large breeder's horses.
    UmaListWalk w;
    // All lines are gathered before any row is built, so the progress bar covers only the row
    // building, with the collected count as its maximum.
    QList<QByteArray> lines;
    // Years run upward from the oldest accepted birth year. Negative years are skipped, and each
    // year's directory name is padded to four digits.
    for (int year = Filter.year - Filter.toAge; year <= Filter.year - Filter.fromAge && !w.stopped; ++year) {
        if (year < 0)
            continue;
        QStringList files;
        Get_FileList(gDataDir + QStringLiteral("SK/") + numfmt::zeroPad(year, 4) + u'/', files,
                     QStringLiteral("*.sdtn"), false);
        for (const QString& path : std::as_const(files)) {
            if (!goOn(Hooks)) {
                w.stopped = true;
                break;
            }
            const StoreFileView file(path);
            forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) {
                if (!goOn(Hooks)) {
                    w.stopped = true;
                    return false;
                }
                if (n + 2 == lineLen && trimmedField(p, n, fBreeder) == code)
                    lines.append(QByteArray(p, n));
                return true;
            });
            if (w.stopped)
                break;
        }
    }
    w.collected = int(lines.size());
    // A stop while collecting returns no rows at all, and the grid handles it apart from a stop
    // while rows are built.
    if (w.stopped) {
        w.stoppedCollecting = true;
        return w;
    }
    setMax(Hooks, w.collected);
    for (int i = 0; i < lines.size(); ++i) {
        if (!goOn(Hooks)) {
            w.stopped = true;
            break;
        }
        setPos(Hooks, i);
        QStringList row = Mk_UmaList_Row(lines[i], std::nullopt, Filter.year);
        // The status is known only once the row is completed, so the filter runs after building,
        // and the status column decides which box keeps the row.
        if (keepStatus(Filter, row[kUlStatus]))
            w.rows.append(std::move(row));
    }
    return w;
}

QString Fill_UmaList_Grid(StringGridModel& Grid, UmaListOwner Who, const QString& Code,
                          const UmaListFilter& Filter, GridSort& Sort, const UmaListHooks& Hooks)
{
    // Every row below the heading is emptied first, so a return before the walk leaves blank rows
    // with the old row count.
    for (int r = 1; r < Grid.RowCount(); ++r)
        Grid.setRowCells(r, QStringList());
    if (Who == UmaListOwner::Breeder && !isNonZeroNumber(Code))
        return QString();
    // mit counts as a status box only for the breeder; for the owner it only narrows the unraced
    // horses.
    if (!Filter.gen && !Filter.del && !(Who == UmaListOwner::Breeder && Filter.mit))
        return QString();

    const UmaListWalk w =
        Who == UmaListOwner::Breeder ? Fill_BR_UmaList(Code, Filter, Hooks) : Fill_UM_UmaList(Who, Code, Filter, Hooks);
    if (w.stoppedCollecting) {
        // The heading plus one blank row, as for an empty result.
        Grid.setRowCount(2);
        Grid.setRowCells(1, QStringList());
        return QString();
    }
    // At least one data row stays: 0 rows gives RowCount 2, and 5 rows gives 6.
    Grid.setRowCount(qMax<int>(int(w.rows.size()), 1) + 1);
    for (int r = 1; r < Grid.RowCount(); ++r)
        Grid.setRowCells(r, r - 1 < w.rows.size() ? w.rows[r - 1] : QStringList());

    if (Who == UmaListOwner::Chokyosi) {
        Sort = GridSort{kUlBamei, true};
        if (w.rows.size() > 1)
            Srt_Grid_Asc(Grid, kUlBamei, false);
    } else {
        // Sort records the shown age column, descending, while the sort itself runs on kUlAgeNum.
        Sort = GridSort{kUlAge, false};
        // The breeder's test counts the lines collected before the status filter, so a sort can
        // run even when only one row was kept.
        const int n = Who == UmaListOwner::Breeder ? w.collected : int(w.rows.size());
        if (n > 1)
            Srt_Grid_Desc(Grid, kUlAgeNum, true);
    }
    // A stop gives "---" even when some rows were listed.
    if (w.stopped || w.rows.isEmpty())
        return QStringLiteral("---");
    return QString::number(w.rows.size());
}
