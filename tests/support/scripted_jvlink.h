#pragma once
// A JV-Link double for tests: every call takes the next answer of its own script and logs itself.
// An empty script answers 0 with empty out-values (for JVRead: 0, all read).
#include "platform/jvlink.h"

#include <QHash>
#include <QList>
#include <QStringList>

class ScriptedJVLink : public TJVLink {
public:
    struct OpenAnswer {
        int code = 0;
        int readcount = 0;
        int downloadcount = 0;
        QString lastfiletimestamp;
    };
    // One answer of JVRead or JVMVRead. A non-empty timestamp becomes m_CurrentFileTimeStamp.
    struct ReadAnswer {
        int code = 0;
        QByteArray buff;
        QString filename;
        QString timestamp;
    };
    struct CourseAnswer {
        int code = 0;
        QString filepath;
        QString explanation;
    };

    // A record answer: the code is the record's length.
    static ReadAnswer record(const QByteArray& rec, const QString& filename = {}, const QString& timestamp = {});
    static ReadAnswer code(int code, const QString& filename = {}, const QString& timestamp = {});

    // Answers of the methods that only return a code, by method name ("JVInit", "JVClose",
    // "JVStatus", "JVRTOpen", "JVMVCheck", "JVMVPlayWithType", "JVFukuFile" ...).
    QHash<QString, QList<int>> codes;
    QList<OpenAnswer> opens;
    QList<ReadAnswer> reads;
    QList<ReadAnswer> mvReads;
    QList<int> recordsLeft;
    QList<CourseAnswer> courses;
    // Bytes that JVFukuFile writes to its path, one entry per call; an empty entry writes nothing.
    QList<QByteArray> fukuWrites;

    QString version = QStringLiteral("0490");
    // What settingsError() answers.
    QString settingsErrorAnswer;
    // What feed() answers; as made, none: the data come from the service.
    Feed feedAnswer;
    QString currentFileTimeStamp;
    // One line per call: the method name and its arguments, joined by blanks.
    QStringList calls;

    int JVInit(const QString& sid) override;
    int JVSetUIProperties() override;
    QString settingsError() const override { return settingsErrorAnswer; }
    QString m_JVLinkVersion() const override { return version; }
    int JVOpen(const QString& dataspec, const QString& fromtime, int option, int& readcount,
               int& downloadcount, QString& lastfiletimestamp) override;
    int JVStatus() override;
    int JVRead(QByteArray& buff, int& size, QString& filename) override;
    int JVSkip() override;
    // Answers with the next of `recordsLeft`.
    int recordsLeftInFile() override;
    int JVFiledelete(const QString& filename) override;
    int JVClose() override;
    QString m_CurrentFileTimeStamp() const override { return currentFileTimeStamp; }
    int JVRTOpen(const QString& dataspec, const QString& key) override;
    int JVMVCheck(const QString& key) override;
    int JVMVCheckWithType(const QString& movietype, const QString& key) override;
    int JVMVPlay(const QString& key) override;
    int JVMVPlayWithType(const QString& movietype, const QString& key) override;
    int JVMVOpen(const QString& movietype, const QString& searchkey) override;
    int JVMVRead(QByteArray& buff, int& size) override;
    Feed feed() const override { return feedAnswer; }
    int JVCourseFile(const QString& key, QString& filepath, QString& explanation) override;
    int JVFukuFile(const QString& pattern, const QString& filepath) override;

private:
    int answer(const QString& method, const QStringList& args = {});
    int read(QList<ReadAnswer>& script, const QString& method, QByteArray& buff, QString* filename);
};
