#include "store/babafile.h"

#include "platform/heldfolder.h"
#include "platform/numfmt.h"
#include "platform/sysreason.h"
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
        LayoutBuilder b("BB", 0, 108);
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
    // A stored line keeps every slot but the race's own two.
    MergeFn keepOtherSlots = [a, b, race, hasSlot](const char* stored, QByteArray& next) {
        for (int r = 0; r < kRaces; ++r) {
            if (hasSlot && r == race - 1)
                continue;
            for (const Field& half : {a, b})
                std::memcpy(next.data() + half.posAt(r) - 1, stored + half.posAt(r) - 1, kSlot);
        }
        return true;
    };
    return BBWrite{path, line, std::move(keepOtherSlots)};
}

const KeyFields& bbKey()
{
    static const KeyFields key = fieldsOf(BB_Layout(), {"Year", "MonthDay", "JyoCD"});
    return key;
}

bool isBBFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1String("BB")) && name.mid(7, 4) == QLatin1String(".sdt");
}

void removeStoreFile(const QString& path)
{
    const heldfolder::At at = heldfolder::at(path);
    if (::unlinkat(at.fd, at.c(), 0) != 0) {
        const int err = errno;
        storeprogress::checkGone(path, err);
        throw StoreError(path, QStringLiteral("削除できません（%1）").arg(sysReason(err)));
    }
}

// The files of `races` as writing them one by one into empty files leaves them.
std::map<QString, QByteArray> bbContents(const QList<BBRaceValues>& races)
{
    std::map<QString, QByteArray> files;
    std::map<QString, QHash<QByteArray, qsizetype>> lineAt;
    for (const BBRaceValues& r : races) {
        std::optional<BBWrite> w = bbWrite(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.Values);
        if (!w)
            continue;
        QByteArray& bytes = files[w->path];
        QHash<QByteArray, qsizetype>& at = lineAt[w->path];
        const QByteArray key = storeio::lineKey(w->line.constData(), w->line.size() - 2, bbKey());
        if (const auto it = at.constFind(key); it != at.constEnd()) {
            w->merge(bytes.constData() + *it, w->line);
            std::memcpy(bytes.data() + *it, w->line.constData(), size_t(w->line.size()));
        } else {
            at.insert(key, bytes.size());
            bytes += w->line;
        }
    }
    return files;
}

// Puts each new file in place of its earlier one, a batch at a time: the batch's new files written
// beside them and on the disk before any is renamed, so each file is either its earlier one or its
// new one whole. Paths are removed from `owed` as they are put in place.
void putInPlace(const std::map<QString, QByteArray>& files, QStringList& owed)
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
    for (const auto& [path, bytes] : files) {
        batch.push_back(std::make_unique<storeio::LockedFile>(path, true));
        batch.back()->writeReplacement(bytes);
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
    for (const QString& path : List_BB_Files())
        removeStoreFile(path);
}

QStringList List_BB_Files()
{
    QStringList files = listStoreFiles(gDataDir + QStringLiteral("BB/"), QStringLiteral("*.*"), true);
    files.removeIf([](const QString& path) { return !isBBFile(path); });
    return files;
}

void Replace_BB_Files(const QStringList& earlier, const QList<BBRaceValues>& races)
{
    storeprogress::checkAnchor(gDataDir);
    if (earlier.isEmpty()) {
        // Nothing to keep: written as every pass writes them.
        for (const BBRaceValues& r : races)
            Wrt_BB_Line(r.Year, r.MonthDay, r.JyoCD, r.RaceNum, r.Values);
        return;
    }
    const auto counted = qScopeGuard([] { noteStoreChange(); });
    const std::map<QString, QByteArray> files = bbContents(races);
    // What is not yet made anew: every new file, and every earlier one that has none.
    QStringList owed;
    for (const auto& file : files)
        owed << file.first;
    for (const QString& path : earlier) {
        if (!files.count(path))
            owed << path;
    }
    try {
        putInPlace(files, owed);
        for (const QString& path : earlier) {
            if (!files.count(path)) {
                removeStoreFile(path);
                owed.removeOne(path);
            }
        }
    } catch (const StoreError& e) {
        QStringList names;
        for (const QString& path : std::as_const(owed))
            names << path.mid(gDataDir.size());
        throw StoreError(e.path(), e.message()
                                       + QStringLiteral("\r\n次の馬場データのファイルは再作成できず、以前のままです：")
                                       + names.join(QStringLiteral("、")));
    }
}
