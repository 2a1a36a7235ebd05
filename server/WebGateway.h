#pragma once
// Hands the requests for the web statements from a connection to the workers (the
// pages read the database) and writes their answers back.
#include "HttpConnection.h"
#include "WebApp.h"
#include "WorkerPool.h"

#include <functional>
#include <memory>

namespace zx::server {

class WebGateway {
public:
    // The log line of an answer: (peer, what, status, ms, detail).
    using Log = std::function<void(const QHostAddress &, const QString &, int, double, const QString &)>;

    WebGateway(const ServerOptions &options, Clock clock)
        : m_app(std::make_shared<WebApp>(options, std::move(clock)))
    {
    }

    bool owns(const QString &path) const { return m_app->owns(path); }
    // Served over HTTPS: the session cookie never goes out on plain HTTP. Before start.
    void servesTls() { m_app->setSecureCookie(true); }
    // `context` lives in the connection's thread and outlives the pool.
    void answer(HttpConnection *c, const HttpRequest &request, WorkerPool &pool, QObject *context,
        Log log);

private:
    std::shared_ptr<WebApp> m_app;
};

} // namespace zx::server
