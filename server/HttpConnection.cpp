#include "HttpConnection.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <sys/socket.h>

namespace zx::server {

namespace {
// After an error answer the client may still be sending: its bytes are read and
// dropped for a moment so that the answer is not lost to a reset.
constexpr int kLingerMs = 2000;
} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_peer(socket->peerAddress())
    , m_limits(limits)
    , m_reader(limits.maxHeaderBytes, limits.maxBodyBytes)
{
    socket->setParent(this);
    const QHostAddress local = socket->localAddress();
    m_local = (local.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + local.toString() + u']'
                                                                 : local.toString())
        + u':' + QString::number(socket->localPort());
    m_activity.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_closing || !m_started) {
            // silent: an idle keep-alive, a client that never spoke, or the end of
            // a lingering close
            closeNow();
            return;
        }
        refuse(
            408, QStringLiteral("request not complete within %1 ms").arg(m_limits.readDeadlineMs));
    });
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readSome);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket && m_socket->state() != QAbstractSocket::ConnectedState)
            deleteLater();
    });
    startTimer(m_limits.readDeadlineMs);
}

void HttpConnection::startTimer(int ms)
{
    m_timer.start(ms);
}

void HttpConnection::readSome()
{
    if (!m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    m_activity.restart();
    if (m_closing || bytes.isEmpty())
        return; // draining after the last answer
    if (m_busy) {
        // Pipelined bytes wait in the reader until the answer has gone out.
        m_reader.feed(bytes);
        return;
    }
    if (!m_started) {
        m_started = true;
        startTimer(m_limits.readDeadlineMs);
    }
    process(m_reader.feed(bytes));
}

void HttpConnection::process(HttpRequestReader::State state)
{
    switch (state) {
    case HttpRequestReader::State::NeedMore:
        if (m_reader.takeContinue() && m_socket)
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        return;
    case HttpRequestReader::State::Failed:
        refuse(m_reader.failure(), QStringLiteral("refused while reading"));
        return;
    case HttpRequestReader::State::Complete:
        break;
    }
    m_timer.stop();
    m_busy = true;
    HttpRequest r = m_reader.take();
    if (onRequest)
        onRequest(this, std::move(r));
}

void HttpConnection::respond(int status, const QByteArray &contentType, const QByteArray &body,
    bool keepAlive, const QList<QByteArray> &headers)
{
    if (!m_socket || m_closing)
        return;
    m_busy = false;
    m_started = false;
    m_activity.restart();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    for (const QByteArray &h : headers)
        head += h + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    m_socket->write(head);
    m_socket->write(body);
    if (!keepAlive) {
        lingerAndClose();
        return;
    }
    if (m_reader.hasPendingBytes()) {
        m_started = true;
        startTimer(m_limits.readDeadlineMs);
        // the next pipelined request, once this call has returned
        QTimer::singleShot(0, this, [this] {
            if (!m_closing && !m_busy)
                process(m_reader.resume());
        });
    } else {
        startTimer(m_limits.idleTimeoutMs);
    }
}

void HttpConnection::refuse(int status, const QString &why)
{
    if (onRefused)
        onRefused(this, status, why);
    respond(status, "text/plain", QByteArray::number(status) + ' ' + reason(status) + '\n', false);
}

void HttpConnection::lingerAndClose()
{
    m_closing = true;
    m_timer.start(kLingerMs);
    auto *tls = qobject_cast<QSslSocket *>(m_socket.data());
    auto shut = [this, tls] {
        if (m_socket && m_socket->bytesToWrite() == 0
            && (!tls || tls->encryptedBytesToWrite() == 0))
            ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    };
    if (!tls) {
        connect(m_socket, &QTcpSocket::bytesWritten, this, shut);
        m_socket->flush();
        shut();
        return;
    }
    // Over TLS the answer has left once its encrypted bytes have: bytesWritten comes
    // when it is encrypted, before those are handed to the network, so only
    // encryptedBytesWritten and a look from the event loop count.
    connect(tls, &QSslSocket::encryptedBytesWritten, this, shut);
    QTimer::singleShot(0, this, shut);
}

void HttpConnection::closeNow()
{
    m_closing = true;
    m_timer.stop();
    if (m_socket)
        m_socket->abort();
    deleteLater();
}

QByteArray HttpConnection::reason(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 403:
        return "Forbidden";
    case 429:
        return "Too Many Requests";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

} // namespace zx::server
