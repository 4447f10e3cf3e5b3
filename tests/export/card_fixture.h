#pragma once
// A race card hand-over filled by the tests: the two grids and the header label texts.
#include "export/racecard_view.h"
#include "platform/cp932.h"
#include "platform/stringgrid_model.h"
#include "racecard/handover.h"
#include "support/file_size_limit.h"

#include <QFile>
#include <QString>

// Past-race cells in the race card's layouts, laid out byte for byte.
namespace kako {
// kako_mode 1: course (6 bytes), CR LF, place, a space, index (3).
inline QString compact(const char* course, const char* place, const char* index)
{
    return QString::fromUtf8(course) + QStringLiteral("\r\n") + QString::fromUtf8(place) + u' '
           + QString::fromUtf8(index);
}
// kako_mode 2 and 3: racecourse (4), course (4), a space, place (2), CR LF, indices.
inline QString standard(const char* name, const char* course, const char* place, const char* index)
{
    return QString::fromUtf8(name) + QString::fromUtf8(course) + u' ' + QString::fromUtf8(place)
           + QStringLiteral("\r\n") + QString::fromUtf8(index) + QStringLiteral("( 80/ 90)");
}
// kako_mode 4: mm.dd, racecourse (4), course (4), a space, race name and grade (15), CR LF;
// weight, jockey, time and margin, place at bytes 58-59 and 着, CR LF; line 3 from byte 64.
inline QString detailed(const char* name, const char* course, const char* place, const char* line3)
{
    return QStringLiteral("05.26") + QString::fromUtf8(name) + QString::fromUtf8(course)
           + QStringLiteral(" 東京優駿G1     \r\n57.0 ルメール 2:24.3 -0.2 ") + QString::fromUtf8(place)
           + QStringLiteral("着\r\n") + QString::fromUtf8(line3);
}
} // namespace kako

// A card of n runners; sets the hand-over while it lives.
class TestCard {
public:
    explicit TestCard(int runners)
    {
        uma.setColCount(47);
        uma.setRowCount(runners + 1);
        past.setColCount(81);
        past.setRowCount(runners + 1);
        gShuUmaList = &uma;
        gShuKako = &past;
        gShuLblDate = QStringLiteral("20240526");
        gShuLblRaceNum = QStringLiteral("東京11R");
        gShuLblRaceName = QStringLiteral(" 東京優駿 ");
        gShuLblHTime = QStringLiteral("15：40");
        gShuLblCrs = QStringLiteral("芝2400m");
        gShuLblBiko = QStringLiteral("３歳オープン (国際)(指定) 定量");
    }
    ~TestCard()
    {
        gShuUmaList = nullptr;
        gShuKako = nullptr;
        gShuLblDate.clear();
        gShuLblRaceNum.clear();
        gShuLblRaceName.clear();
        gShuLblHTime.clear();
        gShuLblCrs.clear();
        gShuLblBiko.clear();
    }
    // Fills the runner columns the CSV reads.
    void runner(int r, const char* num, const char* pc, const char* us, const char* name, const char* kg,
                const char* pos, const char* best)
    {
        const std::pair<int, const char*> cells[] = {{1, num}, {2, pc}, {3, us}, {4, name},
                                                      {7, kg},  {40, pos}, {42, best}};
        for (const auto& [col, text] : cells)
            uma.setCells(col, r, QString::fromUtf8(text));
    }
    // Past race k (0 the last race) of row r.
    void pastRace(int r, int k, const QString& cell) { past.setCells(38 - 2 * k, r, cell); }

    StringGridModel uma;
    StringGridModel past;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
