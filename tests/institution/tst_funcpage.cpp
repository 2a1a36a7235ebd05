// The employee card page in a fake frame, without a server: the search controls,
// the edits that offer save and undo, the save's own checks, undo, and what the
// institution type makes read-only.
#include "FakePageHost.h"
#include "TestSupport.h"

#include "cards/PainelCartao.h"
#include "common/widgets/TInsCarac.h"
#include "institution/FuncPage.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "service/Twc.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zx;

namespace {

std::function<int(QDialog &)> typesPassword(const QString &digits)
{
    return [digits](QDialog &d) {
        QTest::qWaitForWindowActive(&d);
        auto *box = d.findChild<QLineEdit *>("TxtSenha");
        box->setFocus();
        for (QChar c : digits) {
            if (auto *ins = d.findChild<TInsCarac *>())
                QTest::qWaitFor([&] { return !ins->injetando(); }, 1000);
            QTest::keyClick(box, Qt::Key(Qt::Key_0 + c.digitValue()));
            QCoreApplication::processEvents();
        }
        return d.result();
    };
}

} // namespace

class TstFuncPage : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<zxtest::FakePageHost> host;

    void open(const QString &tipoInstituicao = QStringLiteral("2"))
    {
        dm = std::make_unique<TDM>();
        host = std::make_unique<zxtest::FakePageHost>(*dm);
        host->state().institutionType = tipoInstituicao;
        host->state().stationKind = 2;
        new FuncPage(*host, host.get());
        host->show();
    }
    template <typename T> T *w(const char *name) { return zxtest::byName<T>(host.get(), QLatin1String(name)); }

    // A card as a search leaves it.
    void showCard()
    {
        PainelCartao &p = PainelCartao::compartilhado();
        w<QLineEdit>("edtCartaoCad")->setText("607 000 100 1");
        w<QLineEdit>("edtCPFCad")->setText("31855421700");
        w<QLineEdit>("edtMatricCad")->setText("0001");
        w<QLineEdit>("edtDtNascCad")->setText("12/03/1985");
        w<QLineEdit>("edtDepCad")->setText("LUCIA");
        p.limite = Money::fromUnits(1500);
        p.acumulado = Money::fromUnits(300);
        p.ajudaCusto = Money::fromUnits(150);
        p.ultima = {"0001", "LUCIA", w<QLineEdit>("edtTelefonCad")->text(), "12/03/1985", "1"};
        p.mostraValores();
        p.mostraSituacao("1");
        w<QLineEdit>("edtArgum")->setText("6070001001");
        w<QPushButton>("btnSalvAltCad")->setEnabled(false);
        w<QPushButton>("btnCancAltCad")->setEnabled(false);
    }

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->keys->deliver = true;
    }
    void cleanup()
    {
        host.reset();
        dm.reset();
        fp.reset();
    }

    void searchControls_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("CPF") << 0 << "Informe o CPF:";
        QTest::newRow("card") << 1 << "Informe o nº do Cartão:";
        QTest::newRow("matrícula") << 2 << "Informe a Matrícula:";
    }
    void searchControls()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        open();
        auto *listar = w<QPushButton>("BtnListar");
        QVERIFY(!listar->isEnabled());
        w<QAbstractButton>(qPrintable(QStringLiteral("rgTpPesq%1").arg(kind)))->click();
        QCOMPARE(w<QLabel>("lblArgPesq")->text(), label);
        QCOMPARE(host->state().employeeSearchKind, kind);
        w<QLineEdit>("edtArgum")->setText("   ");
        QVERIFY(!listar->isEnabled());
        w<QLineEdit>("edtArgum")->setText(" 12 ");
        QVERIFY(listar->isEnabled());
        // Hidden as designed; the password button is the one shown, disabled until a card.
        QVERIFY(w<QPushButton>("btnBloqTemp")->isHidden());
        QVERIFY(w<QPushButton>("btnSalvAltCad")->isHidden());
        QVERIFY(!w<QPushButton>("BtnGerarSenha")->isHidden());
        QVERIFY(!w<QPushButton>("BtnGerarSenha")->isEnabled());
    }

    void editOffersSaveAndUndo()
    {
        open();
        showCard();
        QCOMPARE(w<QLineEdit>("edtSaldCad")->text(), QStringLiteral("1.200,00"));
        w<QLineEdit>("edtDepCad")->setText("JOAO");
        w<QLineEdit>("edtLimitCad")->setText("2000");
        QVERIFY(w<QPushButton>("btnSalvAltCad")->isEnabled());
        QVERIFY(w<QPushButton>("btnCancAltCad")->isEnabled());
        w<QPushButton>("btnCancAltCad")->click();
        QCOMPARE(w<QLineEdit>("edtDepCad")->text(), QStringLiteral("LUCIA"));
        QCOMPARE(w<QLineEdit>("edtLimitCad")->text(), QStringLiteral("1.500,00"));
        QVERIFY(!w<QPushButton>("btnSalvAltCad")->isEnabled());
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("matricula");
        QTest::addColumn<QString>("nascimento");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("empty matrícula") << "  " << "12/03/1985" << QStringList{"Matrícula inválida!!!"};
        QTest::newRow("invalid birth date")
            << "0001" << "31/02/1985" << QStringList{"Data inválida!!!", "Data de nascimento inválida!!!"};
        QTest::newRow("nothing changed") << "0001" << "12/03/1985" << QStringList{};
    }
    void saveChecks()
    {
        QFETCH(QString, matricula);
        QFETCH(QString, nascimento);
        QFETCH(QStringList, mensagens);
        open();
        showCard();
        w<QLineEdit>("edtMatricCad")->setText(matricula);
        w<QLineEdit>("edtDtNascCad")->setText(nascimento);
        w<QPushButton>("btnSalvAltCad")->click();
        // Nothing reaches a server (there is none): only the checks' messages.
        QCOMPARE(fp->dialogs->texts(), mensagens);
        QCOMPARE(fp->dialogs->modalForms.size(), 0);
    }

    void foodCardInstitution()
    {
        open(QStringLiteral("3"));
        QVERIFY(w<QLineEdit>("edtLimitCad")->isReadOnly());
        QVERIFY(w<QLineEdit>("edtAjudCustCad")->isReadOnly());
        QVERIFY(w<QWidget>("RGSitColab")->isEnabled());
        host->state().institutionType = "2";
        host->state().notifyChanged();
        QVERIFY(!w<QLineEdit>("edtLimitCad")->isReadOnly());
        QVERIFY(!w<QWidget>("RGSitColab")->isEnabled());
    }

    // Without a card the recompute keys say which card is missing and call nothing.
    void recomputeKeysWithoutACard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "Cartão para atualização inválido!!!";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "Cartão do cadastro inválido!!!";
    }
    void recomputeKeysWithoutACard()
    {
        QFETCH(int, key);
        QFETCH(QString, message);
        open();
        host->activatePage(PageId::Func);
        QApplication::setActiveWindow(host.get());
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        auto *arg = w<QLineEdit>("edtArgum");
        arg->setFocus();
        QVERIFY(w<QWidget>("TabSheet3")->isVisible());
        QTest::keyClick(arg, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(fp->dialogs->texts(), QStringList{message});
    }

    void weakAndDifferentPasswordsSendNothing()
    {
        open();
        showCard();
        // Birth date as ddMMyy, then two different entries.
        fp->dialogs->formHandlers.push_back(typesPassword("120385"));
        w<QPushButton>("BtnGerarSenha")->click();
        QCOMPARE(fp->dialogs->texts(), QStringList{"Para aumentar a segurança, a SENHA nao pode ser óbvia!!!"});
        QCOMPARE(fp->dialogs->modalForms.size(), 1);
        fp->dialogs->clear();
        fp->dialogs->formHandlers.push_back(typesPassword("583920"));
        fp->dialogs->formHandlers.push_back(typesPassword("583921"));
        w<QPushButton>("BtnGerarSenha")->click();
        QCOMPARE(fp->dialogs->texts(), QStringList{"Senhas diferentes. Solicite novamente..."});
        QCOMPARE(fp->dialogs->modalForms.size(), 2);
    }
};

QTEST_MAIN(TstFuncPage)
#include "tst_funcpage.moc"
