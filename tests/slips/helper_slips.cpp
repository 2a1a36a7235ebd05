/*
 * Reads a printed slip back through outside tools and builds a fixed slip record for the slip
 * tests. run starts a program, waits for it to end and collects its exit code and both outputs.
 * pdfText and decodeBarcodes go through run: the first uses pdftotext, the second uses pdftoppm
 * and then zbarimg. hasProgram lets a test stop early with a failure when a tool is not installed.
 * codeOfLine turns a printed digitable line back into the 44 bar code digits, so a test can
 * compare it with what zbarimg decoded.
 */
#include "helper_slips.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace sliptest {

Run run(const QString &program, const QStringList &args)
{
    Run r;
    QProcess p;
    // A Qt program tells on stderr that it lacks a runtime folder; give it one (private,
    // as QTemporaryDir makes it) so that stderr holds only what the program says.
    static QTemporaryDir runtime;
    // The shared runtime folder is used only when the environment has no XDG_RUNTIME_DIR of its
    // own; being static, it lasts until the test program ends.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p.setProcessEnvironment(env);
    p.start(program, args);
    // If the program has not started within 10 s, r keeps exitCode -1 and empty outputs.
    if (!p.waitForStarted(10000))
        return r;
    p.waitForFinished(60000);
    // A crash counts as exit code -1, the same as a program that never started.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool hasProgram(const QString &program, const QString &package)
{
    if (!QStandardPaths::findExecutable(program).isEmpty())
        return true;
    QTest::qFail(qPrintable(program + QStringLiteral(" is missing: install ") + package
                     + QStringLiteral(" (./zx setup)")),
        __FILE__, __LINE__);
    return false;
}

QString pdfText(const QString &pdf)
{
    // The "-" argument makes pdftotext write to standard output, which comes back as run's out.
    return run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") })
        .out;
}

QStringList decodeBarcodes(const QString &pdf, QString *why)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // Only page 1 is rendered, at 300 dpi as PNG; pdftoppm adds a page number to the base name,
    // hence the page*.png match below.
    const Run ppm = run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, base });
    const QStringList pngs = QDir(dir.path()).entryList({ QStringLiteral("page*.png") });
    // If rendering failed or produced no image, why gets pdftoppm's stderr and the list is empty.
    if (ppm.exitCode != 0 || pngs.isEmpty()) {
        if (why)
            *why = QStringLiteral("pdftoppm: ") + ppm.err;
        return {};
    }
    // -Si25.enable turns on interleaved 2 of 5, the encoding the slip engine draws its bar code
    // with.
    const Run zbar = run(QStringLiteral("zbarimg"),
        { QStringLiteral("--quiet"), QStringLiteral("-Si25.enable"), dir.filePath(pngs.first()) });
    // why is filled even on success, with zbarimg's exit code and stderr.
    if (why)
        *why = QStringLiteral("zbarimg exit %1: %2").arg(zbar.exitCode).arg(zbar.err);
    return zbar.out.split(u'\n', Qt::SkipEmptyParts);
}

QString codeOfLine(const QString &line)
{
    // Dots and blanks are removed, so "00190.00009 02871.465007 00001.002187 3 14780000123456"
    // becomes 47 digits.
    const QString d = QString(line).remove(u'.').remove(u' ');
    // From the 47 digits the code takes positions 0-3, 32, 33-46, then 4-8, 10-19 and 21-30,
    // skipping 9, 20 and 31. The line above gives 0019, 3, 14780000123456, 00000, 0287146500 and
    // 0000100218.
    if (d.size() != 47)
        return {};
    // Fields: BBBMC CCCC[d] CCCCCCCCCC[d] CCCCCCCCCC[d] K FFFFVVVVVVVVVV
    return d.left(4) + d.mid(32, 1) + d.mid(33, 14) + d.mid(4, 5) + d.mid(10, 10) + d.mid(21, 10);
}

// Agreement 2871465, number 0000001002, due date 15/06/2026 and amount 1.234,56 are values the
// engine tests also prepare.
zx::RegistroBoleto record()
{
    zx::RegistroBoleto r;
    r.VENCI_BOLET = QStringLiteral("15/06/2026 00:00:00");
    r.NOSNR_BOLET = QStringLiteral("0000001002");
    r.VALOR_BOLET = QStringLiteral("1.234,56");
    r.DESCR_PESSO = QStringLiteral("CONSTRUTORA PILAR e_e FILHOS LTDA");
    r.LOGRA_PESSO = QStringLiteral("RUA DOS ENGENHEIROS");
    r.BAIRR_PESSO = QStringLiteral("CAMBUI");
    r.NRRES_PESSO = QStringLiteral("77");
    r.DESCR_MUNIC = QStringLiteral("CAMPINAS");
    r.ESTAD_MUNIC = QStringLiteral("SP");
    r.CEP_MUNIC = QStringLiteral("13010000");
    r.DTEMI_BOLET = QStringLiteral("05/06/2026");
    r.SEUNR_BOLET = QStringLiteral("001002");
    r.OBSBX_BOLET = QStringLiteral("FATURA DO CARTAO ALIMENTACAO");
    r.CNPJ_RESPO = QStringLiteral("52461893000104");
    r.GRUPO_BOLET = QStringLiteral("1");
    r.BANCO_BOLET = QStringLiteral("001");
    r.AGENC_BOLET = QStringLiteral("30643");
    r.CONTA_BOLET = QStringLiteral("458716");
    r.CONVE_BOLET = QStringLiteral("2871465");
    r.REMES_ENVIA = QStringLiteral("1");
    return r;
}

} // namespace sliptest
