/*
 * Starts a loopback HTTP server on a thread of its own and answers requests from a table of paths.
 * The constructor waits until that thread has a port, and run then accepts connections one at a
 * time, passing each to answer. answer reads the request head, records it, looks up the response
 * by path and writes it with Connection: close. serve, redirect and requests share m_routes and
 * m_requests with the server thread under m_mutex.
 */
#include "support/http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

TestHttpServer::TestHttpServer()
{
    // -1 means not yet known; run stores 0 when listening fails, so the wait below ends either way
    // and m_port is then 0.
    std::atomic<int> port{-1};
    m_thread = std::thread([this, &port] { run(&port); });
    while (port.load() < 0)
        std::this_thread::yield();
    m_port = quint16(port.load());
}

TestHttpServer::~TestHttpServer()
{
    // run checks m_stop between 20 ms waits, so join returns soon after any answer in progress.
    m_stop = true;
    m_thread.join();
}

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
}

void TestHttpServer::serve(const QByteArray& path, const Response& response)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(path, response);
}

void TestHttpServer::redirect(const QByteArray& path, const QByteArray& location)
{
    // No body and announcedLength -1, so the answer carries Content-Length 0.
    serve(path, {302, {}, {{"Location", location}}, -1});
}

QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

quint16 TestHttpServer::closedPort()
{
    // Port 0 lets the system pick a free port, which is closed again before returning.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TestHttpServer::run(std::atomic<int>* portOut)
{
    QTcpServer server;
    const bool listening = server.listen(QHostAddress::LocalHost, 0);
    portOut->store(listening ? server.serverPort() : 0);
    while (listening && !m_stop) {
        if (!server.waitForNewConnection(20))
            continue;
        // Answered one after another on this thread: a slow client holds up the others.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            answer(*socket);
            delete socket;
        }
    }
}

void TestHttpServer::answer(QTcpSocket& socket)
{
    QByteArray head;
    // Only the head is read; after 2 s without data the request is dropped unrecorded.
    while (!head.contains("\r\n\r\n")) {
        if (!socket.waitForReadyRead(2000))
            return;
        head += socket.readAll();
    }
    // Split on '\n', the '\r' then trimmed: "GET /a HTTP/1.1" gives method GET, path /a.
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    Request req{first.value(0), first.value(1), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }

    Response r{404, "not found", {}, -1};
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(req);
        // The path is matched whole, so "/a?x=1" does not find "/a".
        r = m_routes.value(req.path, r);
    }
    // Announcing 100 with a 10-byte body leaves the client waiting for 90 more bytes when the
    // connection closes.
    const qint64 length = r.announcedLength >= 0 ? r.announcedLength : r.body.size();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Length: "
        + QByteArray::number(length) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : r.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    if (req.method != "HEAD")
        out += r.body;
    socket.write(out);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
}
