// Text documents: line formats, ESC/P bytes of a page range, the printer
// port and the report data file.
#include "common/core/Cp1252.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/EscpWriter.h"
#include "printing/PrinterPort.h"
#include "printing/ReportDataFile.h"
#include "printing/TextFormat.h"
#include "printing/TextPrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace zx;

namespace {
// Expected mode prefix: ESC and '!' followed by the mode byte, as the writer emits before each
// segment.
QByteArray esc(int mode)
{
    return QByteArray("\x1b!") + char(mode);
}

// An unreadable file yields "<missing>", so it can never match an expected empty array.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three pages of two lines each, marker rows included.
TextDocument threePages()
{
    // Markers sit at rows 0, 3 and 6. They are never printed, as the pageRange expectations show.
    TextDocument d;
    for (int p = 1; p <= 3; ++p) {
        d.append(TextDocument::markerText(p), textformat::kReceiptLine);
        d.append(QStringLiteral("P%1 L1").arg(p), QStringLiteral("|1-10|10|0|"));
        d.append(QStringLiteral("P%1 L2").arg(p), QStringLiteral("|1-10|10|0|"));
    }
    return d;
}

// One printed row in "|1-10|10|0|": mode 0, then the text, then CR LF.
QByteArray line(const char *text)
{
    return esc(0) + text + "\r\n";
}
} // namespace

class TstTextPrint : public QObject {
    Q_OBJECT
private slots:
    void lineFormat_data();
    void lineFormat();
    void lineBytes_data();
    void lineBytes();
    void pageRange_data();
    void pageRange();
    void markers();
    void tabbedDocument();
    void alinhCampo_data();
    void alinhCampo();
    void portPaths_data();
    void portPaths();
    void noDeviceNoFile_data();
    void noDeviceNoFile();
    void fileIsReplaced();
    void queueSpoolsThroughLp();
    void portErrors();
    void reportDataFile();
};

void TstTextPrint::lineFormat_data()
{
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<QList<FormatSegment>>("segments");
    // A format is a chain of groups, each "start-end|pitch|attributes|". The leading bar is
    // optional.
    QTest::newRow("receipt") << "|1-60|17|0|" << QList<FormatSegment> { { 1, 60, 17, 0 } };
    QTest::newRow("two") << "|1-20|10|8|21-60|17|0|"
                         << QList<FormatSegment> { { 1, 20, 10, 8 }, { 21, 60, 17, 0 } };
    QTest::newRow("no leading bar") << "1-5|12|64|" << QList<FormatSegment> { { 1, 5, 12, 64 } };
    QTest::newRow("empty") << "" << QList<FormatSegment> {};
    // A group whose range does not parse is skipped while later groups are kept. An unfinished
    // last group is dropped.
    QTest::newRow("garbage skipped")
        << "|x-3|10|0|4-9|5|0|" << QList<FormatSegment> { { 4, 9, 5, 0 } };
    QTest::newRow("incomplete tail")
        << "|1-3|10|0|4-9|5" << QList<FormatSegment> { { 1, 3, 10, 0 } };
}

void TstTextPrint::lineFormat()
{
    QFETCH(QString, fmt);
    QFETCH(QList<FormatSegment>, segments);
    QCOMPARE(textformat::parse(fmt), segments);
    // Writing the parsed segments back and parsing again must give the same list.
    if (!segments.isEmpty())
        QCOMPARE(textformat::parse(textformat::write(segments)), segments);
}

