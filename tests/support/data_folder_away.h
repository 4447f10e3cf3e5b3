#pragma once
// The data folder gDataDir gone from under a run, as a disk pulled leaves it (the folder the
// program holds no longer there), and a copy of it put back at its path.
#include "platform/heldfolder.h"
#include "store/globals.h"
#include "store/progress.h"
#include "store/storeerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

class DataFolderAway {
public:
    DataFolderAway() : m_folder(gDataDir.chopped(1)), m_away(m_folder + QStringLiteral(".away")) {}
    ~DataFolderAway() { back(); }
    DataFolderAway(const DataFolderAway&) = delete;
    DataFolderAway& operator=(const DataFolderAway&) = delete;

    // Keeps a copy of the folder aside and removes the folder; false when it could not.
    bool pull()
    {
        if (m_pulled)
            return true;
        m_anchored = !heldfolder::dir().isEmpty();
        m_pulled = copyTree(m_folder, m_away) && QDir(m_folder).removeRecursively();
        return m_pulled;
    }
    // Removes the folder and leaves a copy of its files at the path: another store there.
    bool pullLeavingCopy()
    {
        const QMap<QString, QByteArray> files = filesUnder(m_folder);
        if (!pull())
            return false;
        for (auto f = files.cbegin(); f != files.cend(); ++f) {
            QFile out(m_folder + u'/' + f.key());
            if (!QDir().mkpath(QFileInfo(out.fileName()).path()) || !out.open(QIODevice::WriteOnly)
                || out.write(f.value()) != f.value().size())
                return false;
        }
        return true;
    }
    // Removes whatever stands at the path now and puts the copy back, held again as the start
    // holds it.
    bool back()
    {
        if (!m_pulled)
            return true;
        QDir(m_folder).removeRecursively();
        m_pulled = !QDir().rename(m_away, m_folder);
        if (!m_pulled && m_anchored)
            storeprogress::anchor(gDataDir);
        return !m_pulled;
    }
    const QString& folder() const { return m_folder; }
    const QString& away() const { return m_away; }

    // The reason the store gives for the anchored gDataDir gone (empty when none is anchored): the
    // folder taken away a moment to see it. Without the advice that follows where an error met in
    // the folder told it gone.
    static QString goneReason()
    {
        DataFolderAway a;
        if (!a.pull())
            return QString();
        try {
            storeprogress::checkAnchor(gDataDir);
        } catch (const StoreError& e) {
            return e.cause();
        }
        return QString();
    }

    // Copies the folder `from` with its folders and files to `to`, which must not be there.
    static bool copyTree(const QString& from, const QString& to)
    {
        if (!QDir().mkpath(to))
            return false;
        QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + u'/' + QDir(from).relativeFilePath(path);
            if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
                return false;
        }
        return true;
    }

    // Every file under dir with its bytes, by its path relative to dir.
    static QMap<QString, QByteArray> filesUnder(const QString& dir)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            files[QDir(dir).relativeFilePath(f.fileName())] = f.open(QIODevice::ReadOnly) ? f.readAll() : "unreadable";
        }
        return files;
    }

private:
    QString m_folder;
    QString m_away;
    bool m_pulled = false;
    bool m_anchored = false; // the folder was held when taken away
};
