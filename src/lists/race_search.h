#pragma once
// The race search over the stored race lines: its conditions, the range checks, the list of race
// files of a period, the scan of one race file into result rows with each race's winner, and the
// orders of the result grid. No window: the race search window fills its grid from these.
#include "details/sort_state.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class StringGridModel;

// The check boxes of the conditions, in the order of their groups.
enum RceAge { AgeTwo, AgeThree, AgeThreeUp, AgeFourUp, RceAgeCount };
enum RceClass {
    ClsShin,
    ClsMisho,
    ClsOneWin,
    ClsTwoWin,
    ClsThreeWin,
    ClsOpen,
    ClsListed,
    ClsG3,
    ClsG2,
    ClsG1,
    ClsJusho,
    RceClassCount
};
enum RceSurface { SurfTurf, SurfDirt, SurfJump, RceSurfaceCount };
enum RceSex { SexAll, SexColtFilly, SexFilly, SexColtGelding, RceSexCount };
enum RceWeight { WgtBarei, WgtTeiryo, WgtBettei, WgtHande, RceWeightCount };
enum RceGoing { GoingRyo, GoingYaya, GoingOmo, GoingFuryo, RceGoingCount };

struct RceSchConds {
    int fromDate = 0, toDate = 0;   // yyyymmdd, both included
    int fromKyori = 0, toKyori = 0; // metres
    // "00": the ten JRA racecourses; another code: that racecourse; empty: a name that names no
    // racecourse, which matches no race.
    QString jyoCD = QStringLiteral("00");
    QString name; // full-width fragment of the race name, or empty
    std::array<bool, RceAgeCount> age{};
    std::array<bool, RceClassCount> cls{};
    std::array<bool, RceSurfaceCount> surface{};
    std::array<bool, RceSexCount> sex{};
    std::array<bool, RceWeightCount> weight{};
    std::array<bool, RceGoingCount> going{};
    int fromRace = 1, toRace = 12;
    int fromTosu = 1, toTosu = 18;

    // Every box ticked, the widest ranges of the window, the period given.
    static RceSchConds everything(int fromDate, int toDate);
};

// The racecourse code of the racecourse box's text: "00" for an empty text or "全場", else the
// code of the name (empty for an unknown name).
QString RceSch_JyoCode(const QString& cboCrsText);
// The race-name box's text as searched: trimmed, full-width.
QString RceSch_NameText(const QString& edtRNameText);

// The checks before a search: days from the first to the last date and the item indexes of the
// four range lists. The warning text of the first failing check, or empty.
QString Chk_RceSch_Ranges(qint64 Days, int FrRcIndex, int ToRcIndex, int FrShIndex, int ToShIndex);

// A race file of the period and the year of the folder it was listed from.
struct RaFile {
    QString path;
    QString year;
};
// The race files of the years FromYear to ToYear: each year's folder RA/<yyyy>/ listed with
// "*.sdt", keeping only names whose extension is exactly ".sdt".
std::vector<RaFile> Mk_RA_FileList(int FromYear, int ToYear);

// The winner of a race as the result row shows it; every field empty when there is none.
struct WinnerInfo {
    QString KettoNum, Time, HaronTimeL3; // as stored
    QString Jyuni[4];                    // corners 1 to 4: the stored position, or "**"
    QString SexName, Age;                // sex name and age as a number
    QString SexAge;                      // sex name padded to 2 bytes + age padded to 2 bytes
    QString Umaban, Bamei;               // trimmed
};

constexpr int kRceSchCols = 23;

// One search: the rows of the races that pass, in file order, each with its winner. A day's
// runner file is read once per search however many of its races are found.
class RceSchScan {
public:
    explicit RceSchScan(const RceSchConds& conds);

    // Reads one race file (a missing file adds nothing) and appends a row for each race that passes.
    void Add_RA_Hits(const RaFile& file);
    // Whether a stored race line passes every condition.
    bool passes(const QByteArray& line) const;
    WinnerInfo Get_Winner_Info(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                               const QString& RaceNum);

    const std::vector<QStringList>& rows() const { return m_rows; }
    std::vector<QStringList> takeRows() { return std::move(m_rows); }
    // Runner files read so far.
    int runnerFilesRead() const { return m_seRead.size(); }

private:
    QStringList Mk_RceSch_Row(const QByteArray& line);

    RceSchConds m_c;
    std::vector<QStringList> m_rows;
    QSet<QString> m_seRead;
    QHash<QByteArray, QByteArray> m_winners; // race key -> winner's runner line
};

// The whole scan over the files in order: goOn(filesRead) is asked before each file and ends the
// scan when it says false (a stop); a file of a year outside the period is skipped.
std::vector<QStringList> Exe_RceSch_Scan(const RceSchConds& conds, const std::vector<RaFile>& files,
                                         const std::function<bool(int filesRead)>& goOn);

// The tenths form of a three-digit time in tenths of a second: "345" gives "34.5".
QString RceSch_Tenths(const QString& t);

// The result grid's order after a search: date, racecourse code, race number.
void Srt_RceSch_Found(StringGridModel& grid);
// The grid sorted by a header's sort state (column and direction).
void Srt_RceSch(StringGridModel& grid, GridSort s);
