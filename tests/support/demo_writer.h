#pragma once
// Another program writing the demo of a program folder: a child process holds the writer's lock.
#include "platform/demofeed.h"
#include "support/lock_holder.h"
#include "support/temp_store.h"

#include <QDir>
#include <QProcess>

#include <memory>

// Null when the lock could not be taken.
inline std::unique_ptr<LockHolder> anotherDemoWriter(const DemoFeedFiles& files)
{
    if (!writeFileBytes(files.lockFile(), ""))
        return nullptr;
    auto holder = std::make_unique<LockHolder>(files.lockFile(), -1);
    return holder->held() ? std::move(holder) : nullptr;
}

// Another generator at work on the demo of a program folder, as this computer knows it: where the
// writer's lock works it holds that lock and writes jvfeed.part/; where not, it is a live process
// of this computer that writes the part folder its number names.
class OtherDemoWriter {
public:
    OtherDemoWriter(const DemoFeedFiles& files, bool lockWorks) : m_files(files)
    {
        if (lockWorks) {
            m_holder = anotherDemoWriter(files);
            m_part = files.partDir();
        } else {
            m_process.start(QStringLiteral("sleep"), {QStringLiteral("100000")});
            if (m_process.waitForStarted(-1))
                m_part = files.ownPartDir(m_process.processId());
        }
        m_atWork = (m_holder || m_process.state() == QProcess::Running) && QDir().mkpath(m_part + "/RACE")
                   && writeFileBytes(m_part + "/RACE/RA_1.txt", "x");
    }
    bool atWork() const { return m_atWork; }
    const QString& part() const { return m_part; }
    // Ends it: having renamed its part to the feed and written the first day (2024/01/06), or
    // killed midway. False when that could not be done.
    bool end(bool written)
    {
        const bool done = !written
                          || (QDir().rename(m_part, m_files.feedDir()) && m_files.writeFirstDay(QDate(2024, 1, 6), nullptr));
        m_holder.reset();
        m_process.kill();
        m_process.waitForFinished(-1);
        return done;
    }

private:
    DemoFeedFiles m_files;
    std::unique_ptr<LockHolder> m_holder;
    QProcess m_process;
    QString m_part;
    bool m_atWork = false;
};
