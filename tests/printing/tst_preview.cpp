// The text preview and its print dialog: paging, search, frozen lines, keys, printing
// a range to the station's port, the unseen mode.
#include "TestSupport.h"
#include "common/widgets/TFrmCalculadora.h"
#include "helper_printing.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/PrintOptionGroup.h"
#include "printing/TFrmImprimir.h"
#include "printing/TFrmPreviewDOS.h"
#include "printing/TextFormat.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include "printing/PrinterPort.h"

#include <QFileInfo>
#include <QTest>

using namespace zx;
using printtest::readFile;

namespace {
// One segment covering columns 1 to 30 at pitch 10 with no attributes, so every row printed with
// it gets mode byte 0, which is what pageBytes expects.
const QString kFormat = QStringLiteral("|1-30|10|0|");

// Pages of four rows: marker, "P<n> A", "P<n> B", an empty line.
void fill(TFrmPreviewDOS &p, int pages)
{
    // Page n's marker lands at row 4(n-1). With three pages the markers sit at rows 0, 4 and 8 and
    // the last row is 11, the numbers the paging tests check.
    for (int n = 1; n <= pages; ++n) {
        p.adicionaLinha(TextDocument::markerText(n), kFormat);
        p.adicionaLinha(QStringLiteral("P%1 A").arg(n), kFormat);
        p.adicionaLinha(QStringLiteral("P%1 B").arg(n), kFormat);
        p.adicionaLinha(QString(), kFormat);
    }
}

// Expected bytes of one page built by fill. The marker row is not printed. Each of the other three
// rows starts with the mode prefix for kFormat and ends in CR LF, and that includes the empty one,
// which becomes prefix plus CR LF. No form feed is added here; callers put it between pages.
QByteArray pageBytes(int n)
{
    const QByteArray mode = QByteArray("\x1b!") + char(0);
    return mode + QStringLiteral("P%1 A").arg(n).toLatin1() + "\r\n" + mode
        + QStringLiteral("P%1 B").arg(n).toLatin1() + "\r\n" + mode + "\r\n";
}

// Returns the page text the preview shows in its status bar, looked up by object name.
QString status(TFrmPreviewDOS &p)
{
    return p.findChild<QStatusBar *>(QStringLiteral("StatusBar"))->currentMessage();
}
} // namespace

class TstPreview : public QObject {
    Q_OBJECT
private slots:
    void pagingAndStatus();
    void pageBox_data();
    void pageBox();
    void searchBox();
    void freezing();
    void relatorioCsv();
    void printAndCloseKeys();
    void f7OpensTheCalculator();
    void printRange_data();
    void printRange();
    void unseenPrintsAtOnce();
    void portFailureShownOnce();
    void printDialogKeysAndRange();
    void printDialogFitsItsContent();
};

