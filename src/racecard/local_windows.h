#pragma once
// The top window's openers of the meeting-date list and of the local names editor and local data
// download, and the box these dialogs show for files they could not read.
#include <QStringList>

class QWidget;

// Registers "TfrmDtList", "TfrChiHkn" and "TfrChDtWd" with the top window's openers.
void registerLocalWindows();

// An error box naming the store or names files that could not be read and were skipped; nothing
// when files is empty.
void unreadableFilesBox(QWidget* parent, const QStringList& files);
