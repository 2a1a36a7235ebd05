/*
 * Runs the server's SOAP services for tests in two ways: in-process through a dispatcher over a
 * demo database, or as a separate server binary reached over HTTP. DemoServer opens and seeds its
 * store at construction, then builds each request from the operation's catalog entry, sends it
 * through the dispatcher and decodes the reply. The dispatcher reads the clock through the public
 * `now` field, so a test can move time between calls. ServerProcess starts the binary, learns its
 * port from the first line it prints, and stops it on destruction. The free helpers build and read
 * record lists and send blocking HTTP requests.
 */
#include "helper_server.h"

#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/ServiceCatalog.h"
#include "service/protocol/TextRules.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>

namespace zxtest {

using namespace zx;

DemoServer::DemoServer(const QDateTime &n)
    : now(n)
{
    // The store must open and the demo data must be seeded before the dispatcher is built, because
    // the dispatcher is given the store's connection. A failure of either aborts the whole test
    // run with the error text.
    m_store = std::make_unique<server::ServerStore>(m_db.location());
    QString err;
    if (!m_store->open(&err) || !server::seedDemo(m_store->db(), now.date(), &err))
        qFatal("demo database: %s", qPrintable(err));
    server::ServerOptions o;
    o.version = QStringLiteral("3.0.1.7");
    o.operatorCnpj = server::demoFacts().operatorCnpj;
    // The clock lambda captures `this` and reads `now` on every call, so assigning `d.now` in a
    // test affects the dispatcher's next call.
    m_dispatcher
        = std::make_unique<server::ServiceDispatcher>(m_store->db(), o, [this] { return now; });
}

soap::SoapResponse DemoServer::call(
    const QString &service, const QString &operation, const QStringList &texts, QDate idDate)
{
    // Each request is built from the catalog's parameter list, so `texts` only has to hold the
    // values of the text-like parameters, in order.
    const protocol::OperationSpec *spec = protocol::ServiceCatalog::operation(service, operation);
    if (!spec)
        qFatal("no operation %s.%s", qPrintable(service), qPrintable(operation));
    QList<soap::SoapArg> args;
    // `t` indexes `texts` and moves only for parameters that take a text. With an identity first
    // and one Base64 parameter after it, that parameter packs texts[0]. A missing text becomes an
    // empty string, because QStringList::value returns a default outside the range.
    int t = 0;
    for (qsizetype i = 0; i < spec->params.size(); ++i) {
        const auto &p = spec->params[i];
        QVariant v;
        // Only the first parameter can carry the identity, and only when the operation declares
        // one. An invalid `idDate` means the identity of the dispatcher's own current date.
        if (i == 0 && spec->identity != protocol::IdentityForm::None) {
            const QDate day = idDate.isValid() ? idDate : now.date();
            // The credentials are appended only for the WebIdPacked form and only when set. Every
            // other case builds the identity from the day alone.
            v = spec->identity == protocol::IdentityForm::WebIdPacked && !credentials.isEmpty()
                ? protocol::identityArgument(spec->identity, protocol::getIDWeb(day) + credentials)
                : protocol::identityArgument(spec->identity, day);
        } else if (p.type == soap::XsdType::Base64Binary) {
            v = protocol::getZip(texts.value(t++));
        } else if (p.type == soap::XsdType::Boolean) {
            // Boolean parameters are always sent as false and take no text from `texts`.
            v = false;
        } else {
            v = texts.value(t++);
        }
        args.append({ p.name, p.type, v });
    }
    // The request envelope and the SOAPAction header are built with the same namespace and
    // operation that the reply is later read with.
    const auto out = m_dispatcher->call(service,
        soap::writeRequest(QStringLiteral("http://tempuri.org/"), operation, args),
        soap::soapAction(QStringLiteral("http://tempuri.org/"), operation));
    return soap::readResponse(
        out.body, QStringLiteral("http://tempuri.org/"), operation, spec->result);
}

QString DemoServer::callText(
    const QString &service, const QString &operation, const QStringList &texts, QDate idDate)
{
    const auto r = call(service, operation, texts, idDate);
    // On a fault the caller gets an empty string, so it cannot tell a fault from an empty reply.
    if (!r.ok())
        return {};
    // A byte-array result is a packed reply and is unpacked here. If unpacking fails, the result
    // is an empty string.
    if (r.value.typeId() == QMetaType::QByteArray)
        return protocol::getUnzip(r.value.toByteArray()).value_or(QString());
    return r.value.toString();
}

server::SoapOutcome DemoServer::raw(
    const QString &service, const QByteArray &envelope, const QString &action)
{
    return m_dispatcher->call(service, envelope, action);
}

QString record(const QStringList &captions, const QStringList &cells)
{
    return protocol::recordListText(captions, cells);
}

QHash<QString, QString> firstRow(const QString &reply)
{
    QHash<QString, QString> h;
    protocol::TblTemp rows;
    // Ampersands are escaped before the reply is parsed and restored in each value. Only the first
    // row is read. A reply that does not parse, or has no rows, gives an empty hash.
    if (!protocol::setTblTempXMLSt(protocol::escapeAmpersands(reply), rows) || rows.isEmpty())
        return h;
    for (qsizetype i = 0; i < rows.first().size(); ++i)
        h.insert(rows.first().campos[i], protocol::restoreAmpersands(rows.first().valores[i]));
    return h;
}

ServerProcess::ServerProcess(const QStringList &options, const QString &location)
{
    // Without ZX_SERVER_BIN nothing is started and the port stays 0, so started() reports false.
    const QString bin = qEnvironmentVariable("ZX_SERVER_BIN");
    if (bin.isEmpty())
        return;
    // Port 0 lets the system pick a free port. Any options the caller gives come after the
    // defaults on the command line. When no location is given, the process uses its own fresh test
    // database.
    m_proc.start(bin,
        QStringList { QStringLiteral("--db"), location.isEmpty() ? m_db.location() : location,
            QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--seed"),
            QStringLiteral("demo"), QStringLiteral("--version"), QStringLiteral("3.0.1.7") }
            + options);
    if (!m_proc.waitForStarted(10000))
        return;
    QByteArray line;
    QElapsedTimer t;
    t.start();
    // Standard output is read in 200 ms steps until a full line has arrived or 15 s have passed.
    while (!line.contains('\n') && t.elapsed() < 15000) {
        m_proc.waitForReadyRead(200);
        line += m_proc.readAllStandardOutput();
    }
    const QByteArray first = line.left(line.indexOf('\n'));
    if (first.startsWith("listening 127.0.0.1:"))
        m_port = quint16(first.mid(first.lastIndexOf(':') + 1).toUInt());
}

ServerProcess::~ServerProcess()
{
    // The process is first asked to stop. It is killed only if it is still running after 5 s.
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.terminate();
        if (!m_proc.waitForFinished(5000)) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }
}

