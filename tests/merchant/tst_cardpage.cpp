// The card page against a fake SOAP server: what a reversal marks for each kind of
// answer, the server date after a failed call, the balance links as the pages change,
// and a reversal whose local store fails.
#include "helper_servicetest.h"

#include "FakePageHost.h"
#include "TestSupport.h"
#include "common/widgets/TInsCarac.h"
#include "localstore/TDM.h"
#include "merchant/CardPage.h"
#include "merchant/SaleJournal.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace zx;
using namespace zxtest;

namespace {

// The operation a request calls (the SOAPAction's last part).
QString operacao(const FakeRequest &r)
{
    QByteArray a = r.header("soapaction");
    a.replace('"', "");
    return QString::fromLatin1(a.mid(a.lastIndexOf('/') + 1));
}

FakeResponse empacotado(const QString &op, const QString &texto)
{
    return FakeSoapServer::soapBase64(op, empacota(texto));
}

FakeResponse umRegistro(const QString &op, const QStringList &campos, const QStringList &valores)
{
    return empacotado(op, QString::fromLatin1(registro(campos, valores)));
}

void tecla(QDialog &d, QWidget *alvo, Qt::Key k)
{
    if (auto *ins = d.findChild<TInsCarac *>())
        (void)QTest::qWaitFor([&] { return !ins->injetando(); }, 1000);
    QTest::keyClick(alvo, k);
    QCoreApplication::processEvents();
}

// The holder presses Enter on the empty password entry (no password yet).
int semSenha(QDialog &d)
{
    (void)QTest::qWaitForWindowActive(&d);
    auto *box = d.findChild<QLineEdit *>("TxtSenha");
    box->setFocus();
    tecla(d, box, Qt::Key_Return);
    return d.result();
}

// A web user typed into the validation dialog.
int usuarioWeb(QDialog &d)
{
    (void)QTest::qWaitForWindowActive(&d);
    d.findChild<QLineEdit *>("edtUsuario")->setText(QStringLiteral("CAIXA"));
    auto *senha = d.findChild<QLineEdit *>("edtSenha");
    senha->setFocus();
    for (Qt::Key k : {Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_8})
        tecla(d, senha, k);
    d.findChild<QPushButton *>("BitBtn1")->click();
    return d.result();
}

// The colour of every wait window as it comes up.
class CoresAguarde : public QObject {
public:
    CoresAguarde() { qApp->installEventFilter(this); }
    ~CoresAguarde() override { qApp->removeEventFilter(this); }
    QList<QColor> cores;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<TFrmAguaLogin *>(watched))
                cores << w->palette().color(QPalette::Window);
        return false;
    }
};

struct Pagina {
    FakeSoapServer server;
    TDM dm;
    Twc wc;
    FakePageHost host;
    std::unique_ptr<CardPage> page;
    Pagina() : host(dm, &wc)
    {
        apontaServidor(server.baseUrl());
        QVERIFY(dm.criaTabelas());
        page = std::make_unique<CardPage>(host);
        host.state().stationCnpj = QStringLiteral("11222333000181");
    }
    QStringList chamadas() const
    {
        QStringList out;
        for (const FakeRequest &r : server.requests)
            out << operacao(r);
        return out;
    }
};

const QStringList kSaldoCampos{"SITUA_CARTA", "LIMIT_FUNCI", "ACUMU_FUNCI", "DESCR_FUNCI", "DEPEN_FUNCI",
                               "DESCR_INSTI", "MENSA_RETOR", "SEGME_FORNE", "PARCE_FORNE", "MUNIC_FORNE"};

} // namespace

