// The active-card list of an institution with 10 000 active cards: counted, fetched in
// 100 pages of 100 from zentrix-server on loopback, sorted, written to Rel.txt and laid
// out as RptExibCartoes, next to 100 bare loopback HTTP round trips carrying the same
// request and reply sizes as the pages. One result line; goal: the whole list < 3 s.
#include "DemoSeed.h"
#include "DocDigits.h"
#include "ServerStore.h"
#include "server_thread.h"

#include "institution/ActiveCards.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/SoapCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace zx;

namespace {

// Count of employees seeded, one active card each; divided by ActiveCards::kPage it also gives the
// expected number of pages and of bare round trips (10000 / 100 = 100).
constexpr int kCards = 10000;
const QString kInstitution = server::cnpjWithDigits(QStringLiteral("998877660001"));

// Seeds the demo store with kCards employees and one card per employee in a single transaction. It
// returns false when the store will not open or an insert fails, and otherwise returns the result
// of COMMIT.
bool prepareDatabase(const QString &path, QString *error)
{
    server::ServerStore store(path);
    if (!benchserver::openDemoStore(store, error))
        return false;
    QSqlDatabase db = store.db();
    QSqlQuery q(db);
    // Every insert that follows stays inside this one transaction until the COMMIT at the end.
    q.exec(QStringLiteral("BEGIN"));
    q.prepare(QStringLiteral("INSERT INTO KV_FUNCIONARIO (CNPJ_INSTI, CPF_FUNCI, MATRI_FUNCI, "
                             "DESCR_FUNCI, LIMIT_PADRA, SITUA_FUNCI) VALUES (?, ?, ?, ?, 100000, '1')"));
    QSqlQuery c(db);
    c.prepare(QStringLiteral("INSERT INTO KV_CARTAO (NUMER_CARTA, CNPJ_INSTI, CPF_FUNCI, TIPO_CARTA, "
                             "SITUA_CARTA, LIMIT_CARTA, ACUMU_CARTA, IMPRE_CARTA) "
                             "VALUES (?, ?, ?, '1', '1', ?, 0, 1)"));
    for (int n = 0; n < kCards; ++n) {
        // Each employee gets a distinct CPF base, 500000000 + n, with its check digits added; n =
        // 3 gives the base 500000003.
        const QString cpf = server::cpfWithDigits(QString::number(500000000 + n));
        // Names out of the server's order, so the sort has work to do.
        const QString name = QStringLiteral("COLABORADOR %1 SILVA").arg((n * 7919) % kCards, 5, 10, QLatin1Char('0'));
        // The values are bound by position in the order of the ? placeholders; LIMIT_PADRA and
        // SITUA_FUNCI are literals in the statement.
        q.addBindValue(kInstitution);
        q.addBindValue(cpf);
        q.addBindValue(QString::number(n));
        q.addBindValue(name);
        // The card number 8000000000 + n is above the 32-bit range, so it is built as a 64-bit
        // value; the card limit is 100000 + n.
        c.addBindValue(QString::number(8000000000LL + n));
        c.addBindValue(kInstitution);
        c.addBindValue(cpf);
        c.addBindValue(qint64(100000 + n));
        // Each pass runs the employee insert and then its card insert; the first failure ends the
        // seeding.
        if (!q.exec() || !c.exec()) {
            if (error)
                *error = QStringLiteral("insert failed");
            return false;
        }
    }
    return QSqlQuery(db).exec(QStringLiteral("COMMIT"));
}

// A loopback HTTP server in its own thread that answers every POST with `reply` bytes.
class BareServer : public QThread {
public:
    explicit BareServer(QByteArray reply)
        : m_reply(std::move(reply))
    {
    }
    // Written by run() before ready is released; main reads it only after acquiring ready, so it
    // never sees the value before listen has set it.
    quint16 port = 0;
    QSemaphore ready;

protected:
    void run() override
    {
        QTcpServer srv;
        // Port 0 lets the system choose a free loopback port.
        srv.listen(QHostAddress::LocalHost, 0);
        port = srv.serverPort();
        // The reply header is built once, with Content-Length set to the reply size, and reused
        // for every answer.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
                                "Content-Length: "
            + QByteArray::number(m_reply.size()) + "\r\n\r\n";
        // The lambda captures srv and head by reference; both live in run(), which does not return
        // until exec() ends.
        QObject::connect(&srv, &QTcpServer::newConnection, [&] {
            QTcpSocket *s = srv.nextPendingConnection();
            // Each connection gets its own buffer, shared by the readyRead lambda's copies, so a
            // request split over several reads is put back together.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, [s, buffer, head, this] {
                *buffer += s->readAll();
                // One read can carry more than one whole request, so the loop answers each
                // complete one before waiting again.
                for (;;) {
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    // The search is done on a lowercased copy, so the header name matches in any
                    // case; 15 is the length of "content-length:". Without that header the body
                    // length is taken as 0.
                    const qsizetype lenAt = buffer->toLower().indexOf("content-length:");
                    const qsizetype lineEnd = buffer->indexOf("\r\n", lenAt);
                    const qsizetype length = lenAt < 0 ? 0 : buffer->mid(lenAt + 15, lineEnd - lenAt - 15).trimmed().toLongLong();
                    // The loop waits for the whole body: if the headers end at offset 200 with a
                    // length of 1000, it needs at least 1204 bytes.
                    if (buffer->size() < end + 4 + length)
                        return;
                    // The request is removed before replying, so the next pass looks at the
                    // following request.
                    buffer->remove(0, end + 4 + length);
                    s->write(head + m_reply);
                }
            });
        });
        // Released only after the connection handler is attached, so a client that connects once
        // acquire returns is answered.
        ready.release();
        // Runs this thread's event loop until quit() is called from main.
        exec();
    }

