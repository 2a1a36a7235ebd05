// The web statements' parts without a browser: the sign-in and its session (cookie
// flags, a new id at sign-in, expiry, the token of state-changing forms, another
// company's data), and the downloads (CSV fields, PDF structure).
#include "DemoSeed.h"
#include "PdfText.h"
#include "SecretHash.h"
#include "ServerStore.h"
#include "WebApp.h"
#include "WebDownloads.h"
#include "common/core/Identifiers.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zx::server;

namespace {

// Builds a GET; a non-empty cookie is sent as the zxrel session cookie.
HttpRequest get(const QByteArray &target, const QString &cookie = {})
{
    HttpRequest r;
    r.method = "GET";
    r.target = target;
    if (!cookie.isEmpty())
        r.headers.append(qMakePair(QByteArray("Cookie"), QByteArray("zxrel=" + cookie.toLatin1())));
    return r;
}

// A form POST with the same cookie handling as get; the form bytes are sent as given, without
// encoding.
HttpRequest post(const QByteArray &target, const QByteArray &form, const QString &cookie = {})
{
    HttpRequest r = get(target, cookie);
    r.method = "POST";
    r.headers.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    r.body = form;
    return r;
}

// Returns the value of the first header line that starts with name and ': ', matched
// case-sensitively; empty when there is none.
QByteArray header(const WebResponse &r, const QByteArray &name)
{
    for (const QByteArray &h : r.headers)
        if (h.startsWith(QByteArray(name + ": ")))
            return h.mid(name.size() + 2);
    return {};
}

// Takes the hex session id from Set-Cookie; empty when the response set no zxrel cookie.
QString cookieOf(const WebResponse &r)
{
    static const QRegularExpression re(QStringLiteral("zxrel=([0-9a-f]*)"));
    return re.match(QString::fromLatin1(header(r, "Set-Cookie"))).captured(1);
}

// Takes the hidden token field's value from the response's HTML; empty when the page has none.
QByteArray tokenOf(const WebResponse &r)
{
    static const QRegularExpression re(QStringLiteral("name=\"token\" value=\"([0-9a-f]+)\""));
    return re.match(QString::fromUtf8(r.body)).captured(1).toLatin1();
}

} // namespace

class TstWebApp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ServerStore> m_store;
    // The only clock the app sees: WebApp reads m_now through the lambda given in initTestCase, so
    // a test moves time by assigning it and has to put it back.
    QDateTime m_now = QDateTime(QDate(2026, 3, 12), QTime(10, 0));
    std::unique_ptr<WebApp> m_app;

    // Requests go straight to WebApp::answer with the store's database; no HTTP server is
    // involved.
    WebResponse answer(const HttpRequest &r) { return m_app->answer(r, m_store->db()); }

    // Signs the demo merchant in; gives the session cookie and its token.
    QPair<QString, QByteArray> signIn()
    {
        // The sign-in POST sends the visitor's token together with the visitor's cookie; the token
        // for later forms is read from a page fetched with the new id.
        const WebResponse page = answer(get("/relatorios/"));
        const WebResponse in = answer(post("/relatorios/entrar",
            "token=" + tokenOf(page) + "&login=" + demoFacts().merchantUser.toLatin1()
                + "&senha=" + demoFacts().merchantUserPassword.toLatin1(),
            cookieOf(page)));
        const QString id = cookieOf(in);
        return { id, tokenOf(answer(get("/relatorios/vendas", id))) };
    }

