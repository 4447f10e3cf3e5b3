/*
 * Runs blocking HTTP HEAD and GET requests through libcurl's easy interface, one handle per
 * request. head and get both go through perform, which sets protocols, redirections, time-outs and
 * headers and, for a GET, points libcurl's body and progress callbacks at a Transfer holding the
 * output device and the caller's progress function. getFile runs get into a QSaveFile, so the body
 * lands under a temporary name that commitSynced puts in place only after a 2xx answer.
 * Get_WebFile is getFile with a one-minute total limit and no-cache headers.
 */
#include "platform/http.h"

#include "platform/filereason.h"
#include "platform/foldersync.h"
#include "platform/savefile.h"

#include <QIODevice>
#include <QSaveFile>

#include <curl/curl.h>

#include <mutex>

namespace http {

namespace {

void globalInit()
{
    // call_once runs curl_global_init once even when requests start on several threads together;
    // it has to come before any curl_easy_init.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    QIODevice* out = nullptr;
    const Progress* progress = nullptr;
};

size_t writeBody(char* data, size_t size, size_t n, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qint64 len = qint64(size * n);
    // A short write makes libcurl end the transfer with an error; the device then says why.
    return t->out && writeWhole(*t->out, QByteArray::fromRawData(data, len)) ? size_t(len) : 0;
}

// libcurl passes the download's expected and received bytes first; the upload counts are ignored.
// Returning 0 means progress reporting never aborts a transfer.
int reportProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->progress && *t->progress)
        (*t->progress)(qint64(total), qint64(done));
    return 0;
}

Reply perform(const QString& url, const Options& o, Transfer* transfer)
{
    globalInit();
    Reply r;
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = QStringLiteral("libcurl could not start");
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its time-outs, so requests can run on threads other
    // than the main one.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Only web addresses, also where a redirection points.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeoutMs));
    // With the default stallTimeoutS of 30, a transfer averaging under one byte a second for 30
    // seconds is aborted.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(o.stallTimeoutS));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(o.totalTimeoutMs));
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, ""); // cookies kept for the redirections of one request
    // A status of 400 or above ends the transfer as an error, so no error page's body reaches out.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    if (!o.userAgent.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, o.userAgent.constData());
    curl_slist* headers = nullptr;
    for (const QByteArray& h : o.headers)
        headers = curl_slist_append(headers, h.constData());
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (transfer) {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, transfer);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, transfer);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    } else {
        // A HEAD request: only the status comes back, and no write callback is set.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    }

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    // A 3xx that is not followed still gives CURLE_OK, so the status range decides; a 304 becomes
    // "HTTP 304".
    r.ok = rc == CURLE_OK && status >= 200 && status < 300;
    if (!r.ok)
        r.error = rc != CURLE_OK ? QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc))
                                 : QStringLiteral("HTTP %1").arg(status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return r;
}

} // namespace

Reply head(const QString& url, const Options& options)
{
    return perform(url, options, nullptr);
}

Reply get(const QString& url, QIODevice& out, const Options& options, const Progress& progress)
{
    Transfer t{&out, &progress};
    return perform(url, options, &t);
}

bool getFile(const QString& url, const QString& file, const Options& options, const Progress& progress,
             QString* saveError)
{
    QString why;
    bool ok = false;
    QSaveFile f(file);
    // Where no temporary file can be made, open fails instead of writing straight over the target.
    f.setDirectWriteFallback(false);
    // Unbuffered: a buffered file takes a write that the disk then cuts short and still commits.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = fileReason(f);
    } else if (!get(url, f, options, progress).ok) {
        // A write the disk refused ends the transfer as well.
        if (f.error() != QFileDevice::NoError)
            why = fileReason(f);
        // Drops the temporary file and leaves the target as it was; a failed request with no file
        // error leaves why empty.
        f.cancelWriting();
    } else {
        why = commitSynced(f);
        ok = why.isEmpty();
    }
    if (saveError)
        *saveError = why;
    return ok;
}

} // namespace http

bool Get_WebFile(const QString& url, const QString& file, QString* saveError)
{
    http::Options o;
    o.totalTimeoutMs = 60000;
    o.headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
    return http::getFile(url, file, o, {}, saveError);
}
