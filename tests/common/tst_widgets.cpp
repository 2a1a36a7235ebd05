// The message window, the base dialog's keys, the two edit boxes and the wrapped label.
#include "TestSupport.h"
#include "common/widgets/TEDTVLR.h"
#include "common/widgets/TFrmCalculadora.h"
#include "common/widgets/TFrmFormPadrao.h"
#include "common/widgets/TFrmMensagem.h"
#include "common/widgets/TTQBEdit.h"
#include "common/widgets/WrappedLabel.h"
#include "platform/fakes/FakePlatform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using zx::TFrmFormPadrao;
using zx::TFrmMensagem;

namespace {
// Builds n numbered lines counting from 1, e.g. lines(3) gives "linha 1", "linha 2" and "linha 3";
// n of zero or less gives an empty list.
QStringList lines(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("linha %1").arg(i);
    return out;
}

// A base dialog with three fields, a grid and a button.
struct Padrao {
    TFrmFormPadrao form;
    // All five widgets are children of form, so the form owns them and deletes them with itself.
    QLineEdit *a, *b, *c;
    QTableWidget *grid;
    QPushButton *ok;
    // The widgets are made in the order a, b, grid, c, ok, which is the default focus chain the
    // key tests walk. Each is placed below the last: 30 pixels per widget and 120 for the grid, so
    // y ends at 4 × 30 + 120 = 240 and the form is 300 × 240.
    Padrao()
    {
        a = new QLineEdit(&form);
        b = new QLineEdit(&form);
        grid = new QTableWidget(3, 2, &form);
        c = new QLineEdit(&form);
        ok = new QPushButton("&Ok", &form);
        int y = 0;
        for (QWidget *w :
            { static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(grid),
                static_cast<QWidget *>(c), static_cast<QWidget *>(ok) }) {
            w->move(0, y);
            y += w == grid ? 120 : 30;
        }
        form.resize(300, y);
        // Tying the click to accept lets padraoKeys check that Enter on the button both presses it
        // and closes the dialog with Accepted.
        QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    }
};
} // namespace

