#pragma once
// A folder's files with their bytes, by path under the folder: two stores compared byte for byte,
// and a store written back as it was.
#include "store/progress.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <map>

using Tree = std::map<QString, QByteArray>;

inline Tree tree(const QString& root)
{
    Tree t;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
        t[p.mid(root.size())] = f.readAll();
    }
    return t;
}

// A store's record files alone, without the record of how far its registration got.
inline Tree recordsOnly(Tree t)
{
    t.erase(storeprogress::recordPath(QString()));
    return t;
}

inline void writeTree(const Tree& t, const QString& root)
{
    for (const auto& [name, bytes] : t) {
        QDir().mkpath(QFileInfo(root + name).path());
        QFile f(root + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
}

// The two stores hold the same files, byte for byte; each file that differs or is missing named.
inline void expectSameTree(const Tree& got, const Tree& want)
{
    EXPECT_TRUE(got == want);
    for (const auto& [name, bytes] : want) {
        const auto it = got.find(name);
        EXPECT_TRUE(it != got.end() && it->second == bytes) << name.toStdString();
    }
    for (const auto& [name, bytes] : got)
        EXPECT_TRUE(want.count(name)) << "a file too many: " << name.toStdString();
}
