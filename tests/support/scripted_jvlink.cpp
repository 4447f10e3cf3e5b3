/*
 * Implements the scripted JV-Link double. Each overridden call appends one line to `calls` and
 * takes the front entry of its own list. Methods that only return a code go through answer(),
 * looked up by method name in `codes`. JVRead and JVMVRead share read(), which copies the buffer,
 * the filename and the timestamp. JVOpen and JVCourseFile fill their out-parameters from `opens`
 * and `courses`.
 */
#include "support/scripted_jvlink.h"

#include <QFile>

namespace {

// Pops the first entry. An exhausted list yields a value-initialized T, which is 0 for int and
// code 0 with empty strings for the answer structs.
template <class T>
T takeNext(QList<T>& script)
{
    return script.isEmpty() ? T{} : script.takeFirst();
}

} // namespace

ScriptedJVLink::ReadAnswer ScriptedJVLink::record(const QByteArray& rec, const QString& filename,
                                                  const QString& timestamp)
{
    // A 10-byte record therefore makes JVRead return 10.
    return {int(rec.size()), rec, filename, timestamp};
}

ScriptedJVLink::ReadAnswer ScriptedJVLink::code(int code, const QString& filename, const QString& timestamp)
{
    return {code, {}, filename, timestamp};
}

int ScriptedJVLink::answer(const QString& method, const QStringList& args)
{
    // Logs, for example, "JVRTOpen spec key". An argument that contains a blank cannot be told
    // apart from two arguments.
    calls.append((QStringList{method} + args).join(u' '));
    return takeNext(codes[method]);
}

int ScriptedJVLink::read(QList<ReadAnswer>& script, const QString& method, QByteArray& buff, QString* filename)
{
    // Read calls log only the method name, never their out-arguments.
    calls.append(method);
    const ReadAnswer a = takeNext(script);
    buff = a.buff;
    if (filename)
        *filename = a.filename;
    // An empty timestamp keeps the value set by an earlier answer, so one stamp holds across the
    // following reads.
    if (!a.timestamp.isEmpty())
        currentFileTimeStamp = a.timestamp;
    return a.code;
}

int ScriptedJVLink::JVInit(const QString& sid) { return answer(QStringLiteral("JVInit"), {sid}); }
int ScriptedJVLink::JVSetUIProperties() { return answer(QStringLiteral("JVSetUIProperties")); }

int ScriptedJVLink::JVOpen(const QString& dataspec, const QString& fromtime, int option, int& readcount,
                           int& downloadcount, QString& lastfiletimestamp)
{
    // The two strings are filled first and the int option last, for example "JVOpen spec from 1".
    calls.append(QStringLiteral("JVOpen %1 %2 %3").arg(dataspec, fromtime).arg(option));
    const OpenAnswer a = takeNext(opens);
    readcount = a.readcount;
    downloadcount = a.downloadcount;
    lastfiletimestamp = a.lastfiletimestamp;
    return a.code;
}

int ScriptedJVLink::JVStatus() { return answer(QStringLiteral("JVStatus")); }

// The size out-parameter is left untouched.
int ScriptedJVLink::JVRead(QByteArray& buff, int&, QString& filename)
{
    return read(reads, QStringLiteral("JVRead"), buff, &filename);
}

int ScriptedJVLink::JVSkip() { return answer(QStringLiteral("JVSkip")); }

int ScriptedJVLink::recordsLeftInFile()
{
    // Draws from `recordsLeft`, not from `codes`, and logs no arguments.
    calls.append(QStringLiteral("recordsLeftInFile"));
    return takeNext(recordsLeft);
}

int ScriptedJVLink::JVFiledelete(const QString& filename) { return answer(QStringLiteral("JVFiledelete"), {filename}); }
int ScriptedJVLink::JVClose() { return answer(QStringLiteral("JVClose")); }

int ScriptedJVLink::JVRTOpen(const QString& dataspec, const QString& key)
{
    return answer(QStringLiteral("JVRTOpen"), {dataspec, key});
}

int ScriptedJVLink::JVMVCheck(const QString& key) { return answer(QStringLiteral("JVMVCheck"), {key}); }

int ScriptedJVLink::JVMVCheckWithType(const QString& movietype, const QString& key)
{
    return answer(QStringLiteral("JVMVCheckWithType"), {movietype, key});
}

int ScriptedJVLink::JVMVPlay(const QString& key) { return answer(QStringLiteral("JVMVPlay"), {key}); }

int ScriptedJVLink::JVMVPlayWithType(const QString& movietype, const QString& key)
{
    return answer(QStringLiteral("JVMVPlayWithType"), {movietype, key});
}

int ScriptedJVLink::JVMVOpen(const QString& movietype, const QString& searchkey)
{
    return answer(QStringLiteral("JVMVOpen"), {movietype, searchkey});
}

int ScriptedJVLink::JVMVRead(QByteArray& buff, int&)
{
    return read(mvReads, QStringLiteral("JVMVRead"), buff, nullptr);
}

int ScriptedJVLink::JVCourseFile(const QString& key, QString& filepath, QString& explanation)
{
    calls.append(QStringLiteral("JVCourseFile ") + key);
    const CourseAnswer a = takeNext(courses);
    filepath = a.filepath;
    explanation = a.explanation;
    return a.code;
}

int ScriptedJVLink::JVFukuFile(const QString& pattern, const QString& filepath)
{
    // The bytes are written before the call is logged and before its code is taken, so the file
    // exists even when the scripted code reports failure; a failed open is silently ignored.
    const QByteArray bytes = takeNext(fukuWrites);
    if (!bytes.isEmpty()) {
        QFile f(filepath);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    return answer(QStringLiteral("JVFukuFile"), {pattern, filepath});
}
