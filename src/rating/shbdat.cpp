/*
 * Builds one year's support tables for jockeys, sires and broodmare sires from that year's stored
 * runner lines, and reads them back for a race's course key. YearBuild walks every .sdt file of
 * the year's SE folder. It counts each flat line of condition 701 with a usable track and arrival
 * into three CountTables, under the jockey code and the horse's sire and broodmare sire names. A
 * counted line raises one place counter (1st, 2nd, 3rd or other) in its surface group and one in
 * its distance band group. Mk_Shbdat_Year writes the tables as fixed-width lines of eight 9-digit
 * groups only after the whole year was read. The readers look in the previous year's files, and
 * Calc_Shinba_KettoPt turns the sire and broodmare sire figures into points.
 */
#include "rating/shbdat.h"

#include "platform/eventpump.h"
#include "platform/numfmt.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/horsemaster.h"
#include "store/progress.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <array>
#include <cerrno>
#include <cstring>

// Polled between files and between lines. Once it is true, the build returns Cancelled before any
// file is written.
bool gSmbCancel = false;

namespace {

// The groups are turf, dirt, then three turf bands and three dirt bands. Each group holds four
// places of 2+2+2+3 digits, hence 9 characters.
constexpr int kGroups = 8;
constexpr int kGroupLen = 9;
// Pending events are handled at most this often while a file is read.
constexpr qint64 kPumpIntervalMs = 25;

using Counts = std::array<int, kGroups * 4>;

// One table of the build: entries in the order their keys were first met. It grows past the
// 1500 keys a fixed table would hold.
class CountTable {
public:
    // counts holds group g, place p at g * 4 + p. name is filled only for jockeys.
    struct Entry {
        QByteArray key;
        QByteArray name;
        Counts counts{};
    };

    // New keys are appended and indexed, which keeps first-met order. The returned reference is
    // good only until the next new key, since push_back can move the entries.
    Entry& entry(const QByteArray& key)
    {
        auto it = m_index.constFind(key);
        if (it != m_index.cend())
            return m_entries[*it];
        m_index.insert(key, m_entries.size());
        m_entries.push_back(Entry{key, {}, {}});
        return m_entries.back();
    }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    QHash<QByteArray, size_t> m_index;
};

QByteArray groupText(const Counts& c, int group)
{
    auto count = [&](int place, int width) {
        const int cap = width == 2 ? 99 : 999;
        // Places 1-3 are capped at 99 and the last place at 999. For example, counts 3, 0, 12, 150
        // give "030012150".
        return numfmt::zeroPadA(qMin(c[group * 4 + place], cap), width);
    };
    return count(0, 2) + count(1, 2) + count(2, 2) + count(3, 3);
}

QByteArray fileBytes(const CountTable& table, bool jockeys)
{
    QByteArray out;
    for (const CountTable::Entry& e : table.entries()) {
        // A jockey line is the name padded to 8 and the code padded to 5, so its groups begin at
        // 13. Other lines pad the name to 36, so theirs begin at 36. These offsets are the ones
        // kKsGroupsAt and kUmGroupsAt give the readers.
        if (jockeys)
            out += Pad_Ansi_Right(e.name, 8) + Pad_Ansi_Right(e.key, 5);
        else
            out += Pad_Ansi_Right(e.key, 36);
        for (int g = 0; g < kGroups; ++g)
            out += groupText(e.counts, g);
        out += "\r\n";
    }
    return out;
}

QString supportFolder()
{
    return gFileDir + QStringLiteral("shbdat/");
}

// The runner-line fields the build reads, resolved once.
struct BuildFields {
    Field dataKubun = SE_Layout().field(QStringLiteral("DataKubun"));
    Field joken = SE_Layout().field(QStringLiteral("JyokenCD5"));
    Field track = SE_Layout().field(QStringLiteral("TrackCD"));
    Field kyori = SE_Layout().field(QStringLiteral("Kyori"));
    Field nyusen = SE_Layout().field(QStringLiteral("NyusenJyuni"));
    Field kisyuCode = SE_Layout().field(QStringLiteral("KisyuCode"));
    Field kisyuName = SE_Layout().field(QStringLiteral("KisyuRyakusyo"));
    Field ketto = SE_Layout().field(QStringLiteral("KettoNum"));
};

QByteArray fieldOf(const char* p, qsizetype n, const Field& f)
{
    // Field positions are 1-based. A line that ends inside the field gives the bytes it has, and
    // one that ends before it gives empty.
    const qsizetype start = f.pos - 1;
    if (start >= n)
        return QByteArray();
    return QByteArray(p + start, qMin<qsizetype>(f.width, n - start));
}

int intField(const char* p, qsizetype n, const Field& f)
{
    return numfmt::strToIntDef(fieldOf(p, n, f), 0);
}

// The counters a counted runner line raises: the place in the surface group and in the band group.
struct Tally {
    int surfaceGroup, bandGroup, place;
    void add(Counts& c) const
    {
        ++c[surfaceGroup * 4 + place];
        ++c[bandGroup * 4 + place];
    }
};

class YearBuild {
public:
    // The timer starts here, so the 25 ms pacing counts from construction.
    explicit YearBuild(ShbdatProgress* progress) : m_progress(progress) { m_pumped.start(); }

