// The slip form: a slip record of the network filled into the engine, the row the form
// prints, the printed page read back (its digitable line and its bar code decoded from
// a 300 dpi rendering), and the payment receipt.
#include "common/core/Cp1252.h"
#include "helper_slips.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportDataFile.h"
#include "printing/ReportPreview.h"
#include "slips/CodigoBarras.h"
#include "slips/LinhaBoleto.h"
#include "slips/PreenchimentoBoleto.h"
#include "slips/ReciboPagamento.h"
#include "slips/TFrmVisuBoleto.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace zx;

namespace {

// Fills b from the record, using the record's own NOSNR_BOLET as the nosso número, then runs
// Preparar before LinhaBoleto::calcula reads b. b is taken by reference so callers can check the
// form's output against b.DadosGerados() afterwards.
TFrmVisuBoleto formDe(const RegistroBoleto &r, TBoleto &b)
{
    preencheBoleto(b, r, r.NOSNR_BOLET);
    b.Preparar();
    return TFrmVisuBoleto(b, LinhaBoleto::calcula(b, textosSacado(r)));
}

// The texts placed after each occurrence of a caption.
QStringList after(const ReportDocument &doc, const QString &caption)
{
    // Only the first page is searched. For each Text item equal to caption, the next Text item in
    // placement order is taken and any non-text items in between are skipped. A caption with no
    // text after it adds nothing, so the result has one entry per caption that is followed by a
    // text.
    QStringList out;
    const QList<PlacedItem> &items = doc.pages.at(0).items;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).kind == PlacedItem::Text && items.at(i).text == caption)
            for (qsizetype j = i + 1; j < items.size(); ++j)
                if (items.at(j).kind == PlacedItem::Text) {
                    out << items.at(j).text;
                    break;
                }
    return out;
}

// ZX_SLIP_PDF_DIR=folder keeps the PDFs the tests print, to look at them.
void guardaPdf(const QString &name, const std::function<bool(const QString &)> &save)
{
    // Does nothing when the variable is unset or empty. On a failed save, QVERIFY returns from
    // this helper and marks the running test as failed.
    const QString dir = qEnvironmentVariable("ZX_SLIP_PDF_DIR");
    if (!dir.isEmpty())
        QVERIFY(save(dir + u'/' + name));
}

} // namespace

// Each test function gets its own FakePlatform, so dialogs and the clock never carry over between
// tests.
class TstSlipForm : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fp; // clock 11/12/2026, a fresh station