class TstWidgets : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a line count and the number of empty lines the window must put before the
    // text: 1 line gets 4, 3 lines get 3, and 8 or more get none.
    void mensagemCentresShortMessages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("blanks");
        QTest::newRow("one line") << 1 << 4;
        QTest::newRow("three lines") << 3 << 3;
        QTest::newRow("eight lines") << 8 << 0;
        QTest::newRow("nine lines") << 9 << 0;
        QTest::newRow("twelve lines") << 12 << 0;
    }
    // mostra is run through the fake platform's dialog handler, which records the text, size and
    // flags and returns Accepted, so no window is really shown. For count 1 the memo must read
    // four empty lines and then "linha 1", with a fixed 537 × 245 size and no frame.
    void mensagemCentresShortMessages()
    {
        QFETCH(int, count);
        QFETCH(int, blanks);
        zx::FakePlatform fp;
        QString shown;
        QSize size;
        Qt::WindowFlags flags;
        fp.dialogs->formHandlers.push_back([&](QDialog &form) {
            shown = form.findChild<QTextEdit *>("MemMensagem")->toPlainText();
            size = form.size();
            flags = form.windowFlags();
            return int(QDialog::Accepted);
        });
        TFrmMensagem::mostra(Qt::darkBlue, lines(count));
        // QStringList(blanks, QString()) holds blanks empty strings, so the join puts one newline
        // per blank before the first real line.
        QCOMPARE(shown, (QStringList(blanks, QString()) + lines(count)).join('\n'));
        QCOMPARE(size, QSize(537, 245));
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    }

    // The window is built directly, so its fonts, footer, palette and mask can be read before it
    // is shown.
    void mensagemLooksAsAsked()
    {
        TFrmMensagem form(QColor(200, 0, 0));
        ZX_FIND(QTextEdit, memo, &form, "MemMensagem");
        ZX_FIND(QLabel, rodape, &form, "LblProsseguir");
        QCOMPARE(rodape->text(), QStringLiteral("Pressione qualquer tecla para prosseguir!!!"));
        QVERIFY(rodape->font().bold());
        QCOMPARE(rodape->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(memo->font().bold());
        QCOMPARE(memo->font().pixelSize(), 19);
        QCOMPARE(form.palette().color(QPalette::Window), QColor(200, 0, 0));
        QCOMPARE(memo->palette().color(QPalette::Base), QColor(200, 0, 0));
        QVERIFY(!form.mask().contains(QPoint(0, 0))); // rounded corners
        // Alignment is read only after a line has been added and the window shown.
        form.addLine("a");
        form.show();
        QVERIFY(memo->alignment().testFlag(Qt::AlignHCenter));
    }

    void mensagemBlinksAndAnyKeyCloses_data()
    {
        QTest::addColumn<int>("how"); // 0 key, 1 click on the window, 2 click on the message
        QTest::newRow("letter") << 0;
        QTest::newRow("click window") << 1;
        QTest::newRow("click message") << 2;
    }
    // The timer TmrPisca must tick every 500 ms. The two QTRY checks poll until the footer hides
    // and then comes back, so one whole blink is seen before the window is closed by the row's
    // input. Closing must also stop the timer.
    void mensagemBlinksAndAnyKeyCloses()
    {
        QFETCH(int, how);
        TFrmMensagem form(Qt::darkGreen);
        form.setLines({ "Venda autorizada" });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ZX_FIND(QLabel, rodape, &form, "LblProsseguir");
        ZX_FIND(QTimer, timer, &form, "TmrPisca");
        QCOMPARE(timer->interval(), 500);
        QVERIFY(timer->isActive());
        QTRY_VERIFY(!rodape->isVisible());
        QTRY_VERIFY(rodape->isVisible());
        if (how == 0)
            QTest::keyClick(&form, Qt::Key_X);
        else if (how == 1)
            QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(5, 120));
        else
            QTest::mouseClick(
                form.findChild<QTextEdit *>("MemMensagem")->viewport(), Qt::LeftButton);
        // This is checked without waiting, so the key or click must hide the window at once.
        QVERIFY(!form.isVisible());
        QVERIFY(!timer->isActive());
    }

    // Return and Down move focus to the next widget and Up moves it to the previous one. Keypad
    // Enter moves forward too, so from c it reaches ok. Inside the grid, Down moves the current
    // row from 0 to 1 and focus stays there.
    void padraoKeys()
    {
        Padrao p;
        p.form.show();
        // Key clicks and focusWidget follow only the active window, so the test waits until the
        // form is active.
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        p.a->setFocus();
        QTest::keyClick(p.a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), p.b);
        QTest::keyClick(p.b, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), p.grid);
        // Inside the grid the arrows and Enter are the grid's.
        p.grid->setCurrentCell(0, 0);
        QTest::keyClick(p.grid, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), p.grid);
        QCOMPARE(p.grid->currentRow(), 1);
        p.c->setFocus();
        // Up from c goes back to the grid, the widget made just before c.
        QTest::keyClick(p.c, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), p.grid);
        p.c->setFocus();
        // KeypadModifier makes this the numeric keypad's Enter, which is tested apart from Return.
        QTest::keyClick(p.c, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), p.ok);
        // Enter on a button presses it.
        QTest::keyClick(p.ok, Qt::Key_Return);
        QVERIFY(!p.form.isVisible());
        QCOMPARE(p.form.result(), int(QDialog::Accepted));
    }

    // Escape in any field rejects the dialog, so the result is Rejected and not Accepted.
    void padraoEscapeCloses()
    {
        Padrao p;
        p.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        p.b->setFocus();
        QTest::keyClick(p.b, Qt::Key_Escape);
        QVERIFY(!p.form.isVisible());
        QCOMPARE(p.form.result(), int(QDialog::Rejected));
    }

    // F7 hands the form itself to the static opener. The opener is cleared before the checks
    // because its lambda holds a local by reference. With no opener set, F7 creates the calculator
    // instance, owned by the form. It is closed at the end so it does not carry into later tests.
    void padraoF7OpensTheCalculator()
    {
        Padrao p;
        p.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        p.a->setFocus();
        QList<QWidget *> opened;
        TFrmFormPadrao::setCalculatorOpener([&](QWidget *form) { opened << form; });
        QTest::keyClick(p.a, Qt::Key_F7);
        TFrmFormPadrao::setCalculatorOpener({});
        QCOMPARE(opened, QList<QWidget *> { &p.form });
        // Opening the calculator must not close the form that asked for it.
        QVERIFY(p.form.isVisible());
        // Without an opener of its own the form opens the calculator.
        QTest::keyClick(p.a, Qt::Key_F7);
        QVERIFY(zx::TFrmCalculadora::instancia());
        QCOMPARE(zx::TFrmCalculadora::instancia()->dono(), &p.form);
        zx::TFrmCalculadora::instancia()->close();
    }

    // Escape in a field of another, unrelated active window must leave the shown Padrao form open,
    // so the keys act only on their own form.
    void padraoLeavesOtherWindowsAlone()
    {
        Padrao p;
        p.form.show();
        QWidget other;
        auto *edit = new QLineEdit(&other);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(p.form.isVisible());
    }

    // The base dialog cannot be resized once shown (no resize handle from the window
    // manager) and keeps the size it was given, or its layout's when it was given none.
    void padraoShowsAtAFixedSize_data()
    {
        QTest::addColumn<bool>("sized");
        QTest::newRow("given a size") << true;
        QTest::newRow("layout's size") << false;
    }
    // The layout asks for an edit at least 180 wide. Once shown, the minimum size equals the
    // maximum size, so the later resize(600, 500) is clamped back to the fixed size.
    void padraoShowsAtAFixedSize()
    {
        QFETCH(bool, sized);
        TFrmFormPadrao form;
        auto *l = new QVBoxLayout(&form);
        auto *edit = new QLineEdit(&form);
        edit->setMinimumWidth(180);
        l->addWidget(edit);
        l->addWidget(new QPushButton(QStringLiteral("&Ok"), &form));
        if (sized)
            form.resize(400, 260);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        if (sized)
            QCOMPARE(form.size(), QSize(400, 260));
        else
            QVERIFY(form.width() >= 180 && form.height() >= form.sizeHint().height());
        form.resize(600, 500);
        QCOMPARE(form.size(), form.minimumSize());
    }

    // The field starts with focus colour (255, 255, 0) and left alignment. Its base colour becomes
    // the focus colour on focus in and white on focus out. A colour set with setCorFoco is used at
    // the next focus.
    void tqbEditLightsUp()
    {
        QWidget w;
        auto *e = new zx::TTQBEdit(&w);
        auto *other = new QLineEdit(&w);
        other->move(0, 40);
        QCOMPARE(e->corFoco(), QColor(255, 255, 0));
        QCOMPARE(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        QCOMPARE(e->palette().color(QPalette::Base), QColor(255, 255, 0));
        other->setFocus();
        QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
        e->setCorFoco(Qt::cyan);
        e->setFocus();
        QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::cyan));
    }

    // The value field starts as "0,00", right aligned and 80 wide. Any non-null password character
    // switches echo to Password, and a null QChar switches it back to Normal.
    void edtVlrStartsAtZero()
    {
        zx::TEDTVLR e;
        QCOMPARE(e.text(), QStringLiteral("0,00"));
        QCOMPARE(e.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(e.width(), 80);
        QCOMPARE(e.echoMode(), QLineEdit::Normal);
        e.setPasswordChar('*');
        QCOMPARE(e.echoMode(), QLineEdit::Password);
        e.setPasswordChar(QChar());
        QCOMPARE(e.echoMode(), QLineEdit::Normal);
    }

    // The wrapped label's height is a plain wrapped QLabel's for every width, also after
    // a change made through QLabel's own setters between two askings.
    void wrappedLabelHeightFollowsItsText_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("nothing") << 0;
        QTest::newRow("text") << 1;
        QTest::newRow("font") << 2;
        QTest::newRow("indent") << 3;
        QTest::newRow("margin") << 4;
        QTest::newRow("contents margins") << 5;
        QTest::newRow("no wrapping") << 6;
        QTest::newRow("minimum width") << 7;
        QTest::newRow("frame") << 8;
    }
    // The widths rise and then fall (60 up to 600 and back to 60), so a height worked out for one
    // width must not be reused for another. Each row then makes the same change to both labels,
    // and the heights are compared again.
    void wrappedLabelHeightFollowsItsText()
    {
        QFETCH(int, change);
        const QString text = QStringLiteral("Obs.: A apresentação de documento de identificação "
                                            "com FOTO será obrigatória para efetuar essa transação.");
        zx::WrappedLabel wrapped(text);
        QLabel plain(text);
        plain.setWordWrap(true);
        const QList<int> widths { 60, 120, 250, 600, 120, 60 };
        QList<int> before;
        for (int w : widths) {
            before << plain.heightForWidth(w);
            QCOMPARE(wrapped.heightForWidth(w), before.last());
        }
        // The casts give the list a single element type, QLabel *, so every change goes through
        // QLabel's own setters even on the WrappedLabel.
        for (QLabel *l : { static_cast<QLabel *>(&wrapped), &plain }) {
            // bigger is built from each label's own font and is used only by case 2.
            QFont bigger = l->font();
            bigger.setPixelSize(30);
            switch (change) {
            case 1: l->setText(text + QLatin1Char(' ') + text); break;
            case 2: l->setFont(bigger); break;
            case 3: l->setIndent(40); break;
            case 4: l->setMargin(12); break;
            case 5: l->setContentsMargins(30, 10, 30, 10); break;
            case 6: l->setWordWrap(false); break;
            case 7: l->setMinimumWidth(400); break;
            case 8: l->setFrameStyle(QFrame::Box | QFrame::Plain); l->setLineWidth(8); break;
            // Row 0 changes nothing, so its heights must match those measured before.
            default: break;
            }
        }
        QList<int> after;
        for (int w : widths) {
            after << plain.heightForWidth(w);
            QCOMPARE(wrapped.heightForWidth(w), after.last());
        }
        // Each change moves some height, or the row would prove nothing.
        QCOMPARE(after != before, change != 0);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
