// The F7 calculator: the evaluator's exact decimal arithmetic, the window driven by
// its keys (display and tape), "&Transportar" and the single window.
#include "TestSupport.h"
#include "common/core/TCalculadora.h"
#include "common/widgets/TFrmCalculadora.h"
#include "common/widgets/TFrmFormPadrao.h"
#include "platform/fakes/FakePlatform.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using zx::TCalculadora;
using zx::TFrmCalculadora;
using Falha = zx::TCalculadora::Falha;

// Registers the failure enum with Qt's meta-type system so that QTest::addColumn<Falha> and QFETCH
// can carry it in the rows of avalia_data; without it the data-driven test does not compile.
Q_DECLARE_METATYPE(zx::TCalculadora::Falha)

namespace {
// The window active for the widgets too, not only for the window system.
bool ativa(QWidget *w)
{
    // qWaitForWindowActive only waits for the window system to report the window active. The
    // second wait polls until QApplication::activeWindow() is that same widget, so that key clicks
    // sent afterwards reach a window Qt treats as active. The result is false if either wait times
    // out.
    return QTest::qWaitForWindowActive(w)
        && QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// A form with an amount field and a button, the field focused, and the calculator
// opened for it.
struct Mesa {
    // Declared first, so it is built before, and destroyed after, the form and the calculator. The
    // tests read the messages recorded in fp.dialogs and queue answers there.
    zx::FakePlatform fp;
    // The owner form. It parents the field and the button, so it deletes them.
    QWidget form;
    QLineEdit *campo;
    QPushButton *botao;
    // The QPointer clears itself when the calculator window is deleted. Tests use this with
    // QTRY_VERIFY(!m.calc) to see that the window has closed.
    QPointer<TFrmCalculadora> calc;
    // Each test checks this first with QVERIFY(m.pronta). Key clicks sent to a window that never
    // became active would make the later comparisons meaningless.
    bool pronta = false; // both windows came up active, as on a desktop

    Mesa()
    {
        form.setObjectName(QStringLiteral("FrmDono"));
        campo = new QLineEdit(&form);
        campo->setObjectName(QStringLiteral("EdtValor"));
        botao = new QPushButton(QStringLiteral("&Ok"), &form);
        botao->move(0, 40);
        form.resize(200, 100);
        form.show();
        // The form is activated before the field takes focus and before the calculator opens. The
        // calculator is then created for an active owner whose focused widget is the field.
        QApplication::setActiveWindow(&form);
        pronta = ativa(&form);
        // The focus must be on the field before abre runs. The transportar test expects
        // calc->alvo() to be this field.
        campo->setFocus();
        calc = TFrmCalculadora::abre(&form);
        // Stays false if the form failed to activate, even when the calculator window does
        // activate.
        pronta = pronta && ativa(calc);
    }

    // The widgets are looked up by object name. findChild returns nullptr for a missing name, so a
    // renamed widget makes these helpers crash the test rather than fail it cleanly.
    QLineEdit *display() { return calc->findChild<QLineEdit *>(QStringLiteral("EdtDisplay")); }
    QLineEdit *foco() { return calc->findChild<QLineEdit *>(QStringLiteral("EdtFoco")); }
    QPlainTextEdit *fita() { return calc->findChild<QPlainTextEdit *>(QStringLiteral("edtFita")); }
    QPushButton *botaoCalc(const char *name)
    {
        return calc->findChild<QPushButton *>(QLatin1String(name));
    }
    // Splitting an empty text would give one empty element. An empty tape is therefore mapped to
    // an empty list, which the "enter with nothing pending" row expects.
    QStringList linhas()
    {
        const QString t = fita()->toPlainText();
        return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    }
    // Typed keys: "\n" Enter, "\b" Backspace, "\x1b" Escape, anything else as itself.
    void digita(const QString &teclas, QWidget *onde = nullptr)
    {
        // Keys go by default to the EdtFoco line edit, the widget the tests expect to hold the
        // keyboard inside the calculator.
        QWidget *w = onde ? onde : foco();
        // Ordinary characters are sent through toLatin1(), so a character outside Latin-1 would
        // arrive as 0.
        for (QChar c : teclas) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(w, Qt::Key_Return);
            else if (c == QLatin1Char('\b'))
                QTest::keyClick(w, Qt::Key_Backspace);
            else if (c == QChar(0x1b))
                QTest::keyClick(w, Qt::Key_Escape);
            else
                QTest::keyClick(w, c.toLatin1());
        }
    }
};
} // namespace

