// The closings as data: the kv2 requests and the lines the replies give in the report
// data file (synthetic closing, analytic closing for one CPF and for the institution).
#include "institution/ClosingCalls.h"
#include "institution/ClosingReports.h"
#include "institution/ReportsPage.h"
#include "pagekit/ExtResLayout.h"
#include "printing/ReportDataFile.h"

#include <QTest>

using namespace zx;

namespace {
// The spaces around the login are trimmed when it is written into a request.
const UsuarioWeb kUser { " HORIZONTE ", "1357" };
}

class TstClosingReports : public QObject {
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void dataFileLines_data();
    void dataFileLines();
    void defaultCompetence_data();
    void defaultCompetence();
    void cancellationBlock_data();
    void cancellationBlock();
    void cancellationTermLines();
};

void TstClosingReports::requests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("expected");
    // Every kv2 request except fcPer opens with the login, the password and the CNPJ as digits.
    const QString head = QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n"
                                        "<REGISTRO>\r\n<LOGIN_USER>HORIZONTE</LOGIN_USER>\r\n"
                                        "<SENHA_USER>1357</SENHA_USER>\r\n"
                                        "<CNPJ_INSTI>60815427000100</CNPJ_INSTI>\r\n");
    const QString tail = QStringLiteral("</REGISTRO>\r\n</DATASET>\r\n");
    // The punctuated CNPJ and the padded competence are normalised; true sends ARQUI_TEXTO 1 and
    // false sends 2.
    QTest::newRow("synthetic, payroll file")
        << closing::funcSintRequest(kUser, "60.815.427/0001-00", "1", " 05/2012 ", true)
        << head + "<FUNCI_AUTOR>1</FUNCI_AUTOR>\r\n<COMPET>05/2012</COMPET>\r\n"
               "<ARQUI_TEXTO>1</ARQUI_TEXTO>\r\n" + tail;
    QTest::newRow("synthetic, report")
        << closing::funcSintRequest(kUser, "60815427000100", "4", "05/2012", false)
        << head + "<FUNCI_AUTOR>4</FUNCI_AUTOR>\r\n<COMPET>05/2012</COMPET>\r\n"
               "<ARQUI_TEXTO>2</ARQUI_TEXTO>\r\n" + tail;
    // The card is sent empty and the CPF trimmed; false sends EHFIDELID 2.
    QTest::newRow("analytic, one CPF")
        << closing::funcAnalitRequest(kUser, "60815427000100", "1", "01/2018", " 31855421703 ", false)
        << head + "<FUNCI_AUTOR>1</FUNCI_AUTOR>\r\n<COMPET>01/2018</COMPET>\r\n"
               "<NUMER_CARTA></NUMER_CARTA>\r\n<NUMER_CPF>31855421703</NUMER_CPF>\r\n"
               "<EHFIDELID>2</EHFIDELID>\r\n" + tail;
    // A card number typed with display spaces is sent as ten digits.
    QTest::newRow("summarised debt with the term's card")
        << closing::debResFcRequest(kUser, "60815427000100", "1", " 49062587187 ", "607 000 101 1")
        << head + "<FUNCI_AUTOR>1</FUNCI_AUTOR>\r\n<NUMER_CPF>49062587187</NUMER_CPF>\r\n"
               "<NUMER_CARTA>6070001011</NUMER_CARTA>\r\n" + tail;
    QTest::newRow("an employee's purchases of a competence")
        << closing::fcPerRequest("60815427000100", "1", " 49062587187 ", " 03/2018 ")
        << QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n<REGISTRO>\r\n"
                          "<CNPJ_INSTI>60815427000100</CNPJ_INSTI>\r\n<CPF_FUNCI>49062587187</CPF_FUNCI>\r\n"
                          "<TIPO_VENDA>1</TIPO_VENDA>\r\n<COMPET>03/2018</COMPET>\r\n") + tail;
    // An empty CPF still appears as an empty element, and false sends PARCE_FUTUR 2.
    QTest::newRow("after the closing")
        << closing::autApFecRequest(kUser, "60815427000100", "1", "", " 6070001007 ", false)
        << head + "<FUNCI_AUTOR>1</FUNCI_AUTOR>\r\n<NUMER_CPF></NUMER_CPF>\r\n"
               "<NUMER_CARTA>6070001007</NUMER_CARTA>\r\n<PARCE_FUTUR>2</PARCE_FUTUR>\r\n" + tail;
}

