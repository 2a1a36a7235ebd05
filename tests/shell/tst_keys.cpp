// The main window's keys: routed to the control and the page in use first, then to
// the frame's own table, before the focused control sees them.
#include "TestSupport.h"
#include "helper_shell.h"

#include "pagekit/KeyRouter.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zx;
using shelltest::Station;
using Page = TFrmPrincipal::Page;

namespace {
// Three edits and a list on the sale page, in focus order.
struct Fields {
    // Pointers to the widgets addFields puts in the page content; the tests find them again by
    // object name and check focus through them.
    QLineEdit *a, *b, *c;
    QTreeWidget *list;
};
// Builds a column that holds A, B, the list and C, and installs it as the Autorizar page's
// content. The rows below expect Enter or Down on A to land on B, and the list to keep those keys
// for itself.
Fields addFields(TFrmPrincipal &f)
{
    auto *content = new QWidget;
    auto *l = new QVBoxLayout(content);
    Fields out { new QLineEdit, new QLineEdit, new QLineEdit, new QTreeWidget };
    out.a->setObjectName("A");
    out.b->setObjectName("B");
    out.c->setObjectName("C");
    out.list->setObjectName("Lista");
    // The order in the column is A, B, Lista, C, so the list sits between B and C.
    for (QWidget *w : { static_cast<QWidget *>(out.a), static_cast<QWidget *>(out.b),
             static_cast<QWidget *>(out.list), static_cast<QWidget *>(out.c) })
        l->addWidget(w);
    // Two rows, so that Down on the list has a next row to move to, from row 0 to row 1.
    out.list->addTopLevelItem(new QTreeWidgetItem(QStringList { "1" }));
    out.list->addTopLevelItem(new QTreeWidgetItem(QStringList { "2" }));
    // The content goes to the Autorizar page, which is the page these key tests work on.
    f.setPageContent(Page::Autorizar, content);
    return out;
}
} // namespace

