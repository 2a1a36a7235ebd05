// Card requests and the company switch against a live zentrix-server: three employees
// numbered from the server's highest matrícula and read back there, the duplicate-CPF
// and limit refusals, a failed look-up that numbers nothing, the cancelled employee
// carried into a request, and Ctrl+F5 / Ctrl+F6 switching the station's company.
#include "helper_server.h"

#include "FakePageHost.h"
#include "TestSupport.h"

#include "DemoSeed.h"
#include "DocDigits.h"
#include "institution/CompanySwitch.h"
#include "institution/FuncPage.h"
#include "institution/TFrmSolicCart.h"
#include "institution/TfrmListInsti.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeView>
#include <QTreeWidget>
#include <QUuid>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

QString serverValue(const QString &dbPath, const QString &sql, const QStringList &binds)
{
    QVariantList values;
    for (const QString &b : binds)
        values << b;
    const QVariant v = serverScalar(dbPath, sql, values);
    return v.isValid() ? v.toString() : QStringLiteral("<none>");
}

QLineEdit *field(QDialog &d, const char *name)
{
    return d.findChild<QLineEdit *>(QLatin1String(name));
}

// Fills CPF, name and limit and presses the insert button, leaving the matrícula to the dialog.
void typeRow(QDialog &d, const QString &cpf, const QString &name, const QString &limit)
{
    field(d, "edtCPFCad")->setText(cpf);
    field(d, "edtNomUsCad")->setText(name);
    field(d, "edtLimitCad")->setText(limit);
    d.findChild<QPushButton *>("btnInsListagem")->click();
}

int rows(QDialog &d)
{
    return d.findChild<QTreeView *>("Lista")->model()->rowCount();
}

// Reads a cell through the model of the Lista tree view. As the checks below use it, column 0 is
// the matrícula, 1 the CPF, 2 the name and 4 the limit.
QString cell(QDialog &d, int r, int c)
{
    auto *m = d.findChild<QTreeView *>("Lista")->model();
    return m->index(r, c).data().toString();
}

} // namespace

