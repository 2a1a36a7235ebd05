// The employer's report page in a FakePageHost: the options recaptioned per institution
// type, the fields each option shows, the remembered choice, the checks made before
// anything is requested, and the documents of other pages going through the hook.
#include "FakePageHost.h"
#include "TestSupport.h"

#include "institution/ReportsPage.h"
#include "localstore/TDM.h"
#include "pagekit/RadioGroup.h"
#include "platform/fakes/FakePlatform.h"
#include "service/Twc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zx;

class TstReportsPage : public QObject {
    Q_OBJECT
private slots:
    void optionsPerInstitutionType_data();
    void optionsPerInstitutionType();
    void fieldsPerOption();
    void checksBeforeRequesting();
};

// Rows give the institution type, the expected captions of items 1 and 4, and whether items 5 and
// 7 are enabled.
void TstReportsPage::optionsPerInstitutionType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("item1");
    QTest::addColumn<QString>("item4");
    QTest::addColumn<bool>("item5Enabled");
    QTest::newRow("payroll") << "2" << "Impressão do boleto com o débito dos Funcionários"
                             << "Relação Detalhada do CPF da Competência:" << true;
    QTest::newRow("food") << "3" << "Impressão do boleto com o débito dos Funcionários"
                          << "Resumo dos lancamentos no cartão do funcionário selecionado" << true;
    // Type "4" changes item 1's caption and disables items 5 and 7; types "2" and "3" differ only
    // in item 4.
    QTest::newRow("loyalty") << "4" << "Relação de Autorizações por período"
                             << "Resumo dos lancamentos no cartão do funcionário selecionado"
                             << false;
}

void TstReportsPage::optionsPerInstitutionType()
{
    QFETCH(QString, type);
    QFETCH(QString, item1);
    QFETCH(QString, item4);
    QFETCH(bool, item5Enabled);
    FakePlatform fp;
    // The competence field is expected to start at the month before the faked clock's month.
    fp.clock->current = QDateTime(QDate(2026, 3, 25), QTime(9, 0));
    TDM dm;
    Twc wc;
    zxtest::FakePageHost host(dm, &wc);
    host.state().institutionType = type;
    // The remembered choice is set in the host's state before the page is built; the page selects
    // it, and a later click writes the new index back.
    host.state().employeeReportChoice = 3;
    ReportsPage page(host);
    auto *op = zxtest::byName<RadioGroup>(&host, QStringLiteral("rgOpcFunc"));
    QCOMPARE(op->item(1)->text(), item1);
    QCOMPARE(op->item(4)->text(), item4);
    QCOMPARE(op->item(5)->isEnabled(), item5Enabled);
    QCOMPARE(op->item(7)->isEnabled(), item5Enabled);
    QCOMPARE(op->itemIndex(), 3); // OPCRELFC remembered
    QCOMPARE(zxtest::byName<QLineEdit>(&host, QStringLiteral("edtCompFunc"))->text(),
        QStringLiteral("02/2026"));
    op->item(6)->click();
    QCOMPARE(host.state().employeeReportChoice, 6);
}

void TstReportsPage::fieldsPerOption()
{
    FakePlatform fp;
    TDM dm;
    Twc wc;
    zxtest::FakePageHost host(dm, &wc);
    host.state().institutionType = QStringLiteral("2");
    ReportsPage page(host);
    host.show();
    auto *op = zxtest::byName<RadioGroup>(&host, QStringLiteral("rgOpcFunc"));
    auto *gbArq = zxtest::byName<QGroupBox>(&host, QStringLiteral("gbArq"));
    auto *cartao = zxtest::byName<QLineEdit>(&host, QStringLiteral("edtNumCartFunc"));
    auto *cpf = zxtest::byName<QLineEdit>(&host, QStringLiteral("edtCPFRelFunc"));
    // Each case gives an option, whether the file group, card field and CPF field are visible, and
    // where the CPF field sits; options 4 and 7 place the same CPF field at different points.
    struct Case {
        int option;
        bool arq, card, cpf;
        QPoint cpfAt;
    };
    for (const Case &c : { Case { 0, true, false, false, {} }, Case { 4, false, false, true, { 319, 179 } },
             Case { 5, false, true, false, {} }, Case { 7, false, false, true, { 421, 274 } } }) {
        op->item(c.option)->click();
        // Visibility is judged relative to the page widget, so it reflects what the option chose
        // rather than whether the top window is shown.
        QCOMPARE(gbArq->isVisibleTo(page.widget()), c.arq);
        QCOMPARE(cartao->isVisibleTo(page.widget()), c.card);
        QCOMPARE(cpf->isVisibleTo(page.widget()), c.cpf);
        if (c.cpf)
            QCOMPARE(cpf->pos(), c.cpfAt);
    }
}

void TstReportsPage::checksBeforeRequesting()
{
    FakePlatform fp;
    TDM dm;
    Twc wc;
    zxtest::FakePageHost host(dm, &wc);
    host.state().institutionType = QStringLiteral("2");
    ReportsPage page(host);
    auto *op = zxtest::byName<RadioGroup>(&host, QStringLiteral("rgOpcFunc"));
    auto *imprimir = zxtest::byName<QPushButton>(&host, QStringLiteral("btnImpFunc"));

    // Option 4 needs a CPF, and the field is empty, so printing stops at a message; option 5 does
    // the same for the card number.
    op->item(4)->click();
    imprimir->click();
    QCOMPARE(fp.dialogs->texts(), QStringList { "CPF inválido. Verifique..." });
    op->item(5)->click();
    fp.dialogs->clear();
    imprimir->click();
    QCOMPARE(fp.dialogs->texts(), QStringList { "Cartão inválido. Informe um número..." });

    // Declining the long-report question asks for nothing else.
    op->item(0)->click();
    // Messages are cleared before each click so that every comparison sees only that click's
    // dialogs.
    fp.dialogs->clear();
    imprimir->click();
    // Option 0 asks a single question with No as the default button, and no modal form runs after
    // it.
    QCOMPARE(fp.dialogs->messages.size(), 1);
    QCOMPARE(fp.dialogs->messages.first().defaultButton, MsgButton::No);
    QVERIFY(fp.dialogs->modalForms.isEmpty());

    // The slip goes to the document hook once one is plugged in.
    op->item(1)->click();
    // With no documentHook set, option 1 only shows one message.
    fp.dialogs->clear();
    imprimir->click();
    QCOMPARE(fp.dialogs->messages.size(), 1); // not available yet
    QList<int> asked;
    // Once a hook is set, the same click passes the selected option to it; the two text arguments
    // are ignored here.
    page.documentHook = [&asked](int option, const QString &, const QString &) {
        asked << option;
        return true;
    };
    imprimir->click();
    QCOMPARE(asked, QList<int> { 1 });
}

QTEST_MAIN(TstReportsPage)
#include "tst_reportspage.moc"
