// The merchant's print page in a FakePageHost: the fields each option shows, the
// warnings, the fortnight text following the competence, and the period checks made
// before anything is requested (45 days taken, 46 refused).
#include "FakePageHost.h"
#include "TestSupport.h"

#include "localstore/TDM.h"
#include "merchant/StatementPage.h"
#include "pagekit/RadioGroup.h"
#include "platform/fakes/FakePlatform.h"
#include "service/Twc.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zx;

// Slots are declared here and defined out of line below; each builds its own fake platform, local
// store and page host, so no state carries between rows.
class TstStatementPage : public QObject {
    Q_OBJECT
private slots:
    void fieldsPerOption_data();
    void fieldsPerOption();
    void fortnightTextFollowsCompetence();
    void periodChecks_data();
    void periodChecks();
};

// One row per print option gives the expected visibility or enablement of each control and whether
// the slow-report warning pops up; option 1 has no row because it starts disabled.
void TstStatementPage::fieldsPerOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("compet");
    QTest::addColumn<bool>("hoje");
    QTest::addColumn<bool>("periodo");
    QTest::addColumn<bool>("tpAutor");
    QTest::addColumn<bool>("funci");
    QTest::addColumn<bool>("warns");
    QTest::newRow("0 reprint") << 0 << false << false << false << false << false << false;
    QTest::newRow("2 closing list") << 2 << true << false << false << false << false << true;
    QTest::newRow("3 statement") << 3 << true << false << false << false << true << false;
    QTest::newRow("4 day list") << 4 << false << true << false << true << true << false;
    QTest::newRow("5 period list") << 5 << false << false << true << true << true << true;
    QTest::newRow("6 invoice") << 6 << true << false << false << false << false << false;
}

// The period label is checked against options 2 and 3 directly rather than through a table column.
void TstStatementPage::fieldsPerOption()
{
    QFETCH(int, option);
    QFETCH(bool, compet);
    QFETCH(bool, hoje);
    QFETCH(bool, periodo);
    QFETCH(bool, tpAutor);
    QFETCH(bool, funci);
    QFETCH(bool, warns);
    FakePlatform fp;
    TDM dm;
    Twc wc;
    zxtest::FakePageHost host(dm, &wc);
    StatementPage page(host);
    QWidget *w = page.widget();
    auto *op = zxtest::byName<RadioGroup>(&host, QStringLiteral("RGOpcao"));
    // Option 1 is disabled before any option is clicked.
    QVERIFY(!op->item(1)->isEnabled());
    op->item(option)->click();
    QCOMPARE(zxtest::byName<QLineEdit>(&host, QStringLiteral("edtCompet"))->isVisibleTo(w), compet);
    QCOMPARE(zxtest::byName<QLineEdit>(&host, QStringLiteral("EdtLblAuxPer"))->isVisibleTo(w),
        option == 2 || option == 3);
    QCOMPARE(zxtest::byName<QLineEdit>(&host, QStringLiteral("edtHoje"))->isVisibleTo(w), hoje);
    QCOMPARE(zxtest::byName<QLineEdit>(&host, QStringLiteral("edtDat1"))->isVisibleTo(w), periodo);
    QCOMPARE(zxtest::byName<RadioGroup>(&host, QStringLiteral("RGTpAutor"))->isEnabled(), tpAutor);
    QCOMPARE(zxtest::byName<RadioGroup>(&host, QStringLiteral("RgFunci"))->isEnabled(), funci);
    // Clicking options 2 or 5 raises exactly one warning; the others raise none.
    QCOMPARE(fp.dialogs->messages.size(), warns ? 1 : 0);
    if (warns)
        QCOMPARE(fp.dialogs->lastText(),
            QStringLiteral("ATENÇÃO!!! Esse relatório poderá demorar vários minutos.\rCaso não "
                           "necessite relacionar todas as Autorizações,\rutilize a opção: Extrato "
                           "Resumido do Fechamento."));
}

