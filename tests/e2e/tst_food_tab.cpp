// The food-card tab against a live zentrix-server: a type-3 institution opens on its
// last invoice with the collaborators sorted by name, chooses another invoice and takes
// the server's changed items into its local copy; a type-4 institution releases the
// credits of an invoice waiting for release, once.
#include "helper_server.h"
#include "TestSupport.h"
#include "FakePageHost.h"

#include "DemoSeed.h"
#include "DemoSeedFood.h"
#include "DocDigits.h"
#include "food/FaturasLocais.h"
#include "food/FoodCalls.h"
#include "food/FoodPage.h"
#include "localstore/TDM.h"
#include "pagekit/RadioGroup.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QUuid>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

// Requires at least one affected row, so a WHERE clause that matches nothing fails the test
// instead of leaving the seed unchanged.
bool sqlRun(const QString &dbPath, const QString &sql)
{
    return serverRun(dbPath, sql) > 0;
}

// Texts of column `c` for the top-level rows, in the order they are displayed.
QStringList column(QTreeWidget *t, int c)
{
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        out << t->topLevelItem(i)->text(c);
    return out;
}

// The chooser: checks its rows, then picks the invoice of that key.
std::function<int(QDialog &)> chooses(const QString &key, QStringList *keys, QString *lastCaption,
    QStringList *lastColumn)
{
    // Copies column 1 (the keys), the header of column 3 and its values into the caller's
    // variables, then selects the row whose key matches. It accepts even when no row matches, and
    // when several match the last one becomes current. It rejects only when the form has no
    // `lvFaturas` list.
    return [=](QDialog &d) {
        auto *list = d.findChild<QTreeWidget *>(QStringLiteral("lvFaturas"));
        if (!list)
            return int(QDialog::Rejected);
        *keys = column(list, 1);
        *lastCaption = list->headerItem()->text(3);
        *lastColumn = column(list, 3);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == key)
                list->setCurrentItem(list->topLevelItem(i));
        return int(QDialog::Accepted);
    };
}

// Fills the login form and accepts it. It dereferences both fields without a check, so it must
// only be queued for a dialog that has `edtUsuario` and `edtSenha`.
std::function<int(QDialog &)> webUser(const QString &login, const QString &password)
{
    return [=](QDialog &d) {
        d.findChild<QLineEdit *>("edtUsuario")->setText(login);
        d.findChild<QLineEdit *>("edtSenha")->setText(password);
        return int(QDialog::Accepted);
    };
}

} // namespace

