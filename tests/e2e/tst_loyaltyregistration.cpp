// The loyalty registration cards against a live zentrix-server: a new customer gets a
// loyalty card and a complementary record; a known customer's changes, and only those,
// reach the server; the credit and required-field refusals send nothing; the adhesion
// term prints two copies; the partner organisation's station opens its own card.
#include "helper_server.h"
#include "helper_typing.h"

#include "FakePageHost.h"
#include "TestSupport.h"

#include "DemoSeed.h"
#include "DemoSeedLoyaltyCustomers.h"
#include "DocDigits.h"
#include "localstore/TDM.h"
#include "loyalty/LoyaltyRegistration.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportPreview.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

using Campos = QList<QPair<QString, QString>>;

// Sets the text of each named line edit in the dialog. A name with no QLineEdit fails through
// QVERIFY2, which returns only from this helper, so the fields after it in the list stay
// untouched.
void preenche(QDialog &d, const Campos &campos)
{
    for (const auto &[nome, valor] : campos) {
        auto *e = d.findChild<QLineEdit *>(nome);
        QVERIFY2(e, qPrintable(nome));
        e->setText(valor);
    }
}

QString texto(QDialog &d, const char *nome)
{
    if (auto *e = d.findChild<QLineEdit *>(QLatin1String(nome)))
        return e->text();
    if (auto *l = d.findChild<QLabel *>(QLatin1String(nome)))
        return l->text();
    return QStringLiteral("<none>");
}

// A new customer of the loyalty merchant, approved at the highest limit and day 25.
Campos novoCliente()
{
    // The limit "200,00" reaches the server in cents (20000) and the income "2.500,00" as 250000,
    // as newCustomerRegistered checks. The due day 25 and the limit are inside the bounds that
    // refusals probes, where day 30 and 200,01 are refused.
    return {{"edtNome", "MARCOS VINICIUS TEIXEIRA"},
            {"edtDtNascCad", "21/04/1990"},
            {"edtLograrTit", "RUA DOS PINHEIROS"},
            {"edtNumerTit", "77"},
            {"EdtBairroTit", "PINHEIROS"},
            {"EdtCidadTit", "SAO PAULO"},
            {"edtEstadTit", "SP"},
            {"EdtCepTit", "05422000"},
            {"edtFone1Tit", "1130314455"},
            {"EdtCelTit", "11987651234"},
            {"EdtEmailTit", "marcos@email.com.br"},
            {"EdtNomConj", "LUANA TEIXEIRA"},
            {"EdtDtAdmiss", "02/01/2020"},
            {"EdtRenda", "2.500,00"},
            {"EdtLimitMens", "200,00"},
            {"EdtVencMens", "25"},
            {"EdtCPFPAtr", "6070004001"}};
}

} // namespace

