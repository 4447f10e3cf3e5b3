#include "platform/foldersync.h"
#include "platform/http.h"
#include "platform/sysreason.h"
#include "support/file_size_limit.h"
#include "support/http_server.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(Http, HeadAndGetFollowRedirectionsAndFailOnErrors)
{
    TestHttpServer server;
    const QByteArray body(300000, 'q');
    server.serve("/files/a.bin", {200, body, {}, -1});
    server.redirect("/a.bin", "/files/a.bin");
    server.serve("/gone", {500, "oops", {}, -1});
    server.serve("/broken", {200, "only part", {}, 5000});

    struct Case {
        QString url;
        bool ok;
        int status;
        QByteArray got; // body written by GET
    } cases[] = {
        {server.url("/files/a.bin"), true, 200, body},
        {server.url("/a.bin"), true, 200, body}, // 302 with Location
        {server.url("/missing"), false, 404, {}},
        {server.url("/gone"), false, 500, {}},
        {QStringLiteral("http://127.0.0.1:%1/a.bin").arg(TestHttpServer::closedPort()), false, 0, {}},
        {QStringLiteral("file:///etc/hostname"), false, 0, {}}, // not a web address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const http::Reply h = http::head(c.url);
        EXPECT_EQ(h.ok, c.ok);
        EXPECT_EQ(h.status, c.status);
        EXPECT_EQ(h.error.isEmpty(), c.ok);

        QBuffer out;
        out.open(QIODevice::WriteOnly);
        qint64 lastTotal = -1, lastDone = -1;
        const http::Reply g = http::get(c.url, out, {}, [&](qint64 total, qint64 done) {
            lastTotal = total;
            lastDone = done;
        });
        EXPECT_EQ(g.ok, c.ok);
        EXPECT_EQ(g.status, c.status);
        EXPECT_EQ(out.data(), c.got);
        if (c.ok) {
            EXPECT_EQ(lastTotal, body.size());
            EXPECT_EQ(lastDone, body.size());
        }
    }

    // A connection that closes before the announced length is a failure.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_FALSE(http::get(server.url("/broken"), out).ok);

    // Request headers and the user agent reach the server.
    http::Options o;
    o.userAgent = "Agent/1.0";
    o.headers = {"Accept: text/html"};
    ASSERT_TRUE(http::head(server.url("/files/a.bin"), o).ok);
    const TestHttpServer::Request last = server.requests().last();
    EXPECT_EQ(last.method, "HEAD");
    EXPECT_EQ(last.headers.value("user-agent"), "Agent/1.0");
    EXPECT_EQ(last.headers.value("accept"), "text/html");
}

TEST(Http, GetWebFileReplacesTheFileOnlyAfterACompleteAnswer)
{
    TestHttpServer server;
    server.serve("/list.csv", {200, "QUORVEL,1.52\r\n", {}, -1});
    server.serve("/broken.csv", {200, "QUOR", {}, 400});
    server.serve("/large.csv", {200, QByteArray(3000, 'x'), {}, -1});
    TempDir dir;
    const QString file = dir.file("vchktmp.csv");

    struct Case {
        QString url;
        bool ok;
        QByteArray after;
        QString saveError; // empty: the request failed, or nothing did
        rlim_t sizeLimit = 0; // none
        bool syncFails = false; // a disk that refuses the data only at the sync
        bool folderSyncFails = false; // a disk that fails as the rename is written: the new file may not stay
    } cases[] = {
        {server.url("/missing.csv"), false, "earlier", {}},
        {server.url("/broken.csv"), false, "earlier", {}},
        {QStringLiteral("http://127.0.0.1:%1/list.csv").arg(TestHttpServer::closedPort()), false, "earlier", {}},
        {server.url("/large.csv"), false, "earlier", sysReason(EFBIG), 1000}, // cut short, as on a full disk
        {server.url("/list.csv"), false, "earlier", sysReason(ENOSPC), 0, true},
        {server.url("/list.csv"), false, "QUORVEL,1.52\r\n", folderSyncReason(EIO), 0, false, true},
        {server.url("/list.csv"), true, "QUORVEL,1.52\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("earlier");
        }
        std::optional<FileSizeLimit> limit;
        std::optional<SyncFails> sync;
        if (c.sizeLimit)
            limit.emplace(c.sizeLimit);
        if (c.syncFails || c.folderSyncFails)
            sync.emplace(dir.path(), c.syncFails ? ENOSPC : EIO,
                         c.syncFails ? SyncFails::What::Files : SyncFails::What::Folders);
        const RenamesWatched watched(dir.path()); // a device stopped right after the download
        QString saveError = QStringLiteral("unset");
        EXPECT_EQ(Get_WebFile(c.url, file, &saveError), c.ok);
        EXPECT_EQ(saveError, c.saveError);
        limit.reset();
        sync.reset();
        // Said done only once the rename is on the disk.
        if (c.ok) {
            EXPECT_EQ(watched.renamed(), QStringList{QFileInfo(file).canonicalFilePath()});
            EXPECT_TRUE(watched.unsynced().isEmpty()) << watched.unsynced().join(u' ').toStdString();
        }
        EXPECT_EQ(readFile(file), c.after);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"vchktmp.csv"}); // no leftovers
    }
    EXPECT_EQ(server.requests().last().headers.value("cache-control"), "no-cache");

    // Nothing is created by a failure.
    QFile::remove(file);
    EXPECT_FALSE(Get_WebFile(server.url("/missing.csv"), file));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // A file that cannot be made is the disk's failure too.
    QString saveError;
    EXPECT_FALSE(Get_WebFile(server.url("/list.csv"), dir.file("gone/vchktmp.csv"), &saveError));
    EXPECT_EQ(saveError, sysReason(ENOENT));
}

} // namespace
