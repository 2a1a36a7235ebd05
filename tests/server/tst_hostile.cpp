// The binary under clients that try to stall it: half requests held open, a statement
// that would run for long, oversized requests, and the connection rules of HTTP. In
// each case the fault is refused or survived and a getResp sent meanwhile is answered
// within a second.
#include "DemoSeed.h"
#include "helper_server.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

using namespace zx;

namespace {

const QString kNs = QStringLiteral("http://tempuri.org/");

QByteArray getRespEnvelope()
{
    return soap::writeRequest(kNs, "getResp", {});
}

// A raw HTTP request to the server.
QByteArray post(const QByteArray &path, const QByteArray &body, const QByteArray &extra = {},
    const QByteArray &version = "HTTP/1.1")
{
    return "POST " + path + ' ' + version
        + "\r\nHost: 127.0.0.1\r\nContent-Type: " + QByteArray(soap::kContentType)
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// getResp over a new connection: milliseconds until its answer, -1 when it failed.
qint64 timedGetResp(const zxtest::ServerProcess &srv)
{
    QElapsedTimer t;
    t.start();
    const auto r
        = zxtest::http(srv.base() + "kv1.asmx", getRespEnvelope(), kNs + "getResp", true, 5000);
    return r.status == 200 && r.body.contains("CONEXAO OK") ? t.elapsed() : -1;
}

// Reads from the socket until `done` holds for what came, or the time is up.
QByteArray readUntil(QTcpSocket &s, int ms, const std::function<bool(const QByteArray &)> &done)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !done(got)) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(qMax<qint64>(1, ms - t.elapsed())))
            break;
        got += s.readAll();
    }
    return got + s.readAll();
}

int statusOf(const QByteArray &response)
{
    if (!response.startsWith("HTTP/1."))
        return 0;
    return response.mid(9, 3).toInt();
}

} // namespace

class TstHostile : public QObject {
    Q_OBJECT
    const server::DemoFacts &f = server::demoFacts();
    std::unique_ptr<zxtest::ServerProcess> shared; // for the cases that need no options

private slots:
    void initTestCase() { shared = std::make_unique<zxtest::ServerProcess>(); }
    void cleanupTestCase() { shared.reset(); }

