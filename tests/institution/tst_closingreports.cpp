// The closings as data: the kv2 requests and the lines the replies give in the report
// data file (synthetic closing, analytic closing for one CPF and for the institution).
#include "institution/ClosingReports.h"
#include "institution/ReportsPage.h"
#include "printing/ReportDataFile.h"

#include <QTest>

using namespace zx;

namespace {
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
};

void TstClosingReports::requests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n"
                                        "<REGISTRO>\r\n<LOGIN_USER>HORIZONTE</LOGIN_USER>\r\n"
                                        "<SENHA_USER>1357</SENHA_USER>\r\n"
                                        "<CNPJ_INSTI>60815427000100</CNPJ_INSTI>\r\n");
    const QString tail = QStringLiteral("</REGISTRO>\r\n</DATASET>\r\n");
    QTest::newRow("synthetic, payroll file")
        << closing::funcSintRequest(kUser, "60.815.427/0001-00", "1", " 05/2012 ", true)
        << head + "<FUNCI_AUTOR>1</FUNCI_AUTOR>\r\n<COMPET>05/2012</COMPET>\r\n"
               "<ARQUI_TEXTO>1</ARQUI_TEXTO>\r\n" + tail;
    QTest::newRow("synthetic, report")
        << closing::funcSintRequest(kUser, "60815427000100", "4", "05/2012", false)
        << head + "<FUNCI_AUTOR>4</FUNCI_AUTOR>\r\n<COMPET>05/2012</COMPET>\r\n"
               "<ARQUI_TEXTO>2</ARQUI_TEXTO>\r\n" + tail;
    QTest::newRow("analytic, one CPF")
        << closing::funcAnalitRequest(kUser, "60815427000100", "1", "01/2018", " 31855421703 ", false)
        << head + "<FUNCI_AUTOR>1</FUNCI_AUTOR>\r\n<COMPET>01/2018</COMPET>\r\n"
               "<NUMER_CARTA></NUMER_CARTA>\r\n<NUMER_CPF>31855421703</NUMER_CPF>\r\n"
               "<EHFIDELID>2</EHFIDELID>\r\n" + tail;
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
    QTest::newRow("synthetic")
        << 0
        << QStringList { "31855421703", "ANA & FILHOS", "1.234,5", "150,00", "1.084,50", "0001" }
        << QByteArray("31855421703|0001|ANA & FILHOS|1234,50|150,00|1084,50\r\n");
    const QStringList analit { "05/01/2018", "10:11:12", "HELENA CARDOSO VIEIRA", "6070001008",
        "000000000123", "MERCADO BOA COMPRA", "57,53", "1/2", "0008" };
    QTest::newRow("analytic, one CPF")
        << 1 << analit
        << QByteArray("HELENA CARDOSO VIEIRA|607 000 100 8|000000000123|05/01/2018|10:11:12|"
                      "MERCADO BOA COMPRA|57,53|1/2\r\n");
    QTest::newRow("analytic, whole institution")
        << 2 << analit
        << QByteArray("0008 - HELENA CARDOSO VIEIRA|607 000 100 8|000000000123|05/01/2018|"
                      "10:11:12|MERCADO BOA COMPRA|57,53|1/2\r\n");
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
    const ReportColumnMap map = report == 0 ? closing::funcSintMap()
        : report == 3                       ? closing::autApFecMap()
                                            : closing::funcAnalitMap(report == 2);
    const qsizetype fields = report == 0 ? closing::rptFuncSint().fields.size()
                                         : closing::rptFuncAnalit({}).fields.size();
    QCOMPARE(map.size(), fields);
    QCOMPARE(ReportDataFile::recordBytes(map.record(reply)), line);
}

void TstClosingReports::defaultCompetence_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("competence");
    QTest::newRow("25 March") << QDate(2026, 3, 25) << "02/2026";
    QTest::newRow("26 March") << QDate(2026, 3, 26) << "03/2026";
    QTest::newRow("10 January") << QDate(2026, 1, 10) << "12/2025";
    QTest::newRow("31 December") << QDate(2026, 12, 31) << "12/2026";
}

void TstClosingReports::defaultCompetence()
{
    QFETCH(QDate, today);
    QFETCH(QString, competence);
    QCOMPARE(ReportsPage::defaultCompetence(today), competence);
}

QTEST_MAIN(TstClosingReports)
#include "tst_closingreports.moc"
