// The employee card page against a live zentrix-server: a search, a block and an
// unblock read back on the server, a password set for a card and then checked by a
// sale, and a password queued while the server is down.
#include "helper_server.h"
#include "helper_typing.h"

#include "FakePageHost.h"
#include "TestSupport.h"

#include "DemoSeed.h"
#include "DocDigits.h"
#include "cards/PainelCartao.h"
#include "common/widgets/TFrmTipCancel.h"
#include "common/widgets/TInsCarac.h"
#include "institution/FuncPage.h"
#include "institution/PasswordQueue.h"
#include "institution/ReportsPage.h"
#include "localstore/TDM.h"
#include "merchant/TwcCartao.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "service/TFrmEnvUser.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

QString serverValue(const QString &dbPath, const QString &sql, const QString &bind)
{
    const QVariant v = serverScalar(dbPath, sql, { bind });
    return v.isValid() ? v.toString() : QStringLiteral("<none>");
}

// The institution's web user.
const auto typesWebUser = webUserTypes(server::demoFacts().institutionUser,
                                       server::demoFacts().institutionUserPassword);

// Builds a dialog handler that types `digits` into the card's password form. Tests queue one per
// form they expect: passwordThenSale queues two for a password that is accepted, and only one for
// the weak password, which is refused after the first form.
std::function<int(QDialog &)> typesPassword(const QString &digits)
{
    return holderTypesPassword(digits);
}

} // namespace