    // False when cancelled; StoreError when a file cannot be read.
    bool readYear(int year)
    {
        // A folder that cannot be read fails the build: read as empty, it would replace the year's
        // earlier files by empty ones. Only the runner files count: a file a replace cut off left
        // beside one (".sdt.new") holds its lines again.
        QStringList files = listStoreFiles(gDataDir + QStringLiteral("SE/%1/").arg(year), QStringLiteral("*.*"), true);
        // Only names ending ".sdt" are kept.
        files.removeIf([](const QString& f) { return !f.endsWith(QLatin1String(".sdt")); });
        if (m_progress)
            m_progress->yearStarted(int(files.size()));
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (gSmbCancel)
                return false;
            eventpump::pump();
            m_pumped.restart();
            // Pumping runs pending events, which can set gSmbCancel, so the flag is tested again
            // before the file is read.
            if (gSmbCancel)
                return false;
            if (m_progress)
                m_progress->fileStarted(int(i), files[i]);
            const QByteArray bytes = readStoreFile(files[i]);
            bool cancelled = false;
            forEachLine(bytes.constData(), bytes.size(), SE_Layout().lineLen(), [&](const char* p, qsizetype n) {
                // Events are pumped at most every 25 ms inside a file, not once per line.
                if (m_pumped.elapsed() >= kPumpIntervalMs) {
                    eventpump::pump();
                    m_pumped.restart();
                }
                cancelled = gSmbCancel;
                if (!cancelled)
                    countLine(p, n);
                // Returning false stops the line walk, and the cancel then leaves readYear without
                // reading further files.
                return !cancelled;
            });
            if (cancelled)
                return false;
        }
        // This catches a cancel raised during the last file's final pump.
        return !gSmbCancel;
    }

    CountTable jockeys, sires, broodmareSires;

private:
    void countLine(const char* p, qsizetype n)
    {
        static const BuildFields f;
        // Only lines with DataKubun "7" and JyokenCD5 "701" count. The raw field bytes are
        // compared without trimming.
        if (fieldOf(p, n, f.dataKubun) != "7" || fieldOf(p, n, f.joken) != "701")
            return;
        const int track = intField(p, n, f.track);
        const int arrival = intField(p, n, f.nyusen);
        // Track codes 10-29 count, with 22 and below as turf. Arrival must be 1-95 or 99, and
        // every arrival from 4 on counts as the fourth place.
        if (track < 10 || track > 29 || !((arrival >= 1 && arrival <= 95) || arrival == 99))
            return;
        const bool turf = track <= 22;
        const int kyori = intField(p, n, f.kyori);
        const int band = kyori <= 1499 ? 0 : kyori <= 1899 ? 1 : 2;
        // For example, track 24, 1800 m, arrival 2 gives surface group 1, band group 5 + 1 = 6 and
        // place 1, so it raises counters 5 and 25.
        const Tally t{turf ? 0 : 1, (turf ? 2 : 5) + band, arrival <= 3 ? arrival - 1 : 3};

        const QByteArray code = Trm_Ansi_Both(fieldOf(p, n, f.kisyuCode));
        if (!code.isEmpty()) {
            CountTable::Entry& e = jockeys.entry(code);
            // The name is overwritten on every counted line, so the last line's name is written.
            e.name = Trm_Ansi_Both(fieldOf(p, n, f.kisyuName));
            t.add(e.counts);
        }
        const Pedigree& ped = pedigree(Trm_Ansi_Both(fieldOf(p, n, f.ketto)));
        if (!ped.sire.isEmpty())
            t.add(sires.entry(ped.sire).counts);
        if (!ped.broodmareSire.isEmpty())
            t.add(broodmareSires.entry(ped.broodmareSire).counts);
    }