private:
    QByteArray m_reply;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const QString dbPath = dir.filePath(QStringLiteral("bench.db"));
    if (!prepareDatabase(dbPath, &error)) {
        std::fprintf(stderr, "active_cards: %s\n", qPrintable(error));
        return 1;
    }
    benchserver::ServerThread server(dbPath);
    if (!server.startListening("active_cards"))
        return 1;

    FakePlatform fp;
    fp.dialogs->answers = { MsgButton::Yes }; // "Dependendo da conexão ..." for 10 000 cards
    ServiceSettings::setBaseOverride(QStringLiteral("http://127.0.0.1:%1/").arg(server.port));
    Twc wc;
    ActiveCards cards(wc, QStringLiteral("EMPRESA DE BANCADA LTDA"));
    QElapsedTimer t;
    t.start();
    // Only this call is timed: it fetches, sorts, writes and lays out the list, and returns the
    // path of the written file.
    const QString path = cards.relCartoesAtivos(kInstitution, QStringLiteral("2"));
    const double listMs = t.nsecsElapsed() / 1e6;
    QFile rel(path);
    int lines = 0;
    // If the file cannot be opened, lines stays 0 and the run is reported as incomplete.
    if (rel.open(QIODevice::ReadOnly))
        lines = int(rel.readAll().count('\n'));

    // The same sizes as one page: the request as the station sends it and the reply of
    // 100 rows as the server packs it.
    QStringList captions { "NUMER_CARTA", "CPF_FUNCI", "DESCR_FUNCI", "LIMIT_CARTA" };
    // Each of the kPage rows has the same shape as a seeded row, so the reply has the size of one
    // real page.
    QList<QStringList> rows;
    for (int n = 0; n < ActiveCards::kPage; ++n)
        rows << QStringList { QString::number(8000000000LL + n),
            server::cpfWithDigits(QString::number(500000000 + n)),
            QStringLiteral("COLABORADOR %1 SILVA").arg(n, 5, 10, QLatin1Char('0')),
            QStringLiteral("1.000,%1").arg(n % 100, 2, 10, QLatin1Char('0')) };
    const QByteArray replyBody = soap::writeResponse(soap::kDefaultNamespace, QStringLiteral("getDSXML2"),
        soap::XsdType::Base64Binary, protocol::getZip(protocol::joinLines(protocol::getXMLListV(captions, rows))));
    // 9900 is kCards minus one page (10000 − 100).
    const QByteArray requestBody = soap::writeRequest(soap::kDefaultNamespace, QStringLiteral("getDSXML2"),
        { { "id", soap::XsdType::Base64Binary,
              protocol::identityArgument(protocol::IdentityForm::WebIdPacked, QDate::currentDate()) },
            { "sql", soap::XsdType::Base64Binary,
                protocol::getZip(ActiveCards::pageSql(kInstitution, 9900)) },
            { "dotNet", soap::XsdType::Boolean, false } });
    BareServer bare(replyBody);
    bare.start();
    // Blocks until run() has set port.
    bare.ready.acquire();
    QNetworkAccessManager nam;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/kv3.asmx").arg(bare.port));
    int ok = 0;
    t.restart();
    // The 100 posts go one at a time: each waits in its own event loop for its reply to finish.
    for (int i = 0; i < kCards / ActiveCards::kPage; ++i) {
        QNetworkRequest req(url);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(soap::kContentType));
        QNetworkReply *r = nam.post(req, requestBody);
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // A trip counts only when its body has exactly the size of replyBody.
        ok += r->readAll().size() == replyBody.size() ? 1 : 0;
        r->deleteLater();
    }
    const double bareMs = t.nsecsElapsed() / 1e6;
    // Each thread's event loop is stopped, and main waits for that thread to end before the
    // summary.
    bare.quit();
    bare.wait();
    server.quit();
    server.wait();

    // Complete means 10000 lines written, 100 pages fetched and 100 round trips with full-size
    // replies.
    const bool complete = lines == kCards && cards.pagesFetched() == kCards / ActiveCards::kPage
        && ok == kCards / ActiveCards::kPage;
    std::printf("active_cards: %d active cards in %d pages of %d, sorted, written and laid out in "
                "%.0f ms (goal < 3000 ms: %s); 100 bare loopback round trips of %lld+%lld bytes "
                "%.0f ms; list at %.1fx the bare round trips%s\n",
        lines, cards.pagesFetched(), ActiveCards::kPage, listMs, listMs < 3000 ? "met" : "MISSED",
        qlonglong(requestBody.size()), qlonglong(replyBody.size()), bareMs,
        bareMs > 0 ? listMs / bareMs : 0.0, complete ? "" : " (INCOMPLETE)");
    // The exit code depends only on completeness; a missed 3 s goal is printed but does not fail
    // the run.
    return complete ? 0 : 1;
}
