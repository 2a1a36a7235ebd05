/*
 * Runs each web request as a heavy job on the worker pool, then writes the WebApp's answer back on
 * the connection and logs it.
 */
#include "WebGateway.h"

#include <QElapsedTimer>
#include <QUrl>

namespace zx::server {

void WebGateway::answer(
    HttpConnection *c, const HttpRequest &request, WorkerPool &pool, QObject *context, Log log)
{
    // Shared between the worker task, which fills it, and the completion callback, which sends it.
    auto response = std::make_shared<WebResponse>();
    ServiceJob job;
    job.heavy = true; // the statements may read many sales
    job.task = [app = m_app, request, response](QSqlDatabase db) {
        *response = app->answer(request, db);
    };
    // Started at submission, so the logged milliseconds include the time spent waiting in the
    // pool.
    QElapsedTimer timer;
    timer.start();
    // The QPointer turns null if the connection is destroyed before the job ends; the answer is
    // then not sent but still logged.
    QPointer<HttpConnection> conn = c;
    const bool keep = request.keepAlive();
    const QHostAddress peer = c->peer();
    const QString what = QString::fromLatin1(request.method) + u' '
        + QUrl::fromEncoded(request.target).path();
    pool.submit(std::move(job), context, [=](const SoapOutcome &) {
        if (conn)
            conn->respond(response->status, response->contentType, response->body, keep,
                response->headers);
        if (log)
            log(peer, what, response->status, timer.nsecsElapsed() / 1e6, QStringLiteral("web"));
    });
}

} // namespace zx::server
