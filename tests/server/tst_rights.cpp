// What SQL over the service lets through: only the columns the stations' statements
// use, never a password digest or a permission value, and the console's changes only
// with a staff web user's credentials carried after the identity. Refused statements
// change nothing.
#include "DocDigits.h"
#include "SecretHash.h"
#include "helper_server.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace zx;
using namespace zx::server;

namespace {

// Everything a refused statement could have touched, as one text.
QString snapshot(QSqlDatabase db)
{
    // Reads fixed columns of the tables the refused statements aim at. Each value is followed by
    // "|" and each query ends with a newline, so a change to any of them changes the text.
    QString out;
    QSqlQuery q(db);
    for (const char *sql : { "select NUMER_CARTA, LIMIT_CARTA, SITUA_CARTA from KV_CARTAO",
             "select CPF_FUNCI, SENHA_FUNCI, DESCR_FUNCI from KV_FUNCIONARIO",
             "select LOGIN_USUAR, SENHA_USUAR, VENDA_USUAR from KV_USUARIO",
             "select CNPJ_INSTI, SITUA_INSTI, NUMER_CONTRA from KV_INSTITUICAO",
             "select CNPJ_FORNE, MXPAR_FORNE, ID_ALGOR from KV_FORNECEDOR",
             "select count(*) from KV_PESSOA",
             "select count(*) from KV_NAOBLOQUEAR" }) {
        // The result of exec is not checked; a failed query adds only its newline.
        q.exec(QString::fromLatin1(sql));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'|';
        out += u'\n';
    }
    return out;
}

// Returns the stored SENHA_USUAR of one login, or an empty string when the query fails or finds no
// row.
QString digestOf(QSqlDatabase db, const QString &login)
{
    QSqlQuery q(db);
    q.prepare("select SENHA_USUAR from KV_USUARIO where LOGIN_USUAR = ?");
    q.addBindValue(login);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace

class TstRights : public QObject {
    Q_OBJECT
    const DemoFacts &f = demoFacts();

private slots:
    // Each row gives a statement and the column or table name that the refusal must mention.
    void refused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        const QString card = demoFacts().card.number;
        QTest::newRow("holders' password digests")
            << "select CPF_FUNCI, SENHA_FUNCI from KV_FUNCIONARIO"
            << "SENHA_FUNCI";
        // A column used only in the WHERE condition is refused as if it were selected.
        QTest::newRow("a digest through a condition")
            << "select LOGIN_USUAR from KV_USUARIO where SENHA_USUAR like 'A%'"
            << "SENHA_USUAR";
        // A column is refused when it appears only in a join condition.
        QTest::newRow("a digest through a join")
            << "select U.LOGIN_USUAR from KV_USUARIO U join KV_USUARIO V on V.SENHA_USUAR = "
               "U.SENHA_USUAR"
            << "SENHA_USUAR";
        QTest::newRow("permission values") << "select LOGIN_USUAR, MYADM_USUAR from KV_USUARIO"
                                           << "MYADM_USUAR";
        // A column is refused inside a sub-select, under another table's name.
        QTest::newRow("digest in a sub-select")
            << "select LOGIN_USUAR from KV_USUARIO where LOGIN_USUAR in (select SENHA_FUNCI from "
               "KV_FUNCIONARIO)"
            << "SENHA_FUNCI";
        // Updates are checked per column written, so a card limit is refused.
        QTest::newRow("raising a card's limit")
            << "update KV_CARTAO set LIMIT_CARTA = ENCRIP[999999] where NUMER_CARTA = ENCRIP["
                + card + "]"
            << "LIMIT_CARTA";
        QTest::newRow("replacing a holder's password")
            << "update KV_FUNCIONARIO set SENHA_FUNCI = '202CB962AC59075B964B07152D234B70' where "
               "CPF_FUNCI = ENCRIP["
                + cpfWithDigits("318554217") + "]"
            << "SENHA_FUNCI";
        // IMPRE_CARTA is a column a station may write, as consoleStatementsNeedStaff shows; it
        // must not let SITUA_CARTA through in the same statement.
        QTest::newRow("a column never written beside one that is")
            << "update KV_CARTAO set IMPRE_CARTA = 2, SITUA_CARTA = ENCRIP[1] where NUMER_CARTA = "
               "ENCRIP["
                + card + "]"
            << "SITUA_CARTA";
        // An insert into KV_CARTAO is refused by its table name.
        QTest::newRow("a card inserted")
            << "insert into KV_CARTAO (NUMER_CARTA, LIMIT_CARTA) values (ENCRIP[6070009999], "
               "ENCRIP[99999])"
            << "KV_CARTAO";
    }
    void refused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        zxtest::DemoServer d;
        // Even the staff may not: these are outside the rights altogether.
        d.credentials = "&&__" + f.staffUser + "|_|" + f.staffUserPassword;
        // Taken before the attempt, to prove the refusal changed nothing.
        const QString before = snapshot(d.store().db());
        // Selects go through getDSXML2; other statements are tried through execSQL2 and also
        // through execTrans.
        if (sql.startsWith("select")) {
            const QString r = d.callText("kv3", "getDSXML2", { sql });
            QVERIFY2(r.startsWith("ERRO ENCONTRADO:") && r.contains(reason), qPrintable(r));
        } else {
            // The call itself succeeds, and execSQL2 answers false for the refusal.
            const auto r = d.call("kv3", "execSQL2", { sql });
            QVERIFY(r.ok());
            QCOMPARE(r.value.toBool(), false);
            // The same statement sent as a one-row record list to execTrans must be refused with
            // an error that names the reason.
            const QString t
                = d.callText("kv3", "execTrans", { zxtest::record({ "SQL" }, { sql }) });
            QVERIFY2(t.startsWith("ERRO ENCONTRADO:") && t.contains(reason), qPrintable(t));
        }
        // Neither refused path may change any column in the snapshot.
        QCOMPARE(snapshot(d.store().db()), before);
    }

