// The client killed at random instants inside its sales, restarted each time: after
// the rounds the local tables still open, no sale is left pending, and the server holds
// exactly the sales the journal holds as authorized (none doubled, none lost).
//
// The child tells its progress on stdout ("B i" as sale i starts, "D i US" when it
// ended after US microseconds); the parent picks a sale and an instant inside it from
// the durations seen so far, kills there, and counts the rounds that died mid-sale.
//
//   sale_crash [ROUNDS]                    (ZX_SERVER_BIN: the server)
//   sale_crash --child ROUND FOLDER BASE   one client run (start-up check, then sales)
#include "sale_harness.h"

#include "DemoSeed.h"
#include "common/core/Money.h"
#include "merchant/SaleJournal.h"
#include "platform/fakes/FakePlatform.h"
#include "service/Twc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSales = 12;

int child(int round, const QString &folder, const QString &base)
{
    // The real station paths of the folder, recording dialogs (every question "Yes").
    zx::PlatformServices s = zx::Platform::real({"--root", folder, "--home", folder + "/station"});
    auto dialogs = std::make_shared<zx::FakeDialogs>();
    s.dialogs = dialogs;
    // Never the machine's own clock: the child only reads the time.
    auto clock = std::make_shared<zx::FakeClock>();
    clock->current = QDateTime::currentDateTime();
    s.clock = clock;
    zx::Platform::install(s);
    zx::ServiceSettings::setBaseOverride(base);
    const QString cnpj = zx::server::demoFacts().merchantCnpj;
    zx::TDM dm;
    if (!salebench::prepareStation(dm, cnpj))
        return 3;
    salebench::Station st(dm, cnpj);
    zx::Twc::instance().cnpjEstac = cnpj;
    st.page->verifSolicPend();
    if (round < 0)
        return 0; // check only
    for (int i = 0; i < kSales; ++i) {
        std::printf("B %d\n", i);
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        st.sell(zx::server::demoFacts().cardNoPassword.number, zx::Money::fromCents(1 + round * kSales + i).format(2, true));
        std::printf("D %d %lld\n", i, static_cast<long long>(t.nsecsElapsed() / 1000));
        std::fflush(stdout);
    }
    return 0;
}

// What the parent saw of one child: its last progress line, and sale durations.
struct Progress {
    QByteArray last;
    QList<qint64> durationsUs;
    void take(QProcess &c)
    {
        while (c.canReadLine()) {
            const QByteArray line = c.readLine().trimmed();
            if (line.isEmpty())
                continue;
            last = line;
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3 && parts.at(0) == "D")
                durationsUs << parts.at(2).toLongLong();
        }
    }
    bool startedSale(int i) const { return last == "B " + QByteArray::number(i); }
    bool midSale() const { return last.startsWith("B "); }
};

