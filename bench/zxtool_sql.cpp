// `zxtool sql` printing 10 000 sales fetched from zentrix-server on loopback (getDSXML2:
// SOAP, packed record list, FIELD=value lines), next to the sqlite3 command-line tool
// printing the same rows from the server's database file (-line: one "FIELD = value"
// line per field). Both are whole processes, output to a file, best of five runs each,
// taking turns.
// One result line: rows, µs per row each, and the ratio (goal: at most 5); then the
// processor time of each side, which a loaded machine disturbs less.
//
// The tool is found next to the bench (../tools/zxtool) or at ZX_ZXTOOL; sqlite3 in
// the PATH or at ZX_SQLITE3.
#include "DemoSeed.h"
#include "ServerStore.h"
#include "server_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace zx;

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 5;

const char *kSelect = "select AUTOR_VENDA, FORNE_VENDA, CARTA_VENDA, DATA_VENDA, VENCI_VENDA, "
                      "HORA_VENDA, VALOR_VENDA, PARCE_VENDA, SITUA_VENDA, COMD5_VENDA "
                      "from KV_VENDA order by AUTOR_VENDA";

// The demo network, its sales history topped up with sales of the demo card until
// KV_VENDA holds kRows rows.
bool prepareDatabase(const QString &path, QString *error)
{
    server::ServerStore store(path);
    if (!benchserver::openDemoStore(store, error))
        return false;
    QSqlDatabase db = store.db();
    QSqlQuery q(db);
    const QString card = server::demoFacts().card.number;
    if (!q.exec("SELECT COUNT(*) FROM KV_VENDA") || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    const int present = q.value(0).toInt();
    q.prepare("SELECT CNPJ_INSTI, CPF_FUNCI FROM KV_CARTAO WHERE NUMER_CARTA = ?");
    q.addBindValue(card);
    if (!q.exec() || !q.next()) {
        *error = QStringLiteral("demo card not found");
        return false;
    }
    const QString inst = q.value(0).toString(), cpf = q.value(1).toString();
    q.finish();
    db.transaction();
    QSqlQuery ins(db);
    ins.prepare("INSERT INTO KV_VENDA (AUTOR_VENDA, FORNE_VENDA, CARTA_VENDA, CNPJ_INSTI, "
                "CPF_FUNCI, DATA_VENDA, VENCI_VENDA, HORA_VENDA, VALOR_VENDA, PARCE_VENDA, "
                "SITUA_VENDA, COMD5_VENDA, FUNCI_VENDA, TIPO_VENDA, DTEST_VENDA) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'A', '1', '0', '0', ?)");
    const QDate first = QDate::currentDate().addYears(-3);
    for (int n = 0; n < kRows - present; ++n) {
        const QString day = first.addDays(n % 1000).toString(Qt::ISODate);
        const QString due = first.addDays(n % 1000 + 30).toString(Qt::ISODate);
        for (const QVariant &v : QVariantList { QString::number(500000000 + n).rightJustified(12, '0'),
                 server::demoFacts().merchantCnpj, card, inst, cpf, day, due,
                 QStringLiteral("%1:%2:00").arg(8 + n % 10, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0')),
                 qint64(1000 + n * 7), day })
            ins.addBindValue(v);
        if (!ins.exec()) {
            *error = ins.lastError().text();
            return false;
        }
    }
    return db.commit();
}

QString zxtoolPath()
{
    if (const QString env = qEnvironmentVariable("ZX_ZXTOOL"); !env.isEmpty())
        return env;
    const QDir here(QCoreApplication::applicationDirPath());
    for (const char *rel : { "../tools/zxtool", "../tools/zxtool/zxtool" }) {
        const QFileInfo f(here.filePath(QString::fromLatin1(rel)));
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

QString sqlite3Path()
{
    const QString env = qEnvironmentVariable("ZX_SQLITE3");
    return env.isEmpty() ? QStandardPaths::findExecutable("sqlite3") : env;
}

struct Timing {
    double best = 1e30, worst = 0; // seconds
    // The least processor time of a run: the program's own, and this process's (the
    // server's threads) meanwhile. They tell the cost apart from the machine's load.
    double programCpu = 1e30, serverCpu = 1e30;
    int rows = -1; // rows printed by the last run; -1 when a run failed
};

double cpuSeconds(int who)
{
    rusage u {};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the program once, its output to `outFile`, and folds the run into t; the rows
// are the lines of the output that `rowLine` takes for the first field of a row.
bool timeOnce(const QString &program, const QStringList &args, const QProcessEnvironment &env,
    const QString &outFile, const QByteArray &rowLine, Timing &t)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(outFile);
    const double program0 = cpuSeconds(RUSAGE_CHILDREN), server0 = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        std::fprintf(stderr, "zxtool_sql: %s failed: %s\n", qPrintable(program),
            p.readAllStandardError().constData());
        t.rows = -1;
        return false;
    }
    const double s = clock.nsecsElapsed() / 1e9;
    t.programCpu = std::min(t.programCpu, cpuSeconds(RUSAGE_CHILDREN) - program0);
    t.serverCpu = std::min(t.serverCpu, cpuSeconds(RUSAGE_SELF) - server0);
    t.best = std::min(t.best, s);
    t.worst = std::max(t.worst, s);
    QFile f(outFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    int rows = 0;
    const QByteArray out = f.readAll();
    for (qsizetype at = 0; at < out.size();) {
        qsizetype end = out.indexOf('\n', at);
        if (end < 0)
            end = out.size();
        if (QByteArrayView(out).sliced(at, end - at).trimmed().startsWith(rowLine))
            ++rows;
        at = end + 1;
    }
    t.rows = rows;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString zxtool = zxtoolPath(), sqlite3 = sqlite3Path();
    if (zxtool.isEmpty() || sqlite3.isEmpty()) {
        std::fprintf(stderr, "zxtool_sql: %s not found (ZX_ZXTOOL / ZX_SQLITE3)\n",
            zxtool.isEmpty() ? "zxtool" : "sqlite3");
        return 1;
    }
    QTemporaryDir dir;
    const QString dbPath = dir.filePath("server.db");
    QString error;
    if (!prepareDatabase(dbPath, &error)) {
        std::fprintf(stderr, "zxtool_sql: %s\n", qPrintable(error));
        return 1;
    }
    benchserver::ServerThread server(dbPath);
    if (!server.startListening("zxtool_sql"))
        return 1;

    // The tool runs as a station with folders of its own and no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTRIX_ROOT", dir.filePath("root"));
    env.insert("ZENTRIX_HOME", dir.filePath("root/station"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(dir.filePath("root/station"));

    const QString select = QString::fromLatin1(kSelect);
    // The two take turns, so that a machine whose speed drifts meets both alike.
    Timing zx, lite;
    for (int run = 0; run < kRuns; ++run) {
        if (!timeOnce(zxtool,
                { "sql", "--base", QStringLiteral("http://127.0.0.1:%1/").arg(server.port), select },
                env, dir.filePath("zxtool.out"), "AUTOR_VENDA=", zx)
            || !timeOnce(sqlite3, { "-line", dbPath, select }, env, dir.filePath("sqlite3.out"),
                "AUTOR_VENDA =", lite))
            break;
    }
    server.quit();
    server.wait();

    const double zxUs = zx.best * 1e6 / kRows, liteUs = lite.best * 1e6 / kRows;
    const double ratio = liteUs > 0 ? zxUs / liteUs : 0;
    const double zxCpuUs = zx.programCpu * 1e6 / kRows, serverCpuUs = zx.serverCpu * 1e6 / kRows,
                 liteCpuUs = lite.programCpu * 1e6 / kRows;
    std::printf("zxtool_sql: %d rows (printed: zxtool %d, sqlite3 %d): zxtool sql %.2f µs/row "
                "(best of %d, worst %.2f), sqlite3 -line %.2f µs/row (worst %.2f); ratio %.1f "
                "(goal <= 5); processor time zxtool %.2f + server %.2f µs/row, sqlite3 %.2f, "
                "ratio %.1f\n",
        kRows, zx.rows, lite.rows, zxUs, kRuns, zx.worst * 1e6 / kRows, liteUs,
        lite.worst * 1e6 / kRows, ratio, zxCpuUs, serverCpuUs, liteCpuUs,
        liteCpuUs > 0 ? (zxCpuUs + serverCpuUs) / liteCpuUs : 0);
    return zx.rows == kRows && lite.rows == kRows ? 0 : 1;
}