class TstCardPage : public QObject {
    Q_OBJECT
private slots:
    // "Mark always" (the pending-sale check) marks the row reversed once the request
    // went through, whatever came back; a request that never reached the server leaves
    // it pending. Without the flag only a reply with "SUCESSO" marks it.
    void reversalMarking_data()
    {
        QTest::addColumn<int>("resposta"); // 0 success, 1 other text, 2 empty, 3 malformed, 4 unreachable
        QTest::addColumn<bool>("marcaSempre");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("mark always, success") << 0 << true << "C";
        QTest::newRow("mark always, other text") << 1 << true << "C";
        QTest::newRow("mark always, empty reply") << 2 << true << "C";
        QTest::newRow("mark always, malformed reply") << 3 << true << "C";
        QTest::newRow("mark always, not reached") << 4 << true << "P";
        QTest::newRow("success") << 0 << false << "C";
        QTest::newRow("other text") << 1 << false << "P";
        QTest::newRow("empty reply") << 2 << false << "P";
    }
    void reversalMarking()
    {
        QFETCH(int, resposta);
        QFETCH(bool, marcaSempre);
        QFETCH(QString, situacao);
        FakePlatform fp;
        TempoCurto curto;
        Pagina p;
        const qint64 n = diario::gravaPendente(p.dm, {"6070001001", "11/12/2026", "10:00:00", "10,00", "0", 1});
        QVERIFY(n > 0);
        switch (resposta) {
        case 0:
            p.server.fallback = umRegistro("CancAutoriz", {"MENSA_RETOR"}, {"Extornada com Sucesso"});
            break;
        case 1:
            p.server.fallback = umRegistro("CancAutoriz", {"MENSA_RETOR"}, {"AUTORIZACAO NAO LOCALIZADA"});
            break;
        case 2:
            p.server.fallback = empacotado("CancAutoriz", QString());
            break;
        case 3:
            p.server.fallback = empacotado("CancAutoriz", QStringLiteral("<DATASET><REGISTRO>"));
            break;
        default:
            apontaServidor(FakeSoapServer::refusedBaseUrl());
            break;
        }
        QString retorno;
        p.page->extornaVenda(*diario::venda(p.dm, n), marcaSempre, retorno, QString(), false);
        QCOMPARE(diario::venda(p.dm, n)->situacao, situacao);
        if (resposta != 4)
            QCOMPARE(p.chamadas(), QStringList{"CancAutoriz"});
    }

    // The pending-sale check's wait window takes the status panel's colour (the service
    // client's wait colour): blue when the window closes from the loyalty page.
    void pendingCheckWaitsInThePanelColour_data()
    {
        QTest::addColumn<QColor>("cor");
        QTest::newRow("loyalty blue") << QColor(Qt::blue);
        QTest::newRow("network green") << QColor(0, 91, 0);
    }
    void pendingCheckWaitsInThePanelColour()
    {
        QFETCH(QColor, cor);
        FakePlatform fp;
        TempoCurto curto;
        Pagina p;
        p.wc.corAguarde = cor;
        const qint64 n = diario::gravaPendente(p.dm, {"6070001001", "11/12/2026", "10:00:00", "10,00", "0", 1});
        p.server.fallback = umRegistro("CancAutoriz", {"MENSA_RETOR"}, {"Extornada com Sucesso"});
        CoresAguarde espiao;
        p.page->verifSolicPend();
        QCOMPARE(diario::venda(p.dm, n)->situacao, QStringLiteral("C"));
        QVERIFY(!espiao.cores.isEmpty());
        QCOMPARE(espiao.cores.first(), cor);
        QVERIFY(!frmAguarde());
    }

    // A failed server-date call counts as date 0: the next sale asks again (and the
    // one after a good answer does not).
    void serverDateAskedAgainAfterFailure()
    {
        FakePlatform fp;
        TempoCurto curto;
        Pagina p;
        p.host.state().segmentCode = 12; // no prompt, no confirmation, no sale sent
        p.host.state().startDate = fp.clock->today();
        p.host.validarButton()->setEnabled(true);
        int debitos = 0;
        p.page->setDebitoMensal([&](const QString &) { ++debitos; });
        const auto vende = [&] {
            p.host.cardNumberField()->setText(QStringLiteral("6070001001"));
            p.page->edtValor()->setText(QStringLiteral("10,00"));
            p.page->BtnValidarClick(PageId::Autorizar);
        };
        p.server.responses.push_back(FakeSoapServer::soapFault(QStringLiteral("fora do ar")));
        p.server.fallback = FakeSoapServer::soapString(
            "getDatHor", QString::fromLatin1(registro({"VERSAO", "DATA", "HORA"},
                                                      {"3.0.1.6", fp.clock->today().toString("dd/MM/yyyy"), "10:00:00"})));
        vende();
        QCOMPARE(p.host.semConexao, 1);
        vende();
        vende();
        QCOMPARE(debitos, 3);
        QCOMPARE(p.chamadas(), (QStringList{"getDatHor", "getDatHor"}));
        QCOMPARE(p.host.semConexao, 1);
        QCOMPARE(p.host.state().startDate, fp.clock->today());
    }