void TstPreview::pagingAndStatus()
{
    FakePlatform fp;
    TFrmPreviewDOS p(1, false, true, 1000);
    fill(p, 3);
    ZX_FIND(QTableWidget, lista, &p, "Lista");
    ZX_FIND(QLineEdit, pagina, &p, "EdtPagina");
    ZX_FIND(QPushButton, prev, &p, "BtnAnterior");
    ZX_FIND(QPushButton, first, &p, "BtnPrimeira");
    ZX_FIND(QPushButton, next, &p, "BtnProxima");
    ZX_FIND(QPushButton, last, &p, "BtnUltima");
    QCOMPARE(p.windowTitle(), QStringLiteral("Visualização de Relatório (Impressão em Matricial)"));
    ZX_FIND(QLabel, rodape, &p, "LblRodape");
    QCOMPARE(rodape->text(),
        QStringLiteral("F7 CALCULADORA   F3 LOCALIZAR   Ctrl+P ou ENTER "
                       "IMPRIMIR   + CONGELA LINHA   - DESCONGELA LINHA "));
    // Each of the two side panels holds 17 radio buttons.
    for (const char *side : { "PnlFurosEsq", "PnlFurosDir" }) {
        ZX_FIND(QWidget, holes, &p, QLatin1String(side));
        QCOMPARE(holes->findChildren<QRadioButton *>().size(), 17);
    }
    QCOMPARE(p.totalPaginas(), 3);
    QCOMPARE(status(p), QStringLiteral("Página 1 de 3"));
    QCOMPARE(pagina->text(), QStringLiteral("001"));
    // On page 1 the backward buttons are disabled and the forward ones enabled.
    QVERIFY(!prev->isEnabled() && !first->isEnabled() && next->isEnabled());

    // Next jumps to the following page's marker row, which is row 4 for page 2.
    next->click();
    QCOMPARE(p.linhaAtual(), 4);
    QCOMPARE(status(p), QStringLiteral("Página 2 de 3"));
    QVERIFY(prev->isEnabled() && next->isEnabled());
    last->click();
    // Last goes to page 3's marker at row 8, not to the document's last row 11.
    QCOMPARE(p.linhaAtual(), 8);
    QCOMPARE(pagina->text(), QStringLiteral("003"));
    QVERIFY(!next->isEnabled() && !last->isEnabled());
    prev->click();
    QCOMPARE(p.paginaAtual(), 2);
    first->click();
    QCOMPARE(p.linhaAtual(), 0);

    // Page down on the last page goes to the last row; page up on page 1 to the first.
    QTest::keyClick(lista, Qt::Key_PageDown);
    // From row 0, PageDown lands on page 2's marker at row 4.
    QCOMPARE(p.paginaAtual(), 2);
    QTest::keyClick(lista, Qt::Key_PageDown);
    QTest::keyClick(lista, Qt::Key_PageDown);
    // The first press reaches page 3's marker at row 8. The second finds no later page and stops
    // on the last row, 11.
    QCOMPARE(p.linhaAtual(), 11);
    QTest::keyClick(lista, Qt::Key_PageUp);
    // From row 11 on page 3, PageUp goes back to page 2's marker at row 4, not to page 3's own
    // marker at row 8.
    QCOMPARE(p.linhaAtual(), 4);
    lista->setCurrentCell(2, 0);
    QTest::keyClick(lista, Qt::Key_PageUp);
    QCOMPARE(p.linhaAtual(), 0);

    // A document without a marker in its first row is one page.
    TFrmPreviewDOS flat(1, false, true, 1000);
    // Only a marker in the first row starts paging, so the marker at row 1 here still leaves a
    // single page.
    flat.adicionaLinha(QStringLiteral("X"), kFormat);
    flat.adicionaLinha(TextDocument::markerText(2), kFormat);
    QCOMPARE(flat.totalPaginas(), 1);
    QCOMPARE(status(flat), QStringLiteral("Página 1 de 1"));
}

void TstPreview::pageBox_data()
{
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    // Each row gives the starting row, the text typed into the page box and the row expected after
    // Return. With four pages the markers are at rows 0, 4, 8 and 12. Page 9 lies beyond the
    // total, so it clamps to page 4's marker at row 12. Zero and an empty box both go to row 0.
    QTest::newRow("forward") << 0 << "3" << 8;
    QTest::newRow("backward") << 9 << "2" << 4;
    QTest::newRow("beyond the total") << 0 << "9" << 12;
    QTest::newRow("zero") << 9 << "0" << 0;
    QTest::newRow("empty") << 5 << "" << 0;
    // Row 6 is already on page 2, yet typing 2 still moves up to that page's marker at row 4.
    QTest::newRow("current page goes to its marker") << 6 << "2" << 4;
    QTest::newRow("current first page") << 2 << "1" << 0;
}

void TstPreview::pageBox()
{
    QFETCH(int, fromRow);
    QFETCH(QString, typed);
    QFETCH(int, row);
    FakePlatform fp;
    TFrmPreviewDOS p(1, false, true, 1000);
    fill(p, 4);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    ZX_FIND(QTableWidget, lista, &p, "Lista");
    ZX_FIND(QLineEdit, pagina, &p, "EdtPagina");
    lista->setCurrentCell(fromRow, 0);
    pagina->setFocus();
    pagina->setText(typed);
    QTest::keyClick(pagina, Qt::Key_Return); // back to the grid: the box is left
    QCOMPARE(p.linhaAtual(), row);
    // Whatever was typed, the box is rewritten as the current page in three digits with leading
    // zeros: page 4 shows "004" after typing "9".
    QCOMPARE(pagina->text(), QStringLiteral("%1").arg(p.paginaAtual(), 3, 10, QLatin1Char('0')));
}