void TstTextPrint::lineBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<QByteArray>("bytes");
    // Accents are folded to plain letters, but "Nº" reaches the cp1252 encoder unchanged. The
    // receipt format gives mode 4, the same as "|1-60|17|0|".
    QTest::newRow("receipt line, accents folded")
        << QStringLiteral("Autorização Nº 5 à vista") << textformat::kReceiptLine
        << esc(4) + cp1252::encode(QStringLiteral("Autorizacao Nº 5 a vista")) + "\r\n";
    // Column 60 is the receipt format's last column, so 70 x's print as 60.
    QTest::newRow("cut at column 60") << QString(70, QLatin1Char('x')) << textformat::kReceiptLine
                                      << esc(4) + QByteArray(60, 'x') + "\r\n";
    QTest::newRow("empty line") << QString() << textformat::kReceiptLine << esc(4) + "\r\n";
    // Columns 1 to 20 use mode 8 (pitch 10, attribute 8) and columns 21 to 60 use mode 4 (pitch
    // 17).
    QTest::newRow("two segments") << QStringLiteral("ABCDEFGHIJKLMNOPQRSTuvwxyz")
                                  << QStringLiteral("|1-20|10|8|21-60|17|0|")
                                  << esc(8) + "ABCDEFGHIJKLMNOPQRST" + esc(4) + "uvwxyz\r\n";
    // By these rows the mode byte is the attribute plus a pitch value. Pitch 5 gives 128 + 32 =
    // 160, pitch 12 gives 64 + 1 = 65, and pitch 20 gives 0 + 5. Pitch 10 adds 0 and pitch 17 adds
    // 4.
    QTest::newRow("pitch 5 underlined")
        << QStringLiteral("T") << QStringLiteral("|1-1|5|128|") << esc(160) + "T\r\n";
    QTest::newRow("pitch 12 italic")
        << QStringLiteral("T") << QStringLiteral("|1-1|12|64|") << esc(65) + "T\r\n";
    QTest::newRow("pitch 20") << QStringLiteral("T") << QStringLiteral("|1-1|20|0|")
                              << esc(5) + "T\r\n";
    // A pitch with no value of its own is sent as the mode byte itself, here 3.
    QTest::newRow("other pitch is its own mode")
        << QStringLiteral("T") << QStringLiteral("|1-1|3|0|") << esc(3) + "T\r\n";
    // "ab" prints in mode 0. The second segment starts at column 5, past the text, so it emits
    // only its mode. The "c" at column 3 lies in no segment and is dropped.
    QTest::newRow("segment past the text")
        << QStringLiteral("abc") << QStringLiteral("|1-2|10|0|5-9|17|0|")
        << esc(0) + "ab" + esc(4) + "\r\n";
    // Without a format the line goes out as plain text, with no mode prefix.
    QTest::newRow("no format prints the text")
        << QStringLiteral("plain") << QString() << QByteArray("plain\r\n");
}

void TstTextPrint::lineBytes()
{
    QFETCH(QString, text);
    QFETCH(QString, fmt);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EscpWriter::lineBytes({ text, fmt }), bytes);
}

void TstTextPrint::pageRange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("finalFeed");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray p1 = line("P1 L1") + line("P1 L2");
    const QByteArray p2 = line("P2 L1") + line("P2 L2");
    const QByteArray p3 = line("P3 L1") + line("P3 L2");
    // Pages are separated by form feeds, and finalFeed adds one after the last page.
    QTest::newRow("all") << 1 << 3 << 1000 << false << p1 + "\f" + p2 + "\f" + p3;
    QTest::newRow("all, final feed") << 1 << 3 << 1000 << true << p1 + "\f" + p2 + "\f" + p3 + "\f";
    // A range that ends before the last page: the next page's marker feeds the paper
    // (once: the final feed finds nothing printed since).
    QTest::newRow("middle page") << 2 << 2 << 1000 << false << p2 + "\f";
    QTest::newRow("middle page, final feed") << 2 << 2 << 1000 << true << p2 + "\f";
    QTest::newRow("first page") << 1 << 1 << 1000 << false << p1 + "\f";
    QTest::newRow("two to three") << 2 << 3 << 1000 << false << p2 + "\f" + p3;
    // Out-of-range bounds are clamped to pages 1 to 3.
    QTest::newRow("clamped") << -4 << 99 << 1000 << false << p1 + "\f" + p2 + "\f" + p3;
    // With a limit of 1 and pages 1 to 2, page 1 prints whole but page 2 gives only its first
    // line.
    QTest::newRow("line limit on the last page")
        << 1 << 2 << 1 << false << p1 + "\f" + line("P2 L1");
    // A start after the end prints nothing, not even the final feed.
    QTest::newRow("empty range") << 3 << 2 << 1000 << true << QByteArray();
}

void TstTextPrint::pageRange()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, limit);
    QFETCH(bool, finalFeed);
    QFETCH(QByteArray, bytes);
    EscpWriter w;
    int rows = 0;
    // afterRow runs once per printed row. The check only demands at least one call when bytes were
    // produced.
    w.afterRow = [&] { ++rows; };
    QCOMPARE(w.render(threePages(), start, end, { limit, finalFeed }), bytes);
    QVERIFY(rows > 0 || bytes.isEmpty());
}

