#pragma once
// The data folder gDataDir taken from under a run, as a disk pulled (a lazy unmount) leaves its
// path, and put back.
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

    // Moves the folder aside; false when it could not.
    bool pull()
    {
        m_pulled = m_pulled || QDir().rename(m_folder, m_away);
        return m_pulled;
    }
    // Moves the folder aside and leaves a copy of its files at the path: another store there.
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
    // Removes whatever stands at the path now and moves the folder back.
    bool back()
    {
        if (!m_pulled)
            return true;
        QDir(m_folder).removeRecursively();
        m_pulled = !QDir().rename(m_away, m_folder);
        return !m_pulled;
    }
    const QString& folder() const { return m_folder; }
    const QString& away() const { return m_away; }

    // The reason the store gives for the anchored gDataDir gone from its path (empty when none is
    // anchored): the folder moved aside a moment to see it.
    static QString goneReason()
    {
        DataFolderAway a;
        if (!a.pull())
            return QString();
        try {
            storeprogress::checkAnchor(gDataDir);
        } catch (const StoreError& e) {
            return e.message();
        }
        return QString();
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
};
