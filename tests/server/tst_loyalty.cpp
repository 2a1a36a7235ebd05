// The loyalty card on the demo network: the referral list of a card, the statement of
// credited invoices, and the loyalty service's rules for sales and balances.
#include "helper_server.h"

#include "DemoSeedLoyalty.h"
#include "LoyaltyOperations.h"
#include "service/protocol/RecordList.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zx;
using namespace zx::server;

namespace {

// The demo facts are fetched once and shared by every test in this file.
const auto &f = demoFacts();

// Parses a record list and returns the named column of each row in order. A reply that does not
// parse gives a single marker entry, so the comparison fails and shows it, even where an empty
// list is expected.
QStringList column(const QString &list, const QString &name)
{
    protocol::TblTemp rows;
    if (!protocol::setTblTempXMLSt(list, rows))
        return { QStringLiteral("<not a record list>") };
    QStringList out;
    for (const auto &r : rows)
        out << protocol::vlrRegByName(r, name);
    return out;
}

} // namespace

class TstLoyalty : public QObject {
    Q_OBJECT

private slots:
    // The referral network is four levels deep below the first loyalty card; each row
    // counts the customers its holder referred.
    void referrals_data()
    {
        // Each row gives the card asked about, the holder name expected after the marker, and the
        // referred cards in order with the count of each.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("counts");
        // The counts agree with the deeper rows: 6070004002 counts 3 here, and its own row lists
        // three cards.
        QTest::newRow("first card") << f.cardLoyalty.number << "VALTER DIAS FONSECA"
                                    << QStringList { "6070004002", "6070004003", "6070007001" }
                                    << QStringList { "3", "0", "1" };
        QTest::newRow("level 1") << "6070004002" << "WANDA PEREIRA LUZ"
                                 << QStringList { "6070004005", "6070007002", "6070004004" }
                                 << QStringList { "0", "0", "2" };
        QTest::newRow("level 2") << "6070004004" << "ZELIA ROCHA PRADO"
                                 << QStringList { "6070004006", "6070004007" }
                                 << QStringList { "1", "0" };
        QTest::newRow("level 3") << "6070004006" << "BEATRIZ FARIAS LEME"
                                 << QStringList { "6070004008" } << QStringList { "1" };
        // A known card that referred nobody still returns its holder name, with an empty list.
        QTest::newRow("short number, nobody referred") << "6070004009" << "EMILIO SANTOS VALE"
                                                       << QStringList {} << QStringList {};
        // The payroll card and an unknown card both give an empty name and an empty list.
        QTest::newRow("payroll card: none") << f.card.number << "" << QStringList {} << QStringList {};
        QTest::newRow("unknown card") << "9999999999" << "" << QStringList {} << QStringList {};
    }
    void referrals()
    {
        QFETCH(QString, card);
        QFETCH(QString, holder);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, counts);
        zxtest::DemoServer d;
        // The reply is a record list, then kNameMarker, then the holder name.
        const QString reply = d.callText("kv3_F", "getIndicDiret", { card });
        const qsizetype at = reply.indexOf(LoyaltyOperations::kNameMarker);
        // at > 0 needs the marker to be found (indexOf gives -1 otherwise) with the list text
        // before it.
        QVERIFY2(at > 0, qPrintable(reply));
        QCOMPARE(reply.mid(at + LoyaltyOperations::kNameMarker.size()), holder);
        const QString list = reply.left(at);
        QCOMPARE(column(list, "NUMER_CARTA"), cards);
        QCOMPARE(column(list, "QTDE"), counts);
    }

    void creditedInvoices_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("institution");
        QTest::addColumn<int>("fromDaysAgo");
        QTest::addColumn<int>("toDaysAgo");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<QString>("refusal");
        // Each row gives the login, password, institution and period (as days before today), the
        // invoices expected in order, and a refusal text that is empty when the query must
        // succeed.
        QTest::newRow("whole quarter") << "ESTRELA" << "9753" << f.loyaltyCnpj << 90 << 0
                                       << QStringList { "000101", "000102", "000103", "000104" } << "";
        // The period 52 to 21 days ago is matched against the authorization day, so 000101,
        // authorized 80 days ago, is outside it.
        QTest::newRow("by authorization day") << "ESTRELA" << "9753" << f.loyaltyCnpj << 52 << 21
                                              << QStringList { "000102", "000103" } << "";
        QTest::newRow("nothing in the period") << "ESTRELA" << "9753" << f.loyaltyCnpj << 2 << 0
                                               << QStringList {} << "";
        // A wrong password is refused with a message that contains USUARIO.
        QTest::newRow("wrong password") << "ESTRELA" << "1111" << f.loyaltyCnpj << 90 << 0
                                        << QStringList {} << "USUARIO";
        QTest::newRow("another company's user") << "PILAR" << "8642" << f.loyaltyCnpj << 90 << 0
                                                << QStringList {} << "USUARIO SEM PERMISSAO";
        // From today back to 10 days ago is an end before the start, which is refused as an
        // invalid period.
        QTest::newRow("end before start") << "ESTRELA" << "9753" << f.loyaltyCnpj << 0 << 10
                                          << QStringList {} << "PERIODO INVALIDO";
    }
    void creditedInvoices()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, institution);
        QFETCH(int, fromDaysAgo);
        QFETCH(int, toDaysAgo);
        QFETCH(QStringList, invoices);
        QFETCH(QString, refusal);
        zxtest::DemoServer d;
        // Both dates are counted back from the demo server's own clock, so the rows do not depend
        // on the real date.
        const QDate today = d.now.date();
        const QString reply = d.callText("kv2", "getFatFidelid",
            { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "DATA1", "DATA2" },
                { login, password, institution,
                    today.addDays(-fromDaysAgo).toString("dd/MM/yyyy"),
                    today.addDays(-toDaysAgo).toString("dd/MM/yyyy") }) });
        // A refusal is text that starts with ERRO ENCONTRADO: and names the reason, and not a
        // record list.
        if (!refusal.isEmpty()) {
            QVERIFY2(reply.startsWith("ERRO ENCONTRADO:") && reply.contains(refusal), qPrintable(reply));
            return;
        }
        QCOMPARE(column(reply, "NUMER_FATFI"), invoices);
        // value(0) gives an empty string when no invoice came back, so the details are checked
        // only when 000101 comes first.
        if (invoices.value(0) == u"000101") {
            const auto first = zxtest::firstRow(reply);
            // Amounts use comma decimals. 000101 was issued 84 days ago and authorized 80 days ago
            // at the time shown.
            QCOMPARE(first.value("VALOR_FATFI"), QStringLiteral("1.234,50"));
            QCOMPARE(first.value("EMISS_FATFI"), today.addDays(-84).toString("dd/MM/yyyy"));
            QCOMPARE(first.value("DTAUT_FATFI"), QString(today.addDays(-80).toString("dd/MM/yyyy") + " 09:12:45"));
        }
    }

    // kv1_F serves loyalty cards at merchants of the loyalty card; credit sales only
    // where the merchant's CREDIT modality is on.
    void loyaltyServiceRules_data()
    {
        // Each row gives a card, password, merchant, sale type, the CREDI_FIEL value to set, and
        // the refusal expected (empty means the sale is authorized).
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("merchant");
        QTest::addColumn<QString>("saleType");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cash sale") << f.cardLoyalty.number << f.cardLoyalty.password << f.loyaltyCnpj
                                   << "1" << "1" << "";
        // S counts as credit being on, and so does 1 in the cash row; 2 turns it off.
        QTest::newRow("credit sale, credit on as S") << f.cardLoyalty.number << f.cardLoyalty.password
                                                     << f.loyaltyCnpj << "2" << "S" << "";
        QTest::newRow("credit sale, credit off") << f.cardLoyalty.number << f.cardLoyalty.password
                                                 << f.loyaltyCnpj << "2" << "2"
                                                 << "VENDA A CREDITO NAO HABILITADA";
        QTest::newRow("payroll card") << f.card.number << f.card.password << f.loyaltyCnpj << "1"
                                      << "1" << "CARTAO NAO E DO PROGRAMA DE FIDELIDADE";
        QTest::newRow("merchant outside the programme")
            << f.cardLoyalty.number << f.cardLoyalty.password << f.merchantCnpj << "1" << "1"
            << "ESTABELECIMENTO FORA DO PROGRAMA DE FIDELIDADE";
    }
    void loyaltyServiceRules()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, merchant);
        QFETCH(QString, saleType);
        QFETCH(QString, credit);
        QFETCH(QString, refusal);
        zxtest::DemoServer d;
        QSqlQuery q(d.store().db());
        // Sets CREDI_FIEL on every KV_FORNEFIEL row before any call, so the sale below sees the
        // row's value.
        QVERIFY(q.exec("update KV_FORNEFIEL set CREDI_FIEL = '" + credit + "'"));
        // The sale is tried first, then the balance of the same card at the same merchant on the
        // same server.
        const auto sale = zxtest::firstRow(d.callText("kv1_F", "getAutoriz",
            { zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA",
                                 "CNPJ_FORNE", "DATA_VENDA", "TIPO_VENDA" },
                { card, password, "30,00", "1", merchant, d.now.date().toString("dd/MM/yyyy"),
                    saleType }) }));
        const auto balance = zxtest::firstRow(d.callText("kv1_F", "getResCart",
            { zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "CNPJ_FORNE" }, { card, password, merchant }) }));
        if (refusal.isEmpty()) {
            // An authorized sale has a 12-character authorization, and the card is still in
            // situation 1 afterwards.
            QCOMPARE(sale.value("AUTOR_VENDA").size(), 12);
            QCOMPARE(balance.value("SITUA_CARTA"), QStringLiteral("1"));
            return;
        }
        // A refused sale gives 0 as its authorization and names the reason in MENSA_RETOR.
        QCOMPARE(sale.value("AUTOR_VENDA"), QStringLiteral("0"));
        QVERIFY2(sale.value("MENSA_RETOR").contains(refusal), qPrintable(sale.value("MENSA_RETOR")));
        // The balance knows no sale type: only the card and merchant rules apply to it.
        if (!refusal.startsWith("VENDA A CREDITO"))
            QCOMPARE(balance.value("MENSA_RETOR"), refusal);
        // The ordinary service still takes the same card.
        if (card == f.card.number)
            QVERIFY(zxtest::firstRow(d.callText("kv1", "getResCart",
                        { zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "CNPJ_FORNE" },
                            { card, password, f.merchantCnpj }) }))
                        .value("SITUA_CARTA")
                    == u"1");
    }

    // Subscriptions of the monthly-debit merchant in each state.
    void subscriptions()
    {
        zxtest::DemoServer d;
        const auto &l = loyaltyDemoFacts();
        QSqlQuery q(d.store().db());
        // The left join keeps the cards that have no subscription row, and coalesce turns their
        // missing state into an empty string.
        QVERIFY(q.exec("select C.NUMER_CARTA, coalesce(A.SITUA_MENSA, '') from KV_CARTAO C left join "
                       "KV_ASSMENSAL A on A.CPF_FUNCI = C.CPF_FUNCI and A.CNPJ_INSTI = C.CNPJ_INSTI and "
                       "A.CNPJ_FORNE = '" + l.subscriptionMerchantCnpj + "' where C.NUMER_CARTA in ('"
                + l.cardActiveSubscription + "', '" + l.cardCancelledSubscription + "', '"
                + l.cardNoSubscription + "') order by C.NUMER_CARTA"));
        QStringList states;
        while (q.next())
            states << QString(q.value(0).toString() + u'=' + q.value(1).toString());
        // Ordered by card number: states 1 and 2 for the first two cards and an empty state for
        // the card without a row.
        QCOMPARE(states, (QStringList { "6070004002=1", "6070004005=2", "6070004007=" }));
    }
};

QTEST_GUILESS_MAIN(TstLoyalty)
#include "tst_loyalty.moc"
