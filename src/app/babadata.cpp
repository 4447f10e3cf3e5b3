#include "app/babadata.h"

#include "app/regist_state.h"
#include "platform/inifile.h"
#include "platform/numfmt.h"
#include "rating/globals.h"
#include "rating/track_values.h"
#include "store/babafile.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/progress.h"
#include "store/race.h"
#include "store/runcache.h"
#include "store/storesession.h"
#include "store/text_helpers.h"

#include <QFileInfo>

namespace {

// The race and runner files a pass keeps read: it walks the race files in order, so a few
// months' files are all it uses again.
constexpr qint64 kPassCacheBytes = qint64(64) << 20;

// The fields of a stored race line the passes read, resolved once.
struct RaFields {
    Field kubun, year, monthDay, jyo, raceNum, kyori, trackCD;
};
const RaFields& ra()
{
    static const RaFields f = [] {
        const Layout& l = RA_Layout();
        auto at = [&l](const char* name) { return l.field(QString::fromLatin1(name)); };
        return RaFields{at("DataKubun"), at("Year"), at("MonthDay"), at("JyoCD"), at("RaceNum"), at("Kyori"),
                        at("TrackCD")};
    }();
    return f;
}

QString text(const char* p, qsizetype n, const Field& f)
{
    return Cnv_SJIS_Uni(cutField(QByteArray::fromRawData(p, n), f));
}

bool isFinal(const char* p, qsizetype n)
{
    const Field& f = ra().kubun;
    return n >= f.pos && p[f.pos - 1] == '7';
}

// Computes one stored race line's track values into `lines`.
void addRace(BBLines& lines, const char* p, qsizetype n)
{
    const RaFields& f = ra();
    const QString year = text(p, n, f.year), monthDay = text(p, n, f.monthDay), jyo = text(p, n, f.jyo),
                  race = text(p, n, f.raceNum);
    const QString course = Cnv_TrackCD_Short(text(p, n, f.trackCD), text(p, n, f.kyori));
    lines.add(year, monthDay, jyo, race, Calc_Baba_Race(year, monthDay, jyo, race, course));
}

// The rebuild of one stored race line: its track values computed and written.
void rebuildRace(const char* p, qsizetype n)
{
    BBLines lines;
    addRace(lines, p, n);
    lines.write();
}

void pumpNow(const BBPump& pump)
{
    if (pump)
        pump();
}

// The race files, listed as a pass that writes from them must: a folder that cannot be read fails
// the pass rather than reading as one without races.
QStringList raceFiles()
{
    return listStoreFiles(gDataDir + QStringLiteral("RA/"), QStringLiteral("*.*"), true);
}

bool isCentralRaceFile(const QString& path)
{
    return path.endsWith(QLatin1String("0.sdt"));
}

// A central month file ("RA" + yyyymm + "0.sdt") whose month lies wholly outside from..to holds no
// race of the period.
bool monthOutside(const QString& path, int from, int to)
{
    const QString name = QFileInfo(path).fileName();
    bool ok = false;
    const int month = name.size() == 13 && name.startsWith(QLatin1String("RA")) ? name.mid(2, 6).toInt(&ok) : 0;
    return ok && (month * 100 + 99 < from || month * 100 > to);
}

// Calls fn(line, length) for each race line with final results of a race file, until fn returns false.
template <class Fn>
void forEachFinalRace(const QString& path, Fn&& fn)
{
    const QByteArray bytes = readStoreFile(path);
    forEachLine(bytes.constData(), bytes.size(), RA_Layout().lineLen(),
                [&](const char* p, qsizetype n) { return !isFinal(p, n) || fn(p, n); });
}

// A pass over a data folder that is gone (its disk pulled) reads as a store without races. Checked
// before a pass and after it, so that such a pass fails with the reason instead of ending as if
// done.
void checkDataFolder()
{
    storeprogress::checkAnchor(gDataDir);
}

// Ends a pass's writing: the lines it wrote on the disk (as a run's before it records how far it
// got) before the pass says it ended, the session closed, and the data folder checked.
void onTheDisk(StoreWriteSession& session)
{
    StoreWriteSession::writeBackActive();
    session.finish();
    checkDataFolder();
}

bool isCentral(const QString& JyoCD)
{
    const int jyo = numfmt::strToIntDef(JyoCD, 0);
    return jyo >= 1 && jyo <= 10;
}

} // namespace

