// Files handed to the desktop's opener: the path goes to it as its one argument, as it is, and its
// exit status says whether the file opened; no opener, or one killed, opened nothing.
#include "platform/fileopen.h"
#include "support/stand_in_opener.h"

#include <QEventLoop>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// What openInDesktop answers for path, once the opener has answered.
bool openerAnswer(const QString& path)
{
    std::optional<bool> answer;
    QEventLoop loop;
    openInDesktop(path, [&](bool opened) {
        answer = opened;
        loop.quit();
    });
    if (!answer)
        loop.exec();
    return answer.value_or(false);
}

TEST(FileOpen, TheOpenersExitStatusSaysWhetherTheFileOpened)
{
    const struct {
        const char* what;
        StandInOpener::End end;
        bool opened;
    } cases[] = {
        {"opened", {0}, true},
        {"no program for the file", {3}, false},
        {"the program failed", {4}, false},
        {"killed", {std::nullopt, SIGKILL}, false},
        {"no opener", {}, false},
    };
    TempDir dir;
    // Letters a shell would take for its own stay the file's.
    const QString path = dir.file(QStringLiteral("出馬表 1 $(touch x); 'a'.html"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInOpener opener(c.end);
        EXPECT_EQ(openerAnswer(path), c.opened);
        const bool ran = c.end.exitCode || c.end.signal;
        EXPECT_EQ(opener.arguments().join(u'\n').toStdString(), ran ? path.toStdString() : std::string());
    }
}

} // namespace
