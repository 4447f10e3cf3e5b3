#include "support/sync_fails.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_mutex;
std::string g_folder; // ends in "/"; empty: every sync as usual
int g_err = 0;
bool g_folders = false; // the folders' syncs fail, not the files'
std::atomic<int> g_refused{0};

// A rename watched: its target and the folder it went into.
struct Rename {
    std::string target;
    std::string dir;
    bool synced = false;
    bool written = false; // by a syncfs that flushed no disk cache: on the disk at the next flush
};
std::string g_watched; // ends in "/"; empty: none watched
std::vector<Rename> g_renames;
int g_folderSyncs = 0; // under g_watched

// The folder of a SyncsSkipped ("/"-ended; empty: none).
std::string g_skipped;

// The folder of an OtherFileSystem ("/"-ended; empty: none) and its kind.
std::string g_other;
long g_otherKind = 0;

// The files removed under g_unlinkWatched ("/"-ended; empty: none watched), with their folders,
// and whether that folder was synced since.
std::string g_unlinkWatched;
std::vector<Rename> g_unlinks;

// The renames or removals of files under g_callFolder ("/"-ended; empty: none) that fail, with
// g_callErr.
std::string g_callFolder;
CallsFail::Call g_call = CallsFail::Call::Rename;
int g_callErr = 0;
std::atomic<int> g_callsRefused{0};

template <typename Fn>
Fn library(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// The path fd was opened by; empty when it cannot be read.
std::string pathOf(int fd)
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

bool isFolder(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// A KilledAtCall's folder ("/"-ended; empty: none) and the calls under it still to go before the
// one that ends the process, under g_mutex.
std::string g_killFolder;
int g_killAfter = 0;

// Ends the process at the nth call under `folder` ("/"-ended) from now; an empty one: at none.
void killAfter(std::string folder, int n)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_killFolder = std::move(folder);
    g_killAfter = n;
}

bool countingCalls()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    return !g_killFolder.empty();
}

// A call on `path` went through: the one a KilledAtCall waits for ends the process.
void counted(const std::string& path)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_killFolder.empty() && withSlash(path).rfind(g_killFolder, 0) == 0 && --g_killAfter == 0)
        ::kill(::getpid(), SIGKILL);
}

// `path` with its links resolved (as given when it cannot be), without a "/" at the end.
std::string realPathOf(const QString& path)
{
    char r[PATH_MAX];
    const QByteArray p = QFile::encodeName(path);
    std::string s = ::realpath(p.constData(), r) ? std::string(r) : p.toStdString();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Whether the sync of fd is to fail: its errno, else 0.
int refusal(int fd)
{
    std::string folder;
    int err;
    bool folders;
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        folder = g_folder;
        err = g_err;
        folders = g_folders;
    }
    if (folder.empty())
        return 0;
    const std::string path = pathOf(fd);
    const bool under = !path.empty() && (folders ? withSlash(path) : path).rfind(folder, 0) == 0;
    if (!under || isFolder(fd) != folders)
        return 0;
    ++g_refused;
    return err;
}

// Whether `path` lies in the OtherFileSystem's folder. Under g_mutex.
bool inOther(const std::string& path)
{
    return !g_other.empty() && withSlash(path).rfind(g_other, 0) == 0;
}

// Whether `path` lies in the OtherFileSystem's folder of FUSE kind: there a folder's sync reaches
// no server, and the file system beneath logs a name with the file or folder synced under it
// (btrfs). Under g_mutex.
bool inFuse(const std::string& path)
{
    return g_otherKind == OtherFileSystem::Fuse && inOther(path);
}

// Whether `path` lies in the OtherFileSystem's folder of a local kind whose syncfs flushes no disk
// cache: there a syncfs writes everything to the device, which a power cut still takes back, and
// any sync of a file or folder flushes the device's cache. Under g_mutex.
bool inNoFlush(const std::string& path)
{
    return (g_otherKind == OtherFileSystem::Vfat || g_otherKind == OtherFileSystem::Exfat
            || g_otherKind == OtherFileSystem::Ntfs3)
        && inOther(path);
}

