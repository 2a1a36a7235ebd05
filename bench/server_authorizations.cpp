// Authorizations per second of zentrix-server on loopback, four client connections each
// sending one sale after another, next to the rate at which plain SQLite (same schema,
// same pragmas, one transaction per row) inserts the same sale rows; then the same sales
// on PostgreSQL (a throw-away cluster) with one server, and with two servers sharing the
// database and four connections each. One result line per store.
// The load is plain keep-alive HTTP/1.1 on sockets of this process, the same bytes a
// station sends, each reply checked to be an authorization once the clock has stopped:
// the server shares the machine's cores with its load, and the figure is the server's.
// The SQLite line also gives the CPU time per authorization (server and load together)
// and per plain insert, which a busy machine disturbs less than the rates. With the
// argument "sqlite" only that line is measured.
#include "DemoSeed.h"
#include "ServerStore.h"
#include "ZentrixServer.h"
#include "server_thread.h"
#include "common/core/Money.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/SoapCodec.h"
#include "service/protocol/TRegist.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <sys/resource.h>
#include <memory>
#include <vector>

using namespace zx;

namespace {

constexpr int kConnections = 4;
constexpr int kPerConnection = 500;

QString saleRecord(int n)
{
    const server::DemoFacts &f = server::demoFacts();
    // A distinct amount per sale: none is a duplicate of another.
    const QString amount = Money::fromCents(100 + n).format(2, true);
    return protocol::recordListText(
        { "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA", "CNPJ_FORNE", "DATA_VENDA" },
        { f.card.number, f.card.password, amount, "1", f.merchantCnpj,
            QDate::currentDate().toString("dd/MM/yyyy") });
}

QByteArray saleEnvelope(int n)
{
    return soap::writeRequest(soap::kDefaultNamespace, "getAutoriz",
        { { "idCliente", soap::XsdType::Base64Binary,
              protocol::identityArgument(
                  protocol::IdentityForm::HashPacked, QDate::currentDate()) },
            { "prmAutor", soap::XsdType::Base64Binary, protocol::getZip(saleRecord(n)) } });
}

bool prepareDatabase(const QString &path, QString *error)
{
    server::ServerStore store(path);
    if (!benchserver::openDemoStore(store, error))
        return false;
    QSqlQuery q(store.db());
    return q.exec("UPDATE KV_CARTAO SET LIMIT_CARTA = 100000000000 WHERE NUMER_CARTA = '"
        + server::demoFacts().card.number + "'");
}

// CPU time of this process so far (every thread, user and system): what the work cost,
// whatever else the machine was running.
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double rawInsertRate(const QString &path, int rows, double *cpu)
{
    server::ServerStore store(path);
    if (!store.open())
        return 0;
    QSqlDatabase db = store.db();
    QElapsedTimer t;
    t.start();
    const double cpuBefore = cpuSeconds();
    for (int n = 0; n < rows; ++n) {
        QSqlQuery q(db);
        q.exec("BEGIN IMMEDIATE");
        q.prepare("INSERT INTO KV_VENDA (AUTOR_VENDA, FORNE_VENDA, CARTA_VENDA, CNPJ_INSTI, "
                  "CPF_FUNCI, DATA_VENDA, "
                  "VENCI_VENDA, HORA_VENDA, VALOR_VENDA, PARCE_VENDA, SITUA_VENDA, COMD5_VENDA, "
                  "FUNCI_VENDA, "
                  "TIPO_VENDA, DTEST_VENDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'A', '1', '0', "
                  "'0', ?)");
        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        for (const QVariant &v :
            QVariantList { QString::number(900000000 + n).rightJustified(12, '0'),
                server::demoFacts().merchantCnpj, server::demoFacts().card.number,
                server::demoFacts().payrollCnpj, "31855421700", day, day, "10:00:00",
                qint64(100 + n), day })
            q.addBindValue(v);
        q.exec();
        QSqlQuery u(db);
        u.prepare("UPDATE KV_CARTAO SET ACUMU_CARTA = ACUMU_CARTA + ? WHERE NUMER_CARTA = ?");
        u.addBindValue(qint64(100 + n));
        u.addBindValue(server::demoFacts().card.number);
        u.exec();
        QSqlQuery(db).exec("COMMIT");
    }
    *cpu = cpuSeconds() - cpuBefore;
    return rows / (t.nsecsElapsed() / 1e9);
}

// One load connection: keep-alive HTTP/1.1 on a plain socket, one request after another.
struct LoadConnection {
    QTcpSocket *socket = nullptr;
    int first = 0; // index of its first request
    int next = 0; // requests sent so far
    int answered = 0;
    QByteArray buffer; // reply bytes not yet taken
};

// The bytes a station sends for the sale `body`, to the server at `port`.
QByteArray httpRequest(quint16 port, const QByteArray &body)
{
    return "POST /kv1.asmx HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nContent-Type: " + QByteArray(soap::kContentType)
        + "\r\nSOAPAction: \"http://tempuri.org/getAutoriz\"\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
}

// Takes one complete reply off the front of `buffer`: its status and body; false while
// it is not complete.
bool takeReply(QByteArray &buffer, int *status, QByteArray *body)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    qint64 length = -1;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (length < 0 || buffer.size() < headEnd + 4 + length)
        return false;
    *status = lines.value(0).split(' ').value(1).toInt();
    *body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    return true;
}

