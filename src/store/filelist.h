#pragma once
// File lister of the store and its callers.
#include <QString>
#include <QStringList>

#include <functional>

// Empties List, then adds the full path of every file in Folder whose name matches Mask ("*" any
// run of characters, "?" one character, no case distinction; "*.*" or an empty mask matches every
// name). With Recursive, a sub-folder whose own name matches the mask is walked where it stands,
// depth first. Each folder's entries come sorted by name without regard to case, as the
// Windows file system lists them. A missing folder gives an empty list, and so does one that
// cannot be read: for windows that only show what they list.
void Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive);

// A folder that could not be opened or read, and the errno of its failure.
struct ListFailure {
    QString folder;
    int err = 0;
};
// Get_FileList that tells a folder (Folder or a sub-folder it walks) that cannot be opened or read,
// for anything but its not being there: false, with that folder in Failure and List holding what
// came before it. A link on the folder's path that leads nowhere (a record folder put on a disk
// that is not there), and an empty folder where a disk is not mounted (a mount point the file
// system table names with nothing mounted, or, reached through a link, one this user may not
// write to), cannot be read either (kDanglingLink, kNotMounted, kEmptyMountPoint). An entry that
// is a link leading nowhere is told the same way (Failure names it), and the walk goes on with
// it as a file.
bool Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive,
                  ListFailure& Failure);
// The list of a pass that writes from it: a folder that cannot be opened or read throws StoreError
// naming it with the reason (a data folder gone: storeprogress::checkGone's text).
QStringList listStoreFiles(const QString& Folder, const QString& Mask, bool Recursive);

// For tests: a folder whose reading ends with fault(folder) != 0 fails with that errno, as a disk
// that stops answering fails a read of its folder's entries. Empty: none.
using ListFault = std::function<int(const QString& folder)>;
void setListFault(ListFault fault);
