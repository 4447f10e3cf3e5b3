// How ctest reads a test program's run through the suites' entries: a suite whose tests skipped
// and none failed is skipped; one that failed after a skip, or whose process failed on its way out
// after the tests, failed.
#include "support/temp_store.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(SkippedTests, ReportedByTheExitCode)
{
    TempDir work;
    ASSERT_TRUE(writeFileBytes(work.file(QStringLiteral("CTestTestfile.cmake")),
                               "include([==[" QV_SUITES_CMAKE "]==])\n"
                               "qv_add_suites(probe [==[" QV_HARNESS_PROBE "]==] [==[" +
                                   work.path().toUtf8() + "]==] [==[" QV_CMAKE_COMMAND "]==] " +
                                   QByteArray::number(QV_SKIP_EXIT_CODE) + ")\n"));
    QProcess ctest;
    ctest.setWorkingDirectory(work.path());
    ctest.start(QStringLiteral(QV_CTEST_COMMAND), {QStringLiteral("--timeout"), QStringLiteral("600")});
    ASSERT_TRUE(ctest.waitForFinished(-1));
    const QString out = QString::fromUtf8(ctest.readAll());

    // ctest's line for each entry: "1/4 Test #1: probe.Skips .......***Skipped   0.05 sec".
    QMap<QString, QString> verdicts;
    static const QRegularExpression line(QStringLiteral(R"(Test +#\d+: (\S+) .*(Passed|Failed|Skipped))"));
    for (auto it = line.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        verdicts.insert(m.captured(1), m.captured(2));
    }
    const struct {
        const char* entry;
        const char* verdict;
    } cases[] = {{"probe.Skips", "Skipped"},
                 {"probe.Passes", "Passed"},
                 {"probe.SkipsThenFails", "Failed"},
                 {"probe.SkipsThenFailsOnExit", "Failed"}};
    for (const auto& c : cases)
        EXPECT_EQ(verdicts.value(QString::fromLatin1(c.entry)).toStdString(), c.verdict) << c.entry;
    EXPECT_EQ(verdicts.size(), qsizetype(std::size(cases))) << out.toStdString();
}

} // namespace
