#pragma once
// The local stand-in for the data service's control: it serves JV-Data files from a feed folder.
//
// Feed folder (default "jvfeed/" in the program folder):
//   <SPEC>/<TT>_<key>_<stamp>.txt   data files; SPEC is a data spec (RACE, DIFN, BLDN, SNPN, MING,
//                                   HOSN, HOYU, SLOP, WOOD, TOKU, and the older BLOD, DIFF, SNAP,
//                                   HOSE) or a real-time spec (0B11, 0B12, 0B13, 0B14, 0B17, 0B30,
//                                   0B35, 0B36, 0B51). TT is the one record type the file holds,
//                                   key the data's date yyyymmdd (real-time files: yyyymmdd for a
//                                   day, yyyymmddjjrr for a race), stamp the 14-digit delivery time
//                                   yyyymmddhhnnss. Names that do not match are ignored.
//                                   Contents: records as Shift-JIS lines, each ending in CR LF.
//   video.txt                       published videos, one "<kind> <key>" per line: "race" or
//                                   "paddock" with a race key yyyymmddjjrr, "training" with a
//                                   training date yyyymmdd followed by the horse's KettoNum.
//   COURSE/<jj><kkkk><tt>.<ext>     course picture of racecourse jj, distance kkkk, track code tt;
//   COURSE/<jj><kkkk><tt>.txt       its explanation (Shift-JIS).
//   FUKU/fuku.txt                   silks: "<bitmap file in FUKU/><TAB><description>" per line
//                                   (Shift-JIS); FUKU/placeholder.bmp, when present, is left at the
//                                   target path for a description without a picture.
//
// Selection: JVOpen option 4 serves the files whose date is on or after fromtime's date, option 1
// the files whose stamp is after fromtime; JVRTOpen with a day key serves every file of that day,
// with a race key the files of that race, each only once its stamp is not after the program
// clock's now (appclock). Files are read in ascending stamp order, those of one stamp in the order
// of their names. An open that finds nothing answers -1 with zero counts and an empty time stamp.
// Regular files are served, and links that lead to anything but a folder; folders, pipes and broken
// links are not. JVRead delivers whole records whatever size the caller passes; a line longer than
// MaxRecordBytes makes its file damaged (-403).
//
// Settings live in "jvlink.ini" in the program folder (UTF-8, or code page 932 where the file is
// no UTF-8 text; section [JVLINK]): feed (folder, relative to the program folder unless absolute),
// version (the reported version text) and delay (milliseconds each file of a JVOpen read takes to
// "download"; 0 serves everything at once).
#include "platform/demofeed.h"
#include "platform/jvlink.h"

#include <QFile>
#include <QList>
#include <functional>
#include <memory>
#include <string_view>

struct LocalJVLinkSettings {
    QString feed = DemoFeedFiles::feedName() + u'/';
    QString version = QStringLiteral("0490");
    int delayMs = 0;

    bool operator==(const LocalJVLinkSettings&) const = default;
};

class LocalJVLink : public TJVLink {
public:
    // Codes of the stand-in's own (the callers show them with their number).
    static constexpr int BadDataSpec = -911;
    static constexpr int BadFromTime = -912;
    static constexpr int BadOption = -913;
    static constexpr int BadKey = -914;
    static constexpr int BadMovieType = -915;
    static constexpr int NotInitialised = -921;
    static constexpr int ReadAlreadyOpen = -922;
    static constexpr int NoReadOpen = -923;
    static constexpr int NoVideoPlayer = -931;
    static constexpr int FileWriteFailed = -932;
    static constexpr int NoSettingsDialog = -941;
    static constexpr int FeedUnavailable = -951; // the feed folder is missing or cannot be read

    // The longest record a file may hold, CR LF included: the trifecta odds (O6).
    static constexpr qsizetype MaxRecordBytes = 83285;

    // Edits the settings in place; true when the user accepted. programDir resolves a relative
    // feed folder. The widget part of the program installs the dialog, so that this class needs
    // no widgets.
    using SettingsEditor = bool (*)(LocalJVLinkSettings& settings, const QString& programDir);
    static void setSettingsEditor(SettingsEditor editor);

    // programDir: the program folder, which holds jvlink.ini.
    explicit LocalJVLink(const QString& programDir);

    // The name of a feed data file.
    static QString feedFileName(const QByteArray& recordType, const QString& key, const QString& stamp);

