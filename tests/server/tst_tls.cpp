// zentrix-server serving HTTPS with certificates made by openssl for the test: where it
// agrees to listen with and without TLS, the protocol versions it speaks, and the
// defences against stalling clients carried over to the handshake (a client that
// connects and never finishes it is dropped at the read deadline and counts against the
// connection caps).
#include "TestCertificates.h"
#include "helper_server.h"
#include "service/protocol/SoapCodec.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

using namespace zx;

namespace {

const QString kNs = QStringLiteral("http://tempuri.org/");

QByteArray getRespRequest(const QByteArray &extraHeaders = {})
{
    const QByteArray body = soap::writeRequest(kNs, "getResp", {});
    return "POST /kv1.asmx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        + QByteArray(soap::kContentType) + "\r\nSOAPAction: \"" + kNs.toUtf8()
        + "getResp\"\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"
        + extraHeaders + "\r\n" + body;
}

// A TLS connection that trusts the test authority only.
std::unique_ptr<QSslSocket> tlsConnect(
    quint16 port, const QString &caFile, QSsl::SslProtocol protocol = QSsl::TlsV1_2OrLater)
{
    auto s = std::make_unique<QSslSocket>();
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setCaCertificates(QSslCertificate::fromPath(caFile));
    c.setProtocol(protocol);
    s->setSslConfiguration(c);
    s->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    s->waitForEncrypted(5000);
    return s;
}

// The whole answer of a request (read until "CONEXAO OK", a closed connection or 5 s).
QByteArray exchange(QSslSocket &s, const QByteArray &request)
{
    s.write(request);
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && !got.contains("CONEXAO OK")) {
        if (!s.waitForReadyRead(200) && s.state() != QAbstractSocket::ConnectedState)
            break;
        got += s.readAll();
    }
    return got + s.readAll();
}

// getResp over a new TLS connection: milliseconds until its answer, -1 when it failed.
qint64 timedGetResp(quint16 port, const QString &caFile)
{
    QElapsedTimer t;
    t.start();
    auto s = tlsConnect(port, caFile);
    if (!s->isEncrypted())
        return -1;
    return exchange(*s, getRespRequest()).contains("CONEXAO OK") ? t.elapsed() : -1;
}

bool allClosed(const std::vector<std::unique_ptr<QTcpSocket>> &sockets)
{
    return std::all_of(sockets.cbegin(), sockets.cend(), [](const auto &s) {
        s->waitForReadyRead(1);
        return s->state() == QAbstractSocket::UnconnectedState;
    });
}

} // namespace

class TstTls : public QObject {
    Q_OBJECT
    std::unique_ptr<zxtest::TestCertificates> pki;

private slots:
    void initTestCase()
    {
        pki = std::make_unique<zxtest::TestCertificates>();
        QVERIFY2(pki->ok(), qPrintable(pki->error()));
    }
    void cleanupTestCase() { pki.reset(); }

    // Plain HTTP on loopback only, unless --insecure; HTTPS anywhere; bad TLS options
    // stop the server before it listens.
    void whereItListens_data()
    {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("listens");
        QTest::addColumn<QString>("message");
        const QStringList tls = pki->serverOptions();
        QTest::newRow("plain on loopback") << "127.0.0.1:0" << QStringList() << true << "";
        QTest::newRow("plain on every address")
            << "0.0.0.0:0" << QStringList() << false << "refusing to serve plain HTTP on 0.0.0.0";
        QTest::newRow("plain on every address, --insecure")
            << "0.0.0.0:0" << QStringList{"--insecure"} << true << "passwords travel in clear";
        QTest::newRow("HTTPS on every address") << "0.0.0.0:0" << tls << true << "";
        QTest::newRow("certificate without key")
            << "127.0.0.1:0" << tls.mid(0, 2) << false << "--tls-cert and --tls-key go together";
        QTest::newRow("missing key file")
            << "127.0.0.1:0" << QStringList{"--tls-cert", pki->certFile(), "--tls-key", pki->folder() + "/none.key"}
            << false << "cannot read the key";
        QTest::newRow("certificate given as key")
            << "127.0.0.1:0" << QStringList{"--tls-cert", pki->certFile(), "--tls-key", pki->certFile()}
            << false << "no unencrypted RSA or EC private key";
        QTest::newRow("expired certificate: served, with a warning")
            << "127.0.0.1:0" << pki->serverOptions(true) << true << "stations will refuse it";
    }
    void whereItListens()
    {
        QFETCH(QString, listen);
        QFETCH(QStringList, options);
        QFETCH(bool, listens);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QProcess p;
        p.start(qEnvironmentVariable("ZX_SERVER_BIN"),
            QStringList{"--db", dir.filePath("l.db"), "--listen", listen} + options);
        QVERIFY(p.waitForStarted(10000));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("listening") && p.state() == QProcess::Running && t.elapsed() < 15000) {
            p.waitForReadyRead(200);
            out += p.readAllStandardOutput();
        }
        QCOMPARE(out.contains("listening"), listens);
        if (listens) {
            p.terminate();
            QVERIFY(p.waitForFinished(5000));
        } else {
            QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(5000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QVERIFY(p.exitCode() != 0);
        }
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        if (!message.isEmpty())
            QVERIFY2(err.contains(message), qPrintable(err));
    }

