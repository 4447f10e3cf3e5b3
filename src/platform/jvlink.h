#pragma once
// The data service's control as the program sees it. The program holds one instance
// (frTop->JVLink1) and calls it one call at a time from the user-interface thread. On this
// platform the control itself is not installed: LocalJVLink stands in for it, and tests use a
// scripted double; the real control could be plugged in behind this same class.
//
// Every method returns an integer code. Records are Shift-JIS bytes from the two-letter record
// type to the CR LF that ends them.
#include <QByteArray>
#include <QString>

class TJVLink {
public:
    // Codes the callers act on.
    static constexpr int NoData = -1;          // open: nothing for this key; read: end of a file
    static constexpr int Downloading = -3;     // read: the next file is not there yet, read again
    static constexpr int FileSizeError = -402; // read: damaged file (size)
    static constexpr int FileDataError = -403; // read: damaged file (contents)
    static constexpr int DownloadFailed = -502;
    static constexpr int Maintenance = -504;

    virtual ~TJVLink() = default;

    // Once, before any other call; 0 means ready.
    virtual int JVInit(const QString& sid) = 0;
    // The control's own settings dialog; callers ignore the result.
    virtual int JVSetUIProperties() = 0;
    // Not a method of the control: why the last JVSetUIProperties failed, in the user's words;
    // empty when it did not or the control does not tell.
    virtual QString settingsError() const { return {}; }
    // Four digits ("0490" is 4.9.0).
    virtual QString m_JVLinkVersion() const = 0;

    // Opens a data spec from fromtime (yyyymmddhhnnss); option 1 reads what was delivered after
    // fromtime, option 4 everything from fromtime's date on. On 0: readcount files to read,
    // downloadcount of them still to download, lastfiletimestamp the newest file's time stamp.
    virtual int JVOpen(const QString& dataspec, const QString& fromtime, int option, int& readcount,
                       int& downloadcount, QString& lastfiletimestamp) = 0;
    // Files downloaded so far since JVOpen (0..downloadcount); negative: failure.
    virtual int JVStatus() = 0;
    // Above 0: a record of that many bytes in buff, from filename. 0: all read. -1: a file
    // ended (filename names it). -3: still downloading. size is the caller's buffer size.
    virtual int JVRead(QByteArray& buff, int& size, QString& filename) = 0;
    // Passes over the rest of the current file.
    virtual int JVSkip() = 0;
    // Not a method of the control: the records that the file of the last record read holds after
    // it, which JVSkip would pass over; 0 when no file is being read, -1 when the control cannot tell.
    virtual int recordsLeftInFile() { return -1; }
    virtual int JVFiledelete(const QString& filename) = 0;
    // Ends the open read; follows every open, a failed one too.
    virtual int JVClose() = 0;
    // Time stamp of the file being read (at -1: of the file that just ended).
    virtual QString m_CurrentFileTimeStamp() const = 0;

    // Real-time data of one day (yyyymmdd) or one race (yyyymmddjjrr), read with JVRead.
    virtual int JVRTOpen(const QString& dataspec, const QString& key) = 0;

    // Above 0: the race video of key (yyyymmddjjrr) is published.
    virtual int JVMVCheck(const QString& key) = 0;
    // Above 0: the video of movietype ("01" paddock) for key is published.
    virtual int JVMVCheckWithType(const QString& movietype, const QString& key) = 0;
    // 0 or more: playing.
    virtual int JVMVPlay(const QString& key) = 0;
    virtual int JVMVPlayWithType(const QString& movietype, const QString& key) = 0;
    // Opens a training-video list: "11" with a race day yyyymmdd, "13" with a horse's KettoNum.
    virtual int JVMVOpen(const QString& movietype, const QString& searchkey) = 0;
    // Above 0: buff holds the next part of the list text; 0: the list is read.
    virtual int JVMVRead(QByteArray& buff, int& size) = 0;

    // Not a method of the control: the folder of files a stand-in serves the data from, which the
    // program names to a user who has no data yet. The control itself serves from the service.
    struct Feed {
        QString dir;         // absolute, ending in "/"; empty: the data come from the service
        bool there = false;  // the folder is there to be read
        int missingCode = 0; // what JVOpen answers while it is not
    };
    virtual Feed feed() const { return {}; }

    // Course picture and explanation for yyyymmdd + JyoCD + Kyori + TrackCD (16 characters).
    virtual int JVCourseFile(const QString& key, QString& filepath, QString& explanation) = 0;
    // Draws the silks of a description into the bitmap file filepath; -1: no picture.
    virtual int JVFukuFile(const QString& pattern, const QString& filepath) = 0;
};