// Marks the changes of `list` that a sync of the folder `dir` put on the disk; all: a sync of the
// whole file system of `at`.
void markSynced(std::vector<Rename>& list, const std::string& dir, const struct stat& at, bool all)
{
    // A syncfs reaches no other file system's files, and none through them.
    if (all && inOther(dir))
        return;
    for (Rename& r : list) {
        struct stat st;
        if (all ? !inOther(r.dir) && ::stat(r.dir.c_str(), &st) == 0 && st.st_dev == at.st_dev : r.dir == dir)
            r.synced = true;
    }
}

// A sync of fd that went through: the renames into it and the removals from it, when it is a
// folder, are on the disk; all: those of every folder of fd's file system.
void synced(int fd, bool all)
{
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        if (g_watched.empty() && g_unlinkWatched.empty())
            return;
    }
    struct stat at;
    if (::fstat(fd, &at) != 0)
        return;
    const std::string path = pathOf(fd);
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (inNoFlush(path)) {
        for (std::vector<Rename>* list : {&g_renames, &g_unlinks}) {
            for (Rename& r : *list) {
                struct stat st;
                if (all && inOther(r.dir) && ::stat(r.dir.c_str(), &st) == 0 && st.st_dev == at.st_dev)
                    r.written = true;
                else if (!all && r.written)
                    r.synced = true;
            }
        }
        if (all) {
            g_folderSyncs += !g_watched.empty() && withSlash(path).rfind(g_watched, 0) == 0;
            return;
        }
    }
    if (!all && inFuse(path)) {
        // Only the renames onto what was synced, under its new name.
        for (Rename& r : g_renames)
            r.synced = r.synced || r.target == path;
        g_folderSyncs += S_ISDIR(at.st_mode) && !g_watched.empty() && withSlash(path).rfind(g_watched, 0) == 0;
        return;
    }
    if (!all && !S_ISDIR(at.st_mode))
        return;
    if (!g_watched.empty())
        g_folderSyncs += withSlash(path).rfind(g_watched, 0) == 0;
    markSynced(g_renames, path, at, all);
    markSynced(g_unlinks, path, at, all);
}

// The full path of `name` relative to dirfd, its folder's links resolved.
std::string fullPath(int dirfd, const char* name)
{
    std::string full = name;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        const std::string base = dirfd == AT_FDCWD ? std::string(::getcwd(cwd, sizeof cwd) ? cwd : "") : pathOf(dirfd);
        full = base + "/" + full;
    }
    const size_t slash = full.rfind('/');
    const std::string folder = slash == 0 ? "/" : full.substr(0, slash);
    char real[PATH_MAX];
    return (::realpath(folder.c_str(), real) ? std::string(real) : folder) + full.substr(slash);
}

// Notes in `into` the change of `name` (relative to dirfd) that went through, when it lies under
// `watched` (none: nothing is watched).
void noteChange(int dirfd, const char* name, const std::string& watched, std::vector<Rename>& into)
{
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        if (watched.empty())
            return;
    }
    const std::string full = fullPath(dirfd, name);
    const std::string dir = full.substr(0, std::max<size_t>(full.rfind('/'), 1));
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (withSlash(dir).rfind(watched, 0) == 0)
        into.push_back({full, dir, false});
}

// Notes the removal of `name` (relative to dirfd) that went through.
void unlinked(int dirfd, const char* name)
{
    noteChange(dirfd, name, g_unlinkWatched, g_unlinks);
    if (countingCalls())
        counted(fullPath(dirfd, name));
}

// What syncs wrote to a device: the bytes of files and the entries of folders, by inode.
struct Written {
    struct Entry {
        ino_t ino;
        bool folder;
    };
    std::map<ino_t, QByteArray> bytes;
    std::map<ino_t, std::map<std::string, Entry>> entries;
    std::map<ino_t, std::string> folders; // the path of each folder in `entries`
};

