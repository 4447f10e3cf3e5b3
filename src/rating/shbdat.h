#pragma once
// Newcomer support data: for each year, how the jockeys, sires and broodmare sires fared in the
// newcomer races (JyokenCD5 "701") of the store, by surface and distance band. The yearly build
// writes three text files into gFileDir + "shbdat/"; the readers return one line's figures from
// the file of the year before the race.
//
// Files (Shift-JIS, one line per key in the order the keys were first met, CR LF):
//   yyyysbks.txt  jockeys: short name (8), code (5), eight groups of 9   = 85 bytes
//   yyyysbum.txt  sires:            horse name (36), eight groups of 9   = 108 bytes
//   yyyysbbs.txt  broodmare sires:  as the sires
// A group counts first, second and third places (two digits each) and other places (three
// digits): turf, dirt, turf up to 1499 m, 1500-1899 m, from 1900 m, then dirt by the same bands.
// A count too large for its digits is written as 99 or 999, so every field keeps its place.
#include <QString>
#include <QStringList>

// The build's cancel request (the dialog's cancel button), looked at before each year, file and
// line.
extern bool gSmbCancel;

// What the yearly build shows while it runs (the dialog's second bar and path text).
class ShbdatProgress {
public:
    virtual ~ShbdatProgress() = default;
    // A year begins: its runner files are listed.
    virtual void yearStarted(int fileCount) { Q_UNUSED(fileCount); }
    // The file of that index (from 0) is read next.
    virtual void fileStarted(int index, const QString& path)
    {
        Q_UNUSED(index);
        Q_UNUSED(path);
    }
};

enum class ShbdatOutcome { Written, Cancelled, Failed };

// Builds the three files of one year from the runner files under SE/<Year>/ and the horse
// records. A cancelled or failed build writes nothing, so the files of an earlier build stay;
// a file or folder that cannot be read, written or made fails the build with the system's text
// in `error`, and so does a data folder that is not the one the run began in (gone, or another in
// its place). Pending events are handled every few tens of milliseconds.
ShbdatOutcome Mk_Shbdat_Year(int Year, ShbdatProgress* progress = nullptr, QString* error = nullptr);

// The years of the race folder RA/ (sub-folders whose name reads as a number above 0), in name
// order: the years the dialog offers.
QStringList shbdatYears();

// One line's figures from the previous year's file: the nine characters of the surface group
// (turf for a course key starting with 芝, else dirt), then the nine of the distance band of the
// course key's distance; empty without the file or the key's line. A Year that is no number reads
// the file of year 0.
QString Get_Shbdat_Ks(const QString& Year, const QString& KisyuCode, const QString& CourseKey);
QString Get_Shbdat_Um(const QString& Year, const QString& SireName, const QString& CourseKey);
QString Get_Shbdat_Bs(const QString& Year, const QString& BroodmareSireName, const QString& CourseKey);

// Pedigree points of a horse in a newcomer race: half the first and second places of its sire on
// the surface and in the band, rounded, plus the same of its broodmare sire; 0 without figures.
int Calc_Shinba_KettoPt(const QString& KettoNum, const QString& CourseKey, const QString& Year);