private slots:
    // QtTest calls init before each test function and before each data row of a data-driven one,
    // so every row starts on a fresh platform.
    void init() { fp = std::make_unique<FakePlatform>(); }
    void cleanup() { fp.reset(); }

    // Row one shows the clean-up. The X is dropped from agency 1234X. The last digit of account
    // 123456 becomes the check digit 6, leaving 12345, and the code cedente is that account
    // zero-padded to 12 digits: 000000012345. Row two shows that blank or space-only fields fall
    // back to agency 6802, account 73194-5 and convênio 4470362.
    void preenchimento_data()
    {
        QTest::addColumn<QString>("agencia");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("convenio");
        QTest::addColumn<QString>("cedAgencia");
        QTest::addColumn<QString>("cedConta");
        QTest::addColumn<QString>("cedDigito");
        QTest::addColumn<QString>("cedCodigo");
        QTest::addColumn<QString>("cedConvenio");
        QTest::newRow("check characters dropped") << "1234X"
                                                  << "123456"
                                                  << "2871465"
                                                  << "1234"
                                                  << "12345"
                                                  << "6"
                                                  << "000000012345"
                                                  << "2871465";
        QTest::newRow("blank: the network's defaults") << " "
                                                       << ""
                                                       << ""
                                                       << "6802"
                                                       << "73194"
                                                       << "5"
                                                       << "000000073194"
                                                       << "4470362";
    }
    // The nosso número is passed explicitly instead of taken from the record. The other expected
    // values come from sliptest::record.
    void preenchimento()
    {
        QFETCH(QString, agencia);
        QFETCH(QString, conta);
        QFETCH(QString, convenio);
        RegistroBoleto r = sliptest::record();
        r.AGENC_BOLET = agencia;
        r.CONTA_BOLET = conta;
        r.CONVE_BOLET = convenio;
        TBoleto b;
        // A stale payer name is planted so the test can check that preencheBoleto resets the payer
        // fields instead of merging into them.
        b.Sacado.Nome = QStringLiteral("left over"); // emptied first
        preencheBoleto(b, r, QStringLiteral("0000001002"));
        QTEST(b.Cedente.Agencia, "cedAgencia");
        QTEST(b.Cedente.ContaCorrente, "cedConta");
        QTEST(QString(b.Cedente.DigitoContaCorrente), "cedDigito");
        QTEST(b.Cedente.CodigoCedente, "cedCodigo");
        QTEST(b.Cedente.Banco001.Convenio, "cedConvenio");
        QCOMPARE(b.Cedente.CodigoBanco, QStringLiteral("001"));
        QCOMPARE(b.Cedente.Nome, QStringLiteral("ZENTRIX ADMNISTRAÇÃO LTDA"));
        QCOMPARE(b.Vencimento, QDate(2026, 6, 15));
        QCOMPARE(b.DataDocumento, QDate(2026, 6, 5));
        QCOMPARE(b.Valor, Money::fromCents(123456));
        QCOMPARE(b.Carteira, QStringLiteral("18"));
        QCOMPARE(b.GrupTQB, QChar(u'1'));
        QVERIFY(b.Sacado.Nome.isEmpty());
        // There is nothing to compare here: the row passes as long as preparing a slip built from
        // the fallback values does not fail the test.
        b.Preparar(); // the defaults make a slip too
    }

    // An empty message means the slip is accepted. Bank "1" is accepted like "001", and remessa
    // values 2 and 3 are both refused with the same text.
    void recusas_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("remessa");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("bank 001") << "001"
                                  << "1"
                                  << "";
        QTest::newRow("bank 1") << "1"
                                << "1"
                                << "";
        QTest::newRow("another bank") << "237"
                                      << "1"
                                      << "Boleto do Banco: 237 indisponível no aplicativo!!!";
        QTest::newRow("asked, not yet sent")
            << "001"
            << "2"
            << "A remessa desse boleto ainda não foi enviada ao Banco!!!";
        QTest::newRow("not asked") << "001"
                                   << "3"
                                   << "A remessa desse boleto ainda não foi enviada ao Banco!!!";
    }
    void recusas()
    {
        QFETCH(QString, banco);
        QFETCH(QString, remessa);
        RegistroBoleto r = sliptest::record();
        r.BANCO_BOLET = banco;
        r.REMES_ENVIA = remessa;
        // QTEST compares against the column named "mensagem" in the current row.
        QTEST(recusaBoleto(r), "mensagem");
    }

    // The CNPJ is formatted from the record, and a house number made only of spaces is printed as
    // S/N.
    void sacado()
    {
        RegistroBoleto r = sliptest::record();
        TextosSacado t = textosSacado(r);
        QCOMPARE(t.nome, QStringLiteral("CONSTRUTORA PILAR & FILHOS LTDA"));
        QCOMPARE(t.cnpj, QStringLiteral("52.461.893/0001-04"));
        QCOMPARE(t.endereco1, QStringLiteral("RUA DOS ENGENHEIROS, 77 - CAMBUI"));
        QCOMPARE(t.endereco2, QStringLiteral("CEP: 13010-000 - CAMPINAS/SP"));
        r.NRRES_PESSO = QStringLiteral("  ");
        QCOMPARE(textosSacado(r).endereco1, QStringLiteral("RUA DOS ENGENHEIROS, S/N - CAMBUI"));
    }

    // The daily interest is 0.202% of the value, rounded to cents. For example, 1.000,00 gives
    // 2,02, 650,00 gives 1,313 and so 1,31, and 98.765.432,10 gives 199.506,172 and so 199.506,17,
    // printed with thousands separators. Groups 1 and 2 append the interest and protest lines,
    // while group 4 keeps only the observation.
    void instrucoes_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("obs");
        QTest::addColumn<QString>("esperado");
        const QString protesto = QStringLiteral("PROTESTO AUTOMÁTICO 15 DIAS APÓS O VENCIMENTO");
        QTest::newRow("1000,00: 2,02 a day")
            << "1.000,00"
            << "1"
            << "FATURA 12"
            << "FATURA 12\nAPÓS O VENCIMENTO, COBRAR JUROS DE 2,02 AO DIA\n" + protesto;
        QTest::newRow("blank observation")
            << "650,00"
            << "2"
            << " "
            << "...: CONVÊNIO ZENTRIX ...:\nAPÓS O VENCIMENTO, COBRAR JUROS DE 1,31 AO DIA\n"
                + protesto;
        QTest::newRow("thousands in the interest")
            << "98.765.432,10"
            << "1"
            << "X"
            << "X\nAPÓS O VENCIMENTO, COBRAR JUROS DE 199.506,17 AO DIA\n" + protesto;
        QTest::newRow("group 4: the observation alone") << "1.000,00"
                                                        << "4"
                                                        << "MENSALIDADE"
                                                        << "MENSALIDADE";
    }
    // Only value, group and observation are set, which is all instrucoesBoleto is expected to
    // read. Money::parse is dereferenced, so each row's value must parse.
    void instrucoes()
    {
        QFETCH(QString, valor);
        QFETCH(QString, grupo);
        QFETCH(QString, obs);
        TBoleto b;
        b.Valor = *Money::parse(valor);
        // Only the first character of the column is used as the group.
        b.GrupTQB = grupo.at(0);
        b.ObservTQB = obs;
        QTEST(instrucoesBoleto(b), "esperado");
    }

    // The page holds three parts of the slip: the payer's receipt, the delivery receipt and the
    // compensation form. That is why bank, due date, value and nosso número each appear three
    // times, while carteira and tarifa appear once.
    void formulario()
    {
        TBoleto b;
        const TFrmVisuBoleto form = formDe(sliptest::record(), b);
        const ReportDocument doc = form.documento();
        QCOMPARE(doc.pageCount(), 1);
        const QStringList texts = doc.allTexts();
        QCOMPARE(texts.count(QStringLiteral("Banco Brasil")), 3);
        QCOMPARE(texts.count(QStringLiteral("001-9")), 3);
        QCOMPARE(texts.count(QStringLiteral("3064/000000045871-6")), 3);
        QVERIFY(texts.contains(QStringLiteral("Recibo do Sacado")));
        QVERIFY(texts.contains(QStringLiteral("Recibo de Entrega")));
        QVERIFY(texts.contains(QStringLiteral("Autenticação mecânica - Ficha de Compensação")));
        QCOMPARE(after(doc, QStringLiteral("Vencimento")), QStringList(3, "15/06/2026"));
        QCOMPARE(after(doc, QStringLiteral("(=) Valor do Documento")), QStringList(3, "1.234,56"));
        // The nosso número is the 7-digit convênio 2871465 followed by the 10-digit number
        // 0000001002, then the check digit 9.
        QCOMPARE(after(doc, QStringLiteral("Nosso Número")), QStringList(3, "28714650000001002-9"));
        QCOMPARE(after(doc, QStringLiteral("Carteira")), QStringList { "18" });
        QCOMPARE(after(doc, QStringLiteral("(+) Tarifa Bancária")), QStringList { "0,00" });
        QCOMPARE(after(doc, QStringLiteral("Local de Pagamento")),
            QStringList { "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO" });
        QCOMPARE(
            after(doc, QStringLiteral("Cedente")), QStringList { "ZENTRIX ADMNISTRAÇÃO LTDA" });
        QCOMPARE(
            after(doc, QStringLiteral("CPF/CNPJ do Sacado")), QStringList { "52.461.893/0001-04" });
        // The digitable line and the bars are compared with the engine's own output rather than
        // fixed strings, so this checks that the form prints what the engine computed.
        QCOMPARE(doc.textOf(QStringLiteral("LINHA_DIGIT")), b.DadosGerados().LinhaDigitavel);
        QCOMPARE(doc.barsOf(QStringLiteral("imgCodBarras")), CodificarI25(b));
        // Amounts stand at the right of their boxes.
        for (const PlacedItem &i : doc.pages.at(0).items)
            if (i.source == u"VALOR_BOLET")
                QVERIFY(i.align & Qt::AlignRight);
    }

    // The page read back as a bank's reader would: the line printed is the bar code's,
    // and the bars decode to the same 44 digits.
    void pdfLido_data()
    {
        // The last row uses the base date 07/10/1997, whose due factor is 0000. The largest amount
        // fills the 10-digit value field of the bar code, and an empty agency exercises the
        // fallback values.
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("agencia");
        QTest::newRow("due 2026") << "15/06/2026"
                                  << "1.234,56"
                                  << "30643";
        QTest::newRow("due 2027, small amount") << "10/03/2027"
                                                << "0,01"
                                                << "30643";
        QTest::newRow("largest amount, defaults") << "31/12/2027"
                                                  << "99.999.999,99"
                                                  << "";
        QTest::newRow("factor 0000") << "07/10/1997"
                                     << "650,00"
                                     << "30643";
    }
    void pdfLido()
    {
        QFETCH(QString, vencimento);
        QFETCH(QString, valor);
        QFETCH(QString, agencia);
        // Without poppler's pdftotext or zbarimg the test returns early and counts as passed.
        if (!sliptest::hasProgram("pdftotext", "poppler-utils")
            || !sliptest::hasProgram("zbarimg", "zbar-tools"))
            return;
        RegistroBoleto r = sliptest::record();
        r.VENCI_BOLET = vencimento;
        r.VALOR_BOLET = valor;
        r.AGENC_BOLET = agencia;
        TBoleto b;
        const TFrmVisuBoleto form = formDe(r, b);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("boleto.pdf");
        QVERIFY(form.savePdf(pdf));

        // The pattern matches the 47-digit line in groups of 5.5 5.6 5.6 1 14 digits. It is static
        // so it is compiled only once.
        static const QRegularExpression linhaRe(
            QStringLiteral("\\d{5}\\.\\d{5} \\d{5}\\.\\d{6} \\d{5}\\.\\d{6} \\d \\d{14}"));
        const QString text = sliptest::pdfText(pdf);
        const QRegularExpressionMatch m = linhaRe.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(), b.DadosGerados().LinhaDigitavel);
        // codeOfLine rebuilds the 44-digit bar code from the printed line, so the printed text
        // must carry the same digits as the bars.
        QCOMPARE(sliptest::codeOfLine(m.captured()), b.DadosGerados().CodigoBarras);

        QString why;
        const QStringList codes = sliptest::decodeBarcodes(pdf, &why);
        // Exactly one code must be found in the PDF. It is prefixed with the symbology name, as
        // zbarimg reports it.
        QCOMPARE(codes, QStringList { "I2/5:" + b.DadosGerados().CodigoBarras });
        // The data tag goes into the file name so each row keeps its own PDF.
        guardaPdf(QStringLiteral("boleto %1.pdf").arg(QTest::currentDataTag()),
            [&](const QString &path) { return form.savePdf(path); });
    }

    // Caption and value together fit their fields: nothing of the number is cut.
    void reciboSemCortes()
    {
        // A long payee name and a 12-digit amount are the widest inputs. The texts are compared
        // whole, so any clipping of the caption or value would fail.
        const QString favorecido
            = QStringLiteral("COOPERATIVA DOS TRANSPORTADORES AUTONOMOS DO ESTADO");
        const std::optional<Report> r = ReciboPagamento::prepara(QStringLiteral("REPASSE"),
            favorecido, QStringLiteral("52461893000104"), *Money::parse("999.999.999,99"));
        QVERIFY(r);
        const ReportDocument doc = r->build();
        QCOMPARE(doc.textOf("Valor"), QStringLiteral("R$: 999.999.999,99"));
        QCOMPARE(doc.textOf("Favorecido"), "FAVORECIDO: " + favorecido);
        QCOMPARE(doc.textOf("CPFCNPJ"), QStringLiteral("CPF/CNPJ: 52.461.893/0001-04"));
    }

    // On paper the page is painted at the printer's resolution: the bars keep whole
    // device pixels per element and decode at common printer resolutions.
    void papel_data()
    {
        // The last row uses the resolution the preview sends to the printer.
        QTest::addColumn<int>("dpi");
        QTest::newRow("96 dpi (screen)") << 96;
        QTest::newRow("203 dpi (thermal)") << 203;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("preview printer") << int(ReportPreview::kPrintDpi);
    }
    void papel()
    {
        QFETCH(int, dpi);
        if (!sliptest::hasProgram("zbarimg", "zbar-tools"))
            return;
        TBoleto b;
        const ReportDocument doc = formDe(sliptest::record(), b).documento();
        // The foot of the page, where the bars are: the upper part is painted outside.
        const qreal dpmm = dpi / 25.4;
        QImage img(qRound(210 * dpmm), qRound(70 * dpmm), QImage::Format_RGB32);
        // QImage derives its logical DPI from dots per meter, so the page is painted at the tested
        // resolution instead of the default.
        img.setDotsPerMeterX(qRound(dpmm * 1000));
        img.setDotsPerMeterY(qRound(dpmm * 1000));
        img.fill(Qt::white);
        {
            // Closing the scope ends the painter before the image is saved.
            QPainter p(&img);
            p.translate(0, -qRound(227 * dpmm));
            doc.paintPage(p, 0);
        }
        QTemporaryDir dir;
        const QString png = dir.filePath("papel.png");
        QVERIFY(img.save(png));
        // --raw prints only the decoded data, and -Si25.enable makes sure interleaved 2 of 5 is
        // decoded.
        const sliptest::Run zbar
            = sliptest::run("zbarimg", { "--quiet", "--raw", "-Si25.enable", png });
        // trimmed drops the newline zbarimg prints after the code.
        QCOMPARE(zbar.out.trimmed(), b.DadosGerados().CodigoBarras);
    }

    void recibo()
    {
        // The amount of 200000 cents is 2.000,00, written out in words. The 11-digit document is
        // formatted as a CPF, unlike the 14-digit CNPJ of the other receipt.
        const std::optional<Report> r = ReciboPagamento::prepara(QStringLiteral("AJUDA DE CUSTO"),
            QStringLiteral("ANA PAULA FERREIRA"), QStringLiteral("31855421750"),
            Money::fromCents(200000));
        QVERIFY(r);
        // prepara writes the data file before build is called. It holds one pipe-separated line
        // per copy, each ended by CRLF and encoded in CP1252.
        QFile f(ReportDataFile::defaultPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString linha = QStringLiteral(
            "R$: 2.000,00|Recebi(emos) da ZENTRIX ADMINISTRAÇÃO LTDA, a importância supra "
            "mencionada de 2.000,00 (DOIS MIL REAIS), REFERENTE A AJUDA DE CUSTO.|"
            "FAVORECIDO: ANA PAULA FERREIRA|CPF/CNPJ: 318.554.217-50");
        QCOMPARE(cp1252::decode(f.readAll()), linha + "\r\n" + linha + "\r\n");

        const ReportDocument doc = r->build();
        QCOMPARE(doc.pageCount(), 1);
        const QStringList texts = doc.allTexts();
        QCOMPARE(texts.count(QStringLiteral("RECIBO")), 2);
        QCOMPARE(texts.count(QStringLiteral("R$: 2.000,00")), 2);
        QCOMPARE(texts.count(QStringLiteral("FAVORECIDO: ANA PAULA FERREIRA")), 2);
        QCOMPARE(texts.count(QStringLiteral("CPF/CNPJ: 318.554.217-50")), 2);
        // The date comes from the fake clock, 11/12/2026, which is a Friday.
        QCOMPARE(
            texts.count(QStringLiteral("Itaquerena/PA, sexta-feira, 11 de dezembro de 2026.")), 2);
        QCOMPARE(texts.count(QStringLiteral(
                     "Por ser verdade, firmamos o presente RECIBO em 02(duas) vias de igual teor "
                     "e forma, para uma só validade, dando plena e total quitação.")),
            2);
        for (const PlacedItem &i : doc.pages.at(0).items)
            if (i.source == u"Valor")
                QVERIFY(i.align & Qt::AlignRight);
        // Nothing went through the platform's message dialogs while preparing and building the
        // receipt.
        QVERIFY(fp->dialogs->messages.isEmpty());
        guardaPdf(
            QStringLiteral("recibo.pdf"), [&](const QString &path) { return r->savePdf(path); });
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstSlipForm)
#include "tst_slipform.moc"
