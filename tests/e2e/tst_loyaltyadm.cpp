// The loyalty tab and the monthly debit against a live zentrix-server, in the real main
// window: a loyalty card found, blocked, unblocked and reprinted; the wait colour on and
// off the tab; the referral tree's click and Enter rules; the credited-invoices
// statement of a loyalty institution; the subscription assistant of a segment-12 sale
// page, read back on the server.
#include "helper_server.h"
#include "helper_typing.h"

#include "TestSupport.h"

#include "DemoSeed.h"
#include "DemoSeedLoyalty.h"
#include "DocDigits.h"
#include "common/widgets/TFrmTipCancel.h"
#include "institution/ReportsPage.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportDataFile.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "shell/PageControl.h"
#include "shell/TFrmPrincipal.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

// Seeded demo facts, shared by every test, name the cards and companies used below.
const auto &f = server::demoFacts();
const auto &l = server::loyaltyDemoFacts();
// Types the loyalty web user's name and password into the user dialog.
const auto typesLoyaltyUser = webUserTypes(QStringLiteral("ESTRELA"), QStringLiteral("9753"));

// The assistant's dialog: OK on an item, or closed with "&Fechar" (-1).
std::function<int(QDialog &)> assistant(int item)
{
    // Any dialog other than the assistant, identified by its class and title, is rejected. A
    // missing assistant therefore shows up as wrong messages instead of a hang. Any negative item
    // is treated as closing.
    return [item](QDialog &d) {
        auto *form = qobject_cast<TFrmTipCancel *>(&d);
        if (!form || form->windowTitle() != QStringLiteral("Lançamento de Débito Mensal"))
            return int(QDialog::Rejected);
        if (item < 0)
            return int(QDialog::Rejected);
        form->setItemIndex(item);
        return int(QDialog::Accepted);
    };
}

} // namespace