    static LocalJVLinkSettings loadSettings(const QString& iniPath);
    // False when the file could not be saved (saveWholeFile; error says why).
    static bool saveSettings(const QString& iniPath, const LocalJVLinkSettings& settings, QString* error = nullptr);
    // The settings in force: those the file held at the start, and after each JVSetUIProperties
    // those it holds then, whatever its save did.
    const LocalJVLinkSettings& settings() const { return m_settings; }
    // The feed folder, absolute and ending in "/".
    QString feedDir() const;
    // The feed folder, whether it can be listed and read, and FeedUnavailable.
    Feed feed() const override;
    // The feed folder a setting names: relative to programDir unless absolute, ending in "/".
    static QString feedFolder(const QString& programDir, const QString& feed);

    // Milliseconds of a monotonic clock; tests replace it to step the simulated downloads.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    int JVInit(const QString& sid) override;
    int JVSetUIProperties() override;
    // The settings file's name and why it could not be saved.
    QString settingsError() const override { return m_settingsError; }
    QString m_JVLinkVersion() const override { return m_settings.version; }

    int JVOpen(const QString& dataspec, const QString& fromtime, int option, int& readcount,
               int& downloadcount, QString& lastfiletimestamp) override;
    int JVStatus() override;
    int JVRead(QByteArray& buff, int& size, QString& filename) override;
    int JVSkip() override;
    // Counted in the unread bytes of the block buffer and in the rest of the file, read in blocks;
    // the read goes on where it was.
    int recordsLeftInFile() override;
    int JVFiledelete(const QString& filename) override;
    int JVClose() override;
    QString m_CurrentFileTimeStamp() const override { return m_currentStamp; }

    int JVRTOpen(const QString& dataspec, const QString& key) override;

    int JVMVCheck(const QString& key) override;
    int JVMVCheckWithType(const QString& movietype, const QString& key) override;
    int JVMVPlay(const QString& key) override;
    int JVMVPlayWithType(const QString& movietype, const QString& key) override;
    int JVMVOpen(const QString& movietype, const QString& searchkey) override;
    int JVMVRead(QByteArray& buff, int& size) override;

    int JVCourseFile(const QString& key, QString& filepath, QString& explanation) override;
    int JVFukuFile(const QString& pattern, const QString& filepath) override;

private:
    struct FeedFile {
        QString path;
        QString name;
        QString stamp;
    };
    enum class Mode { None, Data, RealTime, Movie };

    int openCheck() const;
    // Takes a name's key and stamp, read by their places before the name is checked whole.
    using NameTest = std::function<bool(std::string_view key, std::string_view stamp)>;
    // The files of a data spec's folder whose key and stamp `wanted` takes, in delivery order.
    // Every other name costs no more than its reading: the pattern, the file type and the order
    // are looked at for the files delivered only.
    QList<FeedFile> listFeed(const QString& dataspec, const NameTest& wanted) const;
    void startRead(Mode mode, QList<FeedFile> files);
    int downloadedFiles() const;
    void closeFile();
    void nextFile();
    // Opens the current file for reading; 0 or a read code.
    int openFile(const FeedFile& f);
    // The first block of the file just opened read, and the file's end checked; 0 or a read code.
    int checkFile();
    // The next record of the open file into buff: its length, 0 at the file's end, or a code.
    int nextRecord(QByteArray& buff);
    // Reads the next bytes of the open file into m_data after its unread tail; 0 or a read code.
    int fill();
    QByteArrayList publishedVideos(const QByteArray& kind) const;
    bool isPublished(const QByteArray& kind, const QString& key) const;

    QString m_iniPath;
    QString m_programDir;
    LocalJVLinkSettings m_settings;
    QString m_settingsError;
    std::function<qint64()> m_clock;
    bool m_initialised = false;

    Mode m_mode = Mode::None;
    QList<FeedFile> m_files;
    qsizetype m_file = 0;     // index of the file being read
    static constexpr qint64 kReadBlock = 1 << 20;
    std::unique_ptr<QFile> m_in; // the file being read
    bool m_loaded = false;    // m_in is open
    QByteArray m_data;        // one block buffer for every file, kept between files
    QByteArray m_scan;        // block buffer of recordsLeftInFile, made at its first use
    qsizetype m_pos = 0;      // next record in m_data
    qsizetype m_end = 0;      // end of the bytes read into m_data
    bool m_eof = false;       // m_in has no more bytes
    bool m_damaged = false;   // a line too long or without its end was met
    qint64 m_openedAt = 0;
    int m_openDelayMs = 0;    // the delay in force when the read was opened
    int m_downloadCount = 0;
    QString m_currentStamp;
    QByteArrayList m_movieEntries;
    qsizetype m_movieNext = 0;
};
