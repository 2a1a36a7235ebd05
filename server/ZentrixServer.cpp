/*
 * Accepts HTTP or TLS connections, caps them per address and in total, and routes each request.
 * Web statement paths go to WebGateway. A GET on a catalog service returns its WSDL or a plain
 * list of its operations. A POST becomes a WorkerPool job, heavy or light by service and action.
 * Answers return on this object's thread through done, which responds only if the connection still
 * exists. Each request ends in one stderr line. handle uses m_pool, so start must succeed before
 * connections arrive.
 */
#include "ZentrixServer.h"

#include "ServedOperations.h"
#include "ServerStore.h"
#include "TlsTcpServer.h"
#include "WsdlWriter.h"
#include "service/protocol/ServiceCatalog.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>

namespace zx::server {

namespace {

// "svc" becomes "/svc/", and an empty base becomes "/".
QString normalizedBase(QString base)
{
    if (!base.startsWith(u'/'))
        base.prepend(u'/');
    if (!base.endsWith(u'/'))
        base.append(u'/');
    return base;
}

// SQL over the service and the reports may run long; everything else is quick.
bool heavyLane(const QString &service, const QString &soapAction)
{
    if (service == u"kv2")
        return true;
    if (service != u"kv3")
        return false;
    // Quotes and surrounding spaces are ignored, so a quoted and an unquoted action match alike.
    // Only these two kv3 actions stay in the light lane.
    QString action = soapAction.trimmed();
    action.remove(u'"');
    return !action.endsWith(u"/getDatHor") && !action.endsWith(u"/getUserOk");
}

} // namespace

ZentrixServer::ZentrixServer(QSqlDatabase db, ServerOptions options, Clock clock, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_clock(std::move(clock))
    , m_databasePath(ServerStore::locationOf(db))
{
    // Normalized once, so the prefix test, the slicing in handle and the WSDL location can count
    // on a leading and a trailing slash.
    m_options.basePath = normalizedBase(m_options.basePath);
    // Registered with a default QSqlDatabase; in this file m_served is only asked which operations
    // are served.
    registerServedOperations(m_served, QSqlDatabase(), m_options, m_clock);
    m_web = std::make_unique<WebGateway>(m_options, m_clock);
}

ZentrixServer::~ZentrixServer()
{
    // The workers first: they post their answers to this object.
    m_pool.reset();
}

quint16 ZentrixServer::start(const QHostAddress &address, quint16 port, QString *error)
{
    // Built here, not in the constructor; a failed start leaves m_pool null and returns port 0.
    m_pool = std::make_unique<WorkerPool>(m_databasePath, m_options, m_clock);
    if (!m_pool->start(error)) {
        m_pool.reset();
        return 0;
    }
    // When m_tls is set, the listener is the TLS server; otherwise it is plain TCP.
    m_tcp = m_tls ? new TlsTcpServer(*m_tls, this) : new QTcpServer(this);
    if (!m_tcp->listen(address, port)) {
        if (error)
            *error = m_tcp->errorString();
        delete m_tcp;
        m_tcp = nullptr;
        return 0;
    }
    // One newConnection signal may stand for several sockets, so every pending one is drained.
    connect(m_tcp, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_tcp->nextPendingConnection())
            accept(s);
    });
    // The bound port, so a requested port 0 returns the one the system picked.
    return m_tcp->serverPort();
}

