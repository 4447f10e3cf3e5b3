#pragma once
// Folder and file paths in the settings file, which is CP932 while a Linux path may hold any
// letter. Every path key is written through pathToIni() and read through pathFromIni().
//
// A path that the file carries exactly (CP932 gives its letters back, no "\" that a reader would
// take for a separator, no blank at either end that the value trim would drop, no line break) is
// written as it is. Any other path is written as a file URL: "file:", then "//" when the path is
// absolute, then the path's UTF-8 bytes, each byte outside A-Z a-z 0-9 - . _ ~ / as %XX. That
// text is ASCII, which CP932 carries. A path that itself starts with "file:" (in any case) is written
// as a URL too, so a plain value is never taken for one. A reader that knows nothing of the form takes the
// value for a path under a folder "file:" of its working folder, which does not exist, and falls
// back to its default.
#include <QString>

class IniFile;

enum class IniPathKind { File, Folder };

// The settings-file value for path.
QString pathToIni(const QString& path);

// The path a settings-file value names. A file URL takes "file:" in any case; one of another host
// than localhost, or one whose bytes are no UTF-8 text, names nothing (empty text, as a missing
// value), and a "%" not followed by two hex digits stands for itself. A plain value may use
// either separator, and a leading "~" alone or before a separator is the home folder; when the path it names does not exist, the entry of each folder whose name
// has the same CP932 form as the value's letters is taken (a value written by an older version,
// which stored 〜 as ～, or a letter CP932 lacks as "?"): folders along the path, and a folder at
// its end for a folder's path, and only when exactly one such path exists. sibling, when given,
// tells that such an entry of another name was taken: the user's value then names something that
// is not there now (a drive not mounted), and it stays the user's value; it is never to be
// written back in its place. A folder gets a trailing "/" unless empty.
QString pathFromIni(const QString& value, IniPathKind kind = IniPathKind::File, bool* sibling = nullptr);

// The value of a folder key (dir=, mkfld=, an export's folder) as read: the value readString()
// gives, or, where someone else typed its line and it reads both ways (ﾐｲ is в), the other
// reading when that one alone names a folder that is there.
QString folderReading(const IniFile& ini, const QString& section, const QString& key);
