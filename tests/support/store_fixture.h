/*
 * SetUp points the global gDataDir at a data folder inside each test's own TempDir, so every test
 * starts from a fresh folder.
 */
#pragma once
// A store in a temporary folder: gDataDir points at it and its record folders exist.
#include "store/globals.h"
#include "store/paths.h"
#include "temp_store.h"

#include <QFile>
#include <gtest/gtest.h>

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gDataDir = tmp.path() + QStringLiteral("data/");
        makeRecordFolders(gDataDir);
    }
    QString dataPath(const QString& rel) const { return gDataDir + rel; }
    // A missing or unreadable file gives an empty array, the same as an empty file.
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString& path, const QByteArray& b)
    {
        QFile f(path);
        // ASSERT_TRUE returns only from this helper, so the calling test keeps running after a
        // failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

    TempDir tmp;
};
