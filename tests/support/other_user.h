#pragma once
// Folders whose rights matter: the tests run as root, whom no file mode stops, so such a test
// runs the program as another user in a child process.
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes this process another user (nobody) when it is root: file modes then hold for it. Its
// runtime folder is made in `through`, the test's own folder (see openToOthers), so that it goes
// with the test. False when that fails.
inline bool becomeOtherUser(const QString& through)
{
    if (::geteuid() != 0)
        return true; // modes hold already
    constexpr uid_t kNobody = 65534;
    const QByteArray runtime = QFile::encodeName(through) + "/runtime-of-another";
    return (::mkdir(runtime.constData(), 0700) == 0 || errno == EEXIST)
        && ::chown(runtime.constData(), kNobody, kNobody) == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0
        && ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1) == 0;
}

// Gives `folder` the mode `mode` and lets every user pass through `through`, the test's own
// folder that holds it, so that another user reaches it. False on failure.
inline bool openToOthers(const QString& through, const QString& folder, mode_t mode)
{
    return ::chmod(QFile::encodeName(through).constData(), 0711) == 0
        && ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
}