    // After a balance query the page offers "Efetuar venda nesse cartão"; showing
    // "&Autorizar" (by Alt+T or by its tab) takes that back and brings "Consultar dados
    // do cartão" again.
    void balanceLinksFollowThePages_data()
    {
        QTest::addColumn<bool>("altT");
        QTest::newRow("Alt+T") << true;
        QTest::newRow("tab Autorizar") << false;
    }
    void balanceLinksFollowThePages()
    {
        QFETCH(bool, altT);
        FakePlatform fp;
        fp.keys->deliver = true;
        TempoCurto curto;
        Pagina p;
        p.host.validarButton()->setEnabled(true);
        p.host.resize(800, 600);
        p.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.host));
        QApplication::setActiveWindow(&p.host);
        p.server.fallback = umRegistro("getResCart", kSaldoCampos,
                                       {"1", "500,00", "100,00", "ANA", "", "METALURGICA", "", "1", "3", "1"});
        ZX_FIND(QLabel, venda, &p.host, "lblUtilAut");
        ZX_FIND(QLabel, consulta, &p.host, "LblConsDadCart");
        p.host.activatePage(PageId::Saldo);
        QVERIFY(consulta->isVisible());
        p.host.cardNumberField()->setText(QStringLiteral("6070001001"));
        fp.dialogs->formHandlers.push_back(semSenha);
        p.page->BtnValidarClick(PageId::Saldo);
        QCOMPARE(p.chamadas(), QStringList{"getResCart"});
        QVERIFY(venda->isVisible());
        QVERIFY(!consulta->isVisible());

        if (altT)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.host, Qt::Key_T,
                            Qt::AltModifier);
        else
            p.host.activatePage(PageId::Autorizar);
        QCOMPARE(p.host.activeCardPage(), PageId::Autorizar);
        QVERIFY(venda->isHidden());
        QVERIFY(!consulta->isHidden());
        p.host.activatePage(PageId::Saldo);
        QVERIFY(!venda->isVisible());
        QVERIFY(consulta->isVisible());
    }

    // A reversal whose local store fails: PARAMETRO unreadable stops it with the buttons
    // left off (restart needed), as a sale does; an unreadable journal says the reversal
    // failed, sends nothing and gives the buttons back.
    void reversalLocalStoreFailures_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("botoes");
        QTest::addColumn<bool>("aberta"); // the table is still open when its file goes bad
        const QString erroBase = "Erro ao tentar conectar na Base de Dados. Reinicie o aplicativo!!!";
        QTest::newRow("PARAMETRO") << "PARAMETRO" << erroBase << false << false;
        QTest::newRow("PARAMETRO kept open") << "PARAMETRO" << erroBase << false << true;
        QTest::newRow("VENDA") << "VENDA"
                               << "Falha ao tentar extornar. Verifique..." << true << false;
    }
    void reversalLocalStoreFailures()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, mensagem);
        QFETCH(bool, botoes);
        QFETCH(bool, aberta);
        FakePlatform fp;
        TempoCurto curto;
        Pagina p;
        p.host.validarButton()->setEnabled(true);
        p.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.host));
        DbfTable &t = tabela == u"VENDA" ? p.dm.CDSVenda : p.dm.CDSParamet;
        if (aberta)
            QVERIFY(t.openFresh());
        else
            t.close();
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a table");
        f.close();
        p.server.fallback = FakeSoapServer::soapString("getUserOk", "Usuário validado com Sucesso");
        p.host.activatePage(PageId::Extorno);
        p.page->edtAutoriz()->setText(QStringLiteral("000000000042"));
        fp.dialogs->formHandlers.push_back(usuarioWeb);
        p.page->BtnValidarClick(PageId::Extorno);
        QCOMPARE(p.chamadas(), QStringList{"getUserOk"});
        QCOMPARE(fp.dialogs->texts(), QStringList{mensagem});
        QCOMPARE(fp.dialogs->messages.first().icon, MsgIcon::Error);
        QCOMPARE(p.host.validarButton()->isEnabled(), botoes);
        QCOMPARE(p.host.fecharButton()->isEnabled(), botoes);
        QCOMPARE(p.page->edtAutoriz()->isReadOnly(), !botoes);
    }
};

QTEST_MAIN(TstCardPage)
#include "tst_cardpage.moc"
