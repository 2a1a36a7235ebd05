// The service invoices on kv2: the batch of pending RPS and the city's return file in
// the server's own line format (all of a return file or none of it), the NF-e of a
// month as a PDF found only through the one where clause the stations send, the
// staff's new RPS and ISS rate, and the payroll code of a competence.
#include "helper_server.h"

#include "DocDigits.h"
#include "ServiceInvoiceOperations.h"
#include "common/core/Cp1252.h"
#include "common/core/Identifiers.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zx;
using namespace zx::server;

namespace {

QString scalar(zxtest::DemoServer &d, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(d.store().db());
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

QString noteOf(zxtest::DemoServer &d, int rps)
{
    return scalar(d, "SELECT NOTA_RPS FROM rps WHERE CHAVE_RPS = ?", { rps });
}

// The registration is fixed at 004728, and only the dates and the taker's CNPJ are filled in. The
// pdfOfAMonth rows use this text as the accepted form, then append to it or pair it with another
// registration to see it refused.
QString nfWhere(const QString &from, const QString &to, const QString &cnpj)
{
    return QStringLiteral("where R.SITUA_RPS = '1' and R.NOTA_RPS > 0 and R.INSCR_MUNIC = "
                          "'004728' and R.DATA_RPS between '%1' and '%2' and R.CNPJ_TOMAD = "
                          "ENCRIP[%3]")
        .arg(from, to, cnpj);
}

} // namespace

// Every test builds its own DemoServer, so no case sees changes made by another. f is the demo
// data shared by all of them.
class TstServiceInvoices : public QObject {
    Q_OBJECT

