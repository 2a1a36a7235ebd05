// The payroll deduction file: the layout language, the reply's layout part, the file's
// name and its bytes (Windows-1252, CR LF).
#include "institution/PayrollFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zx;

class TstPayrollFile : public QObject {
    Q_OBJECT
private slots:
    void layoutLines_data();
    void layoutLines();
    void defaultLayoutLineIs103Characters();
    void replyLayoutAndFile();
    void fileName_data();
    void fileName();
};

// Each row gives a layout string, the record's net value as the reply writes it, and the exact
// line the layout must produce.
void TstPayrollFile::layoutLines_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("liquido");
    QTest::addColumn<QString>("line");
    // Default widths: CPF 11 digits plus 5 blanks = 16, registration 3 + 12 = 15, name 5 + 50 =
    // 55, value 11 blanks + "150,50" = 17, so 16 + 15 + 55 + 17 = 103 characters.
    QTest::newRow("empty layout is the default")
        << QString() << "150,5"
        << QStringLiteral("31855421703     123            MARIA") + QString(50, u' ')
            + QString(11, u' ') + QStringLiteral("150,50");
    // "DEC=.##" sets the decimal character to a point, items are split on "|", a field item is the
    // name, the TQBKV mark, a width and "-" with an alignment letter, and any other item is copied
    // as text: "1234,5" becomes "1234.50" right-aligned in 10.
    QTest::newRow("point as decimal, literal separator")
        << "DEC=.##VALOR_DEBITARTQBKV10-R|;|CPF_FUNCITQBKV11-L" << "1234,5"
        << "   1234.50;31855421703";
    // The point in "1.234,56" is dropped, and the 7 characters "1234,56" are right-aligned in a
    // width of 8.
    QTest::newRow("comma decimal turns a point value into a comma")
        << "DEC=,##VALOR_DEBITARTQBKV8-R" << "1.234,56" << " 1234,56";
    // "ABC" is no known field, so its 5 positions are blanks, followed by the literal "X".
    QTest::newRow("name outside the table writes blanks")
        << "DEC=,##ABCTQBKV5-L|X" << "1" << "     X";
    // With a letter other than those handled, "MARIA" is written whole although the width is only
    // 2.
    QTest::newRow("other alignment letter writes the value uncut")
        << "DEC=,##DESCR_FUNCITQBKV2-Z" << "1" << "MARIA";
    // "123" centred in 8 leaves 5 blanks: 2 on the left and the odd third on the right.
    QTest::newRow("centred, odd blank on the right")
        << "DEC=,##MATRICULATQBKV8-C" << "1" << "  123   ";
    QTest::newRow("value cut to the width")
        << "DEC=,##DESCR_FUNCITQBKV3-L" << "1" << "MAR";
    QTest::newRow("empty net value is zero")
        << "DEC=,##VALOR_DEBITARTQBKV6-R" << "" << "  0,00";
    // Without "##" the first character, here "X", is skipped: "123" right-aligned in 5 gives "
    // 123", then the literal "-".
    QTest::newRow("without ## items start at the second character")
        << "XMATRICULATQBKV5-R|-" << "1" << "  123-";
    // The digits 1 and 2 on either side of the "x" give a width of 12, so "123" is followed by 9
    // blanks.
    QTest::newRow("every digit after the mark makes the width")
        << "DEC=,##MATRICULATQBKV1x2-L" << "1" << "123         ";
    // With no dash, the result is three blanks.
    QTest::newRow("no dash: the item's first character aligns")
        << "DEC=,##LMATRICULATQBKV3" << "1" << "   ";
}

void TstPayrollFile::layoutLines()
{
    QFETCH(QString, layout);
    QFETCH(QString, liquido);
    QFETCH(QString, line);
    // The CPF is given with dots and dash; the default-layout row shows it written as bare digits.
    const PayrollRecord r { "123", "318.554.217-03", "MARIA", liquido };
    QCOMPARE(PayrollLayout(layout).line(r), line);
}

