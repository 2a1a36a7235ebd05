// Start to main window painted: the station program (data module, main window and
// everything its first showing does, against a zentrix-server of its own) against a
// bare Qt window program, each started as a fresh process several times. Prints one
// line with both medians and their ratio, and where the station's time went.
//
//   startup [RUNS]                       (ZX_SERVER_BIN: the server)
//   startup --child bare|text|station FOLDER BASE
#include "sale_harness.h"

#include "DemoSeed.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "shell/Programa.h"
#include "shell/TFrmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Ends the program at the window's first paint, telling how long the phases took.
class FirstPaint : public QObject {
public:
    QElapsedTimer clock;
    qint64 shownNs = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            std::printf("painted %lld %lld\n", static_cast<long long>(shownNs / 1000),
                        static_cast<long long>(clock.nsecsElapsed() / 1000));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(o, e);
    }
};

int child(const QString &mode, const QString &folder, const QString &base)
{
    int argc = 1;
    char name[] = "startup";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    FirstPaint paint;
    paint.clock.start();
    if (mode == QLatin1String("bare") || mode == QLatin1String("text")) {
        QMainWindow w;
        w.resize(900, 640);
        // "text": the same window showing one line, which is what makes a program
        // load the system's fonts before its first painting (the bare one never does).
        if (mode == QLatin1String("text"))
            w.setCentralWidget(new QLabel(QStringLiteral("Informe o nº do Cartão ou passe-o pela Leitora")));
        w.installEventFilter(&paint);
        w.show();
        return app.exec();
    }
    zx::PlatformServices s = zx::Platform::real({"--root", folder, "--home", folder + "/station"});
    s.dialogs = std::make_shared<zx::FakeDialogs>(); // nothing may wait for a person
    zx::Platform::install(s);
    zx::ServiceSettings::setBaseOverride(base);
    zx::Programa programa;
    if (!programa.inicia({QCoreApplication::applicationFilePath()}, QCoreApplication::applicationFilePath()))
        return 3;
    programa.janela()->installEventFilter(&paint);
    paint.shownNs = paint.clock.nsecsElapsed();
    programa.janela()->show();
    return app.exec();
}

qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Wall time from starting the process to its "painted" line (read as it comes), and to
// the process's end; and the line's figures.
bool runOnce(const QString &mode, const QString &folder, const QString &base, qint64 &wallUs,
    qint64 &exitUs, qint64 &shownUs)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {"--child", mode, folder, base});
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    wallUs = t.nsecsElapsed() / 1000;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    exitUs = t.nsecsElapsed() / 1000;
    out += p.readAllStandardOutput();
    const QList<QByteArray> parts = out.trimmed().split(' ');
    if (parts.size() != 3 || parts.at(0) != "painted")
        return false;
    shownUs = parts.at(1).toLongLong();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QString bin = qEnvironmentVariable("ZX_SERVER_BIN");
    if (bin.isEmpty())
        bin = QDir(QCoreApplication::applicationDirPath()).filePath("../server/zentrix-server");
    QTemporaryDir dir;
    QProcess server;
    // Its log is not read here: a full pipe would stop the server in mid-run.
    server.setStandardErrorFile(QProcess::nullDevice());
    const quint16 port = salebench::startServer(server, bin, dir.filePath("zx.sqlite"));
    if (!port) {
        std::fprintf(stderr, "startup: no server\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    const QString folder = dir.filePath("station");
    QDir().mkpath(folder + "/station");
    {
        // A merchant station already set up, as a cashier starts it every morning.
        zx::PlatformServices s = zx::Platform::real({"--root", folder, "--home", folder + "/station"});
        s.dialogs = std::make_shared<zx::FakeDialogs>();
        zx::Platform::install(s);
        zx::TDM dm;
        if (!salebench::prepareStation(dm, zx::server::demoFacts().merchantCnpj)) {
            std::fprintf(stderr, "startup: station not prepared\n");
            return 1;
        }
    }

    QList<qint64> bare, station, text, shown, bareExit, stationExit;
    qint64 wall = 0, exit = 0, before = 0;
    // One of each first, not counted: the files come into the system's cache.
    if (!runOnce("bare", folder, base, wall, exit, before)
        || !runOnce("text", folder, base, wall, exit, before)
        || !runOnce("station", folder, base, wall, exit, before)) {
        std::fprintf(stderr, "startup: a child failed\n");
        return 1;
    }
    for (int i = 0; i < runs; ++i) {
        if (!runOnce("bare", folder, base, wall, exit, before))
            return 1;
        bare << wall;
        bareExit << exit;
        if (!runOnce("text", folder, base, wall, exit, before))
            return 1;
        text << wall;
        if (!runOnce("station", folder, base, wall, exit, before))
            return 1;
        station << wall;
        stationExit << exit;
        shown << before;
    }
    server.terminate();
    server.waitForFinished(5000);
    const double ratio = double(median(station)) / double(std::max<qint64>(1, median(bare)));
    std::printf("startup: start to main window painted p50 %.1f ms (data module and window built in %.1f ms), "
                "bare Qt window %.1f ms; ratio %.2f (goal <= 1.5, %d runs each); to the process's end "
                "%.1f ms against %.1f ms, %.2f; the bare window showing one line of text %.1f ms "
                "(%.2f the bare one), the station %.2f that\n",
                median(station) / 1000.0, median(shown) / 1000.0, median(bare) / 1000.0, ratio, runs,
                median(stationExit) / 1000.0, median(bareExit) / 1000.0,
                double(median(stationExit)) / double(std::max<qint64>(1, median(bareExit))),
                median(text) / 1000.0, double(median(text)) / double(std::max<qint64>(1, median(bare))),
                double(median(station)) / double(std::max<qint64>(1, median(text))));
    return 0;
}