class TstLoyaltyAdm : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrmPrincipal> frame;

    // The real window of a merchant station acting for `cnpj`, at that segment.
    void open(const QString &cnpj, int segment = 1)
    {
        QString why;
        // The next line reads srv->base(), so pointStationAt must leave srv holding a running
        // server.
        QVERIFY2(pointStationAt(srv, true, &why), qPrintable(why));
        QVERIFY2(prepareStation(*fp, srv->base(), segment, &why), qPrintable(why));
        dm = std::make_unique<TDM>();
        // The station acts for that company (its row of PARAMETRO).
        DbfTable &p = dm->CDSParamet;
        p.close();
        QVERIFY(p.open() && p.first() && p.edit() && p.setAsString(QStringLiteral("CNPJ_FORNE"), cnpj)
            && p.post());
        p.close();
        // Clears the singleton's company and web login, so each test logs in again and the queued
        // user handlers are the ones answered.
        Twc::instance().cnpjEstac.clear();
        Twc::instance().limpaLoginWeb();
        frame = std::make_unique<TFrmPrincipal>(*dm, QStringList { QStringLiteral("zentrix") });
        frame->show();
        QTRY_VERIFY(frame->startupFinished());
        QCOMPARE(frame->state().stationCnpj, cnpj);
        QApplication::setActiveWindow(frame.get());
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        // Dialogs from start-up are dropped so the checks see only those from the test itself.
        fp->dialogs->clear();
    }
    template <typename T> T *w(const char *name)
    {
        return zxtest::byName<T>(frame.get(), QLatin1String(name));
    }
    QString value(const QString &sql, const QVariantList &binds = {})
    {
        const QVariant v = serverScalar(srv->databasePath(), sql, binds);
        return v.isValid() ? v.toString() : QStringLiteral("<none>");
    }
    int calls(const QString &operation)
    {
        // Counts log lines that contain the operation. The tests compare this count before and
        // after an action to prove the action sent no request.
        return srv->log().filter(operation).size();
    }
    void showLoyaltyReports()
    {
        frame->activatePage(PageId::CartFidelid);
        // The reports sit on the inner tab TabSheetFid3 of the loyalty page. The outer page is
        // activated first.
        w<PageControl>("PageControl5")->setActivePage(w<QWidget>("TabSheetFid3"));
        QVERIFY(w<QWidget>("TabSheetFid3")->isVisible());
    }
    QString subscription(const QString &card)
    {
        // The state, with a "+" when the subscription was ever stored twice.
        return value("SELECT MIN(A.SITUA_MENSA) || CASE WHEN COUNT(*) > 1 THEN '+' ELSE '' END "
                     "FROM KV_ASSMENSAL A JOIN KV_CARTAO C ON "
                     "C.CPF_FUNCI = A.CPF_FUNCI AND C.CNPJ_INSTI = A.CNPJ_INSTI WHERE "
                     "C.NUMER_CARTA = ? AND A.CNPJ_FORNE = ?",
            { card, l.subscriptionMerchantCnpj });
    }

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime();
        fp->keys->deliver = true;
    }
    void cleanup()
    {
        // Closing the window happens before dm and the server go, since the window uses both.
        if (frame)
            frame->close();
        frame.reset();
        dm.reset();
        srv.reset();
        ServiceSettings::setBaseOverride({});
        // Leaves no company or web login in the singleton for the next test's open.
        Twc::instance().cnpjEstac.clear();
        Twc::instance().limpaLoginWeb();
        fp.reset();
    }

    void maintenanceAndColours()
    {
        open(f.loyaltyCnpj);
        // A QVERIFY that fails inside open only leaves open, so the test has to stop here itself.
        if (QTest::currentTestFailed())
            return;
        // The wait colour follows the active page: blue on the loyalty page and green on the card
        // page. The third switch shows that it is set again on every activation.
        const QColor blue(0, 0, 255), green(0, 91, 0);
        frame->activatePage(PageId::CartFidelid);
        QCOMPARE(Twc::instance().corAguarde, blue);
        frame->activatePage(PageId::Cartao);
        QCOMPARE(Twc::instance().corAguarde, green);
        frame->activatePage(PageId::CartFidelid);
        QCOMPARE(Twc::instance().corAguarde, blue);
        // The demo loyalty merchant has CREDIT on: credit sales can be reported.
        showLoyaltyReports();
        QVERIFY(w<QRadioButton>("RGTpAutFidelid_1")->isEnabled());
        w<PageControl>("PageControl5")->setActivePage(w<QWidget>("TabSheetFid1"));

        // Option 1 searches by card number. No message box afterwards means the card was found.
        w<QRadioButton>("rgTpPesqFid_1")->click();
        w<QLineEdit>("edtArgumFid")->setText(f.cardLoyalty.number);
        w<QPushButton>("BtnListarFid")->click();
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->texts().join('|')));
        QCOMPARE(w<QLineEdit>("edtNomUsFid")->text(), QStringLiteral("VALTER DIAS FONSECA"));
        QCOMPARE(w<QLineEdit>("EdtSituacFid")->text(), QStringLiteral("ATIVO"));
        QCOMPARE(w<QLineEdit>("edtTelefonFid")->text(), QStringLiteral("1138881001"));
        QCOMPARE(w<QLineEdit>("edtLimitFid")->text(), QStringLiteral("200,00"));
        QCOMPARE(w<QLineEdit>("edtNumCartFid")->text(), f.cardLoyalty.number);
        // The reports' CPF field follows the customer just found.
        QCOMPARE(w<QLineEdit>("edtCPFRelFid")->text(), w<QLineEdit>("EdtCPFFidelid")->text());
        // "Dados Cadastrais" opens the shown customer's registration card with its limit.
        QString limit;
        bool sends = false;
        // Records whether the registration card can send and what limit it shows, then rejects it
        // so nothing is saved.
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            if (d.objectName() == u"FrmCadFidelid") {
                sends = d.findChild<QPushButton *>("BtnEnviarDados")->isEnabled();
                limit = d.findChild<QLineEdit *>("EdtLimitMens")->text();
            }
            return int(QDialog::Rejected);
        });
        w<QPushButton>("BtnCadastFid")->click();
        QVERIFY(sends);
        QCOMPARE(limit, QStringLiteral("200,00"));
        // After the lookup of an active card, blocking is offered and unblocking is not.
        QVERIFY(w<QPushButton>("btnBloqTempFid")->isEnabled());
        QVERIFY(!w<QPushButton>("btnDesbCartFid")->isEnabled());
        QVERIFY(w<QPushButton>("BtnCadastFid")->isEnabled());

        // SITUA_CARTA on the server: "3" after the temporary block and "1" after the unblock.
        auto status = [&] {
            return value("SELECT SITUA_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ?", { f.cardLoyalty.number });
        };
        // One login handler is queued for both the block and the unblock that follows.
        fp->dialogs->formHandlers.push_back(typesLoyaltyUser);
        w<QPushButton>("btnBloqTempFid")->click();
        QVERIFY2(fp->dialogs->lastText().contains("SUCESSO"), qPrintable(fp->dialogs->texts().join('|')));
        QCOMPARE(status(), QStringLiteral("3"));
        QCOMPARE(w<QLineEdit>("EdtSituacFid")->text(), QStringLiteral("BLOQUEADO"));
        QVERIFY(w<QPushButton>("btnDesbCartFid")->isEnabled());
        w<QPushButton>("btnDesbCartFid")->click();
        QCOMPARE(status(), QStringLiteral("1"));
        QCOMPARE(w<QLineEdit>("EdtSituacFid")->text(), QStringLiteral("ATIVO"));

        // Yes answers the reprint question. The card's IMPRE_CARTA then reads "2".
        fp->dialogs->answers.push_back(MsgButton::Yes);
        w<QPushButton>("BtnReimpCartaoFid")->click();
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Deseja mesmo solicitar a reemissão do Cartão 607 000 400 1?"));
        QCOMPARE(value("SELECT IMPRE_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ?", { f.cardLoyalty.number }),
            QStringLiteral("2"));
    }

    // A new card at a merchant with neither modality: the registration card is opened
    // after the information box; with CREDIT on it opens straight away.
    void newCardModalities_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("warned");
        // CREDI_FIEL "1" turns credit on. "2" leaves the merchant with neither modality, which
        // brings the information box.
        QTest::newRow("credit on") << "1" << false;
        QTest::newRow("neither modality") << "2" << true;
    }
    void newCardModalities()
    {
        QFETCH(QString, credit);
        QFETCH(bool, warned);
        open(f.loyaltyCnpj);
        if (QTest::currentTestFailed())
            return;
        // The UPDATE returns no row, so a null result means it ran. It changes every row of
        // KV_FORNEFIEL.
        QVERIFY(serverScalar(srv->databasePath(), "UPDATE KV_FORNEFIEL SET CREDI_FIEL = ?", { credit })
                    .isNull());
        QCOMPARE(value("SELECT CREDI_FIEL FROM KV_FORNEFIEL"), credit);
        showLoyaltyReports();
        // The credit-sales report option follows the modality.
        QCOMPARE(w<QRadioButton>("RGTpAutFidelid_1")->isEnabled(), !warned);
        fp->dialogs->clear();
        // Answers the CPF prompt with nine digits plus their check digits.
        fp->dialogs->inputAnswers.push_back(server::cpfWithDigits("591625871"));
        bool sends = !warned;
        // Starts as "unseen", so the empty check at the end passes only if the registration card
        // really opened with an empty limit.
        QString limit = QStringLiteral("unseen");
        auto card = [&](QDialog &d) {
            if (d.objectName() != u"FrmCadFidelid")
                return int(QDialog::Rejected);
            sends = d.findChild<QPushButton *>("BtnEnviarDados")->isEnabled();
            limit = d.findChild<QLineEdit *>("EdtLimitMens")->text();
            return int(QDialog::Rejected);
        };
        fp->dialogs->formHandlers.push_back(card);
        w<QPushButton>("BtnNovoCartao")->click();
        const QStringList texts = fp->dialogs->texts();
        // value(0) is empty when no message was shown, so startsWith is false, as the credit row
        // expects.
        QCOMPARE(texts.value(0).startsWith("Esse estabelecimento não possui essa configuração."), warned);
        QCOMPARE(fp->dialogs->inputPrompts, QStringList { "Cartão Fidelidade: Informe o CPF do cliente:" });
        // The registration card itself opens, read-only when the merchant has no modality.
        QCOMPARE(sends, !warned);
        QVERIFY(limit.isEmpty());
    }

    void referralTree()
    {
        open(f.loyaltyCnpj);
        if (QTest::currentTestFailed())
            return;
        frame->activatePage(PageId::CartFidelid);
        w<PageControl>("PageControl5")->setActivePage(w<QWidget>("TabSheetFid2"));
        auto *tree = w<QTreeWidget>("ListArvore");
        QVERIFY(tree->isVisible());
        // The list button stays disabled until a card number is typed.
        QVERIFY(!w<QPushButton>("BtnListRede")->isEnabled());
        w<QLineEdit>("edtNumCartFid")->setText(QStringLiteral("6070004001"));
        w<QPushButton>("BtnListRede")->click();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("VALTER DIAS FONSECA"));
        // The first fetch lists the root's three direct referrals and selects the root.
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(tree->currentItem(), root);
        QTreeWidgetItem *wanda = root->child(0);
        QCOMPARE(wanda->text(0), QStringLiteral("WANDA PEREIRA LUZ"));
        QCOMPARE(root->child(1)->data(0, Qt::UserRole + 2).toInt(), 1); // no referrals
        // The item is scrolled into view first, so the centre of its rectangle lies in the
        // viewport and the click lands on it.
        auto click = [tree](QTreeWidgetItem *item) {
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        };
        // The root holds 0: clicking it again fetches nothing.
        const int before = calls("getIndicDiret");
        click(root);
        QCOMPARE(calls("getIndicDiret"), before);
        QCOMPARE(root->childCount(), 3);

        // Clicks on levels 1 and 2 fetch their referrals: three under Wanda and two under Zelia.
        click(wanda);
        QCOMPARE(wanda->childCount(), 3);
        QTreeWidgetItem *zelia = wanda->child(2);
        QCOMPARE(zelia->text(0), QStringLiteral("ZELIA ROCHA PRADO"));
        click(zelia);
        QCOMPARE(zelia->childCount(), 2);
        QTreeWidgetItem *beatriz = zelia->child(0);
        QCOMPARE(beatriz->text(0), QStringLiteral("BEATRIZ FARIAS LEME"));
        QCOMPARE(beatriz->data(0, Qt::UserRole + 2).toInt(), 2); // level 3 with referrals
        QCOMPARE(zelia->child(1)->data(0, Qt::UserRole + 2).toInt(), 1);
        // A click never opens level 3; Enter on it does, once.
        const int atLevel3 = calls("getIndicDiret");
        click(beatriz);
        QCOMPARE(beatriz->childCount(), 0);
        QCOMPARE(calls("getIndicDiret"), atLevel3);
        // The wait windows took the activation; the user is back in the window.
        QApplication::setActiveWindow(frame.get());
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        tree->setCurrentItem(beatriz);
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        QTest::keyClick(tree, Qt::Key_Return);
        // Enter fetches level 3 and adds one level-4 child.
        QCOMPARE(beatriz->childCount(), 1);
        QCOMPARE(beatriz->child(0)->text(0), QStringLiteral("DENISE PAIVA CUNHA"));
        QCOMPARE(beatriz->child(0)->data(0, Qt::UserRole + 2).toInt(), 0); // level 4
        // Enter again: the node opened already is not fetched (nor listed) twice.
        const int opened = calls("getIndicDiret");
        QApplication::setActiveWindow(frame.get());
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        tree->setCurrentItem(beatriz);
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(beatriz->childCount(), 1);
        QCOMPARE(calls("getIndicDiret"), opened);
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->texts().join('|')));
    }

    // Option 2 of a loyalty institution's reports: the period asked, the statement
    // printed from the data file whose lines are read back here.
    void creditedInvoices()
    {
        // Opens as the loyalty merchant. The institution type is then set on the state before the
        // reports page is built.
        open(f.loyaltyCnpj);
        if (QTest::currentTestFailed())
            return;
        frame->state().institutionType = QStringLiteral("4");
        // Building the page creates the ReportsPage whose documentHook prints the reports.
        frame->ensurePageBuilt(PageId::Func);
        auto *reports = frame->findChild<ReportsPage *>();
        QVERIFY(reports && reports->documentHook);
        const QDate today = QDate::currentDate();
        // The period dialog gets the ninety days up to today and is accepted.
        fp->dialogs->formHandlers.push_back([today](QDialog &d) {
            d.findChild<QLineEdit *>("edtDataIni")->setText(today.addDays(-90).toString("dd/MM/yyyy"));
            d.findChild<QLineEdit *>("edtDataFin")->setText(today.toString("dd/MM/yyyy"));
            return int(QDialog::Accepted);
        });
        fp->dialogs->formHandlers.push_back(typesLoyaltyUser);
        // Option 2 of the hook prints the credited-invoices statement. The login handler answers
        // the user prompt.
        QVERIFY(reports->documentHook(2, QString(), QString()));
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->texts().join('|')));
        // The statement opens in exactly one preview.
        QCOMPARE(fp->dialogs->modalForms.filter("Preview").size(), 1);
        QFile data(ReportDataFile::defaultPath());
        QVERIFY(data.open(QIODevice::ReadOnly));
        // The data file is read as Latin-1 and split on CRLF, dropping empty lines.
        const QStringList lines = QString::fromLatin1(data.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        // The first line holds the invoice number, the invoice date 84 days ago, the credit date
        // and time 80 days ago, and 1234,50 written with a comma decimal.
        QCOMPARE(lines.first(), QString("000101|" + today.addDays(-84).toString("dd/MM/yyyy") + '|'
                + today.addDays(-80).toString("dd/MM/yyyy") + " 09:12:45|1234,50"));
        QVERIFY(lines.last().endsWith("|99,90"));
    }

    // At a segment-12 station "&Validar" runs the assistant instead of a sale.
    void monthlyDebit()
    {
        // Segment 12 makes "&Validar" open the assistant. Every card is sent with the value 89,90.
        open(l.subscriptionMerchantCnpj, 12);
        if (QTest::currentTestFailed())
            return;
        frame->activatePage(PageId::Autorizar);
        auto validar = [&](const QString &card) {
            w<QLineEdit>("EdtNrCartao")->setText(card);
            w<QLineEdit>("EdtValor")->setText(QStringLiteral("89,90"));
            w<QPushButton>("BtnValidar")->click();
        };
        const QString caio = l.cardNoSubscription;
        QCOMPARE(subscription(caio), QStringLiteral(""));

        // Included: a new row, the first instalment left for next month.
        fp->dialogs->formHandlers.push_back(assistant(0));
        // Yes includes the user and No defers the first instalment, which produces the next-month
        // message.
        fp->dialogs->answers = { MsgButton::Yes, MsgButton::No };
        validar(caio);
        QCOMPARE(fp->dialogs->texts(),
            (QStringList { "Deseja incluir o usuário: CAIO MOURA BRITO\rno convênio com Débito Mensal?",
                "Deseja gerar a primeira parcela agora?", "A mensalidade será cobrada no próximo mês!!!" }));
        QCOMPARE(subscription(caio), QStringLiteral("1"));

        // Closed with "&Fechar": a cancellation, asked first.
        fp->dialogs->clear();
        fp->dialogs->formHandlers.push_back(assistant(-1));
        fp->dialogs->answers = { MsgButton::Yes };
        validar(caio);
        QCOMPARE(fp->dialogs->texts(),
            (QStringList { "Deseja cancelar a assinatura de: CAIO MOURA BRITO\rdo convênio com Débito Mensal?",
                "Assinatura cancelada com sucesso!!!" }));
        QCOMPARE(subscription(caio), QStringLiteral("2"));

        // Back again: the row is switched on, not inserted twice; the first instalment is
        // sold at once, without a password prompt.
        fp->dialogs->clear();
        fp->dialogs->formHandlers.push_back(assistant(0));
        // Yes to both questions: the row is switched back to "1", not "1+", and one sale in
        // situation A is recorded for this merchant.
        fp->dialogs->answers = { MsgButton::Yes, MsgButton::Yes };
        validar(caio);
        QCOMPARE(subscription(caio), QStringLiteral("1"));
        QCOMPARE(serverSales(srv->databasePath(), "A", caio), 1);
        QCOMPARE(value("SELECT FORNE_VENDA FROM KV_VENDA WHERE CARTA_VENDA = ?", { caio }),
            l.subscriptionMerchantCnpj);

        // An active one is not included twice; a cancelled one cannot be cancelled.
        fp->dialogs->clear();
        // Choosing include for an active subscription is refused with a message.
        fp->dialogs->formHandlers.push_back(assistant(0));
        validar(caio);
        QCOMPARE(fp->dialogs->texts(), QStringList { "Já existe um convenio ativo para: CAIO MOURA BRITO!!!" });
        fp->dialogs->clear();
        fp->dialogs->formHandlers.push_back(assistant(-1));
        // Closing the assistant on an already cancelled subscription is refused in the same way.
        validar(l.cardCancelledSubscription);
        QCOMPARE(fp->dialogs->texts(),
            QStringList { "Não foi localizado convenio ativo para: ALICE NOGUEIRA SALES,\rportanto, o "
                          "sistema anulará a solicitação!!!" });
        // "Finalizar o assistente" ends it silently; an unknown card is named.
        fp->dialogs->clear();
        // Item 2 finishes the assistant with no message and leaves the active subscription as it
        // was.
        fp->dialogs->formHandlers.push_back(assistant(2));
        validar(l.cardActiveSubscription);
        QVERIFY(fp->dialogs->messages.isEmpty());
        QCOMPARE(subscription(l.cardActiveSubscription), QStringLiteral("1"));
        fp->dialogs->formHandlers.push_back(assistant(0));
        // A card number with no user is named as unknown.
        validar(QStringLiteral("6070009999"));
        QCOMPARE(fp->dialogs->texts(), QStringList { "Usuário inexistente!!!" });
        // Three rows in all at this merchant, so neither the re-inclusion nor the refused requests
        // added a row.
        QCOMPARE(value("SELECT count(*) FROM KV_ASSMENSAL WHERE CNPJ_FORNE = ?", { l.subscriptionMerchantCnpj }),
            QStringLiteral("3"));
    }
};

// Creates the application and runs each slot between init and cleanup.
QTEST_MAIN(TstLoyaltyAdm)
#include "tst_loyaltyadm.moc"
