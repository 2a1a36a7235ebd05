/*
 * Parses a raw HTTP request into a WebRequest (path below the root, query and urlencoded form as
 * first-wins maps, cookies from every Cookie header) and builds redirect answers.
 */
#include "WebExchange.h"

#include <QUrl>
#include <QUrlQuery>

namespace zx::server {

namespace {

QMap<QString, QString> items(const QString &encoded)
{
    QMap<QString, QString> out;
    // '+' is a blank in forms; QUrlQuery leaves it as it is.
    QString text = encoded;
    // Done before decoding, so a plus sent as %2B still decodes to '+'.
    text.replace(u'+', u' ');
    // A repeated key keeps its first value: a=1&a=2 gives a=1.
    for (const auto &[k, v] : QUrlQuery(text).queryItems(QUrl::FullyDecoded))
        if (!out.contains(k))
            out.insert(k, v);
    return out;
}

} // namespace

WebRequest WebRequest::from(const HttpRequest &http, const QString &root)
{
    WebRequest r;
    r.method = http.method;
    const QUrl url = QUrl::fromEncoded(http.target);
    r.path = url.path().mid(root.size());
    r.query = items(url.query(QUrl::FullyEncoded));
    if (http.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        r.form = items(QString::fromUtf8(http.body));
    for (const auto &[name, value] : http.headers) {
        if (name.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &pair : value.split(';')) {
            // Pieces without '=' or with an empty name are skipped; a later cookie of the same
            // name replaces an earlier one.
            const int eq = pair.indexOf('=');
            if (eq > 0)
                r.cookies.insert(QString::fromLatin1(pair.left(eq).trimmed()),
                    QString::fromLatin1(pair.mid(eq + 1).trimmed()));
        }
    }
    return r;
}

WebResponse WebResponse::redirect(const QString &location)
{
    WebResponse r;
    // 303 makes the browser follow the Location with a GET.
    r.status = 303;
    r.contentType = "text/plain; charset=utf-8";
    r.body = "See " + location.toUtf8() + '\n';
    r.headers << "Location: " + location.toUtf8();
    return r;
}

} // namespace zx::server
