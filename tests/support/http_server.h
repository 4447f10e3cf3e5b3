#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the downloads: it answers from a table of
// paths on a thread of its own (the code under test blocks the test's thread while it waits).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <thread>

class TestHttpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Content-Length announced; above the body's size the connection closes early (a broken
        // transfer). -1: the body's size.
        qint64 announcedLength = -1;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    // Listens on a free port of 127.0.0.1 at once.
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path = {}) const;

    // Answers requests for path (any method; HEAD gets the headers only). Other paths get 404.
    void serve(const QByteArray& path, const Response& response);
    // A 302 answer pointing at location.
    void redirect(const QByteArray& path, const QByteArray& location);
    // Every request received so far, oldest first.
    QList<Request> requests() const;

    // A port of 127.0.0.1 that nothing listens on.
    static quint16 closedPort();

private:
    void run(std::atomic<int>* portOut);
    void answer(class QTcpSocket& socket);

    mutable QMutex m_mutex;
    QHash<QByteArray, Response> m_routes;
    QList<Request> m_requests;
    std::atomic<bool> m_stop{false};
    quint16 m_port = 0;
    std::thread m_thread;
};
