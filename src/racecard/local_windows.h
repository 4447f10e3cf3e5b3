#pragma once
// The top window's openers of the meeting-date list and of the local names editor and local data
// download, and the box these dialogs show for files they could not read.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <utility>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

// Registers "TfrmDtList", "TfrChiHkn" and "TfrChDtWd" with the top window's openers.
void registerLocalWindows();

// An error box naming the store or names files that could not be read and were skipped; nothing
// when files is empty.
void unreadableFilesBox(QWidget* parent, const QStringList& files);

// The frame of a local dialog: object name, caption, a title bar that only closes and moves it, a
// fixed client size and the proportional font at 12 pixels.
void setDialogFrame(QDialog* d, const char* name, const QString& caption, const QSize& size);

// Controls of the local dialogs, placed by hand; a name becomes the control's object name.
QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& r, const char* name = nullptr);
QLineEdit* placeEdit(QWidget* parent, const char* name, const QRect& r, int maxLength = 32767);

// Creates a dialog, shows it modally and releases it (unless it went meanwhile).
template <class Dialog, class... Args>
void execModal(Args&&... args)
{
    QPointer<Dialog> dlg = new Dialog(std::forward<Args>(args)...);
    dlg->exec();
    delete dlg.data();
}
