#pragma once
// Whom the station believes when it speaks HTTPS to the network: the system's trust
// store, or, when configura.ini [CONFIG] names a file in CA_WS, only the certificate
// authorities in that file. TLS 1.2 or later, the server's certificate and name always
// verified: a server that fails is never sent a byte of a request.
#include <QList>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

namespace zx {

class StationSettings;

class ServerTrust {
public:
    static inline const QString kCaKey = QStringLiteral("CA_WS");
    // The line added to the connection message when the server's certificate failed.
    static inline const QString kCertificadoRecusado
        = QStringLiteral("certificado do servidor não confiável");

    // CA_WS of the station (a relative name is taken from the folder of configura.ini);
    // empty: the system's store.
    static QString caFile(const StationSettings &settings);
    static QString caFile();
    // A CA_WS value already read, resolved as above.
    static QString caFile(const StationSettings &settings, const QString &value);

    // The TLS settings of a request to the network. With a CA file that holds no
    // readable certificate nothing is trusted (and *problem says why): every server
    // then fails verification, as a wrong file must not fall back to the system store.
    static QSslConfiguration configuration(const QString &caFile, QString *problem = nullptr);

    // Why a request failed, as the plain line shown to the user: kCertificadoRecusado
    // when the server's certificate did not verify (its errors were reported), else empty.
    static QString motivo(const QList<QSslError> &sslErrors);
    // The verification errors in one line, for the failure's detail.
    static QString detalhe(const QList<QSslError> &sslErrors);
};

} // namespace zx