qint64 median(QList<qint64> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

struct Journal {
    bool opened = false;
    int pending = 0, authorized = 0, reversed = 0, refused = 0;
    QSet<QString> numbers;
};

Journal readJournal(const QString &folder)
{
    Journal j;
    zx::DbfTable t(folder + "/station/Dados", "VENDA.DBF");
    j.opened = t.open();
    if (!j.opened)
        return j;
    for (t.first(); !t.eof(); t.next()) {
        const QString s = t.asString("SITUA_VEND");
        j.pending += s == "P";
        j.reversed += s == "C";
        j.refused += s == "R";
        if (s == "A") {
            ++j.authorized;
            j.numbers.insert(t.asString("AUTOR_VEND"));
        }
    }
    zx::DbfTable u(folder + "/station/Dados", "ULT_SOLIC.DBF");
    j.opened = j.opened && u.open();
    return j;
}

// What a strict dBase reader demands: the header's count of whole records, then one
// end marker, and nothing after it.
bool dbfWellFormed(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    if (b.size() < 32)
        return false;
    const auto u16 = [&b](int at) { return quint16(quint8(b.at(at)) | (quint8(b.at(at + 1)) << 8)); };
    const quint32 count = quint8(b.at(4)) | (quint8(b.at(5)) << 8) | (quint8(b.at(6)) << 16) | (quint32(quint8(b.at(7))) << 24);
    const qint64 end = u16(8) + qint64(count) * u16(10);
    return b.size() == end + 1 && b.at(end) == 0x1A;
}

QSet<QString> serverAuthorized(const QString &db, const QString &card)
{
    QSet<QString> out;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "crash");
        d.setDatabaseName(db);
        if (d.open()) {
            QSqlQuery q(d);
            q.prepare("SELECT AUTOR_VENDA FROM KV_VENDA WHERE SITUA_VENDA = 'A' AND CARTA_VENDA = ? "
                      "AND DATA_VENDA = date('now', 'localtime')");
            q.addBindValue(card);
            if (q.exec())
                while (q.next())
                    out.insert(q.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase("crash");
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args.at(1) == "--child")
        return child(args.at(2).toInt(), args.at(3), args.at(4));

    const int rounds = args.size() > 1 ? args.at(1).toInt() : 50;
    QString bin = qEnvironmentVariable("ZX_SERVER_BIN");
    if (bin.isEmpty())
        bin = QDir(QCoreApplication::applicationDirPath()).filePath("../server/zentrix-server");
    QTemporaryDir dir;
    QProcess server;
    // Its log is not read here: a full pipe would stop the server in mid-run.
    server.setStandardErrorFile(QProcess::nullDevice());
    const quint16 port = salebench::startServer(server, bin, dir.filePath("zx.sqlite"));
    if (!port)
        return 1;
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    const QString folder = dir.filePath("station");
    QDir().mkpath(folder + "/station");

    int killed = 0, killedMidSale = 0, tablesBroken = 0, maxPendingSeen = 0, leftPending = 0;
    QList<qint64> durations; // of whole sales, as the children measured them
    QElapsedTimer total;
    total.start();
    for (int r = 0; r < rounds; ++r) {
        QProcess c;
        c.setProgram(QCoreApplication::applicationFilePath());
        c.setArguments({"--child", QString::number(r), folder, base});
        c.start();
        c.waitForStarted();
        // A random sale, and a random instant inside it from the sales measured so far
        // (a guess before the first one ends).
        const int target = QRandomGenerator::global()->bounded(kSales);
        const qint64 saleUs = durations.isEmpty() ? 3000 : median(durations.mid(qMax(0, int(durations.size()) - 50)));
        const qint64 afterUs = QRandomGenerator::global()->bounded(qMax<qint64>(1, saleUs));
        Progress p;
        while (c.state() != QProcess::NotRunning && !p.startedSale(target)) {
            c.waitForReadyRead(20);
            p.take(c);
        }
        if (c.state() != QProcess::NotRunning) {
            QThread::usleep(afterUs);
            c.kill();
            c.waitForFinished(5000);
            ++killed;
            p.take(c);
            killedMidSale += p.midSale();
        } else {
            c.waitForFinished(5000);
            p.take(c);
        }
        durations << p.durationsUs;
        const Journal j = readJournal(folder);
        tablesBroken += !j.opened;
        maxPendingSeen = qMax(maxPendingSeen, j.pending);
        leftPending += j.pending > 0;
    }
    // A last, peaceful start: its check reverses what the last kill left pending.
    QProcess last;
    last.start(QCoreApplication::applicationFilePath(), {"--child", "-1", folder, base});
    last.waitForFinished(120000);
    const Journal j = readJournal(folder);
    const QSet<QString> srv = serverAuthorized(dir.filePath("zx.sqlite"), zx::server::demoFacts().cardNoPassword.number);
    const int lostLocally = int((srv - j.numbers).size()); // authorized on the server, unknown here
    const int phantom = int((j.numbers - srv).size());     // "A" here, not on the server
    server.terminate();
    server.waitForFinished(5000);
    const bool strict = dbfWellFormed(folder + "/station/Dados/VENDA.DBF");
    const double midShare = rounds ? 100.0 * killedMidSale / rounds : 0;
    const bool ok = tablesBroken == 0 && j.pending == 0 && lostLocally == 0 && phantom == 0 && strict
        && midShare >= 80.0;
    std::printf("sale_crash: %d rounds, %d killed, %d of them mid-sale (%.0f %%, goal >= 80 %%), sale p50 %.2f ms, %.1f s; "
                "tables always open: %s; VENDA.DBF well-formed: %s; journal A %d, C %d, R %d, P left %d (kills that left a "
                "sale pending %d, at most %d at once); server authorized %lld, unmatched on server %d, unmatched locally "
                "%d: %s\n",
                rounds, killed, killedMidSale, midShare, median(durations) / 1000.0, total.elapsed() / 1000.0,
                tablesBroken ? "NO" : "yes", strict ? "yes" : "NO", j.authorized, j.reversed, j.refused, j.pending,
                leftPending, maxPendingSeen, (long long)srv.size(), lostLocally, phantom, ok ? "PASS" : "FAIL");
    return ok ? 0 : 2;
}
