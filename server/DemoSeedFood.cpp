/*
 * Inserts the demo's food-card invoices with their items and bank slips, a second type-4
 * institution with its staff and cards, a few past food-card sales, and service-invoice rows, all
 * into an existing database. A local Seeder turns each clear-text value into its stored form
 * through the schema's column kinds and runs one parameterized INSERT per row. After the first
 * failed statement it skips every later one, so the first error message is the one kept, and ok()
 * gives the overall result. Dates count from the month of `today`: its first day, the month
 * before, and the month before that.
 */
#include "DemoSeedFood.h"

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

// Every date value below is passed in this day/month/four-digit-year form, for example day 5 of
// month 3 becomes "05/03/" followed by the year.
QString dmy(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Keeps one success flag across all statements; m_error is written only by the first failure,
// because exec returns early once m_ok is false.
class Seeder {
public:
    Seeder(QSqlDatabase db, QString *error)
        : m_db(db)
        , m_error(error)
    {
    }
    bool ok() const { return m_ok; }

    // Values in clear, stored through the column kinds; an empty value stays null.
    void ins(const QString &table, const Values &values)
    {
        // Column names come from the schema definition (c->name), and only the listed columns
        // appear in the INSERT, so any other column takes whatever default its table gives it.
        const TableDef *def = ServerSchema::table(table);
        Q_ASSERT(def);
        QStringList cols, marks;
        QVariantList binds;
        for (const auto &[col, value] : values) {
            const ColumnDef *c = def->column(col);
            Q_ASSERT_X(c, "seedFoodDocuments", qPrintable(table + u'.' + col));
            cols << c->name;
            marks << QStringLiteral("?");
            // An empty string is bound as a null QVariant instead of being stored, so a blank such
            // as an unpaid slip's payment date becomes NULL.
            binds << (value.isEmpty() ? QVariant() : storedValue(c->kind, value));
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(def->name, cols.join(u','), marks.join(u',')),
            binds);
    }
    // Binds positionally: the i-th value fills the i-th "?" of the statement.
    void exec(const QString &sql, const QVariantList &binds)
    {
        // Once a statement has failed, nothing more runs, which keeps the first error text.
        if (!m_ok)
            return;
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (qsizetype i = 0; i < binds.size(); ++i)
            q.bindValue(int(i), binds[i]);
        if (!q.exec()) {
            m_ok = false;
            // The message holds the full SQL text followed by the driver's error.
            if (m_error)
                *m_error = sql + QStringLiteral(": ") + q.lastError().text();
        }
    }

private:
    QSqlDatabase m_db;
    QString *m_error;
    bool m_ok = true;
};

} // namespace

// The 12-digit base gets its two check digits from cnpjWithDigits, giving the 14-digit CNPJ. It is
// recomputed on every call.
QString demoCoopCnpj()
{
    return cnpjWithDigits(QStringLiteral("836172950001"));
}