// Two groups of tests. avalia drives TCalculadora directly. The others build a fresh Mesa per test
// and type keys or click buttons into the real window.
class TstCalculator : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an expression, the expected result text and the expected failure kind. Every
    // failing row expects the text "Erro!".
    void avalia_data()
    {
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Falha>("falha");
        // Inputs use a decimal point. Results use a decimal comma, have no thousands separators
        // and keep at most four decimals, e.g. "1000000.01*3" gives "3000000,03".
        const auto ok = [](const char *name, const char *e, const char *t) {
            QTest::newRow(name) << QString::fromLatin1(e) << QString::fromLatin1(t)
                                << Falha::Nenhuma;
        };
        const auto semResultado = [](const char *name, const QString &e) {
            QTest::newRow(name) << e << QStringLiteral("Erro!") << Falha::SemResultado;
        };
        const auto ilegivel = [](const char *name, const QString &e) {
            QTest::newRow(name) << e << QStringLiteral("Erro!") << Falha::Ilegivel;
        };
        ok("no binary rounding", "0.1+0.2", "0,3");
        ok("millions times three", "1000000.01*3", "3000000,03");
        ok("decimal product", "1.5*2", "3");
        // 2/3 is 0,66666…; cutting at the fourth decimal with the fifth digit 6 rounds up to
        // 0,6667, and the negative case mirrors it to -0,6667.
        ok("thirds round half away from zero", "2/3", "0,6667");
        ok("negative thirds", "-2/3", "-0,6667");
        ok("fifth decimal rounds the number", "1.23456", "1,2346");
        ok("difference below zero", "5-10", "-5");
        ok("negative left operand", "-5-3", "-8");
        ok("subtracting a negative", "5--3", "8");
        ok("blanks between symbols", " 2 +  3 ", "5");
        ok("parentheses", "(2+3)*4", "20");
        ok("nested sums in parentheses", "(1+2)-(3+4)", "-4");
        // 2*3*4 is 24, then /8 gives 3 and /3 gives 1. Products followed by quotients are
        // accepted, while the reverse order at the "product after a quotient" row is unreadable.
        ok("products then quotients", "2*3*4/8/3", "1");
        ok("whole power", "2^10", "1024");
        ok("odd power of a negative", "-2^3", "-8");
        ok("power rounds each step", "0.5^3", "0,125");
        ok("comma typed first", ".5+1", "1,5");
        ok("comma typed last", "5.+1", "6");
        // A base of 1 returns 1 even for this exponent. The same exponent on 1.0001, at the "power
        // out of range" row, is a range failure instead.
        ok("one to a huge power", "1^99999999999999", "1");
        // Fourteen integer digits and four decimals is the largest accepted amount. One more
        // integer digit, as in the "number out of range" row, is SemResultado.
        ok("largest amount", "99999999999999.9999", "99999999999999,9999");
        semResultado("division by zero", QStringLiteral("10/0"));
        semResultado("division by a zero sum", QStringLiteral("10/(2-2)"));
        // Three terms are a SemResultado failure, not an Ilegivel one. Two exponents and a product
        // after a quotient are classed as Ilegivel; the rows pin each of these classifications.
        semResultado("three terms", QStringLiteral("1-2-3"));
        semResultado("three terms with a sum", QStringLiteral("1+2+3"));
        semResultado("fractional exponent", QStringLiteral("2^2.5"));
        semResultado("zero exponent", QStringLiteral("2^0"));
        semResultado("negative exponent", QStringLiteral("2^-1"));
        semResultado("product out of range", QStringLiteral("99999999999999*10"));
        semResultado("number out of range", QStringLiteral("100000000000000"));
        semResultado("power out of range", QStringLiteral("1.0001^99999999999999"));
        ilegivel("empty", QString());
        ilegivel("stray character", QStringLiteral("2#"));
        ilegivel("missing parenthesis", QStringLiteral("(2+3"));
        ilegivel("closing parenthesis alone", QStringLiteral("2)"));
        ilegivel("dangling operator", QStringLiteral("2+"));
        ilegivel("two exponents", QStringLiteral("2^2^2"));
        ilegivel("product after a quotient", QStringLiteral("2/4*3"));
        ilegivel("point alone", QStringLiteral("."));
        ilegivel("words", QStringLiteral("abc"));
        // A division by zero inside an unreadable text is still unreadable.
        ilegivel("unreadable wins", QStringLiteral("1/0#"));
        // Longer than the buffer: no longer cut into another number.
        ilegivel("beyond the buffer",
            QStringLiteral("0.") + QString(99, QLatin1Char('0')) + QStringLiteral("1"));
    }
    // A fresh TCalculadora per row, so no state carries over. Both the failure kind and the text
    // are checked, even for failures.
    void avalia()
    {
        QFETCH(QString, expressao);
        QFETCH(QString, texto);
        QFETCH(Falha, falha);
        TCalculadora c;
        c.avalia(expressao);
        QCOMPARE(c.falha(), falha);
        QCOMPARE(c.texto(), texto);
    }

    // Keys typed into the window; "\n" is Enter, "\b" Backspace.
    void teclas_data()
    {
        // visor is the display text after the keys. fita is the tape split into lines.
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("visor");
        QTest::addColumn<QStringList>("fita");
        // The window evaluates left to right: 2+3 is 5, then *4 gives 20, not the 14 of
        // precedence. On the tape each operand is followed by its operator, the last operand by a
        // blank, and the result by "=".
        QTest::newRow("left to right, no precedence")
            << "2+3*4\n"
            << "20" << QStringList { "2+", "3*", "4 ", "20=" };
        // 10 % of 200 shows 20 before Enter. Enter then applies it to the pending operation: +
        // gives 220, - gives 180, * leaves 20, and / divides by 10 % (200/0,1 = 2000).
        QTest::newRow("percentage shown") << "200+10%"
                                          << "20" << QStringList { "200+", "10%" };
        QTest::newRow("percentage added") << "200+10%\n"
                                          << "220" << QStringList { "200+", "10%", "220=" };
        QTest::newRow("percentage taken off") << "200-10%\n"
                                              << "180" << QStringList { "200-", "10%", "180=" };
        QTest::newRow("percentage of a product") << "200*10%\n"
                                                 << "20" << QStringList { "200*", "10%", "20=" };
        QTest::newRow("divided by a percentage")
            << "200/10%\n"
            << "2.000" << QStringList { "200/", "10%", "2000=" };
        // The running total 2+3 = 5 is the base of the percentage: 10 % of 5 is 0,5, and Enter
        // adds it, giving 5,5.
        QTest::newRow("percentage of a chained total")
            << "2+3+10%\n"
            << "5,5" << QStringList { "2+", "3+", "10%", "5,5=" };
        // A repeated operator counts once. A different operator replaces the pending one, so
        // "5+-3" logs "5-" and gives 2.
        QTest::newRow("same operator twice") << "2++3\n"
                                             << "5" << QStringList { "2+", "3 ", "5=" };
        QTest::newRow("change of mind") << "5+-3\n"
                                        << "2" << QStringList { "5-", "3 ", "2=" };
        QTest::newRow("decimal comma") << "1,5*2\n"
                                       << "3" << QStringList { "1,5*", "2 ", "3=" };
        QTest::newRow("point types the comma") << "1.5*2\n"
                                               << "3" << QStringList { "1,5*", "2 ", "3=" };
        // The second comma is ignored, so 1,2,3 is read as 1,23, and 1,23+1 gives 2,23.
        QTest::newRow("one comma only") << "1,2,3+1\n"
                                        << "2,23" << QStringList { "1,23+", "1 ", "2,23=" };
        QTest::newRow("no binary rounding") << "0,1+0,2\n"
                                            << "0,3" << QStringList { "0,1+", "0,2 ", "0,3=" };
        QTest::newRow("millions") << "1000000,01*3\n"
                                  << "3.000.000,03"
                                  << QStringList { "1000000,01*", "3 ", "3000000,03=" };
        QTest::newRow("chain goes on after the result")
            << "2+3\n*4\n"
            << "20" << QStringList { "2+", "3 ", "5=", "5*", "4 ", "20=" };
        // Enter right after an operator repeats the pending total as the result, with no second
        // operand line.
        QTest::newRow("result without a second number")
            << "12,5+\n"
            << "12,5" << QStringList { "12,5+", "12,5=" };
        // A negative total goes on as the first operand. "-" then Enter gives -5 again, while "-1"
        // gives -6.
        QTest::newRow("negative total minus nothing")
            << "5-10\n-\n"
            << "-5" << QStringList { "5-", "10 ", "-5=", "-5-", "-5=" };
        QTest::newRow("negative total chained")
            << "5-10\n-1\n"
            << "-6" << QStringList { "5-", "10 ", "-5=", "-5-", "1 ", "-6=" };
        // A division by zero shows "Erro!" and logs neither the divisor nor a result. The chain
        // stays open, so the next number becomes the divisor: 10/5 = 2. An operator typed after
        // the zero does the same.
        QTest::newRow("division by zero") << "10/0\n"
                                          << "Erro!" << QStringList { "10/" };
        QTest::newRow("another divisor after the error")
            << "10/0\n5\n"
            << "2" << QStringList { "10/", "5 ", "2=" };
        QTest::newRow("division by zero at an operator")
            << "10/0+5\n"
            << "2" << QStringList { "10/", "5 ", "2=" };
        // Range and exponent failures leave only the lines typed before the failing step on the
        // tape.
        QTest::newRow("out of range") << "99999999999999*10\n"
                                      << "Erro!" << QStringList { "99999999999999*" };
        QTest::newRow("fractional exponent") << "2^0,5+1\n"
                                             << "Erro!" << QStringList { "2^0,5+" };
        // An unreadable operand is kept on the tape as typed. The chain still completes and logs
        // "Erro!=", after which a new chain starts normally.
        QTest::newRow("unreadable written off") << "2#+3\n"
                                                << "Erro!" << QStringList { "2#+", "3 ", "Erro!=" };
        QTest::newRow("a new chain after the unreadable")
            << "2#+3\n4+1\n"
            << "5" << QStringList { "2#+", "3 ", "Erro!=", "4+", "1 ", "5=" };
        QTest::newRow("power typed") << "2^3+1\n"
                                     << "9" << QStringList { "2^3+", "1 ", "9=" };
        QTest::newRow("parentheses typed") << "(2+3)*2\n"
                                           << "10" << QStringList { "(2+", "3)*", "2 ", "10=" };
        // C drops the pending 2+. The 4 then has nothing pending, so Enter adds no tape line.
        QTest::newRow("C clears the pending sum") << "2+3C4\n"
                                                  << "4" << QStringList { "2+" };
        // Two backspaces take 123 down to 1, then 4 makes 14, and 14+1 is 15.
        QTest::newRow("backspace while typing") << "123\b\b4+1\n"
                                                << "15" << QStringList { "14+", "1 ", "15=" };
        // Backspace on the result 60 edits it to 6, which starts the next chain: 6+1 is 7.
        QTest::newRow("backspace on a result")
            << "20*3\n\b+1\n"
            << "7" << QStringList { "20*", "3 ", "60=", "6+", "1 ", "7=" };
        QTest::newRow("other letters ignored") << "2x+3y\n"
                                               << "5" << QStringList { "2+", "3 ", "5=" };
        // The display opens as "0,". An operator typed first takes that zero as the first operand,
        // logged as "0,+".
        QTest::newRow("operator first takes the zero shown")
            << "+5\n"
            << "5" << QStringList { "0,+", "5 ", "5=" };
        QTest::newRow("enter with nothing pending") << "7\n"
                                                    << "7" << QStringList {};
    }
    // A new Mesa per row, so the display and the tape start empty.
    void teclas()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, visor);
        QFETCH(QStringList, fita);
        Mesa m;
        QVERIFY(m.pronta);
        m.digita(teclas);
        QCOMPARE(m.display()->text(), visor);
        QCOMPARE(m.linhas(), fita);
    }

    // Clicked buttons must give the same result as typed keys: 12,5+3 is 15,5, then *2 gives 31.
    void buttonsShareTheKeysPath()
    {
        Mesa m;
        QVERIFY(m.pronta);
        for (const char *b : { "btnUm", "btnDois", "btnVirgula", "btnCinco", "btnSoma", "btnTres",
                 "btnMultiplicacao", "btnDois", "btnIgual" })
            m.botaoCalc(b)->click();
        QCOMPARE(m.display()->text(), QStringLiteral("31"));
        QCOMPARE(m.linhas(), (QStringList { "12,5+", "3*", "2 ", "31=" }));
        // A clicked digit leaves the keyboard on the calculator, not on a button.
        QCOMPARE(QApplication::focusWidget(), m.foco());
        // CE empties the display and the entry; what was pending stays.
        m.digita(QStringLiteral("5+3"));
        // CE (btnHClear) empties the display, but the pending 5+ survives, so 4 then Enter gives
        // 9. btnLClear resets the display to "0,".
        m.botaoCalc("btnHClear")->click();
        QCOMPARE(m.display()->text(), QString());
        m.digita(QStringLiteral("4\n"));
        QCOMPARE(m.display()->text(), QStringLiteral("9"));
        m.botaoCalc("btnLClear")->click();
        QCOMPARE(m.display()->text(), QStringLiteral("0,"));
    }

    // 99999999999999 + 0,9999 reaches the largest amount. With thousands points it is 23
    // characters, so the display font must shrink until the text fits the contents width. C
    // restores the normal size.
    void longNumbersFitTheDisplay()
    {
        Mesa m;
        QVERIFY(m.pronta);
        const int normal = m.display()->font().pointSize();
        m.digita(QStringLiteral("99999999999999+0,9999\n"));
        const QString visor = QStringLiteral("99.999.999.999.999,9999");
        QCOMPARE(m.display()->text(), visor);
        QVERIFY(m.display()->font().pointSize() < normal);
        QVERIFY(QFontMetrics(m.display()->font()).horizontalAdvance(visor)
            <= m.display()->contentsRect().width());
        m.digita(QStringLiteral("C"));
        QCOMPARE(m.display()->font().pointSize(), normal);
    }

    // The window opens at kLargura × kAltura with the tape hidden. "f" shows the tape and doubles
    // the height.
    void tapeAndEscape()
    {
        Mesa m;
        QVERIFY(m.pronta);
        QCOMPARE(m.calc->size(), QSize(TFrmCalculadora::kLargura, TFrmCalculadora::kAltura));
        QVERIFY(!m.fita()->isVisible());
        m.digita(QStringLiteral("f"));
        QVERIFY(m.fita()->isVisible());
        QCOMPARE(m.calc->height(), 2 * TFrmCalculadora::kAltura);
        m.digita(QStringLiteral("2+2\n"));
        // Enter in the tape goes back to the display; it does not press "=".
        m.fita()->setFocus();
        m.digita(QStringLiteral("3\n"), m.fita());
        QCOMPARE(QApplication::focusWidget(), m.foco());
        QCOMPARE(m.display()->text(), QStringLiteral("3"));
        QCOMPARE(m.linhas(), (QStringList { "2+", "2 ", "4=" }));
        // Escape with the tape shown only hides the tape; then it closes the window.
        m.digita(QStringLiteral("\x1b"));
        QVERIFY(m.calc->isVisible());
        QVERIFY(!m.fita()->isVisible());
        QCOMPARE(m.calc->height(), TFrmCalculadora::kAltura);
        m.digita(QStringLiteral("\x1b"));
        // QTRY_VERIFY polls the event loop until the QPointer clears, which allows the deletion to
        // happen after the key event returns.
        QTRY_VERIFY(!m.calc);
        QVERIFY(!TFrmCalculadora::instancia());
    }

    // The transported value is written to the field with two decimals and thousands points. 10/3 =
    // 3,3333 becomes 3,33, and a number typed without Enter is transported as it stands.
    void transportar_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("campo");
        QTest::newRow("whole amount") << "4*5\n"
                                      << "20,00";
        QTest::newRow("exact decimals") << "0,1+0,2\n"
                                        << "0,30";
        QTest::newRow("thousands") << "1000000,01*3\n"
                                   << "3.000.000,03";
        QTest::newRow("rounded to cents") << "10/3\n"
                                          << "3,33";
        QTest::newRow("a typed number") << "15,5"
                                        << "15,50";
    }
    void transportar()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, campo);
        Mesa m;
        QVERIFY(m.pronta);
        QCOMPARE(m.calc->alvo(), m.campo);
        // "t" transports the value, then asks whether to close. No answer is queued in this test,
        // and the calculator closes as it does for Yes.
        m.digita(teclas + QStringLiteral("t"));
        QCOMPARE(m.campo->text(), campo);
        QCOMPARE(m.fp.dialogs->messages.size(), 1);
        const zx::ShownMessage q = m.fp.dialogs->messages.first();
        QCOMPARE(q.caption, QStringLiteral("Confirmação"));
        QCOMPARE(q.text, QStringLiteral("Deseja fechar a calculadora?"));
        QCOMPARE(q.buttons, zx::MsgButtons(zx::MsgButton::Yes) | zx::MsgButton::No);
        // Yes closes the calculator; the field has the focus.
        QTRY_VERIFY(!m.calc);
        // After the calculator closes, the form's focus is back on the field that received the
        // value.
        QCOMPARE(m.form.focusWidget(), m.campo);
    }

    void transportarNoStays()
    {
        Mesa m;
        QVERIFY(m.pronta);
        // The queued No answers the close question, so the value is written but the calculator
        // stays open. BtnTransp does what "t" does.
        m.fp.dialogs->answers.push_back(zx::MsgButton::No);
        m.digita(QStringLiteral("7"));
        m.botaoCalc("BtnTransp")->click();
        QCOMPARE(m.campo->text(), QStringLiteral("7,00"));
        QVERIFY(m.calc);
        QVERIFY(m.calc->isVisible());
    }

    void transportarNothingOrRefused()
    {
        Mesa m;
        QVERIFY(m.pronta);
        // Zero (the display as it opens) and an error transport nothing, silently.
        m.digita(QStringLiteral("t"));
        m.digita(QStringLiteral("1/0\nt"));
        QCOMPARE(m.campo->text(), QString());
        QVERIFY(m.fp.dialogs->messages.isEmpty());
        // A read-only field cannot take the value.
        m.campo->setReadOnly(true);
        m.digita(QStringLiteral("5t"));
        QCOMPARE(m.fp.dialogs->texts(),
            QStringList {
                QStringLiteral("O Campo que está em foco não poderá receber o Valor!!!") });
        QCOMPARE(m.campo->text(), QString());
        QVERIFY(m.calc);
    }

    // Reopening from the same form returns the same window but reads the target again from the
    // form's current focus. The target is now the button, which cannot take a value, so the
    // refusal message appears.
    void targetFollowsTheOwnersFocus()
    {
        Mesa m;
        QVERIFY(m.pronta);
        // The operator goes back to the form, to its button, then returns with F7.
        QApplication::setActiveWindow(&m.form);
        QVERIFY(ativa(&m.form));
        m.botao->setFocus();
        QCOMPARE(TFrmCalculadora::abre(&m.form), m.calc.data());
        QVERIFY(ativa(m.calc));
        QCOMPARE(m.calc->alvo(), m.botao);
        m.digita(QStringLiteral("5t"));
        QCOMPARE(m.fp.dialogs->lastText(),
            QStringLiteral("O Campo que está em foco não poderá receber o Valor!!!"));
    }

    void oneCalculatorAtATime()
    {
        Mesa m;
        QVERIFY(m.pronta);
        QCOMPARE(TFrmCalculadora::instancia(), m.calc.data());
        QCOMPARE(m.calc->dono(), &m.form);
        // "12+" leaves 12 on the display with a sum pending. Reopening from the same form must
        // keep both.
        m.digita(QStringLiteral("12+"));
        // F7 again from the same form: the same calculator, with what it holds.
        QCOMPARE(TFrmCalculadora::abre(&m.form), m.calc.data());
        QCOMPARE(m.display()->text(), QStringLiteral("12"));
        // From another form: the first one closes, a new one belongs to that form.
        QWidget outro;
        auto *e = new QLineEdit(&outro);
        outro.show();
        QApplication::setActiveWindow(&outro);
        QVERIFY(ativa(&outro));
        e->setFocus();
        TFrmCalculadora *novo = TFrmCalculadora::abre(&outro);
        QVERIFY(novo != m.calc.data());
        QCOMPARE(novo->dono(), &outro);
        QCOMPARE(novo->alvo(), e);
        QCOMPARE(TFrmCalculadora::instancia(), novo);
        QTRY_VERIFY(!m.calc);
        QCOMPARE(novo->findChild<QLineEdit *>("EdtDisplay")->text(), QStringLiteral("0,"));
        // At the top-left corner of the screen, above the forms.
        QCOMPARE(novo->pos(), novo->screen()->availableGeometry().topLeft());
        QVERIFY(novo->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // Inside TFrmFormPadrao, F7 on a field opens the calculator for that form and field. Escape
    // typed in the calculator closes only the calculator, and the form stays visible.
    void f7InTheBaseDialog()
    {
        zx::FakePlatform fp;
        zx::TFrmFormPadrao form;
        auto *valor = new QLineEdit(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(ativa(&form));
        valor->setFocus();
        QTest::keyClick(valor, Qt::Key_F7);
        QPointer<TFrmCalculadora> c = TFrmCalculadora::instancia();
        QVERIFY(c);
        QCOMPARE(c->dono(), &form);
        QCOMPARE(c->alvo(), valor);
        // The calculator's keys are its own: Escape closes it, not the dialog.
        QVERIFY(ativa(c));
        QTest::keyClick(c->findChild<QLineEdit *>("EdtFoco"), Qt::Key_Escape);
        QTRY_VERIFY(!c);
        QVERIFY(form.isVisible());
    }
};

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TstCalculator)
#include "tst_calculator.moc"
