#pragma once
// One client connection of the server: reads requests with HttpRequestReader
// under a deadline, hands each complete request on and writes its answer, one
// request at a time. A request must arrive whole within `readDeadlineMs` of the
// connection's opening or of its first byte; between requests a kept-alive
// connection may stay silent for `idleTimeoutMs`. Malformed or oversized
// requests are answered with their status and the connection closed;
// "Connection: close" and HTTP/1.0 close after the answer.
#include "HttpRequestReader.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QTcpSocket;

namespace zx::server {

class HttpConnection : public QObject {
public:
    struct Limits {
        qsizetype maxHeaderBytes = 64 * 1024;
        qint64 maxBodyBytes = 8 * 1024 * 1024;
        int readDeadlineMs = 10000;
        int idleTimeoutMs = 120000;
    };
    // Takes the socket (a child of this object from now on).
    HttpConnection(QTcpSocket *socket, const Limits &limits, QObject *parent = nullptr);

    // A complete request; the connection waits (reads nothing more) until
    // respond().
    std::function<void(HttpConnection *, HttpRequest)> onRequest;
    // A request refused while reading (status, why): for the log.
    std::function<void(HttpConnection *, int, QString)> onRefused;

    QHostAddress peer() const { return m_peer; }
    // "address:port" the client connected to (for addresses in answers without
    // Host).
    QString local() const { return m_local; }
    bool closing() const { return m_closing; }
    // A request of this connection is being answered.
    bool busy() const { return m_busy; }
    // Milliseconds since this connection last did anything.
    qint64 quietMs() const { return m_activity.elapsed(); }

    // `headers`: further "Name: value" lines.
    void respond(int status, const QByteArray &contentType, const QByteArray &body,
        bool keepAlive = true, const QList<QByteArray> &headers = {});
    // Closed at once (to make room for another client, or at a deadline).
    void closeNow();

    static QByteArray reason(int status);

private:
    void readSome();
    void process(HttpRequestReader::State state);
    void refuse(int status, const QString &why);
    void startTimer(int ms);
    void lingerAndClose();

    QPointer<QTcpSocket> m_socket;
    QHostAddress m_peer;
    QString m_local;
    Limits m_limits;
    HttpRequestReader m_reader;
    QTimer m_timer;
    QElapsedTimer m_activity;
    bool m_busy = false;
    bool m_closing = false;
    bool m_started = false; // bytes of the current request have arrived
};

} // namespace zx::server
