// The support console against a live zentrix-server, opened with Ctrl+Shift+L as the
// network's staff: logins (created, renamed, refused before any call, a reset password
// the login then uses), instalments, the employee look-up by each argument kind, name
// and grace period, authorization details, an institution blocked (its next sale
// refused) and unblocked, the pending service invoices; the same changes with a
// merchant's web user refused with nothing changed; the service-invoice batch and return
// files; and the "NF_TQB" run.
#include "helper_server.h"
#include "helper_typing.h"

#include "FakePageHost.h"
#include "TestSupport.h"

#include "DemoSeed.h"
#include "DocDigits.h"
#include "institution/console/AcessoConsole.h"
#include "institution/console/TfrmManBD.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"
#include "shell/TFrmPrincipal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

const server::DemoFacts &facts()
{
    return server::demoFacts();
}

template <typename T> T *in(QWidget &w, const char *name)
{
    return zxtest::byName<T>(&w, QLatin1String(name));
}

void click(QWidget &w, const char *name)
{
    in<QPushButton>(w, name)->click();
}

// A sale of the demo card at the demo merchant, as the server answers it.
QString sale(const QString &amount)
{
    const QString request = protocol::recordListText(
        { "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA", "CNPJ_FORNE", "DATA_VENDA" },
        { facts().card.number, facts().card.password, amount, "1", facts().merchantCnpj,
            QDate::currentDate().toString("dd/MM/yyyy") });
    const protocol::TblTemp rows = Twc::instance().chamaRegistros("kv1", "getAutoriz", { request });
    return rows.isEmpty() ? QString() : protocol::vlrRegByName(rows.first(), "MENSA_RETOR");
}

} // namespace

