#pragma once
// Past-performance rows: each runner's last ten runs before the race, newest first, as 110-byte
// lines (KAKO_IDX_Layout, read with Get_KakoIdx_Field) with the run's figures SgIdx, RwIdx and
// LsIdx, the runner's aggregates, and for the race card the texts of its past-run cells.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <memory>
#include <optional>

namespace pastrows {
struct Memo;
}
struct RaceShared;

// Builds the rows of one runner into gKakoIdx and sets gMaxSgIdx, gAvgJyuni4c and gAvgPaceTime.
// Year, MonthDay: the race being evaluated (runs on or after it are skipped); RunnerIndex: the
// runner's 1-based place in horse-number order; CourseKey: the race's ("芝1600"), whose first
// character is today's surface. GradeCD, JyokenCD5, SyubetuCD, RaceNum and JyoCD have no effect.
// WindowId "frmMain" also fills gCardKakoKey and gCardKakoTxt1..3 at [slot][RunnerIndex - 1].
void Mk_Kako_Idx(const QString& WindowId, const QString& Year, const QString& MonthDay, int RunnerIndex,
                 const QString& GradeCD, const QString& JyokenCD5, const QString& SyubetuCD,
                 const QString& CourseKey, const QString& KettoNum, const QString& RaceNum, const QString& JyoCD);

// Keeps the past runs rated for a run over many races (the prediction totals): a horse's past run
// gives the same row each time the horse runs again, while the store and the settings stay as
// they are. While one lives on this thread, Mk_Kako_Idx for other windows than the race card
// rates each past run once per today's surface; a change of the store drops what it kept. A
// guard inside another does nothing.
class PastRowsMemo {
public:
    PastRowsMemo();
    ~PastRowsMemo();
    PastRowsMemo(const PastRowsMemo&) = delete;
    PastRowsMemo& operator=(const PastRowsMemo&) = delete;

private:
    std::unique_ptr<pastrows::Memo> m_memo;
};

// A past-performance row as the evaluation reads it, from its Shift-JIS bytes: each field looked
// up by its place in the layout, the fields every routine reads parsed once.
class PastRow {
public:
    // The fields in the layout's order.
    enum Name {
        RaceDate, JyoCD, RaceNum, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6, Dist, TrackCD, KisyuRyakusyo,
        KisyuCode, Futan, Time, TimeDiff, HaronTimeL3, KakuteiJyuni, NyusenJyuni, BaTaijyu, SgIdx, RwIdx, LsIdx,
        Jyuni2c, Jyuni3c, Jyuni4c, KyakusituKubun, Barei, TozaiCD, IJyoCD, Odds, Ninki, RwBaba, LsBaba, Count
    };

    explicit PastRow(const QByteArray& bytes = QByteArray());
    const QByteArray& bytes() const { return m_bytes; }
    // The field as the line holds it, and trimmed of blanks.
    QByteArrayView raw(Name n) const;
    QByteArrayView field(Name n) const;
    QString text(Name n) const;
    // The trimmed field as an integer, `def` when it is no number.
    int number(Name n, int def) const;

    // A short field held in place, so that reading it touches no more than the parse.
    struct ShortField {
        char text[4];
        qint8 size;
        QByteArrayView view() const { return QByteArrayView(text, size); }
    };

    qint64 day;           // dayNumber of RaceDate
    ShortField surface;   // Dist bytes 1-2
    int dist;             // Dist bytes 3-6, 0 when no number
    ShortField jyoCD, jyokenCD5; // trimmed
    int jyo;              // JyoCD as a number, 0 when none
    int nyusen;           // NyusenJyuni, 0 when no number
    int sgIdx;            // SgIdx, -150 when no number
    int weight;           // BaTaijyu, 0 when no number
    int rwBaba, lsBaba;   // -100 when no number
    // The class index of the evaluation, kept here at its first use while the row is kept.
    std::optional<int> classIndex;
    // What the run's race shares with its other runners, while the row is kept; else null.
    RaceShared* race = nullptr;

private:
    QByteArray m_bytes;
};

// The row made while a PastRowsMemo lives, parsed once: found by its text (a copy of the text
// that gKakoIdx held); null for any other text. Valid until the next past run is rated.
PastRow* keptPastRow(const QString& row);

// The three figures of one run as the row holds them.
struct PastFigures {
    QString SgIdx;
    QString RwIdx;
    QString LsIdx;
    bool operator==(const PastFigures&) const = default;
};

// SgIdx from RwIdx and LsIdx, then the markers: a RwIdx that is no number ("**", "--", "消" ...)
// becomes SgIdx, and RwIdx and LsIdx become "--". The closing figure lifts SgIdx: on dirt (run
// surface ダ) to the rounded mean, elsewhere to the mean when it lies less than 5 above, else by
// 2. With gCmpChuIdx on SgIdx is RwIdx.
PastFigures settlePastFigures(const QString& RwIdx, const QString& LsIdx, QChar runSurface);
// SgIdx of a RwIdx that is a number and LsIdx (-150 when none) by those rules; kFigStars (the
// text "**") for a RwIdx below -149.
int combinedFigure(int RwIdx, int LsIdx, QChar runSurface);
