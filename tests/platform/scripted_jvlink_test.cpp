/*
 * Exercises ScriptedJVLink, which answers each call from lists filled in beforehand and records
 * every call with its arguments in calls. The final check compares that whole call order.
 */
#include "support/scripted_jvlink.h"
#include "support/temp_store.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedJVLink, AnswersEachCallFromItsScriptAndLogsIt)
{
    TempDir dir;
    ScriptedJVLink jv;
    // One open holds its return code, read count, download count and last file timestamp, in the
    // order the JVOpen checks below read them back.
    jv.opens = {{0, 2, 1, QStringLiteral("20240106093000")}};
    jv.reads = {ScriptedJVLink::code(TJVLink::Downloading),
                ScriptedJVLink::record("RA1\r\n", QStringLiteral("f1"), QStringLiteral("20240105000000")),
                ScriptedJVLink::code(TJVLink::NoData, QStringLiteral("f1"))};
    // Scripted codes are used once each: after -201 is spent, the second JVClose falls back to 0.
    jv.codes[QStringLiteral("JVClose")] = {-201};
    jv.fukuWrites = {"BM"};
    jv.codes[QStringLiteral("JVFukuFile")] = {TJVLink::NoData};

    int readcount = 0, downloadcount = 0;
    QString last;
    EXPECT_EQ(jv.JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last), 0);
    EXPECT_EQ(readcount, 2);
    EXPECT_EQ(downloadcount, 1);
    EXPECT_EQ(last, QStringLiteral("20240106093000"));

    QByteArray buff;
    int size = 0;
    QString file;
    EXPECT_EQ(jv.JVRead(buff, size, file), TJVLink::Downloading);
    // A record read returns its byte length, 5 for "RA1\r\n", and fills buff.
    EXPECT_EQ(jv.JVRead(buff, size, file), 5);
    EXPECT_EQ(buff, "RA1\r\n");
    EXPECT_EQ(jv.JVRead(buff, size, file), TJVLink::NoData);
    EXPECT_EQ(file, QStringLiteral("f1"));
    EXPECT_TRUE(buff.isEmpty());
    // The timestamp set by the record outlives the following code entry, which only names the file
    // and clears buff.
    EXPECT_EQ(jv.m_CurrentFileTimeStamp(), QStringLiteral("20240105000000"));
    EXPECT_EQ(jv.JVRead(buff, size, file), 0); // script exhausted: all read
    EXPECT_EQ(jv.JVClose(), -201);
    EXPECT_EQ(jv.JVClose(), 0);

    const QString bmp = dir.file(QStringLiteral("FK1.bmp"));
    EXPECT_EQ(jv.JVFukuFile(QStringLiteral("青"), bmp), TJVLink::NoData);
    QFile f(bmp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "BM");

    EXPECT_EQ(jv.calls, (QStringList{QStringLiteral("JVOpen RACE 20240101000000 4"), QStringLiteral("JVRead"),
                                     QStringLiteral("JVRead"), QStringLiteral("JVRead"), QStringLiteral("JVRead"),
                                     QStringLiteral("JVClose"), QStringLiteral("JVClose"),
                                     QStringLiteral("JVFukuFile 青 ") + bmp}));
}

} // namespace