class TstKeys : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the key pressed, the object name that has focus before it, and the name
    // expected to hold focus after it. Inside the list, Enter and the arrows stay with the list
    // instead of moving the focus.
    void enterAndArrowsMoveTheFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("enter") << int(Qt::Key_Return) << "A"
                               << "B";
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "A"
                                      << "B";
        QTest::newRow("down") << int(Qt::Key_Down) << "A"
                              << "B";
        QTest::newRow("up") << int(Qt::Key_Up) << "B"
                            << "A";
        QTest::newRow("enter in a list stays") << int(Qt::Key_Return) << "Lista"
                                               << "Lista";
        QTest::newRow("down in a list stays") << int(Qt::Key_Down) << "Lista"
                                              << "Lista";
        QTest::newRow("up in a list stays") << int(Qt::Key_Up) << "Lista"
                                            << "Lista";
    }
    void enterAndArrowsMoveTheFocus()
    {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.create();
        Fields fields = addFields(f);
        QVERIFY(st.show());
        // The window must be active before setFocus takes effect; otherwise focusWidget stays null
        // and the final comparison fails.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Finds the starting widget inside the window by the row's object name.
        ZX_FIND(QWidget, start, &f, from);
        start->setFocus();
        // QTRY_COMPARE polls, because the focus change can arrive through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), start);
        // Row 0 is made current so the Down row can check that the list moved to row 1 and did not
        // pass the focus on.
        fields.list->setCurrentItem(fields.list->topLevelItem(0));
        // Qt::Key(key) turns the int column back into the key enum.
        QTest::keyClick(start, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // The window stays shown, because none of these keys closes it, unlike Escape below.
        QVERIFY(f.isVisible());
        if (from == "Lista" && key == Qt::Key_Down) // the list moved its own row
            QCOMPARE(fields.list->currentItem(), fields.list->topLevelItem(1));
    }

    void escapeClosesTheWindow()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        // Escape pressed inside the card field reaches the frame's table, which hides the main
        // window.
        QTest::keyClick(f.cardNumberField(), Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // Each key is pressed with Ctrl+Shift held; the row gives the letter and the one message text
    // it must show.
    void supportKeysShowTheirTexts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ctrl+Shift+E") << int(Qt::Key_E) << "Opção desabilitada!!!";
        QTest::newRow("Ctrl+Shift+M") << int(Qt::Key_M) << "<dados>";
        QTest::newRow("Ctrl+Shift+U") << int(Qt::Key_U) << "https://servicos.zentrix.com.br/";
    }
    void supportKeysShowTheirTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        // The M row's expected text depends on the program folder, which is known only once the
        // station exists, so it is built here.
        if (text == "<dados>")
            text = st.fp.programFolder() + "/Dados";
        QTest::keyClick(f.cardNumberField(), Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(st.fp.dialogs->texts(), QStringList { text });
        // The message carries the window's caption.
        QCOMPARE(st.fp.dialogs->messages.at(0).caption, QStringLiteral("ZENTrix"));
        // The key did not reach the field.
        QVERIFY(f.cardNumberField()->text().isEmpty());
    }

    // Two answers to the date prompt: a date typed in, or the prompt cancelled (nullopt).
    void contractPrint_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("date given") << true;
        QTest::newRow("cancelled") << false;
    }
    void contractPrint()
    {
        QFETCH(bool, answer);
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        // The answer is queued before the key is pressed, because the prompt takes its answer from
        // this queue while the key is being handled.
        st.fp.dialogs->inputAnswers.push_back(
            answer ? std::optional<QString>("01/02/2024") : std::nullopt);
        QTest::keyClick(f.cardNumberField(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // The prompt appears once, whatever the answer is.
        QCOMPARE(st.fp.dialogs->inputPrompts,
            QStringList { "Impressão do Contrato: Informe o início do contrato" });
        if (!answer) {
            // Cancelling opens nothing.
            QVERIFY(st.fp.desktop->opened.isEmpty());
            return;
        }
        // A given date is sent as DATA_CONTR in the address opened, after CNPJ_FORNE with the
        // company's number.
        QCOMPARE(st.fp.desktop->opened,
            QStringList { "https://www.zentrix.com.br/contrato.aspx?CNPJ_FORNE=11222333000181"
                          "&DATA_CONTR=01/02/2024" });
    }

    void pagesGetTheirKeysOnlyWhileActive()
    {
        Station st;
        st.setKv("CODIGO", "3"); // both kinds: the employees and the statements pages show
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.create();
        QStringList ran;
        // record makes an action that logs its name and claims the key by returning true; name
        // points at a string literal, so it outlives the lambda.
        const auto record = [&ran](const char *name) {
            return [&ran, name](QKeyEvent &) {
                ran << QLatin1String(name);
                return true;
            };
        };
        const KeyChord ctrlA{Qt::Key_A, Qt::ControlModifier};
        f.keys().addPage(f.page(Page::Func), {ctrlA}, record("func"));
        f.keys().addPage(f.page(Page::Relatorio), {ctrlA}, record("rel"));
        // A frame action for F11, reached only when no page action claims the key first.
        f.keys().addFrame({{Qt::Key_F11}}, record("F11"));
        // A page action that declines lets the key go on to the frame's table.
        f.keys().addPage(f.page(Page::Cartao), {{Qt::Key_F11}}, [&ran](QKeyEvent &) {
            ran << "declined";
            return false;
        });
        QVERIFY(st.show());
        // press activates a page and sends the key to the focused widget, or to the window when
        // nothing has focus, because keyClick needs a target.
        const auto press = [&](Page p, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
            f.activatePage(p);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key(key), m);
        };
        // Expected log: Func and Relatorio each run their own Ctrl+A action; on Autorizar, Ctrl+A
        // runs nothing, and F11 first reaches the Cartao action, which declines, then the frame's
        // F11.
        press(Page::Func, Qt::Key_A, Qt::ControlModifier);
        press(Page::Relatorio, Qt::Key_A, Qt::ControlModifier);
        press(Page::Func, Qt::Key_A, Qt::ControlModifier);
        press(Page::Autorizar, Qt::Key_A, Qt::ControlModifier); // neither page is shown
        press(Page::Autorizar, Qt::Key_F11);
        QCOMPARE(ran, (QStringList{"func", "rel", "func", "declined", "F11"}));
        // Ctrl+Shift+A is not Ctrl+A; keys nobody claims reach the control.
        ran.clear();
        // The card field gets the focus so the unclaimed keys below land in it.
        QLineEdit *card = f.cardNumberField();
        card->setFocus();
        QTest::keyClick(card, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        // No action claims plain digits, so they are typed into the field.
        QTest::keyClicks(card, "123");
        QVERIFY(ran.isEmpty());
        QCOMPARE(card->text(), QStringLiteral("123"));
    }

    void aListClaimsItsOwnEnter()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.create();
        Fields fields = addFields(f);
        int opened = 0;
        // A binding tied to the list, which fires only while the list has the focus.
        f.keys().addFocus(fields.list, {{Qt::Key_Return}}, [&](QKeyEvent &) {
            ++opened;
            return true;
        });
        QVERIFY(st.show());
        fields.list->setFocus();
        // Row 1 is current; Enter must run the binding and must not move the focus.
        fields.list->setCurrentItem(fields.list->topLevelItem(1));
        QTest::keyClick(fields.list, Qt::Key_Return);
        QCOMPARE(opened, 1);
        QCOMPARE(QApplication::focusWidget(), fields.list);
        // Elsewhere Enter still moves on.
        fields.a->setFocus();
        // The count stays at 1: the list's binding does not see Enter on A, and Enter moves the
        // focus to B.
        QTest::keyClick(fields.a, Qt::Key_Return);
        QCOMPARE(opened, 1);
        QCOMPARE(QApplication::focusWidget(), fields.b);
    }

    void keysOfDialogsAreTheirs()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        // A separate top-level window with its own edit; the main window's keys must not act
        // inside it.
        QWidget other;
        auto *edit = new QLineEdit(&other);
        other.show();
        edit->setFocus();
        // In the main window Ctrl+Shift+E would show a message and Escape would close it; here
        // neither happens.
        QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(st.fp.dialogs->messages.isEmpty());
        QVERIFY(f.isVisible());
    }
};

QTEST_MAIN(TstKeys)
#include "tst_keys.moc"
