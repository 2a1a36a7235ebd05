/*
 * Serves the report pages found under the base path plus "relatorios/". answer() sends the bare
 * root to its slash form, routes everything else, and adds no-store and framing, script and
 * referrer headers to every reply, refusals and redirects included. route() deals with sign-in and
 * sign-out first. After that, the session named by the cookie decides between the login page, the
 * sales or closing report, and a refusal. A visitor gets an anonymous session and a form token on
 * the login page. signIn() checks that token, checks the password through AccountService, and
 * signs the session in with the company and its roles. The report handlers read the competence and
 * the choices from the query, build a WebStatements report, and render it as a page or send it as
 * a CSV or PDF download.
 */
#include "WebApp.h"

#include "AccountService.h"
#include "DocDigits.h"
#include "WebDownloads.h"
#include "WebStatements.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>

namespace zx::server {

namespace {

// The station's default competence: this month after the 20th, the previous one before.
Competence defaultCompetence(const QDate &today)
{
    // Day 21 of March 2025 gives 03/2025. Day 20 gives 02/2025. A day up to 20 in January gives
    // December of the previous year.
    const QDate m = today.day() > 20 ? QDate(today.year(), today.month(), 1)
                                     : QDate(today.year(), today.month(), 1).addMonths(-1);
    return { m.month(), m.year() };
}

QString pick(const QString &value, const QStringList &allowed)
{
    // An empty or unknown value falls back to the first allowed one, so the first entry acts as
    // the default.
    return allowed.contains(value) ? value : allowed.first();
}

// A competence the web accepts: mm/yyyy with a four-digit year.
Competence competenceOf(const QString &text)
{
    const Competence c = Competence::parse(text);
    // A competence that parses but has a year above 9999 is turned into an invalid one.
    return c.valid() && c.year <= 9999 ? c : Competence();
}

// Equal sizes are checked first, so an empty token never matches, not even another empty one.
bool sameToken(const QString &a, const QString &b)
{
    // Compared in full whatever the difference, so the time says nothing about the token.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    char16_t diff = 0;
    // Every pair of characters is XORed into diff, so diff stays zero only when all of them are
    // equal.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a[i].unicode() ^ b[i].unicode();
    return diff == 0;
}

struct CompanyFacts {
    QString name;
    bool merchant = false, employer = false;
};

// Reuses one query for three lookups on the digits-only CNPJ. The name stays empty when no person
// row exists. Any row in the supplier table makes the company a merchant, and any row in the
// institution table makes it an employer. A failed exec counts as false.
CompanyFacts companyFacts(QSqlDatabase db, const QString &cnpj)
{
    CompanyFacts f;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT DESCR_PESSO FROM KV_PESSOA WHERE CNPJ_PESSO = ?"));
    q.addBindValue(cnpj);
    if (q.exec() && q.next())
        f.name = q.value(0).toString().trimmed();
    q.prepare(QStringLiteral("SELECT 1 FROM KV_FORNECEDOR WHERE CNPJ_FORNE = ?"));
    q.addBindValue(cnpj);
    f.merchant = q.exec() && q.next();
    q.prepare(QStringLiteral("SELECT 1 FROM KV_INSTITUICAO WHERE CNPJ_INSTI = ?"));
    q.addBindValue(cnpj);
    f.employer = q.exec() && q.next();
    return f;
}

QString userName(QSqlDatabase db, const QString &login)
{
    QSqlQuery q(db);
    // Both sides are upper-cased, so the login matches whatever its case.
    q.prepare(QStringLiteral("SELECT DESCR_USUAR FROM KV_USUARIO WHERE upper(LOGIN_USUAR) = ?"));
    q.addBindValue(login.toUpper());
    return q.exec() && q.next() ? q.value(0).toString().trimmed() : QString();
}

} // namespace

WebApp::WebApp(const ServerOptions &options, Clock clock)
    : m_options(options)
    , m_clock(std::move(clock))
    , m_root(options.basePath + QStringLiteral("relatorios/"))
    , m_pages(m_root)
    , m_sessions(m_clock)
{
}

bool WebApp::owns(const QString &path) const
{
    // With a base path of "/", this accepts "/relatorios" and everything under "/relatorios/".
    return path.startsWith(m_root) || path == m_root.chopped(1);
}

QByteArray WebApp::cookie(const QString &value, bool clear) const
{
    // Path confines the cookie to the report pages. With clear, Max-Age=0 makes the browser drop
    // it.
    QByteArray c = "Set-Cookie: " + QByteArray(kCookie) + '=' + value.toLatin1() + "; Path="
        + m_root.toUtf8() + "; HttpOnly; SameSite=Strict";
    if (m_secureCookie)
        c += "; Secure";
    if (clear)
        c += "; Max-Age=0";
    return c;
}

WebResponse WebApp::answer(const HttpRequest &http, QSqlDatabase db)
{
    const QString path = QUrl::fromEncoded(http.target).path();
    // The root without its slash is redirected to the slash form, under which the cookie's Path
    // applies.
    WebResponse out = path == m_root.chopped(1) ? WebResponse::redirect(m_root)
                                                : route(WebRequest::from(http, m_root), db);
    out.headers << "Cache-Control: no-store"
                << "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; "
                   "form-action 'self'; frame-ancestors 'none'; base-uri 'none'"
                << "X-Content-Type-Options: nosniff"
                << "X-Frame-Options: DENY"
                << "Referrer-Policy: no-referrer";
    return out;
}

std::optional<WebSession> WebApp::session(const WebRequest &r)
{
    const QString id = r.cookies.value(QLatin1String(kCookie));
    if (id.isEmpty())
        return std::nullopt;
    auto s = m_sessions.find(id);
    // A session that exists but has not signed in, opened by the login form, counts as no session
    // here.
    if (s && !s->signedIn())
        return std::nullopt;
    return s;
}

WebResponse WebApp::refused(
    const WebSession *s, int status, const QString &title, const QString &text) const
{
    WebResponse out;
    out.status = status;
    out.body = m_pages.message(s, title, text);
    return out;
}

WebResponse WebApp::route(const WebRequest &r, QSqlDatabase db)
{
    const bool get = r.method == "GET";
    // Sign-in and sign-out come before the session check because they act on the anonymous session
    // or any session.
    if (r.path == u"entrar" && r.method == "POST")
        return signIn(r, db);
    if (r.path == u"sair" && r.method == "POST")
        return signOut(r);
    const auto s = session(r);
    if (r.path.isEmpty() && get) {
        if (!s)
            return loginPage(r, {}, {});
        // A company that is both a merchant and an employer lands on the sales report.
        if (s->merchant)
            return WebResponse::redirect(m_root + QStringLiteral("vendas"));
        if (s->employer)
            return WebResponse::redirect(m_root + QStringLiteral("fechamento"));
        return refused(&*s, 200, QStringLiteral("Sem relat\u00f3rios"),
            QStringLiteral("Este usu\u00e1rio n\u00e3o pertence a um estabelecimento nem a uma "
                           "empresa conveniada."));
    }
    // "vendas.pdf" captures "vendas" and ".pdf", and format becomes "pdf". "vendas" alone leaves
    // format empty, which means the HTML page.
    static const QRegularExpression pages(
        QStringLiteral("^(vendas|fechamento)(\\.csv|\\.pdf)?$"));
    const auto m = pages.match(r.path);
    // An unknown path answers 404, and a non-GET request answers 405, both before any sign-in is
    // asked for.
    if (!m.hasMatch())
        return refused(s ? &*s : nullptr, 404, QStringLiteral("P\u00e1gina n\u00e3o encontrada"),
            QStringLiteral("O endere\u00e7o pedido n\u00e3o existe."));
    if (!get)
        return refused(s ? &*s : nullptr, 405, QStringLiteral("Pedido recusado"),
            QStringLiteral("Esta p\u00e1gina s\u00f3 pode ser lida."));
    if (!s) // not signed in, signed out or expired: back to the login
        return WebResponse::redirect(m_root);
    // The company in the query is checked before the role checks, so asking for another company is
    // refused whatever the roles.
    if (auto no = foreignCompany(r, *s))
        return *no;
    const QString format = m.captured(2).mid(1);
    if (m.captured(1) == u"vendas") {
        if (!s->merchant)
            return refused(&*s, 403, QStringLiteral("Acesso negado"),
                QStringLiteral("Esta empresa n\u00e3o \u00e9 um estabelecimento credenciado."));
        return merchant(r, *s, db, format);
    }
    if (!s->employer)
        return refused(&*s, 403, QStringLiteral("Acesso negado"),
            QStringLiteral("Esta empresa n\u00e3o \u00e9 uma empresa conveniada."));
    return employer(r, *s, db, format);
}

std::optional<WebResponse> WebApp::foreignCompany(const WebRequest &r, const WebSession &s) const
{
    const QString asked = r.param(QStringLiteral("empresa"));
    // A missing "empresa" is accepted. A given one must match the session's company after the same
    // digitsOf reduction that was applied at sign-in.
    if (asked.isEmpty() || digitsOf(asked) == s.company)
        return std::nullopt;
    return refused(&s, 403, QStringLiteral("Acesso negado"),
        QStringLiteral("Os dados pedidos s\u00e3o de outra empresa. Este usu\u00e1rio s\u00f3 "
                       "consulta os da sua."));
}

WebResponse WebApp::loginPage(
    const WebRequest &r, const QString &login, const QString &message, int status)
{
    WebResponse out;
    out.status = status;
    // Reuse the visitor's session while it lives, so an open tab's form stays good.
    auto s = m_sessions.find(r.cookies.value(QLatin1String(kCookie)));
    // A signed-in session is never reused for the form. A new anonymous session is opened, and its
    // cookie replaces the old one.
    if (!s || s->signedIn()) {
        s = m_sessions.open();
        out.headers << cookie(s->id);
    }
    out.body = m_pages.login(s->token, login, message);
    return out;
}

WebResponse WebApp::signIn(const WebRequest &r, QSqlDatabase db)
{
    const QString id = r.cookies.value(QLatin1String(kCookie));
    const auto visitor = m_sessions.find(id);
    // A missing visitor session or a token that does not match gives a 403 and a fresh form.
    if (!visitor || !sameToken(r.form.value(QStringLiteral("token")), visitor->token))
        return loginPage(r, {},
            QStringLiteral("O formul\u00e1rio expirou. Entre novamente."), 403);
    const QString login = r.form.value(QStringLiteral("login")).trimmed();
    const QString password = r.form.value(QStringLiteral("senha")).trimmed();
    if (login.isEmpty() || password.isEmpty())
        return loginPage(r, login, QStringLiteral("Informe o usu\u00e1rio e a senha."), 200);
    AccountService accounts(db, m_options.operatorCnpj, m_clock);
    QString owner;
    const QString refusal = accounts.checkPassword(login, password, &owner);
    if (!refusal.isEmpty()) {
        // A refusal such as "... EM 30 SEGUNDOS" becomes a 429 asking for a retry in 30 seconds.
        // Any other refusal gets the same generic text with status 200, whether the fault was the
        // login or the password.
        static const QRegularExpression wait(QStringLiteral("EM (\\d+) SEGUNDOS"));
        const auto w = wait.match(refusal);
        const QString text = w.hasMatch()
            ? QStringLiteral("Senha errada repetidas vezes. Tente novamente em %1 segundos.")
                  .arg(w.captured(1))
            : QStringLiteral("Usu\u00e1rio ou senha inv\u00e1lidos.");
        return loginPage(r, login, text, w.hasMatch() ? 429 : 200);
    }
    WebSession user;
    // The login is kept upper-cased, and the company is kept as the digits of the owner, which are
    // also the key for the company facts.
    user.login = login.toUpper();
    user.userName = userName(db, login);
    user.company = digitsOf(owner);
    const CompanyFacts facts = companyFacts(db, user.company);
    user.companyName = facts.name;
    user.merchant = facts.merchant;
    user.employer = facts.employer;
    // The visitor's session id is signed in, and the cookie is set to the id that comes back.
    const WebSession s = m_sessions.signIn(id, user);
    WebResponse out = WebResponse::redirect(m_root);
    out.headers << cookie(s.id);
    return out;
}

WebResponse WebApp::signOut(const WebRequest &r)
{
    const QString id = r.cookies.value(QLatin1String(kCookie));
    const auto s = m_sessions.find(id);
    // The token is required only when a session exists. Without one, the cookie is still cleared
    // and the browser is sent to the login.
    if (s && !sameToken(r.form.value(QStringLiteral("token")), s->token))
        return refused(s->signedIn() ? &*s : nullptr, 403, QStringLiteral("Pedido recusado"),
            QStringLiteral("O pedido n\u00e3o trouxe a chave desta sess\u00e3o. Use o bot\u00e3o "
                           "Sair da p\u00e1gina."));
    if (s)
        m_sessions.close(id);
    WebResponse out = WebResponse::redirect(m_root);
    out.headers << cookie(QString(), true);
    return out;
}

namespace {

// The report as a CSV or PDF download when the address asks for one.
bool download(const WebReport &report, const QString &format, const QString &file, WebResponse &out)
{
    if (format == u"csv") {
        out.contentType = "text/csv; charset=utf-8";
        out.body = reportCsv(report);
    } else if (format == u"pdf") {
        out.contentType = "application/pdf";
        out.body = reportPdf(report);
    } else {
        // An empty or unrecognized format leaves out untouched, and the caller renders the HTML
        // page.
        return false;
    }
    // The file name gains the format as its extension, for example "extrato-2025-03.pdf".
    out.headers << "Content-Disposition: attachment; filename=\"" + file.toLatin1() + '.'
            + format.toLatin1() + '"';
    return true;
}

} // namespace

QString WebApp::competenceParam(const WebRequest &r) const
{
    const QString asked = r.param(QStringLiteral("compet"));
    // Without "compet", the default competence comes from the injected clock's date, not from the
    // request.
    return asked.isEmpty() ? defaultCompetence(m_clock().date()).text() : asked;
}

WebResponse WebApp::merchant(
    const WebRequest &r, const WebSession &s, QSqlDatabase db, const QString &format)
{
    const QString compet = competenceParam(r);
    MerchantChoice ch;
    ch.competence = competenceOf(compet);
    const QString quinz = pick(r.param(QStringLiteral("quinz")), { "3", "1", "2" });
    // The value is upper-cased before the check, so "c" selects cancelled.
    const QString situa = pick(r.param(QStringLiteral("situa")).toUpper(), { "A", "C" });
    const QString escopo = pick(r.param(QStringLiteral("escopo")), { "1", "2" });
    ch.fortnight = quinz.toInt();
    ch.cancelled = situa == u"C";
    ch.corporate = escopo == u"2";
    // The company echoed into the form comes from the session, never from the request.
    const QList<WebField> choice = { { "empresa", s.company }, { "compet", compet },
        { "quinz", quinz }, { "situa", situa }, { "escopo", escopo } };
    WebResponse out;
    if (!ch.competence.valid()) {
        // A download with an invalid competence is refused with 400. The page shows the form with
        // a hint and no report.
        if (!format.isEmpty())
            return refused(&s, 400, QStringLiteral("Compet\u00eancia inv\u00e1lida"),
                QStringLiteral("Informe a compet\u00eancia como mm/aaaa."));
        out.body = m_pages.merchant(s, choice, {}, nullptr,
            QStringLiteral("Compet\u00eancia inv\u00e1lida. Informe como mm/aaaa, por exemplo 03/2025."));
        return out;
    }
    const WebReport report
        = WebStatements(db).merchant({ s.company, s.companyName }, ch);
    // Competence 3/2025 gives "extrato-2025-03", because the month is zero-padded to two digits.
    const QString file = QStringLiteral("extrato-%1-%2").arg(ch.competence.year).arg(
        ch.competence.month, 2, 10, QLatin1Char('0'));
    if (!download(report, format, file, out)) {
        out.body = m_pages.merchant(
            s, choice, WebStatements::period(ch.competence, ch.fortnight), &report, {});
    }
    return out;
}

WebResponse WebApp::employer(
    const WebRequest &r, const WebSession &s, QSqlDatabase db, const QString &format)
{
    const QString compet = competenceParam(r);
    EmployerChoice ch;
    ch.competence = competenceOf(compet);
    const QString tipo = pick(r.param(QStringLiteral("tipo")), { "sint", "analit" });
    const QString escopo = pick(r.param(QStringLiteral("escopo")), { "1", "2" });
    ch.analytic = tipo == u"analit";
    ch.corporate = escopo == u"2";
    const QList<WebField> choice
        = { { "empresa", s.company }, { "compet", compet }, { "tipo", tipo }, { "escopo", escopo } };
    WebResponse out;
    if (!ch.competence.valid()) {
        if (!format.isEmpty())
            return refused(&s, 400, QStringLiteral("Compet\u00eancia inv\u00e1lida"),
                QStringLiteral("Informe a compet\u00eancia como mm/aaaa."));
        out.body = m_pages.employer(s, choice, nullptr,
            QStringLiteral("Compet\u00eancia inv\u00e1lida. Informe como mm/aaaa, por exemplo 03/2025."));
        return out;
    }
    const WebReport report = WebStatements(db).employer({ s.company, s.companyName }, ch);
    // An analytic closing for 3/2025 gives "fechamento-analit-2025-03".
    const QString file = QStringLiteral("fechamento-%1-%2-%3")
                             .arg(tipo)
                             .arg(ch.competence.year)
                             .arg(ch.competence.month, 2, 10, QLatin1Char('0'));
    if (!download(report, format, file, out)) {
        out.body = m_pages.employer(s, choice, &report, {});
    }
    return out;
}

} // namespace zx::server
