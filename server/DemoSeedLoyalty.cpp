/*
 * Inserts the loyalty merchant's referral customers with their employee, card and complementary
 * rows, then a monthly-debit merchant with its web user and subscriptions, then invoices credited
 * to institutions. Each row goes through insertDemoRow, wrapped in a lambda that stops inserting
 * after the first failure. loyaltyDemoFacts builds the fixed identifiers once, so the seed and its
 * callers name the same merchant, user and cards.
 */
#include "DemoSeedLoyalty.h"

#include "DemoRows.h"
#include "DemoSeed.h"
#include "DocDigits.h"
#include "ServerSchema.h"
#include "SqlTranslator.h"
#include "service/protocol/Packing.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

using Values = QList<QPair<QString, QString>>;

struct Customer {
    // cpfBase and referrerBase are 9-digit CPF bases completed by cpfWithDigits; birth is already
    // in dd/MM/yyyy.
    QString cpfBase, name, birth, card, limit;
    QString referrerBase; // CPF base of who referred this customer
};

} // namespace

const LoyaltyDemoFacts &loyaltyDemoFacts()
{
    // The function-local static is built once by the lambda on first call. The merchant CNPJ gets
    // its check digits from a 12-digit base.
    static const LoyaltyDemoFacts f = [] {
        LoyaltyDemoFacts d;
        d.subscriptionMerchantCnpj = cnpjWithDigits(QStringLiteral("396127450001"));
        d.subscriptionUser = QStringLiteral("CORPOLIVRE");
        d.subscriptionUserPassword = QStringLiteral("5173");
        d.cardActiveSubscription = QStringLiteral("6070004002");
        d.cardCancelledSubscription = QStringLiteral("6070004005");
        d.cardNoSubscription = QStringLiteral("6070004007");
        d.cardLevel3WithReferrals = QStringLiteral("6070004006");
        return d;
    }();
    return f;
}