// Each test builds its own host over a fresh TDM. The Twc singleton and the fake platform are
// shared state that init and cleanup reset, so a test never sees an earlier test's station CNPJ or
// web login.
class TstLoyaltyRegistration : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    // Handed to pointStationAt in open and destroyed in cleanup before the settings override is
    // cleared.
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<zxtest::FakePageHost> host;
    // Filled by each test before the card opens. The message hook installed by open looks answers
    // up here by exact text, including the "\r" line breaks inside a question.
    QHash<QString, MsgButton> respostas; // answer to a question, by its text

    // Must run before ficha. It points the station at the server, creates the local tables, sets
    // the station CNPJ on both the Twc singleton and the host state, and installs the message
    // hook. Any failure stops the test, with the reason in why.
    void open(const QString &cnpj)
    {
        QString why;
        QVERIFY2(pointStationAt(srv, true, &why), qPrintable(why));
        dm = std::make_unique<TDM>();
        QVERIFY(dm->criaTabelas());
        Twc::instance().cnpjEstac = cnpj;
        Twc::instance().nomeEstab = QStringLiteral("AUTO POSTO ESTRELA LTDA");
        // Clearing the web login makes a sending ask for the web user again instead of reusing one
        // cached by an earlier test.
        Twc::instance().limpaLoginWeb();
        host = std::make_unique<zxtest::FakePageHost>(*dm, &Twc::instance());
        host->state().stationCnpj = cnpj;
        host->state().stationKind = 1;
        // When a shown message's text is in respostas, its answer is pushed to the front of
        // answers, so it is consumed ahead of anything already queued. Messages not in respostas
        // leave the queue as it is.
        fp->dialogs->onMessage = [this](const ShownMessage &m) {
            if (respostas.contains(m.text))
                fp->dialogs->answers.push_front(respostas.value(m.text));
        };
    }
    QString sql(const QString &text, const QStringList &binds)
    {
        QVariantList values;
        for (const QString &b : binds)
            values << b;
        const QVariant v = serverScalar(srv->databasePath(), text, values);
        return v.isValid() ? v.toString() : QStringLiteral("<none>");
    }
    // The column is concatenated into the SQL, so callers may pass an expression such as an || '|'
    // join, as partnerForm does; only the CPF is bound.
    QString dadComp(const QString &column, const QString &cpf)
    {
        return sql("SELECT " + column + " FROM KV_DADCOMP WHERE CPF_COMPL = ?", {cpf});
    }
    // Runs the card of the CPF; `dentro` acts on it while it is shown.
    void ficha(const QString &cpf, const std::function<void(QDialog &)> &dentro,
               const AberturaFicha &abertura = {})
    {
        // The handler captures dentro by reference, so it is valid only while abreFichaCadastral
        // runs; the card has to be shown within that call. Returning Rejected closes the card once
        // dentro has finished.
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            dentro(d);
            return int(QDialog::Rejected);
        });
        abreFichaCadastral(*host, cpf, abertura);
    }

