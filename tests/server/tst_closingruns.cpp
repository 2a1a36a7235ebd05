// What the server keeps and computes for the closings beyond the reports: the moment a
// card was cancelled and the term's block of the summarised debt, the daily closing
// (dispFechDiar) with its catch-up of missed days, and one employee's purchases of a
// competence (getAutUserPer).
#include "helper_server.h"

#include "CardPeriodOperations.h"
#include "DailyClosing.h"
#include "DocDigits.h"
#include "common/core/Money.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TRegist.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zx;
using namespace zx::server;

namespace {

QString scalar(zxtest::DemoServer &d, const QString &sql, const QStringList &binds = {})
{
    QSqlQuery q(d.store().db());
    q.prepare(sql);
    for (const QString &b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

// Collects the AUTOR_VENDA value of each row of a record-list reply. The list is empty when the
// reply does not parse.
QStringList rows(const QString &reply)
{
    protocol::TblTemp t;
    QStringList out;
    if (protocol::setTblTempXMLSt(reply, t))
        for (const auto &r : t)
            out << protocol::vlrRegByName(r, QStringLiteral("AUTOR_VENDA"));
    return out;
}

} // namespace

class TstClosingRuns : public QObject {
    Q_OBJECT

    const DemoFacts &f = demoFacts();

    // Asks for the summarised debt with the institution user's login. An empty `card` sends an
    // empty card number, which the tests use to check the reply without a cancellation block.
    QString debt(zxtest::DemoServer &d, const QString &cpf, const QString &card)
    {
        return d.callText("kv2", "getDebResFc",
            { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "FUNCI_AUTOR", "NUMER_CPF",
                                 "NUMER_CARTA" },
                { f.institutionUser, f.institutionUserPassword, f.payrollCnpj, "1", cpf, card }) });
    }

private slots:
    // The cancelling status change keeps its moment; the debt asked with the card sends it.
    void cancellationMomentReachesTheTerm_data()
    {
        // Each row names a card, the CPF base it is asked under, whether the test cancels the card
        // first, and the block the debt reply must end with.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("cpfBase");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("block");
        // The expected moment 14/06/2024 10:30:00 is the default clock of DemoServer, so it is the
        // moment of the cancellation made during the test.
        QTest::newRow("cancelled now") << "6070001011" << "490625871" << true
                                       << "<DADOS_CANCE>14/06/2024 10:30:00</DADOS_CANCE>";
        QTest::newRow("active card: empty block") << "6070001011" << "490625871" << false
                                                  << "<DADOS_CANCE></DADOS_CANCE>";
        QTest::newRow("the demo's cancelled card") << "6070001005" << "734102695" << false
                                                   << "<DADOS_CANCE>25/05/2024 14:32:10</DADOS_CANCE>";
        QTest::newRow("a card of another CPF says nothing")
            << "6070001005" << "490625871" << false << "<DADOS_CANCE></DADOS_CANCE>";
    }
    void cancellationMomentReachesTheTerm()
    {
        QFETCH(QString, card);
        QFETCH(QString, cpfBase);
        QFETCH(bool, cancel);
        QFETCH(QString, block);
        zxtest::DemoServer d;
        if (cancel) {
            // Status "2" with DEMIS_FUNCI "1" is the cancelling change. The check below expects
            // the stored flag and the login concatenated into one value, for example "1" followed
            // by the user's login.
            const QString r = d.callText("kv3", "altStatCart",
                { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "NUMER_CARTA",
                                     "STATU_CARTA", "DEMIS_FUNCI" },
                    { f.institutionUser, f.institutionUserPassword, f.payrollCnpj, card, "2", "1" }) });
            QVERIFY2(r.contains("SUCESSO"), qPrintable(r));
            QCOMPARE(scalar(d, "SELECT DEMIS_CANCE || LOGIN_CANCE FROM KV_CARTCANCE WHERE NUMER_CARTA = ?",
                         { card }),
                QString("1" + f.institutionUser));
        }
        // The CPF is completed with its check digits from the nine-digit base before the call.
        const QString reply = debt(d, cpfWithDigits(cpfBase), card);
        // Only the last 80 characters go into the failure message, because the block is checked at
        // the end of the reply.
        QVERIFY2(reply.endsWith(block), qPrintable(reply.right(80)));
        QVERIFY(reply.contains("TOTAL DO D"));
        // Without a card the debt has no block.
        QVERIFY(!debt(d, cpfWithDigits(cpfBase), {}).contains("DADOS_CANCE"));
    }

    // An employee without purchases still gets a (zero) summary to sign.
    void employeeWithoutPurchasesHasASummary()
    {
        zxtest::DemoServer d;
        // This CPF gets a summary naming the employee with a value of 0,00, while an unknown CPF
        // gets a dataset with no REGISTRO element.
        const QString reply = debt(d, cpfWithDigits("734102695"), {});
        QVERIFY2(reply.contains("EDUARDO PINTO NUNES"), qPrintable(reply));
        QVERIFY(reply.contains("<VALOR>0,00</VALOR>"));
        QVERIFY(debt(d, cpfWithDigits("999999999"), {}).contains("<DATASET"));
        QVERIFY(!debt(d, cpfWithDigits("999999999"), {}).contains("<REGISTRO>"));
    }

    // dispFechDiar closes yesterday per merchant; a later run catches up the days missed,
    // and running twice changes nothing.
    void dailyClosing()
    {
        zxtest::DemoServer d;
        const QDate yesterday = d.now.date().addDays(-1);
        // The operation takes no texts, so the only argument sent is the identity of the current
        // day.
        const auto r = d.call("servico", "dispFechDiar", {});
        QVERIFY2(r.ok(), qPrintable(r.fault.string));
        auto closed = [&](const QDate &day, const QString &merchant) {
            return scalar(d,
                "SELECT QTDE_VENDA || '|' || VALOR_BRUTO || '|' || VALOR_TAXA || '|' || VALOR_LIQUI "
                "FROM KV_FECHDIARIO WHERE DATA_FECHA = ? AND CNPJ_FORNE = ?",
                { day.toString(Qt::ISODate), merchant });
        };
        // Recomputes the expected row from the authorized sales alone. The fee is 4 % of the
        // gross, rounded to the nearest cent. For 5753 cents: (5753 × 4 + 50) / 100 = 230, which
        // leaves a net of 5523.
        auto sales = [&](const QDate &day, const QString &merchant) -> QString {
            const qint64 gross = scalar(d, "SELECT coalesce(sum(VALOR_VENDA), 0) FROM KV_VENDA WHERE "
                                           "DATA_VENDA = ? AND FORNE_VENDA = ? AND SITUA_VENDA = 'A'",
                {day.toString(Qt::ISODate), merchant}).toLongLong();
            const QString n = scalar(d, "SELECT count(*) FROM KV_VENDA WHERE DATA_VENDA = ? AND "
                                        "FORNE_VENDA = ? AND SITUA_VENDA = 'A'",
                { day.toString(Qt::ISODate), merchant });
            const qint64 fee = (gross * 4 + 50) / 100;
            return n + '|' + QString::number(gross) + '|' + QString::number(fee) + '|'
                + QString::number(gross - fee);
        };
        // Yesterday: one authorized sale of 57,53 (its reversed twin does not count).
        QCOMPARE(closed(yesterday, f.merchantCnpj), QStringLiteral("1|5753|230|5523"));
        // The row with an empty merchant CNPJ holds the day's total across all merchants.
        QCOMPARE(closed(yesterday, QStringLiteral("")), QStringLiteral("1|5753|230|5523")); // the day total
        QCOMPARE(scalar(d, "SELECT count(DISTINCT DATA_FECHA) FROM KV_FECHDIARIO"), QStringLiteral("1"));

        // Four days later (the station did not call in between): the days missed are closed.
        d.now = d.now.addDays(4);
        QVERIFY(d.call("servico", "dispFechDiar", {}).ok());
        QCOMPARE(scalar(d, "SELECT count(DISTINCT DATA_FECHA) FROM KV_FECHDIARIO"), QStringLiteral("5"));
        for (int k = 0; k < 4; ++k) {
            const QDate day = yesterday.addDays(k);
            // A day without authorized sales for the merchant must have no row for it. Any other
            // day must match the recomputed totals.
            if (sales(day, f.merchantCnpj).startsWith("0|"))
                QCOMPARE(closed(day, f.merchantCnpj), QStringLiteral("<none>"));
            else
                QCOMPARE(closed(day, f.merchantCnpj), sales(day, f.merchantCnpj));
        }
        // A second run on the same day changes nothing.
        const QString before = scalar(d, "SELECT group_concat(DATA_FECHA || CNPJ_FORNE || VALOR_BRUTO) FROM KV_FECHDIARIO");
        QVERIFY(d.call("servico", "dispFechDiar", {}).ok());
        QCOMPARE(scalar(d, "SELECT group_concat(DATA_FECHA || CNPJ_FORNE || VALOR_BRUTO) FROM KV_FECHDIARIO"), before);
    }

    // A long silence closes at most the last month, not the whole history.
    void catchUpIsBounded()
    {
        zxtest::DemoServer d;
        DailyClosing closing(d.store().db(), [&] { return d.now; });
        // Closing one day far in the past leaves a gap of years before the run. A negative result
        // from closeDay fails the test.
        QVERIFY(closing.closeDay(QDate(2020, 1, 1)) >= 0);
        const DailyClosingRun run = closing.run();
        QVERIFY(run.ok);
        QCOMPARE(run.to, d.now.date().addDays(-1));
        // The run covers kMaxCatchUpDays days, ending at yesterday and counting both ends. The gap
        // before that window is never closed.
        QCOMPARE(run.from, run.to.addDays(-(DailyClosing::kMaxCatchUpDays - 1)));
    }

    void purchasesOfACompetence_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("cpfBase");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("competence");
        QTest::addColumn<QString>("replyHas");
        // The last column is a text the error reply must contain. When it is empty, the reply must
        // instead be a record list.
        QTest::newRow("one employee, ordinary sales") << f.payrollCnpj << "956281437" << "1" << "03/2018" << "";
        QTest::newRow("loyalty kind: none here") << f.payrollCnpj << "956281437" << "4" << "03/2018" << "";
        QTest::newRow("CPF of another institution") << f.foodCnpj << "956281437" << "1" << "03/2018" << "";
        // "13/2018" has a month that does not exist, so the reply must be an error.
        QTest::newRow("bad competence") << f.payrollCnpj << "956281437" << "1" << "13/2018" << "COMPETENCIA";
        QTest::newRow("no CPF") << f.payrollCnpj << "" << "1" << "03/2018" << "NAO INFORMADO";
    }
    void purchasesOfACompetence()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, cpfBase);
        QFETCH(QString, kind);
        QFETCH(QString, competence);
        QFETCH(QString, replyHas);
        zxtest::DemoServer d;
        // An empty CPF base is sent as an empty CPF instead of being given check digits.
        const QString cpf = cpfBase.isEmpty() ? QString() : cpfWithDigits(cpfBase);
        const QString reply = d.callText("kv2", "getAutUserPer",
            { zxtest::record({ "CNPJ_INSTI", "CPF_FUNCI", "TIPO_VENDA", "COMPET" },
                { cnpj, cpf, kind, competence }) });
        if (!replyHas.isEmpty()) {
            QVERIFY2(reply.startsWith("ERRO ENCONTRADO:") && reply.contains(replyHas), qPrintable(reply));
            return;
        }
        // The instalments of the CPF's ordinary sales dated 21/02/2018 to 20/03/2018 or
        // falling there from an earlier sale, as the closing computes them.
        const bool expectRows = cnpj == f.payrollCnpj && kind == u"1";
        const QStringList autors = rows(reply);
        QCOMPARE(!autors.isEmpty(), expectRows);
        if (!expectRows)
            return;
        protocol::TblTemp t;
        QVERIFY(protocol::setTblTempXMLSt(reply, t));
        qint64 sum = 0;
        for (const auto &r : t) {
            // Every row must carry exactly the columns of the operation's fixed column list. The
            // instalment values are then summed in cents.
            QCOMPARE(r.size(), CardPeriodOperations::kColumns.size());
            sum += Money::parse(protocol::vlrRegByName(r, "VALOR_PARCE"))->cents();
        }
        // The same CPF's share of the institution's synthetic closing.
        const QString sint = d.callText("kv2", "getFuncSint",
            { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "FUNCI_AUTOR", "COMPET",
                                 "ARQUI_TEXTO" },
                { f.institutionUser, f.institutionUserPassword, f.payrollCnpj, "1", competence, "2" }) });
        protocol::TblTemp s;
        QVERIFY(protocol::setTblTempXMLSt(sint, s));
        // The value stays -1 when the synthetic closing has no row for this CPF, which fails the
        // comparison below.
        qint64 gross = -1;
        for (const auto &r : s)
            if (protocol::vlrRegByName(r, "CPF_FUNCI") == cpf)
                gross = Money::parse(protocol::vlrRegByName(r, "VALOR_BRUTO"))->cents();
        QCOMPARE(sum, gross);
    }

    // Without the day's identity nothing is read.
    void purchasesNeedTheIdentity()
    {
        zxtest::DemoServer d;
        // The identity is built for three days before the server's date, so the server must refuse
        // it and answer with an error.
        const QString reply = d.callText("kv2", "getAutUserPer",
            { zxtest::record({ "CNPJ_INSTI", "CPF_FUNCI", "TIPO_VENDA", "COMPET" },
                { f.payrollCnpj, cpfWithDigits("956281437"), "1", "03/2018" }) },
            d.now.date().addDays(-3));
        QVERIFY2(reply.startsWith("ERRO ENCONTRADO:"), qPrintable(reply));
    }
};

QTEST_GUILESS_MAIN(TstClosingRuns)
#include "tst_closingruns.moc"