    const DemoFacts &f = demoFacts();

private slots:
    // Expects a header with the registration, the date and the count 2, then one R line for each
    // of RPS 1 and 2 in key order, then a trailer with the count and 89.90 + 129.90 = 219.80.
    void batchHoldsThePendingRps()
    {
        zxtest::DemoServer d;
        const QString batch = d.callText("kv2", "getTxtNFe", { zxtest::record({ "INSCR_MUNIC" }, { "004728" }) });
        const QStringList lines = batch.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("H|004728|2024-06-14|2"));
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("R|1|2024-05-05|%1|89.90|2.00|ADMIN").arg(f.foodCnpj)),
            qPrintable(batch));
        QVERIFY2(lines.value(2).startsWith(QStringLiteral("R|2|2024-05-05|%1|129.90|2.00|").arg(f.payrollCnpj)),
            qPrintable(batch));
        QCOMPARE(lines.value(3), QStringLiteral("T|2|219.80"));
        QCOMPARE(lines.value(4), QString()); // CR LF after the last line too

        // A registration that has no pending RPS gets an ID001 answer instead of a batch.
        const QString other = d.callText("kv2", "getTxtNFe", { zxtest::record({ "INSCR_MUNIC" }, { "999999" }) });
        QVERIFY2(other.startsWith(QStringLiteral("ID001")), qPrintable(other));
    }

    // The notes are the NOTA_RPS values expected for RPS 1 and 2 after the call. In every refused
    // row both stay "0", even when the file's first line was valid on its own, which shows that
    // nothing of a refused file is kept.
    void returnFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("replyHas");
        QTest::addColumn<QString>("note1");
        QTest::addColumn<QString>("note2");
        QTest::newRow("both issued") << "N|1|16|AB12-CD34|2024-06-14\r\nN|2|17|ZZ99-YY88|2024-06-14"
                                     << "SUCESSO: 2 NF-e" << "16" << "17";
        QTest::newRow("refused by the city") << "E|1|CNPJ DO TOMADOR INVALIDO"
                                             << "1 RPS recusado" << "0" << "0";
        QTest::newRow("a bad line refuses the whole file")
            << "N|1|16|AB12-CD34|2024-06-14\r\nX|2|17" << "LINHA 2" << "0" << "0";
        // RPS 3 already carries note 15, so naming it refuses the whole file, including the valid
        // line for RPS 1.
        QTest::newRow("an issued RPS is not issued again")
            << "N|1|16|AB12-CD34|2024-06-14\r\nN|3|18|QQ|2024-06-14" << "RPS 3 NAO ESTA PENDENTE"
            << "0" << "0";
        // The first line issues RPS 1, so the second line finds it no longer pending, and the file
        // is refused as a whole.
        QTest::newRow("the same RPS twice in one file")
            << "N|1|16|AB|2024-06-14\r\nN|1|17|CD|2024-06-14" << "RPS 1 NAO ESTA PENDENTE" << "0"
            << "0";
        QTest::newRow("bad date") << "N|1|16|AB|14/06/2024" << "LINHA 1" << "0" << "0";
        QTest::newRow("empty") << "" << "VAZIO" << "0" << "0";
    }
    // The file goes as the second argument with an empty first one. RPS 3 must keep note 15 in
    // every row. Two rows check more: after "both issued" the verification code is stored and the
    // batch has nothing left, and after "refused by the city" its message is stored on RPS 1.
    void returnFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, replyHas);
        zxtest::DemoServer d;
        const QString reply = d.callText("kv2", "setNF_RPS", { QString(), file });
        QVERIFY2(reply.contains(replyHas), qPrintable(reply));
        QTEST(noteOf(d, 1), "note1");
        QTEST(noteOf(d, 2), "note2");
        QCOMPARE(noteOf(d, 3), QStringLiteral("15"));
        if (QByteArray(QTest::currentDataTag()) == "both issued") {
            QCOMPARE(scalar(d, "SELECT CODVR_RPS FROM KV_RPSDET WHERE CHAVE_RPS = 2"),
                QStringLiteral("ZZ99-YY88"));
            const QString batch = d.callText("kv2", "getTxtNFe", { zxtest::record({ "INSCR_MUNIC" }, { "004728" }) });
            QVERIFY2(batch.startsWith(QStringLiteral("ID001")), qPrintable(batch));
        }
        if (QByteArray(QTest::currentDataTag()) == "refused by the city")
            QCOMPARE(scalar(d, "SELECT MENSA_RPS FROM KV_RPSDET WHERE CHAVE_RPS = 1"),
                QStringLiteral("CNPJ DO TOMADOR INVALIDO"));
    }

    // Only the exact clause built by nfWhere, together with the matching registration, is
    // answered. Every other clause gets CONSULTA DA NF-E INVALIDA, and a valid clause with no
    // issued note gets NENHUMA NF-E.
    void pdfOfAMonth_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QString>("replyHas");
        const QString food = demoFacts().foodCnpj;
        QTest::newRow("april, food") << nfWhere("2024-04-01", "2024-04-30", food) << "004728"
                                     << "%PDF-1.4";
        // May's RPS 1 and 2 are still pending with note 0, which the clause's NOTA_RPS > 0
        // excludes.
        QTest::newRow("may: only a pending RPS") << nfWhere("2024-05-01", "2024-05-31", food)
                                                 << "004728" << "NENHUMA NF-E";
        QTest::newRow("another taker's month") << nfWhere("2024-04-01", "2024-04-30", demoFacts().loyaltyCnpj)
                                               << "004728" << "NENHUMA NF-E";
        QTest::newRow("another clause") << "where 1 = 1" << "004728" << "CONSULTA DA NF-E INVALIDA";
        // Appending text after a valid clause is refused, so the clause is matched whole and not
        // as a prefix.
        QTest::newRow("clause with more after it")
            << nfWhere("2024-04-01", "2024-04-30", food) + " or 1 = 1" << "004728"
            << "CONSULTA DA NF-E INVALIDA";
        QTest::newRow("registration differs") << nfWhere("2024-04-01", "2024-04-30", food)
                                              << "111111" << "CONSULTA DA NF-E INVALIDA";
    }
    // On failure only the first 200 characters are printed, since a PDF reply is long. When the
    // expected text starts with '%', the reply is a PDF, and its bytes are recovered through
    // cp1252 to check the trailer and the printed CNPJ, code and amounts.
    void pdfOfAMonth()
    {
        QFETCH(QString, where);
        QFETCH(QString, registration);
        QFETCH(QString, replyHas);
        zxtest::DemoServer d;
        const QString reply = d.callText("kv2", "getNfPdf",
            { zxtest::record({ "SQL_WHERE", "INSCR_MUNIC" }, { where, registration }) });
        QVERIFY2(reply.contains(replyHas), qPrintable(reply.left(200)));
        if (replyHas.startsWith(u'%')) {
            const QByteArray pdf = cp1252::encode(reply);
            QVERIFY(pdf.endsWith("%%EOF\n"));
            QVERIFY(pdf.contains(funcao::FmtCNPJ_CPF(f.foodCnpj).toLatin1()));
            QVERIFY(pdf.contains("Q9PW-3DRT"));
            QVERIFY(pdf.contains("R$ 89,90")); // 2,50 % of it: 2,2475 -> 2,25
            QVERIFY(pdf.contains("R$ 2,25"));
        }
    }

    // check is SQL that yields 'ok' only in the expected state; a CASE without ELSE yields NULL,
    // which reads as an empty string. Refused adds check that the rps table still holds 4 rows,
    // and refused rate changes check that the rate is still 200.
    void staffRps_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("replyHas");
        QTest::addColumn<QString>("check"); // SQL giving "ok" when the change is there
        const DemoFacts &f = demoFacts();
        const QStringList add { "LOGIN_USER", "SENHA_USER", "CNPJ_TOMAD", "VALOR_RPS", "DESCR_SERVI", "DATA_RPS", "ALIQU_RPS" };
        const QStringList rate { "LOGIN_USER", "SENHA_USER", "CHAVE_RPS", "ALIQU_RPS" };
        // Values use the Brazilian form. "1.250,00" is stored as 125000, "10/06/2024" as
        // 2024-06-10, and the empty rate becomes 200. The new key is 5, one past the 4 rows
        // counted in the refusal rows.
        QTest::newRow("staff adds")
            << "addRPS" << add
            << QStringList { f.staffUser, f.staffUserPassword, f.loyaltyCnpj, "1.250,00", "TAXA ANUAL", "10/06/2024", "" }
            << "SUCESSO: CHAVE_RPS=5|"
            << "SELECT CASE WHEN R.VALOR_RPS = 125000 AND R.NOTA_RPS = 0 AND D.ALIQU_RPS = 200 "
               "AND R.DATA_RPS = '2024-06-10' THEN 'ok' END FROM rps R JOIN KV_RPSDET D ON "
               "D.CHAVE_RPS = R.CHAVE_RPS WHERE R.CHAVE_RPS = 5";
        QTest::newRow("an employer may not add")
            << "addRPS" << add
            << QStringList { "PILAR", "8642", f.foodCnpj, "10,00", "X", "", "" }
            << "USUARIO SEM PERMISSAO"
            << "SELECT CASE WHEN count(*) = 4 THEN 'ok' END FROM rps";
        QTest::newRow("unknown taker")
            << "addRPS" << add
            << QStringList { f.staffUser, f.staffUserPassword, "11111111111111", "10,00", "X", "", "" }
            << "TOMADOR NAO CADASTRADO" << "SELECT CASE WHEN count(*) = 4 THEN 'ok' END FROM rps";
        QTest::newRow("no amount")
            << "addRPS" << add
            << QStringList { f.staffUser, f.staffUserPassword, f.foodCnpj, "0,00", "X", "", "" }
            << "VALOR DO RPS INVALIDO" << "SELECT CASE WHEN count(*) = 4 THEN 'ok' END FROM rps";
        // "3,50" is stored as 350, and RPS 1 is still pending, so the change is allowed.
        QTest::newRow("rate of a pending RPS")
            << "setRPSTx" << rate << QStringList { f.staffUser, f.staffUserPassword, "1", "3,50" }
            << "SUCESSO" << "SELECT CASE WHEN ALIQU_RPS = 350 THEN 'ok' END FROM KV_RPSDET WHERE CHAVE_RPS = 1";
        // RPS 3 already has a note, so its rate stays 200.
        QTest::newRow("rate of an issued RPS stays")
            << "setRPSTx" << rate << QStringList { f.staffUser, f.staffUserPassword, "3", "3,50" }
            << "JA CONVERTIDO" << "SELECT CASE WHEN ALIQU_RPS = 200 THEN 'ok' END FROM KV_RPSDET WHERE CHAVE_RPS = 3";
        QTest::newRow("rate out of the legal range")
            << "setRPSTx" << rate << QStringList { f.staffUser, f.staffUserPassword, "1", "7,00" }
            << "ALIQUOTA DO ISS INVALIDA" << "SELECT CASE WHEN ALIQU_RPS = 200 THEN 'ok' END FROM KV_RPSDET WHERE CHAVE_RPS = 1";
        QTest::newRow("rate by a wrong password")
            << "setRPSTx" << rate << QStringList { f.staffUser, "0000", "1", "3,00" }
            << "USUARIO SEM PERMISSAO" << "SELECT CASE WHEN ALIQU_RPS = 200 THEN 'ok' END FROM KV_RPSDET WHERE CHAVE_RPS = 1";
    }
    // Sends one record built from the row's fields and values, then checks both the reply and the
    // stored state.
    void staffRps()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        QFETCH(QString, replyHas);
        QFETCH(QString, check);
        zxtest::DemoServer d;
        const QString reply = d.callText("kv2", operation, { zxtest::record(fields, values) });
        QVERIFY2(reply.contains(replyHas), qPrintable(reply));
        QCOMPARE(scalar(d, check), QStringLiteral("ok"));
    }

    // The expected code for the user's own institution comes from payrollCode itself. That row
    // therefore checks that the operation applies it to the given CNPJ and competence;
    // payrollCodeCheckDigit checks the arithmetic.
    void payrollCode_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("competence");
        QTest::addColumn<QString>("replyHas");
        const DemoFacts &f = demoFacts();
        QTest::newRow("own institution") << "PILAR" << "8642" << f.foodCnpj << "06/2024"
                                         << ServiceInvoiceOperations::payrollCode(f.foodCnpj, 6, 2024);
        QTest::newRow("another institution's user") << "PILAR" << "8642" << f.payrollCnpj << "06/2024" << "USUARIO";
        QTest::newRow("bad competence") << "PILAR" << "8642" << f.foodCnpj << "13/2024" << "COMPETENCIA INVALIDA";
    }
    void payrollCode()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, cnpj);
        QFETCH(QString, competence);
        QFETCH(QString, replyHas);
        zxtest::DemoServer d;
        const QString reply = d.callText("kv2", "getCodCPTFol",
            { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "COMPET" },
                { login, password, cnpj, competence }) });
        QVERIFY2(reply.contains(replyHas), qPrintable(reply));
    }

    // The expected value reads as year 2024, month 06, the CNPJ's first eight digits 11222333, and
    // the check digit 8; the CNPJ's punctuation plays no part.
    void payrollCodeCheckDigit()
    {
        // 1 1 2 2 2 3 3 3 0 0 0 1 8 1 weighted 7 6 5 4 3 2 9 8 7 6 5 4 3 2: 124, 11 - 3 = 8.
        QCOMPARE(ServiceInvoiceOperations::payrollCode("11.222.333/0001-81", 6, 2024),
            QStringLiteral("202406112223338"));
    }
};

QTEST_GUILESS_MAIN(TstServiceInvoices)
#include "tst_serviceinvoices.moc"