    // "*" gives the readable columns only: the web users' list without digests or
    // permission values.
    void starGivesReadableColumns()
    {
        zxtest::DemoServer d;
        // With no credentials set, "*" is expanded to the readable columns only.
        const QString r = d.callText("kv3", "getDSXML2", { "select * from KV_USUARIO" });
        QVERIFY2(r.startsWith("<?xml"), qPrintable(r));
        QVERIFY(r.contains(f.merchantUser));
        // The digest is read straight from the database so the reply can be searched for the value
        // itself and not only for the column name.
        const QString digest = digestOf(d.store().db(), f.merchantUser);
        QVERIFY(!digest.isEmpty());
        // Neither the hidden column names nor the digest may appear anywhere in the reply, in any
        // letter case.
        for (const QString &secret : { QStringLiteral("SENHA_USUAR"), digest,
                 QStringLiteral("VENDA_USUAR"), QStringLiteral("MYADM_USUAR") })
            QVERIFY2(!r.contains(secret, Qt::CaseInsensitive), qPrintable(secret));
        const auto row = zxtest::firstRow(r);
        // Exactly two columns are left from KV_USUARIO: LOGIN_USUAR and EMPRE_USUAR.
        QCOMPARE(QStringList(row.keys()).size(), 2);
        QVERIFY(row.contains("LOGIN_USUAR") && row.contains("EMPRE_USUAR"));
        // U.* beside one joined column gives three columns, so the star is cut down per table
        // alias and the joined column is kept.
        const QString joined = d.callText("kv3", "getDSXML2",
            { "select U.*, P.FANTA_PESSO from KV_USUARIO U join KV_PESSOA P on P.CNPJ_PESSO = "
              "U.EMPRE_USUAR where U.LOGIN_USUAR = ENCRIP["
                + f.merchantUser + "]" });
        QCOMPARE(QStringList(zxtest::firstRow(joined).keys()).size(), 3);
        QVERIFY(!joined.contains(digest));
    }

