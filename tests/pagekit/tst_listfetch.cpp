// The real fetches of the list path through Twc, against a fake SOAP server: a query
// on kv3 and a report request on kv2, their wait windows, and that a failed call says
// its connection message once and leaves the grid alone.
#include "helper_servicetest.h"

#include "pagekit/ListQuery.h"
#include "service/SqlText.h"
#include "service/protocol/RecordList.h"

#include <QTest>

using namespace zx;
using namespace zxtest;
using protocol::GridModel;

namespace {

// This is the wait text that report fetches built by relAut show; the spy checks that it appears
// exactly once.
const QString kAguarde = QStringLiteral("AGUARDE, buscando na WEB...");

// The sales-list request of a report page, posted to getRelAut.
ListFetch relAut(Twc &wc)
{
    // With usuarioWeb set, the fetch needs a stored web user. The lambda gets that user and packs
    // login, password and a fixed CNPJ into a record list, which it sends as the single argument
    // of getRelAut on kv2. Without a stored user, cancelledWebUserAsksNothing shows that the user
    // is asked through a form instead.
    return ListQuery::service(wc,
        FormaOperacao { .aguarde = kAguarde, .falha = MsgConexao::Relatorio, .usuarioWeb = true },
        [&wc](const UsuarioWeb &u) {
            const QString request = protocol::recordListText(
                { QStringLiteral("LOGIN_USER"), QStringLiteral("SENHA_USER"),
                    QStringLiteral("CNPJ_FORNE") },
                { u.login, u.senha, QStringLiteral("12345678000195") });
            // The lambda captures wc by reference, so the returned fetch can only be used while
            // that Twc is alive.
            return wc.chama(QStringLiteral("kv2"), QStringLiteral("getRelAut"), { request }).toString();
        });
}

// The marker row "antiga" lets the failure cases check that a failed fetch leaves the earlier grid
// contents untouched.
void fillOld(GridModel &g)
{
    g.addRow({ QStringLiteral("antiga") });
}

} // namespace

class TstListFetch : public QObject {
    Q_OBJECT
private slots:
    // Qt runs init before each test function. The C locale keeps number and date text independent
    // of the machine running the tests.
    void init() { QLocale::setDefault(QLocale::c()); }
    void sqlQuery();
    void failedCallsSayItOnce_data();
    void failedCallsSayItOnce();
    void reportRequestWithWebUser();
    void cancelledWebUserAsksNothing();
};

void TstListFetch::sqlQuery()
{
    FakePlatform fp;
    FakeSoapServer server;
    apontaServidor(server.baseUrl());
    // Every request gets this fallback reply: a base64 getDSXML2 answer that packs one record with
    // two fields.
    server.fallback = FakeSoapServer::soapBase64(QStringLiteral("getDSXML2"),
        empacota(QString::fromLatin1(
            registro({ "DESCR_PESSO", "CNPJ_PESSO" }, { "A & B COMERCIO", "12345678000195" }))));
    EspiaoAguarde espiao;
    Twc wc;
    const QString sql
        = QStringLiteral("select DESCR_PESSO, CNPJ_PESSO from KV_PESSOA where CNPJ_PESSO = ")
        + encrip(QStringLiteral("12345678000195"));
    GridModel grid;
    ListQuery q(wc, ListQuery::sql(wc, sql, QStringLiteral("AGUARDE!!! buscando na Web...")));
    QCOMPARE(q.run(grid), ListOutcome::Rows);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(parteTexto(server.requests.first(), "sql", true), sql);
    // The grid captions come from the record's field names, and its cells keep the raw "&".
    QCOMPARE(grid.captions(), (QStringList { "DESCR_PESSO", "CNPJ_PESSO" }));
    QCOMPARE(grid.row(0), (QStringList { "A & B COMERCIO", "12345678000195" }));
    QCOMPARE(espiao.mostrados, QStringList { QStringLiteral("AGUARDE!!! buscando na Web...") });
    QCOMPARE(fp.dialogs->texts(), QStringList());
}

