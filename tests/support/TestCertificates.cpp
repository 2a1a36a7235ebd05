/*
 * Creates TLS test material by running the openssl command in a temporary directory: an extension
 * file for server certificates, two self-signed authorities, one server key and request, and that
 * request signed twice by the first authority. The steps run in order and stop at the first
 * failure, whose message stays for ok() and error(); serverOptions turns the resulting paths into
 * zentrix-server arguments.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>

namespace zxtest {

TestCertificates::TestCertificates()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QFile ext(path("server.ext"));
    if (!ext.open(QIODevice::WriteOnly)
        || ext.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
            < 0) {
        m_error = QStringLiteral("cannot write server.ext");
        return;
    }
    ext.close();
    auto authority = [&](const char *key, const char *cert, const char *name) {
        return openssl({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path(key),
            "-out", path(cert), "-days", "30", "-subj", QStringLiteral("/CN=") + name,
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
            "keyUsage=critical,keyCertSign,cRLSign" });
    };
    // Both server certificates come from the one server.csr and so share server.key;
    // -CAcreateserial writes the serial file next to them.
    auto sign = [&](const char *cert, const char *days) {
        return openssl({ "x509", "-req", "-in", path("server.csr"), "-CA", caFile(), "-CAkey",
            path("ca.key"), "-CAcreateserial", "-out", path(cert), "-days", days, "-sha256",
            "-extfile", path("server.ext") });
    };
    // "-days -1" ends the certificate's validity a day before it was made.
    const bool made = authority("ca.key", "ca.pem", "Zentrix Test CA")
        && authority("other-ca.key", "other-ca.pem", "Another Test CA")
        && openssl({ "req", "-newkey", "rsa:2048", "-nodes", "-keyout", keyFile(), "-out",
            path("server.csr"), "-subj", "/CN=localhost" })
        && sign("server.pem", "2") && sign("expired.pem", "-1");
    if (!made && m_error.isEmpty())
        m_error = QStringLiteral("openssl failed");
}

QStringList TestCertificates::serverOptions(bool expired) const
{
    return { QStringLiteral("--tls-cert"), expired ? expiredCertFile() : certFile(),
        QStringLiteral("--tls-key"), keyFile() };
}

// Runs openssl in the temporary directory with stdout and stderr merged, so a failure's message
// carries openssl's own output; failing to start within 10 s and not ending with status 0 within
// 60 s give different messages.
bool TestCertificates::openssl(const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot run openssl (install the openssl package)");
        return false;
    }
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1: %2")
                      .arg(args.join(u' '), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

} // namespace zxtest