    // A console statement: refused for a station, for a company's own web user and for a
    // wrong staff password; accepted with the staff's credentials.
    void consoleStatementsNeedStaff_data()
    {
        // Each row gives the credentials the console's statements carry and whether they must all
        // be accepted.
        QTest::addColumn<QString>("credentials");
        QTest::addColumn<bool>("accepted");
        const DemoFacts &f = demoFacts();
        // Credentials take the form "&&__", then the login, "|_|" and the password.
        QTest::newRow("none") << QString() << false;
        QTest::newRow("the merchant's web user")
            << "&&__" + f.merchantUser + "|_|" + f.merchantUserPassword << false;
        QTest::newRow("staff login, wrong password") << "&&__" + f.staffUser + "|_|0000" << false;
        QTest::newRow("staff") << "&&__" + f.staffUser + "|_|" + f.staffUserPassword << true;
        // The staff login is accepted in lower case too, so logins are matched without regard to
        // case.
        QTest::newRow("staff, login in another case")
            << "&&__" + f.staffUser.toLower() + "|_|" + f.staffUserPassword << true;
    }
    void consoleStatementsNeedStaff()
    {
        QFETCH(QString, credentials);
        QFETCH(bool, accepted);
        zxtest::DemoServer d;
        d.credentials = credentials;
        const QString before = snapshot(d.store().db());
        // Console changes across institutions, merchants, web users, the KV_NAOBLOQUEAR list,
        // employees and KV_PESSOA, each touching something the snapshot reads.
        const QStringList console = {
            "update KV_INSTITUICAO set SITUA_INSTI = ENCRIP[2] where CNPJ_INSTI = ENCRIP["
                + f.payrollCnpj + "]",
            "update KV_INSTITUICAO set NUMER_CONTRA = ENCRIP[CT-9] where CNPJ_INSTI = ENCRIP["
                + f.payrollCnpj + "]",
            "update KV_FORNECEDOR set MXPAR_FORNE = ENCRIP[12] where CNPJ_FORNE = ENCRIP["
                + f.merchantCnpj + "]",
            "update KV_USUARIO set SENHA_USUAR = '202CB962AC59075B964B07152D234B70' where "
            "LOGIN_USUAR = ENCRIP["
                + f.merchantUser + "]",
            "update KV_USUARIO set LOGIN_USUAR = ENCRIP[OUTRO] where LOGIN_USUAR = ENCRIP["
                + f.institutionUser + "]",
            "insert into KV_NAOBLOQUEAR (CPF_FUNCI, CNPJ_INSTI, DATA_INCLU) values(ENCRIP["
                + cpfWithDigits("318554217") + "], ENCRIP[" + f.payrollCnpj + "], '2030-01-01')",
            "update kv_fornecedor set ID_ALGOR = 'RVR-1' where CNPJ_FORNE = ENCRIP[" + f.merchantCnpj + "]",
            // the employee's name in every institution
            "update KV_FUNCIONARIO set DESCR_FUNCI = ENCRIP[OUTRO NOME] where CPF_FUNCI = ENCRIP["
                + cpfWithDigits("318554217") + "]",
            "insert into kv_pessoa (CNPJ_PESSO, DESCR_PESSO, FANTA_PESSO, TIPO_PESSO, CHAVE_MUNIC, "
            "CNPJ_RESPO) values (ENCRIP[" + cnpjWithDigits("998877660001") + "], ENCRIP[NOVA], ENCRIP[NOVA], "
            "ENCRIP[2], 1, ENCRIP[" + cnpjWithDigits("998877660001") + "])",
        };
        // Every call succeeds as a call, and its value says whether the statement was accepted.
        for (const QString &sql : console) {
            const auto r = d.call("kv3", "execSQL2", { sql });
            QVERIFY(r.ok());
            QVERIFY2(r.value.toBool() == accepted, qPrintable(sql));
        }
        // The snapshot must change when the statements are accepted and stay the same when they
        // are refused.
        QCOMPARE(snapshot(d.store().db()) == before, !accepted);
        // A station's own change needs no credentials, whatever came with them.
        QVERIFY(d.call("kv3", "execSQL2",
                     { "update KV_CARTAO set IMPRE_CARTA = 2 where NUMER_CARTA = ENCRIP["
                         + f.card.number + "]" })
                    .value.toBool());
        // nor an employee's change within the institution
        QVERIFY(d.call("kv3", "execSQL2",
                     { "update KV_FUNCIONARIO FC set FC.CELUL_FUNCI = ENCRIP[11999990000] where "
                       "FC.CNPJ_INSTI = ENCRIP[" + f.payrollCnpj + "] and FC.CPF_FUNCI = ENCRIP["
                         + cpfWithDigits("318554217") + "]" })
                    .value.toBool());
    }