void readBBDistIdx()
{
    gDistIdx = IniFile(settingsFilePath()).readString(QStringLiteral("COMP_IDX"), QStringLiteral("distidx")) != u"0";
}

void Upd_BB_All(const BBPump& pump)
{
    // Every race is read and its values computed before a track file is touched: a race file or
    // folder that cannot be read (a disk pulled) fails the pass with the earlier files as they
    // were. The race lines stay indexed over the pass in the session (unless the caller holds one
    // already), and each race and runner file is read once.
    checkDataFolder();
    StoreWriteSession session;
    const StoreRunCache cache(kPassCacheBytes);
    gBBRaceCnt = 0;
    gBBStop = false;
    readBBDistIdx();
    // Listed first: a folder of them that cannot be read fails the pass before the races are read.
    const QStringList earlier = List_BB_Files();
    BBLines lines;
    for (const QString& path : raceFiles()) {
        if (!isCentralRaceFile(path))
            continue;
        forEachFinalRace(path, [&](const char* p, qsizetype n) {
            addRace(lines, p, n);
            pumpNow(pump);
            ++gBBRaceCnt;
            return !gBBStop;
        });
        if (gBBStop)
            break;
    }
    checkDataFolder();
    // Stopped, the races read get their values and every other keeps its earlier ones.
    if (gBBStop)
        lines.write();
    else
        lines.replace(earlier);
    onTheDisk(session);
}

void Upd_BB_Range(const QString& From, const QString& To, const BBPump& pump)
{
    const int from = numfmt::strToIntDef(From, 0);
    const int to = numfmt::strToIntDef(To, 0);
    checkDataFolder();
    StoreWriteSession session;
    const StoreRunCache cache(kPassCacheBytes);
    gBBRaceCnt = 0;
    gBBStop = false;
    readBBDistIdx();
    // Read whole before a line is written, as the full pass is.
    BBLines lines;
    const QStringList files = raceFiles();
    for (int i = 0; i < files.size(); ++i) {
        gBBFileName = files[i];
        gBBFileIdx = i;
        pumpNow(pump);
        if (gBBStop)
            break;
        if (!isCentralRaceFile(files[i]) || monthOutside(files[i], from, to))
            continue;
        forEachFinalRace(files[i], [&](const char* p, qsizetype n) {
            const QByteArray line = QByteArray::fromRawData(p, n);
            const int date = numfmt::strToIntDef(cutField(line, ra().year) + cutField(line, ra().monthDay), 0);
            if (from <= date && date <= to) {
                addRace(lines, p, n);
                ++gBBRaceCnt;
            }
            pumpNow(pump);
            return !gBBStop;
        });
        if (gBBStop)
            break;
    }
    checkDataFolder();
    lines.write();
    onTheDisk(session);
}

bool Upd_BB_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                 const BBPump& pump)
{
    if (!isCentral(JyoCD))
        return false;
    readBBDistIdx();
    return rebuildBBRace(Year, MonthDay, JyoCD, RaceNum, pump);
}

bool rebuildBBRace(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                   const BBPump& pump)
{
    if (!isCentral(JyoCD))
        return false;
    // The store's race lookup: one race line per race key (indexed in a write session).
    const QByteArray line = Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum);
    const bool done = isFinal(line.constData(), line.size());
    if (done)
        rebuildRace(line.constData(), line.size());
    pumpNow(pump);
    return done;
}
