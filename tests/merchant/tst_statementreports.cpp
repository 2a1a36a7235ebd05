// The merchant's statements as data: the closing period texts, the redirect rule, the
// sales-list request, the list titles, the spreadsheet header and the advance line.
#include "merchant/StatementReports.h"

#include <QTest>

using namespace zx;

// Each slot checks one free function of the statement namespace against literal expected text, so
// any change to a format shows up as a plain string mismatch.
class TstStatementReports : public QObject {
    Q_OBJECT
private slots:
    void fortnightTexts_data();
    void fortnightTexts();
    void redirect_data();
    void redirect();
    void salesListRequest();
    void titles_data();
    void titles();
    void spreadsheetPage();
    void advance();
};

void TstStatementReports::fortnightTexts_data()
{
    QTest::addColumn<QString>("competence");
    QTest::addColumn<int>("fortnight");
    QTest::addColumn<QString>("text");
    // These January rows also show the year roll-over. Fortnight 1 runs from the 21st of the month
    // before to the 5th, fortnight 2 runs from the 6th to the 20th, and 3 covers both, from
    // 21/12/2017 to 20/01/2018.
    QTest::newRow("01/2018 first") << "01/2018" << 1 << "21/12/2017 - 05/01/2018";
    QTest::newRow("01/2018 second") << "01/2018" << 2 << "06/01/2018 - 20/01/2018";
    QTest::newRow("01/2018 both") << "01/2018" << 3 << "21/12/2017 - 20/01/2018";
    // A fortnight number other than 1 or 3, here 0, gives the same text as fortnight 2.
    QTest::newRow("any other number is the second") << "03/2018" << 0 << "06/03/2018 - 20/03/2018";
    // An unreadable month or an empty competence gives an empty text instead of a failure, so
    // callers must handle "".
    QTest::newRow("invalid month") << "13/2018" << 1 << "";
    QTest::newRow("empty") << "" << 3 << "";
}

void TstStatementReports::fortnightTexts()
{
    QFETCH(QString, competence);
    QFETCH(int, fortnight);
    QFETCH(QString, text);
    QCOMPARE(statement::ajusPerExb(competence, fortnight), text);
}

void TstStatementReports::redirect_data()
{
    QTest::addColumn<QString>("competence");
    QTest::addColumn<bool>("redirect");
    // The redirect starts at 05/2018. An empty or unreadable competence is treated as the earliest
    // one, so it never redirects.
    QTest::newRow("04/2018 stays") << "04/2018" << false;
    QTest::newRow("05/2018 goes") << "05/2018" << true;
    QTest::newRow("empty is the earliest") << "" << false;
    QTest::newRow("invalid is the earliest") << "99/2019" << false;
}

void TstStatementReports::redirect()
{
    QFETCH(QString, competence);
    QFETCH(bool, redirect);
    QCOMPARE(statement::redirecionaCompetencia(competence), redirect);
}

void TstStatementReports::salesListRequest()
{
    statement::SalesListRequest r;
    // The login carries surrounding spaces and the CNPJ carries punctuation. The expected XML
    // shows the login trimmed and the CNPJ reduced to its 14 digits.
    r.usuario = { " BOACOMPRA ", "2468" };
    r.cnpj = "45.312.768/0001-06";
    r.primeira = "01/03/2018";
    r.ultima = "15/04/2018";
    r.situacao = "C";
    r.escopo = "1";
    r.proprioEstab = true;
    r.planilha = true;
    // Every line ends in CRLF. The two dates are joined as "first;last", proprioEstab true is
    // written as 1, and planilha true selects FORMATO HTML. COMPET and QUINZ are written even when
    // they are empty.
    QCOMPARE(statement::salesListRequest(r),
        QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n<REGISTRO>\r\n"
                       "<LOGIN_USER>BOACOMPRA</LOGIN_USER>\r\n<SENHA_USER>2468</SENHA_USER>\r\n"
                       "<CNPJ_FORNE>45312768000106</CNPJ_FORNE>\r\n"
                       "<PERIO_AUTOR>01/03/2018;15/04/2018</PERIO_AUTOR>\r\n"
                       "<SITUA_AUTOR>C</SITUA_AUTOR>\r\n<FUNCI_AUTOR>1</FUNCI_AUTOR>\r\n"
                       "<PROPR_ESTAB>1</PROPR_ESTAB>\r\n<FORMATO>HTML</FORMATO>\r\n"
                       "<COMPET></COMPET>\r\n<QUINZ></QUINZ>\r\n</REGISTRO>\r\n</DATASET>\r\n"));
    // The user is not asked only when both dates are equal and there is no competence. Different
    // dates or a competence each make the function return true.
    QVERIFY(!statement::salesListAsksUser("10/03/2018", "10/03/2018", ""));
    QVERIFY(statement::salesListAsksUser("10/03/2018", "11/03/2018", ""));
    QVERIFY(statement::salesListAsksUser("10/03/2018", "10/03/2018", "03/2018"));
}