// Counts the live, non-closing connections, both in all and from this peer, and tracks the idle
// ones that have been quiet longest. The per-address cap is checked first and evicts only from the
// same address; otherwise the total cap evicts the quietest anywhere. Busy connections are never
// evicted, so with every candidate busy it returns false. With maxConnectionsPerAddress 4 and four
// open from the peer, the quietest idle one of those four is closed.
bool ZentrixServer::makeRoom(const QHostAddress &peer)
{
    // Null entries are dropped before counting.
    m_connections.removeAll(nullptr);
    int total = 0, same = 0;
    HttpConnection *oldest = nullptr, *oldestSame = nullptr;
    for (const auto &c : std::as_const(m_connections)) {
        if (c->closing())
            continue;
        ++total;
        const bool mine = c->peer().isEqual(peer);
        same += mine;
        if (c->busy())
            continue;
        if (!oldest || c->quietMs() > oldest->quietMs())
            oldest = c;
        if (mine && (!oldestSame || c->quietMs() > oldestSame->quietMs()))
            oldestSame = c;
    }
    HttpConnection *victim = nullptr;
    if (same >= m_options.maxConnectionsPerAddress)
        victim = oldestSame;
    else if (total >= m_options.maxConnections)
        victim = oldest;
    else
        return true;
    // Over a cap with no idle connection to close, the new one is refused.
    if (!victim)
        return false;
    log(victim->peer(), QStringLiteral("-"), 0, victim->quietMs(),
        QStringLiteral("closed to make room for a new connection from ") + peer.toString());
    victim->closeNow();
    return true;
}

