#pragma once
// zentrix-server's HTTPS settings: the certificate (with its chain) and private key an
// operator gives, offered with TLS 1.2 and 1.3 only. Client certificates are not asked
// for: the stations prove who they are inside the SOAP requests.
#include <QSslConfiguration>
#include <QString>
#include <optional>

namespace zx::server {

// Reads both PEM files. Gives nothing (why in *error) when either is unreadable or the
// key is not an unencrypted RSA or EC key (a key of another certificate shows only at
// the handshakes, each logged as failed). `warning` receives a note for a certificate outside its
// validity dates (served anyway: the stations refuse it, which is how an operator finds out).
std::optional<QSslConfiguration> loadServerTls(const QString &certFile, const QString &keyFile,
    QString *error = nullptr, QString *warning = nullptr);

} // namespace zx::server
