#include "store/babafile.h"

#include "platform/numfmt.h"
#include "store/aux_paths.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/paths.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "store/storefile_io.h"
#include "store/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kSlot = 4;
constexpr int kRaces = 12;
constexpr int kLineLen = 108;

// The slot of one value: its value text, then the surface flag. The flag is one printable ASCII
// byte or a blank, so no byte of it can split a line or a character.
QByteArray slotOf(const QByteArray& valueText, char flag)
{
    const int v = numfmt::strToIntDef(Trm_Ansi_Both(valueText), -150);
    return babaValueText(v) + flag;
}

char flagOf(const QByteArray& values)
{
    const char c = values.size() > 8 ? values[8] : ' ';
    return c > ' ' && c < 0x7f ? c : ' ';
}

bool keyPart(const QString& s, int width)
{
    return s.size() == width && storepath::isCode(s);
}

} // namespace

const Layout& BB_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("BB", 0, kLineLen);
        b.f("Year", 4).f("MonthDay", 4).f("JyoCD", 2);
        for (const char* half : {"BabaA", "BabaB"}) {
            b.indexed(QString::fromLatin1(half), b.next(), kSlot, kSlot, kRaces);
            for (int r = 0; r < kRaces; ++r)
                b.unnamed({kSlot});
        }
        return b.done();
    }();
    return l;
}

QByteArray babaValueText(int v)
{
    if (v >= 0 && v <= 99)
        return '+' + numfmt::zeroPadA(v, 2);
    if (v >= 100 && v <= 999)
        return QByteArray::number(v);
    if (v >= -99 && v <= -1)
        return '-' + numfmt::zeroPadA(-v, 2);
    return QByteArrayLiteral("***");
}

namespace {

// A race's line as Wrt_BB_Line writes it: the file, the line, and how it goes over a stored line
// of its day and racecourse.
struct BBWrite {
    QString path;
    QByteArray line;
    MergeFn merge;
};

// A stored line keeps every slot but those of the races in `set` (bit r - 1 for race r).
MergeFn keepSlotsBut(quint16 set)
{
    const Layout& l = BB_Layout();
    const Field a = l.field(QStringLiteral("BabaA"));
    const Field b = l.field(QStringLiteral("BabaB"));
    return [a, b, set](const char* stored, QByteArray& next) {
        for (int r = 0; r < kRaces; ++r) {
            if (set & (1u << r))
                continue;
            for (const Field& half : {a, b})
                std::memcpy(next.data() + half.posAt(r) - 1, stored + half.posAt(r) - 1, kSlot);
        }
        return true;
    };
}

std::optional<BBWrite> bbWrite(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                               const QString& RaceNum, const QString& Values)
{
    const int race = numfmt::strToIntDef(RaceNum, -1);
    const QString path = Mk_BB_Path(Year, MonthDay);
    if (race < 1 || path.isEmpty() || !keyPart(Year, 4) || !keyPart(MonthDay, 4) || !keyPart(JyoCD, 2))
        return std::nullopt;

    const Layout& l = BB_Layout();
    const Field a = l.field(QStringLiteral("BabaA"));
    const Field b = l.field(QStringLiteral("BabaB"));
    QByteArray line = (Year + MonthDay + JyoCD).toLatin1();
    line += QByteArray(2 * kRaces * kSlot, '*') + "\r\n";
    const bool hasSlot = race <= kRaces;
    if (hasSlot) {
        const QByteArray values = Cnv_Uni_SJIS(Values);
        const char flag = flagOf(values);
        line.replace(a.posAt(race - 1) - 1, kSlot, slotOf(values.mid(0, 4), flag));
        line.replace(b.posAt(race - 1) - 1, kSlot, slotOf(values.mid(4, 4), flag));
    }
    return BBWrite{path, line, keepSlotsBut(hasSlot ? quint16(1u << (race - 1)) : 0)};
}

const KeyFields& bbKey()
{
    static const KeyFields key = fieldsOf(BB_Layout(), {"Year", "MonthDay", "JyoCD"});
    return key;
}

bool isBBFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The file a replace writes beside one (its name and ".new") is no track file of its own.
    const QByteArray stem = QFile::encodeName(name.left(11));
    return name.startsWith(QLatin1String("BB")) && name.mid(7, 4) == QLatin1String(".sdt")
        && QFile::encodeName(name) != storeio::LockedFile::tempPath(stem);
}

// Removes a track file under its lock (a replace's file left beside it goes with it, its writer
// gone); its folder is added to `removed`, whose sync puts the removal on the disk. One not there
// needs nothing.
void removeStoreFile(const QString& path, storeio::RenamedFolders& removed)
{
    storeio::LockedFile f(path, false);
    if (!f.isOpen())
        return;
    f.remove();
    removed.add(QFile::encodeName(path));
}

