// The program's window with its business pages composed: what the pages read from the
// window's state and what the service client receives.
#include "TestSupport.h"
#include "helper_shell.h"

#include "config/ConfigPage.h"
#include "shell/PageControl.h"
#include "config/CripLocal.h"
#include "service/Twc.h"
#include "pagekit/ShellHooks.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace zx;
using shelltest::Station;

namespace {
// A merchant station that needs nothing from the server at start.
void offline(Station &st)
{
    st.setCompany(shelltest::kCnpj, "PADARIA CENTRAL");
    st.setKv("CODIGO", "1");
    st.setCfg("CONFIG", "IDMUNIC", cripLocal("3550308"));
}
} // namespace

class TstComposition : public QObject {
    Q_OBJECT
private slots:
    // A numeric argument of "1234" becomes "12,34", the last two digits taken as cents with a
    // comma, and the field is locked. "ABC" leaves the field empty and editable, yet integration
    // mode is still on.
    void integrationValueOnTheSalePage_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("amount") << "1234"
                                << "12,34" << true;
        QTest::newRow("not an amount") << "ABC"
                                       << "" << false;
    }
    void integrationValueOnTheSalePage()
    {
        QFETCH(QString, argument);
        QFETCH(QString, value);
        QFETCH(bool, readOnly);
        Station st;
        offline(st);
        // The integration file lives under the fake root, so the answer written at close can be
        // read back.
        const QString path = st.fp.root() + "/integra.txt";
        st.setCfg("CONFIG", "PATHINTEGRACAO", path);
        // The row's argument reaches the window as its command-line list.
        TFrmPrincipal &f = st.start({ argument }, TFrmPrincipal::defaultComposer());
        QVERIFY(f.startupFinished());
        QVERIFY(f.state().integrationMode);
        ZX_FIND(QLineEdit, valor, &f, "EdtValor");
        QCOMPARE(valor->text(), value);
        QCOMPARE(valor->isReadOnly(), readOnly);
        // Closing the window writes the answer to the integration file.
        f.close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // With no sale authorized, both rows write "2 NAO AUTORIZADA" padded with spaces and
        // ending in CRLF.
        QCOMPARE(
            file.readAll(), QByteArray("2 NAO AUTORIZADA                                \r\n"));
    }

    // What the sale page shows once the window started: "Parc." as PARCELAR says, the
    // fixed monthly value, and a calling program's amount over that value.
    void salePageAtStart_data()
    {
        // PARCELAR "1" enables the installment field and "2" disables it. VALOR_MENSA fills the
        // amount and locks it. A caller's argument replaces that amount, as in the last row, where
        // 1234 wins over 39,90.
        QTest::addColumn<QString>("parcelar");
        QTest::addColumn<QString>("mensal");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("parcEnabled");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("installments on") << "1" << "" << "" << true << "" << false;
        QTest::newRow("installments off") << "2" << "" << "" << false << "" << false;
        QTest::newRow("monthly value") << "2" << "39,90" << "" << false << "39,90" << true;
        QTest::newRow("caller's amount wins") << "1" << "39,90" << "1234" << true << "12,34" << true;
    }
    void salePageAtStart()
    {
        QFETCH(QString, parcelar);
        QFETCH(QString, mensal);
        QFETCH(QString, argument);
        QFETCH(bool, parcEnabled);
        QFETCH(QString, value);
        QFETCH(bool, readOnly);
        Station st;
        offline(st);
        st.setKv("PARCELAR", parcelar);
        // VALOR_MENSA is only written for the rows that give one, so the other rows read it unset.
        if (!mensal.isEmpty())
            st.setCfg("CONFIG", "VALOR_MENSA", mensal);
        st.setCfg("CONFIG", "PATHINTEGRACAO", st.fp.root() + "/integra.txt");
        TFrmPrincipal &f = st.start(argument.isEmpty() ? QStringList() : QStringList { argument },
            TFrmPrincipal::defaultComposer());
        QVERIFY(f.startupFinished());
        ZX_FIND(QLineEdit, parc, &f, "edtQtdParc");
        ZX_FIND(QLabel, lblParc, &f, "lblParc");
        ZX_FIND(QLineEdit, valor, &f, "EdtValor");
        QCOMPARE(parc->isEnabled(), parcEnabled);
        QCOMPARE(lblParc->isEnabled(), parcEnabled);
        // The installment count starts at "1" whether or not the field is enabled.
        QCOMPARE(parc->text(), QStringLiteral("1"));
        QCOMPARE(valor->text(), value);
        QCOMPARE(valor->isReadOnly(), readOnly);
    }

    // Tab from the card field walks the sale as Enter does.
    void tabWalksTheSale_data()
    {
        // Each list is the focus order after each Tab. With installments off, edtQtdParc is
        // skipped.
        QTest::addColumn<QString>("parcelar");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("installments") << "1" << QStringList { "edtQtdParc", "EdtValor", "BtnValidar" };
        QTest::newRow("no installments") << "2" << QStringList { "EdtValor", "BtnValidar" };
    }
    void tabWalksTheSale()
    {
        QFETCH(QString, parcelar);
        QFETCH(QStringList, order);
        Station st;
        offline(st);
        st.setKv("PARCELAR", parcelar);
        TFrmPrincipal &f = st.start({}, TFrmPrincipal::defaultComposer());
        // Key clicks only move focus inside an active window, hence activating it before focusing
        // the card field.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.activatePage(TFrmPrincipal::Page::Autorizar);
        f.cardNumberField()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.cardNumberField());
        QStringList seen;
        // One Tab per expected stop, recording the object name that has focus after each. An empty
        // string is recorded if focus is lost.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(seen, order);
    }

    void serviceClientReceivesTheStation()
    {
        Station st;
        offline(st);
        // Twc::instance() is shared, so cnpjEstac is cleared first to prove the start is what sets
        // it.
        Twc &wc = Twc::instance();
        wc.cnpjEstac.clear();
        TFrmPrincipal &f = st.start({}, TFrmPrincipal::defaultComposer());
        QVERIFY(f.startupFinished());
        QCOMPARE(wc.cnpjEstac, shelltest::kCnpj);
        QCOMPARE(wc.versLocal, QStringLiteral("3.0.1.6"));
        // unidRel is the first character of the fake program folder.
        QCOMPARE(wc.unidRel, QString(st.fp.programFolder().at(0)));
        QCOMPARE(wc.corAguarde, TFrmPrincipal::kCorRede);
        QCOMPARE(wc.nomeEstab, QStringLiteral("PADARIA CENTRAL"));
        QVERIFY(wc.AposCprVers);
    }

    // The trade name saved on the configuration page reaches the service client (report
    // headers) at once and whenever the page is loaded again.
    void savedTradeNameReachesTheServiceClient()
    {
        Station st;
        offline(st);
        Twc &wc = Twc::instance();
        TFrmPrincipal &f = st.start({}, TFrmPrincipal::defaultComposer());
        QCOMPARE(wc.nomeEstab, QStringLiteral("PADARIA CENTRAL"));
        auto *config = f.findChild<ConfigPage *>();
        QVERIFY(config);
        f.activatePage(TFrmPrincipal::Page::Config);
        ZX_FIND(QLineEdit, fantasia, &f, "EdtFantasia");
        fantasia->setText(QStringLiteral("PADARIA NOVA"));
        // gravaConfig(true) returns true on save and passes the trade name to the client at once.
        QVERIFY(config->gravaConfig(true));
        QCOMPARE(wc.nomeEstab, QStringLiteral("PADARIA NOVA"));
        // Cleared, so only reloading the page can restore it.
        wc.nomeEstab.clear();
        f.activatePage(TFrmPrincipal::Page::Autorizar);
        // Leaving and coming back reloads the page, which sets nomeEstab again from the saved
        // value.
        f.activatePage(TFrmPrincipal::Page::Config);
        QCOMPARE(wc.nomeEstab, QStringLiteral("PADARIA NOVA"));
    }

    // The configuration page makes its fields when first shown or asked for; they then
    // hold what the start loaded, with nothing to save, and the company name was there
    // from the start.
    void configFieldsMadeWhenNeeded_data()
    {
        QTest::addColumn<bool>("byShowing");
        QTest::newRow("page shown") << true;
        QTest::newRow("CNPJ asked for") << false;
    }
    void configFieldsMadeWhenNeeded()
    {
        QFETCH(bool, byShowing);
        Station st;
        offline(st);
        TFrmPrincipal &f = st.start({}, TFrmPrincipal::defaultComposer());
        auto *config = f.findChild<ConfigPage *>();
        QVERIFY(config);
        // Right after start the page has no widgets yet, while the window's state already holds
        // the company name.
        QVERIFY(!config->isBuilt());
        QVERIFY(!f.findChild<QLineEdit *>(QStringLiteral("EdtFantasia")));
        QCOMPARE(f.state().companyName, QStringLiteral("PADARIA CENTRAL"));
        // Either showing the page or asking it for cnpjDigitos builds its fields.
        if (byShowing)
            f.activatePage(TFrmPrincipal::Page::Config);
        else
            QCOMPARE(config->cnpjDigitos(), shelltest::kCnpj);
        QVERIFY(config->isBuilt());
        ZX_FIND(QLineEdit, fantasia, &f, "EdtFantasia");
        QCOMPARE(fantasia->text(), QStringLiteral("PADARIA CENTRAL"));
        ZX_FIND(QLineEdit, cnpj, &f, "edtCNPJ");
        // The field may show the CNPJ with punctuation, so only its digits are compared.
        QCOMPARE(cnpj->text().remove(QRegularExpression(QStringLiteral("\\D"))), shelltest::kCnpj);
        ZX_FIND(QPushButton, alterar, &f, "btnAlterar");
        // A disabled button and no pending change show that filling the fields from the start data
        // counts as no edit.
        QVERIFY(!alterar->isEnabled());
        QVERIFY(!config->alteracaoPendente());
    }

    // The pages a station may never open wait for their first showing, then come with
    // their nested pages in the order the window always showed them.
    void pagesNotShownAtStartComeWhenNeeded_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pageControl");
        QTest::addColumn<QStringList>("captions");
        // The second value is the index passed to pageControl. Captions keep their & mnemonics.
        QTest::newRow("employees") << int(TFrmPrincipal::Page::Func) << 4
                                   << QStringList { "M&anutenção do Cartão", "&Relatórios",
                                          "Cartão Alimen&tação" };
        QTest::newRow("loyalty") << int(TFrmPrincipal::Page::CartFidelid) << 5
                                 << QStringList { "M&anutenção Básica do Cartão",
                                        "&Demonstrativo do Grupo", "&Relatórios" };
    }
    void pagesNotShownAtStartComeWhenNeeded()
    {
        QFETCH(int, page);
        QFETCH(int, pageControl);
        QFETCH(QStringList, captions);
        Station st;
        offline(st);
        TFrmPrincipal &f = st.start({}, TFrmPrincipal::defaultComposer());
        QVERIFY(f.startupFinished());
        PageControl *pc = f.pageControl(pageControl);
        // The nested page control has no tabs until the page is built.
        QCOMPARE(pc->count(), 0);
        f.ensurePageBuilt(TFrmPrincipal::Page(page));
        QStringList seen;
        for (int i = 0; i < pc->count(); ++i)
            seen << pc->tabText(i);
        QCOMPARE(seen, captions);
        // A second call adds no tabs, so building twice leaves the same captions.
        f.ensurePageBuilt(TFrmPrincipal::Page(page));
        QCOMPARE(pc->count(), captions.size());
    }

    void pagesJoinTheirSteps()
    {
        Station st;
        // create composes the window without running the start, so these hooks come from
        // composition alone.
        TFrmPrincipal &f = st.create({}, TFrmPrincipal::defaultComposer());
        // The pending-sales hook is registered for both a startup step and a close step, as is the
        // password-queue hook below.
        QCOMPARE(f.hooks().names(StartupStep::PendingSales), QStringList { "verifSolicPend" });
        QCOMPARE(f.hooks().names(CloseStep::PendingSales), QStringList { "verifSolicPend" });
        QCOMPARE(f.hooks().names(StartupStep::ServerRefresh), QStringList { "atualizaParamWeb" });
        QCOMPARE(
            f.hooks().names(StartupStep::CompanyListFetch), QStringList { "buscaListaEmpresas" });
        // The employees page is built when first shown; its password queue is the station's.
        QCOMPARE(f.hooks().names(StartupStep::PasswordQueue), QStringList { "reenviaPendentes" });
        QCOMPARE(f.hooks().names(CloseStep::PasswordQueue), QStringList { "reenviaPendentes" });
        // configHooks is non-null right after composition.
        QVERIFY(f.configHooks());
        // The configuration page's buttons are made with the page.
        f.ensurePageBuilt(TFrmPrincipal::Page::Config);
        // Each button is looked up by object name and must be enabled. The name is the failure
        // message.
        for (const char *b : { "BtnBuscDad", "BtnBxAtual", "btnAltTpSist" }) {
            ZX_FIND(QPushButton, button, &f, QLatin1String(b));
            QVERIFY2(button->isEnabled(), b);
        }
        QVERIFY(f.validarButton()->isEnabled());
    }
};

QTEST_MAIN(TstComposition)
#include "tst_composition.moc"
