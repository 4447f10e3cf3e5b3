#pragma once
// The reasons a file operation fails, in the words the program shows its user.
#include <QString>

// The Japanese text for the system error `err` (an errno value): permission, read-only, disk
// full, file too large, name too long, not found, I/O error and the rest a save can meet; a code
// without a text of its own gives its number.
QString sysReason(int err);

// Not an errno: what is at a file's name is neither a regular file nor a folder (a FIFO, a
// device), which is refused rather than read and waited on. sysReason words it.
constexpr int kNotRegularFile = 0x10001;
// Not errnos either: a symbolic link at a file's name that leads nowhere, that leads out of the
// data folder, or any link where a save does not write through one. Refused, never followed to
// make or write a file.
constexpr int kDanglingLink = 0x10002;
constexpr int kLinkOutside = 0x10003;
constexpr int kLinkAtName = 0x10004;
// A symbolic link at a store file's name that leads to a file of the data folder that is no store
// file of the kind of its name (the record of progress, a lock, a picture): refused.
constexpr int kLinkNotStoreFile = 0x10011;
// Not errnos either: an empty folder where a disk is not mounted, which a pass cannot read. The
// file system table names it as where a disk is mounted and nothing is mounted there; or, reached
// through a link, this user may not write to it, as a mount point is not.
constexpr int kNotMounted = 0x10012;
constexpr int kEmptyMountPoint = 0x10013;

// The reason given when another program keeps a file locked while it saves it.
QString heldLockReason();
