/*
 * Builds the HTML of the web statements: frame wraps every page in the shared head, stylesheet and
 * header bar, and login, message, merchant and employer fill its main part. The two report pages
 * share one pattern: a GET form whose fields are pre-set from the `choice` list, an optional error
 * block, then reportHtml, which renders a WebReport as tables and links its CSV and PDF downloads
 * with the same query. Texts from the request, the session and the report pass through html()
 * before they reach the page.
 */
#include "WebPages.h"

#include "common/core/Identifiers.h"

#include <QUrl>

namespace zx::server {

namespace {

// One stylesheet inlined into each page's head; the 700px media block stacks the header and the
// form fields on narrow screens.
const char kStyle[] = R"(
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;color:#1d2a33;background:#eef2f5}
header{background:#0d4f6c;color:#fff;padding:.6rem 1.2rem;display:flex;flex-wrap:wrap;align-items:center;gap:.6rem 1.4rem}
header .marca{font-weight:700;font-size:1.15rem;letter-spacing:.02em}
header nav{display:flex;gap:.3rem;flex-wrap:wrap}
header nav a{color:#d7ebf5;text-decoration:none;padding:.3rem .7rem;border-radius:4px}
header nav a.ativo,header nav a:hover{background:#1c6a8c;color:#fff}
header .usuario{margin-left:auto;display:flex;align-items:center;gap:.7rem;font-size:.9rem}
header form{margin:0}
header button{background:transparent;border:1px solid #9cc7db;color:#fff;padding:.25rem .8rem;border-radius:4px;cursor:pointer}
main{max-width:1180px;margin:1.2rem auto;padding:0 1rem}
h1{font-size:1.35rem;margin:.2rem 0 1rem}
h2{font-size:1.05rem;margin:0 0 .6rem;color:#0d4f6c}
.cartao{background:#fff;border:1px solid #d5dee5;border-radius:6px;padding:1rem 1.2rem;margin-bottom:1rem}
form.escolha{display:flex;flex-wrap:wrap;gap:.8rem 1.6rem;align-items:flex-end}
fieldset{border:0;padding:0;margin:0}
legend,label.campo{display:block;font-size:.8rem;font-weight:600;color:#50626f;margin-bottom:.25rem;text-transform:uppercase;letter-spacing:.03em}
fieldset label{margin-right:.8rem;white-space:nowrap}
input[type=text],input[type=password]{font:inherit;padding:.4rem .55rem;border:1px solid #b5c3cd;border-radius:4px;width:8.5rem}
button.principal{font:inherit;background:#0d4f6c;color:#fff;border:0;border-radius:4px;padding:.45rem 1.2rem;cursor:pointer}
.periodo{color:#50626f;font-size:.9rem}
.erro{background:#fdecea;border:1px solid #f5c2bd;color:#8a1f11;padding:.6rem .8rem;border-radius:4px;margin-bottom:1rem}
.sobre{margin:0 0 .8rem;padding:0;list-style:none;color:#3b4b57}
.baixar{display:flex;gap:.6rem;margin:.2rem 0 1rem}
.baixar a{border:1px solid #0d4f6c;color:#0d4f6c;text-decoration:none;padding:.3rem .9rem;border-radius:4px;font-size:.9rem}
.rolagem{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-size:.92rem}
th,td{padding:.35rem .6rem;border-bottom:1px solid #e2e8ed;text-align:left;vertical-align:top}
th{background:#f3f6f8;font-weight:600;white-space:nowrap}
tbody tr:nth-child(even){background:#fafcfd}
td.num,th.num{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
tfoot td{font-weight:700;border-top:2px solid #b5c3cd;border-bottom:0}
.vazio{color:#6b7c88;font-style:italic}
.entrada{max-width:360px;margin:3rem auto}
.entrada label.campo{margin-top:.8rem}
.entrada input{width:100%}
.entrada button{margin-top:1.1rem;width:100%}
@media (max-width:700px){
 body{font-size:14px}
 header{padding:.5rem .8rem}
 header .usuario{margin-left:0;width:100%;justify-content:space-between}
 main{margin:.8rem auto;padding:0 .5rem}
 .cartao{padding:.8rem}
 form.escolha{flex-direction:column;align-items:stretch}
 input[type=text]{width:100%}
 th,td{padding:.3rem .4rem}
}
)";

// Rebuilds a query string from the choice fields in their given order; values are percent-encoded
// as UTF-8 while names go in as they stand, so a value "a b" gives name=a%20b.
QString query(const QList<WebField> &fields)
{
    QStringList parts;
    for (const WebField &f : fields)
        parts << f.name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(f.value));
    return parts.join(u'&');
}

// The first field with that name wins; an absent name gives an empty string, which leaves inputs
// blank and no radio checked.
QString valueOf(const QList<WebField> &fields, const QString &name)
{
    for (const WebField &f : fields)
        if (f.name == name)
            return f.value;
    return {};
}

} // namespace

// toHtmlEscaped covers &, <, > and the double quote; the single quote is added so a value cannot
// end a single-quoted attribute either.
QString WebPages::html(const QString &v)
{
    QString out = v.toHtmlEscaped();
    out.replace(u'\'', QStringLiteral("&#39;"));
    return out;
}

QByteArray WebPages::frame(
    const WebSession *s, const QString &title, const QString &active, const QString &body) const
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                  "<title>")
        + html(title) + QStringLiteral(" - ZENTrix</title><style>") + QString::fromUtf8(kStyle)
        + QStringLiteral("</style></head><body><header><span class=\"marca\">ZENTrix</span>");
    // Without a signed-in session the header shows only the plain caption, with no links and no
    // logout form; login passes null so its page gets this header.
    if (s && s->signedIn()) {
        page += QStringLiteral("<nav>");
        // Each link appears only for the role the session holds, and the one equal to `active`
        // gets the ativo class; a session with both roles sees both links.
        if (s->merchant)
            page += QStringLiteral("<a href=\"%1vendas\"%2>Vendas e extrato</a>")
                        .arg(html(m_root),
                            active == u"vendas" ? QStringLiteral(" class=\"ativo\"") : QString());
        if (s->employer)
            page += QStringLiteral("<a href=\"%1fechamento\"%2>Fechamentos</a>")
                        .arg(html(m_root),
                            active == u"fechamento" ? QStringLiteral(" class=\"ativo\"") : QString());
        // The user's name falls back to the login when empty. Logout is a form POST with the
        // session token in a hidden field, not a link.
        page += QStringLiteral("</nav><div class=\"usuario\"><span id=\"usuario\">")
            + html(s->userName.isEmpty() ? s->login : s->userName) + QStringLiteral(" &middot; ")
            + html(s->companyName)
            + QStringLiteral("</span><form method=\"post\" action=\"%1sair\">"
                             "<input type=\"hidden\" name=\"token\" value=\"%2\">"
                             "<button type=\"submit\" id=\"sair\">Sair</button></form></div>")
                  .arg(html(m_root), html(s->token));
    } else {
        page += QStringLiteral("<span>Relat\u00f3rios na Web</span>");
    }
    page += QStringLiteral("</header><main>") + body + QStringLiteral("</main></body></html>\n");
    return page.toUtf8();
}

// The token rides in a hidden field of the sign-in POST and `login` refills the user field when
// the form is shown again; the password field is never pre-filled.
QByteArray WebPages::login(const QString &token, const QString &login, const QString &message) const
{
    QString body = QStringLiteral("<div class=\"cartao entrada\"><h1>Entrar</h1>"
                                  "<p class=\"periodo\">Extratos do estabelecimento e fechamentos "
                                  "da empresa conveniada.</p>");
    // Only a non-empty message adds the error block above the form.
    if (!message.isEmpty())
        body += QStringLiteral("<div class=\"erro\" id=\"erro\">") + html(message)
            + QStringLiteral("</div>");
    body += QStringLiteral("<form method=\"post\" action=\"%1entrar\" id=\"entrar\">"
                           "<input type=\"hidden\" name=\"token\" value=\"%2\">"
                           "<label class=\"campo\" for=\"login\">Usu\u00e1rio</label>"
                           "<input type=\"text\" id=\"login\" name=\"login\" value=\"%3\" "
                           "autocomplete=\"username\" autocapitalize=\"characters\" required autofocus>"
                           "<label class=\"campo\" for=\"senha\">Senha</label>"
                           "<input type=\"password\" id=\"senha\" name=\"senha\" "
                           "autocomplete=\"current-password\" inputmode=\"numeric\" required>"
                           "<button class=\"principal\" type=\"submit\">Entrar</button></form></div>")
                .arg(html(m_root), html(token), html(login));
    return frame(nullptr, QStringLiteral("Entrar"), {}, body);
}

// The back link always points at the root, with wording chosen by whether the session is signed
// in; the session also goes to frame so the header matches.
QByteArray WebPages::message(const WebSession *s, const QString &title, const QString &text) const
{
    const bool in = s && s->signedIn();
    const QString body = QStringLiteral("<div class=\"cartao\"><h1 id=\"titulo\">") + html(title)
        + QStringLiteral("</h1><p id=\"mensagem\">") + html(text)
        + QStringLiteral("</p><p><a href=\"%1\">%2</a></p></div>")
              .arg(html(m_root),
                  in ? QStringLiteral("Voltar aos relat\u00f3rios")
                     : QStringLiteral("Ir para a p\u00e1gina de entrada"));
    return frame(s, title, {}, body);
}

// One labelled radio per (value, caption) pair, checked where value equals `chosen`; an empty or
// unknown `chosen` checks none. `name` is inserted unescaped, so callers pass fixed names.
QString WebPages::radios(
    const QString &name, const QList<QPair<QString, QString>> &items, const QString &chosen)
{
    QString out;
    for (const auto &[value, caption] : items)
        out += QStringLiteral("<label><input type=\"radio\" name=\"%1\" value=\"%2\"%3> %4</label>")
                   .arg(name, html(value),
                       value == chosen ? QStringLiteral(" checked") : QString(), html(caption));
    return out;
}

// Starts by closing the fieldset the caller left open and ends by closing the form, so it must
// come right after the caller's last radio group; both report pages end their form with it.
QString WebPages::scopeAndSubmit(const QList<WebField> &choice)
{
    return QStringLiteral("</fieldset><fieldset><legend>Listar as autoriza\u00e7\u00f5es</legend>")
        + radios(QStringLiteral("escopo"),
            { { "1", QStringLiteral("Dos Funcion\u00e1rios") },
                { "2", QStringLiteral("Da Institui\u00e7\u00e3o") } },
            valueOf(choice, "escopo"))
        + QStringLiteral("</fieldset><div><button class=\"principal\" type=\"submit\" "
                         "id=\"consultar\">Consultar</button></div></form>");
}

QString WebPages::errorBlock(const QString &error)
{
    // An empty error gives an empty string, so pages append the result without checking first.
    return error.isEmpty() ? QString()
                           : QStringLiteral("<div class=\"erro\" id=\"erro\">") + html(error)
            + QStringLiteral("</div>");
}

QString WebPages::reportHtml(
    const WebReport &r, const QString &download, const QList<WebField> &choice) const
{
    // Encoded once and reused for both download links, so the files repeat the choice behind the
    // page; the HTML escape then turns each & into &amp; for the href.
    const QString q = html(query(choice));
    QString out = QStringLiteral("<div class=\"cartao\"><h1 id=\"titulo\">") + html(r.title)
        + QStringLiteral("</h1><ul class=\"sobre\">");
    for (const QString &a : r.about)
        out += QStringLiteral("<li>") + html(a) + QStringLiteral("</li>");
    // `download` is the page's route name, giving for example vendas.csv?... and vendas.pdf?...;
    // it is inserted unescaped.
    out += QStringLiteral("</ul><div class=\"baixar\"><a id=\"csv\" href=\"%1%2.csv?%3\">Baixar CSV</a>"
                          "<a id=\"pdf\" href=\"%1%2.pdf?%3\">Baixar PDF</a></div></div>")
               .arg(html(m_root), download, q);
    for (const WebTable &t : r.tables) {
        out += QStringLiteral("<div class=\"cartao\"><h2>") + html(t.caption)
            + QStringLiteral("</h2><div class=\"rolagem\"><table id=\"") + html(t.id)
            + QStringLiteral("\"><thead><tr>");
        // The headers set the column count for body and footer; numeric columns get the num class,
        // which right-aligns them.
        for (int i = 0; i < t.headers.size(); ++i)
            out += (t.numeric.value(i) ? QStringLiteral("<th class=\"num\">")
                                       : QStringLiteral("<th>"))
                + html(t.headers[i]) + QStringLiteral("</th>");
        out += QStringLiteral("</tr></thead><tbody>");
        // An empty table still shows one row spanning every header column, holding the table's
        // empty text.
        if (t.rows.isEmpty())
            out += QStringLiteral("<tr><td class=\"vazio\" colspan=\"%1\">").arg(t.headers.size())
                + html(t.empty) + QStringLiteral("</td></tr>");
        for (const QStringList &row : t.rows) {
            out += QStringLiteral("<tr>");
            // Cells are taken per header, so shorter rows are padded with empty cells and extra
            // cells are dropped.
            for (int i = 0; i < t.headers.size(); ++i)
                out += (t.numeric.value(i) ? QStringLiteral("<td class=\"num\">")
                                           : QStringLiteral("<td>"))
                    + html(row.value(i)) + QStringLiteral("</td>");
            out += QStringLiteral("</tr>");
        }
        out += QStringLiteral("</tbody>");
        // The footer row is written only when it has cells, using the same column rules as the
        // body.
        if (!t.footer.isEmpty()) {
            out += QStringLiteral("<tfoot><tr>");
            for (int i = 0; i < t.headers.size(); ++i)
                out += (t.numeric.value(i) ? QStringLiteral("<td class=\"num\">")
                                           : QStringLiteral("<td>"))
                    + html(t.footer.value(i)) + QStringLiteral("</td>");
            out += QStringLiteral("</tr></tfoot>");
        }
        out += QStringLiteral("</table></div></div>");
    }
    return out;
}

QByteArray WebPages::merchant(const WebSession &s, const QList<WebField> &choice,
    const QString &period, const WebReport *report, const QString &error) const
{
    // The hidden empresa field sends the session's own company with each query; compet shows the
    // competence held in `choice`.
    QString body = QStringLiteral("<div class=\"cartao\"><h2>Extrato do estabelecimento</h2>"
                                  "<form class=\"escolha\" method=\"get\" action=\"%1vendas\">"
                                  "<input type=\"hidden\" name=\"empresa\" value=\"%2\">"
                                  "<div><label class=\"campo\" for=\"compet\">Compet\u00eancia</label>"
                                  "<input type=\"text\" id=\"compet\" name=\"compet\" value=\"%3\" "
                                  "placeholder=\"mm/aaaa\" inputmode=\"numeric\" maxlength=\"7\"></div>")
                       .arg(html(m_root), html(s.company), html(valueOf(choice, "compet")));
    // quinz offers the first half, the second or both; situa picks active or cancelled
    // authorizations; scopeAndSubmit closes the last fieldset and the form.
    body += QStringLiteral("<fieldset><legend>Quinzena</legend>")
        + radios(QStringLiteral("quinz"),
            { { "1", QStringLiteral("1\u00aa") }, { "2", QStringLiteral("2\u00aa") },
                { "3", QStringLiteral("1\u00aa e 2\u00aa") } },
            valueOf(choice, "quinz"))
        + QStringLiteral("</fieldset><fieldset><legend>Autoriza\u00e7\u00f5es</legend>")
        + radios(QStringLiteral("situa"),
            { { "A", QStringLiteral("Ativas") }, { "C", QStringLiteral("Canceladas") } },
            valueOf(choice, "situa"))
        + scopeAndSubmit(choice);
    // The period line appears only when the caller has one; the card is closed after it, so any
    // error shows below the form card.
    if (!period.isEmpty())
        body += QStringLiteral("<p class=\"periodo\" id=\"periodo\">Per\u00edodo: ") + html(period)
            + QStringLiteral("</p>");
    body += QStringLiteral("</div>");
    body += errorBlock(error);
    if (report)
        body += reportHtml(*report, QStringLiteral("vendas"), choice);
    return frame(&s, QStringLiteral("Vendas e extrato"), QStringLiteral("vendas"), body);
}

QByteArray WebPages::employer(const WebSession &s, const QList<WebField> &choice,
    const WebReport *report, const QString &error) const
{
    // Same form head as merchant, aimed at the fechamento route.
    QString body = QStringLiteral("<div class=\"cartao\"><h2>Fechamento da empresa</h2>"
                                  "<form class=\"escolha\" method=\"get\" action=\"%1fechamento\">"
                                  "<input type=\"hidden\" name=\"empresa\" value=\"%2\">"
                                  "<div><label class=\"campo\" for=\"compet\">Compet\u00eancia</label>"
                                  "<input type=\"text\" id=\"compet\" name=\"compet\" value=\"%3\" "
                                  "placeholder=\"mm/aaaa\" inputmode=\"numeric\" maxlength=\"7\"></div>")
                       .arg(html(m_root), html(s.company), html(valueOf(choice, "compet")));
    // tipo chooses the synthetic or the analytic report; the trailing div closes the card that
    // scopeAndSubmit leaves open.
    body += QStringLiteral("<fieldset><legend>Relat\u00f3rio</legend>")
        + radios(QStringLiteral("tipo"),
            { { "sint", QStringLiteral("Sint\u00e9tico") },
                { "analit", QStringLiteral("Anal\u00edtico") } },
            valueOf(choice, "tipo"))
        + scopeAndSubmit(choice) + QStringLiteral("</div>");
    body += errorBlock(error);
    // With a null report only the form and any error are shown.
    if (report)
        body += reportHtml(*report, QStringLiteral("fechamento"), choice);
    return frame(&s, QStringLiteral("Fechamentos"), QStringLiteral("fechamento"), body);
}

} // namespace zx::server
