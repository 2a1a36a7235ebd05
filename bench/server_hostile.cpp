// getResp latency of zentrix-server on loopback while hostile clients hold 300 half
// requests open and one SQL text runs as long as the server lets it, next to the same
// client against the idle server. One result line; p99 under load should stay within 3x
// of idle.
#include "DemoSeed.h"
#include "ServerStore.h"
#include "ZentrixServer.h"
#include "server_thread.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"
#include "service/protocol/SoapCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace zx;

namespace {

constexpr int kSamples = 300;
constexpr int kHalfRequests = 300;

QByteArray request(const QByteArray &path, const QByteArray &body)
{
    return "POST " + path
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + QByteArray(soap::kContentType)
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Reads one whole answer (headers and Content-Length body) off a kept-alive socket.
bool readAnswer(QTcpSocket &s, int ms)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    for (;;) {
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end >= 0) {
            const qsizetype at = got.indexOf("Content-Length: ");
            const qsizetype len
                = at < 0 ? 0 : got.mid(at + 16, 12).split('\r').first().toLongLong();
            if (got.size() >= end + 4 + len)
                return got.startsWith("HTTP/1.1 200");
        }
        if (t.elapsed() > ms || !s.waitForReadyRead(ms))
            return false;
        got += s.readAll();
    }
}

struct Percentiles {
    double p50 = 0, p99 = 0;
    int failed = 0;
};

// kSamples getResp calls one after another on one kept-alive connection; `between` runs
// after each (the hostile clients keep their pressure up there).
Percentiles measure(quint16 port, const std::function<void()> &between)
{
    const QByteArray req
        = request("/kv1.asmx", soap::writeRequest(soap::kDefaultNamespace, "getResp", {}));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    s.waitForConnected(2000);
    std::vector<double> ms;
    Percentiles p;
    for (int i = 0; i < kSamples; ++i) {
        if (s.state() != QAbstractSocket::ConnectedState) {
            s.abort();
            s.connectToHost(QHostAddress::LocalHost, port);
            s.waitForConnected(2000);
        }
        QElapsedTimer t;
        t.start();
        s.write(req);
        if (readAnswer(s, 5000))
            ms.push_back(t.nsecsElapsed() / 1e6);
        else
            ++p.failed;
        between();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        p.p50 = ms[ms.size() / 2];
        p.p99 = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.99))];
    }
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const QString dbPath = dir.filePath("bench.db");
    {
        server::ServerStore store(dbPath);
        if (!store.open(&error) || !server::seedDemo(store.db(), QDate::currentDate(), &error)) {
            std::fprintf(stderr, "server_hostile: %s\n", qPrintable(error));
            return 1;
        }
    }
    server::ServerOptions options;
    options.statementLimitMs = 3000;
    benchserver::ServerThread server(dbPath, options);
    if (!server.startListening("server_hostile"))
        return 1;
    const quint16 port = server.port;

    const Percentiles idle = measure(port, [] { QThread::msleep(2); });

    // The hostile side: half requests held open (reopened when the server drops them)
    // and one long SQL text, sent again whenever its answer comes.
    std::vector<std::unique_ptr<QTcpSocket>> half(kHalfRequests);
    const QByteArray halfBytes = request("/kv1.asmx", QByteArray(400, 'x')).left(100);
    int reopened = 0;
    // Reopening is bounded per round so that the run stays bounded too.
    auto keepHalfOpen = [&](int most) {
        for (auto &s : half) {
            if (s && s->state() == QAbstractSocket::ConnectedState)
                continue;
            if (most-- <= 0)
                break;
            if (s)
                ++reopened;
            s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, port);
            s->waitForConnected(1000);
            s->write(halfBytes);
            s->flush();
        }
    };
    QString joins = "select count(*) as N from KV_CARTAO C1";
    for (int i = 2; i <= 9; ++i)
        joins += QStringLiteral(" join KV_CARTAO C%1 on C%1.SITUA_CARTA <> ENCRIP[9]").arg(i);
    const QByteArray slowReq = request("/kv3.asmx",
        soap::writeRequest(soap::kDefaultNamespace, "getDSXML2",
            { { "id", soap::XsdType::Base64Binary,
                  protocol::identityArgument(
                      protocol::IdentityForm::WebIdPacked, QDate::currentDate()) },
                { "sql", soap::XsdType::Base64Binary, protocol::getZip(joins) },
                { "dotNet", soap::XsdType::Boolean, false } }));
    QTcpSocket slow;
    int slowSent = 0;
    auto keepSlowRunning = [&] {
        if (slow.state() != QAbstractSocket::ConnectedState) {
            slow.abort();
            slow.connectToHost(QHostAddress::LocalHost, port);
            slow.waitForConnected(1000);
        } else if (slowSent > 0 && (slow.waitForReadyRead(0), slow.bytesAvailable() == 0)) {
            return; // still running
        }
        slow.readAll();
        slow.write(slowReq);
        slow.flush();
        ++slowSent;
    };
    keepHalfOpen(kHalfRequests);
    keepSlowRunning();
    QThread::msleep(200);
    const Percentiles load = measure(port, [&] {
        QCoreApplication::processEvents();
        keepHalfOpen(16);
        keepSlowRunning();
        QThread::msleep(2);
    });
    half.clear();
    slow.abort();
    server.quit();
    server.wait();

    const double ratio = idle.p99 > 0 ? load.p99 / idle.p99 : 0;
    std::printf("server_hostile: getResp p50 %.2f ms p99 %.2f ms under load (%d half requests "
                "held, %d reopened; %d slow statements) vs idle p50 %.2f ms p99 %.2f ms: p99 "
                "%.1fx idle; %d failed\n",
        load.p50, load.p99, kHalfRequests, reopened, slowSent, idle.p50, idle.p99, ratio,
        load.failed + idle.failed);
    return load.failed + idle.failed == 0 ? 0 : 1;
}
