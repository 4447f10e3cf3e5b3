#pragma once
// Racing silks of a race card: which bitmap a silks cell paints, and the fetch of every runner's
// silks picture through JV-Link. The pictures live in the store's FK/ folder, one per owner, and
// are shared by every window.
#include <QByteArray>
#include <QString>

class StringGridModel;
class TJVLink;

// The shared picture for silks that have no image: the first placeholder JV-Link left.
QString Mk_NoImage_Path();
// The bitmap a silks cell paints: the owner's file at Path when it exists, else the shared
// no-image file when it exists, else empty (nothing is painted).
QString Silks_Bitmap_Path(const QString& Path);

// An owner code that may name a picture file: digits only and above 0. Anything else (empty, "0",
// letters, signs, blanks) is skipped, so no file name comes from record data unchecked.
bool Is_Silks_Owner(const QString& BanusiCode);

// The fetch of btnAllUpdClick without the window: for runner rows 1..Rows of the runner grid, an
// owner code (column 44) that Is_Silks_Owner accepts has its silks description (Fukusyoku of its
// owner line, trimmed; empty without one) drawn and saved at its path (column 45). When JV-Link
// answers -1 (no picture), what it drew (its placeholder) becomes the shared no-image file if there
// is none yet, and nothing is left at the path (an older picture there is deleted). Every other
// answer is left as it is. Returns the rows fetched.
int Get_All_Fuku(const StringGridModel& UmaList, int Rows, TJVLink& JV);

// A silks picture reaches the store as the store's other files do: JV-Link draws it into a
// temporary folder of the program's own, and what it drew (a picture, or on -1 its placeholder) is
// saved to `path` through the data folder the program holds, so a path that leads elsewhere now (a
// disk pulled) gets nothing. A read-only run saves nothing. Returns JV-Link's answer; *drawn, when
// given, holds what it drew (empty when nothing).
int Fetch_Fuku_File(TJVLink& JV, const QString& pattern, const QString& path, QByteArray* drawn = nullptr);
// Removes a silks picture through the data folder the program holds; a read-only run removes none.
void Remove_Fuku_File(const QString& path);
