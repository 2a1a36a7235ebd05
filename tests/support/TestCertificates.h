#pragma once
// Certificates made with the openssl tool at test time, in a temporary folder removed
// with the object: an authority, a server certificate for 127.0.0.1 and localhost
// signed by it, the same server with a certificate that has expired, and a second
// authority that signed none of them.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zxtest {

class TestCertificates {
public:
    TestCertificates();
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString caFile() const { return path("ca.pem"); }
    QString otherCaFile() const { return path("other-ca.pem"); }
    QString certFile() const { return path("server.pem"); }
    QString keyFile() const { return path("server.key"); }
    QString expiredCertFile() const { return path("expired.pem"); }
    QString folder() const { return m_dir.path(); }

    // zentrix-server options that serve HTTPS with the valid (or the expired) certificate.
    QStringList serverOptions(bool expired = false) const;

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    bool openssl(const QStringList &args);

    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace zxtest