bool seedFoodDocuments(QSqlDatabase db, const QDate &today, QString *error)
{
    const DemoFacts &f = demoFacts();
    Seeder s(db, error);
    // thisMonth is the 1st of today's month and prevMonth the 1st of the month before, so a
    // `today` in January gives a prevMonth of 1 December of the previous year.
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate prevMonth = thisMonth.addMonths(-1);

    // Slips of bank 001 (agency 3064-3, account 45871-6, the 7-digit agreement): the
    // 10-digit sequence after the agreement makes the 17-digit "nosso número".
    auto slip = [&](const QString &nosso, const QString &cnpj, const QDate &issued,
                    const QString &amount, bool paid, const QString &remittance) {
        // The slip falls due ten days after issue. A paid one is dated as paid two days before
        // that (issue plus eight days) for its full amount. An unpaid one has a null payment date
        // and "0,00" paid. SEUNR takes the last six digits of the slip number, so "0000006001"
        // gives "006001".
        const QDate due = issued.addDays(10);
        s.ins("boleto",
            { { "BANCO_BOLET", "001" }, { "NOSNR_BOLET", nosso }, { "AGENC_BOLET", "30643" },
                { "CONTA_BOLET", "458716" }, { "CONVE_BOLET", f.slipAgreement },
                { "CNPJ_BOLET", cnpj }, { "CNPJE_BOLET", cnpj },
                { "SEUNR_BOLET", nosso.right(6) }, { "VENCI_BOLET", dmy(due) },
                { "DTEMI_BOLET", dmy(issued) }, { "VALOR_BOLET", amount },
                { "DTPGT_BOLET", paid ? dmy(due.addDays(-2)) : QString() },
                { "VLRPG_BOLET", paid ? amount : QStringLiteral("0,00") },
                { "OBSBX_BOLET", "CREDITOS DO CARTAO ALIMENTACAO" }, { "GRUPO_BOLET", "1" },
                { "REMES_ENVIA", remittance } });
    };
    // DTHOR joins the date and the time as "dd/MM/yyyy HH:mm:ss". BANCO_FOOD stays null whenever
    // no slip number is given.
    auto invoice = [&](int key, const QString &cnpj, const QDateTime &when,
                       const QString &situation, const QString &nosso) {
        s.ins("KV_FOOD",
            { { "CHAVE_FOOD", QString::number(key) }, { "CNPJ_FOOD", cnpj },
                { "DTHOR_FOOD", dmy(when.date()) + when.time().toString(QStringLiteral(" HH:mm:ss")) },
                { "SITUA_FOOD", situation }, { "NOSNR_FOOD", nosso },
                { "BANCO_FOOD", nosso.isEmpty() ? QString() : QStringLiteral("001") },
                { "FORCA_FOOD", "2" } });
    };
    // Adds one employee's credit to invoice `key`. The 9-digit CPF base is completed with its
    // check digits here.
    auto item = [&](int key, const QString &cpfBase, const QString &value) {
        s.ins("KV_ITFOOD",
            { { "CHAVE_FOOD", QString::number(key) }, { "CPF_ITFOOD", cpfWithDigits(cpfBase) },
                { "VALOR_ITFOO", value } });
    };

    // Food institution: the invoice being prepared has no slip yet (its slip is made
    // when it is sent), so the tab, which finds type-3 invoices by their slip, does not
    // list it.
    const QStringList foodStaff { "723958104", "834069215", "945170326", "156281437" };
    const QStringList foodValues { "180,00", "160,00", "220,00", "160,00" };
    // Pairs foodStaff[i] with foodValues[i] by index, so the four items total 720,00.
    invoice(6, f.foodCnpj, QDateTime(today, QTime(8, 15)), "P", QString());
    for (int i = 0; i < foodStaff.size(); ++i)
        item(6, foodStaff[i], foodValues[i]);

    // The loyalty institution's invoice waiting for release gets its slip: the release
    // names the invoice by it.
    slip("0000004002", f.loyaltyCnpj, thisMonth, "100,00", false, "3");
    // This changes an invoice 3 written earlier. If no such row exists, the UPDATE matches nothing
    // and still succeeds, so ok() does not report it.
    s.exec(QStringLiteral("UPDATE KV_FOOD SET NOSNR_FOOD = ?, BANCO_FOOD = ? WHERE CHAVE_FOOD = ?"),
        { QStringLiteral("0000004002"), QStringLiteral("001"), 3 });

    // A second type-4 institution with an invoice in each state: released last month,
    // waiting for release, being prepared.
    const QString coop = demoCoopCnpj();
    s.ins("KV_PESSOA",
        { { "CNPJ_PESSO", coop }, { "DESCR_PESSO", "COOPERATIVA VIA NORTE LTDA" },
            { "FANTA_PESSO", "COOPERATIVA VIA NORTE" }, { "TIPO_PESSO", "2" },
            { "LOGRA_PESSO", "AV DOS TROPEIROS" }, { "NRRES_PESSO", "640" },
            { "BAIRR_PESSO", "BARREIRO" }, { "CHAVE_MUNIC", "3" },
            { "EMAIL_PESSO", "rh@vianorte.com.br" }, { "TELEF_PESSO", "3133845500" },
            { "CNPJ_RESPO", coop } });
    // The institution limit of 400,00 matches each employee's default limit and each card limit
    // below.
    s.ins("KV_INSTITUICAO",
        { { "CNPJ_INSTI", coop }, { "TODOS_FORNE", "1" }, { "SITUA_INSTI", "1" },
            { "DIA_FECHA", "20" }, { "TIPO_INSTI", "4" }, { "DIA_PAGA", "5" },
            { "TXPRO_INSTI", "1" }, { "VERIF_SEGME", "2" }, { "LIMIT_LIMIT", "400,00" },
            { "AJCUS_INSTI", "2" }, { "ACERT_INSTI", dmy(today.addYears(-1)) },
            { "BLOQU_PARCE", "2" }, { "NUMER_CONTRA", "CT-2023-0211" } });
    // The password is stored as protocol::getMD5 of "5173", not in clear.
    s.ins("KV_USUARIO",
        { { "LOGIN_USUAR", "VIANORTE" }, { "EMPRE_USUAR", coop }, { "DESCR_USUAR", "RH VIA NORTE" },
            { "SENHA_USUAR", protocol::getMD5(QStringLiteral("5173")) } });
    const QList<QStringList> coopStaff = { { "591736204", "ALICE FARIAS BORGES", "6070006001" },
        { "602847315", "BENEDITO LIMA PASSOS", "6070006002" },
        { "713958426", "CECILIA ROCHA AMARAL", "6070006003" } };
    // n numbers the registrations "0001" to "0003", left-padded to four digits.
    int n = 0;
    for (const QStringList &e : coopStaff) {
        const QString cpf = cpfWithDigits(e[0]);
        s.ins("KV_FUNCIONARIO",
            { { "CNPJ_INSTI", coop }, { "CPF_FUNCI", cpf },
                { "MATRI_FUNCI", QString::number(++n).rightJustified(4, u'0') },
                { "DESCR_FUNCI", e[1] }, { "LIMIT_PADRA", "400,00" }, { "SITUA_FUNCI", "1" } });
        s.ins("KV_CARTAO",
            { { "NUMER_CARTA", e[2] }, { "CNPJ_INSTI", coop }, { "CPF_FUNCI", cpf },
                { "TIPO_CARTA", "3" }, { "SITUA_CARTA", "1" }, { "LIMIT_CARTA", "400,00" },
                { "ACUMU_CARTA", "0,00" }, { "IMPRE_CARTA", "1" },
                { "EMISS_CARTA", dmy(today.addMonths(-8)) } });
    }
    // Item totals match the slips: invoice 7 is 120+150+90 = 360,00. Invoice 8 raises the second
    // item to 180,00, so 120+180+90 = 390,00. Invoice 9 also totals 360,00 but has no slip.
    // Invoice 7's slip is issued on prevMonth plus two days, due at plus twelve and paid at plus
    // ten.
    invoice(7, coop, QDateTime(prevMonth.addDays(2), QTime(9, 0)), "B", "0000006001");
    slip("0000006001", coop, prevMonth.addDays(2), "360,00", true, "1");
    invoice(8, coop, QDateTime(thisMonth.addDays(1), QTime(9, 30)), "A", "0000006002");
    slip("0000006002", coop, thisMonth.addDays(1), "390,00", false, "3");
    invoice(9, coop, QDateTime(today, QTime(7, 45)), "P", QString());
    const QStringList coopValues { "120,00", "150,00", "90,00" };
    for (int k : { 7, 8, 9 })
        for (int i = 0; i < coopStaff.size(); ++i)
            item(k, coopStaff[i][0], k == 8 && i == 1 ? QStringLiteral("180,00") : coopValues[i]);

    // The first food collaborator spent more than last month's credits: his credit
    // summary ends in a negative balance.
    const QString paulo = cpfWithDigits(foodStaff[0]);
    // The meals fall 3, 8 and 12 days after prevMonth's first day and total 206,50, against the
    // first food employee's credit of 180,00 on invoice 6.
    const QList<QPair<int, QString>> meals = { { 3, "95,40" }, { 8, "62,80" }, { 12, "48,30" } };
    // Authorization numbers start at 5001 and are padded to 12 digits, so the first is
    // "000000005001". The sale hours are 12:13:00, 12:18:00 and 12:22:00.
    int autor = 5000;
    for (const auto &[day, amount] : meals) {
        const QString d = dmy(prevMonth.addDays(day));
        s.ins("KV_VENDA",
            { { "AUTOR_VENDA", QString::number(++autor).rightJustified(12, u'0') },
                { "FORNE_VENDA", f.merchantCnpj }, { "CARTA_VENDA", f.cardFood.number },
                { "CNPJ_INSTI", f.foodCnpj }, { "CPF_FUNCI", paulo }, { "DATA_VENDA", d },
                { "VENCI_VENDA", d }, { "HORA_VENDA", QStringLiteral("12:%1:00").arg(10 + day) },
                { "VALOR_VENDA", amount }, { "PARCE_VENDA", "1" }, { "SITUA_VENDA", "A" },
                { "COMD5_VENDA", "1" }, { "FUNCI_VENDA", "0" }, { "TIPO_VENDA", "0" },
                { "DTEST_VENDA", d } });
    }

    // Service invoices: the service of every RPS, the rate, and the city's answer for
    // the issued ones; one more issued invoice of the food institution.
    const QDate twoMonths = prevMonth.addMonths(-1);
    // twoMonths is the 1st of the month two before today's, and this RPS is dated four days after
    // it.
    s.ins("rps",
        { { "CHAVE_RPS", "4" }, { "DATA_RPS", dmy(twoMonths.addDays(4)) }, { "CNPJ_TOMAD", f.foodCnpj },
            { "INSCR_MUNIC", "004728" }, { "NOTA_RPS", "14" }, { "VALOR_RPS", "89,90" },
            { "SITUA_RPS", "1" } });
    const QString service = QStringLiteral(
        "ADMINISTRACAO DO CARTAO ZENTRIX - TAXA MENSAL DO CONVENIO");
    // RPS 1 and 2 have an empty code and date, which are stored as null. RPS 3 and 4 carry the
    // city's verification code and note date.
    const QList<QStringList> det = { { "1", "200", "", "" }, { "2", "200", "", "" },
        { "3", "200", "B4XK-72QM", dmy(prevMonth.addDays(-26)) },
        { "4", "250", "Q9PW-3DRT", dmy(twoMonths.addDays(5)) } };
    for (const QStringList &d : det)
        s.ins("KV_RPSDET",
            { { "CHAVE_RPS", d[0] }, { "DESCR_SERVI", service }, { "ALIQU_RPS", d[1] },
                { "CODVR_RPS", d[2] }, { "DTNOT_RPS", d[3] } });
    // Returns false if any statement failed; the rows already inserted are left to the caller's
    // transaction.
    return s.ok();
}

} // namespace zx::server