void TstClosingReports::requests()
{
    QFETCH(QString, request);
    QFETCH(QString, expected);
    QCOMPARE(request, expected);
}

void TstClosingReports::dataFileLines_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QStringList>("reply");
    QTest::addColumn<QByteArray>("line");
    // The synthetic line puts the matrícula second and writes amounts without thousands dots and
    // with two decimals: 1.234,5 becomes 1234,50.
    QTest::newRow("synthetic")
        << 0
        << QStringList { "31855421703", "ANA & FILHOS", "1.234,5", "150,00", "1.084,50", "0001" }
        << QByteArray("31855421703|0001|ANA & FILHOS|1234,50|150,00|1084,50\r\n");
    const QStringList analit { "05/01/2018", "10:11:12", "HELENA CARDOSO VIEIRA", "6070001008",
        "000000000123", "MERCADO BOA COMPRA", "57,53", "1/2", "0008" };
    // The card number is printed in groups as 607 000 100 8; the one-CPF report drops the
    // matrícula.
    QTest::newRow("analytic, one CPF")
        << 1 << analit
        << QByteArray("HELENA CARDOSO VIEIRA|607 000 100 8|000000000123|05/01/2018|10:11:12|"
                      "MERCADO BOA COMPRA|57,53|1/2\r\n");
    // The whole-institution report puts the matrícula in front of the name as "0008 - ".
    QTest::newRow("analytic, whole institution")
        << 2 << analit
        << QByteArray("0008 - HELENA CARDOSO VIEIRA|607 000 100 8|000000000123|05/01/2018|"
                      "10:11:12|MERCADO BOA COMPRA|57,53|1/2\r\n");
    // The date comes from the ISO text as dd/MM/yyyy, the time from the second text, and 1.000
    // becomes 1000,00.
    QTest::newRow("after the closing, date-time texts")
        << 3
        << QStringList { "2026-12-20T00:00:00", "20/11/2026 09:08:07", "IGOR", "6070001009",
               "000000000900", "DROGARIA VIDA", "1.000", "2/3" }
        << QByteArray("IGOR|607 000 100 9|000000000900|20/12/2026|09:08:07|DROGARIA VIDA|"
                      "1000,00|2/3\r\n");
}

void TstClosingReports::dataFileLines()
{
    QFETCH(int, report);
    QFETCH(QStringList, reply);
    QFETCH(QByteArray, line);
    // Report 3 uses its own map, but its column count is checked against the analytic layout, as
    // report 1 and 2 are.
    const ReportColumnMap map = report == 0 ? closing::funcSintMap()
        : report == 3                       ? closing::autApFecMap()
                                            : closing::funcAnalitMap(report == 2);
    const qsizetype fields = report == 0 ? closing::rptFuncSint().fields.size()
                                         : closing::rptFuncAnalit({}).fields.size();
    // A map must have exactly as many columns as its layout has fields, or the lines would not fit
    // the printed report.
    QCOMPARE(map.size(), fields);
    QCOMPARE(ReportDataFile::recordBytes(map.record(reply)), line);
}

void TstClosingReports::defaultCompetence_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("competence");
    // Up to the 25th of a month the default is the previous month; from the 26th it is the current
    // month.
    QTest::newRow("25 March") << QDate(2026, 3, 25) << "02/2026";
    QTest::newRow("26 March") << QDate(2026, 3, 26) << "03/2026";
    // In January the previous month falls in the year before.
    QTest::newRow("10 January") << QDate(2026, 1, 10) << "12/2025";
    QTest::newRow("31 December") << QDate(2026, 12, 31) << "12/2026";
}