// What a PowerCut's device holds: the bytes of each file as last synced, the entries of each
// folder as last synced, and the pictures taken.
struct Disk : Written {
    std::string root; // ends in "/"
    std::string keys; // no "/" at the end
    dev_t dev = 0;
    ino_t rootIno = 0;
    // What a syncfs of the OtherFileSystem of a kind that flushes no disk cache wrote since the
    // last flush there.
    std::optional<Written> unflushed;
    int syncs = 0;
    std::vector<PowerCut::Picture> pictures;
    QStringList renamedUnsynced;
    // Inodes whose last name was removed or renamed over since their bytes were noted: a file
    // made on one of them holds nothing of the bytes noted.
    std::set<ino_t> freed;
    bool pictureRemovals = false;
};
std::unique_ptr<Disk> g_disk; // under g_mutex

QByteArray bytesAt(const std::string& path)
{
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each entry of the folder `path` but "." and "..", with its status (links not followed).
template <typename Fn>
void forEachEntry(const std::string& path, Fn&& fn)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st;
        if (name != "." && name != ".." && ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            fn(name, st);
    }
    ::closedir(dir);
}

// The folder `path` (inode ino) synced: its entries as they are now.
void folderSynced(Written& d, const std::string& path, ino_t ino)
{
    d.folders[ino] = path;
    std::map<std::string, Written::Entry>& in = d.entries[ino];
    in.clear();
    forEachEntry(path, [&in](const std::string& name, const struct stat& st) {
        in[name] = {st.st_ino, S_ISDIR(st.st_mode)};
    });
}

// The names leading from the device's root to `path` (a file's or a folder's) on the disk, as a
// file system that logs per file writes them with a sync of what they name: each folder's entry
// of the next, the other names of those inodes there dropped once gone (an older name of a rename).
void namesSynced(Disk& d, const std::string& path)
{
    std::string at = d.root;
    ino_t folder = d.rootIno;
    for (size_t from = d.root.size(); from < path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        from = slash + 1;
        struct stat st;
        if (name.empty() || ::lstat((at + name).c_str(), &st) != 0)
            return;
        std::map<std::string, Written::Entry>& in = d.entries[folder];
        for (auto e = in.begin(); e != in.end();) {
            struct stat now;
            if (e->first != name && e->second.ino == st.st_ino
                && (::lstat((at + e->first).c_str(), &now) != 0 || now.st_ino != st.st_ino))
                e = in.erase(e);
            else
                ++e;
        }
        in[name] = {st.st_ino, S_ISDIR(st.st_mode)};
        if (!S_ISDIR(st.st_mode))
            return;
        folder = st.st_ino;
        at += name + '/';
        d.folders[folder] = at;
    }
}

// Everything under the folder `path` written; with ownFileSystem none under the
// OtherFileSystem's folder (under g_mutex then), another file system.
void allWritten(Written& w, const std::string& path, ino_t ino, bool ownFileSystem)
{
    folderSynced(w, path, ino);
    const std::map<std::string, Written::Entry> in = w.entries[ino];
    for (const auto& [name, e] : in) {
        if (!e.folder)
            w.bytes[e.ino] = bytesAt(withSlash(path) + name);
        else if (!ownFileSystem || !inOther(withSlash(path) + name))
            allWritten(w, withSlash(path) + name, e.ino, ownFileSystem);
    }
}

// What `w` holds is on the disk.
void onTheDisk(Disk& d, Written&& w)
{
    for (auto& [ino, b] : w.bytes) {
        d.bytes[ino] = std::move(b);
        d.freed.erase(ino);
    }
    for (auto& [ino, in] : w.entries)
        d.entries[ino] = std::move(in);
    for (auto& [ino, path] : w.folders)
        d.folders[ino] = std::move(path);
}

// Everything under the folder `path` synced (see allWritten).
void allSynced(Disk& d, const std::string& path, ino_t ino, bool ownFileSystem)
{
    Written w;
    allWritten(w, path, ino, ownFileSystem);
    onTheDisk(d, std::move(w));
}

void heldUnder(const Disk& d, ino_t folder, const QString& prefix, PowerCut::Tree& out, QStringList* folders = nullptr)
{
    const auto in = d.entries.find(folder);
    if (in == d.entries.end())
        return;
    for (const auto& [name, e] : in->second) {
        const QString path = prefix + QFile::decodeName(QByteArray::fromStdString(name));
        if (e.folder) {
            if (folders)
                *folders << path + u'/';
            heldUnder(d, e.ino, path + u'/', out, folders);
        } else {
            const auto b = d.bytes.find(e.ino);
            out[path] = b == d.bytes.end() ? QByteArray() : b->second;
        }
    }
}