class TstCardRequest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<zxtest::FakePageHost> host;

    // Points the station at the test server (or at none when withServer is false) and builds fresh
    // tables. It sets the Twc singleton's CNPJ and clears its web login, then shows a fake page
    // host with the employee page and the company switch. dm has to exist before the host, which
    // takes it by reference.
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
        // The station starts on the payroll institution with type '2'; companySwitchKeys checks
        // that the type becomes '3' after a switch.
        host->state().stationKind = 2;
        host->state().institutionType = QStringLiteral("2");
        host->state().companyName = QStringLiteral("METALURGICA HORIZONTE");
        // Both pages are parented to the host and are destroyed with it in cleanup.
        new FuncPage(*host, host.get());
        new TrocaEmpresa(*host, host.get());
        host->activatePage(PageId::Func);
        host->show();
        QApplication::setActiveWindow(host.get());
        // The key clicks in companySwitchKeys need the host to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }
    template <typename T> T *w(const char *name) { return zxtest::byName<T>(host.get(), QLatin1String(name)); }
    int highest()
    {
        return serverValue(srv->databasePath(),
                           "SELECT max(CAST(MATRI_FUNCI AS INTEGER)) FROM KV_FUNCIONARIO WHERE CNPJ_INSTI = ?",
                           {server::demoFacts().payrollCnpj})
            .toInt();
    }

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        // The fake clock starts at the real current time.
        fp->clock->current = QDateTime::currentDateTime();
    }
    void cleanup()
    {
        // The host goes before the dm it refers to, then the server. The shared settings and the
        // Twc singleton are reset so the next test starts clean.
        host.reset();
        dm.reset();
        srv.reset();
        ServiceSettings::setBaseOverride({});
        Twc::instance().cnpjEstac.clear();
        Twc::instance().nomeEstab.clear();
        Twc::instance().limpaLoginWeb();
        fp.reset();
    }

    void threeEmployeesNumberedFromTheServer()
    {
        open();
        const auto &f = server::demoFacts();
        const int top = highest();
        QVERIFY(top > 0);
        const QStringList cpfs{server::cpfWithDigits("901234567"), server::cpfWithDigits("902345678"),
                               server::cpfWithDigits("903456789")};
        QStringList seen;
        bool readOnlyAfterNumbering = false;
        QString lastReply;
        // The handler runs when the request form opens modally and drives it completely. Each
        // answer queued before an action answers the next question the program asks.
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            d.show();
            seen << d.windowTitle() << d.findChild<QLabel *>("LblEmpresa")->text();
            fp->dialogs->answers.push_back(MsgButton::Yes); // numbered by the program
            typeRow(d, cpfs[0], QStringLiteral("José Araújo"), QStringLiteral("1500"));
            // After numbering, the matrícula field is read-only and shows the next number, top +
            // 2, because the first row took top + 1.
            readOnlyAfterNumbering = field(d, "edtMatricCad")->isReadOnly();
            seen << field(d, "edtMatricCad")->text();
            // The same CPF again (with punctuation) and a limit above the institution's.
            typeRow(d, cpfs[0].left(3) + "." + cpfs[0].mid(3, 3) + "." + cpfs[0].mid(6, 3) + "-" + cpfs[0].right(2),
                    QStringLiteral("OUTRO"), QStringLiteral("100"));
            // Each refusal shows a message that lastText picks up right away; refused rows take no
            // number.
            seen << fp->dialogs->lastText();
            typeRow(d, cpfs[1], QStringLiteral("MARIA"), QStringLiteral("5000"));
            seen << fp->dialogs->lastText();
            // The same CPF with an allowed limit is accepted now.
            typeRow(d, cpfs[1], QStringLiteral("MARIA"), QStringLiteral("800"));
            // A limit typed in Brazilian format; the server stores it in cents, so 2.000,00
            // becomes 200000.
            typeRow(d, cpfs[2], QStringLiteral("PEDRO"), QStringLiteral("2.000,00"));
            // Row count, the first and third matrículas, the first name in upper case without
            // accents, and its limit formatted back as 1.500,00.
            seen << QString::number(rows(d)) << cell(d, 0, 0) << cell(d, 2, 0) << cell(d, 0, 2) << cell(d, 0, 4);
            fp->dialogs->answers.push_back(MsgButton::Yes); // send
            d.findChild<QPushButton *>("BtnEnviar")->click();
            lastReply = fp->dialogs->lastText();
            // Rejecting only closes the form; the send has already happened.
            return int(QDialog::Rejected);
        });
        w<QPushButton>("BtnSolicCart")->click();
        QVERIFY(!w<QPushButton>("BtnSolicCart")->isVisible());
        QCOMPARE(fp->dialogs->modalForms, QStringList{"FrmSolicCart"});
        QCOMPARE(seen.value(0), QStringLiteral("ZENTrix - Solicitação de cartões"));
        QCOMPARE(seen.value(1), QStringLiteral("Empresa: METALURGICA HORIZONTE"));
        QVERIFY(readOnlyAfterNumbering);
        // top + 2 is the value the field showed once the first row was numbered.
        QCOMPARE(seen.value(2), QString::number(top + 2));
        QCOMPARE(seen.value(3), QStringLiteral("Esse CPF já consta na listagem!!!"));
        QCOMPARE(seen.value(4), QStringLiteral("Limite do cartão maior que o máximo permitido!!!"));
        QCOMPARE(seen.mid(5), (QStringList{"3", QString::number(top + 1), QString::number(top + 3),
                                           "JOSE ARAUJO", "1.500,00"}));
        QVERIFY2(fp->dialogs->texts().contains(
                     "Deseja mesmo enviar o(s) cartões da Empresa: METALURGICA HORIZONTE"),
                 qPrintable(fp->dialogs->texts().join('|')));
        QVERIFY2(lastReply.contains("CARTAO(OES) INCLUIDO(S)"), qPrintable(lastReply));

        // On the server: each employee under the next number, with an active card.
        for (int i = 0; i < 3; ++i) {
            // Numbers follow typing order: cpfs[i] must sit under top + 1 + i.
            QCOMPARE(serverValue(srv->databasePath(),
                                 "SELECT CPF_FUNCI FROM KV_FUNCIONARIO WHERE CNPJ_INSTI = ? AND MATRI_FUNCI = ?",
                                 {f.payrollCnpj, QString::number(top + 1 + i)}),
                     cpfs[i]);
            QCOMPARE(serverValue(srv->databasePath(),
                                 "SELECT count(*) FROM KV_CARTAO WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ? AND SITUA_CARTA = '1'",
                                 {f.payrollCnpj, cpfs[i]}),
                     QStringLiteral("1"));
        }
        QCOMPARE(serverValue(srv->databasePath(), "SELECT DESCR_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?",
                             {cpfs[0]}),
                 QStringLiteral("JOSE ARAUJO"));
        // 200000 is the 2.000,00 typed for the third employee, in cents.
        QCOMPARE(serverValue(srv->databasePath(), "SELECT LIMIT_CARTA FROM KV_CARTAO WHERE CPF_FUNCI = ?",
                             {cpfs[2]}),
                 QStringLiteral("200000"));
        // Exactly three new numbers were used, none by the refused rows.
        QCOMPARE(highest(), top + 3);
    }

    // Server down: the look-up fails with a message, nothing is numbered (not from 1),
    // the matrícula stays open for typing and a typed one is accepted.
    void failedLookUpNumbersNothing()
    {
        open(false);
        int before = -1, after = -1;
        bool readOnly = true;
        QString matricula = QStringLiteral("?");
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            d.show();
            // Yes asks for automatic numbering, which fails because no server is reachable.
            fp->dialogs->answers.push_back(MsgButton::Yes);
            typeRow(d, server::cpfWithDigits("901234567"), QStringLiteral("ANA"), QStringLiteral("100"));
            // Zero rows: without a number, the row is not added.
            before = rows(d);
            readOnly = field(d, "edtMatricCad")->isReadOnly();
            matricula = field(d, "edtMatricCad")->text();
            // A number typed by hand, 77, is then accepted and is the one shown in the list.
            field(d, "edtMatricCad")->setText(QStringLiteral("77"));
            d.findChild<QPushButton *>("btnInsListagem")->click();
            after = rows(d);
            matricula = cell(d, 0, 0);
            return int(QDialog::Rejected);
        });
        w<QPushButton>("BtnSolicCart")->click();
        const QStringList texts = fp->dialogs->texts();
        QVERIFY2(texts.contains("Deseja que a matrícula seja calculada pelo sistema?"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(kMsgConexaoInternet), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("Não foi possível buscar a maior matrícula da instituição. Informe a matrícula!!!"),
                 qPrintable(texts.join('|')));
        QCOMPARE(before, 0);
        QVERIFY(!readOnly);
        QCOMPARE(after, 1);
        QCOMPARE(matricula, QStringLiteral("77"));
    }

    // A cancelled employee shown in the panel starts the request when the user agrees.
    void cancelledEmployeeStartsTheRequest()
    {
        open();
        // Picks the first search option; the argument typed next is a CPF.
        w<QAbstractButton>("rgTpPesq0")->click();
        const QString cpf = server::cpfWithDigits("734102695");
        w<QLineEdit>("edtArgum")->setText(cpf);
        w<QPushButton>("BtnListar")->click();
        // The demo data holds this CPF as a cancelled employee.
        QCOMPARE(w<QLineEdit>("edtSituacCad")->text(), QStringLiteral("CANCELADO"));
        const QString matricula = w<QLineEdit>("edtMatricCad")->text();
        QStringList row;
        // Cleared so the first recorded text is the question asked when the form opens.
        fp->dialogs->clear();
        // Yes carries the shown employee into the form's first row.
        fp->dialogs->answers.push_back(MsgButton::Yes);
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            d.show();
            // Column 3 is read but not compared.
            for (int c = 0; c < 5; ++c)
                row << cell(d, 0, c);
            return int(QDialog::Rejected);
        });
        w<QPushButton>("BtnSolicCart")->click();
        QCOMPARE(fp->dialogs->texts().value(0), QStringLiteral("Deseja iniciar o cadastro com o funcionário atual?"));
        QCOMPARE(row.value(0), matricula);
        QCOMPARE(row.value(1), cpf);
        QCOMPARE(row.value(2), w<QLineEdit>("edtNomUsCad")->text());
        QCOMPARE(row.value(4), w<QLineEdit>("edtLimitCad")->text());
    }

    // Ctrl+F5: the list is fetched ("&Atualizar"), kept in the program folder, and the
    // chosen institution becomes the station's company with its type; Ctrl+F6 the same
    // for a merchant, without the type.
    void companySwitchKeys()
    {
        open();
        const auto &f = server::demoFacts();
        QStringList listed;
        QString kept;
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            d.show();
            auto *picker = qobject_cast<TfrmListInsti *>(&d);
            // The path where the picker keeps its list; the file does not exist yet, which
            // explains the first message checked below.
            kept = picker->caminhoArquivo();
            // Fetching from the server fills the tree, with the name in column 1 and the type in
            // column 2.
            d.findChild<QPushButton *>("BtnAtualizar")->click();
            auto *t = d.findChild<QTreeWidget *>("Lista");
            for (int i = 0; i < t->topLevelItemCount(); ++i) {
                listed << t->topLevelItem(i)->text(1) + "|" + t->topLevelItem(i)->text(2);
                if (t->topLevelItem(i)->text(1) == u"CONSTRUTORA PILAR")
                    t->setCurrentItem(t->topLevelItem(i));
            }
            // Accepting applies the selected institution.
            return int(QDialog::Accepted);
        });
        QTest::keyClick(w<QLineEdit>("edtArgum"), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(fp->dialogs->modalForms, QStringList{"frmListInsti"});
        QVERIFY2(fp->dialogs->texts().value(0).endsWith("relInstituicao.xml inexistente."),
                 qPrintable(fp->dialogs->texts().join('|')));
        // Five institutions are listed; the blocked one is left out.
        QCOMPARE(listed.size(), 5);
        QVERIFY2(listed.contains("METALURGICA HORIZONTE|2") && listed.contains("CONSTRUTORA PILAR|3"),
                 qPrintable(listed.join(',')));
        QVERIFY(!listed.join(",").contains("RAPIDO SUL")); // blocked institution
        // The fetched list has been saved to that file.
        QVERIFY(QFile::exists(kept));

        // A reference, so the later checks also see the Ctrl+F6 switch.
        const MainState &s = host->state();
        QCOMPARE(s.stationCnpj, f.foodCnpj);
        QCOMPARE(s.institutionType, QStringLiteral("3"));
        QCOMPARE(s.companyName, QStringLiteral("CONSTRUTORA PILAR"));
        QCOMPARE(dm->nomeEmpresa, QStringLiteral("CONSTRUTORA PILAR"));
        QCOMPARE(Twc::instance().cnpjEstac, f.foodCnpj);
        QCOMPARE(Twc::instance().nomeEstab, QStringLiteral("CONSTRUTORA PILAR"));
        // The chosen CNPJ is also copied to the clipboard.
        QCOMPARE(fp->desktop->clipboard, f.foodCnpj);
        // The employee page follows the food-card type.
        QVERIFY(w<QLineEdit>("edtLimitCad")->isReadOnly());
        QVERIFY(w<QLineEdit>("edtAjudCustCad")->isReadOnly());
        QVERIFY(w<QGroupBox>("RGSitColab")->isEnabled());

        // Ctrl+F6 on the kept merchants' list, fetched the same way.
        fp->dialogs->clear();
        listed.clear();
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            d.show();
            d.findChild<QPushButton *>("BtnAtualizar")->click();
            auto *t = d.findChild<QTreeWidget *>("Lista");
            for (int i = 0; i < t->topLevelItemCount(); ++i) {
                listed << t->topLevelItem(i)->text(1);
                if (t->topLevelItem(i)->text(1) == u"DROGARIA VIDA")
                    t->setCurrentItem(t->topLevelItem(i));
            }
            return int(QDialog::Accepted);
        });
        QTest::keyClick(w<QLineEdit>("edtArgum"), Qt::Key_F6, Qt::ControlModifier);
        // Four merchants are listed; a missing one is checked next.
        QCOMPARE(listed.size(), 4);
        QVERIFY(!listed.contains("FARMACIA SAO JOSE"));
        QCOMPARE(s.stationCnpj, f.otherMerchantCnpj);
        QCOMPARE(s.companyName, QStringLiteral("DROGARIA VIDA"));
        QCOMPARE(s.institutionType, QStringLiteral("3")); // no type change
        QCOMPARE(fp->desktop->clipboard, f.otherMerchantCnpj);

        // Cancel changes nothing.
        fp->dialogs->clear();
        // No handler is queued this time: the picker opens once and the company stays the merchant
        // chosen before.
        QTest::keyClick(w<QLineEdit>("edtArgum"), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(fp->dialogs->modalForms.size(), 1);
        QCOMPARE(s.stationCnpj, f.otherMerchantCnpj);
    }
};

QTEST_MAIN(TstCardRequest)
#include "tst_cardrequest.moc"
