// The employer's card maintenance on kv3: only the institution's own cards and
// employees, a web user of that institution, a cancelled card stays cancelled, a
// dismissal brings the debt forward, limits within the institution's maximum, the
// accumulated value recomputed from the active sales, card holders' passwords that
// the next sale checks.
#include "helper_server.h"

#include "DocDigits.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zx;
using namespace zx::server;

namespace {

// Field order of the record that altStatCart receives; status() fills the values in this same
// order: web login, password, institution CNPJ, card, target status and dismissal flag.
const QStringList kStatusFields { "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "NUMER_CARTA",
    "STATU_CARTA", "DEMIS_FUNCI" };
// The employee-value operations read the new value from VALOR_ATUAL; employeeValues always sends
// VALOR_ANTER empty.
const QStringList kValueFields { "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "CPF_FUNCI",
    "VALOR_ATUAL", "VALOR_ANTER" };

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

// Requests name the field STATU_CARTA, but the stored status is read from SITUA_CARTA.
QString statusOf(zxtest::DemoServer &d, const QString &card)
{
    return scalar(d, "SELECT SITUA_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ?", { card });
}

// The identifying record that altIdUser takes as its first argument, kept apart from the record
// that carries the change.
QString senderList(const QString &login, const QString &password, const QString &cnpj)
{
    return zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI" }, { login, password, cnpj });
}

} // namespace

// Each test builds its own DemoServer, so every case starts from the seed and no change carries
// into the next row.
class TstEmployeeCards : public QObject {
    Q_OBJECT

    const DemoFacts &f = demoFacts();