void stampsUnder(const std::string& path, const QString& prefix, PowerCut::Stamps& out)
{
    forEachEntry(path, [&](const std::string& name, const struct stat& st) {
        const QString at = prefix + QFile::decodeName(QByteArray::fromStdString(name));
        if (S_ISDIR(st.st_mode))
            stampsUnder(withSlash(path) + name, at + u'/', out);
        else
            out[at] = {qint64(st.st_size), qint64(st.st_ino), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec),
                       qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
    });
}

// The files under the folder `path` as they are named now, with their bytes as last synced.
void journaledUnder(const Disk& d, const std::string& path, const QString& prefix, PowerCut::Tree& out)
{
    forEachEntry(path, [&](const std::string& name, const struct stat& st) {
        const QString at = prefix + QFile::decodeName(QByteArray::fromStdString(name));
        if (S_ISDIR(st.st_mode)) {
            journaledUnder(d, withSlash(path) + name, at + u'/', out);
        } else {
            const auto b = d.bytes.find(st.st_ino);
            out[at] = b == d.bytes.end() || d.freed.count(st.st_ino) ? QByteArray() : b->second;
        }
    });
}

PowerCut::Picture pictureOf(const Disk& d)
{
    PowerCut::Picture p;
    heldUnder(d, d.rootIno, QString(), p.held, &p.folders);
    journaledUnder(d, d.root, QString(), p.journaled);
    stampsUnder(d.root, QString(), p.files);
    return p;
}

// A sync of fd that went through, seen by the PowerCut's device; all: of fd's file system.
void diskSynced(int fd, bool all)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_disk)
        return;
    Disk& d = *g_disk;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return;
    const std::string path = pathOf(fd);
    if (all) {
        if (st.st_dev != d.dev)
            return;
        ++d.syncs;
        if (!inOther(path) && !inOther(d.root)) {
            allSynced(d, d.root, d.rootIno, true);
        } else if (inNoFlush(path)) {
            // The OtherFileSystem's part of the device, written out and held until a flush.
            const std::string from = inOther(d.root) ? d.root : g_other;
            struct stat at;
            if (from.rfind(d.root, 0) == 0 && ::stat(from.c_str(), &at) == 0) {
                d.unflushed.emplace();
                allWritten(*d.unflushed, from, at.st_ino, false);
            }
        }
        return;
    }
    if (withSlash(path).rfind(d.root, 0) != 0)
        return;
    ++d.syncs;
    if (inNoFlush(path) && d.unflushed) {
        onTheDisk(d, std::move(*d.unflushed));
        d.unflushed.reset();
    }
    const bool fuse = inFuse(path);
    if (!S_ISDIR(st.st_mode)) {
        // A file system reuses an inode only once the entry that freed it is on the disk (its log
        // keeps the order): an entry still naming the inode is as it is now.
        for (auto& [folder, in] : d.entries) {
            for (auto e = in.begin(); e != in.end();) {
                struct stat now;
                if (e->second.ino != st.st_ino || e->second.folder) {
                    ++e;
                } else if (::lstat((withSlash(d.folders[folder]) + e->first).c_str(), &now) != 0) {
                    e = in.erase(e); // removed
                } else {
                    e->second.ino = now.st_ino;
                    ++e;
                }
            }
        }
        d.bytes[st.st_ino] = bytesAt("/proc/self/fd/" + std::to_string(fd));
        d.freed.erase(st.st_ino);
        if (fuse)
            namesSynced(d, path);
        return;
    }
    if (fuse)
        namesSynced(d, path);
    else
        folderSynced(d, path, st.st_ino);
    if (path == d.keys)
        d.pictures.push_back(pictureOf(d));
}

// While a PowerCut lives its model is the device: the syncs are noted, not made.
bool modelled()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    return g_disk != nullptr;
}

// Whether the sync of fd is one a SyncsSkipped does not make.
bool skipped(int fd)
{
    std::string folder;
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        folder = g_skipped;
    }
    return !folder.empty() && withSlash(pathOf(fd)).rfind(folder, 0) == 0;
}

