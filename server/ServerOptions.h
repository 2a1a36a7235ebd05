#pragma once
// What an operator may set on zentrix-server: where the services live and the bounds
// that keep one client from hurting the others.
#include <QString>

namespace zx::server {

struct ServerOptions {
    QString basePath = QStringLiteral("/"); // services at basePath + name + ".asmx"
    QString version; // VERSAO of getDatHor
    QString ns = QStringLiteral("http://tempuri.org/");
    qint64 maxRequestBytes = 8 * 1024 * 1024; // the body of one request (413 past it)
    qsizetype maxHeaderBytes = 64 * 1024; // request line and headers (431 past it)
    qsizetype maxInflateBytes = 16 * 1024 * 1024; // one unpacked parameter
    // A request arrives whole within this time of its first byte (or of the connection's
    // opening), or the connection is dropped.
    int readDeadlineMs = 10000;
    int idleTimeoutMs = 120000; // a kept-alive connection silent between requests
    // Past either cap the least recently active connection that is not being answered
    // makes room (of that address for the per-address cap); with none, 503.
    int maxConnections = 256;
    int maxConnectionsPerAddress = 64;
    int workers = 4; // threads running the calls, each with its own database connection
    int reservedWorkers = 1; // never taken by SQL over the service or reports
    int statementLimitMs = 10000; // the database work of one call
    QString operatorCnpj; // the network's own company: its web users act for any company
};

} // namespace zx::server
