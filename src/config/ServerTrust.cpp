/*
 * Works out which certificate authorities the station believes for HTTPS and builds the TLS
 * settings from them, and turns a request's verification errors into a short user line and a
 * detail line. The settings overload of caFile reads CA_WS from configura.ini [CONFIG] and hands
 * it to the value overload, which resolves relative names. configuration takes that resolved path
 * and loads PEM certificates first, then DER.
 */
#include "config/ServerTrust.h"

#include "config/StationSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslSocket>

namespace zx {

QString ServerTrust::caFile(const StationSettings &settings)
{
    return caFile(settings, settings.installFile().readString(StationSettings::kConfig, kCaKey));
}

QString ServerTrust::caFile(const StationSettings &settings, const QString &value)
{
    // An empty value stays empty (the system store) and an absolute one is used as given; e.g.
    // "certs/ca.pem" with configura.ini in /opt/zx gives /opt/zx/certs/ca.pem, and cleanPath folds
    // any "..".
    const QString name = value.trimmed();
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return QDir::cleanPath(
        QFileInfo(settings.installFile().fileName()).absolutePath() + QLatin1Char('/') + name);
}

QString ServerTrust::caFile()
{
    // A default-constructed StationSettings, so this reads the installed station's configura.ini.
    return caFile(StationSettings());
}

QSslConfiguration ServerTrust::configuration(const QString &caFile, QString *problem)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // With no CA file the default configuration's trust store is left untouched.
    if (caFile.isEmpty())
        return config;
    QList<QSslCertificate> authorities;
    for (const QSslCertificate &c : QSslCertificate::fromPath(caFile, QSsl::Pem))
        if (!c.isNull())
            authorities.append(c);
    // DER is tried only when the file gave no readable PEM certificate; null results are dropped
    // in both cases.
    if (authorities.isEmpty()) {
        authorities = QSslCertificate::fromPath(caFile, QSsl::Der);
        authorities.removeIf([](const QSslCertificate &c) { return c.isNull(); });
    }
    // The configuration is still returned with an empty list; problem is filled only when a
    // pointer was given.
    if (authorities.isEmpty() && problem)
        *problem = QStringLiteral("%1 sem certificado legível: %2").arg(kCaKey, caFile);
    // Setting the list (even empty) also stops the system's store from being loaded on
    // demand: only these authorities are believed.
    config.setCaCertificates(authorities);
    return config;
}

QString ServerTrust::motivo(const QList<QSslError> &sslErrors)
{
    // Any reported error at all counts as a refused certificate.
    return sslErrors.isEmpty() ? QString() : kCertificadoRecusado;
}

QString ServerTrust::detalhe(const QList<QSslError> &sslErrors)
{
    QStringList parts;
    // Identical messages appear once, in first-seen order, so two certificates with the same error
    // give one part.
    for (const QSslError &e : sslErrors)
        if (!parts.contains(e.errorString()))
            parts.append(e.errorString());
    return parts.join(QStringLiteral("; "));
}

} // namespace zx