private slots:
    void init()
    {
        // A new fake platform per test, so queued answers, form handlers and recorded messages
        // start empty.
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime();
        respostas.clear();
    }
    void cleanup()
    {
        // The host was built over *dm, so it goes first. The fake platform goes last, after
        // everything that was built on it.
        host.reset();
        dm.reset();
        srv.reset();
        // Clears the base address override so the next test starts without one.
        ServiceSettings::setBaseOverride({});
        Twc::instance().cnpjEstac.clear();
        Twc::instance().nomeEstab.clear();
        Twc::instance().limpaLoginWeb();
        fp.reset();
    }

    // A new customer, approved by a web user, referred by a demo card: the card is
    // issued on the server, the complementary record stored with digits for phones and
    // CEP and slashes for dates, the birth date and mobile written to the customer, and
    // the adhesion term printed in two copies.
    void newCustomerRegistered()
    {
        const auto &f = server::demoFacts();
        open(f.loyaltyCnpj);
        const QString cpf = server::cpfWithDigits("246813579");
        const QString padrinho = server::cpfWithDigits("267392548");
        // The three questions the card asks on a successful sending of a new customer, all
        // answered Yes: the referral confirmation, showing the card number, and printing the term.
        respostas.insert("Confirma o cadastramento do usuário indicado por:\rVALTER DIAS FONSECA?", MsgButton::Yes);
        respostas.insert("Cartão incluído com sucesso. Deseja exibir o número agora?", MsgButton::Yes);
        respostas.insert("Deseja imprimir o termo de adesão agora?", MsgButton::Yes);
        QStringList antes, depois;
        ReportDocument termo;
        ficha(cpf, [&](QDialog &d) {
            // Captured before anything is typed: the sponsor label still shows its caption, the
            // CPF field holds the formatted CPF, and the print button is disabled ("0").
            antes << texto(d, "LblCNPJPatr") << texto(d, "edtCPFCad")
                  << QString::number(d.findChild<QPushButton *>("BtnImpContr")->isEnabled());
            preenche(d, novoCliente());
            // A second phone typed with eleven digits keeps them all.
            QTest::keyClicks(d.findChild<QLineEdit *>("edtFone2Tit"), "11912345678");
            // Marks the credit as approved. CREID_COMPL is later expected as "1".
            d.findChild<QRadioButton *>("RGCredAprov_0")->click();
            // Handlers are consumed in order. The web-user prompt raised by the sending comes
            // first. The report preview comes next; its document is copied into termo before the
            // preview is rejected.
            fp->dialogs->formHandlers.push_back(webUserTypes("ESTRELA", "9753"));
            fp->dialogs->formHandlers.push_back([&](QDialog &p) {
                termo = static_cast<ReportPreview &>(p).document();
                return int(QDialog::Rejected);
            });
            d.findChild<QPushButton *>("BtnEnviarDados")->click();
            depois << texto(d, "LblCNPJPatr")
                   << QString::number(d.findChild<QPushButton *>("BtnImpContr")->isEnabled());
        });
        // The CPF is shown with points and a dash. Its two check digits are taken from cpf's last
        // two characters, so they need not be written out.
        QCOMPARE(antes, (QStringList{"Código do Patrocinador:", "246.813.579-" + cpf.right(2), "0"}));
        const QStringList texts = fp->dialogs->texts();
        const QString numero = sql("SELECT NUMER_CARTA FROM KV_CARTAO WHERE CPF_FUNCI = ? AND CNPJ_INSTI = ? "
                                   "AND TIPO_CARTA = '3' AND SITUA_CARTA = '1'",
                                   {cpf, f.loyaltyCnpj});
        QVERIFY2(numero != u"<none>", qPrintable(texts.join('|')));
        // The message prints the number as an integer, so numero.toLongLong() drops any leading
        // zeros the stored NUMER_CARTA may carry before the texts are compared.
        QVERIFY2(texts.contains("Código do usuário: " + QString::number(numero.toLongLong())),
                 qPrintable(texts.join('|')));
        // After sending, the label shows the sponsor's formatted CPF and name, and the print
        // button is enabled ("1").
        QCOMPARE(depois, (QStringList{"CPF/CNPJ 267.392.548-" + padrinho.right(2) + " VALTER DIAS FONSECA", "1"}));
        QCOMPARE(sql("SELECT LIMIT_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ?", {numero}), QStringLiteral("20000"));
        QCOMPARE(sql("SELECT DESCR_FUNCI || '|' || NASCI_FUNCI || '|' || CELUL_FUNCI FROM KV_FUNCIONARIO "
                     "WHERE CPF_FUNCI = ? AND CNPJ_INSTI = ?",
                     {cpf, f.loyaltyCnpj}),
                 QStringLiteral("MARCOS VINICIUS TEIXEIRA|1990-04-21|11987651234"));
        // Pairs of column and expected value. Dates typed as dd/MM/yyyy come back as yyyy-MM-dd
        // (02/01/2020 gives 2020-01-02), money in cents (2.500,00 gives 250000), and DTNAS_CONJU
        // is empty because no spouse birth date was typed.
        const QStringList esperado{"CPFID_COMPL", padrinho, "ENDER_CEP", "05422000", "FONE1_COMPL", "1130314455", "FONE2_COMPL", "11912345678",
                                   "EMAIL_TITUL", "marcos@email.com.br", "ADMIS_COMPL", "2020-01-02",
                                   "DTNAS_CONJU", "", "RENDA_COMPL", "250000", "DIAVC_COMPL", "25",
                                   "CREID_COMPL", "1", "CNPJ3_REFER", "2009-05-17", "CNPJ_COMPL", f.loyaltyCnpj};
        // Comparing "column=value" strings puts the failing column's name into the test log.
        for (int i = 0; i < esperado.size(); i += 2)
            QCOMPARE(esperado[i] + '=' + dadComp(esperado[i], cpf), esperado[i] + '=' + esperado[i + 1]);

        // The term: two copies of the customer's data, the contract being the new card.
        QCOMPARE(termo.pageCount(), 2);
        // Page index 1 is the second copy, so the name is checked on the copy that the page-0
        // checks do not cover.
        QCOMPARE(termo.textOf("Cliente", 1), QStringLiteral("MARCOS VINICIUS TEIXEIRA"));
        QCOMPARE(termo.textOf("Contrato", 0), numero);
        QCOMPARE(termo.textOf("Limite", 0), QStringLiteral("200,00"));
        QVERIFY(termo.textOf("lblLocalData").startsWith("SAO PAULO, "));
        // rel.txt in the program folder holds one line per copy of the term. The first two lines
        // must match, and each begins with the establishment name set in open followed by its CNPJ
        // with punctuation.
        QFile rel(QDir(fp->programFolder()).filePath("rel.txt"));
        QVERIFY(rel.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = rel.readAll().split('\n');
        QVERIFY(linhas.size() >= 2);
        QCOMPARE(linhas[0].trimmed(), linhas[1].trimmed());
        QVERIFY(linhas[0].startsWith("AUTO POSTO ESTRELA LTDA|71.826.504/0001-"));
    }

    // A known customer: what was changed goes to the server, what the server changed
    // meanwhile is not overwritten, and a second sending sends only new changes.
    void knownCustomerSendsOnlyChanges()
    {
        const auto &f = server::demoFacts();
        open(f.loyaltyCnpj);
        const QString cpf = server::cpfWithDigits("581726394");
        const QString padrinho = server::cpfWithDigits("267392548");
        // The only question asked when a known customer's changes are sent; it is answered Yes for
        // both sendings.
        respostas.insert("Confirma o envio das informações?", MsgButton::Yes);
        QStringList carregado;
        ficha(
            cpf,
            [&](QDialog &d) {
                // Values loaded from the server: the stored name, the employer phone with
                // parentheses and dash, and the spouse birth date as dd/MM/yyyy. Then come the
                // sponsor's CPF and name, with the sponsor CPF field hidden and the print button
                // enabled, both read as "1".
                carregado << texto(d, "edtNome") << texto(d, "edtFone1Empr") << texto(d, "EdtDtNasConj")
                          << texto(d, "LblCNPJPatr") << texto(d, "LBLNomPatr")
                          << QString::number(d.findChild<QLineEdit *>("EdtCPFPAtr")->isHidden())
                          << QString::number(d.findChild<QPushButton *>("BtnImpContr")->isEnabled());
                // Someone else changes the employer meanwhile; this card does not touch it.
                serverScalar(srv->databasePath(), "UPDATE KV_DADCOMP SET EMPRE_COMPL = 'OUTRA EMPRESA' "
                                                  "WHERE CPF_COMPL = ?", {cpf});
                // The employer was changed on the server just before this edit. The card sends
                // only the fields changed on it, so EMPRE_COMPL keeps the server's value.
                preenche(d, {{"EdtBairroTit", "PARAISO"}, {"edtFone2Tit", "1130001234"}, {"edtNome", "ZILDA M PORTO"}});
                d.findChild<QPushButton *>("BtnEnviarDados")->click();
                carregado << fp->dialogs->lastText();
                // The second round changes only the job title. Meanwhile the server sets the
                // district to CENTRO, and because the district was already sent, the second
                // sending must not send PARAISO again.
                preenche(d, {{"EdtCargoFunc", "SUPERVISORA"}});
                serverScalar(srv->databasePath(), "UPDATE KV_DADCOMP SET ENDER_BAIRR = 'CENTRO' WHERE CPF_COMPL = ?",
                             {cpf});
                d.findChild<QPushButton *>("BtnEnviarDados")->click();
                carregado << fp->dialogs->lastText();
            },
            AberturaFicha{QStringLiteral("180,00")});
        // Both sendings end with the same success message, taken with lastText right after each
        // click.
        QCOMPARE(carregado, (QStringList{"ZILDA MARQUES PORTO", "(11)5543-1200", "02/09/1979",
                                         "CPF/CNPJ: 267.392.548-" + padrinho.right(2), "Nome: VALTER DIAS FONSECA", "1", "1",
                                         "Informações cadastrais alteradas com sucesso!!!",
                                         "Informações cadastrais alteradas com sucesso!!!"}));
        // The edited name reaches KV_FUNCIONARIO, not only the complementary record.
        QCOMPARE(sql("SELECT DESCR_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?", {cpf}), QStringLiteral("ZILDA M PORTO"));
        QCOMPARE(dadComp("FONE2_COMPL", cpf), QStringLiteral("1130001234"));
        // The job title arrived by the second sending; the second phone (line above) arrived by
        // the first.
        QCOMPARE(dadComp("CARGO_COMPL", cpf), QStringLiteral("SUPERVISORA"));
        QCOMPARE(dadComp("EMPRE_COMPL", cpf), QStringLiteral("OUTRA EMPRESA"));
        // The district was sent by the first sending only.
        QCOMPARE(dadComp("ENDER_BAIRR", cpf), QStringLiteral("CENTRO"));
        // The credit flag reads "1" after both sendings, although neither touched the approval
        // button.
        QCOMPARE(dadComp("CREID_COMPL", cpf), QStringLiteral("1"));
    }

    // Refusals before anything is sent: the message, the field that gets the focus,
    // and no card on the server.
    void refusals_data()
    {
        // Each row starts from the valid novoCliente data and overrides only its listed fields, so
        // one check fails; the birth-date row blanks two fields to show which check runs first.
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("foco");
        // Day 30 is refused, while day 25 from novoCliente is accepted.
        QTest::newRow("due day 30") << Campos{{"EdtVencMens", "30"}} << "Dia do vencimento inválido!!!"
                                    << "ZENTrix" << "EdtVencMens";
        // 200,01 is one centavo over the 200,00 that newCustomerRegistered stores as 20000.
        QTest::newRow("one centavo above the limit")
            << Campos{{"EdtLimitMens", "200,01"}} << "O valor máximo do limite é de R$: 200,00!!!" << "ZENTrix"
            << "EdtLimitMens";
        QTest::newRow("no limit") << Campos{{"EdtLimitMens", ""}} << "Valor do limite inválido!!!" << "ZENTrix"
                                  << "EdtLimitMens";
        // Both the birth date and the street are blank. The birth-date message and focus win, so
        // that check runs before the required-field check.
        QTest::newRow("blank birth date, before the required check")
            << Campos{{"edtDtNascCad", ""}, {"edtLograrTit", ""}} << "Data de nascimento inválida!!!" << "ZENTrix"
            << "edtDtNascCad";
        // A single space counts as blank. The required-field caption is written in capitals,
        // unlike the range checks' caption, so the caption tells which check refused.
        QTest::newRow("blank street") << Campos{{"edtLograrTit", " "}}
                                      << "Esse campo não poderá ficar sem preenchimento!!!" << "ZENTRIX"
                                      << "edtLograrTit";
        QTest::newRow("blank name") << Campos{{"edtNome", ""}} << "Esse campo não poderá ficar sem preenchimento!!!"
                                    << "ZENTRIX" << "edtNome";
    }
    void refusals()
    {
        QFETCH(Campos, campos);
        QFETCH(QString, mensagem);
        QFETCH(QString, caption);
        QFETCH(QString, foco);
        const auto &f = server::demoFacts();
        open(f.loyaltyCnpj);
        const QString cpf = server::cpfWithDigits("357924681");
        QString focado;
        ficha(cpf, [&](QDialog &d) {
            preenche(d, novoCliente());
            preenche(d, campos);
            d.findChild<QRadioButton *>("RGCredAprov_0")->click();
            // Activating the dialog lets focusWidget report the field that the refusal focused.
            d.activateWindow();
            d.findChild<QPushButton *>("BtnEnviarDados")->click();
            focado = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        });
        // Exactly one message, the refusal, with no confirmation shown before it.
        QCOMPARE(fp->dialogs->messages.size(), 1);
        QCOMPARE(fp->dialogs->messages[0].text, mensagem);
        QCOMPARE(fp->dialogs->messages[0].caption, caption);
        QCOMPARE(focado, foco);
        // Only the card itself was shown modally: no web-user prompt was opened, so nothing
        // reached the server.
        QCOMPARE(fp->dialogs->modalForms, QStringList{"FrmCadFidelid"}); // no web user asked
        // The count comes back through sql as text, so zero is "0".
        QCOMPARE(sql("SELECT count(*) FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?", {cpf}), QStringLiteral("0"));
    }

    // The partner organisation's station opens its shorter card: a known member sent
    // without changes sends nothing and says nothing; a new member referred by the
    // network gets a card without limit and the partner's registration mark.
    void partnerForm()
    {
        // The partner CNPJ makes the station open the partner variant of the card, named
        // FrmCadFidelidQOVA below.
        open(server::kPartnerCnpj);
        const QString membro = server::cpfWithDigits("925160738");
        QStringList visto;
        // The nickname field and the print button are hidden, and the limit field does not exist
        // at all; each of the three is read as "1".
        ficha(membro, [&](QDialog &d) {
            visto << d.objectName() << texto(d, "EdtRef1") << texto(d, "LblCNPJPatr")
                  << QString::number(d.findChild<QLineEdit *>("EdtApelido")->isHidden())
                  << QString::number(d.findChild<QPushButton *>("BtnImpContr")->isHidden())
                  << QString::number(d.findChild<QLineEdit *>("EdtLimitMens") == nullptr);
            // A member sent with no changes must produce no message at all, which the empty
            // texts() below checks.
            d.findChild<QPushButton *>("BtnEnviarDados")->click();
        });
        const QString padrinho = server::cpfWithDigits("267392548");
        QCOMPARE(visto, (QStringList{"FrmCadFidelidQOVA", "CONGREGACAO VILA MARIANA",
                                     "CPF/CNPJ: 267.392.548-" + padrinho.right(2), "1", "1", "1"}));
        QCOMPARE(fp->dialogs->texts(), QStringList{});

        const QString novo = server::cpfWithDigits("468135792");
        // The referrer here is the network itself, named in the confirmation. The card number is
        // declined (No), so it is not displayed.
        respostas.insert("Confirma o cadastramento do usuário indicado por:\rZENTRIX ADMINISTRACAO LTDA?",
                         MsgButton::Yes);
        respostas.insert("Cartão incluído com sucesso. Deseja exibir o número agora?", MsgButton::No);
        ficha(novo, [&](QDialog &d) {
            preenche(d, {{"edtNome", "JOAQUIM SILVA"},
                         {"edtDtNascCad", "03/03/1970"},
                         {"edtLograrTit", "RUA SANTA CRUZ"},
                         {"EdtBairroTit", "VILA MARIANA"},
                         {"EdtCidadTit", "SAO PAULO"},
                         {"edtEstadTit", "SP"},
                         {"EdtCepTit", "04122000"},
                         {"EdtRef1", "CONGREGACAO SAUDE"},
                         {"EdtCPFPAtr", "31.846.205/0001-77"}});
            d.findChild<QPushButton *>("BtnEnviarDados")->click();
        });
        // Only the last message is checked, and only by its prefix, since the number is not
        // displayed.
        QVERIFY2(fp->dialogs->texts().last().startsWith("Cartão incluído com sucesso"),
                 qPrintable(fp->dialogs->texts().join('|')));
        // The partner's card is stored with limit 0 and type 3.
        QCOMPARE(sql("SELECT LIMIT_CARTA || '|' || TIPO_CARTA FROM KV_CARTAO WHERE CPF_FUNCI = ? AND CNPJ_INSTI = ?",
                     {novo, server::kPartnerCnpj}),
                 QStringLiteral("0|3"));
        // The CNPJ typed with points, slash and dash is stored as digits only. CREID_COMPL is left
        // null, which coalesce turns into the empty last field.
        QCOMPARE(dadComp("REF1_COMPL || '|' || CPFID_COMPL || '|' || CNPJ3_REFER || '|' || coalesce(CREID_COMPL, '')", novo),
                 QStringLiteral("CONGREGACAO SAUDE|31846205000177|2010-08-16|"));
    }
};

QTEST_MAIN(TstLoyaltyRegistration)
#include "tst_loyaltyregistration.moc"