void TstPreview::searchBox()
{
    FakePlatform fp;
    TFrmPreviewDOS p(1, false, true, 1000);
    fill(p, 3);
    ZX_FIND(QTableWidget, lista, &p, "Lista");
    ZX_FIND(QLineEdit, loca, &p, "EdtLoca");
    ZX_FIND(QPushButton, find, &p, "BtnLocalizar");
    ZX_FIND(PrintOptionGroup, dir, &p, "RgAcima");
    QCOMPARE(dir->itemIndex(), 1); // "Abaixo"

    // With the search box empty, the button only shows a warning.
    find->click();
    QCOMPARE(
        fp.dialogs->lastText(), QStringLiteral("Digite uma palavra(ou parte) para localizá-la"));
    QCOMPARE(fp.dialogs->messages.last().icon, MsgIcon::Warning);

    // Typing in the grid fills the box (upper case); backspace takes the last back.
    QTest::keyClicks(lista, QStringLiteral("p2 bx"));
    QCOMPARE(loca->text(), QStringLiteral("P2 BX"));
    QTest::keyClick(lista, Qt::Key_Backspace);
    QCOMPARE(loca->text(), QStringLiteral("P2 B"));
    find->click();
    // Searching downward from row 0 finds "P2 B" at row 6.
    QCOMPARE(p.linhaAtual(), 6);
    // Not found: nothing moves.
    loca->setText(QStringLiteral("P1 A"));
    // The only "P1 A" is at row 1, above the cursor, so a downward search misses it.
    find->click();
    QCOMPARE(p.linhaAtual(), 6);
    dir->setItemIndex(0); // "Acima"
    find->click();
    // Searching upward from row 6 reaches row 1.
    QCOMPARE(p.linhaAtual(), 1);
    // Case matters.
    loca->setText(QStringLiteral("p3"));
    dir->setItemIndex(1);
    // The rows hold "P3" in upper case, so a lower-case "p3" is not found.
    QVERIFY(!p.localiza(QStringLiteral("p3"), true));
    QCOMPARE(p.linhaAtual(), 1);
    // Moving with the cursor keys empties the box.
    QTest::keyClick(lista, Qt::Key_Down);
    QVERIFY(loca->text().isEmpty());

    // Clicking into the box sends the focus back with a hint.
    const int before = int(fp.dialogs->messages.size());
    QTest::mouseClick(loca, Qt::LeftButton);
    QCOMPARE(fp.dialogs->messages.size(), before + 1);
    QCOMPARE(fp.dialogs->lastText(),
        QStringLiteral(
            "Não há necessidade do cursor nesse campo,\rapenas digite a palavra(ou parte)"));
}

void TstPreview::freezing()
{
    FakePlatform fp;
    TFrmPreviewDOS p(1, false, true, 1000);
    fill(p, 3);
    p.resize(800, 400);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    ZX_FIND(QTableWidget, lista, &p, "Lista");
    ZX_FIND(QTableWidget, congela, &p, "ListaCongela");
    // The frozen-lines grid stays hidden until a row is frozen.
    QVERIFY(!congela->isVisible());
    lista->setCurrentCell(1, 0);
    const int fullHeight = lista->height();
    // Plus copies the current row, row 1 "P1 A", into the frozen grid and shows it.
    QTest::keyClick(lista, Qt::Key_Plus);
    QVERIFY(congela->isVisible());
    QCOMPARE(congela->rowCount(), 1);
    QCOMPARE(congela->item(0, 0)->text(), QStringLiteral("P1 A"));
    // The list sits below the frozen lines, shortened by their height.
    QCOMPARE(lista->geometry().top(), congela->geometry().bottom() + 1 + 8);
    // The list loses height equal to the frozen grid plus the 8-pixel gap.
    QVERIFY(lista->height() < fullHeight);

    // Freezing stops once three frozen rows no longer fit above the list.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(lista, Qt::Key_Plus);
    const int frozen = congela->rowCount();
    QVERIFY(frozen > 1 && frozen < 41);
    // By the time freezing stops, the list is no taller than three rows of 20 pixels.
    QVERIFY(3 * 20 >= lista->height());

    // Minus removes frozen rows one at a time. Removing the last one hides the grid and returns
    // the list to its original height.
    for (int i = 0; i < frozen - 1; ++i)
        QTest::keyClick(lista, Qt::Key_Minus);
    QCOMPARE(congela->rowCount(), 1);
    QTest::keyClick(lista, Qt::Key_Minus);
    QVERIFY(!congela->isVisible());
    QCOMPARE(lista->height(), fullHeight);
}