// Whether a reply is a granted getAutoriz: status 200 and an authorization number.
bool isAuthorization(int status, const QByteArray &body)
{
    if (status != 200)
        return false;
    const auto r = soap::readResponse(
        body, soap::kDefaultNamespace, "getAutoriz", soap::XsdType::Base64Binary);
    if (!r.ok())
        return false;
    protocol::TblTemp rows;
    const auto text = protocol::getUnzip(r.value.toByteArray());
    return text && protocol::setTblTempXMLSt(*text, rows) && !rows.isEmpty()
        && protocol::vlrRegByName(rows.first(), "AUTOR_VENDA").toLongLong() > 0;
}

// Sends every envelope over `connections` loopback connections spread over the servers
// at `ports`, each connection one sale after another; the seconds it took. The load is
// written on plain sockets and the replies are only kept while the clock runs, then
// checked: the two cores are shared with the server, and the figure is the server's.
double runLoad(QCoreApplication &app, const QList<quint16> &ports, int connections,
    const QList<QByteArray> &bodies, int *authorized, double *cpu = nullptr)
{
    const int perConnection = int(bodies.size()) / connections;
    const int total = connections * perConnection;
    QList<QByteArray> requests;
    for (int n = 0; n < total; ++n)
        requests << httpRequest(ports[(n / perConnection) % ports.size()], bodies[n]);
    QList<int> statuses(total, 0);
    QList<QByteArray> replies(total);
    std::vector<LoadConnection> conns(connections);
    int done = 0;
    auto finishOne = [&] {
        if (++done == total)
            app.quit();
    };
    for (int c = 0; c < connections; ++c) {
        LoadConnection *lc = &conns[c];
        lc->first = c * perConnection;
        lc->socket = new QTcpSocket(&app);
        QTcpSocket *s = lc->socket;
        QObject::connect(s, &QTcpSocket::connected, s, [lc, &requests] {
            lc->socket->write(requests[lc->first + lc->next++]);
            lc->socket->flush();
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [&, lc, perConnection] {
            lc->buffer += lc->socket->readAll();
            int status = 0;
            QByteArray body;
            while (takeReply(lc->buffer, &status, &body)) {
                const int n = lc->first + lc->answered++;
                statuses[n] = status;
                replies[n] = body;
                if (lc->next < perConnection) {
                    lc->socket->write(requests[lc->first + lc->next++]);
                    lc->socket->flush();
                }
                finishOne();
            }
        });
        // A connection lost: its requests not answered count as not authorized.
        QObject::connect(s, &QTcpSocket::disconnected, s, [&, lc, perConnection] {
            while (lc->answered < perConnection) {
                ++lc->answered;
                finishOne();
            }
        });
    }
    QElapsedTimer t;
    t.start();
    const double cpuBefore = cpuSeconds();
    for (int c = 0; c < connections; ++c)
        conns[c].socket->connectToHost(QHostAddress::LocalHost, ports[c % ports.size()]);
    app.exec();
    const double seconds = t.nsecsElapsed() / 1e9;
    if (cpu)
        *cpu = cpuSeconds() - cpuBefore;
    for (LoadConnection &lc : conns) {
        QObject::disconnect(lc.socket, nullptr, nullptr, nullptr);
        lc.socket->abort();
        delete lc.socket;
    }
    *authorized = 0;
    for (int n = 0; n < total; ++n)
        *authorized += isAuthorization(statuses[n], replies[n]);
    return seconds;
}

// `servers` servers in threads of this process, each with its own worker connections,
// on the database at `location`; their ports, empty when one did not start.
QList<quint16> startServers(
    std::vector<std::unique_ptr<benchserver::ServerThread>> &threads, const QString &location,
    int servers)
{
    QList<quint16> ports;
    for (int i = 0; i < servers; ++i) {
        threads.push_back(std::make_unique<benchserver::ServerThread>(location));
        if (!threads.back()->startListening("server_authorizations"))
            return {};
        ports << threads.back()->port;
    }
    return ports;
}

void stopServers(std::vector<std::unique_ptr<benchserver::ServerThread>> &threads)
{
    for (auto &t : threads) {
        t->quit();
        t->wait();
    }
    threads.clear();
}

// A throw-away PostgreSQL cluster (scripts/pg-test-cluster.sh), as durable as SQLite in
// WAL mode with synchronous=NORMAL: every page written, commits not waited for.
class Cluster {
public:
    explicit Cluster(const QString &state)
        : m_state(state)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZX_PG_DURABLE", "1");
        p.setProcessEnvironment(env);
        p.start(kScript, { "start", m_state });
        p.waitForFinished(120000);
        QFile f(m_state + "/url");
        if (p.exitCode() == 0 && f.open(QIODevice::ReadOnly))
            m_url = QString::fromUtf8(f.readAll()).trimmed();
        else
            std::fprintf(stderr, "server_authorizations: %s\n", p.readAllStandardError().constData());
    }
    ~Cluster()
    {
        QProcess p;
        p.start(kScript, { "stop", m_state });
        p.waitForFinished(60000);
    }
    // A new database on the cluster; its location, empty on failure.
    QString database(const QString &name)
    {
        if (m_url.isEmpty())
            return {};
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "bench-admin");
            const QUrl u(m_url);
            db.setHostName(u.host());
            db.setPort(u.port());
            db.setUserName(u.userName());
            db.setDatabaseName("postgres");
            if (!db.open() || !QSqlQuery(db).exec("CREATE DATABASE " + name))
                return {};
        }
        QSqlDatabase::removeDatabase("bench-admin");
        QUrl u(m_url);
        u.setPath('/' + name);
        return u.toString();
    }