QString ServerProcess::stderrText()
{
    // The process's error buffer is emptied on each read, so the text is accumulated here to
    // return everything written so far.
    m_stderr += QString::fromLocal8Bit(m_proc.readAllStandardError());
    return m_stderr;
}

HttpReply http(
    const QString &url, const QByteArray &body, const QString &soapAction, bool post, int timeoutMs)
{
    QNetworkAccessManager nam;
    QNetworkRequest req { QUrl(url) };
    // The SOAP content type is set on every request, GET included. The SOAPAction header, in
    // quotes, is added only when an action is given.
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(soap::kContentType));
    if (!soapAction.isEmpty())
        req.setRawHeader("SOAPAction", '"' + soapAction.toLatin1() + '"');
    QNetworkReply *reply = post ? nam.post(req, body) : nam.get(req);
    QEventLoop loop;
    // The local loop ends on whichever comes first: the reply finishing or the time-out.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    HttpReply r;
    // A reply that has not finished when the loop ends is reported as "timeout" with status 0 and
    // is aborted. A finished reply keeps its status, its body and its error string.
    if (!reply->isFinished()) {
        r.error = QStringLiteral("timeout");
        reply->abort();
    } else {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        r.error = reply->errorString();
    }
    reply->deleteLater();
    return r;
}

} // namespace zxtest