class TstConsole : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<zxtest::FakePageHost> host;

    // The station acting for `company`, with the console's key.
    void station(const QString &company)
    {
        QString why;
        QVERIFY2(pointStationAt(srv, true, &why), qPrintable(why));
        dm = std::make_unique<TDM>();
        QVERIFY(dm->criaTabelas());
        Twc::instance().cnpjEstac = company;
        Twc::instance().limpaLoginWeb();
        host = std::make_unique<zxtest::FakePageHost>(*dm, &Twc::instance());
        host->state().stationCnpj = company;
        host->state().companyName = QStringLiteral("EMPRESA DO TESTE");
        new AcessoConsole(*host, host.get());
        host->show();
        QApplication::setActiveWindow(host.get());
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }

    // Ctrl+Shift+L with that web user; `work` runs inside the console while it is shown.
    void console(const QString &login, const QString &password, const std::function<void(TfrmManBD &)> &work)
    {
        fp->dialogs->formHandlers.push_back(webUserTypes(login, password));
        bool ran = false;
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            auto *c = qobject_cast<TfrmManBD *>(&d);
            if (c) {
                d.show();
                ran = true;
                work(*c);
            }
            return int(QDialog::Rejected);
        });
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : host.get();
        QTest::keyClick(focus, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(ran, qPrintable(fp->dialogs->texts().join('|') + " forms: " + fp->dialogs->modalForms.join(',')));
    }
    void asStaff(const std::function<void(TfrmManBD &)> &work)
    {
        console(facts().staffUser, facts().staffUserPassword, work);
    }
    QString server(const QString &sql, const QVariantList &binds)
    {
        const QVariant v = serverScalar(srv->databasePath(), sql, binds);
        return v.isValid() ? v.toString() : QStringLiteral("<none>");
    }
    void answer(const QString &input)
    {
        fp->dialogs->inputAnswers.push_back(input);
    }
    void yes()
    {
        fp->dialogs->answers.push_back(MsgButton::Yes);
    }
    // Whether the web user is accepted for the company (the station's validation).
    bool validates(const QString &login, const QString &password)
    {
        fp->dialogs->formHandlers.push_back(webUserTypes(login, password));
        QString typed;
        return Twc::instance().valUserWeb(typed);
    }

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime();
    }
    void cleanup()
    {
        host.reset();
        dm.reset();
        srv.reset();
        ServiceSettings::setBaseOverride({});
        Twc::instance().cnpjEstac.clear();
        Twc::instance().limpaLoginWeb();
        fp.reset();
    }

    // A company without a login gets one named after its CNPJ (14 characters); a new
    // name of 15 characters is refused before any call, one of 14 is sent; the reset
    // password is the one the login then signs in with.
    void loginsCreatedRenamedAndReset()
    {
        const QString company = facts().otherMerchantCnpj;
        station(company);
        const QString fourteen = QStringLiteral("VIDA_COMPRAS01");
        int callsBefore15 = 0, callsAfter15 = 0;
        asStaff([&](TfrmManBD &c) {
            QVERIFY(!in<QPushButton>(c, "BtnAltLoginAtual")->isEnabled());
            yes(); // "Empresa sem login. Deseja forçar a criação de um?"
            click(c, "BtnListar");
            auto *lista = in<QTableWidget>(c, "ListaLogin");
            QCOMPARE(lista->rowCount(), 1);
            QCOMPARE(lista->item(0, 0)->text(), company);
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Login incluído com sucesso!!!"));
            QVERIFY(in<QPushButton>(c, "BtnZerSenha")->isEnabled());

            callsBefore15 = srv->log().size();
            answer(fourteen + "X");
            click(c, "BtnAltLoginAtual");
            callsAfter15 = srv->log().size();
            QCOMPARE(fp->dialogs->lastText(),
                QStringLiteral("Login muito longo. Deverá ter no máximo 14 caracteres!!!"));

            answer(fourteen);
            yes();
            click(c, "BtnAltLoginAtual");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Login alterado com sucesso!!!"));
            QCOMPARE(lista->item(0, 0)->text(), fourteen);

            // Another company's login is taken.
            answer(facts().merchantUser);
            click(c, "BtnAltLoginAtual");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Esse login já está sendo utilizado!!!"));

            yes();
            click(c, "BtnZerSenha");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Login alterado com sucesso!!!"));
        });
        QCOMPARE(callsAfter15, callsBefore15);
        QCOMPARE(server("SELECT count(*) FROM KV_USUARIO WHERE EMPRE_USUAR = ?", { company }), "1");
        QCOMPARE(server("SELECT LOGIN_USUAR FROM KV_USUARIO WHERE EMPRE_USUAR = ?", { company }), fourteen);
        QVERIFY(fp->dialogs->texts().contains(
            QStringLiteral("Deseja mesmo alterar o login de ") + company + " para " + fourteen + "?"));
        // The default password (123 unless the installation says otherwise) signs in.
        Twc::instance().cnpjEstac = company;
        QVERIFY(validates(fourteen, "123"));
        QVERIFY(!validates(fourteen, "124"));
    }

    // "abc" counts as 1: a change from 3, then "not modified"; above 12 refused.
    void instalments()
    {
        const QString merchant = facts().merchantCnpj;
        station(merchant);
        asStaff([&](TfrmManBD &c) {
            answer("abc");
            yes();
            click(c, "BtnAltParcel");
            QVERIFY(fp->dialogs->texts().contains("Deseja mesmo alterar o número de parcelas de 3 para 1?"));
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Quantidade de parcelas alterada com sucesso!!!"));
            answer("abc");
            click(c, "BtnAltParcel");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("A parcela não foi modificada!!!"));
            answer("13");
            click(c, "BtnAltParcel");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Quantidade de parcelas superior ao permitido!!!"));
        });
        QCOMPARE(server("SELECT MXPAR_FORNE FROM KV_FORNECEDOR WHERE CNPJ_FORNE = ?", { merchant }), "1");
    }

    void employeeByEachArgument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        const QString cpf = server::cpfWithDigits("318554217");
        const QString card = facts().card.number;
        QTest::newRow("CPF with punctuation") << 0
            << cpf.left(3) + "." + cpf.mid(3, 3) + "." + cpf.mid(6, 3) + "-" + cpf.right(2);
        QTest::newRow("card with punctuation") << 1 << card.left(4) + "." + card.mid(4);
        QTest::newRow("matrícula with blanks") << 2 << " 7731 ";
    }
    // Each kind finds the holder of the demo card; a name correction reaches every
    // institution; a grace period given twice leaves one row with the new date.
    void employeeByEachArgument()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        const QString cpf = server::cpfWithDigits("318554217");
        station(facts().merchantCnpj);
        // The whole network is searched and takes the first row: the matrícula must be hers alone.
        server("UPDATE KV_FUNCIONARIO SET MATRI_FUNCI = '7731' WHERE CPF_FUNCI = ? AND CNPJ_INSTI = ?",
            { cpf, facts().payrollCnpj });
        asStaff([&](TfrmManBD &c) {
            auto *rb = zxtest::byName<QAbstractButton>(&c, QStringLiteral("rgTpPesq_%1").arg(kind));
            QVERIFY(rb);
            rb->click();
            auto *arg = in<QLineEdit>(c, "edtArgum");
            QVERIFY(!in<QPushButton>(c, "BtnExibNome")->isEnabled());
            arg->setText(typed);
            QTest::keyClick(arg, Qt::Key_Return);
            QCOMPARE(in<QLineEdit>(c, "edtNomUsCad")->text(), QStringLiteral("ANA PAULA FERREIRA"));
            QCOMPARE(in<QLineEdit>(c, "edtCPFCad")->text(), cpf);
            QCOMPARE(in<QLineEdit>(c, "EdtCNPJInsti")->text(), facts().payrollCnpj);
            QVERIFY(in<QPushButton>(c, "BtnInserCarenc")->isEnabled());
            if (kind != 0)
                return;
            answer("ANA PAULA FERREIRA SOUZA");
            yes();
            click(c, "BtnAltNomAtual");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Nome alterado com sucesso!!!"));
            QCOMPARE(in<QLineEdit>(c, "edtNomUsCad")->text(), QStringLiteral("ANA PAULA FERREIRA SOUZA"));
            yes();
            click(c, "BtnInserCarenc");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Período incluído com sucesso!!!"));
            yes();
            click(c, "BtnInserCarenc");
            QVERIFY2(fp->dialogs->lastText() == QStringLiteral("Período alterado com sucesso!!!"),
                qPrintable(srv->log().join('\n')));
        });
        if (kind != 0)
            return;
        QCOMPARE(server("SELECT count(*) FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ? AND DESCR_FUNCI <> ?",
                     { cpf, "ANA PAULA FERREIRA SOUZA" }),
            "0");
        QCOMPARE(server("SELECT count(*) FROM KV_NAOBLOQUEAR WHERE CPF_FUNCI = ? AND CNPJ_INSTI = ?",
                     { cpf, facts().payrollCnpj }),
            "1");
        const QString until = fp->clock->current.date().addDays(30).toString("yyyy-MM-dd");
        QCOMPARE(server("SELECT DATA_INCLU FROM KV_NAOBLOQUEAR WHERE CPF_FUNCI = ?", { cpf }).left(10), until);
    }

    // Typed as 00001001, looked up and shown as twelve digits; another merchant's
    // number gives "Retorno nulo".
    void authorizationDetails()
    {
        station(facts().merchantCnpj);
        asStaff([&](TfrmManBD &c) {
            in<QLineEdit>(c, "EdtCNPJDadAut")->setText(facts().merchantCnpj);
            in<QLineEdit>(c, "EdtNrAutDadAut")->setText("00001001");
            click(c, "BtnDetAutor");
            QCOMPARE(in<QLineEdit>(c, "EdtNrAutDadAut")->text(), QStringLiteral("000000001001"));
            const ShownMessage m = fp->dialogs->messages.last();
            QCOMPARE(m.caption, QStringLiteral("Atenção"));
            QVERIFY2(m.text.startsWith("Dados da Autorização:\rCartão: " + facts().card.number + "\r"), qPrintable(m.text));
            QVERIFY2(m.text.contains("\rValor: 84,90\rQtde Parcelas: 1\rSituação: ATIVA\rCom Senha?: SIM\r"),
                qPrintable(m.text));
            in<QLineEdit>(c, "EdtCNPJDadAut")->setText(facts().loyaltyCnpj);
            click(c, "BtnDetAutor");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Retorno nulo"));
        });
    }

    // Read, "No" sends nothing, block (the institution's next sale is refused by the
    // server), unblock (sales go through again).
    void institutionBlockedAndUnblocked()
    {
        const QString insti = facts().payrollCnpj;
        station(insti);
        const auto situa = [&] { return server("SELECT SITUA_INSTI FROM KV_INSTITUICAO WHERE CNPJ_INSTI = ?", { insti }); };
        QString blockedSale, unblockedSale;
        asStaff([&](TfrmManBD &c) {
            auto *btn = in<QPushButton>(c, "BtnVerSituac");
            auto *lbl = in<QLabel>(c, "LblStatus");
            btn->click();
            QCOMPARE(btn->text(), QStringLiteral("Bloquear"));
            QCOMPARE(lbl->text(), QStringLiteral("Status: ATIVA"));
            btn->click(); // answered No (the preselected button)
            QCOMPARE(fp->dialogs->messages.last().defaultButton, MsgButton::No);
            QCOMPARE(btn->text(), QStringLiteral("Bloquear"));
            QCOMPARE(situa(), "1");
            yes();
            btn->click();
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Status alterado com sucesso!!!"));
            QCOMPARE(btn->text(), QStringLiteral("Desbloquear"));
            QCOMPARE(lbl->text(), QStringLiteral("Status: BLOQUEADA"));
            QCOMPARE(situa(), "2");
            blockedSale = sale("12,00");
            yes();
            btn->click();
            QCOMPARE(btn->text(), QStringLiteral("Bloquear"));
            QCOMPARE(situa(), "1");
            unblockedSale = sale("13,00");
        });
        QCOMPARE(blockedSale, QStringLiteral("ID005EMPRESA CONVENIADA BLOQUEADA"));
        QVERIFY2(unblockedSale.startsWith("ID000"), qPrintable(unblockedSale));
    }

    // The invoices of the first issuing company waiting to be sent: the count, then the
    // list in columns; the assistant ended sends nothing.
    void pendingServiceInvoices()
    {
        station(facts().merchantCnpj);
        asStaff([&](TfrmManBD &c) {
            fp->dialogs->formHandlers.push_front([](QDialog &) {
                return int(QDialog::Accepted); // first company, as preselected
            });
            fp->dialogs->answers.push_back(MsgButton::Ok); // the count
            yes();
            click(c, "btnConsRPSPend");
            const QStringList t = fp->dialogs->texts();
            QVERIFY2(t.size() >= 3 && t.value(t.size() - 3) == QStringLiteral("2"), qPrintable(t.join('|')));
            const QStringList lines = t.last().split('\r');
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines[0].startsWith("RPS   DATA       CNPJ                EMPRESA"));
            QVERIFY2(lines[1].startsWith("1     "), qPrintable(lines[1]));
            const int before = srv->log().size();
            fp->dialogs->formHandlers.push_front([](QDialog &) { return int(QDialog::Rejected); });
            click(c, "btnConsRPSPend");
            QCOMPARE(srv->log().size(), before);
        });
    }

    // The batch of the first company saved where the user chose, nothing written for the second company (nothing pending there), and
    // the city's return file sent: its invoice number lands on the server.
    void batchFetchedAndReturnSent()
    {
        station(facts().merchantCnpj);
        QTemporaryDir out;
        const QString batchPath = out.filePath("NfsEnviar.txt");
        const QString emptyPath = out.filePath("outra/NfsEnviar.txt");
        const QString returnPath = out.filePath("retorno.txt");
        {
            QFile r(returnPath);
            QVERIFY(r.open(QIODevice::WriteOnly));
            r.write(QStringLiteral("\r\nN|1|21|AA11-BB22|%1\r\n").arg(QDate::currentDate().toString("yyyy-MM-dd")).toLatin1());
        }
        QString reply;
        asStaff([&](TfrmManBD &c) {
            fp->dialogs->formHandlers.push_front([](QDialog &) { return int(QDialog::Accepted); });
            fp->dialogs->fileAnswers.push_back(batchPath);
            click(c, "BtnGerTxt");
            fp->dialogs->formHandlers.push_front([](QDialog &d) {
                zxtest::byName<QAbstractButton>(&d, QStringLiteral("RGTipCanc_1"))->click();
                return int(QDialog::Accepted);
            });
            fp->dialogs->fileAnswers.push_back(emptyPath);
            click(c, "BtnGerTxt");
            QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Não existe RPS pendente para a geração de NF"));
            fp->dialogs->fileAnswers.push_back(returnPath);
            click(c, "BtnEnvRetorno");
            reply = fp->dialogs->lastText();
        });
        QFile batch(batchPath);
        QVERIFY(batch.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(batch.readAll());
        QVERIFY2(text.startsWith("H|004728|") && text.endsWith("\r\n"), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("|%1|89.90|").arg(facts().foodCnpj)), qPrintable(text));
        QVERIFY(!QFile::exists(emptyPath));
        // The last folder chosen is kept, also when nothing was written there.
        QCOMPARE(QDir::fromNativeSeparators(StationSettings().pathRemess()), out.filePath("outra"));
        QVERIFY2(reply.startsWith("SUCESSO: 1 NF-e registrada(s)"), qPrintable(reply));
        QCOMPARE(server("SELECT NOTA_RPS FROM rps WHERE CHAVE_RPS = ?", { 1 }), "21");
    }

    // The merchant's own web user opens the console for its company, but the server
    // refuses every change: each action shows its failure and nothing changes.
    void merchantUserRefused()
    {
        const QString merchant = facts().merchantCnpj;
        station(merchant);
        const auto snapshot = [&]() -> QString {
            const QString db = srv->databasePath();
            return serverColumn(db, "SELECT LOGIN_USUAR || '/' || SENHA_USUAR FROM KV_USUARIO ORDER BY 1")
                + server("SELECT MXPAR_FORNE || '/' || coalesce(ID_ALGOR, '') FROM KV_FORNECEDOR WHERE CNPJ_FORNE = ?",
                    { merchant })
                + serverColumn(db, "SELECT CNPJ_INSTI || SITUA_INSTI FROM KV_INSTITUICAO ORDER BY 1")
                + server("SELECT count(*) FROM KV_NAOBLOQUEAR", {})
                + serverColumn(db, "SELECT CNPJ_INSTI || CPF_FUNCI || DESCR_FUNCI FROM KV_FUNCIONARIO ORDER BY 1");
        };
        const QString before = snapshot();
        QStringList shown;
        console(facts().merchantUser, facts().merchantUserPassword, [&](TfrmManBD &c) {
            click(c, "BtnListar");
            QCOMPARE(in<QTableWidget>(c, "ListaLogin")->rowCount(), 1);
            yes();
            click(c, "BtnZerSenha");
            shown << fp->dialogs->lastText();
            answer("NOVOLOGIN");
            yes();
            click(c, "BtnAltLoginAtual");
            shown << fp->dialogs->lastText();
            answer("5");
            yes();
            click(c, "BtnAltParcel");
            shown << fp->dialogs->lastText();
            click(c, "BtnVerSituac");
            yes();
            click(c, "BtnVerSituac");
            shown << fp->dialogs->lastText();
            in<QLineEdit>(c, "edtArgum")->setText(facts().card.number);
            zxtest::byName<QAbstractButton>(&c, QStringLiteral("rgTpPesq_1"))->click();
            click(c, "BtnExibNome");
            answer("OUTRO NOME");
            yes();
            click(c, "BtnAltNomAtual");
            shown << fp->dialogs->lastText();
            yes();
            click(c, "BtnInserCarenc");
            shown << fp->dialogs->lastText();
        });
        QCOMPARE(shown, (QStringList { "Não houve alteração no login. Verifique...",
                            "Não houve alteração no login. Verifique...",
                            "Não houve alteração na quantidade de parcela. Verifique...",
                            "Não houve alteração no Status. Verifique...",
                            "Não houve alteração no nome. Verifique...",
                            "Não foi gravada a carência do cartão. Verifique..." }));
        QCOMPARE(snapshot(), before);
    }

    // "zentrix NF_TQB": no company choice, only the console, on its invoice page with the
    // integration caption, and the program ends when it closes.
    void nfTqbRunsOnlyTheConsole()
    {
        QString why;
        QVERIFY2(pointStationAt(srv, true, &why), qPrintable(why));
        QVERIFY2(prepareStation(*fp, srv->base(), 1, &why), qPrintable(why));
        dm = std::make_unique<TDM>();
        QString caption, pageShown;
        fp->dialogs->defaultFormHandler = [&](QDialog &d) {
            if (auto *c = qobject_cast<TfrmManBD *>(&d)) {
                d.show();
                caption = c->windowTitle();
                pageShown = in<QTabWidget>(*c, "PageControl1")->currentWidget()->objectName();
            }
            return int(QDialog::Rejected);
        };
        TFrmPrincipal frame(*dm, { "zentrix", "NF_TQB" });
        frame.show();
        QTRY_VERIFY(!frame.isVisible());
        QCOMPARE(caption, QStringLiteral("Integracao com o ADM ZENTrix"));
        QCOMPARE(pageShown, QStringLiteral("TabNotaFiscal"));
        QCOMPARE(fp->dialogs->modalForms.filter("frmManBD").size(), 1);
        QVERIFY(!fp->dialogs->modalForms.contains("FrmInstiVincul"));
    }
};

QTEST_MAIN(TstConsole)
#include "tst_console.moc"
