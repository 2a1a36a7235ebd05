#include "ServerTls.h"

#include <QDateTime>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace zx::server {

std::optional<QSslConfiguration> loadServerTls(
    const QString &certFile, const QString &keyFile, QString *error, QString *warning)
{
    auto fail = [&](const QString &why) -> std::optional<QSslConfiguration> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!QSslSocket::supportsSsl())
        return fail(
            QStringLiteral("this Qt has no TLS backend (%1)").arg(QSslSocket::activeBackend()));
    QFile certIn(certFile);
    if (!certIn.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the certificate %1: %2")
                        .arg(certFile, certIn.errorString()));
    // The server's own certificate first, then any intermediates.
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certIn.readAll(), QSsl::Pem);
    if (chain.isEmpty() || chain.first().isNull())
        return fail(QStringLiteral("no PEM certificate in %1").arg(certFile));

    QFile keyIn(keyFile);
    if (!keyIn.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the key %1: %2").arg(keyFile, keyIn.errorString()));
    const QByteArray keyPem = keyIn.readAll();
    QSslKey key;
    for (QSsl::KeyAlgorithm algorithm : { QSsl::Rsa, QSsl::Ec }) {
        key = QSslKey(keyPem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            break;
    }
    if (key.isNull())
        return fail(QStringLiteral("no unencrypted RSA or EC private key in %1").arg(keyFile));

    const QSslCertificate &own = chain.first();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (warning && (now < own.effectiveDate() || now > own.expiryDate()))
        *warning = QStringLiteral("the certificate %1 is valid only from %2 to %3 (UTC): "
                                  "stations will refuse it")
                       .arg(certFile, own.effectiveDate().toUTC().toString(Qt::ISODate),
                           own.expiryDate().toUTC().toString(Qt::ISODate));

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    return config;
}

} // namespace zx::server
