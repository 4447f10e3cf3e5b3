#pragma once
// HTTP requests over libcurl, for the downloads from the maker's web host. Every request blocks
// its caller; an address that cannot be reached fails after the connect time-out and a transfer
// that stalls fails after the stall time-out, so that no window freezes for good.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QIODevice;

namespace http {

struct Options {
    int connectTimeoutMs = 10000;
    // A transfer slower than one byte a second for this long is abandoned.
    int stallTimeoutS = 30;
    // The whole request; 0: no limit.
    int totalTimeoutMs = 0;
    bool followRedirects = true;
    QByteArray userAgent;
    // Extra request header lines ("Accept: text/html").
    QList<QByteArray> headers;
};

// The outcome of a request. ok only for a complete transfer answered with 2xx (after any
// redirections followed).
struct Reply {
    bool ok = false;
    int status = 0;   // HTTP status of the last answer; 0 when none came
    QString error;    // why it failed
};

// Bytes expected (0 while unknown) and bytes received so far.
using Progress = std::function<void(qint64 total, qint64 done)>;

Reply head(const QString& url, const Options& options = {});
// Writes the answer's body into out. Only the body of a 2xx answer is written.
Reply get(const QString& url, QIODevice& out, const Options& options = {}, const Progress& progress = {});
// Writes the answer's body into file under a temporary name that takes the file's place only
// after a complete 2xx answer with every byte written: a failure (a full disk too) leaves no
// partial file and an earlier file of that name untouched. True once the file is on the disk
// (commitSynced). A failure of the file's own (it cannot be made, written or synced, or its
// folder's sync after the rename failed and the new file may not stay) sets saveError to its
// reason in the user's words; one of the request leaves it empty.
bool getFile(const QString& url, const QString& file, const Options& options = {}, const Progress& progress = {},
             QString* saveError = nullptr);

} // namespace http

// Downloads url into file (http::getFile), bypassing caches on the way. False on any failure;
// saveError as getFile's.
bool Get_WebFile(const QString& url, const QString& file, QString* saveError = nullptr);
