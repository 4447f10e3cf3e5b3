#pragma once
// Opening a race card, and the registration of the race card with the top window.
class QWidget;
class TfrMain;

// Creates a race card owned by `owner` from the opening variables, makes it frMain and shows it.
TfrMain* Opn_Race_Card(QWidget* owner);

// Opn_Race_Card for a window's command: a store file that cannot be read shows its box instead,
// and the opening variables are emptied so that no later card takes them. Null when it failed.
TfrMain* Try_Open_Race_Card(QWidget* owner);

// Registers "TfrMain", "TfrRcSel" and "TfrWinF" with the top window's openers: the card belongs
// to the window that opens it (the top window for a menu command). Installs the prediction totals'
// hooks (opening a race card, writing a mark line) and registers the user-mark dialog, which the
// card's openers open, and the local windows.
void registerRaceCardWindows();