void TstPayrollFile::defaultLayoutLineIs103Characters()
{
    const PayrollRecord r { "123", "31855421703", "MARIA", "150,5" };
    // 16 + 15 + 55 + 17 characters per line, with a comma as the default decimal.
    QCOMPARE(PayrollLayout().line(r).size(), 103);
    QCOMPARE(PayrollLayout().decimal(), QChar(u','));
}

void TstPayrollFile::replyLayoutAndFile()
{
    // The reply carries an XML dataset of records followed by a LAYOU_INSTI line whose value has
    // blanks on both sides.
    const QString reply = QStringLiteral(
        "<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n"
        "<REGISTRO>\r\n<MATRICULA>0007</MATRICULA>\r\n<CPF>95628143700</CPF>\r\n"
        "<DESCRICAO>GUSTAVO MARTINS DIAS</DESCRICAO>\r\n<LIQUIDO>1.020,00</LIQUIDO>\r\n"
        "</REGISTRO>\r\n<REGISTRO>\r\n<MATRICULA>0008</MATRICULA>\r\n<CPF>16739254800</CPF>\r\n"
        "<DESCRICAO>HELENA CARDOSO VI\u00c9IRA</DESCRICAO>\r\n<LIQUIDO>57,53</LIQUIDO>\r\n"
        "</REGISTRO>\r\n</DATASET>\r\nLAYOU_INSTI=  DEC=.##MATRICULATQBKV6-R|;|"
        "DESCR_FUNCITQBKV12-L|;|VALOR_DEBITARTQBKV9-R  \r\n");
    const PayrollReply parts = PayrollFile::split(reply);
    // split returns the layout with its surrounding blanks removed.
    QCOMPARE(parts.layout,
        QStringLiteral("DEC=.##MATRICULATQBKV6-R|;|DESCR_FUNCITQBKV12-L|;|VALOR_DEBITARTQBKV9-R"));
    const QList<PayrollRecord> records = PayrollFile::records(parts.records);
    QCOMPARE(records.size(), 2);

    QTemporaryDir dir;
    // The competence "05/2012" gives MES_052012.txt.
    const QString path = dir.filePath(PayrollFile::fileName("05/2012"));
    QVERIFY(PayrollFile::write(path, PayrollFile::bytes(PayrollLayout(parts.layout), records)));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Widths 6, 12 and 9: "0007" right-aligned, the name cut to 12 characters, "1.020,00"
    // rewritten as "1020.00" with the layout's point, and CR LF after each line.
    QCOMPARE(f.readAll(),
        QByteArray("  0007;GUSTAVO MART;  1020.00\r\n"
                   "  0008;HELENA CARDO;    57.53\r\n"));

    // Without a layout part the default one writes 103 characters and CR LF a line.
    const PayrollReply plain = PayrollFile::split(parts.records + "LAYOU_INSTI=\r\n");
    // An empty LAYOU_INSTI value leaves the layout empty, which PayrollLayout treats as the
    // default.
    QVERIFY(plain.layout.isEmpty());
    const QByteArray bytes = PayrollFile::bytes(PayrollLayout(plain.layout), records);
    // Each default line is 103 characters plus CR LF, so two records give 2 * 105 bytes.
    QCOMPARE(bytes.size(), 2 * 105);
    // Second line: 16 + 15, then the 21-character name padded with 34 blanks to 55, and 12 blanks
    // before "57,53" to make 17; É is the single Windows-1252 byte 0xC9.
    QCOMPARE(bytes.mid(105, 105),
        QByteArray("16739254800     0008           HELENA CARDOSO VI\xc9IRA")
            + QByteArray(55 - 21, ' ') + QByteArray(17 - 5, ' ') + "57,53\r\n");
}

void TstPayrollFile::fileName_data()
{
    QTest::addColumn<QString>("competence");
    QTest::addColumn<QString>("name");
    QTest::newRow("05/2012") << "05/2012" << "MES_052012.txt";
    QTest::newRow("12/2017") << "12/2017" << "MES_122017.txt";
}

void TstPayrollFile::fileName()
{
    QFETCH(QString, competence);
    QFETCH(QString, name);
    QCOMPARE(PayrollFile::fileName(competence), name);
}

QTEST_GUILESS_MAIN(TstPayrollFile)
#include "tst_payrollfile.moc"