void TstStatementReports::titles_data()
{
    QTest::addColumn<QString>("competence");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("title");
    // A competence gives the closing title, built from the fortnight-3 text because titles()
    // passes 3. Scope "2" appends "(Empresarial)".
    QTest::newRow("closing") << "01/2018" << "1" << "A"
                             << "Fechamento relativo ao período: 21/12/2017 - 20/01/2018";
    QTest::newRow("closing, corporate")
        << "01/2018" << "2" << "A"
        << "Fechamento relativo ao período: 21/12/2017 - 20/01/2018 (Empresarial)";
    // With no competence the title falls back to the given dates. Situation C adds the cancelled
    // wording and R adds the refused wording.
    QTest::newRow("period, cancelled")
        << "" << "1" << "C" << "Período: 01/03/2018 - 15/03/2018 (Autorizações Canceladas)";
    QTest::newRow("period, refused")
        << "" << "1" << "R" << "Período: 01/03/2018 - 15/03/2018 (Autorizações Rejeitadas)";
}

void TstStatementReports::titles()
{
    QFETCH(QString, competence);
    QFETCH(QString, scope);
    QFETCH(QString, situation);
    QFETCH(QString, title);
    // The fortnight and both dates are fixed for every row, so only competence, scope and
    // situation vary.
    QCOMPARE(statement::salesListTitle(competence, 3, scope, situation, "01/03/2018", "15/03/2018"),
        title);
}

void TstStatementReports::spreadsheetPage()
{
    // The establishment name contains "&", and the expected header shows it escaped as &amp;.
    // Situation "C" produces "Autorizações Canceladas do Período".
    const QString header
        = statement::spreadsheetHeader("MERCADO A & B", "C", "01/03/2018", "15/03/2018");
    QCOMPARE(header,
        QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td colspan=\"6\">TQB Soluções - "
                       "Convênio Zentrix<br>Estabelecimento: MERCADO A &amp; B<br>Autorizações "
                       "Canceladas do Período: 01/03/2018 - 15/03/2018<br></td></tr></table>"
                       "&nbsp;<br>"));
    // Every CRLF becomes a space and the header goes right after <BODY>. So
    // "<html>\r\n<BODY>\r\n<table>" becomes "<html> <BODY>[H] <table>".
    QCOMPARE(statement::spreadsheetPage("<html>\r\n<BODY>\r\n<table></table></body></html>", "[H]"),
        QStringLiteral("<html> <BODY>[H] <table></table></body></html>"));
}

void TstStatementReports::advance()
{
    // 03/2018, second fortnight, asked from 10/04/2018: due 20/03/2018 + 1 month + 5 days.
    const auto a = statement::antecipacao("03/2018", 2, QDate(2018, 4, 10), Money::fromUnits(1000));
    QCOMPARE(a.vencimento, QDate(2018, 4, 25));
    // The corrected value only has to lie between 980 and 1000, so the exact discount rate is not
    // pinned here.
    QVERIFY(a.valor < Money::fromUnits(1000));
    QVERIFY(a.valor > Money::fromUnits(980));
    // The line has pipe-separated parts: the label, the value formatted with two decimals, and the
    // correction range from the request day to the due date.
    QCOMPARE(a.linha,
        QStringLiteral("VALOR PARA ANTECIPACAO: |") + a.valor.format(2, true)
            + QStringLiteral("|CORRECAO DO DIA: 10/04/2018 ATÉ 25/04/2018"));
}

QTEST_GUILESS_MAIN(TstStatementReports)
#include "tst_statementreports.moc"
