#pragma once
// What the system's tables say of mount points: the file system table (/etc/fstab: where the
// user's disks are meant to be mounted) and /proc/self/mountinfo (what is mounted now). Paths are
// compared as the system resolves them (links followed where the folder is there).
#include <QString>

namespace mounts {

// A file system mounted now.
struct Mount {
    QString point;  // where it is mounted ("/" for the system's root)
    QString source; // what is mounted there (a device, a share)
};

// The deepest mount point the file system table names at or above the folder `dir`, other than
// "/"; empty when none.
QString plannedPointOf(const QString& dir);
// Whether a file system is mounted at `point` now.
bool isMounted(const QString& point);
// The mount that holds the folder `dir` now (the deepest mounted point at or above it); an empty
// point when the table cannot be read.
Mount holderOf(const QString& dir);
// The file system table's path, as the user knows it.
QString plannedTable();

// For tests: reads these files in place of the system's tables (empty: the system's).
void setTables(const QString& fstab, const QString& mountinfo);

} // namespace mounts
