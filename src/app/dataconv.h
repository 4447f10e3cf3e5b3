#pragma once
// Conversion of a store of the older format: the six record types whose layout changed keep their
// older lines in ".sdt" files, their current lines in ".sdtn" files. One run brings the older
// store up to date through the older data specs, rewrites every older file as a current one and
// deletes the older files. The conversion window shows it through a DataConvView.
#include "app/regist_runs.h"
#include "platform/foldersync.h"

#include <QByteArray>
#include <QString>

#include <exception>

class TJVLink;

extern bool gConvCancel; // the user asked to stop the conversion

// The number of older files (extension ".sdt", exactly) under folder ddir, sub-folders included;
// at least 1 when a folder of it cannot be read.
int count_tgt_file(const QString& ddir);
// count_tgt_file summed over the folders BR, HN, HS, SD, SK and UM of gDataDir.
int sum_all_tgt_file();

// The current line (without CR LF) of an older line (without CR LF) of a kind (BR, HN, HS, SD,
// SK, UM): breeding numbers, breeder codes and breeder names widened, every other byte copied in
// order. A line shorter than its layout gives shorter fields; any other kind is returned as it is.
QByteArray Cnv_OldLine(const QByteArray& line, const QString& kind);
// The current file of an older file of a kind: HN files get "00" after the fifth character of
// their name (the current name of the widened numbers), every file "n" after its ".sdt".
QString Cnv_NewFilePath(const QString& oldPath, const QString& kind);
// Deletes every ".sdt" file under the folder, sub-folders included, and syncs the folders it
// deleted from. Empty; or the file that could not be deleted, with the reason (the files after
// it stay); or the folder whose sync failed, with the reason: the files may come back.
QString Del_SdtFiles(const QString& folder);

// What the conversion shows: log lines, its two bars, message boxes.
class DataConvView {
public:
    enum class Bar { DataDone, FileExc }; // pgb_DataDone (steps), pgb_FileExc (files)
    virtual ~DataConvView() = default;
    // Adds a line to the log and scrolls to it.
    virtual void addLog(const QString& line) = 0;
    virtual void setBar(Bar bar, int position, int maximum) = 0;
    virtual int barPosition(Bar bar) const = 0;
    virtual int barMaximum(Bar bar) const = 0;
    // Lets the window handle its pending events (the cancel button, repaints).
    virtual void pump() = 0;
    // An error box with the program's caption.
    virtual void message(const QString& text) = 0;
};

class DataConv {
public:
    DataConv(TJVLink& jv, DataConvView& view);

    // The run behind btnExec: the update, the file conversion and the deletion. True when it
    // ended with no older file left (gDataConvFin is then set).
    bool run();

    // The update over the eight older data specs, and one of them.
    void Exc_ConvUpdate();
    void Get_JVData_Conv(const QString& spec);
    // The files of one kind, converted; the kind's older files deleted once every current file is
    // on the disk.
    void Cnv_OldFiles(const QString& kind);
    // Del_SdtFiles over the six folders; a failed removal or sync fails the run.
    void Del_OldFiles();

    // A data spec or a file write failed in this run.
    bool failed() const;

private:
    // The track-condition pass over the races whose final results the update brought.
    void Upd_BB_RegRace();
    // newest: the time stamp of the open's newest file.
    void readRecords(const QString& spec, int start, const QString& newest);
    void record(const QByteArray& buff, int len, int start, const QString& filename, const QString& newest);
    void writeFailed(const QString& spec, const std::exception& e);
    // renamed: the folders of the current files put in place, whose sync is owed.
    bool convertFile(const QString& oldPath, const QString& kind, RenamesByFolder& renamed, QString& error);
    // A file of the conversion could not be written or synced: the run stops, and says why.
    void fileWriteFailed(const QString& error);
    void log(const QString& line, bool blankAfter = false);
    void step(DataConvView::Bar bar);

    TJVLink& m_jv;
    DataConvView& m_view;
    bool m_fileFailed = false;
    Refusals m_refusals;
    QString m_recordNewest; // the record's newest stamp at the update's start
    // Reused buffers of the file conversion.
    QByteArray m_in;
    QByteArray m_out;
};
