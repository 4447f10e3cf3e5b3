#pragma once
// What a read-only run tells: the top window's title, and the refusal of a command that would
// write into the data folder. A run is read-only when its data folder is absent (storeAbsent():
// missing, or empty where a store was; nothing may be written) or the settings ask for it
// (mode=readonly: nothing registers).
#include <QString>
#include <QStringList>

class QWidget;

// The top window's title: caption, and in a read-only run that it is read-only and why.
QString readOnlyTitle(const QString& caption);

// The box of a command refused because the data folder is absent; what: the command as the text
// names it ("ユーザー予想の印の入力").
QString storeAbsentText(const QString& what);

// Why the data-adding command (Ctrl+R) does nothing in this run; empty when it may run.
QString setUpRefusalText();
// The same for a data folder that is there but empty where a store was, with the offer of a
// setup there that the user must take knowingly.
QString setUpHereText();
// Ctrl+R in a read-only run: says why; over an empty folder where a store was, a setup there is
// offered, and taken, gives the folder its own empty record for the next start.
void askSetUp(QWidget* parent);

// The main-menu commands that rebuild files from the data folder's records (the track values in
// it, the newcomer support data beside the program): off while it is absent, as the folder shown
// in its place holds older records and must take nothing in.
const QStringList& storeWritingCommands();

// In a run whose data folder is absent, shows storeAbsentText(what) over parent and gives true;
// otherwise false, and nothing is shown.
bool refusedWithoutStore(QWidget* parent, const QString& what);
