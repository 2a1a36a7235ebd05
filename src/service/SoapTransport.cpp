/*
 * Posts one SOAP envelope through a single process-wide QNetworkAccessManager and blocks in a
 * local event loop until the reply finishes. A single-shot timer watches the current phase.
 * Signals from the reply move the phase forward and re-arm the timer, and a timeout aborts the
 * reply. The body grows as chunks arrive and is cut off past kMaxReplyBytes. After the loop,
 * outcomes are checked in order: timeout, size, TLS errors, then network errors. Each raises
 * ServiceError; otherwise status, content type and body are returned.
 */
#include "service/SoapTransport.h"

#include "config/ServerTrust.h"
#include "service/ServiceError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace zx {

namespace {

SoapTimeouts &processTimeouts()
{
    // setDefaultTimeouts changes only transports built afterwards, because the constructor copies
    // this value.
    static SoapTimeouts t;
    return t;
}

// The operating system's proxy settings apply, except to the station's own machine
// (a server on loopback must never be reached through a proxy).
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        const QHostAddress address(host);
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || (!address.isNull() && address.isLoopback()))
            return { QNetworkProxy(QNetworkProxy::NoProxy) };
        return systemProxyForQuery(query);
    }
};

QNetworkAccessManager &manager()
{
    // The manager is parented to the application object; the QPointer turns null if it is
    // destroyed, so the next call builds a new one.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
        nam->setProxyFactory(new SystemProxyFactory);
        // Redirects are not followed: a 3xx reply comes back as is, and the caller sees a non-200
        // status.
        nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *nam;
}

enum class Phase { Connect, Send, Receive };

QString phaseText(Phase p)
{
    switch (p) {
    case Phase::Connect:
        return QStringLiteral("conectar");
    case Phase::Send:
        return QStringLiteral("enviar a requisição");
    case Phase::Receive:
        return QStringLiteral("receber a resposta");
    }
    return {};
}

bool isNetworkLayerError(QNetworkReply::NetworkError e)
{
    // Connection and proxy errors: no HTTP reply came back.
    return e != QNetworkReply::NoError && int(e) < 200;
}

} // namespace

SoapTimeouts SoapTransport::defaultTimeouts()
{
    return processTimeouts();
}
void SoapTransport::setDefaultTimeouts(const SoapTimeouts &timeouts)
{
    processTimeouts() = timeouts;
}

SoapTransport::SoapTransport()
    : m_timeouts(processTimeouts())
{
}

SoapTransport::Reply SoapTransport::post(
    const QUrl &endpoint, const QByteArray &soapAction, const QByteArray &envelope) const
{
    // A relative address or one without a host is refused before any request is made.
    if (!endpoint.isValid() || endpoint.scheme().isEmpty() || endpoint.host().isEmpty())
        throw ServiceError(ServiceError::Kind::Connection,
            QStringLiteral("Endereço do serviço inválido: %1").arg(endpoint.toString()));

    QNetworkRequest request(endpoint);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // The SOAP 1.1 action header is sent in double quotes around the action text.
    request.setRawHeader("SOAPAction", '"' + soapAction + '"');
    const QString version = QCoreApplication::applicationVersion();
    request.setHeader(QNetworkRequest::UserAgentHeader,
        version.isEmpty() ? QStringLiteral("Zentrix") : QStringLiteral("Zentrix/") + version);
    // Keeps the request on HTTP/1.1.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Qt's own transfer timeout is switched off so that only the phase timer below can end a slow
    // call.
    request.setTransferTimeout(0); // the phases below keep time
    QString trustProblem;
    if (endpoint.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        request.setSslConfiguration(ServerTrust::configuration(m_caFile, &trustProblem));

    QNetworkReply *reply = manager().post(request, envelope);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    Phase phase = Phase::Connect;
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray body;
    QList<QSslError> sslErrors; // not ignored: the reply fails with them

    auto enter = [&](Phase p) {
        phase = p;
        const int ms = p == Phase::Connect ? m_timeouts.connectMs
            : p == Phase::Send             ? m_timeouts.sendMs
                                           : m_timeouts.receiveMs;
        // A configured 0 or negative value still arms the timer, at 1 ms.
        timer.start(qMax(1, ms));
    };

    // Aborting makes the reply emit finished, which quits the loop; timedOut tells that case apart
    // afterwards.
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // The first bytes sent move Connect to Send. Each further progress during Send re-arms the
    // send wait. Progress in the Receive phase is ignored.
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64) {
        if (phase == Phase::Connect && sent > 0)
            enter(Phase::Send);
        else if (phase == Phase::Send)
            enter(Phase::Send);
    });
    // The whole request is out, so the wait for the reply begins.
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] { enter(Phase::Receive); });
    // Each chunk re-arms the receive wait. Over the limit, the timer is stopped so a timeout
    // cannot also fire, and the reply is aborted.
    auto received = [&] {
        enter(Phase::Receive);
        body += reply->readAll();
        if (body.size() > kMaxReplyBytes) {
            tooLarge = true;
            timer.stop();
            reply->abort();
        }
    };
    // Headers can arrive before requestSent is seen. This switches to Receive once, without
    // re-arming on later header changes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (phase != Phase::Receive)
            enter(Phase::Receive);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, received);
    // TLS errors are collected, not ignored, so the reply fails and the errors are reported after
    // the loop.
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop,
        [&](const QList<QSslError> &errors) { sslErrors += errors; });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The connect wait starts before the loop. The isFinished check covers a reply that has
    // already finished, whose finished signal would never quit the loop.
    enter(Phase::Connect);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // Picks up bytes not yet read when the reply finished; skipped after an abort, since those
    // cases throw below.
    if (!tooLarge && !timedOut)
        body += reply->readAll();

    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Every value needed afterwards is copied out first, so the reply is freed before any throw.
    delete reply;

    // Timeout and size are tested before the network error because the abort they caused also
    // leaves an error on the reply.
    if (timedOut)
        throw ServiceError(ServiceError::Kind::Timeout,
            QStringLiteral("Tempo esgotado ao %1 (%2)").arg(phaseText(phase), endpoint.toString()));
    if (tooLarge)
        throw ServiceError(ServiceError::Kind::Reply,
            QStringLiteral("Resposta maior que o limite de %1 bytes").arg(kMaxReplyBytes));
    // TLS errors are tested before the general network error so that the message and motivo carry
    // the certificate detail, prefixed with any trustProblem as "problem; detail".
    if (!sslErrors.isEmpty()) {
        QString detail = ServerTrust::detalhe(sslErrors);
        if (!trustProblem.isEmpty())
            detail = trustProblem + QStringLiteral("; ") + detail;
        throw ServiceError(ServiceError::Kind::Connection,
            QStringLiteral("%1: %2 (%3)").arg(errorText, detail, endpoint.toString()),
            ServerTrust::motivo(sslErrors));
    }
    // No valid status means no HTTP reply came. An error of 200 or above with a status is returned
    // as a normal Reply carrying that status.
    if (isNetworkLayerError(error) || !status.isValid())
        throw ServiceError(ServiceError::Kind::Connection,
            QStringLiteral("%1 (%2)").arg(errorText, endpoint.toString()));

    Reply out;
    out.status = status.toInt();
    out.contentType = contentType;
    out.body = body;
    return out;
}

} // namespace zx