using SyncFn = int (*)(int);

// The sync of fd by the C library's `real`, unless it is to fail; wholeFileSystem: real syncs
// all of fd's file system.
int syncWith(SyncFn real, int fd, bool wholeFileSystem = false)
{
    if (const int err = refusal(fd)) {
        errno = err;
        return -1;
    }
    const int got = modelled() || skipped(fd) ? 0 : real(fd);
    if (got == 0) {
        synced(fd, wholeFileSystem);
        diskSynced(fd, wholeFileSystem);
        if (countingCalls())
            counted(pathOf(fd));
    }
    return got;
}

std::string g_killAt; // under g_mutex: a rename onto it ends the process; empty: none

// Notes a rename into `to` (relative to dirfd) that went through; for the PowerCut's device, also
// one of a file whose bytes it does not hold.
void renamed(int dirfd, const char* to)
{
    noteChange(dirfd, to, g_watched, g_renames);
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        if (!g_killAt.empty() && fullPath(dirfd, to) == g_killAt)
            ::kill(::getpid(), SIGKILL);
    }
    if (countingCalls())
        counted(fullPath(dirfd, to));
    if (!modelled())
        return;
    const std::string full = fullPath(dirfd, to);
    struct stat st;
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_disk || withSlash(full).rfind(g_disk->root, 0) != 0 || ::stat(full.c_str(), &st) != 0)
        return;
    const auto held = g_disk->bytes.find(st.st_ino);
    const QByteArray now = bytesAt(full);
    if (held == g_disk->bytes.end() ? !now.isEmpty() : held->second != now)
        g_disk->renamedUnsynced << QString::fromStdString(full.substr(g_disk->root.size()));
}

// A file under the PowerCut's device about to lose a name, and its inode when that name is its
// last, which the change frees.
struct Unlinked {
    bool under = false;
    ino_t freed = 0;
};

Unlinked unlinkedBy(int dirfd, const char* name)
{
    if (!modelled())
        return {};
    struct stat st;
    if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
        return {};
    const std::string full = fullPath(dirfd, name);
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_disk || withSlash(full).rfind(g_disk->root, 0) != 0)
        return {};
    return {true, S_ISREG(st.st_mode) && st.st_nlink == 1 ? st.st_ino : 0};
}

// The name went; for a removal, a power cut right after it.
void nameGone(const Unlinked& u, bool removal)
{
    if (!u.under)
        return;
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_disk)
        return;
    if (u.freed)
        g_disk->freed.insert(u.freed);
    if (removal && g_disk->pictureRemovals)
        g_disk->pictures.push_back(pictureOf(*g_disk));
}

// Whether the call `call` of `name` (relative to dirfd) is to fail: its errno, else 0.
int callRefusal(CallsFail::Call call, int dirfd, const char* name)
{
    std::string folder;
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        if (g_callFolder.empty() || g_call != call)
            return 0;
        folder = g_callFolder;
    }
    if (fullPath(dirfd, name).rfind(folder, 0) != 0)
        return 0;
    ++g_callsRefused;
    return g_callErr;
}

// Fails with err: -1 and errno set.
int failWith(int err)
{
    errno = err;
    return -1;
}

// The folder of a ReadsFail ("/"-ended, its links resolved; empty: none), under g_mutex, and its
// errno; whether one lives, read at every read without the mutex.
std::string g_readFolder;
int g_readErr = 0;
std::atomic<bool> g_readsFail{false};
std::atomic<int> g_readsRefused{0};

// Whether the read of fd is to fail: its errno, else 0.
int readRefusal(int fd)
{
    if (!g_readsFail.load(std::memory_order_acquire))
        return 0;
    std::string folder;
    int err;
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        folder = g_readFolder;
        err = g_readErr;
    }
    const std::string path = pathOf(fd);
    if (folder.empty() || path.rfind(folder, 0) != 0 || isFolder(fd))
        return 0;
    ++g_readsRefused;
    return err;
}

} // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n)
{
    using ReadFn = ssize_t (*)(int, void*, size_t);
    static const ReadFn real = library<ReadFn>("read");
    if (const int err = readRefusal(fd))
        return failWith(err);
    return real(fd, buf, n);
}