    // Stored passwords are salted slow hashes: the seed's once upgraded, a console's
    // reset on arrival; the checks of web users and sales work on them.
    void passwordsStoredHashed()
    {
        zxtest::DemoServer d;
        // upgradeStoredSecrets rewrites the seeded passwords in place and must report success.
        QVERIFY(upgradeStoredSecrets(d.store().db()));
        QSqlQuery q(d.store().db());
        // Web-user passwords and every non-empty holder password together: every value read must
        // be a SecretHash hash.
        QVERIFY(q.exec("select SENHA_USUAR from KV_USUARIO union all select SENHA_FUNCI from "
                       "KV_FUNCIONARIO where coalesce(SENHA_FUNCI, '') <> ''"));
        QSet<QString> seen;
        int n = 0;
        while (q.next()) {
            const QString v = q.value(0).toString();
            QVERIFY2(SecretHash::isHashed(v), qPrintable(v));
            seen.insert(v);
            ++n;
        }
        // At least six hashed values, so the check covers more than one or two.
        QVERIFY(n >= 6);
        QCOMPARE(seen.size(), n); // salted: no two alike
        auto login = [&](const QString &password) {
            return d.callText("kv3", "getUserOk",
                { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE", "TIPO_AUTOR" },
                    { f.merchantUser, password, f.merchantCnpj, "VD" }) });
        };
        // A plain password is checked against its stored hash.
        QCOMPARE(login(f.merchantUserPassword), QStringLiteral("SUCESSO"));
        QVERIFY(login("123").contains("SENHA DO USUARIO INVALIDA"));
        auto sale = [&](const QString &password, const QString &amount) {
            return zxtest::firstRow(
                d.callText("kv1", "getAutoriz",
                    { zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA",
                                         "CNPJ_FORNE", "DATA_VENDA" },
                        { f.card.number, password, amount, "1", f.merchantCnpj,
                            d.now.date().toString("dd/MM/yyyy") }) }))
                .value("MENSA_RETOR");
        };
        // Sales that are accepted begin with ID000.
        QVERIFY(sale(f.card.password, "10,00").startsWith("ID000"));
        QVERIFY(sale(f.card.password, "11,00").startsWith("ID000")); // verified before
        // A wrong card password gives ID008 and the message.
        QCOMPARE(sale("000000", "12,00"), QStringLiteral("ID008SENHA INVALIDA"));

        // The console resets the password to "123", sent as its digest.
        d.credentials = "&&__" + f.staffUser + "|_|" + f.staffUserPassword;
        // The reset is a console change, so it needs the staff credentials set just above.
        QVERIFY(d.call("kv3", "execSQL2",
                     { "update KV_USUARIO set SENHA_USUAR = '202CB962AC59075B964B07152D234B70' "
                       "where LOGIN_USUAR = ENCRIP["
                         + f.merchantUser + "]" })
                    .value.toBool());
        const QString stored = digestOf(d.store().db(), f.merchantUser);
        // The value stored is a hash, not the hex text the statement sent.
        QVERIFY2(SecretHash::isHashed(stored), qPrintable(stored));
        QCOMPARE(login("123"), QStringLiteral("SUCESSO"));
        // After the reset the old password no longer logs in.
        QVERIFY(login(f.merchantUserPassword).contains("SENHA DO USUARIO INVALIDA"));
    }

    // Five wrong web-user passwords in a row make that login wait (30 s, then 60 s, ...)
    // even with the right one; a right one after the wait ends the count.
    void webUserWaitsAfterWrongPasswords()
    {
        zxtest::DemoServer d;
        auto login = [&](const QString &password) {
            return d.callText("kv3", "getUserOk",
                { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE", "TIPO_AUTOR" },
                    { f.merchantUser, password, f.merchantCnpj, "VD" }) });
        };
        // Four wrong passwords stay under the limit of five, so the right one still succeeds.
        for (int i = 0; i < 4; ++i)
            QVERIFY(login("0000").contains("SENHA DO USUARIO INVALIDA"));
        QCOMPARE(login(f.merchantUserPassword), QStringLiteral("SUCESSO")); // count reset
        // Five wrong passwords in a row, counted again from zero.
        for (int i = 0; i < 5; ++i)
            QVERIFY(login("0000").contains("SENHA DO USUARIO INVALIDA"));
        // Now even the right password is refused with a 30-second wait.
        QVERIFY2(login(f.merchantUserPassword).contains("TENTE NOVAMENTE EM 30 SEGUNDOS"),
            qPrintable(login(f.merchantUserPassword)));
        // another login is not held up
        QCOMPARE(d.callText("kv3", "getUserOk",
                     { zxtest::record({ "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE", "TIPO_AUTOR" },
                         { f.staffUser, f.staffUserPassword, f.merchantCnpj, "VD" }) }),
            QStringLiteral("SUCESSO"));
        // After 31 seconds the wait is over, but one wrong password is enough for the next refusal
        // to ask for 60 seconds: the wait alone does not reset the count.
        d.now = d.now.addSecs(31);
        QVERIFY(login("0000").contains("SENHA DO USUARIO INVALIDA"));
        QVERIFY(login(f.merchantUserPassword).contains("TENTE NOVAMENTE EM 60 SEGUNDOS"));
        // After 61 more seconds the right password succeeds, and after that a single wrong one
        // does not cause a wait.
        d.now = d.now.addSecs(61);
        QCOMPARE(login(f.merchantUserPassword), QStringLiteral("SUCESSO"));
        QVERIFY(login("0000").contains("SENHA DO USUARIO INVALIDA"));
        QCOMPARE(login(f.merchantUserPassword), QStringLiteral("SUCESSO"));
    }

    // Staff credentials are passwords too: guessing them makes the staff login wait.
    void staffCredentialsWaitAfterWrongPasswords()
    {
        zxtest::DemoServer d;
        const QString sql = "update KV_INSTITUICAO set NUMER_CONTRA = ENCRIP[CT-9] where "
                            "CNPJ_INSTI = ENCRIP["
            + f.payrollCnpj + "]";
        // Five wrong staff passwords through execSQL2 count like wrong web-user logins.
        d.credentials = "&&__" + f.staffUser + "|_|0000";
        for (int i = 0; i < 5; ++i)
            QCOMPARE(d.call("kv3", "execSQL2", { sql }).value.toBool(), false);
        d.credentials = "&&__" + f.staffUser + "|_|" + f.staffUserPassword;
        // During the wait even the right staff password is refused.
        QCOMPARE(d.call("kv3", "execSQL2", { sql }).value.toBool(), false);
        d.now = d.now.addSecs(31);
        // After 31 seconds the same statement is accepted.
        QCOMPARE(d.call("kv3", "execSQL2", { sql }).value.toBool(), true);
    }

    // Five wrong card passwords in a row (sales or balances) block the card temporarily;
    // a right one before that starts the count again; the institution's unblock lifts
    // the block.
    void cardBlockedAfterWrongPasswords()
    {
        zxtest::DemoServer d;
        // Each sale uses a new amount: 1000 gives "10,00", 1001 gives "10,01", and the second
        // field is padded to two digits.
        int cents = 1000;
        auto sale = [&](const QString &password) {
            const QString amount = QStringLiteral("%1,%2")
                                       .arg(cents / 100)
                                       .arg(cents % 100, 2, 10, QLatin1Char('0'));
            ++cents;
            return zxtest::firstRow(
                d.callText("kv1", "getAutoriz",
                    { zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA",
                                         "CNPJ_FORNE", "DATA_VENDA" },
                        { f.card.number, password, amount, "1", f.merchantCnpj,
                            d.now.date().toString("dd/MM/yyyy") }) }))
                .value("MENSA_RETOR");
        };
        auto balance = [&](const QString &password) {
            return zxtest::firstRow(
                d.callText("kv1", "getResCart",
                    { zxtest::record({ "NUMER_CARTA", "SEMD5_FUNCI", "CNPJ_FORNE" },
                        { f.card.number, password, f.merchantCnpj }) }))
                .value("MENSA_RETOR");
        };
        // Reads SITUA_CARTA straight from the database, or an empty string when the card row is
        // missing.
        auto status = [&] {
            QSqlQuery q(d.store().db());
            q.exec("select SITUA_CARTA from KV_CARTAO where NUMER_CARTA = '" + f.card.number + "'");
            return q.next() ? q.value(0).toString() : QString();
        };
        // Four wrong sales, then a right one, which starts the count again.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sale("000000"), QStringLiteral("ID008SENHA INVALIDA"));
        QVERIFY(sale(f.card.password).startsWith("ID000"));
        // Two wrong sales and two wrong balances make four in a row, counted across both calls,
        // and the card is still active.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(sale("000000"), QStringLiteral("ID008SENHA INVALIDA"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(balance("000000"), QStringLiteral("SENHA INVALIDA"));
        QCOMPARE(status(), QStringLiteral("1"));
        // The fifth wrong password blocks the card and sets SITUA_CARTA to 0.
        QVERIFY(sale("000000").contains("CARTAO BLOQUEADO TEMPORARIAMENTE"));
        QCOMPARE(status(), QStringLiteral("0"));
        // While blocked, even the right password is refused with ID004.
        QCOMPARE(sale(f.card.password), QStringLiteral("ID004CARTAO BLOQUEADO TEMPORARIAMENTE"));
        // Setting SITUA_CARTA back to 1 here stands for the institution's unblock.
        QSqlQuery(d.store().db())
            .exec("update KV_CARTAO set SITUA_CARTA = '1' where NUMER_CARTA = '" + f.card.number
                + "'");
        // After the unblock the right password sells again, and one wrong password is only a wrong
        // password.
        QVERIFY(sale(f.card.password).startsWith("ID000"));
        QCOMPARE(sale("000000"), QStringLiteral("ID008SENHA INVALIDA"));
        QCOMPARE(status(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TstRights)
#include "tst_rights.moc"
