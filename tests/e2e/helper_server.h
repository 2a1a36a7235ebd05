#pragma once
// A zentrix-server of its own for each test: an ephemeral loopback port, a fresh
// database (SQLite, or PostgreSQL under ZX_TEST_DB) with the demo network, stopped (or killed) with the object. And the demo
// merchant station prepared in a FakePlatform's folders.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "TestDatabase.h"

namespace zx {
class FakePlatform;
}

namespace zxe2e {

class ServerProcess {
public:
    ServerProcess();
    ~ServerProcess();
    // Starts the server (ZX_SERVER_BIN) and waits for its "listening" line; `options`
    // are added to its command line (with --tls-cert the base is https).
    bool start(QString *error = nullptr, const QStringList &options = {});
    void stop();
    bool running() const;
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT/" (https when serving TLS)
    QString base() const;
    QString databasePath() const;
    // Lines the server logged so far (one per call).
    QStringList log();

private:
    zxtest::TestDatabase m_db;
    std::unique_ptr<QProcess> m_proc;
    quint16 m_port = 0;
    bool m_https = false;
    QByteArray m_err;
};

// The demo facts the tests use (same values the server seeds).
struct Demo {
    static QString merchantCnpj();
    static QString card();          // active, with password
    static QString cardPassword();
    static QString cardNoPassword();
    static QString merchantUser();
    static QString merchantUserPassword();
};

// Writes kv.ini / configura.ini (merchant station, installments allowed, segment 1,
// municipality 1, service base) and the company row of PARAMETRO.
bool prepareStation(zx::FakePlatform &fp, const QString &base, int segment = 1, QString *error = nullptr);

// Starts a server of the test's own and points the service client at it; without one,
// at a loopback port where nothing listens.
bool pointStationAt(std::unique_ptr<ServerProcess> &srv, bool withServer, QString *error = nullptr);

// The first value of a query on the server's database (its location as the server got
// it: either store); an invalid QVariant when the query fails or gives no row.
QVariant serverScalar(const QString &dbPath, const QString &sql, const QVariantList &binds = {});

// The first column of every row of a query on the server's database, joined by ","
// (either store); "<failed>" when the query fails.
QString serverColumn(const QString &dbPath, const QString &sql, const QVariantList &binds = {});

// Runs one statement on the server's database (either store): the rows it changed, or
// -1 when it failed.
int serverRun(const QString &dbPath, const QString &sql);

// Counts today's rows of the server's KV_VENDA (situation, card).
int serverSales(const QString &dbPath, const QString &situation, const QString &card = {});

} // namespace zxe2e
