/*
 * Reads an HttpRequest's headers: a linear search for a name, and the keep-alive decision from the
 * Connection header's comma-separated tokens.
 */
#include "HttpRequest.h"

namespace zx::server {

QByteArray HttpRequest::header(const char *name) const
{
    for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

bool HttpRequest::keepAlive() const
{
    bool close = false, keep = false;
    for (const QByteArray &token : header("Connection").split(',')) {
        const QByteArray t = token.trimmed().toLower();
        close = close || t == "close";
        keep = keep || t == "keep-alive";
    }
    // Close wins, e.g. "keep-alive, close" closes.
    return minorVersion >= 1 ? !close : keep && !close;
}

} // namespace zx::server
