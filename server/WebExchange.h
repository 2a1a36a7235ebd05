#pragma once
// One request to the web statements, read from the HTTP request (path below the
// application's root, query, urlencoded form, cookies), and the answer to it.
#include "HttpRequest.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace zx::server {

struct WebRequest {
    QByteArray method;
    QString path; // below the root: "", "entrar", "vendas.csv"
    QMap<QString, QString> query, form, cookies;
    QString peer; // for the log

    // `root` is the application's path ("/relatorios/"); the caller has checked that
    // the target lies below it.
    static WebRequest from(const HttpRequest &http, const QString &root);
    QString param(const QString &name) const { return query.value(name).trimmed(); }
};

struct WebResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QByteArray> headers; // "Name: value"

    static WebResponse redirect(const QString &location);
};

} // namespace zx::server