void TstPreview::relatorioCsv()
{
    FakePlatform fp;
    TFrmPreviewDOS p(1, false, true, 1000);
    // The expected bytes hold one byte for each accented letter, not a UTF-8 sequence.
    p.adicionaLinha(QStringLiteral("Relação"), kFormat);
    p.adicionaLinha(QString(), kFormat);
    p.adicionaLinha(QStringLiteral("fim"), kFormat);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QApplication::setActiveWindow(&p);
    // Ctrl+Shift+S writes the rows to Relatorio.csv in the program folder. Each row ends in CR LF,
    // and the empty row stays as a bare CR LF.
    QTest::keyClick(&p, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(readFile(fp.programFolder() + QStringLiteral("/Relatorio.csv")),
        QByteArray("Rela\xE7\xE3o\r\n\r\nfim\r\n"));
}

void TstPreview::printAndCloseKeys()
{
    FakePlatform fp;
    TFrmPreviewDOS p(1, false, true, 1000);
    fill(p, 1);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QApplication::setActiveWindow(&p);
    ZX_FIND(QTableWidget, lista, &p, "Lista");
    lista->setFocus();
    // The print dialog is cancelled by the fake: nothing printed, no message.
    QTest::keyClick(lista, Qt::Key_Return);
    QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(fp.dialogs->modalForms,
        (QStringList { QStringLiteral("FrmImprimir"), QStringLiteral("FrmImprimir") }));
    QVERIFY(!p.impresso());
    QVERIFY(fp.dialogs->messages.isEmpty());
    // Escape in the grid closes the preview with a Rejected result.
    QTest::keyClick(lista, Qt::Key_Escape);
    QVERIFY(!p.isVisible());
    QCOMPARE(p.result(), int(QDialog::Rejected));
}

void TstPreview::f7OpensTheCalculator()
{
    FakePlatform fp;
    TFrmPreviewDOS p(1, false, true, 1000);
    fill(p, 1);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QApplication::setActiveWindow(&p);
    ZX_FIND(QTableWidget, lista, &p, "Lista");
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_F7);
    // F7 creates the single calculator instance, with the preview as its owner.
    QPointer<TFrmCalculadora> calc = TFrmCalculadora::instancia();
    QVERIFY(calc);
    QCOMPARE(calc->dono(), &p);
    // F7 is no search text.
    ZX_FIND(QLineEdit, loca, &p, "EdtLoca");
    QCOMPARE(loca->text(), QString());
    calc->close();
    // The QPointer turns null only once the calculator is deleted, so this waits for the deletion
    // after close. The preview itself stays open.
    QTRY_VERIFY(!calc);
    QVERIFY(p.isVisible());
}

void TstPreview::printRange_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QByteArray>("bytes");
    // Printing all pages puts a form feed between pages but none after page 3.
    const QByteArray all = pageBytes(1) + "\f" + pageBytes(2) + "\f" + pageBytes(3);
    QTest::newRow("all") << 0 << ""
                         << "" << 1 << all;
    // A page before the last ends with the form feed the next page's marker sends.
    QTest::newRow("current page, two copies") << 1 << ""
                                              << "" << 2 << pageBytes(2) + "\f" + pageBytes(2) + "\f";
    // Pages 1 to 2 also end before the last page, so page 2 is followed by the feed that page 3's
    // marker sends.
    QTest::newRow("range ending before the last page") << 2 << "1"
                                                       << "2" << 1 << pageBytes(1) + "\f" + pageBytes(2) + "\f";
    // The expected bytes show the end "x3" read as page 3. Page 3 is the last page, so no feed
    // follows it.
    QTest::newRow("range") << 2 << "2"
                           << "x3" << 1 << pageBytes(2) + "\f" + pageBytes(3);
}

