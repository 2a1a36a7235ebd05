// F7 in the program's window: the calculator opens over the sale page and carries its
// total into the amount being typed.
#include "TestSupport.h"
#include "helper_shell.h"

#include "common/widgets/TFrmCalculadora.h"
#include "config/CripLocal.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace zx;
using shelltest::Station;

class TstCalculator : public QObject {
    Q_OBJECT
private slots:
    void f7FromTheSaleAmount()
    {
        Station st;
        // A merchant station that needs nothing from the server at start.
        st.setCompany(shelltest::kCnpj, "PADARIA CENTRAL");
        st.setKv("CODIGO", "1");
        st.setCfg("CONFIG", "IDMUNIC", cripLocal("3550308"));
        TFrmPrincipal &f = st.start({}, TFrmPrincipal::defaultComposer());
        QVERIFY(f.startupFinished());
        f.activatePage(TFrmPrincipal::Page::Autorizar);
        ZX_FIND(QLineEdit, valor, &f, "EdtValor");
        valor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), valor);
        st.fp.dialogs->clear();

        QTest::keyClick(valor, Qt::Key_F7);
        QPointer<TFrmCalculadora> calc = TFrmCalculadora::instancia();
        QVERIFY(calc);
        QCOMPARE(calc->dono(), &f);
        QCOMPARE(calc->alvo(), valor);
        QVERIFY(QTest::qWaitForWindowActive(calc));
        QTRY_COMPARE(QApplication::activeWindow(), calc.data());

        ZX_FIND(QLineEdit, teclado, calc, "EdtFoco");
        QCOMPARE(QApplication::focusWidget(), teclado);
        QTest::keyClicks(teclado, "4*5");
        QTest::keyClick(teclado, Qt::Key_Return);
        ZX_FIND(QLineEdit, display, calc, "EdtDisplay");
        QCOMPARE(display->text(), QStringLiteral("20"));
        ZX_FIND(QPushButton, transportar, calc, "BtnTransp");
        QCOMPARE(transportar->text(), QStringLiteral("&Transportar"));
        transportar->click();

        QCOMPARE(valor->text(), QStringLiteral("20,00"));
        QCOMPARE(
            st.fp.dialogs->texts(), QStringList { QStringLiteral("Deseja fechar a calculadora?") });
        QTRY_VERIFY(!calc);
        QTRY_COMPARE(QApplication::focusWidget(), valor);
        // Still the amount the page reads when it validates the sale.
        QCOMPARE(valor->text(), QStringLiteral("20,00"));
    }
};

QTEST_MAIN(TstCalculator)
#include "tst_calculator.moc"