bool seedLoyaltyDemo(QSqlDatabase db, const QDate &today, QString *error)
{
    const DemoFacts &f = demoFacts();
    const LoyaltyDemoFacts &l = loyaltyDemoFacts();
    bool ok = true;
    // After a failure ok stays false, so every later call does nothing.
    auto ins = [&](const QString &table, const Values &values) {
        if (ok)
            ok = insertDemoRow(db, table, values, error);
    };

    // The referral network below the first loyalty card (VALTER refers WANDA and YURI,
    // seeded with the merchant): each line names who referred the customer.
    const QString wanda = QStringLiteral("378403659");
    // Each referrer is the loyalty merchant's existing customer or a customer listed earlier. The
    // holder of card 6070004006 was referred by the holder of 6070004004, who was referred by that
    // first customer, and in turn refers 6070004008's holder, who refers 6070004009's.
    const QList<Customer> customers = {
        { "591625871", "ZELIA ROCHA PRADO", "11/04/1981", "6070004004", "250,00", wanda },
        { "602736982", "ALICE NOGUEIRA SALES", "02/12/1993", "6070004005", "300,00", wanda },
        { "713847093", "BEATRIZ FARIAS LEME", "19/06/1978", "6070004006", "180,00", "591625871" },
        { "824958104", "CAIO MOURA BRITO", "28/09/1999", "6070004007", "300,00", "591625871" },
        { "935069215", "DENISE PAIVA CUNHA", "07/03/1986", "6070004008", "120,00", "713847093" },
        { "146170326", "EMILIO SANTOS VALE", "15/10/1990", "6070004009", "100,00", "935069215" },
    };
    // n is incremented before use, so registrations run "0011" to "0016", and cards are issued 11
    // to 16 months back. Income is 1800 + n*100, from 2900,00 to 3400,00; street numbers run 111
    // to 116; phones run from "1137772011".
    int n = 10;
    for (const Customer &c : customers) {
        ++n;
        const QString cpf = cpfWithDigits(c.cpfBase);
        ins("KV_FUNCIONARIO",
            { { "CNPJ_INSTI", f.loyaltyCnpj }, { "CPF_FUNCI", cpf },
                { "MATRI_FUNCI", QString::number(n).rightJustified(4, u'0') },
                { "DESCR_FUNCI", c.name }, { "DEPEN_FUNCI", "" },
                { "CELUL_FUNCI", "119" + cpf.mid(2, 8) }, { "NASCI_FUNCI", c.birth },
                { "LIMIT_PADRA", c.limit }, { "SITUA_FUNCI", "1" } });
        ins("KV_CARTAO",
            { { "NUMER_CARTA", c.card }, { "CNPJ_INSTI", f.loyaltyCnpj }, { "CPF_FUNCI", cpf },
                { "TIPO_CARTA", "3" }, { "SITUA_CARTA", "1" }, { "LIMIT_CARTA", c.limit },
                { "ACUMU_CARTA", "0,00" }, { "IMPRE_CARTA", "1" },
                { "EMISS_CARTA", demoDate(today.addMonths(-n)) } });
        ins("KV_DADCOMP",
            { { "CNPJ_COMPL", f.loyaltyCnpj }, { "CPF_COMPL", cpf },
                { "APELI_COMPL", c.name.section(u' ', 0, 0) },
                { "IDENT_COMPL", "SP" + c.cpfBase.left(7) },
                { "RENDA_COMPL", QString::number(1800 + n * 100) + ",00" },
                { "ENDER_LOGRA", "AV BRASIL" }, { "ENDER_NUMER", QString::number(100 + n) },
                { "ENDER_BAIRR", "JARDIM AMERICA" }, { "ENDER_CIDAD", "SAO PAULO" },
                { "ENDER_ESTAD", "SP" }, { "ENDER_CEP", "01430000" },
                { "FONE1_COMPL", "113777" + QString::number(2000 + n) },
                { "EMAIL_TITUL", c.name.section(u' ', 0, 0).toLower() + "@email.com.br" },
                { "EMPRE_COMPL", "AUTONOMO" }, { "DIAVC_COMPL", "15" },
                { "CPFID_COMPL", cpfWithDigits(c.referrerBase) }, { "CREID_COMPL", "1" } });
    }

    // The monthly-debit merchant: sales at segment 12 go without a password prompt.
    ins("KV_PESSOA",
        { { "CNPJ_PESSO", l.subscriptionMerchantCnpj }, { "DESCR_PESSO", "ACADEMIA CORPO LIVRE LTDA" },
            { "FANTA_PESSO", "CORPO LIVRE" }, { "TIPO_PESSO", "2" },
            { "LOGRA_PESSO", "RUA AUGUSTA" }, { "NRRES_PESSO", "870" },
            { "BAIRR_PESSO", "CONSOLACAO" }, { "CHAVE_MUNIC", "1" },
            { "EMAIL_PESSO", "contato@corpolivre.com.br" }, { "TELEF_PESSO", "1131214400" },
            { "FAX_PESSO", "1131210000" }, { "CELUL_PESSO", "11931214400" },
            { "CNPJ_RESPO", l.subscriptionMerchantCnpj } });
    ins("KV_FORNECEDOR",
        { { "CNPJ_FORNE", l.subscriptionMerchantCnpj }, { "PERCE_FORNE", "4" },
            { "SITUA_FORNE", "1" }, { "EXIBE_FORNE", "1" }, { "SEGME_FORNE", "12" },
            { "MXPAR_FORNE", "1" }, { "FECHA_QUINZ", "1" }, { "FECHA_ZENTX", "1" },
            { "VALOR_MENSA", "89,90" }, { "BANCO_FORNE", "001" }, { "AGENC_FORNE", "3064" },
            { "CONTA_FORNE", "51234" } });
    ins("KV_USUARIO",
        { { "LOGIN_USUAR", l.subscriptionUser }, { "EMPRE_USUAR", l.subscriptionMerchantCnpj },
            { "DESCR_USUAR", "RECEPCAO CORPO LIVRE" },
            { "SENHA_USUAR", protocol::getMD5(l.subscriptionUserPassword) },
            { "VENDA_USUAR", "Hu3wZc5Tn0R=" }, { "FUNCI_USUAR", "Hu3wZc5Tn0R=" },
            { "MYADM_USUAR", "Pb6sGy1Vk8J=" } });
    // Subscriptions at the academy: one active, one cancelled (CAIO has none).
    const QList<QPair<QString, QString>> subscriptions
        = { { wanda, "1" }, { "602736982", "2" } };
    // The active subscription belongs to the first referrer's CPF. The cancelled one belongs to
    // the holder of card 6070004005, matching cardCancelledSubscription, and the holder of
    // 6070004007 (cardNoSubscription) gets none.
    for (const auto &[base, state] : subscriptions)
        ins("KV_ASSMENSAL",
            { { "CNPJ_FORNE", l.subscriptionMerchantCnpj }, { "CPF_FUNCI", cpfWithDigits(base) },
                { "CNPJ_INSTI", f.loyaltyCnpj }, { "SITUA_MENSA", state } });

    // Invoices credited to the loyalty institution (and one of another institution,
    // which its statement never shows).
    struct Invoice {
        // Both day counts go back from today, and each invoice is authorized a few days after it
        // is issued.
        QString number, cnpj;
        int issuedDaysAgo, authorizedDaysAgo;
        QString time, amount;
    };
    const QList<Invoice> invoices = {
        { "000101", f.loyaltyCnpj, 84, 80, "09:12:45", "1.234,50" },
        { "000102", f.loyaltyCnpj, 55, 52, "14:07:09", "870,00" },
        { "000103", f.loyaltyCnpj, 24, 21, "16:40:00", "2.015,75" },
        { "000104", f.loyaltyCnpj, 6, 3, "08:05:31", "99,90" },
        { "000105", f.payrollCnpj, 10, 8, "11:00:00", "5.000,00" },
    };
    // The issue date is a bare date; the authorization date is followed by a space and the time,
    // for example today minus 80 days plus " 09:12:45".
    for (const Invoice &i : invoices)
        ins("KV_FATFIEL",
            { { "NUMER_FATFI", i.number }, { "CNPJ_INSTI", i.cnpj },
                { "EMISS_FATFI", demoDate(today.addDays(-i.issuedDaysAgo)) },
                { "DTAUT_FATFI", demoDate(today.addDays(-i.authorizedDaysAgo)) + u' ' + i.time },
                { "VALOR_FATFI", i.amount } });
    // False means some insert failed and the ones after it were never attempted.
    return ok;
}

} // namespace zx::server