void TstClosingReports::defaultCompetence()
{
    QFETCH(QDate, today);
    QFETCH(QString, competence);
    QCOMPARE(ReportsPage::defaultCompetence(today), competence);
}

void TstClosingReports::cancellationBlock_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("rest");
    const QString list = QStringLiteral("<DATASET><REGISTRO><A>1</A></REGISTRO></DATASET>");
    // Only the first complete DADOS_CANCE block is removed from the reply, and its content is
    // returned; the list before and after it stays as it was.
    QTest::newRow("after the list") << list + "<DADOS_CANCE>12/03/2026 14:32:10</DADOS_CANCE>"
                                    << "12/03/2026 14:32:10" << list;
    QTest::newRow("not cancelled: empty block") << list + "<DADOS_CANCE></DADOS_CANCE>" << ""
                                                << list;
    QTest::newRow("no block") << list << "" << list;
    // A block with no closing tag returns nothing and leaves the reply untouched.
    QTest::newRow("unterminated block is left alone")
        << list + "<DADOS_CANCE>12/03/2026" << "" << list + "<DADOS_CANCE>12/03/2026";
    QTest::newRow("only the first block")
        << "<DADOS_CANCE>1</DADOS_CANCE>" + list + "<DADOS_CANCE>2</DADOS_CANCE>" << "1"
        << list + "<DADOS_CANCE>2</DADOS_CANCE>";
}

void TstClosingReports::cancellationBlock()
{
    QFETCH(QString, reply);
    QFETCH(QString, moment);
    QFETCH(QString, rest);
    QString r = reply;
    QCOMPARE(extres::retiraCancelamento(r), moment);
    QCOMPARE(r, rest);
}

// The term as printed under the debt: its memo lines and the debt's data-file lines.
void TstClosingReports::cancellationTermLines()
{
    // The card is grouped as 607 000 101 1 and the CPF punctuated as 490.625.871-87; the empty
    // strings are blank memo lines.
    QCOMPARE(extres::termoCancelamento("6070001011", "49062587187", "12/03/2026 14:32:10"),
        QStringList({ "Cartão...: 607 000 101 1", "CPF......: 490.625.871-87",
            "Data/Hora: 12/03/2026 14:32:10", "",
            "Pelo presente Termo de Cancelamento, reconheço o débito acima especificado e "
            "autorizo o meu empregador a descontar da minha rescisão.",
            "", "", "", "_____________________________________", "Assinatura do funcionário", "",
            "Obs.: Toda e qualquer compra efetuada após o cancelamento, será de inteira "
            "responsabilidade da ZENTRIX ADMINISTRAÇÃO LTDA." }));
    const ReportColumnMap map = extres::map();
    // The fourth value, the name, is not written to the line, and the map's column count must
    // match the layout.
    QCOMPARE(map.size(), extres::rptExtRes().fields.size());
    QCOMPARE(ReportDataFile::recordBytes(map.record({ "COMPETÊNCIA 03/2026 (atual)", "1.084,50",
                 "2 parcela(s) de 21/02/2026 a 20/03/2026", "LUCAS RIBEIRO MONTEIRO" })),
        QByteArray("COMPET\xCA" "NCIA 03/2026 (atual)|1.084,50|2 parcela(s) de 21/02/2026 a 20/03/2026\r\n"));
    QCOMPARE(ReportDataFile::recordBytes(map.record({ "TOTAL DO DÉBITO", "1.084,50",
                 "Compras a descontar do funcionário", "LUCAS RIBEIRO MONTEIRO" })),
        QByteArray("TOTAL DO D\xC9" "BITO|1.084,50|Compras a descontar do funcion\xE1rio\r\n"));
}

QTEST_MAIN(TstClosingReports)
#include "tst_closingreports.moc"