extern "C" ssize_t pread(int fd, void* buf, size_t n, off_t off)
{
    using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
    static const PreadFn real = library<PreadFn>("pread");
    if (const int err = readRefusal(fd))
        return failWith(err);
    return real(fd, buf, n, off);
}

extern "C" int fdatasync(int fd)
{
    static const SyncFn real = library<SyncFn>("fdatasync");
    return syncWith(real, fd);
}

extern "C" int fsync(int fd)
{
    static const SyncFn real = library<SyncFn>("fsync");
    return syncWith(real, fd);
}

extern "C" int syncfs(int fd)
{
    static const SyncFn real = library<SyncFn>("syncfs");
    return syncWith(real, fd, true);
}

long otherFileSystemKind(int fd)
{
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        if (g_other.empty())
            return 0;
    }
    const std::string path = pathOf(fd);
    const std::lock_guard<std::mutex> guard(g_mutex);
    return inOther(path) ? g_otherKind : 0;
}

extern "C" int rename(const char* from, const char* to)
{
    using Fn = int (*)(const char*, const char*);
    static const Fn real = library<Fn>("rename");
    if (const int err = callRefusal(CallsFail::Call::Rename, AT_FDCWD, from))
        return failWith(err);
    const Unlinked over = unlinkedBy(AT_FDCWD, to);
    const int got = real(from, to);
    if (got == 0) {
        nameGone(over, false);
        renamed(AT_FDCWD, to);
    }
    return got;
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    using Fn = int (*)(int, const char*, int, const char*);
    static const Fn real = library<Fn>("renameat");
    if (const int err = callRefusal(CallsFail::Call::Rename, fromDir, from))
        return failWith(err);
    const Unlinked over = unlinkedBy(toDir, to);
    const int got = real(fromDir, from, toDir, to);
    if (got == 0) {
        nameGone(over, false);
        renamed(toDir, to);
    }
    return got;
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    using Fn = int (*)(int, const char*, int, const char*, unsigned int);
    static const Fn real = library<Fn>("renameat2");
    if (const int err = callRefusal(CallsFail::Call::Rename, fromDir, from))
        return failWith(err);
    const Unlinked over = flags & RENAME_EXCHANGE ? Unlinked() : unlinkedBy(toDir, to);
    const int got = real(fromDir, from, toDir, to, flags);
    if (got == 0) {
        nameGone(over, false);
        renamed(toDir, to);
    }
    return got;
}

extern "C" int unlink(const char* name)
{
    using Fn = int (*)(const char*);
    static const Fn real = library<Fn>("unlink");
    if (const int err = callRefusal(CallsFail::Call::Unlink, AT_FDCWD, name))
        return failWith(err);
    const Unlinked gone = unlinkedBy(AT_FDCWD, name);
    const int got = real(name);
    if (got == 0) {
        unlinked(AT_FDCWD, name);
        nameGone(gone, true);
    }
    return got;
}

extern "C" int unlinkat(int dirfd, const char* name, int flags)
{
    using Fn = int (*)(int, const char*, int);
    static const Fn real = library<Fn>("unlinkat");
    if (const int err = callRefusal(CallsFail::Call::Unlink, dirfd, name))
        return failWith(err);
    const Unlinked gone = flags & AT_REMOVEDIR ? Unlinked() : unlinkedBy(dirfd, name);
    const int got = real(dirfd, name, flags);
    if (got == 0 && !(flags & AT_REMOVEDIR)) {
        unlinked(dirfd, name);
        nameGone(gone, true);
    }
    return got;
}

SyncFails::SyncFails(const QString& folder, int err, What what)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_folder = withSlash(QFile::encodeName(folder).toStdString());
    g_err = err;
    g_folders = what == What::Folders;
    g_refused = 0;
}

SyncFails::~SyncFails()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_folder.clear();
}

int SyncFails::refused() const
{
    return g_refused.load();
}

ReadsFail::ReadsFail(const QString& folder, int err)
{
    const std::string failing = withSlash(realPathOf(folder));
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_readFolder = failing;
    g_readErr = err;
    g_readsRefused = 0;
    g_readsFail = true;
}

ReadsFail::~ReadsFail()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_readsFail = false;
    g_readFolder.clear();
}

