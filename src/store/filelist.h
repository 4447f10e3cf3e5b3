#pragma once
// File lister of the store and its callers.
#include <QString>
#include <QStringList>

// Empties List, then adds the full path of every file in Folder whose name matches Mask ("*" any
// run of characters, "?" one character, no case distinction; "*.*" or an empty mask matches every
// name). With Recursive, a sub-folder whose own name matches the mask is walked where it stands,
// depth first. Each folder's entries come sorted by name without regard to case, as the
// Windows file system lists them. A missing folder gives an empty list.
void Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive);
