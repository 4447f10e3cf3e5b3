#pragma once
// The training-video list of JV-Link: opened for a horse (movie type "13") or a weekend day ("11"),
// read chunk by chunk, the chunks joined and cut into 18-character entries of training date
// (yyyymmdd) and KettoNum. The horse window's video tab and the training video list share it.
#include <QString>
#include <QStringList>

class TJVLink;

struct MvListRead {
    int r1 = 0;          // the open's answer (of the last key tried)
    int r2 = 0;          // the last read's answer: 0 when the list was read whole
    QStringList entries; // the 18-character entries, trimmed; none unless r1 and r2 are 0
};

// Opens the list for each key in turn while the open answers -1 (no list), closing JV-Link
// between the tries, reads the list whole and closes JV-Link once at the end.
MvListRead Rd_Mv_List(TJVLink& JV, const QString& movietype, const QStringList& keys);
// Cuts the joined list text into entries: chunks of 18 characters from the first, each trimmed;
// the first empty chunk ends the list.
QStringList Cut_Mv_Entries(const QString& list);
// The error box text of a fetch, empty for none: the open's (-504 maintenance, -1 none, else
// "エラー番号 [" + code + "]"), replaced by the read's when that was negative.
QString Mv_List_Message(int r1, int r2);