int ReadsFail::refused() const
{
    return g_readsRefused.load();
}

CallsFail::CallsFail(const QString& folder, Call call, int err)
{
    const std::string failing = withSlash(realPathOf(folder));
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_callFolder = failing;
    g_call = call;
    g_callErr = err;
    g_callsRefused = 0;
}

CallsFail::~CallsFail()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_callFolder.clear();
}

int CallsFail::refused() const
{
    return g_callsRefused.load();
}

RenamesWatched::RenamesWatched(const QString& folder)
{
    const std::string watched = withSlash(realPathOf(folder));
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_watched = watched;
    g_renames.clear();
    g_folderSyncs = 0;
}

RenamesWatched::~RenamesWatched()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_watched.clear();
    g_renames.clear();
}

QStringList RenamesWatched::renamed() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    QStringList out;
    for (const Rename& r : g_renames)
        out << QFile::decodeName(QByteArray::fromStdString(r.target));
    return out;
}

QStringList RenamesWatched::unsynced() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    QStringList out;
    for (const Rename& r : g_renames)
        if (!r.synced)
            out << QFile::decodeName(QByteArray::fromStdString(r.target));
    return out;
}

int RenamesWatched::folderSyncs() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    return g_folderSyncs;
}

UnlinksWatched::UnlinksWatched(const QString& folder)
{
    const std::string watched = withSlash(realPathOf(folder));
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_unlinkWatched = watched;
    g_unlinks.clear();
}

UnlinksWatched::~UnlinksWatched()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_unlinkWatched.clear();
    g_unlinks.clear();
}

QStringList UnlinksWatched::unsynced() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    QStringList out;
    for (const Rename& u : g_unlinks)
        if (!u.synced)
            out << QFile::decodeName(QByteArray::fromStdString(u.target));
    return out;
}

KilledAtRename::KilledAtRename(const QString& target)
{
    const QString absolute = QFileInfo(target).absoluteFilePath();
    const std::string full = realPathOf(QFileInfo(absolute).path()) + '/' + QFile::encodeName(QFileInfo(absolute).fileName()).toStdString();
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_killAt = full;
}

KilledAtRename::~KilledAtRename()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_killAt.clear();
}

KilledAtCall::KilledAtCall(const QString& folder, int n)
{
    killAfter(withSlash(realPathOf(folder)), n);
}

KilledAtCall::~KilledAtCall()
{
    killAfter({}, 0);
}

PowerCut::PowerCut(const QString& folder, const QString& keys)
{
    auto d = std::make_unique<Disk>();
    d->root = withSlash(realPathOf(folder));
    d->keys = realPathOf(keys);
    struct stat st;
    if (::stat(d->root.c_str(), &st) == 0) {
        d->dev = st.st_dev;
        d->rootIno = st.st_ino;
    }
    allSynced(*d, d->root, d->rootIno, false); // what was there before is on the disk
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_disk = std::move(d);
}

PowerCut::~PowerCut()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_disk.reset();
}

PowerCut::Tree PowerCut::held() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    Tree t;
    heldUnder(*g_disk, g_disk->rootIno, QString(), t);
    return t;
}

PowerCut::Tree PowerCut::journaled() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    Tree t;
    journaledUnder(*g_disk, g_disk->root, QString(), t);
    return t;
}

void PowerCut::pictureEachRemoval()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_disk->pictureRemovals = true;
}

QStringList PowerCut::renamedUnsynced() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    return g_disk->renamedUnsynced;
}

int PowerCut::syncs() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    return g_disk->syncs;
}

std::vector<PowerCut::Picture> PowerCut::pictures() const
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    return g_disk->pictures;
}

SyncsSkipped::SyncsSkipped(const QString& folder)
{
    const std::string skipped = withSlash(realPathOf(folder));
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_skipped = skipped;
}

SyncsSkipped::~SyncsSkipped()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_skipped.clear();
}

OtherFileSystem::OtherFileSystem(const QString& folder, long kind)
{
    const std::string other = withSlash(realPathOf(folder));
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_other = other;
    g_otherKind = kind;
}

OtherFileSystem::~OtherFileSystem()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_other.clear();
}
