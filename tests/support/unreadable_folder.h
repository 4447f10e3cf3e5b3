#pragma once
// A folder of a test's store made to fail its listing, in one of the ways a disk, a share or the
// user's rights make it fail, and put back as it was at the end of its scope.
#include "store/filelist.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

enum class Unreadable {
    ReadFails,    // the reading of its entries fails (EIO unless told), as on a disk that stops answering
    NotAFolder,   // a file at its name (ENOTDIR): works for root too
    NoPermission, // no rights to read it (EACCES): has no effect for root
};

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
        }
    }
    UnreadableFolder(const UnreadableFolder&) = delete;
    UnreadableFolder& operator=(const UnreadableFolder&) = delete;

    // The errno a listing meets, or 0 where this way does not work here (no rights, as root).
    int err() const { return m_err; }

private:
    QString m_folder;
    Unreadable m_how;
    int m_err = 0;
};