void TstPreview::printRange()
{
    QFETCH(int, choice);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, copies);
    QFETCH(QByteArray, bytes);
    FakePlatform fp;
    // A queue port: every copy is one spooled job, recorded by the process fake.
    printtest::writeKv(fp.root(), QStringLiteral("PORTA"), QStringLiteral("lp:Matricial"));
    TFrmPreviewDOS p(3, false, true, 1000);
    fill(p, 3);
    // Moves to page 2, so the dialog opens with the range 2 to 2.
    p.proximaPagina();
    QString seen;
    // The fake runs this handler in place of the modal dialog. It records the port, whether the
    // port box is read-only, the range, the copies and the chosen option. It then applies the
    // row's choice, range and copies and accepts. If any control is not found it rejects, and the
    // seen check below fails.
    fp.dialogs->formHandlers.push_back([&](QDialog &d) {
        auto *porta = zxtest::byName<QLineEdit>(&d, QStringLiteral("EdtPorta"));
        auto *ini = zxtest::byName<QLineEdit>(&d, QStringLiteral("EdtPagIni"));
        auto *fim = zxtest::byName<QLineEdit>(&d, QStringLiteral("EdtPagFim"));
        auto *nr = zxtest::byName<QSpinBox>(&d, QStringLiteral("EdtNrPag"));
        auto *rg = zxtest::byName<PrintOptionGroup>(&d, QStringLiteral("RgIntervalo"));
        if (!porta || !ini || !fim || !nr || !rg)
            return int(QDialog::Rejected);
        seen = QStringLiteral("%1 %2 %3-%4 %5 %6")
                   .arg(porta->text(), porta->isReadOnly() ? QStringLiteral("ro") : QString(),
                       ini->text(), fim->text())
                   .arg(nr->value())
                   .arg(rg->itemIndex());
        rg->setItemIndex(choice);
        if (choice == 2) {
            ini->setText(first);
            fim->setText(last);
        }
        nr->setValue(copies);
        return int(QDialog::Accepted);
    });
    p.BtnImprimirClick();
    QCOMPARE(fp.dialogs->modalForms, QStringList { QStringLiteral("FrmImprimir") });
    // The dialog opens on the current page, one copy, the station's port.
    QCOMPARE(seen, QStringLiteral("lp:Matricial ro 2-2 1 0"));
    QVERIFY(fp.dialogs->messages.isEmpty());
    // The port is a queue, so each copy is a separate started job whose last argument is the spool
    // file holding that copy's bytes.
    QCOMPARE(fp.processes->started.size(), copies);
    QByteArray received;
    for (const auto &job : fp.processes->started) {
        received += readFile(job.arguments.last());
        QFile::remove(job.arguments.last());
    }
    QCOMPARE(received, bytes);
    // After printing, the preview's copy count is back to 1.
    QCOMPARE(p.copias(), 1);
}

void TstPreview::unseenPrintsAtOnce()
{
    FakePlatform fp;
    // No PORTA yet: the default is written back, and that port is used. No test writes
    // to a real printer: only where LPT1 names no device, which the message then says.
    if (QFileInfo(PrinterPort::devicePath(QStringLiteral("LPT1"))).exists()
        && !QFileInfo(PrinterPort::devicePath(QStringLiteral("LPT1"))).isFile())
        QSKIP("this machine has a printer device on LPT1");
    TFrmPreviewDOS p(2, true, false, 1000);
    fill(p, 2);
    // The unseen preview prints straight away without opening the dialog. When LPT1 cannot be
    // opened, exibe returns Rejected and shows one message naming the port.
    QCOMPARE(p.exibe(), int(QDialog::Rejected));
    QCOMPARE(printtest::readKv(fp.root(), QStringLiteral("PORTA")), QStringLiteral("LPT1"));
    QVERIFY(fp.dialogs->modalForms.isEmpty());
    QCOMPARE(fp.dialogs->messages.size(), 1);
    QVERIFY(fp.dialogs->messages.first().text.contains(QStringLiteral("A porta LPT1 ")));

    const QString port = fp.root() + QStringLiteral("/porta.prn");
    // PORTA now points to a plain file, so the next print can succeed.
    printtest::writeKv(fp.root(), QStringLiteral("PORTA"), port);
    fp.dialogs->clear();
    TFrmPreviewDOS q(2, true, false, 1000);
    fill(q, 2);
    QCOMPARE(q.exibe(), int(QDialog::Accepted));
    QVERIFY(fp.dialogs->modalForms.isEmpty());
    QVERIFY(fp.dialogs->messages.isEmpty());
    QVERIFY(!q.isVisible());
    // Unlike the "all" row of printRange, this mode also ends with a form feed after the last
    // page.
    QCOMPARE(readFile(port), pageBytes(1) + "\f" + pageBytes(2) + "\f");
}

