/*
 * Tests the shared wait window and the Twc call path against a fake SOAP server. mostraAguarde,
 * passoAguarde and fechaAguarde drive one window that frmAguarde returns; each step advances its
 * gauge and reports whether cancel was pressed. Twc::operacao runs a body with that window open,
 * then closes it and restores program formats; any exception becomes a recorded failure, a dialog
 * and the caller's fallback value. chama sends each catalog operation to the server set by
 * apontaServidor, and the table-driven test checks address, action, identity part and packing
 * against ServiceCatalog.
 */
#include "helper_servicetest.h"

#include "common/Messages.h"
#include "service/ProgramFormats.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/ServiceCatalog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace zx;
using namespace zxtest;

class TstTwc : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from the C locale, so a later return of the program's number formats can be
    // observed.
    void init() { QLocale::setDefault(QLocale::c()); }
    // The wait window is shared across tests, so any window a test leaves open is closed here.
    void cleanup() { fechaAguarde(); }

    void waitWindowShowsTheCaptionInTheColour()
    {
        mostraAguarde("AGUARDE, buscando na Web", QColor(10, 20, 30));
        TFrmAguaLogin *w = frmAguarde();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->size(), QSize(488, 101));
        QCOMPARE(w->lblMensagem()->text(), QStringLiteral("AGUARDE, buscando na Web"));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(10, 20, 30));
        // Before the first step the gauge and the cancel button stay hidden; only passoAguarde
        // reveals them.
        QVERIFY(!w->gauge()->isVisible());
        QVERIFY(!w->btnCancelar()->isVisible());
        // A second call reuses the window.
        mostraAguarde("outro", Qt::red);
        QCOMPARE(frmAguarde(), w);
        QCOMPARE(w->mensagem(), QStringLiteral("outro"));
        fechaAguarde();
        QVERIFY(!frmAguarde());
        fechaAguarde(); // nothing to close: harmless
        // With no window open, a step reports no cancel rather than failing.
        QVERIFY(!passoAguarde(5));
    }

    void stepsCountAndEscapeCancels()
    {
        mostraAguarde("Processando", Qt::blue);
        TFrmAguaLogin *w = frmAguarde();
        // Three steps with a maximum of 10 leave the gauge at 3; the first step also shows the
        // gauge and cancel button.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!passoAguarde(10));
        QVERIFY(w->gauge()->isVisible());
        QVERIFY(w->btnCancelar()->isVisible());
        QCOMPARE(w->gauge()->maximum(), 10);
        QCOMPARE(w->gauge()->value(), 3);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible()); // Escape only raises the flag
        // The step after Escape reports the cancel but still advances the gauge, from 3 to 4.
        QVERIFY(passoAguarde(10));
        QCOMPARE(w->gauge()->value(), 4);
        // Showing again clears the flag and starts the gauge anew.
        w->hide();
        // Showing again after the hide resets both the gauge and the flag: one step with a maximum
        // of 7 gives maximum 7 and value 1.
        mostraAguarde("De novo", Qt::blue);
        QVERIFY(!passoAguarde(7));
        QCOMPARE(w->gauge()->maximum(), 7);
        QCOMPARE(w->gauge()->value(), 1);
        // Clicking cancel raises the same flag as Escape, seen on the next step.
        w->btnCancelar()->click();
        QVERIFY(passoAguarde(7));
    }

    void operationShapeOnSuccessAndFailure()
    {
        FakePlatform fp;
        FakeSoapServer server;
        apontaServidor(server.baseUrl());
        // The reply is packed and base64-encoded; chama unpacks it back to "<ok/>", and the
        // trailing QString("a") is a stated identity.
        server.responses.push_back(FakeSoapServer::soapBase64("getResCart", empacota("<ok/>")));
        EspiaoAguarde espiao;
        Twc wc;
        // operacao opens the window in corAguarde; the body records the colour while the window is
        // still open.
        wc.corAguarde = QColor(0, 128, 0);
        QColor corVista;
        const QString r = wc.operacao(
            FormaOperacao { .aguarde = "AGUARDE, consultando...", .falha = MsgConexao::Internet },
            QString(), [&] {
                corVista = frmAguarde()->palette().color(QPalette::Window);
                return wc.chama("kv1", "getResCart", { "b" }, QString("a")).toString();
            });
        QCOMPARE(r, QStringLiteral("<ok/>"));
        QVERIFY(!wc.ultimaFalha());
        QCOMPARE(corVista, QColor(0, 128, 0));
        // EspiaoAguarde records each caption shown, so this proves exactly one window was opened
        // for the operation.
        QCOMPARE(espiao.mostrados, QStringList { "AGUARDE, consultando..." });
        QVERIFY(!frmAguarde());
        QVERIFY(programFormatsActive());
        QVERIFY(fp.dialogs->messages.isEmpty());

        // Anything raised inside the body is caught: window closed, formats restored,
        // the operation's message shown, the failure value given.
        QLocale::setDefault(QLocale::c());
        const QString f = wc.operacao(
            FormaOperacao { .aguarde = "AGUARDE", .falha = MsgConexao::Relatorio },
            QStringLiteral("EXCESSAO"), []() -> QString { throw std::runtime_error("quebrou"); });
        QCOMPARE(f, QStringLiteral("EXCESSAO"));
        QVERIFY(wc.ultimaFalha());
        // A std::runtime_error from the body is recorded as an Internal failure.
        QCOMPARE(wc.ultimaFalha()->kind(), ServiceError::Kind::Internal);
        // The dialog text follows the operation's falha value: Relatorio gives
        // kMsgConexaoRelatorio, with the caption "Erro".
        QCOMPARE(fp.dialogs->texts(), QStringList { kMsgConexaoRelatorio });
        QCOMPARE(fp.dialogs->messages.first().caption, QStringLiteral("Erro"));
        QVERIFY(!frmAguarde());
        QVERIFY(programFormatsActive());
        // A program-format conversion works after the failure.
        bool ok = false;
        // Dot as group separator and comma as decimal point parse to 1234.56 only under program
        // formats, not under the C locale set above.
        QCOMPARE(QLocale().toDouble("1.234,56", &ok), 1234.56);
        QVERIFY(ok);
    }

    // One row per operation of every service in ServiceCatalog, named "service.operation".
    void callPathFollowsTheTable_data()
    {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("operacao");
        for (const protocol::ServiceSpec &s : protocol::ServiceCatalog::services()) {
            for (const protocol::OperationSpec &o : s.operations)
                QTest::newRow(qPrintable(s.name + "." + o.name)) << s.name << o.name;
        }
    }

    // Every operation of the table, through the one call path: the right address and
    // action, the identity in its form, byte arrays packed, the reply unpacked.
    void callPathFollowsTheTable()
    {
        QFETCH(QString, servico);
        QFETCH(QString, operacao);
        using protocol::IdentityForm;
        using soap::XsdType;
        FakePlatform fp; // 11/12/2026: web id 11122026 / 37
        const QString idWeb = "300595";
        const QString idHash = "7AD9A4F6258AA1597C4BF472BC2DA3AF";
        struct Esperada {
            QString texto;
            bool empacotada;
        };
        // Maps each identity form to the text the server should receive in the first parameter and
        // whether that part arrives packed.
        const QMap<IdentityForm, Esperada> identidades {
            { IdentityForm::WebIdPacked, { idWeb, true } },
            { IdentityForm::WebIdText, { idWeb, false } },
            { IdentityForm::HashPacked, { idHash, true } },
            { IdentityForm::HashText, { idHash, false } },
            // The payroll-code packing is read by the server as the zlib form.
            { IdentityForm::HashExternal, { idHash, true } },
        };

        const protocol::OperationSpec *op = protocol::ServiceCatalog::operation(servico, operacao);
        QVERIFY(op);
        // An operation with an identity has it as params[0], which the caller never supplies, so
        // arguments start at index 1.
        const bool comIdentidade = op->identity != IdentityForm::None;
        QVERIFY(!comIdentidade || identidades.contains(op->identity));
        QVariantList pedido;
        QStringList esperados;
        // Arguments by declared type: true for booleans, 7 for ints, and otherwise a text with its
        // index and non-ASCII letters. For example, params (id, sql, flag:boolean) give pedido
        // {"valor 1 ção", true}.
        for (qsizetype i = comIdentidade ? 1 : 0; i < op->params.size(); ++i) {
            switch (op->params.at(i).type) {
            case XsdType::Boolean:
                pedido << true;
                esperados << "true";
                break;
            case XsdType::Int:
                pedido << 7;
                esperados << "7";
                break;
            default: // texts and byte arrays alike: the caller gives text
                pedido << QString("valor %1 ção").arg(i);
                esperados << QString("valor %1 ção").arg(i);
            }
        }

        FakeSoapServer server;
        apontaServidor(server.baseUrl());
        QVariant esperado;
        // The canned reply matches the declared result type, and esperado is what chama should
        // convert it to; for example, Int sends "41" and expects 41.
        switch (op->result) {
        case XsdType::Base64Binary:
            server.fallback = FakeSoapServer::soapBase64(operacao, empacota("<resposta é/>"));
            esperado = QString("<resposta é/>");
            break;
        case XsdType::String:
            server.fallback = FakeSoapServer::soapString(operacao, "<resposta é/>");
            esperado = QString("<resposta é/>");
            break;
        case XsdType::Boolean:
            server.fallback = FakeSoapServer::soapBool(operacao, true);
            esperado = true;
            break;
        case XsdType::Int:
            server.fallback = FakeSoapServer::soapResult(operacao, "41");
            esperado = 41;
            break;
        // For other result types the empty Result element is removed from the body, so the reply
        // carries no value and esperado stays an invalid QVariant.
        default:
            server.fallback = FakeSoapServer::soapResult(operacao, "");
            server.fallback.body.replace(
                QByteArray("<" + operacao.toUtf8() + "Result></" + operacao.toUtf8() + "Result>"),
                "");
        }

        Twc wc;
        const QVariant r = wc.chama(servico, operacao, pedido);
        QCOMPARE(r, esperado);
        QCOMPARE(server.requests.size(), 1);
        const FakeRequest &req = server.requests.first();
        // The address is /ws/<service>.asmx and the SOAPAction is the quoted operation name under
        // the default namespace.
        QCOMPARE(req.path, QByteArray("/ws/" + servico.toUtf8() + ".asmx"));
        QCOMPARE(req.header("SOAPAction"),
            QByteArray("\"http://tempuri.org/" + operacao.toUtf8() + "\""));
        if (comIdentidade) {
            const Esperada e = identidades.value(op->identity);
            // The identity is read from the first parameter's part, unpacked only when its form is
            // packed.
            QCOMPARE(parteTexto(req, op->params.first().name, e.empacotada), e.texto);
        }
        for (qsizetype i = 0; i < esperados.size(); ++i) {
            const protocol::ParamSpec &p = op->params.at(i + (comIdentidade ? 1 : 0));
            // Only Base64Binary parameters are read as packed parts; every other type must arrive
            // as plain text equal to the argument.
            QCOMPARE(parteTexto(req, p.name, p.type == XsdType::Base64Binary), esperados.at(i));
        }
    }

    // The identity the caller states replaces the one of the date, in the same form.
    void statedIdentityTravelsInTheOperationsForm()
    {
        FakePlatform fp;
        FakeSoapServer server;
        apontaServidor(server.baseUrl());
        server.fallback = FakeSoapServer::soapString("getUserOk", "SUCESSO");
        Twc wc;
        // getUserOk carries its identity as plain text in idCliente, while getDSXML2 packs it in
        // id; in both, the stated identity replaces the default one.
        wc.chama("kv3", "getUserOk", { "pedido" }, QString("id dito"));
        server.fallback = FakeSoapServer::soapBase64("getDSXML2", empacota("<D/>"));
        wc.chama("kv3", "getDSXML2", { "select 1", false }, QString("300595&&__ana"));
        QCOMPARE(parteTexto(server.requests.at(0), "idCliente", false), QString("id dito"));
        QCOMPARE(parteTexto(server.requests.at(1), "id", true), QString("300595&&__ana"));
    }

    void callPathFailuresEndInsideTheOperation_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QVariantList>("pedido");
        QTest::addColumn<QByteArray>("resultado"); // the Result element's text
        QTest::addColumn<bool>("registros"); // through chamaRegistros
        QTest::addColumn<int>("requisicoes");
        QTest::addColumn<ServiceError::Kind>("tipo");
        QTest::addColumn<QString>("mensagem"); // the start of the failure's text

        // A valid one-row record list, packed and base64-encoded, is used as the reply; rows that
        // fail before sending never reach it.
        const QByteArray lista = empacota(QString::fromLatin1(registro({ "A" }, { "1" }))).toBase64();
        // An unknown operation fails before any request is sent, so zero requests are expected.
        QTest::newRow("unknown operation") << "getNada" << QVariantList { "x" } << lista << false
                                           << 0 << ServiceError::Kind::Internal
                                           << "Operação desconhecida: kv2.getNada";
        // The count in the message includes the identity parameter, so an empty list is reported
        // as 1 of 2.
        QTest::newRow("missing parameter") << "getRelAut" << QVariantList {} << lista << false << 0
                                           << ServiceError::Kind::Internal
                                           << "kv2.getRelAut espera 2 parâmetros, recebeu 1";
        QTest::newRow("byte array not given as text")
            << "getRelAut" << QVariantList { QByteArray("x") } << lista << false << 0
            << ServiceError::Kind::Internal << "kv2.getRelAut: prmCons espera o texto";
        // Only the first 12 base64 characters are kept, so the request is sent but unpacking fails
        // as a Reply error.
        QTest::newRow("corrupt packing") << "getRelAut" << QVariantList { "x" }
                                         << lista.left(12) << false << 1
                                         << ServiceError::Kind::Reply
                                         << "Resposta compactada inválida";
        // The empty expected start matches any message; the separate non-empty check still
        // applies.
        QTest::newRow("rows: not a record list")
            << "getRelAut" << QVariantList { "x" } << empacota("<html>").toBase64() << true << 1
            << ServiceError::Kind::Reply << "";
        QTest::newRow("rows: the server's error")
            << "getRelAut" << QVariantList { "x" }
            << empacota("ERRO ENCONTRADO: MENSA_RETOR=sem acesso|").toBase64() << true << 1
            << ServiceError::Kind::Reply << "ERRO ENCONTRADO: MENSA_RETOR=sem acesso|";
    }

    void callPathFailuresEndInsideTheOperation()
    {
        QFETCH(QString, operacao);
        QFETCH(QVariantList, pedido);
        QFETCH(QByteArray, resultado);
        QFETCH(bool, registros);
        QFETCH(int, requisicoes);
        QFETCH(ServiceError::Kind, tipo);
        QFETCH(QString, mensagem);
        FakePlatform fp;
        FakeSoapServer server;
        apontaServidor(server.baseUrl());
        server.fallback = FakeSoapServer::soapResult(operacao, resultado);
        // The unknown-operation message is also logged as critical, and ignoreMessage keeps that
        // log from failing the test.
        if (tipo == ServiceError::Kind::Internal && mensagem.startsWith("Operação desconhecida"))
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(mensagem)); // said aloud
        EspiaoAguarde espiao;
        Twc wc;
        // Every row must end in the fallback -1; the body would return a row count or a text
        // length only on success.
        const qsizetype linhas = wc.operacao(
            FormaOperacao { .aguarde = "AGUARDE", .falha = MsgConexao::Relatorio }, qsizetype(-1),
            [&] {
                return registros ? wc.chamaRegistros("kv2", operacao, pedido).size()
                                 : wc.chama("kv2", operacao, pedido).toString().size();
            });
        QCOMPARE(linhas, qsizetype(-1));
        QCOMPARE(server.requests.size(), requisicoes);
        QVERIFY(wc.ultimaFalha());
        QCOMPARE(wc.ultimaFalha()->kind(), tipo);
        QVERIFY2(wc.ultimaFalha()->message().startsWith(mensagem),
            qPrintable(wc.ultimaFalha()->message()));
        QVERIFY(!wc.ultimaFalha()->message().isEmpty());
        QCOMPARE(fp.dialogs->texts(), QStringList { kMsgConexaoRelatorio });
        QVERIFY(!frmAguarde());
        QVERIFY(programFormatsActive());

        // The same reply read well: a record list gives its rows.
        server.fallback = FakeSoapServer::soapBase64(
            "getRelAut", empacota(QString::fromLatin1(registro({ "A", "B" }, { "1", "dois" }))));
        const protocol::TblTemp rows = wc.chamaRegistros("kv2", "getRelAut", { "x" });
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().valores, QStringList({ "1", "dois" }));
    }
};

QTEST_MAIN(TstTwc)
#include "tst_twc.moc"