class TstFoodTab : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<zxtest::FakePageHost> host;
    FoodPage *page = nullptr;
    const server::DemoFacts &f = server::demoFacts();

    // A new store and host are built per call. The page's parent is the host, so resetting `host`
    // in `cleanup` also deletes the page. `abreAba` loads the institution's last invoice.
    void open(const QString &type, const QString &cnpj)
    {
        dm = std::make_unique<TDM>();
        QVERIFY(dm->criaTabelas());
        host = std::make_unique<zxtest::FakePageHost>(*dm, &Twc::instance());
        host->state().stationKind = 2;
        host->state().institutionType = type;
        host->state().stationCnpj = cnpj;
        page = new FoodPage(*host, host.get());
        host->show();
        page->abreAba();
    }
    // Finds a widget by object name anywhere under the host.
    template <typename T> T *w(const char *name) { return zxtest::byName<T>(host.get(), QLatin1String(name)); }
    // Index of the selected item of the invoice-state radio group: 0, 1 or 2 in these tests.
    int state() { return w<RadioGroup>("rgSitFatura")->itemIndex(); }
    QString db() { return srv->databasePath(); }

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime(); // the server's day: the client identity
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why), qPrintable(why));
        ServiceSettings::setBaseOverride(srv->base());
        Twc::instance().limpaLoginWeb();
        Twc::instance().cnpjEstac.clear();
    }
    void cleanup()
    {
        host.reset();
        dm.reset();
        srv.reset();
        fp.reset();
        ServiceSettings::setBaseOverride(QString());
    }

    void foodInstitution()
    {
        // A name that sorts last, to see the grid sorted rather than in server order.
        QVERIFY(sqlRun(db(), "UPDATE KV_FUNCIONARIO SET DESCR_FUNCI = 'ZULMIRA PAES' WHERE CPF_FUNCI = '"
                    + server::cpfWithDigits("723958104") + "'"));
        open("3", f.foodCnpj);
        QCOMPARE(w<QLineEdit>("EdtCodFatura")->text(), QStringLiteral("2"));
        const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        // The date field shows the second day of the current month, the first day plus one.
        QCOMPARE(w<QLineEdit>("EdtDtConvAlim")->text(), thisMonth.addDays(1).toString("dd/MM/yyyy"));
        QCOMPARE(state(), 1);
        QVERIFY(w<RadioGroup>("rgSitFatura")->item(1)->isEnabled());
        QVERIFY(!w<RadioGroup>("rgSitFatura")->item(2)->isEnabled());
        QCOMPARE(w<RadioGroup>("rgSitFatura")->item(1)->text(), QStringLiteral("Aguardando Pagamento"));
        auto *grid = w<QTreeWidget>("ListaColabAl");
        QCOMPARE(column(grid, 1),
            QStringList({ "RENATA OLIVEIRA CRUZ", "SERGIO AUGUSTO NEVES", "TATIANE COSTA MELO",
                "ZULMIRA PAES" }));
        // The first row's CPF is shown with dots and a dash, and its last two characters are the
        // check digits from `cpfWithDigits`.
        QCOMPARE(column(grid, 0).first(), QStringLiteral("834.069.215-") + server::cpfWithDigits("834069215").right(2));
        for (const char *hidden : { "BtnAutCred", "BtnBolNFe", "BtnNovaFat", "BtnEnvFinal", "BtnRelacao",
                 "BtnNovoColab", "BtnAltAtual", "BtnExcluir", "BtnAjCartoes", "BtnBuscAtivos" })
            QVERIFY2(w<QPushButton>(hidden)->isHidden(), hidden);

        // Another invoice: the paid one, its slip total in the last column.
        QStringList keys, last;
        QString caption;
        fp->dialogs->formHandlers.push_back(chooses("1", &keys, &caption, &last));
        w<QPushButton>("BtnConsOutras")->click();
        // Only invoice 1 is offered, since invoice 2 is already open. Choosing the paid invoice
        // moves the state to 2 while the same four collaborators remain.
        QCOMPARE(keys, QStringList { "1" });
        QCOMPARE(caption, QStringLiteral("Boleto Gerado"));
        QCOMPARE(last, QStringList { "625,00" });
        QCOMPARE(w<QLineEdit>("EdtCodFatura")->text(), QStringLiteral("1"));
        QCOMPARE(state(), 2);
        QCOMPARE(grid->topLevelItemCount(), 4);

        // The server changes a credit of invoice 2: choosing it again brings it home.
        const QString renata = server::cpfWithDigits("834069215");
        // 19990 cents is 199,90. Choosing invoice 2 again must fetch the changed credit from the
        // server into both the grid and the local copy that `FaturasLocais` reads.
        QVERIFY(sqlRun(db(), "UPDATE KV_ITFOOD SET VALOR_ITFOO = 19990 WHERE CHAVE_FOOD = 2 AND CPF_ITFOOD = '"
                    + renata + "'"));
        fp->dialogs->formHandlers.push_back(chooses("2", &keys, &caption, &last));
        w<QPushButton>("BtnConsOutras")->click();
        QCOMPARE(w<QLineEdit>("EdtCodFatura")->text(), QStringLiteral("2"));
        QCOMPARE(column(grid, 2).first(), QStringLiteral("199,90"));
        bool found = false;
        for (const food::ItemFatura &i : food::FaturasLocais(*dm).itens("2"))
            if (i.cpf == renata) {
                found = true;
                QCOMPARE(i.credito, QStringLiteral("199,90"));
            }
        QVERIFY(found);
        QVERIFY(fp->dialogs->messages.isEmpty());
    }

    void otherTypesLoadNothing()
    {
        // Type 2 is not a food institution, so nothing loads, and the chooser button only shows
        // the warning.
        open("2", f.payrollCnpj);
        QCOMPARE(w<QLineEdit>("EdtCodFatura")->text(), QString());
        QCOMPARE(w<QTreeWidget>("ListaColabAl")->topLevelItemCount(), 0);
        w<QPushButton>("BtnConsOutras")->click();
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Empresa não configurada para Cartão Alimentação!!!"));
    }

    void release_data()
    {
        QTest::addColumn<bool>("serverRefuses");
        QTest::newRow("released") << false;
        QTest::newRow("refused") << true;
    }
    void release()
    {
        QFETCH(bool, serverRefuses);
        // A type-4 cooperative: its last invoice, 9, is in state 0, so the release button is
        // visible but disabled until an invoice in state 1 is chosen.
        const QString coop = server::demoCoopCnpj();
        open("4", coop);
        // The last invoice is being prepared: nothing to release yet.
        QCOMPARE(w<QLineEdit>("EdtCodFatura")->text(), QStringLiteral("9"));
        QCOMPARE(state(), 0);
        auto *release = w<QPushButton>("BtnAutCred");
        QVERIFY(!release->isHidden());
        QVERIFY(!release->isEnabled());
        QCOMPARE(w<RadioGroup>("rgSitFatura")->item(1)->text(), QStringLiteral("Aguardando a Liberação"));

        QStringList keys, last;
        QString caption;
        fp->dialogs->formHandlers.push_back(chooses("8", &keys, &caption, &last));
        w<QPushButton>("BtnConsOutras")->click();
        // Sorted because only the set of offered invoices is checked, not their order.
        keys.sort();
        QCOMPARE(keys, QStringList({ "7", "8" }));
        QCOMPARE(caption, QStringLiteral("Creditado?"));
        QCOMPARE(state(), 1);
        QVERIFY(release->isEnabled());

        if (serverRefuses)
            QVERIFY(sqlRun(db(), "UPDATE boleto SET CNPJE_BOLET = '" + f.payrollCnpj
                        + "' WHERE NOSNR_BOLET = '0000006002'"));
        // The login handler and the Yes answer are queued before the click, because the click asks
        // for confirmation and a web login, and both must already be answered.
        fp->dialogs->formHandlers.push_back(webUser("VIANORTE", "5173"));
        fp->dialogs->answers = { MsgButton::Yes };
        release->click();
        const QString situation
            = serverScalar(db(), "SELECT SITUA_FOOD FROM KV_FOOD WHERE CHAVE_FOOD = 8").toString();
        const QString shown = fp->dialogs->lastText();
        if (serverRefuses) {
            QVERIFY2(shown.contains("ERRO ENCONTRADO"), qPrintable(shown));
            QCOMPARE(situation, QStringLiteral("A"));
            QVERIFY(release->isEnabled());
            QCOMPARE(state(), 1);
            return;
        }
        QVERIFY2(shown.contains("SUCESSO"), qPrintable(shown));
        QCOMPARE(situation, QStringLiteral("B"));
        QVERIFY(!release->isEnabled());
        QCOMPARE(state(), 2);
        // A second release of the same invoice is refused.
        const QString again = food::setAjFinFood(Twc::instance(), "001", "0000006002", "8");
        QVERIFY2(again.contains("JA FORAM LIBERADOS") && !again.contains("SUCESSO"), qPrintable(again));
    }
};

QTEST_MAIN(TstFoodTab)
#include "tst_food_tab.moc"