    // 300 connections that send half a request and wait: they neither keep others out
    // nor live past the read deadline.
    void halfRequestsHeldOpen()
    {
        zxtest::ServerProcess srv({ "--read-deadline", "1500" });
        QVERIFY(srv.started());
        std::vector<std::unique_ptr<QTcpSocket>> half;
        for (int i = 0; i < 300; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, srv.port());
            QVERIFY(s->waitForConnected(2000));
            s->write(post("/kv1.asmx", getRespEnvelope()).left(120));
            s->flush();
            half.push_back(std::move(s));
        }
        const qint64 ms = timedGetResp(srv);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(half.cbegin(), half.cend(),
                                     [](const auto &s) {
                                         s->waitForReadyRead(1);
                                         return s->state() == QAbstractSocket::UnconnectedState;
                                     }),
            8000);
        QVERIFY(srv.stderrText().contains(" 408 "));
    }

    // A statement that would run for long is ended at the time limit with a clear
    // reply, and meanwhile the others are answered: the connection check, a balance
    // (which reads the same database) and another query.
    void slowStatement()
    {
        zxtest::ServerProcess srv({ "--statement-limit", "1500" });
        QVERIFY(srv.started());
        const QDate today = QDate::currentDate();
        QString joins = "select count(*) as N from KV_CARTAO C1";
        for (int i = 2; i <= 9; ++i)
            joins += QStringLiteral(" join KV_CARTAO C%1 on C%1.SITUA_CARTA <> ENCRIP[9]").arg(i);
        QNetworkAccessManager nam;
        QNetworkRequest req { QUrl(srv.base() + "kv3.asmx") };
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(soap::kContentType));
        QElapsedTimer slowTimer;
        slowTimer.start();
        QNetworkReply *slow = nam.post(req,
            soap::writeRequest(kNs, "getDSXML2",
                { { "id", soap::XsdType::Base64Binary,
                      protocol::identityArgument(protocol::IdentityForm::WebIdPacked, today) },
                    { "sql", soap::XsdType::Base64Binary, protocol::getZip(joins) },
                    { "dotNet", soap::XsdType::Boolean, false } }));
        QTest::qWait(300); // the statement is running

        const qint64 ms = timedGetResp(srv);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
        QElapsedTimer t;
        t.start();
        const auto bal = zxtest::http(srv.base() + "kv1.asmx",
            soap::writeRequest(kNs, "getResCart",
                { { "idCliente", soap::XsdType::Base64Binary,
                      protocol::identityArgument(protocol::IdentityForm::HashPacked, today) },
                    { "prmSaldo", soap::XsdType::Base64Binary,
                        protocol::getZip(
                            zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "CNPJ_FORNE" },
                                { f.card.number, f.card.password, f.merchantCnpj })) } }),
            kNs + "getResCart", true, 5000);
        QCOMPARE(bal.status, 200);
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!slow->isFinished());

        QTRY_VERIFY_WITH_TIMEOUT(slow->isFinished(), 10000);
        const auto resp
            = soap::readResponse(slow->readAll(), kNs, "getDSXML2", soap::XsdType::Base64Binary);
        QVERIFY(resp.ok());
        const QString text = *protocol::getUnzip(resp.value.toByteArray());
        QVERIFY2(
            text.startsWith("ERRO ENCONTRADO:") && text.contains("tempo limite"), qPrintable(text));
        QVERIFY2(slowTimer.elapsed() < 6000, qPrintable(QString::number(slowTimer.elapsed())));
        delete slow;
        QVERIFY(timedGetResp(srv) >= 0);
    }

    // Keep-alive by the rules of HTTP: 1.1 stays open unless told to close, 1.0 closes
    // unless told to stay; two requests sent at once on one connection get two answers.
    void connectionRules_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("closes");
        QTest::newRow("1.1") << QByteArray("HTTP/1.1") << QByteArray() << false;
        QTest::newRow("1.1 close")
            << QByteArray("HTTP/1.1") << QByteArray("Connection: close\r\n") << true;
        QTest::newRow("1.1 Close, mixed case")
            << QByteArray("HTTP/1.1") << QByteArray("connection: Keep-Alive, Close\r\n") << true;
        QTest::newRow("1.0") << QByteArray("HTTP/1.0") << QByteArray() << true;
        QTest::newRow("1.0 keep-alive")
            << QByteArray("HTTP/1.0") << QByteArray("Connection: keep-alive\r\n") << false;
    }
    void connectionRules()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, header);
        QFETCH(bool, closes);
        zxtest::ServerProcess *srv = shared.get();
        QVERIFY(srv->started());
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, srv->port());
        QVERIFY(s.waitForConnected(2000));
        const QByteArray one = post("/kv1.asmx", getRespEnvelope(), header, version);
        s.write(one + one); // pipelined
        const QByteArray got
            = readUntil(s, 3000, [](const QByteArray &g) { return g.count("CONEXAO OK") >= 2; });
        QCOMPARE(statusOf(got), 200);
        QCOMPARE(got.count("CONEXAO OK"), closes ? 1 : 2);
        QCOMPARE(got.contains("Connection: close"), closes);
        if (closes) {
            QVERIFY(s.state() == QAbstractSocket::UnconnectedState || s.waitForDisconnected(2000));
        } else {
            QVERIFY(!s.waitForDisconnected(300));
            s.write(one);
            QVERIFY(readUntil(s, 2000, [](const QByteArray &g) {
                return g.contains("CONEXAO OK");
            }).contains("CONEXAO OK"));
        }
    }

    // Oversized headers get 431, oversized bodies 413 (told by Content-Length before
    // the body comes, or while a chunked one grows), malformed requests 400; the
    // connection is closed and the others are answered meanwhile.
    void oversizedAndMalformed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray big(1024 * 1024, 'a');
        QTest::newRow("1 MB header")
            << QByteArray("POST /kv1.asmx HTTP/1.1\r\nHost: x\r\nX-Big: " + big + "\r\n\r\n")
            << 431;
        QTest::newRow("1 MB request line")
            << QByteArray("GET /" + big + " HTTP/1.1\r\nHost: x\r\n\r\n") << 431;
        QTest::newRow("12 MB body announced") << QByteArray(
            "POST /kv3.asmx HTTP/1.1\r\nHost: x\r\nContent-Length: 12582912\r\n\r\n" + big)
                                              << 413;
        QByteArray chunked
            = "POST /kv3.asmx HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (int i = 0; i < 9; ++i)
            chunked += "100000\r\n" + big + "\r\n";
        QTest::newRow("9 MB chunked body") << chunked << 413;
        QTest::newRow("bad Content-Length")
            << QByteArray("POST /kv1.asmx HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n")
            << 400;
        QTest::newRow("not HTTP") << QByteArray("HELLO THERE\r\n\r\n") << 400;
        QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 505;
    }
    void oversizedAndMalformed()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        zxtest::ServerProcess *srv = shared.get();
        QVERIFY(srv->started());
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, srv->port());
        QVERIFY(s.waitForConnected(2000));
        s.write(request);
        const qint64 ms = timedGetResp(*srv);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
        const QByteArray got
            = readUntil(s, 5000, [](const QByteArray &g) { return g.contains("\r\n\r\n"); });
        QCOMPARE(statusOf(got), status);
        QVERIFY(got.contains("Connection: close"));
        QVERIFY(s.state() == QAbstractSocket::UnconnectedState || s.waitForDisconnected(4000));
    }
};

QTEST_GUILESS_MAIN(TstHostile)
#include "tst_hostile.moc"