private:
    static constexpr const char *kScript = ZX_SOURCE_DIR "/scripts/pg-test-cluster.sh";
    QString m_state;
    QString m_url;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const QString dbPath = dir.filePath("bench.db");
    if (!prepareDatabase(dbPath, &error) || !prepareDatabase(dir.filePath("raw.db"), &error)) {
        std::fprintf(stderr, "server_authorizations: %s\n", qPrintable(error));
        return 1;
    }
    // Envelopes are built before the clock starts: the rate is the server's.
    const int total = kConnections * kPerConnection;
    QList<QByteArray> bodies;
    for (int n = 0; n < total; ++n)
        bodies << saleEnvelope(n);

    std::vector<std::unique_ptr<benchserver::ServerThread>> servers;
    QList<quint16> ports = startServers(servers, dbPath, 1);
    if (ports.isEmpty()) {
        std::fprintf(stderr, "server_authorizations: the server did not start\n");
        return 1;
    }
    int authorized = 0;
    double serverCpu = 0, rawCpu = 0;
    double seconds = runLoad(app, ports, kConnections, bodies, &authorized, &serverCpu);
    stopServers(servers);
    const double rate = total / seconds;
    const double raw = rawInsertRate(dir.filePath("raw.db"), total, &rawCpu);
    std::printf("server_authorizations: SQLite: %d of %d sales authorized over %d loopback "
                "connections in %.2f s = %.0f authorizations/s; plain SQLite insert of the same "
                "rows (one transaction each) %.0f rows/s; server at %.0f%% of plain inserts; "
                "CPU %.0f us per authorization (server and load), %.0f us per plain insert\n",
        authorized, total, kConnections, seconds, rate, raw, raw > 0 ? 100.0 * rate / raw : 0.0,
        1e6 * serverCpu / total, 1e6 * rawCpu / total);
    std::fflush(stdout);
    bool allAuthorized = authorized == total;
    // "sqlite": the first line alone (for profiling the server on SQLite).
    if (app.arguments().contains(QStringLiteral("sqlite")))
        return allAuthorized ? 0 : 1;

    // The same sales on PostgreSQL: one server, then two sharing the database (the
    // connections split between them).
    Cluster cluster(dir.filePath("pg"));
    for (int count : { 1, 2 }) {
        const QString location = cluster.database(QStringLiteral("bench%1").arg(count));
        if (location.isEmpty() || !prepareDatabase(location, &error)) {
            std::fprintf(stderr, "server_authorizations: PostgreSQL: %s\n",
                qPrintable(error.isEmpty() ? QStringLiteral("no cluster") : error));
            return 1;
        }
        ports = startServers(servers, location, count);
        if (ports.isEmpty()) {
            std::fprintf(stderr, "server_authorizations: a server on PostgreSQL did not start\n");
            return 1;
        }
        const int connections = kConnections * count;
        seconds = runLoad(app, ports, connections, bodies, &authorized);
        stopServers(servers);
        std::printf("server_authorizations: PostgreSQL, %d server%s: %d of %d sales authorized "
                    "over %d loopback connections in %.2f s = %.0f authorizations/s (%.0f%% of "
                    "SQLite's)\n",
            count, count > 1 ? "s" : "", authorized, total, connections, seconds, total / seconds,
            100.0 * (total / seconds) / rate);
        std::fflush(stdout);
        allAuthorized = allAuthorized && authorized == total;
    }
    return allAuthorized ? 0 : 1;
}