// Puts each new file in place of its earlier one, a batch at a time: the batch's new files written
// beside them and on the disk before any is renamed, so each file is either its earlier one or its
// new one whole. Paths are removed from `owed` as they are put in place.
template <class Files>
void putInPlace(const Files& files, QStringList& owed)
{
    // Two descriptors a file while its batch is held.
    constexpr size_t kBatch = 64;
    storeio::RenamedFolders renamed;
    std::vector<std::unique_ptr<storeio::LockedFile>> batch;
    const auto put = [&] {
        std::map<quint64, int> local; // by device: the errno of one sync of it whole
        for (auto& f : batch) {
            int err;
            if (f->replacementOnLocalDisk()) {
                const auto [it, first] = local.try_emplace(f->device());
                if (first)
                    it->second = f->syncReplacement(true);
                err = it->second;
            } else {
                err = f->syncReplacement(false);
            }
            f->putReplacementInPlace(err, &renamed);
            owed.removeOne(f->path());
        }
        renamed.sync();
        batch.clear();
    };
    for (const auto& [path, file] : files) {
        batch.push_back(std::make_unique<storeio::LockedFile>(path, true));
        batch.back()->writeReplacement(file.bytes);
        if (batch.size() >= kBatch)
            put();
    }
    put();
}

} // namespace

WriteResult Wrt_BB_Line(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                        const QString& Values)
{
    const std::optional<BBWrite> w = bbWrite(Year, MonthDay, JyoCD, RaceNum, Values);
    if (!w)
        return WriteResult::Refused;
    return writeStoreLine(w->path, w->line, bbKey(), w->merge);
}

void Del_BB_Files()
{
    // A folder gone (its disk pulled) has nothing to delete: told, not taken for done.
    storeprogress::checkAnchor(gDataDir);
    const auto counted = qScopeGuard([] { noteStoreChange(); });
    storeio::RenamedFolders removed;
    for (const QString& path : List_BB_Files())
        removeStoreFile(path, removed);
    removed.sync();
}

QStringList List_BB_Files()
{
    QStringList files = listStoreFiles(gDataDir + QStringLiteral("BB/"), QStringLiteral("*.*"), true);
    files.removeIf([](const QString& path) { return !isBBFile(path); });
    return files;
}

void BBLines::add(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                  const QString& Values)
{
    std::optional<BBWrite> w = bbWrite(Year, MonthDay, JyoCD, RaceNum, Values);
    if (!w)
        return;
    File& f = m_files[w->path];
    const QByteArray key = storeio::lineKey(w->line.constData(), w->line.size() - 2, bbKey());
    const int race = numfmt::strToIntDef(RaceNum, -1);
    const quint16 slot = race <= kRaces ? quint16(1u << (race - 1)) : 0;
    if (const auto it = f.lineAt.constFind(key); it != f.lineAt.constEnd()) {
        w->merge(f.bytes.constData() + *it * kLineLen, w->line);
        std::memcpy(f.bytes.data() + *it * kLineLen, w->line.constData(), size_t(kLineLen));
        f.raceSet[*it] |= slot;
    } else {
        f.lineAt.insert(key, f.raceSet.size());
        f.bytes += w->line;
        f.raceSet.append(slot);
    }
}

void BBLines::write() const
{
    for (const auto& [path, f] : m_files) {
        for (qsizetype i = 0; i < f.raceSet.size(); ++i)
            writeStoreLine(path, f.bytes.mid(i * kLineLen, kLineLen), bbKey(), keepSlotsBut(f.raceSet[i]));
    }
}

void BBLines::replace(const QStringList& earlier) const
{
    storeprogress::checkAnchor(gDataDir);
    if (earlier.isEmpty()) {
        // Nothing to keep: written as every pass writes them.
        write();
        return;
    }
    const auto counted = qScopeGuard([] { noteStoreChange(); });
    // What is not yet made anew: every new file, and every earlier one that has none.
    QStringList owed;
    for (const auto& file : m_files)
        owed << file.first;
    for (const QString& path : earlier) {
        if (!m_files.count(path))
            owed << path;
    }
    try {
        putInPlace(m_files, owed);
        // Last, once every new file is on the disk: a pass cut off before leaves them all.
        storeio::RenamedFolders removed;
        for (const QString& path : earlier) {
            if (!m_files.count(path)) {
                removeStoreFile(path, removed);
                owed.removeOne(path);
            }
        }
        removed.sync();
    } catch (const StoreError& e) {
        if (owed.isEmpty())
            throw; // every file made anew, only their removals' sync failed
        QStringList names;
        for (const QString& path : std::as_const(owed))
            names << path.mid(gDataDir.size());
        throw StoreError(e.path(),
                         e.cause() + QStringLiteral("。次の馬場データのファイルは再作成できず、以前のままです：")
                             + names.join(QStringLiteral("、")),
                         e.advice());
    }
}