void TstTextPrint::markers()
{
    TextDocument d = threePages();
    QCOMPARE(d.totalPages(), 3);
    // Row 4 belongs to page 2, and page 3's marker is row 6.
    QCOMPARE(d.pageAt(4), 2);
    QCOMPARE(d.markerRow(3), 6);
    // markerPage reads the number after the label, ignoring surrounding blanks and leading zeros.
    // A non-numeric value gives 1.
    QCOMPARE(TextDocument::markerPage(QStringLiteral("  PAGINA ATUAL: 012  ")), 12);
    QCOMPARE(TextDocument::markerPage(QStringLiteral("PAGINA ATUAL: abc")), 1);

    // A document that does not start with a marker is one page whatever the range: the
    // marker inside is never printed; reached past that one page, it feeds the paper
    // after what was printed and ends the printing there, as any later page does.
    TextDocument flat;
    flat.append(QStringLiteral("A"), QStringLiteral("|1-5|10|0|"));
    flat.append(TextDocument::markerText(2), QStringLiteral("|1-5|10|0|"));
    flat.append(QStringLiteral("B"), QStringLiteral("|1-5|10|0|"));
    QCOMPARE(flat.totalPages(), 1);
    EscpWriter w;
    // Whether the range is 1 to 5 or only 2, the output is "A" followed by a feed, and "B" is
    // never printed.
    QCOMPARE(w.render(flat, 1, 5, {}), line("A") + "\f");
    QCOMPARE(w.render(flat, 2, 2, {}), line("A") + "\f");
}

void TstTextPrint::tabbedDocument()
{
    // Each line is a format, a tab and the text, split at the first tab, so a second tab stays in
    // the text. Lines may end in CR LF or LF alone. A line without a tab is all text with an empty
    // format. The expected list shows the accented byte read as "é".
    const TextDocument d = TextDocument::fromTabbed(
        QByteArray("|1-60|17|0|\tJos\xE9\r\n|1-60|17|0|\t\r\n|1-3|10|8|4-9|17|0|\tTOTAL 12,50\t!\n"
                   "sem tab\n"));
    QCOMPARE(d.lines,
        (QList<TextLine> { { QStringLiteral("José"), QStringLiteral("|1-60|17|0|") },
            { QString(), QStringLiteral("|1-60|17|0|") },
            { QStringLiteral("TOTAL 12,50\t!"), QStringLiteral("|1-3|10|8|4-9|17|0|") },
            { QStringLiteral("sem tab"), QString() } }));
    // "TOTAL 12,50" prints columns 1 to 3 "TOT" in mode 8 and columns 4 to 9 "AL 12," in mode 4,
    // and drops the rest. The unformatted line prints plain.
    QCOMPARE(EscpWriter().render(d, 1, d.totalPages(), {}),
        esc(4) + "Jose\r\n" + esc(4) + "\r\n" + esc(8) + "TOT" + esc(4) + "AL 12,\r\n"
            + "sem tab\r\n");
}

void TstTextPrint::alinhCampo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    // Alignment 0 pads on the right, 1 pads on the left and 2 centres.
    QTest::newRow("left") << "abc" << 0 << 5 << "abc  ";
    QTest::newRow("right") << "abc" << 1 << 5 << "  abc";
    // Width 8 minus 3 characters leaves 5 blanks: 2 on the left and 3 on the right.
    QTest::newRow("centred, odd blank right") << "abc" << 2 << 8 << "  abc   ";
    // Text longer than the width is cut to the width from its start, even when right-aligned.
    QTest::newRow("cut right-aligned") << "abcdef" << 1 << 4 << "abcd";
    // 48 minus 39 leaves 9 blanks: 4 before and 5 after.
    QTest::newRow("signature line") << QString(39, QLatin1Char('_')) << 2 << 48
                                    << QString(4, QLatin1Char(' ')) + QString(39, QLatin1Char('_'))
            + QString(5, QLatin1Char(' '));
    // An alignment outside 0 to 2 gives an empty string.
    QTest::newRow("bad alignment") << "abc" << 3 << 5 << "";
}

void TstTextPrint::alinhCampo()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(TextDocument::alinhCampo(text, alignment, width), result);
}

void TstTextPrint::portPaths_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("queue");
#ifndef Q_OS_WIN
    // Outside Windows, LPTn in any case, with or without a colon, maps to /dev/lp(n-1).
    QTest::newRow("LPT1") << "LPT1"
                          << "/dev/lp0" << QString();
    QTest::newRow("lpt2:") << "lpt2:"
                           << "/dev/lp1" << QString();
