#pragma once
// Jockeys and trainers for the local graded races: the stored JRA-VAN records (KS, CH) and the
// supplementary names files chjkmei.csv and chtrmei.csv of the program's file folder, as the
// entrant editor and the names editor list them. The one reader and writer of the names files.
//
// A names file is Shift-JIS text with CR LF line ends, one name a line of five fields, each in
// double quotes, joined by ",": kana name, short name, code, east/west text, affiliation. Reading
// follows the comma-text rule (a doubled quote inside quotes is one quote; outside quotes blanks
// also separate fields); a line of fewer than five fields is skipped, fields after the fifth are
// ignored. Writing doubles every quote inside its field, in all five fields.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

enum class ChiKind { Kishu, Chokyo };

struct ChiName {
    QString kana;   // name in kana
    QString ryaku;  // short name
    QString code;
    QString tozai;  // east/west text ("美浦", "栗東", "地方", "海外")
    QString syotai; // affiliation
};

// gFileDir + "chjkmei.csv" (jockeys) or + "chtrmei.csv" (trainers).
QString Hkn_File_Path(ChiKind kind);

// One name per non-empty line of every .sdt file under gDataDir + "KS/" (jockeys) or "CH/"
// (trainers), listed recursively: kana and short name trimmed, without half-width spaces and in
// full width; code, east/west text and affiliation trimmed. A file that cannot be read is added
// to unreadable and skipped. Pending events (without user input) are handled now and then.
QList<ChiName> Rd_Store_Names(ChiKind kind, QStringList& unreadable);

// The names of a names file, each field trimmed; none for a missing file, and a file that cannot
// be read is added to unreadable.
QList<ChiName> Rd_Hkn_File(const QString& path, QStringList& unreadable);
// The names of a names file's bytes.
QList<ChiName> hknNames(const QByteArray& bytes);

// The bytes of a names file holding these names (fields 1-5 of each row), in their order.
QByteArray Mk_Hkn_File(const QList<QStringList>& rows);

// A line of the entrant editor's lists, in Shift-JIS bytes: kana 1-30, short name 32-39, code
// 41-45, east/west 47-50, affiliation 52-71, each padded with half-width spaces (a longer name
// moves the later parts).
QByteArray Chj_List_Line(const ChiName& n);

// The direct-input line: "[直接入力]", no short name, code "00000", east/west "**".
QByteArray Chj_Direct_Line();

// The entrant editor's list of jockeys or trainers: the direct-input line first, then one line for
// every stored record and every line of the names file, sorted by their bytes. Files that cannot
// be read are added to unreadable and skipped.
QList<QByteArray> Set_Chj_List(ChiKind kind, QStringList& unreadable);

// The first line whose name part (bytes 1-31) or short-name part (bytes 32-40) starts with the
// trimmed text's Shift-JIS bytes; -1 when none matches, or when the text is empty or starts
// with "[".
int Sch_List_Name(const QList<QByteArray>& lines, const QString& text);

// The trimmed short name (bytes 32-39) and code (bytes 41-45) of a list line.
QString Chj_Line_Ryaku(const QByteArray& line);
QString Chj_Line_Code(const QByteArray& line);

// The first characters of s that fit in bytes Shift-JIS bytes (no character is cut in two).
QString Cut_SJIS_Bytes(const QString& s, int bytes);