    struct Pedigree {
        QByteArray sire, broodmareSire;
    };

    // Each horse's sire and broodmare sire, looked up once per build.
    const Pedigree& pedigree(const QByteArray& kettoNum)
    {
        auto it = m_pedigrees.find(kettoNum);
        if (it != m_pedigrees.end())
            return *it;
        Pedigree ped;
        // An empty KettoNum caches empty names, so its lines count for no sire or broodmare sire.
        if (!kettoNum.isEmpty()) {
            const QByteArray um = Fnd_UM_Rec(QString::fromLatin1(kettoNum));
            ped.sire = Trm_Ansi_Both(Get_UM_FieldA(um, QStringLiteral("Ketto3InfoBamei1")));
            ped.broodmareSire = Trm_Ansi_Both(Get_UM_FieldA(um, QStringLiteral("Ketto3InfoBamei5")));
        }
        return *m_pedigrees.insert(kettoNum, ped);
    }

    ShbdatProgress* m_progress;
    QElapsedTimer m_pumped;
    QHash<QByteArray, Pedigree> m_pedigrees;
};

void setError(QString* error, const QString& path, const QString& why)
{
    // The path and the reason are joined by CRLF, and only when the caller asked for the error.
    if (error)
        *error = path + QStringLiteral("\r\n") + why;
}

// ---- readers ----

// The line of `key` in the previous year's file, or empty. keyAt, keyWidth: 0-based place of the
// key in the line.
QByteArray supportLine(const QString& Year, const char* ending, const QString& key, int keyAt, int keyWidth)
{
    // The figures come from the previous year: Year "2024" reads "2023" files. A Year that is no
    // number reads year 0.
    const int year = numfmt::strToIntDef(Year, 1) - 1;
    QFile file(supportFolder() + QString::number(year) + QLatin1String(ending));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    const QByteArray wanted = Cnv_Uni_SJIS(key);
    QByteArray found;
    forEachLine(bytes, [&](const char* p, qsizetype n) {
        const QByteArray lineKey = keyAt < n ? QByteArray(p + keyAt, qMin<qsizetype>(keyWidth, n - keyAt)) : QByteArray();
        // Keys are compared trimmed, against the key converted to Shift-JIS. The first matching
        // line wins, and a missing file or key gives empty.
        if (Trm_Ansi_Both(lineKey) != wanted)
            return true;
        found = QByteArray(p, n);
        return false;
    });
    return found;
}

// The surface group and the band group of the course key, from a line whose groups start at
// groupsAt (0-based); a group the line does not wholly hold reads as zero counts.
QString supportFigures(const QByteArray& line, int groupsAt, const QString& CourseKey)
{
    if (line.isEmpty())
        return QString();
    const QByteArray key = Cnv_Uni_SJIS(CourseKey);
    // Only a course key starting with 芝 reads the turf groups. Dirt and obstacle keys both read
    // the dirt groups.
    const bool turf = Trm_Ansi_Both(key.left(2)) == Cnv_Uni_SJIS(QStringLiteral("芝"));
    const int distance = numfmt::strToIntDef(key.mid(2, 4), 0);
    const int band = distance <= 1499 ? 0 : distance <= 1899 ? 1 : 2;
    auto group = [&](int g) {
        const qsizetype at = groupsAt + qsizetype(g) * kGroupLen;
        // For example, "芝1600" is turf in band 1, so it reads groups 0 and 3, returned as 18
        // digits one after the other.
        return at + kGroupLen <= line.size() ? line.mid(at, kGroupLen) : QByteArray(kGroupLen, '0');
    };
    return QString::fromLatin1(group(turf ? 0 : 1) + group((turf ? 2 : 5) + band));
}

constexpr int kKsGroupsAt = 13;
constexpr int kUmGroupsAt = 36;

