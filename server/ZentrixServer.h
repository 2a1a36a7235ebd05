#pragma once
// zentrix-server's HTTP side: the six services at <base><name>.asmx (POST:
// SOAP 1.1; GET ?wsdl: the generated WSDL), loopback by default. Requests are
// read here, on the server's thread, under deadlines and size bounds
// (HttpConnection); connections are capped in total and per client address; the
// calls run on a pool of workers (WorkerPool), so a slow one never holds up the
// others. Each request writes one log line to stderr, and so does each refusal,
// with the client's address. With TLS settings the same is served over HTTPS; the
// handshake runs under the request's read deadline.
#include "HandlerRegistry.h"
#include "HttpConnection.h"
#include "ServerOptions.h"
#include "WebGateway.h"
#include "WorkerPool.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSslConfiguration>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace zx::server {

class ZentrixServer : public QObject {
public:
    // The workers open their own connections to the database of `db`.
    ZentrixServer(QSqlDatabase db, ServerOptions options, Clock clock, QObject *parent = nullptr);
    ~ZentrixServer() override;

    // Serve HTTPS with this configuration (ServerTls); before start().
    void setTls(const QSslConfiguration &config)
    {
        m_tls = config;
        m_web->servesTls();
    }
    bool servesTls() const { return m_tls.has_value(); }
    // Port 0 picks a free one. Gives the port listened on, 0 on failure.
    quint16 start(const QHostAddress &address, quint16 port, QString *error = nullptr);
    // Log lines go to stderr unless turned off (the benchmarks turn them off).
    void setLogging(bool on) { m_logging = on; }

private:
    void accept(QTcpSocket *socket);
    void watchHandshake(HttpConnection *c, QTcpSocket *socket);
    bool makeRoom(const QHostAddress &peer);
    void handle(HttpConnection *c, const HttpRequest &request);
    void answerGet(HttpConnection *c, const HttpRequest &request, const QString &service);
    void log(const QHostAddress &peer, const QString &what, int status, double ms,
        const QString &detail) const;

    ServerOptions m_options;
    Clock m_clock;
    QString m_databasePath;
    HandlerRegistry m_served; // for the services' pages; the workers have their own
    std::unique_ptr<WorkerPool> m_pool;
    std::unique_ptr<WebGateway> m_web; // the web statements under basePath + "relatorios/"
    std::optional<QSslConfiguration> m_tls;
    QTcpServer *m_tcp = nullptr;
    QList<QPointer<HttpConnection>> m_connections;
    bool m_logging = true;
};

} // namespace zx::server
