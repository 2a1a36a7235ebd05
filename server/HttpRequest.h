#pragma once
// One HTTP request as read off a connection.
#include <QByteArray>
#include <QList>
#include <QPair>

namespace zx::server {

struct HttpRequest {
    QByteArray method; // "POST"
    QByteArray target; // "/kv1.asmx?wsdl"
    int minorVersion = 1; // HTTP/1.<n>
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent, values trimmed
    QByteArray body;

    // The first header of that name (case-insensitive), empty when absent.
    QByteArray header(const char *name) const;
    // Whether the connection stays open after the answer: HTTP/1.1 unless
    // "Connection: close", HTTP/1.0 only with "Connection: keep-alive".
    bool keepAlive() const;
};

} // namespace zx::server