int countsAt(const QString& figures, int from)
{
    return numfmt::strToIntDef(figures.mid(from, 2), 0);
}

int pedigreePoints(const QString& figures)
{
    // The 1st and 2nd counts of both groups are summed and halved. For example, "030012150" +
    // "010200045" gives 3+0+1+2 = 6, so 3 points. Empty figures give 0.
    const int sum = countsAt(figures, 0) + countsAt(figures, 2) + countsAt(figures, 9) + countsAt(figures, 11);
    return Rnd_Float(sum / 2.0);
}

} // namespace

ShbdatOutcome Mk_Shbdat_Year(int Year, ShbdatProgress* progress, QString* error)
{
    const QString folder = supportFolder();
    if (!QDir(folder).exists()) {
        // errno is cleared first so that a mkpath failure without a system reason falls back to
        // the fixed message.
        errno = 0;
        if (!QDir().mkpath(folder)) {
            setError(error, folder, errno ? sysReason(errno) : QStringLiteral("フォルダーを作成できません"));
            return ShbdatOutcome::Failed;
        }
    }
    YearBuild build(progress);
    try {
        if (!build.readYear(Year))
            return ShbdatOutcome::Cancelled;
        // The data folder gone (its disk pulled) reads as a year without races: the earlier files
        // are kept rather than replaced by empty ones.
        storeprogress::checkAnchor(gDataDir);
    } catch (const StoreError& e) {
        setError(error, e.path(), e.message());
        return ShbdatOutcome::Failed;
    }
    // Files are named by folder, year and ending, e.g. "shbdat/2023sbks.txt". They are written one
    // by one, so a failure on a later file leaves the earlier ones written.
    const QString name = folder + QString::number(Year);
    const std::pair<const char*, QByteArray> files[] = {
        {"sbks.txt", fileBytes(build.jockeys, true)},
        {"sbum.txt", fileBytes(build.sires, false)},
        {"sbbs.txt", fileBytes(build.broodmareSires, false)},
    };
    for (const auto& [ending, bytes] : files) {
        QString why;
        if (!saveWholeFile(name + QLatin1String(ending), bytes, &why)) {
            setError(error, name + QLatin1String(ending), why);
            return ShbdatOutcome::Failed;
        }
    }
    return ShbdatOutcome::Written;
}

QStringList shbdatYears()
{
    QStringList years;
    QDir ra(gDataDir + QStringLiteral("RA"));
    // Only subfolders of RA whose names are positive numbers count, in name order.
    for (const QString& name : ra.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (numfmt::strToIntDef(name, 0) > 0)
            years << name;
    }
    return years;
}

QString Get_Shbdat_Ks(const QString& Year, const QString& KisyuCode, const QString& CourseKey)
{
    // The jockey code sits at byte 8 with width 5, after the padded name.
    return supportFigures(supportLine(Year, "sbks.txt", KisyuCode, 8, 5), kKsGroupsAt, CourseKey);
}

QString Get_Shbdat_Um(const QString& Year, const QString& SireName, const QString& CourseKey)
{
    return supportFigures(supportLine(Year, "sbum.txt", SireName, 0, 36), kUmGroupsAt, CourseKey);
}

QString Get_Shbdat_Bs(const QString& Year, const QString& BroodmareSireName, const QString& CourseKey)
{
    return supportFigures(supportLine(Year, "sbbs.txt", BroodmareSireName, 0, 36), kUmGroupsAt, CourseKey);
}

int Calc_Shinba_KettoPt(const QString& KettoNum, const QString& CourseKey, const QString& Year)
{
    // The names are read from the horse's record and converted to Unicode for the readers. A name
    // with no line in the previous year's file adds 0 points.
    const QByteArray um = Fnd_UM_Rec(KettoNum);
    const QString sire = Cnv_SJIS_Uni(Trm_Ansi_Both(Get_UM_FieldA(um, QStringLiteral("Ketto3InfoBamei1"))));
    const QString broodmareSire = Cnv_SJIS_Uni(Trm_Ansi_Both(Get_UM_FieldA(um, QStringLiteral("Ketto3InfoBamei5"))));
    return pedigreePoints(Get_Shbdat_Um(Year, sire, CourseKey))
         + pedigreePoints(Get_Shbdat_Bs(Year, broodmareSire, CourseKey));
}
