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

// The reason given when another program keeps a file locked while it saves it.
QString heldLockReason();
