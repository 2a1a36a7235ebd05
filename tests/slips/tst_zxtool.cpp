// zxtool boleto: the same bar code and digitable line as the station's slip form, and
// the engine's refusal on stderr with exit status 1; zxtool recordlist: the rows printed.
#include "helper_slips.h"
#include "slips/LinhaBoleto.h"
#include "slips/PreenchimentoBoleto.h"
#include "slips/TFrmVisuBoleto.h"

#include "common/core/Cp1252.h"
#include "service/protocol/RecordList.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zx;

namespace {

// Runs the zxtool binary whose path the build puts in ZX_ZXTOOL_BIN and returns what sliptest::run
// collects: exit code, stdout and stderr.
sliptest::Run zxtool(const QStringList &args)
{
    return sliptest::run(QStringLiteral(ZX_ZXTOOL_BIN), args);
}

} // namespace

class TstZxtool : public QObject {
    Q_OBJECT
private slots:
    // Builds the slip in-process as the station's form does (preencheBoleto, then Preparar) and
    // checks that the command-line tool, given the same record's fields, prints the same bar code,
    // digitable line and free field.
    void igualAoFormulario()
    {
        if (!sliptest::hasProgram("pdftotext", "poppler-utils")
            || !sliptest::hasProgram("zbarimg", "zbar-tools"))
            return;
        const RegistroBoleto r = sliptest::record();
        TBoleto b;
        preencheBoleto(b, r, r.NOSNR_BOLET);
        b.Preparar();
        const TDadosGerados &d = b.DadosGerados();

        QTemporaryDir dir;
        const QString pdf = dir.filePath("zxtool.pdf");
        // The due date goes in as text; the expected factor 1478 in the output below belongs to
        // this date, so changing one means changing the other.
        const sliptest::Run run = zxtool({ "boleto", "--convenio", r.CONVE_BOLET, "--nosso",
            r.NOSNR_BOLET, "--vencimento", "15/06/2026", "--valor", r.VALOR_BOLET, "--agencia",
            r.AGENC_BOLET, "--conta", r.CONTA_BOLET, "--pdf", pdf });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // stdout must be exactly four tab-separated key/value lines in this order, each ended by a
        // newline.
        QCOMPARE(run.out,
            QStringLiteral("barcode\t%1\nlinha\t%2\nfator\t1478\ncampo_livre\t%3\n")
                .arg(d.CodigoBarras, d.LinhaDigitavel, b.CampoLivre()));
        // The tool's slip prints that line and those bars, as the form does.
        QVERIFY(sliptest::pdfText(pdf).contains(d.LinhaDigitavel));
        QCOMPARE(sliptest::decodeBarcodes(pdf), QStringList { "I2/5:" + d.CodigoBarras });
    }