void ZentrixServer::accept(QTcpSocket *socket)
{
    const QHostAddress peer = socket->peerAddress();
    if (!makeRoom(peer)) {
        log(peer, QStringLiteral("-"), 503, 0,
            QStringLiteral("refused: too many connections being answered"));
        // The refusal is written straight to the socket, with no HttpConnection.
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n");
        socket->disconnectFromHost();
        // Deleted on disconnect; the timer below covers a disconnect that never comes.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Over TLS the answer waits for a handshake the client may never finish.
        QTimer::singleShot(m_options.readDeadlineMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        return;
    }
    HttpConnection::Limits limits;
    limits.maxHeaderBytes = m_options.maxHeaderBytes;
    limits.maxBodyBytes = m_options.maxRequestBytes;
    limits.readDeadlineMs = m_options.readDeadlineMs;
    limits.idleTimeoutMs = m_options.idleTimeoutMs;
    // Parented to this object; m_connections keeps it for makeRoom's counts.
    auto *c = new HttpConnection(socket, limits, this);
    c->onRequest = [this](HttpConnection *conn, HttpRequest r) { handle(conn, r); };
    c->onRefused = [this](HttpConnection *conn, int status, const QString &why) {
        log(conn->peer(), QStringLiteral("-"), status, 0, QStringLiteral("refused: ") + why);
    };
    m_connections.append(c);
    watchHandshake(c, socket);
}

void ZentrixServer::watchHandshake(HttpConnection *c, QTcpSocket *socket)
{
    auto *tls = qobject_cast<QSslSocket *>(socket);
    if (!tls)
        return;
    // A failed handshake (a station that does not trust the certificate, a client
    // speaking plain HTTP or an old protocol) ends the connection at once, logged.
    QPointer<HttpConnection> conn = c;
    connect(tls, &QAbstractSocket::errorOccurred, this,
        [this, conn, tls](QAbstractSocket::SocketError) {
            // Errors after a successful handshake, or on a connection already closing or gone, are
            // left to HttpConnection.
            if (!conn || conn->closing() || tls->isEncrypted())
                return;
            log(conn->peer(), QStringLiteral("-"), 0, conn->quietMs(),
                QStringLiteral("refused: TLS handshake failed: ") + tls->errorString());
            // Queued, so closeNow runs after the socket's error signal has returned.
            QMetaObject::invokeMethod(conn.data(), &HttpConnection::closeNow, Qt::QueuedConnection);
        });
}

void ZentrixServer::handle(HttpConnection *c, const HttpRequest &request)
{
    const bool keep = request.keepAlive();
    const QString path = QUrl::fromEncoded(request.target).path();
    if (m_web->owns(path)) {
        m_web->answer(c, request, *m_pool, this,
            [this](const QHostAddress &peer, const QString &what, int status, qint64 ms,
                const QString &detail) { log(peer, what, status, ms, detail); });
        return;
    }
    QString service;
    // With base "/ws/", the path "/ws/kv1.asmx" gives "kv1"; chopped(5) drops ".asmx".
    if (path.startsWith(m_options.basePath)
        && path.endsWith(QLatin1String(".asmx"), Qt::CaseInsensitive))
        service = path.mid(m_options.basePath.size()).chopped(5);
    const protocol::ServiceSpec *spec = nullptr;
    // Names match ignoring case; from here on, spec->name is used rather than the request's
    // spelling.
    for (const auto &s : protocol::ServiceCatalog::services())
        if (s.name.compare(service, Qt::CaseInsensitive) == 0)
            spec = &s;
    if (!spec) {
        c->respond(404, "text/plain", "Not found\n", keep);
        log(c->peer(), path, 404, 0, QStringLiteral("unknown path"));
        return;
    }
    if (request.method == "GET") {
        answerGet(c, request, spec->name);
        return;
    }
    if (request.method != "POST") {
        c->respond(405, "text/plain", "Method not allowed\n", keep);
        log(c->peer(), spec->name, 405, 0, QStringLiteral("method not allowed"));
        return;
    }
    ServiceJob job;
    job.service = spec->name;
    job.envelope = request.body;
    job.soapAction = QString::fromLatin1(request.header("SOAPAction"));
    job.heavy = heavyLane(job.service, job.soapAction);
    // Started before queueing, so the logged time includes the wait for a free worker.
    QElapsedTimer timer;
    timer.start();
    // The connection may close before a worker answers; the answer is then dropped, but it is
    // still logged.
    QPointer<HttpConnection> conn = c;
    const QHostAddress peer = c->peer();
    const QString name = spec->name;
    // keep, peer, name, timer and conn are copied into the callback, which the pool runs on this
    // object's thread.
    m_pool->submit(std::move(job), this, [=, this](const SoapOutcome &out) {
        if (conn)
            conn->respond(out.httpStatus, QByteArray(soap::kContentType), out.body, keep);
        log(peer, out.operation.isEmpty() ? name : out.operation, out.httpStatus,
            timer.nsecsElapsed() / 1e6,
            out.detail);
    });
}

void ZentrixServer::answerGet(HttpConnection *c, const HttpRequest &request, const QString &name)
{
    const bool keep = request.keepAlive();
    const protocol::ServiceSpec *spec = protocol::ServiceCatalog::service(name);
    const QUrl url = QUrl::fromEncoded(request.target);
    bool wsdl = false;
    // Any query key equal to wsdl, in any case and with or without a value, asks for the WSDL.
    for (const auto &item : QUrlQuery(url).queryItems())
        wsdl = wsdl || item.first.compare(QLatin1String("wsdl"), Qt::CaseInsensitive) == 0;
    if (wsdl) {
        const QString host = QString::fromLatin1(request.header("Host"));
        const QString location
            = (servesTls() ? QStringLiteral("https://") : QStringLiteral("http://"))
            + (host.isEmpty() ? c->local() : host) + m_options.basePath + name
            + QStringLiteral(".asmx");
        c->respond(200, "text/xml; charset=utf-8", writeWsdl(name, m_options.ns, location), keep);
        log(c->peer(), name + QStringLiteral("?wsdl"), 200, 0, QStringLiteral("ok"));
        return;
    }
    // Lists each catalog operation of the service, marking those this server does not serve.
    QString page = name + QStringLiteral(" (") + spec->interfaceName + QStringLiteral(")\n\n");
    for (const auto &op : spec->operations)
        page += op.name
            + (m_served.serves(name, op.name) ? QString() : QStringLiteral("  (não atendida)"))
            + u'\n';
    page += QStringLiteral("\nWSDL: ") + m_options.basePath + name + QStringLiteral(".asmx?wsdl\n");
    c->respond(200, "text/plain; charset=utf-8", page.toUtf8(), keep);
    log(c->peer(), name, 200, 0, QStringLiteral("ok"));
}

void ZentrixServer::log(const QHostAddress &peer, const QString &what, int status, double ms,
    const QString &detail) const
{
    if (!m_logging)
        return;
    // One line per event: time, peer, what, status, milliseconds to two decimals, and the detail
    // with its whitespace collapsed and cut to 200 characters.
    const QString line = m_clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' '
        + peer.toString() + u' ' + what + u' ' + QString::number(status) + u' '
        + QString::number(ms, 'f', 2) + QStringLiteral("ms ") + QString(detail).simplified().left(200);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

} // namespace zx::server
