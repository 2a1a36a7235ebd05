#pragma once
// The web statements at <base>relatorios/: a web user (merchant or employer) signs in
// with the password the station's getUserOk checks, and reads its own company's
// closings, as pages and as CSV and PDF downloads. Sessions live in a cookie
// (HttpOnly, SameSite=Strict); every form that changes something carries the
// session's token; every answer forbids caching, so that after logout the browser's
// back button asks again and gets the login page.
#include "CardService.h"
#include "ServerOptions.h"
#include "WebExchange.h"
#include "WebPages.h"
#include "WebSessions.h"

#include <QSqlDatabase>

namespace zx::server {

class WebApp {
public:
    WebApp(const ServerOptions &options, Clock clock);

    // The application's root path: basePath + "relatorios/".
    QString root() const { return m_root; }
    void setSecureCookie(bool secure) { m_secureCookie = secure; }
    bool owns(const QString &path) const;
    // Runs on a worker, with that worker's database connection.
    WebResponse answer(const HttpRequest &http, QSqlDatabase db);

    static constexpr char kCookie[] = "zxrel";

private:
    WebResponse route(const WebRequest &r, QSqlDatabase db);
    WebResponse loginPage(const WebRequest &r, const QString &login, const QString &message,
        int status = 200);
    WebResponse signIn(const WebRequest &r, QSqlDatabase db);
    WebResponse signOut(const WebRequest &r);
    // The competence asked for, or the station's default for today.
    QString competenceParam(const WebRequest &r) const;
    WebResponse merchant(const WebRequest &r, const WebSession &s, QSqlDatabase db,
        const QString &format);
    WebResponse employer(const WebRequest &r, const WebSession &s, QSqlDatabase db,
        const QString &format);
    WebResponse refused(const WebSession *s, int status, const QString &title,
        const QString &text) const;
    // The signed-in session of the request, if any.
    std::optional<WebSession> session(const WebRequest &r);
    // Empty when the request may read `empresa`; the refusal otherwise.
    std::optional<WebResponse> foreignCompany(const WebRequest &r, const WebSession &s) const;
    QByteArray cookie(const QString &value, bool clear = false) const;

    ServerOptions m_options;
    Clock m_clock;
    QString m_root;
    bool m_secureCookie = false;
    WebPages m_pages;
    WebSessions m_sessions;
};

} // namespace zx::server
