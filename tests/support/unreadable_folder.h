#pragma once
// A folder of a test's store made to fail its listing, in one of the ways a disk, a share or the
// user's rights make it fail, and put back as it was at the end of its scope.
#include "platform/mounts.h"
#include "platform/sysreason.h"
#include "store/filelist.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

enum class Unreadable {
    ReadFails,    // the reading of its entries fails (EIO unless told), as on a disk that stops answering
    NotAFolder,   // a file at its name (ENOTDIR): works for root too
    NoPermission, // no rights to read it (EACCES): has no effect for root
    // Put on a disk of its own through a link at its name, that disk not there:
    LinkToNothing,    // the link leads nowhere, the disk's folder gone with it (kDanglingLink)
    LinkToUnmounted,  // the link leads to the empty mount point the file system table names for it,
                      // nothing mounted there (kNotMounted)
    LinkToMountPoint, // the link leads to an empty folder this user may not write, as a mount point
                      // with nothing mounted (kEmptyMountPoint): has no effect for root
};

// Ways of a folder put on a disk of its own through a link.
inline bool throughLink(Unreadable how)
{
    return how == Unreadable::LinkToNothing || how == Unreadable::LinkToUnmounted || how == Unreadable::LinkToMountPoint;
}

// Ways that rights do not bind root: no failure to meet there.
inline bool onlyForUsers(Unreadable how)
{
    return how == Unreadable::NoPermission || how == Unreadable::LinkToMountPoint;
}

class UnreadableFolder {
public:
    // folder: a path ending in "/", as the lister names the folders it walks.
    UnreadableFolder(const QString& folder, Unreadable how, int readErr = EIO) : m_folder(folder), m_how(how)
    {
        const QString bare = folder.chopped(1);
        switch (how) {
        case Unreadable::ReadFails:
            setListFault([folder, readErr](const QString& f) { return f == folder ? readErr : 0; });
            m_err = readErr;
            break;
        case Unreadable::NotAFolder: {
            QFile file(bare);
            if (QDir().rename(bare, bare + QStringLiteral(".aside")) && file.open(QIODevice::WriteOnly))
                m_err = ENOTDIR;
            break;
        }
        case Unreadable::NoPermission:
            if (::chmod(QFile::encodeName(bare).constData(), 0) == 0) {
                DIR* d = ::opendir(QFile::encodeName(bare).constData());
                if (d)
                    ::closedir(d);
                else
                    m_err = EACCES;
            }
            break;
        case Unreadable::LinkToNothing:
            if (QDir().rename(bare, aside()) && QFile::link(point(), bare))
                m_err = kDanglingLink;
            break;
        case Unreadable::LinkToUnmounted:
        case Unreadable::LinkToMountPoint: {
            if (!QDir().rename(bare, aside()) || !QDir().mkdir(point()) || !QFile::link(point(), bare))
                break;
            if (how == Unreadable::LinkToMountPoint) {
                ::chmod(QFile::encodeName(point()).constData(), 0555);
                if (::access(QFile::encodeName(point()).constData(), W_OK) != 0)
                    m_err = kEmptyMountPoint;
                break;
            }
            QFile fstab(m_away.file(QStringLiteral("fstab"))), mountinfo(m_away.file(QStringLiteral("mountinfo")));
            if (fstab.open(QIODevice::WriteOnly) && mountinfo.open(QIODevice::WriteOnly)) {
                fstab.write("LABEL=STICK " + QFile::encodeName(point()) + " ext4 noauto,user 0 0\n");
                mountinfo.write("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n");
                mounts::setTables(fstab.fileName(), mountinfo.fileName());
                m_err = kNotMounted;
            }
            break;
        }
        }
    }
    ~UnreadableFolder()
    {
        const QString bare = m_folder.chopped(1);
        switch (m_how) {
        case Unreadable::ReadFails: setListFault({}); break;
        case Unreadable::NotAFolder:
            QFile::remove(bare);
            QDir().rename(bare + QStringLiteral(".aside"), bare);
            break;
        case Unreadable::NoPermission: ::chmod(QFile::encodeName(bare).constData(), 0755); break;
        case Unreadable::LinkToNothing:
        case Unreadable::LinkToUnmounted:
        case Unreadable::LinkToMountPoint:
            mounts::setTables(QString(), QString());
            ::chmod(QFile::encodeName(point()).constData(), 0755);
            QFile::remove(bare);
            QDir().rename(aside(), bare);
            break;
        }
    }
    UnreadableFolder(const UnreadableFolder&) = delete;
    UnreadableFolder& operator=(const UnreadableFolder&) = delete;

    // The errno a listing meets, or 0 where this way does not work here (no rights, as root).
    int err() const { return m_err; }
    // The path the lister names: a link that leads nowhere by its own name, any other folder
    // "/"-ended.
    QString named() const { return m_how == Unreadable::LinkToNothing ? m_folder.chopped(1) : m_folder; }

private:
    // Out of the store, so that no pass reads it: the folder put aside, and where the link leads
    // (the disk's folder).
    QString aside() const { return m_away.file(QStringLiteral("aside")); }
    QString point() const { return m_away.file(QStringLiteral("disk")); }

    TempDir m_away;

    QString m_folder;
    Unreadable m_how;
    int m_err = 0;
};