void TstPreview::portFailureShownOnce()
{
    FakePlatform fp;
    // The directory of this path does not exist, so the port cannot be opened.
    printtest::writeKv(fp.root(), QStringLiteral("PORTA"), fp.root() + QStringLiteral("/no/dir/p"));
    TFrmPreviewDOS p(1, false, true, 1000);
    fill(p, 1);
    // The handler asks for three copies and accepts.
    fp.dialogs->formHandlers.push_back([](QDialog &d) {
        d.findChild<QSpinBox *>(QStringLiteral("EdtNrPag"))->setValue(3);
        return int(QDialog::Accepted);
    });
    p.BtnImprimirClick();
    // Although three copies were asked for, the failure is reported in exactly one message.
    QCOMPARE(fp.dialogs->texts(),
        QStringList { QStringLiteral("Erro ao tentar conectar à impressora!!!") });
}

void TstPreview::printDialogKeysAndRange()
{
    FakePlatform fp;
    TFrmImprimir d(nullptr, true);
    // The range boxes stay hidden until the range option is chosen, and focus starts on the copies
    // box.
    d.setPaginas(2, 2);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    ZX_FIND(QLineEdit, ini, &d, "EdtPagIni");
    ZX_FIND(QLineEdit, fim, &d, "EdtPagFim");
    ZX_FIND(QSpinBox, nr, &d, "EdtNrPag");
    ZX_FIND(QRadioButton, faixa, &d, "RgIntervalo2");
    ZX_FIND(QRadioButton, todas, &d, "RgIntervalo0");
    QTRY_VERIFY(nr->hasFocus());
    QVERIFY(!ini->isVisible());

    faixa->click();
    QVERIFY(ini->isVisible() && fim->isVisible());
    // Choosing the range shows both boxes and moves focus to the first one.
    QTRY_VERIFY(ini->hasFocus());
    ini->setText(QStringLiteral("a5b"));
    QTest::keyClick(ini, Qt::Key_Return); // next control, leaving the box
    // Leaving the box keeps only the digits, so "a5b" becomes "5".
    QCOMPARE(ini->text(), QStringLiteral("5"));
    QTRY_VERIFY(fim->hasFocus());
    fim->setText(QString());
    QTest::keyClick(fim, Qt::Key_Return); // to the copies box; 1 is before 5
    // The empty end box reads as page 1, which is before the start of 5. An error is shown and the
    // end is set to the start, making both 5.
    QCOMPARE(fp.dialogs->texts(), QStringList { QStringLiteral("Intervalo inválido!!!") });
    QCOMPARE(fp.dialogs->messages.first().icon, MsgIcon::Error);
    QCOMPARE(fim->text(), QStringLiteral("5"));
    QCOMPARE(d.pagIni(), 5);
    QCOMPARE(d.pagFim(), 5);

    todas->click();
    // Choosing all pages hides the range boxes again and returns focus to the copies box.
    QVERIFY(!ini->isVisible());
    QTRY_VERIFY(nr->hasFocus());
    QTest::keyClick(nr, Qt::Key_Up); // moves to the previous control, no step
    QCOMPARE(nr->value(), 1);
    QVERIFY(!nr->hasFocus());
    nr->setFocus();
    // Return in the copies box accepts the dialog.
    QTest::keyClick(nr, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));

    TFrmImprimir e(nullptr, true);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // Escape in a fresh dialog rejects it.
    QTest::keyClick(e.findChild<QSpinBox *>(QStringLiteral("EdtNrPag")), Qt::Key_Escape);
    QCOMPARE(e.result(), int(QDialog::Rejected));
}

// The print dialog shows the whole port (a file path on the demo station), follows the
// page range as it comes and goes, and cannot be resized by hand.
void TstPreview::printDialogFitsItsContent()
{
    FakePlatform fp;
    TFrmImprimir d(nullptr, true);
    const QString porta = QStringLiteral("/tmp/zentrix/estacao-de-demonstracao/station/impressora.prn");
    d.setPorta(porta);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    ZX_FIND(QLineEdit, box, &d, "EdtPorta");
    // The port box is widened to fit the full path as drawn in its own font.
    QVERIFY(box->width() >= box->fontMetrics().horizontalAdvance(porta));
    // Minimum size equal to maximum size means the dialog cannot be resized by hand.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    const int semFaixa = d.height();
    ZX_FIND(QRadioButton, faixa, &d, "RgIntervalo2");
    faixa->click();
    // Showing the range boxes makes the dialog taller, and it keeps a fixed size afterwards.
    QTRY_VERIFY(d.height() > semFaixa);
    QCOMPARE(d.minimumSize(), d.maximumSize());
}

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