    // TLS 1.2 and 1.3 are spoken; a plain HTTP request to the HTTPS port gets no answer.
    void protocols_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("session");
        QTest::newRow("TLS 1.2") << int(QSsl::TlsV1_2) << int(QSsl::TlsV1_2);
        QTest::newRow("TLS 1.3") << int(QSsl::TlsV1_3) << int(QSsl::TlsV1_3);
        QTest::newRow("any") << int(QSsl::TlsV1_2OrLater) << int(QSsl::TlsV1_3);
    }
    void protocols()
    {
        QFETCH(int, protocol);
        QFETCH(int, session);
        zxtest::ServerProcess srv(pki->serverOptions());
        QVERIFY(srv.started());
        auto s = tlsConnect(srv.port(), pki->caFile(), QSsl::SslProtocol(protocol));
        QVERIFY2(s->isEncrypted(), qPrintable(s->errorString()));
        QCOMPARE(int(s->sessionProtocol()), session);
        const QByteArray got = exchange(*s, getRespRequest());
        QVERIFY2(got.startsWith("HTTP/1.1 200") && got.contains("CONEXAO OK"), got.constData());
    }
    void plainHttpToTheHttpsPort()
    {
        zxtest::ServerProcess srv(pki->serverOptions());
        QVERIFY(srv.started());
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, srv.port());
        QVERIFY(s.waitForConnected(2000));
        s.write(getRespRequest());
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT(
            (got += s.readAll(), s.state() == QAbstractSocket::UnconnectedState), 5000);
        QVERIFY(!got.contains("CONEXAO OK"));
        QTRY_VERIFY(srv.stderrText().contains("TLS handshake failed"));
    }

    // 200 connections that never start the handshake and 100 that stop half-way through
    // it: the others are answered meanwhile and every one of them is dropped at the read
    // deadline.
    void stalledHandshakes()
    {
        zxtest::ServerProcess srv(pki->serverOptions() + QStringList{"--read-deadline", "1500"});
        QVERIFY(srv.started());
        // The start of a TLS ClientHello: record header and handshake type only.
        const QByteArray partialHello = QByteArray::fromHex("160301020001000200");
        std::vector<std::unique_ptr<QTcpSocket>> stalled;
        for (int i = 0; i < 300; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, srv.port());
            QVERIFY(s->waitForConnected(2000));
            if (i % 3 == 0) {
                s->write(partialHello);
                s->flush();
            }
            stalled.push_back(std::move(s));
        }
        const qint64 ms = timedGetResp(srv.port(), pki->caFile());
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
        QTRY_VERIFY_WITH_TIMEOUT(allClosed(stalled), 8000);
        QVERIFY(timedGetResp(srv.port(), pki->caFile()) >= 0);
    }

    // A client that fills its per-address share with unfinished handshakes does not keep
    // its own next connection out: the oldest of them makes room.
    void handshakesCountAgainstTheCaps()
    {
        zxtest::ServerProcess srv(pki->serverOptions() + QStringList{"--max-per-address", "4"});
        QVERIFY(srv.started());
        std::vector<std::unique_ptr<QTcpSocket>> stalled;
        for (int i = 0; i < 4; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, srv.port());
            QVERIFY(s->waitForConnected(2000));
            stalled.push_back(std::move(s));
            QTest::qWait(20); // distinct ages
        }
        QVERIFY(timedGetResp(srv.port(), pki->caFile()) >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            (stalled.front()->waitForReadyRead(1), stalled.front()->state() == QAbstractSocket::UnconnectedState),
            3000);
        QTRY_VERIFY(srv.stderrText().contains("closed to make room"));
    }

    // The last answer of a connection (an error, or "Connection: close") goes out whole
    // over TLS before the connection is closed.
    void lastAnswerIsDelivered_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("Connection: close") << getRespRequest("Connection: close\r\n") << QByteArray("200");
        QTest::newRow("malformed") << QByteArray("GARBAGE\r\n\r\n") << QByteArray("400");
        QTest::newRow("oversized headers")
            << getRespRequest("X-Filler: " + QByteArray(70 * 1024, 'a') + "\r\n") << QByteArray("431");
    }
    void lastAnswerIsDelivered()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        zxtest::ServerProcess srv(pki->serverOptions());
        QVERIFY(srv.started());
        auto s = tlsConnect(srv.port(), pki->caFile());
        QVERIFY(s->isEncrypted());
        s->write(request);
        QByteArray got;
        QTRY_VERIFY2_WITH_TIMEOUT((got += s->readAll(), s->state() == QAbstractSocket::UnconnectedState),
            qPrintable(got.left(200) + srv.stderrText()), 5000);
        QVERIFY2(got.startsWith(QByteArray(QByteArray("HTTP/1.1 ") + status)), got.left(80).constData());
        QVERIFY(got.contains("Connection: close"));
        const qsizetype at = got.indexOf("Content-Length: ") + 16;
        const qsizetype length = got.mid(at, got.indexOf('\r', at) - at).toLongLong();
        QCOMPARE(got.size() - (got.indexOf("\r\n\r\n") + 4), length);
    }
};

QTEST_MAIN(TstTls)
#include "tst_tls.moc"