private slots:
    // One store and one app are shared by every test of the class; the demo data is seeded for
    // m_now's date and its stored secrets upgraded before the app is created.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_store = std::make_unique<ServerStore>(m_dir.filePath(QStringLiteral("web.sqlite")));
        QString error;
        QVERIFY2(m_store->open(&error), qPrintable(error));
        QVERIFY2(seedDemo(m_store->db(), m_now.date(), &error), qPrintable(error));
        QVERIFY2(upgradeStoredSecrets(m_store->db(), &error), qPrintable(error));
        ServerOptions options;
        options.operatorCnpj = demoFacts().operatorCnpj;
        m_app = std::make_unique<WebApp>(options, [this] { return m_now; });
    }

    void signInGivesANewStrictCookie()
    {
        const WebResponse page = answer(get("/relatorios/"));
        QCOMPARE(page.status, 200);
        const QString visitor = cookieOf(page);
        QVERIFY(!visitor.isEmpty());
        const QByteArray form = "token=" + tokenOf(page) + "&login=boacompra&senha="
            + demoFacts().merchantUserPassword.toLatin1();
        // Without the visitor's cookie the form's token belongs to nobody.
        QCOMPARE(answer(post("/relatorios/entrar", form)).status, 403);
        const WebResponse in = answer(post("/relatorios/entrar", form, visitor));
        QCOMPARE(in.status, 303);
        const QByteArray cookie = header(in, "Set-Cookie");
        QVERIFY(cookie.contains("HttpOnly"));
        QVERIFY(cookie.contains("SameSite=Strict"));
        QVERIFY(cookie.contains("Path=/relatorios/"));
        // Sign-in must issue a new id rather than keep the visitor's.
        QVERIFY(cookieOf(in) != visitor);
        // The visitor's id signs nobody in.
        QCOMPARE(answer(get("/relatorios/vendas", visitor)).status, 303);
        const WebResponse page2 = answer(get("/relatorios/vendas", cookieOf(in)));
        QCOMPARE(page2.status, 200);
        QCOMPARE(header(page2, "Cache-Control"), QByteArray("no-store"));
        // Plain HTTP (loopback) cannot carry a Secure cookie; over HTTPS it is one.
        QVERIFY(!cookie.contains("Secure"));
        // The secure flag is on for one request only and then off again, so the other tests keep
        // plain cookies.
        m_app->setSecureCookie(true);
        const QByteArray secure = header(answer(get("/relatorios/")), "Set-Cookie");
        m_app->setSecureCookie(false);
        QVERIFY2(secure.contains("; Secure"), secure.constData());
    }

    void sessionExpiry_data()
    {
        QTest::addColumn<QList<int>>("requestsAtMinutes");
        QTest::addColumn<bool>("alive");
        // Idle limit: a request after 19 quiet minutes still finds the session, after 20 it is
        // gone (303).
        QTest::newRow("19 idle minutes") << QList<int> { 19 } << true;
        QTest::newRow("20 idle minutes") << QList<int> { 20 } << false;
        // A request every quarter of an hour.
        auto every15 = [](int until) {
            QList<int> l;
            for (int m = 15; m <= until; m += 15)
                l << m;
            return l;
        };
        // every15(465) gives 31 requests at 15, 30, ..., 465 minutes, none idle long enough to
        // expire, and the session lives; adding the one at 480 ends it, so a session lasts under 8
        // hours from sign-in however busy.
        QTest::newRow("busy for 7h45") << every15(465) << true;
        QTest::newRow("busy for 8 hours") << every15(480) << false;
    }
    void sessionExpiry()
    {
        QFETCH(QList<int>, requestsAtMinutes);
        QFETCH(bool, alive);
        const QDateTime start = m_now;
        const QString id = signIn().first;
        int last = 200;
        for (int minutes : requestsAtMinutes) {
            // Each request's minute counts from sign-in, not from the previous request.
            m_now = start.addSecs(minutes * 60);
            last = answer(get("/relatorios/vendas", id)).status;
        }
        // The clock goes back so later tests start from the same time.
        m_now = start;
        QCOMPARE(last, alive ? 200 : 303);
    }

    void stateChangesNeedTheToken()
    {
        const auto [id, token] = signIn();
        QVERIFY(!token.isEmpty());
        // Logout with no token, and with a wrong token of the right length, is refused, and
        // neither ends the session, as the GET after them shows.
        QCOMPARE(answer(post("/relatorios/sair", "", id)).status, 403);
        QCOMPARE(answer(post("/relatorios/sair", "token=" + QByteArray(token.size(), 'a'), id)).status,
            403);
        QCOMPARE(answer(get("/relatorios/vendas", id)).status, 200);
        // Reading pages never changes anything: a GET of the logout is not served.
        QCOMPARE(answer(get("/relatorios/sair", id)).status, 404);
        const WebResponse out = answer(post("/relatorios/sair", "token=" + token, id));
        QCOMPARE(out.status, 303);
        // Max-Age=0 makes the browser drop the cookie; the 303 that follows shows the server
        // dropped the session too.
        QVERIFY(header(out, "Set-Cookie").contains("Max-Age=0"));
        QCOMPARE(answer(get("/relatorios/vendas", id)).status, 303);
    }

    void onlyTheOwnCompany_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        const QByteArray own = demoFacts().merchantCnpj.toLatin1();
        const QByteArray other = demoFacts().otherMerchantCnpj.toLatin1();
        const QByteArray payroll = demoFacts().payrollCnpj.toLatin1();
        QTest::newRow("own statement") << "/relatorios/vendas?empresa=" + own << 200;
        // The company may also come formatted and percent-encoded and must count as the same one.
        QTest::newRow("own, formatted")
            << "/relatorios/vendas?empresa="
                + QUrl::toPercentEncoding(zx::funcao::FmtCNPJ_CPF(demoFacts().merchantCnpj))
            << 200;
        QTest::newRow("other merchant") << "/relatorios/vendas?empresa=" + other << 403;
        QTest::newRow("other merchant's CSV") << "/relatorios/vendas.csv?empresa=" + other << 403;
        QTest::newRow("other merchant's PDF") << "/relatorios/vendas.pdf?empresa=" + other << 403;
        QTest::newRow("an institution's closing")
            << "/relatorios/fechamento?empresa=" + payroll << 403;
        QTest::newRow("own staff closing") << "/relatorios/fechamento?empresa=" + own << 200;
        // An invalid competence still gives the HTML page (200), while the CSV download answers
        // 400.
        QTest::newRow("bad competence") << QByteArray("/relatorios/vendas?compet=13/2026") << 200;
        QTest::newRow("bad competence, CSV")
            << QByteArray("/relatorios/vendas.csv?compet=99999/1") << 400;
        QTest::newRow("unknown page") << QByteArray("/relatorios/admin") << 404;
    }
    void onlyTheOwnCompany()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        const QString id = signIn().first;
        const WebResponse r = answer(get(target, id));
        QCOMPARE(r.status, status);
        // A refused page must carry no table body and not the name text checked here.
        if (status == 403)
            QVERIFY(!r.body.contains("DROGARIA") && !r.body.contains("<tbody>"));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "ANA" << false << "ANA";
        QTest::newRow("semicolon") << "A;B" << false << "\"A;B\"";
        QTest::newRow("quote") << "A \"B\"" << false << "\"A \"\"B\"\"\"";
        // Text starting with = or @ gets a leading apostrophe so a spreadsheet shows it as text;
        // numeric columns keep a leading minus and lose the thousands dot.
        QTest::newRow("formula") << "=HYPERLINK(1)" << false << "'=HYPERLINK(1)";
        QTest::newRow("at sign") << "@SUM(A1)" << false << "'@SUM(A1)";
        QTest::newRow("negative amount") << "-38,78" << true << "-38,78";
        QTest::newRow("thousands") << "1.234,56" << true << "1234,56";
    }
    void csvFields()
    {
        QFETCH(QString, value);
        QFETCH(bool, numeric);
        QFETCH(QString, written);
        WebReport r;
        r.title = QStringLiteral("Título");
        WebTable t;
        t.caption = QStringLiteral("Tabela");
        t.headers = QStringList { QStringLiteral("Coluna") };
        t.numeric = { numeric };
        t.rows << QStringList { value };
        r.tables << t;
        const QByteArray csv = reportCsv(r);
        // The CSV begins with three marker bytes, skipped before the rest is read as UTF-8; lines
        // end in CRLF.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("Título"));
        QCOMPARE(lines.value(4), written);
    }

    void pdfIsWellFormed()
    {
        WebReport r;
        // The title mixes PDF string specials, accented Latin letters, a dash and a CJK character.
        r.title = QStringLiteral("Extrato (teste) \\ Competência 03/2026 \u2014 \u4e2d");
        WebTable t;
        t.caption = QStringLiteral("Vendas");
        t.headers = QStringList { QStringLiteral("Nome"), QStringLiteral("Valor") };
        t.numeric = { false, true };
        // 150 rows are enough to need at least three pages.
        for (int i = 0; i < 150; ++i)
            t.rows << QStringList { QStringLiteral("FUNCIONÁRIO %1").arg(i), QStringLiteral("1,00") };
        t.footer = QStringList { QStringLiteral("Total"), QStringLiteral("150,00") };
        r.tables << t;
        const QByteArray pdf = reportPdf(r);
        QVERIFY(pdf.startsWith("%PDF-1.4"));
        QVERIFY(pdf.endsWith("%%EOF\n"));
        // Parentheses and backslash escaped, Windows-1252 accents and dash, '?' for the rest.
        QVERIFY(pdf.contains("(Extrato \\(teste\\) \\\\ Compet\xeancia 03/2026 \x97 ?) Tj"));
        const int pages = int(pdf.count("/Type /Page "));
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // The page objects counted in the file must match the /Count of the page tree.
        QVERIFY(pdf.contains(QByteArray("/Count " + QByteArray::number(pages))));
        // Every cross-reference entry points at its object.
        const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
        const qsizetype start = pdf.mid(pdf.lastIndexOf("startxref\n") + 10).split('\n').first().toLongLong();
        QCOMPARE(start, xref);
        const QList<QByteArray> lines = pdf.mid(xref).split('\n');
        // lines[1] is the subsection header "0 N"; N is the object count, six fixed objects plus
        // two per page, e.g. 12 for three pages.
        const int count = lines.at(1).split(' ').at(1).toInt();
        QCOMPARE(count, 6 + 2 * pages);
        // Entry 0 heads the free list and points at no object, so checking starts at 1; each
        // entry's first ten characters are the byte offset where "i 0 obj" must begin.
        for (int i = 1; i < count; ++i) {
            const qsizetype at = lines.at(2 + i).left(10).toLongLong();
            QVERIFY2(pdf.mid(at).startsWith(QByteArray(QByteArray::number(i) + " 0 obj\n")),
                qPrintable(QString::number(i)));
        }
    }
};

// Runs without a GUI application object, since these tests use no widgets.
QTEST_GUILESS_MAIN(TstWebApp)
#include "tst_webapp.moc"
