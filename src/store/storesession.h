#pragma once
// The write session of a run that writes many records (a registration): while a
// StoreWriteSession lives on a thread, the store's writers and lookups on that thread keep the
// files they touch open and locked, and their keys indexed, instead of opening, reading and
// scanning a file for every record. Nothing else changes: the same lines are written at the same
// places, with the same merge rules and errors.
#include <QString>

#include <functional>
#include <memory>

namespace storeio {
class Session;
}

class StoreWriteSession {
public:
    // Told of each store file rewritten without its broken lines (for the run's log).
    using RepairNotice = std::function<void(const QString& path)>;
    static constexpr int DefaultOpenFiles = 256;

    // Opens a session on this thread. Inside another session, or while sessions are disabled,
    // the guard does nothing. At most maxOpenFiles files stay open (0: the configured number);
    // the least recently used is closed first.
    explicit StoreWriteSession(RepairNotice notice = RepairNotice(), int maxOpenFiles = 0);
    // Closes every file of the session.
    ~StoreWriteSession();
    StoreWriteSession(const StoreWriteSession&) = delete;
    StoreWriteSession& operator=(const StoreWriteSession&) = delete;

    // Files the session holds open now (0 for a guard that does nothing).
    int openFiles() const;

    // For tests and the benchmark: with enabled false later guards do nothing, so a run can be
    // compared with and without a session; maxOpenFiles is the cap of later guards that take the
    // configured number.
    static void configure(bool enabled, int maxOpenFiles = DefaultOpenFiles);

private:
    std::unique_ptr<storeio::Session> m_session;
};
