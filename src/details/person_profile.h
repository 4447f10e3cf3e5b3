#pragma once
// The header of the jockey and trainer windows as texts: profile, finishing-count rows, year
// labels, the latest graded wins and the period choices, and the condition table of one period.
// Both masters name their shared fields alike, so one reader of either kind serves both.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Get_KS_FieldA or Get_CH_FieldA.
using PersonFieldReader = QByteArray (*)(const QByteArray& Line, const QString& FieldName);

// One count row of the header: 1st, 2nd, 3rd, out, total and the three rate labels.
struct PersonCountRow {
    QString c1, c2, c3, gai, sum;
    QString sho, ren, san; // "勝率 0.250", "連対 -.---", "3着 ..."
};

// Rows of the header in their order: career flat, career jumps, this year flat and jumps, last
// year flat and jumps.
inline constexpr int kPersonCountRows = 6;

struct PersonProfile {
    QString name;     // lbl_Kname (lbl_Cname): name, with the reading in brackets
    QString makeDate; // lbl_MakeDate
    QString shozoku;  // lbl_Shozoku
    QString bdYr, bdMt, bdDy;
    bool regShown = false; // the licence year and the registration state are shown
    QString ishYr, delKbn;
    PersonCountRow rows[kPersonCountRows];
    QString honYear, zenYear; // lbl_Hon_Year, lbl_Zen_Year: "（2024年）"
    QString grdWin[3];        // stxtGrdWin1..3
    QStringList cboCond;      // empty without a record
};

// The parts every person window shares, from a master line (empty: no record): data date,
// birth date, registration labels, count rows, year labels, graded wins and period choices.
void Fill_Person_Common(PersonProfile& P, const QByteArray& Line, PersonFieldReader Get);

// The reading of a name: the English name for TozaiCD "4", else the kana with the blanks between
// family and given name collapsed to one.
QString Mk_Person_Reading(const QByteArray& Line, PersonFieldReader Get, const char* KanaField,
                          const char* EngField);
// Name plus "（" reading "）", or the name alone without a reading.
QString Mk_Person_Name(const QString& Name, const QString& Reading);

// The jockey window's header from its KS line (empty when not found) and the name handed over.
PersonProfile Fill_KS_Profile(const QByteArray& KsLine, const QString& Name);

// The jockey's line: by code when it is a number above 0, else the first by short name.
QByteArray Fnd_KS_ByCodeOrName(const QString& Code, const QString& Name);

// The trainer window's header from its CH line (empty when not found) and the name handed over.
PersonProfile Fill_CH_Profile(const QByteArray& ChLine, const QString& Name);

// The trainer's line: by code when it is a number above 0, else the first by short name.
QByteArray Fnd_CH_ByCodeOrName(const QString& Code, const QString& Name);

// The hint of a count row's caption (rows in header order) from its year label; a null text when
// the hint stays as it was (a period without a year).
QString Mk_Count_Row_Hint(int Row, const QString& YearLabel);

// The condition table of period Index (0 this year, 1 last year, 2 career): sixteen rows of the
// nine cells label, 1st, 2nd, 3rd, out, total and the three rates; none without a record.
QList<QStringList> Fill_ChaList(const QByteArray& Line, int Index, PersonFieldReader Get);
