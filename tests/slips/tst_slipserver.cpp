// Printing the demo network's slips from a live zentrix-server: the record read by its
// number, the refusals, and the preview whose page decodes to the slip's bar code.
#include "helper_server.h"
#include "helper_slips.h"

#include "DemoSeed.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportPreview.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "slips/ImpressaoBoleto.h"

#include <QDateTime>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace zx;

// Each test points ServiceSettings at a server: the running zentrix-server for most, an unusable
// loopback base for the no-connection case; cleanupTestCase clears that override.
class TstSlipServer : public QObject {
    Q_OBJECT
    std::unique_ptr<zxe2e::ServerProcess> server;

private slots:
    void initTestCase()
    {
        // One server process serves every test in the class; if start fails, the text it put in
        // error becomes the failure message and QtTest runs none of the class's tests.
        server = std::make_unique<zxe2e::ServerProcess>();
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));
    }
    void cleanupTestCase()
    {
        // Clears the base the tests set, then stops the server by destroying its handle.
        ServiceSettings::setBaseOverride(QString());
        server.reset();
    }

    // Rows with an empty mensagem must build the slip and show no dialog; rows with a message must
    // show exactly that text and give no form, so their last three columns stay empty and are
    // never read.
    void leitura_data()
    {
        const server::DemoFacts &f = server::demoFacts();
        QTest::addColumn<QString>("nosso");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("sacado");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("agencia");
        QTest::newRow("open") << f.slipFoodOpen << ""
                              << "CONSTRUTORA PILAR LTDA"
                              << "650,00"
                              << "3064/000000045871-6";
        QTest::newRow("paid") << f.slipFoodPaid << ""
                              << "CONSTRUTORA PILAR LTDA"
                              << "625,00"
                              << "3064/000000045871-6";
        QTest::newRow("overdue") << f.slipPayrollOverdue << ""
                                 << "METALURGICA HORIZONTE S/A"
                                 << "1.289,37"
                                 << "3064/000000045871-6";
        // A slip with blank bank data prints a different agency/account and, in leitura, a
        // different agreement in front of its number.
        QTest::newRow("blank bank data: defaults") << f.slipBlockedDefaults << ""
                                                   << "TRANSPORTES RAPIDO SUL LTDA"
                                                   << "2.350,00"
                                                   << "6802/000000073194-3";
        QTest::newRow("not yet sent to the bank")
            << f.slipLoyaltyNotSent << "A remessa desse boleto ainda não foi enviada ao Banco!!!"
            << ""
            << ""
            << "";
        QTest::newRow("another bank")
            << f.slipOtherBank << "Boleto do Banco: 237 indisponível no aplicativo!!!"
            << ""
            << ""
            << "";
        // An unknown number gives the same refusal that semConexao expects after a failed read.
        QTest::newRow("no such slip") << "9999999999"
                                      << "Não existe boleto pendente!!!"
                                      << ""
                                      << ""
                                      << "";
    }
    void leitura()
    {
        QFETCH(QString, nosso);
        QFETCH(QString, mensagem);
        FakePlatform fp;
        fp.clock->current = QDateTime::currentDateTime(); // the server checks the station against its own date
        ServiceSettings::setBaseOverride(server->base());
        Twc wc;
        // An empty optional means preparaBoleto refused; the checks below require that it then
        // showed its message in a dialog.
        const std::optional<TFrmVisuBoleto> form = preparaBoleto(wc, nosso);
        // Dialog texts are compared as a whole list, so an extra or missing message fails just as
        // a wrong one does.
        QCOMPARE(
            fp.dialogs->texts(), mensagem.isEmpty() ? QStringList() : QStringList { mensagem });
        QCOMPARE(form.has_value(), mensagem.isEmpty());
        if (!form)
            return;
        const ReportDocument doc = form->documento();
        // QTEST compares with the current row's column of that name; the first argument is the
        // report field's text.
        QTEST(doc.textOf("DESCR_SACAD"), "sacado");
        QTEST(doc.textOf("VALOR_BOLET"), "valor");
        QTEST(doc.textOf("lblAgCodCed3"), "agencia");
        // The agreement in front of the number: the slip's, or the default for a blank one.
        const QString convenio
            = QTest::currentDataTag() == QLatin1String("blank bank data: defaults")
            ? QStringLiteral("4470362")
            : server::demoFacts().slipAgreement;
        // The left 17 characters must equal the agreement followed by the slip number, so both
        // together must come to 17, e.g. the 7 digits of 4470362 plus a 10-digit number; anything
        // printed after them goes unchecked.
        QCOMPARE(doc.textOf("NOSSO_NUMER").left(17), convenio + nosso);
    }

    // A failed read is a slip not found, after the connection message.
    void semConexao()
    {
        FakePlatform fp;
        fp.clock->current = QDateTime::currentDateTime(); // the server checks the station against its own date
        // A base on loopback port 1 makes the read fail; the code then shows the connection
        // message and, as for any missing slip, the not-found one, in that order.
        ServiceSettings::setBaseOverride(QStringLiteral("http://127.0.0.1:1/"));
        Twc wc;
        QVERIFY(!imprimeBoleto(wc, server::demoFacts().slipFoodOpen));
        QCOMPARE(fp.dialogs->texts(),
            QStringList({ kMsgConexaoInternet, QStringLiteral("Não existe boleto pendente!!!") }));
        // The preview form is never opened when the read fails.
        QVERIFY(fp.dialogs->modalForms.isEmpty());
    }

    // The user's road: the preview opens; what it prints decodes to the line it shows.
    void previewImpresso()
    {
        // The check needs pdftotext to read the PDF's text and zbarimg to read its bars; when
        // either is missing the test returns early with nothing checked.
        if (!sliptest::hasProgram("pdftotext", "poppler-utils")
            || !sliptest::hasProgram("zbarimg", "zbar-tools"))
            return;
        FakePlatform fp;
        fp.clock->current = QDateTime::currentDateTime(); // the server checks the station against its own date
        ServiceSettings::setBaseOverride(server->base());
        QTemporaryDir dir;
        const QString pdf = dir.filePath("boleto.pdf");
        QString linha;
        int dpi = 0;
        // The handler stands in for the user at the modal preview: it keeps the digitable line and
        // the printer's resolution and saves the document as a PDF, then returns 0 as the dialog's
        // result; the locals it captures by reference outlive it because imprimeBoleto returns
        // before they leave scope.
        fp.dialogs->formHandlers.push_back([&](QDialog &d) {
            auto *preview = qobject_cast<ReportPreview *>(&d);
            if (preview) {
                linha = preview->document().textOf("LINHA_DIGIT");
                dpi = preview->printer()->resolution();
                preview->document().savePdf(pdf);
            }
            return 0;
        });
        Twc wc;
        QVERIFY(imprimeBoleto(wc, server::demoFacts().slipFoodOpen));
        // On success there is exactly one modal form, the preview, and no message box.
        QCOMPARE(fp.dialogs->modalForms, QStringList { "ReportPreview" });
        QVERIFY(fp.dialogs->messages.isEmpty());
        QCOMPARE(dpi, ReportPreview::kPrintDpi); // painted for paper, not for the screen

        // sliptest::codeOfLine derives the code from the line the preview showed; the checks below
        // tie that code to the slip's data.
        const QString codigo = sliptest::codeOfLine(linha);
        QCOMPARE(codigo.size(), 44);
        QVERIFY(codigo.startsWith("0019"));
        // Ten digits from the tenth hold the amount in cents: the open slip's 650,00 becomes
        // 65000, zero-padded to 0000065000.
        QCOMPARE(codigo.mid(9, 10), QStringLiteral("0000065000"));
        // From the twentieth digit on, the code holds the slip number between a fixed prefix and a
        // fixed two-digit suffix.
        QCOMPARE(codigo.mid(19), "0000002871465" + server::demoFacts().slipFoodOpen + "18");
        QVERIFY(sliptest::pdfText(pdf).contains(linha));
        // zbarimg must find exactly one code in the PDF, Interleaved 2 of 5, carrying the same
        // digits as the line.
        QCOMPARE(sliptest::decodeBarcodes(pdf), QStringList { "I2/5:" + codigo });
    }
};

QTEST_MAIN(TstSlipServer)
#include "tst_slipserver.moc"