    // An empty login or cnpj falls back to the payroll institution's user and CNPJ, so a row
    // changes only what it tests. With dismissal "1" the debt is brought forward; with "2", the
    // default, it is not.
    QString status(zxtest::DemoServer &d, const QString &card, const QString &to,
        const QString &dismissal = "2", const QString &login = {}, const QString &cnpj = {})
    {
        return d.callText("kv3", "altStatCart",
            { zxtest::record(kStatusFields,
                { login.isEmpty() ? f.institutionUser : login, f.institutionUserPassword,
                    cnpj.isEmpty() ? f.payrollCnpj : cnpj, card, to, dismissal }) });
    }

private slots:
    // For a refused row, statusAfter is the card's status before the call ("1" for the active and
    // food cards), so the row also proves that nothing was written.
    void statusChanges_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("replyHas");
        QTest::addColumn<QString>("statusAfter");
        const QString active = demoFacts().card.number;
        QTest::newRow("block") << active << "3" << "" << "" << "SUCESSO" << "3";
        QTest::newRow("temporary block") << active << "0" << "" << "" << "SUCESSO" << "0";
        QTest::newRow("unblock") << demoFacts().cardBlocked.number << "1" << "" << "" << "SUCESSO" << "1";
        QTest::newRow("cancel") << active << "2" << "" << "" << "SUCESSO" << "2";
        // The stored "2" survives a request to move to "1", and the reply names the cancellation.
        QTest::newRow("cancelled stays cancelled")
            << demoFacts().cardCancelled.number << "1" << "" << "" << "CANCELADO" << "2";
        QTest::newRow("another institution's card")
            << demoFacts().cardFood.number << "3" << "" << "" << "NAO PERTENCE" << "1";
        // A login from another company, sent with the payroll CNPJ, is refused as a user fault.
        QTest::newRow("user of another company")
            << active << "3" << demoFacts().merchantUser << "" << "USUARIO" << "1";
        // The right user claims the food institution's CNPJ on that institution's card; the reply
        // faults the user rather than the card's ownership.
        QTest::newRow("user acting for another company")
            << demoFacts().cardFood.number << "3" << "" << demoFacts().foodCnpj << "USUARIO" << "1";
        // "7" lies outside the codes 0 to 3 that the accepted rows use.
        QTest::newRow("unknown status") << active << "7" << "" << "" << "INVALIDA" << "1";
    }
    void statusChanges()
    {
        QFETCH(QString, card);
        QFETCH(QString, to);
        QFETCH(QString, login);
        QFETCH(QString, cnpj);
        QFETCH(QString, replyHas);
        QFETCH(QString, statusAfter);
        zxtest::DemoServer d;
        const QString reply = status(d, card, to, "2", login, cnpj);
        QVERIFY2(reply.contains(replyHas), qPrintable(reply));
        // Every reply carries exactly one of the two markers: an error or a success, never both
        // and never neither.
        QCOMPARE(reply.contains("ERRO ENCONTRADO:"), !reply.contains("SUCESSO"));
        QCOMPARE(statusOf(d, card), statusAfter);
    }

    void dismissalBringsTheDebtForward()
    {
        zxtest::DemoServer d;
        // Every active sale of card 6070001007 is made due in the future.
        const QString card = "6070001007";
        const QString today = d.now.date().toString("yyyy-MM-dd");
        // Moves every sale of the card to a far due date, so the later maxima show whether
        // anything was moved to today.
        QSqlQuery(d.store().db())
            .exec("UPDATE KV_VENDA SET VENCI_VENDA = '2099-01-10' WHERE CARTA_VENDA = '" + card + "'");
        // The reply must report this count before " VENDA"; with 3 active sales it must contain "
        // 3 VENDA".
        const QString active
            = scalar(d, "SELECT count(*) FROM KV_VENDA WHERE CARTA_VENDA = ? AND SITUA_VENDA = 'A'", { card });
        QVERIFY(active.toInt() > 0);
        const QString reply = status(d, card, "2", "1");
        QVERIFY2(reply.contains("SUCESSO") && reply.contains(" " + active + " VENDA"), qPrintable(reply));
        // The maximum covers every sale of the card, so it equals today only if no sale kept the
        // 2099 date.
        QCOMPARE(scalar(d, "SELECT max(VENCI_VENDA) FROM KV_VENDA WHERE CARTA_VENDA = ?", { card }), today);
        // Without the dismissal flag the instalments stay where they were.
        zxtest::DemoServer e;
        QSqlQuery(e.store().db())
            .exec("UPDATE KV_VENDA SET VENCI_VENDA = '2099-01-10' WHERE CARTA_VENDA = '" + card + "'");
        QVERIFY(status(e, card, "2", "2").contains("SUCESSO"));
        QCOMPARE(scalar(e, "SELECT max(VENCI_VENDA) FROM KV_VENDA WHERE CARTA_VENDA = ?", { card }),
            QStringLiteral("2099-01-10"));
        // Bringing forward on request.
        const QString ant = e.callText("kv3", "getAntParcFut",
            { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "NUMER_CARTA" },
                { f.institutionUser, f.institutionUserPassword, f.payrollCnpj, card }) });
        QVERIFY2(ant.contains("SUCESSO"), qPrintable(ant));
        QCOMPARE(scalar(e, "SELECT max(VENCI_VENDA) FROM KV_VENDA WHERE CARTA_VENDA = ?", { card }), today);
    }

    void employeeValues_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("replyHas");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("stored");
        // The same CPF is built here and in employeeValues, so the request and the queries refer
        // to one employee.
        const QString ana = cpfWithDigits("318554217");
        const QString dep = "SELECT DEPEN_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = '" + ana + "'";
        const QString lim = "SELECT LIMIT_CARTA FROM KV_CARTAO WHERE CPF_FUNCI = '" + ana + "'";
        const QString aju = "SELECT VALOR_AJUDA FROM KV_AJUDACUSTO WHERE CPF_AJUDA = '" + ana + "'";
        const QString payroll = demoFacts().payrollCnpj;
        QTest::newRow("dependant") << "altDepFunc" << payroll << "JOAO FERREIRA" << "SUCESSO" << dep << "JOAO FERREIRA";
        // Amounts use a decimal comma and are stored in cents: "2000" becomes 200000 and "175,5"
        // becomes 17550.
        QTest::newRow("limit") << "altLimitFunc" << payroll << "2000" << "SUCESSO" << lim << "200000";
        // "3000,01" is over the maximum while "2000" is within it. The limit then keeps its seed
        // value of 150000.
        QTest::newRow("limit above the maximum") << "altLimitFunc" << payroll << "3000,01" << "MAXIMO" << lim << "150000";
        QTest::newRow("limit zero") << "altLimitFunc" << payroll << "0" << "INVALIDO" << lim << "150000";
        QTest::newRow("allowance") << "altAjuCust" << payroll << "175,5" << "SUCESSO" << aju << "17550";
        // The merchant CNPJ does not match the web user. The dependant must read as empty
        // afterwards, so the call wrote nothing.
        QTest::newRow("another institution's employee")
            << "altDepFunc" << demoFacts().merchantCnpj << "X" << "USUARIO" << dep << "";
    }
    void employeeValues()
    {
        QFETCH(QString, operation);
        QFETCH(QString, cnpj);
        QFETCH(QString, value);
        QFETCH(QString, replyHas);
        QFETCH(QString, sql);
        QFETCH(QString, stored);
        zxtest::DemoServer d;
        const QString reply = d.callText("kv3", operation,
            { zxtest::record(kValueFields,
                { f.institutionUser, f.institutionUserPassword, cnpj, cpfWithDigits("318554217"),
                    value, "" }) });
        QVERIFY2(reply.contains(replyHas), qPrintable(reply));
        // scalar gets no binds here because each query already has the CPF inlined.
        QCOMPARE(scalar(d, sql), stored);
    }

    void accumulatedValueFromTheActiveSales()
    {
        zxtest::DemoServer d;
        // Card 6070001008 has active sales and a reversed one (57,53 of them are the seed's).
        const QString card = "6070001008";
        // Writes a bogus accumulated value, so only a recalculation can make the final comparison
        // pass.
        QSqlQuery(d.store().db()).exec("UPDATE KV_CARTAO SET ACUMU_CARTA = 99999 WHERE NUMER_CARTA = '" + card + "'");
        const QString cpf = scalar(d, "SELECT CPF_FUNCI FROM KV_CARTAO WHERE NUMER_CARTA = ?", { card });
        // coalesce makes the sum read "0" when the card has no active sales.
        const QString active = scalar(d,
            "SELECT coalesce(sum(VALOR_VENDA), 0) FROM KV_VENDA WHERE CARTA_VENDA = ? AND SITUA_VENDA = 'A'", { card });
        // Requires at least one non-active sale, so equality with the active sum proves that such
        // sales are excluded.
        QVERIFY(scalar(d, "SELECT count(*) FROM KV_VENDA WHERE CARTA_VENDA = ? AND SITUA_VENDA <> 'A'", { card }).toInt() > 0);
        // ajustAcum takes three plain arguments (card, CPF, CNPJ), not a packed record.
        const QString reply = d.callText("kv3", "ajustAcum", { card, cpf, f.payrollCnpj });
        QVERIFY2(reply.contains("SUCESSO") && reply.contains("RECALCULADO"), qPrintable(reply));
        // Compares the stored value and the sum as text, in the database's own rendering.
        QCOMPARE(scalar(d, "SELECT ACUMU_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ?", { card }), active);
        // Another institution's card is left alone.
        QVERIFY(d.callText("kv3", "ajustAcum", { card, cpf, f.foodCnpj }).contains("ERRO ENCONTRADO:"));
    }

    void passwordReachesTheNextSale()
    {
        zxtest::DemoServer d;
        const QString cpf = cpfWithDigits("318554217");
        // ID_USER carries the holder's new six-digit password.
        const QString reply = d.callText("kv3", "altIdUser",
            { senderList(f.institutionUser, f.institutionUserPassword, f.payrollCnpj),
                zxtest::record({ "CPF_FUNCI", "ID_USER" }, { cpf, "583920" }) });
        QCOMPARE(reply, QStringLiteral("SUCESSO"));
        // Asks kv1 to authorise a sale of 10,00 in one instalment on f.card, dated today. The sale
        // accepts the new password, which shows that this card belongs to the employee changed
        // above.
        auto sale = [&](const QString &password) {
            return zxtest::firstRow(d.callText("kv1", "getAutoriz",
                { zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA",
                                     "CNPJ_FORNE", "DATA_VENDA" },
                    { f.card.number, password, "10,00", "1", f.merchantCnpj,
                        d.now.date().toString("dd/MM/yyyy") }) }));
        };
        // The seed password no longer authorises.
        QVERIFY(sale(f.card.password).value("MENSA_RETOR").contains("SENHA INVALIDA"));
        // A positive authorisation number means the sale went through with the new password.
        QVERIFY(sale("583920").value("AUTOR_VENDA").toLongLong() > 0);
        // Stored hashed, never as typed.
        QVERIFY(!scalar(d, "SELECT SENHA_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?", { cpf }).contains("583920"));
        // Another institution's holder, a wrong web user, a malformed password.
        QVERIFY(d.callText("kv3", "altIdUser",
                     { senderList(f.institutionUser, f.institutionUserPassword, f.payrollCnpj),
                         zxtest::record({ "CPF_FUNCI", "ID_USER" }, { cpfWithDigits("723958104"), "583920" }) })
                    .contains("NAO PERTENCE"));
        // A wrong web-user password is refused before the holder's password is touched.
        QVERIFY(d.callText("kv3", "altIdUser",
                     { senderList(f.institutionUser, "0000", f.payrollCnpj),
                         zxtest::record({ "CPF_FUNCI", "ID_USER" }, { cpf, "583921" }) })
                    .contains("USUARIO"));
        // Five digits are refused; the password must have six.
        QVERIFY(d.callText("kv3", "altIdUser",
                     { senderList(f.institutionUser, f.institutionUserPassword, f.payrollCnpj),
                         zxtest::record({ "CPF_FUNCI", "ID_USER" }, { cpf, "58392" }) })
                    .contains("SEIS DIGITOS"));
    }
};

QTEST_GUILESS_MAIN(TstEmployeeCards)
#include "tst_employeecards.moc"
