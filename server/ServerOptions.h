#pragma once
// What an operator may set on zentrix-server: where the services live and the bounds
// of what one client may send.
#include <QString>

namespace zx::server {

struct ServerOptions {
    QString basePath = QStringLiteral("/"); // services at basePath + name + ".asmx"
    QString version; // VERSAO of getDatHor
    QString ns = QStringLiteral("http://tempuri.org/");
    qint64 maxRequestBytes = 8 * 1024 * 1024; // headers and body of one request
    qsizetype maxInflateBytes = 16 * 1024 * 1024; // one unpacked parameter
    int idleTimeoutMs = 120000; // a connection that says nothing is closed
    int maxConnections = 256;
    QString operatorCnpj; // the network's own company: its web users act for any company
};

} // namespace zx::server