// The clock is fixed at 21 January 2018. After the 20th the competence is the current month, and
// its period runs from the 21st of the previous month to the 20th of the competence month.
void TstStatementPage::fortnightTextFollowsCompetence()
{
    FakePlatform fp;
    fp.clock->current = QDateTime(QDate(2018, 1, 21), QTime(9, 0));
    TDM dm;
    Twc wc;
    zxtest::FakePageHost host(dm, &wc);
    StatementPage page(host);
    auto *compet = zxtest::byName<QLineEdit>(&host, QStringLiteral("edtCompet"));
    auto *per = zxtest::byName<QLineEdit>(&host, QStringLiteral("EdtLblAuxPer"));
    QCOMPARE(compet->text(), QStringLiteral("01/2018")); // after the 20th: this month
    // The start date defaults to the first day of the current month.
    QCOMPARE(zxtest::byName<QLineEdit>(&host, QStringLiteral("edtDat1"))->text(),
        QStringLiteral("01/01/2018"));
    QCOMPARE(per->text(), QStringLiteral("21/12/2017 - 20/01/2018"));
    // Choosing the first fortnight moves the end of the period to the 5th: 21/12/2017 -
    // 05/01/2018.
    zxtest::byName<QRadioButton>(&host, QStringLiteral("rgQuinzen_0"))->click();
    QCOMPARE(per->text(), QStringLiteral("21/12/2017 - 05/01/2018"));
    // Month 13 is not a valid competence, so the period text is cleared instead of computed.
    compet->setText(QStringLiteral("13/2018"));
    QCOMPARE(per->text(), QString());
}

// 01/03 to 15/04 is 45 days apart (31 in March plus 14) and is accepted, so the web-user form
// opens once; 16/04 is 46 days apart and is refused with a message and no form. An end date before
// the start is refused too.
void TstStatementPage::periodChecks_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("prompts");
    QTest::newRow("45 days are taken") << "01/03/2018" << "15/04/2018" << "" << 1;
    QTest::newRow("46 days are refused")
        << "01/03/2018" << "16/04/2018" << "O período máximo permitido é de 45 dias!!!" << 0;
    QTest::newRow("end before start")
        << "10/03/2018" << "09/03/2018"
        << "Período inválido. A data final é menor que a inicial!!!" << 0;
}

void TstStatementPage::periodChecks()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, message);
    QFETCH(int, prompts);
    FakePlatform fp;
    TDM dm;
    Twc wc;
    zxtest::FakePageHost host(dm, &wc);
    StatementPage page(host);
    zxtest::byName<QLineEdit>(&host, QStringLiteral("edtCompet"))->setText("04/2018");
    // Option 5 is the period list, the one that uses both date fields.
    zxtest::byName<QRadioButton>(&host, QStringLiteral("RGOpcao_5"))->click();
    zxtest::byName<QLineEdit>(&host, QStringLiteral("edtDat1"))->setText(first);
    zxtest::byName<QLineEdit>(&host, QStringLiteral("edtDat2"))->setText(last);
    // Clicking option 5 already raised the slow-report warning; clearing the dialogs keeps it out
    // of the texts compared below.
    fp.dialogs->clear();
    // An accepted period asks for the web user; cancelling it ends the list quietly.
    fp.dialogs->formHandlers.push_back([](QDialog &) { return int(QDialog::Rejected); });
    zxtest::byName<QPushButton>(&host, QStringLiteral("btnImpRelat"))->click();
    QCOMPARE(fp.dialogs->modalForms.size(), prompts);
    QCOMPARE(fp.dialogs->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    // The web-user form is always rejected, and refused periods stop before it, so no row produces
    // a result.
    QVERIFY(page.ultimoResultado().isEmpty());
}

QTEST_MAIN(TstStatementPage)
#include "tst_statementpage.moc"