    void recusas_data()
    {
        // Rows with an err text are the engine's refusals: exit status 1 and exactly that stderr.
        // Rows with an empty err are command-line errors: exit status 2 and the usage text
        // instead.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        // base has no --convenio, so each row that uses it adds its own.
        const QStringList base
            = { "boleto", "--nosso", "1002", "--vencimento", "15/06/2026", "--valor", "10,00" };
        QTest::newRow("8-digit agreement")
            << base + QStringList { "--convenio", "28714651" } << 1
            << "UNIT preparada apenas para convenios de até 7 dígitos!\n";
        QTest::newRow("before factor 0000") << QStringList { "boleto", "--convenio", "2871465",
            "--nosso", "1002", "--vencimento", "01/01/1997", "--valor",
            "10,00" } << 1 << "O vencimento do boleto deve ser superior à 7-Outubro-1997\n";
        QTest::newRow("slip number too long") << QStringList { "boleto", "--convenio", "2871465",
            "--nosso", "12345678901", "--vencimento", "15/06/2026", "--valor",
            "10,00" } << 1 << "O tamanho do NossoNúmero não pode ser maior que 10 caracteres!\n";
        // 31/02/2026 is no real date, so it is rejected as a usage error and not by the engine.
        QTest::newRow("not a date") << QStringList { "boleto", "--convenio", "2871465", "--nosso",
            "1", "--vencimento", "31/02/2026", "--valor", "1" }
                                    << 2 << "";
        // Leaving out --valor is also a usage error.
        QTest::newRow("amount missing") << QStringList { "boleto", "--convenio", "2871465",
            "--nosso", "1", "--vencimento", "15/06/2026" }
                                        << 2 << "";
    }
    void recusas()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const sliptest::Run run = zxtool(args);
        QCOMPARE(run.exitCode, exitCode);
        // No refusal writes anything to stdout.
        QCOMPARE(run.out, QString());
        if (!err.isEmpty())
            QCOMPARE(run.err, err);
        else
            QVERIFY(run.err.contains("usage: zxtool boleto"));
    }

    // --help must show the boleto command's syntax on stdout.
    void ajuda() { QVERIFY(zxtool({ "--help" }).out.contains("boleto --convenio N --nosso N")); }

    // The core commands run in zxtool itself, which loads no graphics library; what the
    // dynamic linker reports (LD_DEBUG) is every library the process opened, plugins too.
    void coreCommandsLoadNoGraphics_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("cpf") << QStringList { "cpf", "11144477735" } << 0;
        QTest::newRow("sql, server refused")
            << QStringList { "sql", "--base", "http://127.0.0.1:1/", "select 1" } << 1;
        QTest::newRow("dbf, no file") << QStringList { "dbf", "dump", "/nonexistent/x.dbf" } << 1;
    }
    void coreCommandsLoadNoGraphics()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        // QProcess is run directly so the child gets the caller's environment plus LD_DEBUG=files,
        // which makes the glibc dynamic linker write each library it loads to stderr.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZX_ZXTOOL_BIN), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), exitCode);
        const QString log = QString::fromLocal8Bit(p.readAllStandardError());
        // Qt Core must appear in the log; otherwise the linker wrote no report and the absence
        // checks below would pass without meaning anything.
        QVERIFY2(log.contains(QLatin1String("libQt6Core.so")), "LD_DEBUG gave no report");
        // No graphics, printing or display library may appear in the linker's log, matched by name
        // prefix.
        for (const char *library : { "libQt6Gui.so", "libQt6Widgets.so", "libQt6PrintSupport.so",
                 "libX11", "libfontconfig", "libGL" })
            QVERIFY2(!log.contains(QLatin1String(library)), library);
    }

    // A reply's rows printed as FIELD=value lines in UTF-8, rows apart by a blank line,
    // the "&" of a value restored; a long reply whole, however it is written out.
    void recordlistPrintsEveryRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("two rows") << 2;
        // At about 46 bytes of output a row, 40000 rows come to roughly 1.8 MB.
        QTest::newRow("over a megabyte of lines") << 40000;
    }
    void recordlistPrintsEveryRow()
    {
        QFETCH(int, rows);
        QList<QStringList> cells;
        QString expected;
        // Each row r has its number, a text with '&' and non-ASCII letters, and an empty field;
        // the expected output is built alongside as NUMERO=r, NOME=..., VAZIO= with a blank line
        // between rows and none after the last.
        for (int r = 0; r < rows; ++r) {
            const QString n = QString::number(r);
            cells.append({ n, QStringLiteral("João & Cia º") + n, QString() });
            expected += (r > 0 ? QStringLiteral("\n") : QString()) + QStringLiteral("NUMERO=") + n
                + QStringLiteral("\nNOME=João & Cia º") + n + QStringLiteral("\nVAZIO=\n");
        }
        QProcess p;
        p.start(QStringLiteral(ZX_ZXTOOL_BIN), { "recordlist", "--amp" });
        QVERIFY(p.waitForStarted(10000));
        // The reply text is encoded by zx::cp1252::encode and written whole, then stdin is closed
        // so the tool sees its end.
        p.write(zx::cp1252::encode(
            zx::protocol::recordListText({ "NUMERO", "NOME", "VAZIO" }, cells)));
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // The output is read as UTF-8, so the accented letters must come out converted from the
        // input encoding.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);
        // stderr must end with a summary line counting the rows and the three fields.
        QVERIFY(p.readAllStandardError().endsWith(
            QByteArray(QByteArray::number(rows) + " row(s), 3 field(s)\n")));
    }
};

QTEST_MAIN(TstZxtool)
#include "tst_zxtool.moc"