#endif
    QTest::newRow("path") << "/tmp/recibo.prn"
                          << "/tmp/recibo.prn" << QString();
    // LPT0 is not treated as a device name and passes through unchanged as a path.
    QTest::newRow("LPT0 is a name") << "LPT0"
                                    << "LPT0" << QString();
    // The "lp:" prefix names a queue, and the device path is then empty.
    QTest::newRow("queue") << "lp:Epson LX" << QString() << "Epson LX";
}

void TstTextPrint::portPaths()
{
    QFETCH(QString, port);
    QFETCH(QString, path);
    QFETCH(QString, queue);
    QCOMPARE(PrinterPort::devicePath(port), path);
    QCOMPARE(PrinterPort::queueName(port), queue);
}

// A device name without a printer behind it: the message names the port, nothing is
// written, and no regular file appears where the device should be.
void TstTextPrint::noDeviceNoFile_data()
{
#ifdef Q_OS_WIN
    // Skipping in the data function skips the whole test on Windows.
    QSKIP("device names are the system's own on Windows");
#endif
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("LPT9") << "LPT9" << "/dev/lp8" << "A porta LPT9 (/dev/lp8) não é";
    QTest::newRow("lpt9:") << "lpt9:" << "/dev/lp8" << "A porta lpt9: (/dev/lp8) não é";
    QTest::newRow("path under /dev")
        << "/dev/zentrix-sem-impressora" << "/dev/zentrix-sem-impressora"
        << "A porta /dev/zentrix-sem-impressora não é";
    // An existing /dev entry that is no character device.
    QTest::newRow("directory under /dev") << "/dev/shm" << "/dev/shm" << "A porta /dev/shm não é";
}

void TstTextPrint::noDeviceNoFile()
{
    QFETCH(QString, port);
    QFETCH(QString, path);
    QFETCH(QString, shown);
    const QFileInfo before(path);
    // The test is skipped when something other than a directory already exists at the path.
    // /dev/shm is expected to be a directory.
    if (before.exists() && !before.isDir())
        QSKIP("this machine has that device");
    FakePlatform fp;
    TextDocument d;
    d.append(QStringLiteral("X"), textformat::kReceiptLine);
    QCOMPARE(TextPrintJob::printAndReport(d, 1, 1, port, {}), TextPrintJob::Result::PortFailed);
    // Nothing is created or removed at the path.
    QCOMPARE(QFileInfo(path).exists(), before.exists());
    QCOMPARE(QFileInfo(path).isFile(), false);
    QCOMPARE(fp.dialogs->messages.size(), 1);
    // The message has three lines separated by CR: a fixed heading, the port (followed by the
    // device path for LPT names), and a pointer to the settings.
    const QStringList lines = fp.dialogs->messages.first().text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Erro ao tentar conectar à impressora!!!"));
    QVERIFY2(lines.at(1).startsWith(shown), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(QStringLiteral("Configurações")), qPrintable(lines.at(2)));
    QCOMPARE(fp.dialogs->messages.first().icon, MsgIcon::Error);
}

void TstTextPrint::fileIsReplaced()
{
    FakePlatform fp;
    const QString path = fp.root() + QStringLiteral("/porta.prn");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new output, so the check below shows the file is replaced
    // rather than overwritten in place or appended to.
    old.write(QByteArray(500, 'z'));
    old.close();
    TextDocument d;
    d.append(QStringLiteral("Olá"), textformat::kReceiptLine);
    QCOMPARE(TextPrintJob::printAndReport(d, 1, 1, path, {}), TextPrintJob::Result::Printed);
    QCOMPARE(readFile(path), esc(4) + "Ola\r\n");
    QVERIFY(fp.dialogs->messages.isEmpty());
}

