#pragma once
// What a race card writer gets from its export dialog: the race card, the race fields the dialog
// shows, and its progress bar. Writers raise ExportError when the file cannot be written.
#include "export/racecard_view.h"

class IndexFormulas;

#include <QString>
#include <QStringList>

#include <stdexcept>

// The race fields of an export dialog, derived once from the hand-over when it opens.
struct ExportRaceFields {
    QString stxtRDate;  // race date yyyymmdd
    QString stxtCrs;    // racecourse name (Shift-JIS bytes 1-4 of the race label)
    QString stxtRnum;   // race number (bytes 5-6)
    QString stxtRName;  // race name
    QString lbl_RcTime; // post time, half-width (15:35 or --:--)
    QString lbl_RcDist; // course and distance text (芝1600m外)
    QString lbl_RcBiko; // class, age and weight conditions
};
ExportRaceFields exportRaceFields(const RaceCardView& card);

class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void setProgressMax(int n) = 0;
    virtual void setProgressPos(int n) = 0;
};

struct ExportJob {
    RaceCardView card;
    ExportRaceFields fields;
    ExportProgress* progress = nullptr; // may be null
    QString kakoClr;                    // the past-race colouring setting (kako_clr) of the HTML card
    IndexFormulas* formulas = nullptr;  // the rating formulas; null: the rating engine's own
    // Where a writer puts the marks it could not write (the CSV card's Skip_Unwritable_Mark, the
    // PDF and HTML cards' marks no face holds); null: nowhere.
    QStringList* unwrittenMarks = nullptr;
};

class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
