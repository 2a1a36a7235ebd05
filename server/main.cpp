// zentrix-server: the reference network server of the Zentrix stations.
//
//   zentrix-server --db FILE|postgresql://user:password@host:port/dbname [--listen 127.0.0.1:PORT] [--seed demo] [--version X] [--base PATH]
//                  [--workers N] [--statement-limit MS] [--read-deadline MS]
//                  [--max-connections N] [--max-per-address N]
//                  [--tls-cert FILE --tls-key FILE] [--insecure]
//
// Prints "listening ADDRESS:PORT" on stdout once it accepts calls (PORT 0 picks a free
// port), then one log line per call on stderr.
// Plain HTTP carries the stations' passwords and card numbers in clear, so without TLS
// it listens on a loopback address only, unless --insecure says otherwise.
#include "ReplyMemory.h"
#include "DemoSeed.h"
#include "SecretHash.h"
#include "ServerStore.h"
#include "ServerTls.h"
#include "ZentrixServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int g_signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "zentrix-server: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    zx::server::keepReplyMemory();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentrix-server"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Zentrix reference network server"));
    p.addHelpOption();
    p.addOption({ QStringLiteral("db"),
        QStringLiteral("SQLite database file (created when missing), or "
                       "postgresql://user:password@host:port/dbname (several servers may "
                       "share one)."),
        QStringLiteral("FILE|URL") });
    p.addOption(
        { QStringLiteral("listen"), QStringLiteral("Address and port; port 0 picks a free one."),
            QStringLiteral("ADDR:PORT"), QStringLiteral("127.0.0.1:0") });
    p.addOption({ QStringLiteral("seed"),
        QStringLiteral("Fill an empty database with the demo network."), QStringLiteral("demo") });
    p.addOption({ QStringLiteral("version"),
        QStringLiteral("Program version announced by getDatHor."), QStringLiteral("X") });
    p.addOption({ QStringLiteral("base"), QStringLiteral("Path of the services (default /)."),
        QStringLiteral("PATH"), QStringLiteral("/") });
    p.addOption({ QStringLiteral("quiet"), QStringLiteral("No log line per call.") });
    p.addOption({ QStringLiteral("tls-cert"),
        QStringLiteral("Serve HTTPS (TLS 1.2 and 1.3) with this PEM certificate, followed by "
                       "its intermediates."),
        QStringLiteral("FILE") });
    p.addOption({ QStringLiteral("tls-key"),
        QStringLiteral("The certificate's private key (PEM, unencrypted RSA or EC)."),
        QStringLiteral("FILE") });
    p.addOption({ QStringLiteral("insecure"),
        QStringLiteral("Allow plain HTTP on an address other than loopback.") });
    const zx::server::ServerOptions defaults;
    struct Bound {
        const char *name;
        const char *help;
        int zx::server::ServerOptions::*field;
    };
    const Bound bounds[] = {
        { "workers", "Threads running the calls, each with its own database connection.",
            &zx::server::ServerOptions::workers },
        { "statement-limit", "Time limit of the database work of one call, in milliseconds.",
            &zx::server::ServerOptions::statementLimitMs },
        { "read-deadline",
            "A request must arrive whole within this many milliseconds of its first byte.",
            &zx::server::ServerOptions::readDeadlineMs },
        { "max-connections", "Open connections in total.",
            &zx::server::ServerOptions::maxConnections },
        { "max-per-address", "Open connections of one client address.",
            &zx::server::ServerOptions::maxConnectionsPerAddress },
    };
    for (const Bound &b : bounds)
        p.addOption({ QLatin1String(b.name),
            QLatin1String(b.help) + QStringLiteral(" Default %1.").arg(defaults.*b.field),
            QStringLiteral("N") });
    p.process(app);

    if (!p.isSet(QStringLiteral("db")))
        return fail(QStringLiteral("--db FILE is required"));
    const QString listen = p.value(QStringLiteral("listen"));
    const qsizetype colon = listen.lastIndexOf(u':');
    bool portOk = false;
    const uint port = colon < 0 ? 0 : listen.mid(colon + 1).toUInt(&portOk);
    const QHostAddress address(colon < 0 ? listen : listen.left(colon));
    if (colon < 0 || !portOk || port > 65535 || address.isNull())
        return fail(QStringLiteral("--listen wants ADDRESS:PORT, got ") + listen);
    if (p.isSet(QStringLiteral("seed")) && p.value(QStringLiteral("seed")) != u"demo")
        return fail(QStringLiteral("--seed knows only \"demo\""));
    const bool tls = p.isSet(QStringLiteral("tls-cert")) || p.isSet(QStringLiteral("tls-key"));
    if (tls && !(p.isSet(QStringLiteral("tls-cert")) && p.isSet(QStringLiteral("tls-key"))))
        return fail(QStringLiteral("--tls-cert and --tls-key go together"));
    if (!tls && !address.isLoopback()) {
        if (!p.isSet(QStringLiteral("insecure")))
            return fail(QStringLiteral("refusing to serve plain HTTP on %1: web-user and card "
                                       "passwords would cross the network in clear. Give "
                                       "--tls-cert FILE --tls-key FILE to serve HTTPS, or "
                                       "--insecure to serve plain HTTP anyway.")
                            .arg(address.toString()));
        std::fprintf(stderr,
            "zentrix-server: warning: plain HTTP on %s (--insecure): passwords travel in clear\n",
            qPrintable(address.toString()));
    }
    std::optional<QSslConfiguration> tlsConfig;
    if (tls) {
        QString why, warning;
        tlsConfig = zx::server::loadServerTls(p.value(QStringLiteral("tls-cert")),
            p.value(QStringLiteral("tls-key")), &why, &warning);
        if (!tlsConfig)
            return fail(why);
        if (!warning.isEmpty())
            std::fprintf(stderr, "zentrix-server: warning: %s\n", qPrintable(warning));
    }

    zx::server::ServerStore store(p.value(QStringLiteral("db")));
    QString error;
    if (!store.open(&error))
        return fail(QStringLiteral("cannot open the database: ") + error);
    const zx::server::Clock clock = [] { return QDateTime::currentDateTime(); };
    if (p.isSet(QStringLiteral("seed"))) {
        if (store.isEmpty()) {
            if (!zx::server::seedDemo(store.db(), clock().date(), &error))
                return fail(QStringLiteral("demo seed failed: ") + error);
            std::fprintf(stderr, "zentrix-server: demo network written to %s\n",
                qPrintable(QUrl(store.path()).toString(QUrl::RemovePassword)));
        }
    }

    // Passwords are kept hashed; a fresh seed or an older database keeps bare digests.
    if (!zx::server::upgradeStoredSecrets(store.db(), &error))
        return fail(QStringLiteral("cannot hash the stored passwords: ") + error);

    zx::server::ServerOptions options;
    options.basePath = p.value(QStringLiteral("base"));
    options.version = p.value(QStringLiteral("version"));
    options.operatorCnpj = zx::server::demoFacts().operatorCnpj;
    for (const Bound &b : bounds) {
        if (!p.isSet(QLatin1String(b.name)))
            continue;
        bool ok = false;
        const int v = p.value(QLatin1String(b.name)).toInt(&ok);
        if (!ok || v < 1)
            return fail(QStringLiteral("--%1 wants a positive number").arg(QLatin1String(b.name)));
        options.*b.field = v;
    }
    zx::server::ZentrixServer server(store.db(), options, clock);
    server.setLogging(!p.isSet(QStringLiteral("quiet")));
    if (tlsConfig)
        server.setTls(*tlsConfig);
    const quint16 actual = server.start(address, quint16(port), &error);
    if (actual == 0)
        return fail(QStringLiteral("cannot listen on ") + listen + QStringLiteral(": ") + error);

    if (::pipe(g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    std::signal(SIGPIPE, SIG_IGN);

    QString shown = address.toString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        shown = u'[' + shown + u']';
    std::fprintf(stdout, "listening %s:%u\n", qPrintable(shown), unsigned(actual));
    std::fflush(stdout);
    return app.exec();
}