void TstTextPrint::queueSpoolsThroughLp()
{
    FakePlatform fp;
    TextDocument d;
    d.append(QStringLiteral("X"), textformat::kReceiptLine);
    // Printing succeeds even though the queue name contains shell punctuation.
    QCOMPARE(TextPrintJob::printAndReport(d, 1, 1, QStringLiteral("lp:Epson; rm -rf ~"), {}),
        TextPrintJob::Result::Printed);
    QCOMPARE(fp.processes->started.size(), 1);
    const FakeProcesses::Started s = fp.processes->started.first();
    // Under sh -c the script reads the queue as $1 and the spool file as $2, and deletes the spool
    // file after lp.
    QCOMPARE(s.program, QStringLiteral("/bin/sh"));
    QCOMPARE(s.arguments.size(), 5);
    QCOMPARE(s.arguments.at(1), QStringLiteral("lp -d \"$1\" -o raw -- \"$2\"; rm -f -- \"$2\""));
    // The queue name travels as a parameter, never inside the script.
    QCOMPARE(s.arguments.at(3), QStringLiteral("Epson; rm -rf ~"));
    // The last argument is the spool file holding the rendered bytes.
    const QString spooled = s.arguments.at(4);
    QCOMPARE(readFile(spooled), esc(4) + "X\r\n");
    QFile::remove(spooled);

    // lp cannot be started: the spool file goes and the print fails.
    fp.processes->succeeds = false;
    QCOMPARE(TextPrintJob::printAndReport(d, 1, 1, QStringLiteral("lp:Epson"), {}),
        TextPrintJob::Result::WriteFailed);
    // The spool file named by the failed job no longer exists.
    QVERIFY(!QFile::exists(fp.processes->started.last().arguments.at(4)));
    QCOMPARE(fp.dialogs->lastText(), QStringLiteral("Erro ao Tentar Imprimir!!!"));
}

void TstTextPrint::portErrors()
{
    FakePlatform fp;
    TextDocument d;
    d.append(QStringLiteral("X"), textformat::kReceiptLine);
    // The port's directory does not exist, so opening fails. Exactly one message appears, holding
    // only the heading, unlike the three-line message for device names.
    QCOMPARE(
        TextPrintJob::printAndReport(d, 1, 1, fp.root() + QStringLiteral("/no/such/dir/p"), {}),
        TextPrintJob::Result::PortFailed);
    QCOMPARE(fp.dialogs->messages.size(), 1);
    QCOMPARE(fp.dialogs->messages.first().text,
        QStringLiteral("Erro ao tentar conectar à impressora!!!"));
    QCOMPARE(fp.dialogs->messages.first().icon, MsgIcon::Error);
#ifdef Q_OS_LINUX
    // A device that refuses every byte.
    QCOMPARE(TextPrintJob::printAndReport(d, 1, 1, QStringLiteral("/dev/full"), {}),
        TextPrintJob::Result::WriteFailed);
    QCOMPARE(fp.dialogs->lastText(), QStringLiteral("Erro ao Tentar Imprimir!!!"));
#endif
}

void TstTextPrint::reportDataFile()
{
    FakePlatform fp;
    // rel.txt sits under the root, and Rel.txt with a capital R sits in the program folder.
    QCOMPARE(ReportDataFile::defaultPath(), fp.root() + QStringLiteral("/rel.txt"));
    QCOMPARE(ReportDataFile::programFolderPath(), fp.programFolder() + QStringLiteral("/Rel.txt"));
    {
        // The three records saved here are replaced by the next save, not added to.
        ReportDataFile f;
        f.addRecord({ QStringLiteral("a"), QStringLiteral("b") });
        f.addRecord({ QStringLiteral("c"), QStringLiteral("d") });
        f.addRecord({ QStringLiteral("e"), QStringLiteral("f") });
        QVERIFY(f.save());
    }
    ReportDataFile f;
    f.addRecord({ QStringLiteral("10/12/2026"), QStringLiteral("1.234,56"),
        QStringLiteral("JOSÉ|DA\r\nSILVA"), QString() });
    QVERIFY(f.save());
    // Fields are joined by '|' and each record ends in CR LF, so the empty last field leaves a
    // trailing bar. A bar, CR or LF inside a field becomes a space, so "DA\r\nSILVA" becomes "DA
    // SILVA" with two spaces. "É" is stored as one byte.
    QCOMPARE(readFile(fp.root() + QStringLiteral("/rel.txt")),
        QByteArray("10/12/2026|1.234,56|JOS\xC9 DA  SILVA|\r\n"));
    ReportDataFile bad(fp.root() + QStringLiteral("/missing/rel.txt"));
    // Saving into a directory that does not exist fails and leaves an error text.
    QVERIFY(!bad.save());
    QVERIFY(!bad.errorString().isEmpty());
}

QTEST_MAIN(TstTextPrint)
#include "tst_textprint.moc"