void TstListFetch::failedCallsSayItOnce_data()
{
    QTest::addColumn<bool>("kv2");
    QTest::addColumn<bool>("refused"); // no server at all, else a SOAP fault
    QTest::addColumn<QString>("message");
    // A failed query always shows the internet-connection message and a failed report always shows
    // the report-connection message, whether no server answered or the server sent a SOAP fault.
    QTest::newRow("query, no server") << false << true << kMsgConexaoInternet;
    QTest::newRow("query, fault") << false << false << kMsgConexaoInternet;
    QTest::newRow("report, no server") << true << true << kMsgConexaoRelatorio;
    QTest::newRow("report, fault") << true << false << kMsgConexaoRelatorio;
}

void TstListFetch::failedCallsSayItOnce()
{
    QFETCH(bool, kv2);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    FakePlatform fp;
    TempoCurto curto;
    FakeSoapServer server;
    // refusedBaseUrl gives a connection with no server behind it. Otherwise the server answers
    // every call with a SOAP fault.
    apontaServidor(refused ? FakeSoapServer::refusedBaseUrl() : server.baseUrl());
    server.fallback
        = FakeSoapServer::soapFault(QStringLiteral("Server was unable to process request."));
    Twc wc;
    wc.guardaUsuarioWeb({ QStringLiteral("loja"), QStringLiteral("segredo") });
    GridModel grid;
    fillOld(grid);
    ListQuery q(wc, kv2 ? relAut(wc) : ListQuery::sql(wc, QStringLiteral("select 1 from KV_X")));
    // versao is set only for the report rows, as the report reply may carry the server version.
    // Either way the run ends Failed with exactly one dialog.
    QCOMPARE(q.run(grid, { .versao = kv2 }), ListOutcome::Failed);
    QCOMPARE(fp.dialogs->texts(), QStringList { message });
    QCOMPARE(grid.row(0), QStringList { QStringLiteral("antiga") });
    QVERIFY(wc.temUsuarioWeb()); // a lost connection says nothing about the user
}

void TstListFetch::reportRequestWithWebUser()
{
    FakePlatform fp;
    FakeSoapServer server;
    apontaServidor(server.baseUrl());
    server.fallback = FakeSoapServer::soapBase64(QStringLiteral("getRelAut"),
        empacota(QString::fromLatin1(registro({ "DATA", "VALOR" }, { "05/03/2026", "10,00" }))
            + QStringLiteral("VERSA_EXECU=2.1.0.0042")));
    EspiaoAguarde espiao;
    Twc wc;
    wc.guardaUsuarioWeb({ QStringLiteral("loja"), QStringLiteral("segredo") });
    GridModel grid;
    ListQuery q(wc, relAut(wc));
    QCOMPARE(q.run(grid, { .versao = true }), ListOutcome::Rows);
    QCOMPARE(server.requests.size(), 1);
    // Report calls post to the kv2 endpoint, and their prmCons part carries the record list built
    // in relAut with the stored login.
    QCOMPARE(server.requests.first().path, QByteArray("/ws/kv2.asmx"));
    QVERIFY(parteTexto(server.requests.first(), "prmCons", true)
                .contains(QStringLiteral("<LOGIN_USER>loja</LOGIN_USER>")));
    QCOMPARE(grid.row(0), (QStringList { "05/03/2026", "10,00" }));
    QCOMPARE(espiao.mostrados, QStringList { kAguarde });
    QCOMPARE(fp.dialogs->texts(), QStringList());
}

void TstListFetch::cancelledWebUserAsksNothing()
{
    FakePlatform fp; // the web-user form is rejected
    FakeSoapServer server;
    apontaServidor(server.baseUrl());
    Twc wc;
    GridModel grid;
    fillOld(grid);
    ListQuery q(wc, relAut(wc));
    // With no stored web user, relAut asks for one. The fake rejects the form, so the run fails
    // before any request, without a message and without touching the grid.
    QCOMPARE(q.run(grid), ListOutcome::Failed);
    QCOMPARE(server.requests.size(), 0);
    QCOMPARE(fp.dialogs->texts(), QStringList());
    QCOMPARE(grid.row(0), QStringList { QStringLiteral("antiga") });
}

QTEST_MAIN(TstListFetch)
#include "tst_listfetch.moc"