// Each test calls open() to build the institution's employee page and drive its widgets by object
// name. It then reads the outcome back from the server's database through status() or serverValue.
// init() and cleanup() give every test a fresh fake platform. They also clear the Twc singleton's
// company and web login, so a web user cached by one test never reaches the next.
class TstEmployerCard : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    // Filled by pointStationAt in open(). passwordQueuedWhileDown replaces it midway with a
    // freshly started server.
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<zxtest::FakePageHost> host;
    // Owned by host through the Qt parent passed to FuncPage, so it is never deleted here.
    FuncPage *page = nullptr;

    // The Twc singleton is given the payroll company and a cleared web login before the host is
    // built around it. FuncPage::registraPassos registers startup steps on the host's hooks, and
    // passwordQueuedWhileDown later runs them. The window is made active so that key clicks such
    // as Ctrl+A reach it. withServer false is the path passwordQueuedWhileDown uses for a server
    // that is down.
    void open(bool withServer = true)
    {
        const auto &f = server::demoFacts();
        QString why;
        QVERIFY2(pointStationAt(srv, withServer, &why), qPrintable(why));
        dm = std::make_unique<TDM>();
        QVERIFY(dm->criaTabelas());
        Twc::instance().cnpjEstac = f.payrollCnpj;
        Twc::instance().limpaLoginWeb();
        host = std::make_unique<zxtest::FakePageHost>(*dm, &Twc::instance());
        host->state().stationCnpj = f.payrollCnpj;
        host->state().stationKind = 2;
        host->state().institutionType = QStringLiteral("2");
        page = new FuncPage(*host, host.get());
        FuncPage::registraPassos(*host);
        new ReportsPage(*host, host.get());
        host->activatePage(PageId::Func);
        host->show();
        QApplication::setActiveWindow(host.get());
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }
    template <typename T> T *w(const char *name) { return zxtest::byName<T>(host.get(), QLatin1String(name)); }
    // The radio button is clicked before the argument is typed and BtnListar pressed. In this
    // file, kind 0 searches by CPF and kind 1 by card number.
    void search(int kind, const QString &argument)
    {
        w<QAbstractButton>(qPrintable(QStringLiteral("rgTpPesq%1").arg(kind)))->click();
        w<QLineEdit>("edtArgum")->setText(argument);
        w<QPushButton>("BtnListar")->click();
    }
    // On the server, "1" pairs with ATIVO, "3" with BLOQUEADO and "2" with CANCELADO, as the tests
    // below check against the page.
    QString status(const QString &card)
    {
        return serverValue(srv->databasePath(), "SELECT SITUA_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ?", card);
    }

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime();
        fp->keys->deliver = true;
    }
    // host goes before dm because the host was built holding a reference to *dm. fp goes last,
    // after everything that may still use the fake platform.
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

    void searchBlockUnblock()
    {
        open();
        const auto &f = server::demoFacts();
        // By card number.
        search(1, QStringLiteral("6070001001"));
        QCOMPARE(w<QLineEdit>("edtNomUsCad")->text(), QStringLiteral("ANA PAULA FERREIRA"));
        // The ten card digits are shown in groups of three, three, three and one.
        QCOMPARE(w<QLineEdit>("edtCartaoCad")->text(), QStringLiteral("607 000 100 1"));
        QCOMPARE(w<QLineEdit>("edtSituacCad")->text(), QStringLiteral("ATIVO"));
        QCOMPARE(w<QLineEdit>("edtLimitCad")->text(), QStringLiteral("1.500,00"));
        QCOMPARE(w<QLineEdit>("edtAjudCustCad")->text(), QStringLiteral("150,00"));
        // An eleven-digit mobile is shown whole.
        const QString cpfAna = server::cpfWithDigits("318554217");
        // Punctuation is stripped so that only the digits are compared. The seed's mobile is "119"
        // followed by eight digits of the CPF, eleven in all.
        QCOMPARE(w<QLineEdit>("edtTelefonCad")->text().remove(QRegularExpression("[^0-9]")),
                 "119" + cpfAna.mid(1, 8));
        QVERIFY(w<QPushButton>("btnBloqTemp")->isEnabled());
        QVERIFY(!w<QPushButton>("btnDesbCart")->isEnabled());
        QVERIFY(w<QPushButton>("BtnGerarSenha")->isEnabled());
        // The search itself shows no message box.
        QVERIFY(fp->dialogs->messages.isEmpty());

        // Block: confirmed, web user asked once, read back on the server.
        fp->dialogs->formHandlers.push_back(typesWebUser);
        w<QPushButton>("btnBloqTemp")->click();
        QVERIFY2(fp->dialogs->texts().contains("Deseja mesmo bloquear o cartão?"), qPrintable(fp->dialogs->texts().join('|')));
        QVERIFY2(fp->dialogs->lastText().contains("SUCESSO"), qPrintable(fp->dialogs->lastText()));
        // The server now holds "3" for the card, which the page shows as BLOQUEADO.
        QCOMPARE(status(f.card.number), QStringLiteral("3"));
        QCOMPARE(w<QLineEdit>("edtSituacCad")->text(), QStringLiteral("BLOQUEADO"));
        QVERIFY(!w<QPushButton>("btnBloqTemp")->isEnabled());
        QVERIFY(w<QPushButton>("btnDesbCart")->isEnabled());

        // Unblock with the cached web user: no second prompt.
        fp->dialogs->clear();
        w<QPushButton>("btnDesbCart")->click();
        QVERIFY2(fp->dialogs->lastText().contains("SUCESSO"), qPrintable(fp->dialogs->lastText()));
        // No modal form at all: the web user typed for the block is still cached in Twc, and
        // clear() emptied the list of forms shown so far.
        QVERIFY(fp->dialogs->modalForms.isEmpty());
        QCOMPARE(status(f.card.number), QStringLiteral("1"));
        QCOMPARE(w<QLineEdit>("edtSituacCad")->text(), QStringLiteral("ATIVO"));

        // The cancelled card of an employee by CPF typed with its marks, and nothing found.
        fp->dialogs->clear();
        search(0, server::cpfWithDigits("734102695"));
        QCOMPARE(w<QLineEdit>("edtSituacCad")->text(), QStringLiteral("CANCELADO"));
        // A cancelled card still allows an instalment advance but no new password.
        QVERIFY(w<QPushButton>("BtnSolAntecParc")->isEnabled());
        QVERIFY(!w<QPushButton>("BtnGerarSenha")->isEnabled());
        // A search that finds nothing empties the card field and disables password generation
        // again.
        search(2, QStringLiteral("9999"));
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Nenhum cartão foi encontrado com esse argumento!!!"));
        QVERIFY(w<QLineEdit>("edtCartaoCad")->text().isEmpty());
        QVERIFY(!w<QPushButton>("BtnGerarSenha")->isEnabled());
    }

    void saveReachesTheServer()
    {
        open();
        const auto &f = server::demoFacts();
        const QString cpf = server::cpfWithDigits("318554217");
        search(1, f.card.number);
        w<QLineEdit>("edtDepCad")->setText(QStringLiteral("JOÃO FERREIRA"));
        // Typed without decimals; the server stores 200000 and the page shows "2.000,00".
        w<QLineEdit>("edtLimitCad")->setText(QStringLiteral("2000"));
        w<QLineEdit>("edtTelefonCad")->setText(QStringLiteral("11988887777"));
        QVERIFY(w<QPushButton>("btnSalvAltCad")->isEnabled());
        fp->dialogs->formHandlers.push_back(typesWebUser);
        w<QPushButton>("btnSalvAltCad")->click();
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->texts().join('|')));
        auto value = [&](const char *sql) { return serverValue(srv->databasePath(), sql, cpf); };
        // The accent in "JOÃO" is dropped on its way to the server.
        QCOMPARE(value("SELECT DEPEN_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?"), QStringLiteral("JOAO FERREIRA"));
        QCOMPARE(value("SELECT LIMIT_CARTA FROM KV_CARTAO WHERE CPF_FUNCI = ?"), QStringLiteral("200000"));
        QCOMPARE(value("SELECT CELUL_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?"), QStringLiteral("11988887777"));
        QCOMPARE(w<QLineEdit>("edtLimitCad")->text(), QStringLiteral("2.000,00"));
        QCOMPARE(w<QLineEdit>("edtSaldCad")->text(), QStringLiteral("1.699,70")); // 300,30 already used
        // Save is disabled again once the saved values are on screen, until the next edit.
        QVERIFY(!w<QPushButton>("btnSalvAltCad")->isEnabled());
        // A limit above the institution's maximum is refused; undo puts the saved values back.
        w<QLineEdit>("edtLimitCad")->setText(QStringLiteral("5000"));
        w<QPushButton>("btnCancAltCad")->click();
        QCOMPARE(w<QLineEdit>("edtLimitCad")->text(), QStringLiteral("2.000,00"));
    }

    // The assistant's three options, each read back on the server.
    void cancellationAssistant_data()
    {
        // Each row cancels its own demo card, so no two options act on the same card.
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("card");
        QTest::newRow("dismissal") << 0 << "6070001007";
        QTest::newRow("cancel and request a new card") << 1 << "6070001009";
        QTest::newRow("cancel only") << 2 << "6070001010";
    }
    void cancellationAssistant()
    {
        QFETCH(int, option);
        QFETCH(QString, card);
        open();
        search(1, card);
        // Only the digits of the shown CPF are kept, to match CPF_FUNCI on the server.
        const QString cpf = w<QLineEdit>("edtCPFCad")->text().remove(QRegularExpression("[^0-9]"));
        auto cards = [&] {
            return serverValue(srv->databasePath(),
                               "SELECT count(*) FROM KV_CARTAO WHERE CPF_FUNCI = ? AND SITUA_CARTA = '1'", cpf);
        };
        QCOMPARE(cards(), QStringLiteral("1"));
        // Handlers run in the order they are queued, so the assistant comes first and the web user
        // second. Any form with a different caption, compared as spelled, is rejected.
        fp->dialogs->formHandlers.push_back([option](QDialog &d) {
            auto *f = qobject_cast<TFrmTipCancel *>(&d);
            Q_ASSERT(f);
            if (f->windowTitle() != QStringLiteral("Assitente de cancelamento de cartão"))
                return int(QDialog::Rejected);
            f->setItemIndex(option);
            return int(QDialog::Accepted);
        });
        fp->dialogs->formHandlers.push_back(typesWebUser);
        w<QPushButton>("BtnCancEDemit")->click();
        QCOMPARE(status(card), QStringLiteral("2"));
        QCOMPARE(w<QLineEdit>("edtSituacCad")->text(), QStringLiteral("CANCELADO"));
        const QStringList texts = fp->dialogs->texts();
        QVERIFY2(texts.last().contains("SUCESSO"), qPrintable(texts.join('|')));
        // Only the dismissal reply mentions "TRAZIDAS PARA HOJE".
        QCOMPARE(texts.last().contains("TRAZIDAS PARA HOJE"), option == 0);
        // The dismissal prints the cancellation term after it (the web user is reused).
        QCOMPARE(fp->dialogs->modalForms.filter("Preview").size(), option == 0 ? 1 : 0);
        // Only the "new card" option issues one: the employee has an active card again.
        QCOMPARE(cards(), option == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        if (option == 1) {
            // The card-inclusion reply is the second-to-last text, just before the final success
            // message.
            QVERIFY2(texts.value(texts.size() - 2).contains("CARTAO(OES) INCLUIDO(S)"), qPrintable(texts.join('|')));
            // The new card is what the next search shows.
            search(0, cpf);
            QCOMPARE(w<QLineEdit>("edtSituacCad")->text(), QStringLiteral("ATIVO"));
            // Spaces are removed because the card is shown in groups, as in "607 000 100 1".
            QVERIFY(w<QLineEdit>("edtCartaoCad")->text().remove(' ') != card);
        }
    }

    void accumulatedValueOnCtrlA()
    {
        open();
        const auto &f = server::demoFacts();
        search(1, f.card.number);
        // The wait window of the search took the activation; the user is back on the page.
        QApplication::setActiveWindow(host.get());
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        w<QLineEdit>("edtArgum")->setFocus();
        // QTRY waits because focus may only move once the event loop runs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w<QLineEdit>("edtArgum")));
        QVERIFY(w<QWidget>("TabSheet3")->isVisible());
        QTest::keyClick(w<QLineEdit>("edtArgum"), Qt::Key_A, Qt::ControlModifier);
        // 300,30 is the value already used on the card, the same amount saveReachesTheServer sees
        // as 2.000,00 limit minus 1.699,70 balance.
        QVERIFY2(fp->dialogs->lastText().contains("VALOR ACUMULADO DO CARTAO 6070001001 RECALCULADO: 300,30"),
                 qPrintable(fp->dialogs->texts().join('|')));
    }

    void passwordThenSale()
    {
        open();
        const auto &f = server::demoFacts();
        search(1, f.card.number);
        // The password is typed into both queued password forms, and then the web user is asked
        // for.
        fp->dialogs->formHandlers.push_back(typesPassword(QStringLiteral("583920")));
        fp->dialogs->formHandlers.push_back(typesPassword(QStringLiteral("583920")));
        fp->dialogs->formHandlers.push_back(typesWebUser);
        w<QPushButton>("BtnGerarSenha")->click();
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Informação enviada com sucesso!!!"));
        // An empty local queue confirms the password went straight to the server.
        QCOMPARE(PasswordQueue(dm->CDSIDEnviar).pendentes().size(), 0);

        // The next sale with that card checks the new password.
        Twc &wc = Twc::instance();
        // The sales are made as the merchant's station; the page's company is restored further on.
        wc.cnpjEstac = f.merchantCnpj;
        QString reply;
        // The card's old password is now refused.
        QVERIFY(getVenda(wc, wc.getIDWebMD5(), f.card.password, reply, "0", 1, Money::fromUnits(10), f.card.number));
        QVERIFY2(reply.contains("SENHA INVALIDA"), qPrintable(reply));
        QVERIFY(getVenda(wc, wc.getIDWebMD5(), QStringLiteral("583920"), reply, "0", 1, Money::fromUnits(10),
                         f.card.number));
        QVERIFY2(reply.contains("AUTORIZACAO CONCEDIDA"), qPrintable(reply));

        // A weak one is refused before anything is sent.
        wc.cnpjEstac = f.payrollCnpj;
        fp->dialogs->clear();
        fp->dialogs->formHandlers.push_back(typesPassword(QStringLiteral("777777")));
        w<QPushButton>("BtnGerarSenha")->click();
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Para aumentar a segurança, a SENHA nao pode ser óbvia!!!"));
        // Only the password form was shown: the web user form was never reached, so nothing was
        // sent.
        QCOMPARE(fp->dialogs->modalForms.size(), 1);
    }

    void passwordQueuedWhileDown()
    {
        open(false);
        // The panel as a search would leave it (the server is down).
        w<QLineEdit>("edtCPFCad")->setText(server::cpfWithDigits("318554217"));
        w<QLineEdit>("edtCartaoCad")->setText(QStringLiteral("607 000 100 1"));
        // The card situation is set to "1" directly, since no search can run without a server.
        PainelCartao::compartilhado().mostraSituacao(QStringLiteral("1"));
        fp->dialogs->formHandlers.push_back(typesPassword(QStringLiteral("583920")));
        fp->dialogs->formHandlers.push_back(typesPassword(QStringLiteral("583920")));
        fp->dialogs->formHandlers.push_back(typesWebUser);
        w<QPushButton>("BtnGerarSenha")->click();
        QCOMPARE(fp->dialogs->lastText(),
                 QStringLiteral("As informações não foram enviadas. Ficarão pendentes para posterior envio!!!"));
        // The failed send leaves exactly one entry in the local queue.
        QCOMPARE(PasswordQueue(dm->CDSIDEnviar).pendentes().size(), 1);

        // The next start, with the server up, sends it and empties the queue.
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why), qPrintable(why));
        // Services are pointed at the new server's base before the startup step runs.
        ServiceSettings::setBaseOverride(srv->base());
        fp->dialogs->clear();
        // The Yes answers the question about pending sends; the web user form follows.
        fp->dialogs->answers.push_back(MsgButton::Yes);
        fp->dialogs->formHandlers.push_back(typesWebUser);
        // Runs only the password-queue step that FuncPage::registraPassos registered in open().
        host->hooks().run(StartupStep::PasswordQueue);
        QCOMPARE(fp->dialogs->texts().first(), QStringLiteral("Existe envio para a web pendente. Deseja efetuar agora?"));
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Informação enviada com sucesso!!!"));
        QCOMPARE(PasswordQueue(dm->CDSIDEnviar).pendentes().size(), 0);
        // The server keeps a "PBKDF2$"-prefixed value rather than the typed digits.
        QVERIFY(serverValue(srv->databasePath(), "SELECT SENHA_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?",
                            server::cpfWithDigits("318554217"))
                    .startsWith("PBKDF2$"));
    }
};

// QTEST_MAIN runs every private slot in turn, with init() before it and cleanup() after it.
QTEST_MAIN(TstEmployerCard)
#include "tst_employercard.moc"
