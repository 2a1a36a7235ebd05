/*
 * Seeds the demo's loyalty customers through insertDemoRow: three customers of the loyalty
 * merchant taken from demoFacts, then the partner organisation's supplier, loyalty and institution
 * rows, then two of its members. Each customer becomes one KV_FUNCIONARIO row, one KV_CARTAO row
 * and one KV_DADCOMP row, all built by a shared lambda. The referrer CPFs link the customers into
 * chains. After the first failed insert every later insert is skipped, and the first error stays
 * in error.
 */
#include "DemoSeedLoyaltyCustomers.h"

#include "DemoRows.h"
#include "DemoSeed.h"
#include "DocDigits.h"
#include "ServerSchema.h"
#include "SqlTranslator.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

using Row = QList<QPair<QString, QString>>;

// One seeded customer. cpfBase is the nine-digit base that the full CPF is built from, card is the
// ten-digit card number, and limit and dates use the demo's comma-decimal and day/month/year text.
// An empty approved or dueDay leaves that column out of KV_DADCOMP.
struct Customer {
    QString cpfBase, name, birth, card, limit;
    QString approved; // CREID_COMPL
    QString dueDay;
    QString referrer; // CPF or CNPJ
    Row extra; // complementary columns beyond the address block
};

} // namespace

bool seedLoyaltyCustomers(QSqlDatabase db, const QDate &today, QString *error)
{
    const DemoFacts &f = demoFacts();
    bool ok = true;
    // ok turns false at the first failed insert. Every later ins call then does nothing, and the
    // caller gets false with that first failure's message.
    auto ins = [&](const QString &table, const Row &values) {
        if (ok)
            ok = insertDemoRow(db, table, values, error);
    };
    const QString none;

    // n numbers the customer within its institution and spreads the derived values. For n = 1 the
    // house number is 115, the first phone is 1155710001 and the card was issued three months
    // before today. For n = 2 these become 130, 1155710002 and six months. regDate is written into
    // CNPJ3_REFER.
    auto addCustomer = [&](const QString &inst, const Customer &c, const QString &street,
                           int n, const QString &regDate) {
        const QString cpf = cpfWithDigits(c.cpfBase);
        // The mobile number is "119" followed by eight CPF digits taken from the third one, which
        // gives eleven characters.
        ins("KV_FUNCIONARIO",
            { { "CNPJ_INSTI", inst }, { "CPF_FUNCI", cpf }, { "MATRI_FUNCI", "FD" },
                { "DESCR_FUNCI", c.name }, { "DEPEN_FUNCI", "" },
                { "CELUL_FUNCI", "119" + cpf.mid(2, 8) }, { "NASCI_FUNCI", c.birth },
                { "LIMIT_PADRA", c.limit }, { "SITUA_FUNCI", "1" }, { "SENHA_FUNCI", none } });
        ins("KV_CARTAO",
            { { "NUMER_CARTA", c.card }, { "CNPJ_INSTI", inst }, { "CPF_FUNCI", cpf },
                { "TIPO_CARTA", "3" }, { "SITUA_CARTA", "1" }, { "LIMIT_CARTA", c.limit },
                { "ACUMU_CARTA", "0,00" }, { "IMPRE_CARTA", "1" },
                { "EMISS_CARTA", demoDate(today.addMonths(-3 * n)) } });
        Row dc = { { "CNPJ_COMPL", inst }, { "CPF_COMPL", cpf },
            { "ENDER_LOGRA", street }, { "ENDER_NUMER", QString::number(100 + 15 * n) },
            { "ENDER_BAIRR", "VILA MARIANA" }, { "ENDER_CIDAD", "SAO PAULO" },
            { "ENDER_ESTAD", "SP" }, { "ENDER_CEP", "04101000" },
            { "FONE1_COMPL", "11557" + QString::number(10000 + n) },
            { "EMAIL_TITUL", c.name.section(u' ', 0, 0).toLower() + "@email.com.br" },
            { "IDENT_COMPL", "SP" + c.cpfBase.left(7) }, { "CPFID_COMPL", c.referrer },
            { "CNPJ3_REFER", regDate } };
        if (!c.approved.isEmpty())
            dc << QPair<QString, QString>("CREID_COMPL", c.approved);
        if (!c.dueDay.isEmpty())
            dc << QPair<QString, QString>("DIAVC_COMPL", c.dueDay);
        // extra is appended after the standard columns, so a customer's complementary fields are
        // added to the address block rather than replacing it.
        ins("KV_DADCOMP", dc + c.extra);
    };

    // The loyalty merchant: a complete record, a credit waiting for approval, and a
    // customer referred by the network.
    const QString firstCustomer = cpfWithDigits(QStringLiteral("267392548"));
    // Approval "1", due day 15 and every complementary field filled make this the complete record.
    // Its referrer is the CPF built from 267392548.
    addCustomer(f.loyaltyCnpj,
        { "581726394", "ZILDA MARQUES PORTO", "19/04/1981", "6070007001", "180,00", "1", "15",
            firstCustomer,
            { { "APELI_COMPL", "ZILDA" }, { "RENDA_COMPL", "3.200,00" },
                { "FONE2_COMPL", "1155720099" }, { "DESCR_CONJU", "ROGERIO PORTO" },
                { "CPF_CONJU", cpfWithDigits("692837405") }, { "IDENT_CONJU", "SP4481220" },
                { "DTNAS_CONJU", "02/09/1979" }, { "EMPRE_COMPL", "PADARIA BOM GOSTO LTDA" },
                { "ADMIS_COMPL", "01/03/2015" }, { "CARGO_COMPL", "GERENTE" },
                { "FONE1_EMPRE", "1155431200" }, { "FONE2_EMPRE", "" },
                { "FAX_EMPRE", "1155431201" }, { "REF1_COMPL", "MERCADINHO DO BAIRRO" },
                { "REF2_COMPL", "LUCIA FERRAZ" }, { "REF3_COMPL", "" },
                { "FONE1_REFER", "1155098877" }, { "FONE2_REFER", "11987654321" },
                { "FONE3_REFER", "" } } },
        "RUA DOMINGOS DE MORAIS", 1, "17/05/2009");
    // Approval "2", a zero limit and no due day make this the credit still waiting, so no
    // DIAVC_COMPL column is written.
    addCustomer(f.loyaltyCnpj,
        { "703948516", "ANTONIO CARLOS REIS", "08/12/1965", "6070007002", "0,00", "2", "",
            cpfWithDigits(QStringLiteral("378403659")), { { "EMPRE_COMPL", "APOSENTADO" } } },
        "RUA JOAQUIM TAVORA", 2, "17/05/2009");
    // The referrer is Zilda's own CPF (same base, 581726394), which extends the referral chain by
    // one customer.
    addCustomer(f.loyaltyCnpj,
        { "814059627", "BEATRIZ SOARES LIMA", "30/10/1999", "6070007003", "120,00", "1", "5",
            cpfWithDigits(QStringLiteral("581726394")), {} },
        "RUA VERGUEIRO", 3, "17/05/2009");

    // The partner organisation runs the loyalty card for its members.
    // The partner organisation runs the loyalty card for its members. Its CNPJ, as its
    // stations are configured, fails the check digits: it stays out of KV_PESSOA, so
    // the company lists (which join it) and the demo's identifiers stay valid.
    ins("KV_FORNECEDOR",
        { { "CNPJ_FORNE", kPartnerCnpj }, { "PERCE_FORNE", "2" }, { "SITUA_FORNE", "1" },
            { "EXIBE_FORNE", "1" }, { "SEGME_FORNE", "0" }, { "MXPAR_FORNE", "1" },
            { "FECHA_QUINZ", "1" }, { "FECHA_ZENTX", "1" }, { "VALOR_MENSA", "0,00" },
            { "BANCO_FORNE", "001" }, { "AGENC_FORNE", "3064" }, { "CONTA_FORNE", "61230" },
            { "ID_ALGOR", none } });
    ins("KV_FORNEFIEL", { { "CNPJ_FIEL", kPartnerCnpj }, { "CREDI_FIEL", "2" }, { "DESCO_FIEL", "5" } });
    // TIPO_INSTI 4 makes EmployeeCardOperations refuse station changes to limits and cost help.
    // LIMIT_LIMIT 0,00 means issueCards applies no maximum.
    ins("KV_INSTITUICAO",
        { { "CNPJ_INSTI", kPartnerCnpj }, { "TODOS_FORNE", "2" }, { "SITUA_INSTI", "1" },
            { "DIA_FECHA", "5" }, { "TIPO_INSTI", "4" }, { "DIA_PAGA", "10" },
            { "TXPRO_INSTI", "1" }, { "VERIF_SEGME", "2" }, { "LIMIT_LIMIT", "0,00" },
            { "AJCUS_INSTI", "2" }, { "ACERT_INSTI", demoDate(today.addYears(-1)) },
            { "BLOQU_PARCE", "2" }, { "NUMER_CONTRA", "CT-2010-0031" }, { "LAYOU_INSTI", "" } });
    const QString firstMember = cpfWithDigits(QStringLiteral("925160738"));
    // Partner members have no limit, no approval and no due day. Geraldo is referred by the same
    // first customer as Zilda, and Rosangela is referred by Geraldo.
    addCustomer(kPartnerCnpj,
        { "925160738", "GERALDO NUNES FARIAS", "11/05/1958", "6070008001", "0,00", "", "",
            firstCustomer, { { "REF1_COMPL", "CONGREGACAO VILA MARIANA" } } },
        "RUA SANTA CRUZ", 1, "16/08/2010");
    addCustomer(kPartnerCnpj,
        { "136271849", "ROSANGELA FARIAS", "23/01/1962", "6070008002", "0,00", "", "",
            firstMember, { { "REF1_COMPL", "CONGREGACAO VILA MARIANA" } } },
        "RUA SANTA CRUZ", 2, "16/08/2010");
    // Rows inserted before a failure are not undone by this function.
    return ok;
}

} // namespace zx::server
