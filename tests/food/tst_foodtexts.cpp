// The texts the food card sends and reads: the invoice queries of each institution type
// (a key is written bare, so only a positive number passes), the pending-slips query, the
// month of a service invoice, the return file's lines, the release request, and the
// credit summary's balance.
#include "food/BoletosPendentes.h"
#include "food/ExtratosAlimentacao.h"
#include "food/FoodCalls.h"
#include "food/FoodSql.h"
#include "food/NotaFiscalPdf.h"
#include "food/OrdemTexto.h"
#include "food/ServiceInvoiceCalls.h"
#include "service/protocol/RecordList.h"

#include <QtTest>

using namespace zx;
using namespace zx::food;

// Each test compares a builder's output with a complete literal, so any change of spacing, field
// order or quoting in the food texts fails here.
class TstFoodTexts : public QObject {
    Q_OBJECT

private slots:
    void invoiceQueries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        const QString cnpj = QStringLiteral("52461893000120");
        // Type 3 reaches the institution's CNPJ through this join with the slip table, while type
        // 4 reads the CNPJ stored on the invoice row, so only the type 3 rows carry it.
        const QString boleto = QStringLiteral(
            "join BOLETO B on AL.NOSNR_FOOD = B.NOSNR_BOLET and AL.BANCO_FOOD = B.BANCO_BOLET ");
        // A descending key order with "limit 0, 1" makes the query return only the newest invoice
        // of the CNPJ.
        QTest::newRow("last, type 3") << sqlUltimaFatura("3", cnpj)
                                      << "select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD from KV_FOOD AL "
                + boleto + "where B.CNPJE_BOLET = ENCRIP[" + cnpj + "] order by AL.CHAVE_FOOD desc limit 0, 1";
        QTest::newRow("last, type 4") << sqlUltimaFatura("4", cnpj)
                                      << "select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD from KV_FOOD AL where "
                                         "AL.CNPJ_FOOD = ENCRIP["
                + cnpj + "] order by AL.CHAVE_FOOD desc limit 0, 1";
        // The key "7" goes into the where clause bare, not wrapped in ENCRIP, which is why keys
        // must pass chaveValida first.
        QTest::newRow("state") << sqlSituacaoFatura("7")
                               << "select AL.SITUA_FOOD, B.NOSNR_BOLET, B.BANCO_BOLET from KV_FOOD AL " + boleto
                + "where AL.CHAVE_FOOD = 7";
        const QString items = "select FC.CPF_FUNCI, FC.DESCR_FUNCI, IT.VALOR_ITFOO from KV_ITFOOD IT join "
                              "KV_FOOD AL on IT.CHAVE_FOOD = AL.CHAVE_FOOD ";
        QTest::newRow("items, type 3") << sqlItensFatura("3", "2")
                                       << items + boleto
                + "join KV_FUNCIONARIO FC on IT.CPF_ITFOOD = FC.CPF_FUNCI and B.CNPJE_BOLET = FC.CNPJ_INSTI "
                  "where IT.CHAVE_FOOD = 2";
        QTest::newRow("items, type 4") << sqlItensFatura("4", "3")
                                       << items
                + "join KV_FUNCIONARIO FC on IT.CPF_ITFOOD = FC.CPF_FUNCI and AL.CNPJ_FOOD = FC.CNPJ_INSTI "
                  "where IT.CHAVE_FOOD = 3";
        // The third argument is the key of the invoice already on screen; with type 3 it is left
        // out with "<>" and the rest are ordered by the slip's issue date.
        QTest::newRow("chooser, type 3, one shown") << sqlFaturas("3", cnpj, "2")
                                                    << "select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD, "
                                                       "B.VALOR_BOLET as TOTAL, B.NOSNR_BOLET from KV_FOOD AL "
                + boleto + "where B.CNPJE_BOLET = ENCRIP[" + cnpj
                + "] and AL.CHAVE_FOOD <> 2 order by B.DTEMI_BOLET desc";
        // With type 4 and an empty key, the text has no total, no exclusion and no ordering.
        QTest::newRow("chooser, type 4, none shown") << sqlFaturas("4", cnpj, "")
                                                     << "select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD "
                                                        "from KV_FOOD AL where AL.CNPJ_FOOD = ENCRIP["
                + cnpj + "]";
        // Every non-digit is dropped, including the appended statement: "52.461.893/0001-20 or
        // 1=1" keeps 52461893000120 plus the two 1s of "1=1", which gives 5246189300012011.
        QTest::newRow("pending slips: only the CNPJ's digits")
            << sqlBoletosPendentes("52.461.893/0001-20 or 1=1")
            << "select B.VENCI_BOLET, B.NOSNR_BOLET, B.VALOR_BOLET from boleto B where B.CNPJ_BOLET = "
               "5246189300012011 and ((B.DTPGT_BOLET is null)or(B.VLRPG_BOLET = 0))  order by B.VENCI_BOLET";
    }
    void invoiceQueries()
    {
        QFETCH(QString, sql);
        // QTEST looks up the "expected" column of the current row by name.
        QTEST(sql, "expected");
    }

    // A key is accepted only as a plain positive integer after trimming; a sign, zero, trailing
    // text or nothing at all gives an empty result.
    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("valid");
        QTest::newRow("number") << " 12 " << "12";
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("negative") << "-3" << "";
        QTest::newRow("statement after it") << "2 or 1=1" << "";
        QTest::newRow("sign") << "+2" << "";
        QTest::newRow("empty") << "" << "";
    }
    void keys()
    {
        QFETCH(QString, key);
        QTEST(chaveValida(key), "valid");
    }

    // A competence is MM/YYYY and covers its first to its last day; "next" is the following month.
    void serviceInvoiceMonth_data()
    {
        QTest::addColumn<QString>("competence");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("next");
        // February 2024 ends on the 29th, and December rolls into January of the next year.
        QTest::newRow("leap february") << "02/2024" << "2024-02-01" << "2024-02-29" << "03/2024";
        QTest::newRow("december") << "12/2025" << "2025-12-01" << "2025-12-31" << "01/2026";
        // A month outside 1 to 12, or a blank mask, gives no where clause and leaves the
        // competence unchanged.
        QTest::newRow("no such month") << "13/2024" << "" << "" << "13/2024";
        QTest::newRow("blank") << "  /    " << "" << "" << "  /    ";
    }
    void serviceInvoiceMonth()
    {
        QFETCH(QString, competence);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto where = nfWhere(QStringLiteral("52.461.893/0001-20"), competence);
        // The clause must be absent, not empty, for a bad competence, since has_value is compared
        // with whether a start date is expected.
        QCOMPARE(where.has_value(), !from.isEmpty());
        if (where)
            QCOMPARE(*where,
                "where R.SITUA_RPS = '1' and R.NOTA_RPS > 0 and R.INSCR_MUNIC = '004728' and "
                "R.DATA_RPS between '"
                    + from + "' and '" + to + "' and R.CNPJ_TOMAD = ENCRIP[52461893000120]");
        QTEST(competenciaSeguinte(competence), "next");
    }

    void returnFileLines()
    {
        // Empty and whitespace-only lines are dropped, and the rest are joined with CRLF and no
        // trailing break.
        QCOMPARE(linhasRetorno("\r\nN|1|2|A|2024-01-02\r\n\r\n  \nE|2|X\n"),
            QStringLiteral("N|1|2|A|2024-01-02\r\nE|2|X"));
        QCOMPARE(linhasRetorno("\n \n"), QString());
    }

    void releaseRequest()
    {
        // Each value is trimmed; a blank invoice key drops the CHAVE_FOOD field from the record
        // entirely.
        QCOMPARE(ajFinFoodRequest(" 001 ", " 0000004002", " 3 "),
            protocol::recordListText({ "BANCO_BOLET", "NOSNR_BOLET", "CHAVE_FOOD" }, { "001", "0000004002", "3" }));
        QCOMPARE(ajFinFoodRequest("001", "0000004002", "  "),
            protocol::recordListText({ "BANCO_BOLET", "NOSNR_BOLET" }, QStringList { "001", "0000004002" }));
    }

    void statementRequest_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("saleKind");
        // Institution type 3 is sent as sale kind 1 and type 4 as sale kind 4.
        QTest::newRow("food") << "3" << "1";
        QTest::newRow("loyalty") << "4" << "4";
    }
    void statementRequest()
    {
        QFETCH(QString, type);
        QFETCH(QString, saleKind);
        // The CNPJ loses its punctuation, while the CPF and the competence are only trimmed.
        QCOMPARE(alFcMesRequest("52.461.893/0001-20", type, " 72395810400 ", " 05/2024 "),
            protocol::recordListText({ "CNPJ_INSTI", "CPF_FUNCI", "TIPO_VENDA", "COMPET" },
                { "52461893000120", "72395810400", saleKind, "05/2024" }));
    }

    void creditBalance_data()
    {
        QTest::addColumn<QStringList>("credits");
        QTest::addColumn<QStringList>("purchases");
        QTest::addColumn<QString>("balance");
        // The balance is total credits minus total purchases: 175,00 − 206,50 = −31,50, and
        // 2.300,00 − 120,10 = 2.179,90, which is printed with a thousands dot.
        QTest::newRow("more purchases than credits")
            << QStringList { "175,00", "0,00" } << QStringList { "206,50", "0,00" } << "-31,50";
        QTest::newRow("thousands") << QStringList { "1.500,00", "800,00" }
                                   << QStringList { "120,10", "0,00" } << "2.179,90";
        QTest::newRow("one month") << QStringList { "50,00" } << QStringList { "50,00" } << "0,00";
    }
    void creditBalance()
    {
        QFETCH(QStringList, credits);
        QFETCH(QStringList, purchases);
        protocol::TblTemp rows;
        // The rows are given competences 01/2024, 02/2024 and so on, and each carries the same
        // employee name.
        for (int i = 0; i < credits.size(); ++i)
            rows << protocol::TRegist { { "COMPET", "TOTAL_CREDITO", "TOTAL_COMPRAS", "DESCR_FUNCI" },
                { QStringLiteral("0%1/2024").arg(i + 1), credits[i], purchases[i], "ANA e_e CIA" } };
        const ResumoCreditos r = resumoCreditos(rows);
        QTEST(r.saldo, "balance");
        QCOMPARE(r.linhas.size(), credits.size());
        // The name is taken from the rows, and the test expects "e_e" to come out as "&".
        QCOMPARE(r.nome, QStringLiteral("ANA & CIA"));
    }

    void gridOrder()
    {
        QList<QStringList> rows { { "1", "Érica", "10,00" }, { "2", "bruno", "9,00" }, { "3", "Ana", "100,00" } };
        OrdemColuna ordem;
        // A default OrdemColuna sorts column 1 in ascending order.
        ordenaPorTexto(rows, ordem.coluna, ordem.crescente);
        QCOMPARE(rows[0][1], QStringLiteral("Ana"));
        QCOMPARE(rows[1][1], QStringLiteral("bruno"));
        QCOMPARE(rows[2][1], QStringLiteral("Érica"));
        ordem.clique(1); // same column: reversed
        ordenaPorTexto(rows, ordem.coluna, ordem.crescente);
        QCOMPARE(rows[0][1], QStringLiteral("Érica"));
        // Clicking a different column sorts it in ascending order.
        ordem.clique(2); // the credit sorts as text: "10,00" < "100,00" < "9,00"
        ordenaPorTexto(rows, ordem.coluna, ordem.crescente);
        QCOMPARE(rows[0][2], QStringLiteral("10,00"));
        QCOMPARE(rows[2][2], QStringLiteral("9,00"));
    }
};

QTEST_GUILESS_MAIN(TstFoodTexts)
#include "tst_foodtexts.moc"
