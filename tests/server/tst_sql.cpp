// SQL over the service: every statement the stations send runs on the demo data; what
// arrives inside markers or quotes can never become a second statement or reach a table
// that is not the network's.
#include "DocDigits.h"
#include "SqlService.h"
#include "SqlTranslator.h"
#include "SqliteRows.h"
#include "StatementLimit.h"
#include "helper_server.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace zx;
using namespace zx::server;

namespace {

// One case read from sql_fixture.txt: title is the text of the last '#' line seen before its first
// line, expect is that first non-blank line (trimmed), and sql is the non-blank line after it.
struct Entry {
    QString title, expect, sql;
};

// A SQLite database of the test's own, whatever store the fixture uses.
QSqlDatabase memoryDatabase()
{
    // The fixed name lets later rows reuse the open connection, and the table made on the first
    // call. Calling addDatabase again under the same name would replace that connection, and its
    // in-memory data would be lost.
    const QString name = QStringLiteral("tst_sql_memory");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // ":memory:" makes a database that lives only as long as this connection, so nothing here
    // touches the demo server's store.
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        qFatal("no in-memory SQLite");
    QSqlQuery q(db);
    // Two rows: one all null, and one holding a value of each declared type. SQLite sorts NULL
    // first in ascending order, so "order by i" yields the null row first.
    if (!q.exec("create table typed (i integer, r real, t text)")
        || !q.exec("insert into typed values (null, null, null), (1, 1.5, 'x')"))
        qFatal("in-memory SQLite: %s", qPrintable(q.lastError().text()));
    return db;
}

QList<Entry> readFixture()
{
    // ZX_SOURCE_DIR is pasted in as a string literal, so the fixture is read from the source tree,
    // not from the build directory.
    QFile f(QStringLiteral(ZX_SOURCE_DIR "/tests/server/sql_fixture.txt"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("sql_fixture.txt missing");
    QList<Entry> out;
    Entry cur;
    QString comment;
    // The file is split on '\n' only. Expect lines are trimmed and lose any trailing '\r', while
    // sql lines keep it.
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // A '#' line only sets the pending title. It stays in force for every later case until
        // another '#' line replaces it, so consecutive cases can share a title.
        if (line.startsWith(u'#')) {
            comment = line.mid(1).trimmed();
            continue;
        }
        // Blank lines are skipped anywhere, so a case's expect and sql lines may be separated by
        // empty lines.
        if (line.trimmed().isEmpty())
            continue;
        // Non-blank lines alternate between expect and sql. A trailing expect line with no sql
        // after it never reaches the output list.
        if (cur.expect.isEmpty()) {
            cur.expect = line.trimmed();
            cur.title = comment;
        } else {
            cur.sql = line; // as written, trailing blanks included
            out.append(cur);
            // Resetting cur makes the next non-blank line an expect line again. The title variable
            // is not cleared.
            cur = Entry();
        }
    }
    return out;
}

// Replaces every "${NAME}" placeholder with a demo fact or a date derived from today. For example,
// if today is the 15th of a month, prev is the 1st of the month before, and the two PERIOD dates
// are 40 and 20 days before that 1st.
QString substitute(QString sql, const QDate &today)
{
    const DemoFacts &f = demoFacts();
    const QDate prev = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QHash<QString, QString> values = {
        { "MERCHANT", f.merchantCnpj },
        { "PAYROLL", f.payrollCnpj },
        { "FOOD", f.foodCnpj },
        { "LOYALTY", f.loyaltyCnpj },
        { "NEW_CNPJ", cnpjWithDigits("461732580001") },
        { "CARD", f.card.number },
        { "CPF_ANA", cpfWithDigits("318554217") },
        { "CPF_VALTER", cpfWithDigits("267392548") },
        { "CPF_WANDA", cpfWithDigits("378403659") },
        { "CPF_NEW", cpfWithDigits("592741836") },
        { "TODAY", today.toString("dd/MM/yyyy") },
        { "IN30_ISO", today.addDays(30).toString("yyyy-MM-dd") },
        { "PERIOD_FROM_ISO", prev.addDays(-40).toString("yyyy-MM-dd") },
        { "PERIOD_TO_ISO", prev.addDays(-20).toString("yyyy-MM-dd") },
        { "SLIP2", f.slipFoodOpen },
    };
    // Each placeholder carries its own braces, so no key can match inside another and the hash's
    // iteration order does not matter. Placeholders that are not in the table are left as written.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sql.replace("${" + it.key() + "}", it.value());
    return sql;
}

} // namespace

// Runs the fixture file and focused cases against the SQL path. Rows that only read use the shared
// demo server. Rows that must prove data stayed untouched build their own DemoServer so earlier
// rows cannot disturb them.
class TstSql : public QObject {
    Q_OBJECT
    std::unique_ptr<zxtest::DemoServer> demo; // the fixture's database, kept across rows

private slots:
    // Created once before any row; fixture and columnNames both run against it.
    void initTestCase() { demo = std::make_unique<zxtest::DemoServer>(); }

    // Row names are numbered from 01 and titles are cut to 60 characters, so cases with empty or
    // repeated titles still get distinct names.
    void fixture_data()
    {
        QTest::addColumn<QString>("expect");
        QTest::addColumn<QString>("sql");
        int n = 0;
        for (const Entry &e : readFixture())
            QTest::addRow("%02d %s", ++n, qPrintable(e.title.left(60))) << e.expect << e.sql;
        // Catches a fixture that was read only in part: fewer than 61 cases fails the data
        // function.
        QVERIFY(n > 60);
    }
    void fixture()
    {
        QFETCH(QString, expect);
        QFETCH(QString, sql);
        // A new service for each row, all on the one shared database connection.
        SqlService svc(demo->store().db());
        const QString text = substitute(sql, demo->now.date());
        // The expect line is a kind followed by " ; "-separated name=value checks, for example
        // "rows=1 ; NAME=x". Placeholders are filled in here as in the SQL.
        QStringList checks = substitute(expect, demo->now.date()).split(QStringLiteral(" ; "));
        // Kinds are "done", "fails", "rows>=N" or "rows=N". The final else reads the count after
        // the first five characters, which fits "rows=".
        const QString kind = checks.takeFirst();
        if (kind == u"done" || kind == u"fails") {
            // The console's statements run with the staff's credentials; a station's
            // without them are refused.
            QString why;
            bool done = svc.exec(text, &why);
            // The statement is retried as Staff only when the refusal names the staff credentials.
            // A "fails" row is therefore judged on whatever the staff run returns, and any other
            // refusal counts as the first answer.
            if (!done && why.contains(u"credenciais da equipe"))
                done = svc.exec(text, &why, SqlService::Caller::Staff);
            QVERIFY2(done == (kind == u"done"), qPrintable(why + " :: " + text));
            return;
        }
        // An error comes back as reply text with that prefix, not as a failed call.
        const QString reply = svc.query(text);
        QVERIFY2(!reply.startsWith(u"ERRO ENCONTRADO"), qPrintable(reply + " :: " + text));
        protocol::TblTemp rows;
        QString err;
        // Reply values can carry a bare '&' (replyValues shows one), so the reply is escaped
        // before XML parsing. Each compared value is restored at 151.
        QVERIFY2(
            protocol::setTblTempXMLSt(protocol::escapeAmpersands(reply), rows, &err).has_value(),
            qPrintable(err));
        // "rows>=N" checks a minimum: "rows>=3" reads 3 from mid(6).
        if (kind.startsWith(u"rows>="))
            QVERIFY2(rows.size() >= kind.mid(6).toInt(), qPrintable(reply));
        else
            QCOMPARE(rows.size(), kind.mid(5).toInt());
        for (const QString &c : checks) {
            // section splits at the first '=' only, so "X=a=b" checks column X against "a=b".
            const QString name = c.section(u'=', 0, 0), value = c.section(u'=', 1);
            // Every check looks at the first row only; any further rows are not examined.
            QVERIFY2(!rows.isEmpty(), qPrintable(reply));
            QVERIFY2(rows.first().campos.contains(name), qPrintable(name + " not in " + reply));
            QCOMPARE(
                protocol::restoreAmpersands(protocol::vlrRegByName(rows.first(), name)), value);
        }
    }

    // Every reply column is an element name: an expression without a name gets the next
    // free "Column<n>"; a name the caller chose that XML cannot carry is refused.
    void columnNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("firstValue");
        // The columns are the SQL, the expected column names in order, and the first value of the
        // first row (empty skips that check). An empty name list means the query must be refused.
        QTest::newRow("count(*)") << "select count(*) from KV_CARTAO" << QStringList { "Column1" }
                                  << QString();
        QTest::newRow("two expressions, an amount kept in clear")
            << "select count(*), max(LIMIT_CARTA) from KV_CARTAO where NUMER_CARTA = ENCRIP["
                + demoFacts().card.number + "]"
            << QStringList { "Column1", "Column2" } << "1";
        QTest::newRow("a column between expressions")
            << "select 1, C.NUMER_CARTA, 2 + 2 from KV_CARTAO C limit 1"
            << QStringList { "Column1", "NUMER_CARTA", "Column2" } << "1";
        // The alias already holds Column1, so the unnamed count takes the next free name, Column2.
        QTest::newRow("a name already taken is skipped")
            << "select count(*) as Column1, count(*) from KV_CARTAO"
            << QStringList { "Column1", "Column2" } << QString();
        QTest::newRow("aliases stay")
            << "select count(*) as QTDE, min(NUMER_CARTA) PRIM from KV_CARTAO"
            << QStringList { "QTDE", "PRIM" } << QString();
        // Both alias rows expect the invalid-column-name refusal instead of a reply.
        QTest::newRow("alias with a blank")
            << "select NUMER_CARTA as 'NUMERO DO CARTAO' from KV_CARTAO" << QStringList()
            << QString();
        QTest::newRow("alias starting with a digit")
            << "select NUMER_CARTA as '1NUMERO' from KV_CARTAO" << QStringList() << QString();
    }
    void columnNames()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QFETCH(QString, firstValue);
        SqlService svc(demo->store().db());
        const QString reply = svc.query(sql);
        if (names.isEmpty()) {
            // Only the reply's prefix is checked, so any text after the message is allowed.
            QVERIFY2(reply.startsWith("ERRO ENCONTRADO: MENSA_RETOR=Nome de coluna inválido"),
                qPrintable(reply));
            return;
        }
        protocol::TblTemp rows;
        QString err;
        QVERIFY2(protocol::setTblTempXMLSt(reply, rows, &err).has_value(),
            qPrintable(err + " :: " + reply));
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first().campos, names);
        if (!firstValue.isEmpty())
            QCOMPARE(rows.first().valores.first(), firstValue);
    }

    // Each ENCRIP value is bound in the stored form of the column it meets.
    void translation_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expectedSql");
        QTest::addColumn<QVariantList>("binds");
        // The quote and slash inside the marker stay in the bound value and never enter the SQL
        // text.
        QTest::newRow("marker becomes a parameter")
            << "select X from KV_PESSOA where CNPJ_PESSO = ENCRIP[04.123/x']"
            << "select X from KV_PESSOA where CNPJ_PESSO = ?" << QVariantList { "04.123/x'" };
        // "1.234,56" uses dot thousands and a comma decimal, so it binds as 123456 cents.
        // "05/03/2024" in dd/MM/yyyy form binds as "2024-03-05". The card number binds as text.
        QTest::newRow("amount to cents, date to ISO")
            << "update KV_CARTAO set LIMIT_CARTA = ENCRIP[1.234,56], EMISS_CARTA = "
               "ENCRIP[05/03/2024] where NUMER_CARTA = ENCRIP[0000000123]"
            << "update KV_CARTAO set LIMIT_CARTA = ? , EMISS_CARTA = ? where NUMER_CARTA = ?"
            << QVariantList { qint64(123456), "2024-03-05", "0000000123" };
        // The table alias FC and its prefixes are removed from the rewritten update.
        QTest::newRow("alias dropped in update")
            << "update KV_FUNCIONARIO FC set FC.CELUL_FUNCI = ENCRIP[1199] where FC.CPF_FUNCI = "
               "ENCRIP[1]"
            << "update KV_FUNCIONARIO set CELUL_FUNCI = ? where CPF_FUNCI = ?"
            << QVariantList { "1199", "1" };
        // No parameter here: the comparison is wrapped in CAST to INTEGER instead.
        QTest::newRow("bare number against a text identifier compares numerically")
            << "select B.NOSNR_BOLET from boleto B where B.CNPJ_BOLET = 4123"
            << "select B.NOSNR_BOLET from boleto B where CAST(B.CNPJ_BOLET AS INTEGER) = 4123"
            << QVariantList {};
        // The 0 compared with VALOR_RPS becomes a bound cents value, while the 0 compared with
        // NOTA_RPS stays literal in the SQL.
        QTest::newRow("bare amount to cents")
            << "select CHAVE_RPS from rps where VALOR_RPS <> 0 and NOTA_RPS = 0"
            << "select CHAVE_RPS from rps where VALOR_RPS <> ? and NOTA_RPS = 0"
            << QVariantList { qint64(0) };
        QTest::newRow("quoted dates between")
            << "select CHAVE_RPS from rps where DATA_RPS between '01/05/2024' and '2024-05-31'"
            << "select CHAVE_RPS from rps where DATA_RPS between ? and ?"
            << QVariantList { "2024-05-01", "2024-05-31" };
        // The rewritten text has blanks around parentheses and commas. The quoted '2' stays
        // literal, and the binds follow the order of the markers.
        QTest::newRow("insert values follow the column list")
            << "insert into KV_AJUDACUSTO (CPF_AJUDA, CNPJ_INSTI, VALOR_AJUDA) values (ENCRIP[1], "
               "'2', ENCRIP[10,5])"
            << "insert into KV_AJUDACUSTO ( CPF_AJUDA , CNPJ_INSTI , VALOR_AJUDA ) values ( ? , "
               "'2' , ? )"
            << QVariantList { "1", qint64(1050) };
        // Quoted text is copied unchanged, markers included, and adds no bind.
        QTest::newRow("markers inside quotes are text")
            << "select X from KV_PESSOA where DESCR_PESSO = 'ENCRIP[1]'"
            << "select X from KV_PESSOA where DESCR_PESSO = 'ENCRIP[1]'" << QVariantList {};
    }
    void translation()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expectedSql);
        QFETCH(QVariantList, binds);
        // t.statement is dereferenced only after ok() has passed, so a refused translation stops
        // the row at 253.
        const SqlTranslation t = translateSql(sql);
        QVERIFY2(t.ok(), qPrintable(t.error));
        QCOMPARE(t.statement->sql, expectedSql);
        QCOMPARE(t.statement->binds, binds);
    }

    // Refused outright, with a reason; nothing runs.
    void refused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("two statements") << "update KV_CARTAO set IMPRE_CARTA = 2 where NUMER_CARTA "
                                           "= ENCRIP[1]; update KV_CARTAO set SITUA_CARTA = '1'";
        QTest::newRow("second statement after a select")
            << "select 1 from KV_PESSOA; select 2 from KV_PESSOA";
        QTest::newRow("delete") << "delete from KV_VENDA";
        QTest::newRow("drop") << "drop table KV_VENDA";
        QTest::newRow("pragma") << "pragma writable_schema = 1";
        // The ATTACH comes after a complete WHERE clause, not as a statement of its own.
        QTest::newRow("attach") << "select 1 from KV_PESSOA where 1 = 1 attach database 'x' as y";
        QTest::newRow("foreign table") << "select * from sqlite_master";
        QTest::newRow("schema-qualified table") << "select * from main.KV_PESSOA";
        QTest::newRow("table not of the network") << "select * from usuarios";
        QTest::newRow("union into sqlite_master")
            << "select NUMER_CARTA from KV_CARTAO union select name from sqlite_master";
        QTest::newRow("sub-select of another table")
            << "select * from KV_PESSOA where CNPJ_PESSO in (select sql from sqlite_schema)";
        QTest::newRow("comment") << "select * from KV_PESSOA -- where 1";
        QTest::newRow("block comment") << "select * from KV_PESSOA /* x */";
        QTest::newRow("unterminated quote") << "select * from KV_PESSOA where DESCR_PESSO = 'abc";
        // The quote closes before the semicolon, so the rest would read as new statements.
        QTest::newRow("quote closed early, then a statement")
            << "update KV_FORNECEDOR set ID_ALGOR = 'x'; drop table KV_VENDA; --' where CNPJ_FORNE "
               "= ENCRIP[1]";
        // A '?' typed by the caller is refused as well, so every parameter in a translated
        // statement comes from a marker.
        QTest::newRow("caller's own parameter") << "select * from KV_PESSOA where CNPJ_PESSO = ?";
        QTest::newRow("load_extension") << "select load_extension('x') from KV_PESSOA";
        QTest::newRow("randomblob") << "select randomblob(1000000000) from KV_PESSOA";
        QTest::newRow("marker without end")
            << "select * from KV_PESSOA where CNPJ_PESSO = ENCRIP[123";
        QTest::newRow("cte") << "with x as (select 1) select * from x";
        // Text made only of blanks counts as a refused statement.
        QTest::newRow("empty") << "   ";
    }
    void refused()
    {
        QFETCH(QString, sql);
        const SqlTranslation t = translateSql(sql);
        // If translation wrongly succeeds, the message shows the SQL it produced.
        QVERIFY2(!t.ok(), qPrintable(t.statement ? t.statement->sql : QString()));
        QVERIFY(!t.error.isEmpty());
    }

    // Values that would break out of a pasted statement arrive as plain values: the
    // statement runs, matches nothing (or stores the text as it came), and the network's
    // tables are intact.
    void injectionThroughValues_data()
    {
        // A query row must parse and return zero rows; any other row requires exec to report
        // false.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("isQuery");
        QTest::newRow("quote and or")
            << "select CNPJ_PESSO from KV_PESSOA where CNPJ_PESSO = ENCRIP[' or '1'='1]" << true;
        QTest::newRow("second statement in a marker")
            << "select CNPJ_PESSO from KV_PESSOA where CNPJ_PESSO = ENCRIP[1'; delete from "
               "KV_VENDA; --]"
            << true;
        QTest::newRow("union in a marker")
            << "select LOGIN_USUAR from KV_USUARIO where LOGIN_USUAR = ENCRIP[x' union select "
               "SENHA_USUAR from KV_USUARIO --]"
            << true;
        QTest::newRow("update widened by a marker")
            << "update KV_CARTAO set IMPRE_CARTA = 2 where NUMER_CARTA = ENCRIP[0 or 1=1]" << false;
        // The doubled quote is an escaped quote, so "x' where 1=1; --" is all one text value. The
        // only condition left is the CNPJ marker.
        QTest::newRow("quoted field with doubled quotes")
            << "update KV_FORNECEDOR set ID_ALGOR = 'x'' where 1=1; --' where CNPJ_FORNE = "
               "ENCRIP[nobody]"
            << false;
    }
    void injectionThroughValues()
    {
        QFETCH(QString, sql);
        QFETCH(bool, isQuery);
        // A separate server per row, so a statement that escaped could not change the shared demo
        // data used elsewhere.
        zxtest::DemoServer fresh;
        SqlService svc(fresh.store().db());
        // A fingerprint of what an escape would touch.
        auto state = [&] {
            QSqlQuery q(fresh.store().db());
            if (!q.exec("select (select count(*) from KV_VENDA), (select coalesce(sum(IMPRE_CARTA), "
                        "0) from KV_CARTAO), (select count(ID_ALGOR) from KV_FORNECEDOR), (select "
                        "count(*) from KV_USUARIO)")
                || !q.next())
                return QStringList { QStringLiteral("no fingerprint: ") + q.lastError().text() };
            return QStringList { q.value(0).toString(), q.value(1).toString(),
                q.value(2).toString(), q.value(3).toString() };
        };
        const QStringList before = state();
        QVERIFY2(before.size() == 4, qPrintable(before.first()));
        if (isQuery) {
            const QString reply = svc.query(sql);
            protocol::TblTemp rows;
            QVERIFY2(protocol::setTblTempXMLSt(reply, rows).has_value(), qPrintable(reply));
            QCOMPARE(rows.size(), 0);
        } else {
            QVERIFY(!svc.exec(sql));
        }
        // Must be compared after the statement, against the figures read before it.
        QCOMPARE(state(), before);
    }

    // In the stored value, '&' and accented letters come back unchanged, while '<' and '>' are
    // missing from the returned value.
    void replyValues()
    {
        zxtest::DemoServer fresh;
        SqlService svc(fresh.store().db());
        QVERIFY(svc.exec(
            "update KV_PESSOA set FANTA_PESSO = ENCRIP[A & B <C> Ação] where CNPJ_PESSO = ENCRIP["
            + demoFacts().merchantCnpj + "]"));
        const QString reply
            = svc.query("select FANTA_PESSO from KV_PESSOA where CNPJ_PESSO = ENCRIP["
                + demoFacts().merchantCnpj + "]");
        QVERIFY2(reply.contains(QStringLiteral("<FANTA_PESSO>A & B C Ação</FANTA_PESSO>")),
            qPrintable(reply));
    }

    // Stored dates and amounts travel in clear; anything not in the stored form passes
    // as it is.
    void clearValues_data()
    {
        // Only full two-digit yyyy-MM-dd forms, with an optional time, are converted. A stamp
        // without seconds gains ":00". Date kind drops a stamp's time; stamp kind of a plain date
        // gives the date alone. Everything else passes unchanged, and null becomes "".
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("clear");
        const int date = int(ColKind::Date), stamp = int(ColKind::DateTime);
        QTest::newRow("date") << date << QVariant("2024-03-07") << "07/03/2024";
        QTest::newRow("date of a stamp") << date << QVariant("2024-03-07 09:05:01") << "07/03/2024";
        QTest::newRow("stamp") << stamp << QVariant("2024-03-07 09:05:01") << "07/03/2024 09:05:01";
        QTest::newRow("stamp with T, no seconds")
            << stamp << QVariant("2024-03-07T09:05") << "07/03/2024 09:05:00";
        QTest::newRow("stamp of a date") << stamp << QVariant("2024-03-07") << "07/03/2024";
        QTest::newRow("already clear") << date << QVariant("07/03/2024") << "07/03/2024";
        QTest::newRow("one-digit month") << date << QVariant("2024-3-07") << "2024-3-07";
        QTest::newRow("one-digit hour") << stamp << QVariant("2024-03-07 9:05") << "2024-03-07 9:05";
        QTest::newRow("one-digit second")
            << stamp << QVariant("2024-03-07 09:05:1") << "2024-03-07 09:05:1";
        QTest::newRow("text after the date") << date << QVariant("2024-03-07x") << "2024-03-07x";
        QTest::newRow("letter for a digit") << date << QVariant("2024-0a-07") << "2024-0a-07";
        QTest::newRow("null") << date << QVariant() << "";
        // 123456 cents prints as "1.234,56".
        QTest::newRow("amount") << int(ColKind::Money) << QVariant(qint64(123456)) << "1.234,56";
    }
    void clearValues()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, stored);
        QFETCH(QString, clear);
        QCOMPARE(clearValue(ColKind(kind), stored), clear);
    }

    // A list of many rows is packed otherwise than a short reply; it arrives whole.
    void longListArrivesWhole()
    {
        // Its own server, so that rows changed by other tests cannot alter the list.
        zxtest::DemoServer fresh;
        const QString sql = QStringLiteral(
            "select AUTOR_VENDA, FORNE_VENDA, CARTA_VENDA, DATA_VENDA, VENCI_VENDA, HORA_VENDA, "
            "VALOR_VENDA, PARCE_VENDA, SITUA_VENDA, COMD5_VENDA from KV_VENDA order by AUTOR_VENDA");
        const QString expected = SqlService(fresh.store().db()).query(sql);
        // Proves the reply is over 262144 characters before comparing it with the served one.
        QVERIFY2(expected.size() > 256 * 1024, qPrintable(QString::number(expected.size())));
        // The reply served through the kv3 service's getDSXML2 must match the direct query text
        // exactly.
        QCOMPARE(fresh.callText("kv3", "getDSXML2", { sql }), expected);
    }

    // A reply's rows on SQLite are read from the statement itself: every value as the
    // Qt driver gives it, first row and empty result included.
    void sqliteRowsAsTheDriverGivesThem_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("count");
        // -9007199254740993 is 2^53+1 in magnitude, beyond what a double holds exactly, so a value
        // passed through double would not compare equal.
        QTest::newRow("every storage class")
            << "select 1, -9007199254740993, 2.5, 'ação', x'00ff', null, ''" << 1;
        QTest::newRow("several rows")
            << "select x, x * 0.5, 'r' || x from (select 1 as x union all select 2 union all "
               "select 3) order by x"
            << 3;
        QTest::newRow("columns of declared types") << "select i, r, t from typed order by i" << 2;
        // "where 0" gives no row: the loop never runs, and rows.next() must still return false.
        QTest::newRow("no row") << "select 1 where 0" << 0;
    }
    void sqliteRowsAsTheDriverGivesThem()
    {
        QFETCH(QString, sql);
        QFETCH(int, count);
        const QSqlDatabase db = memoryDatabase();
        // The same SQL runs twice on one connection: once read through the driver, once through
        // SqliteRows. Both queries are forward-only so they step through the rows the same way.
        QSqlQuery viaDriver(db), viaStatement(db);
        viaDriver.setForwardOnly(true);
        viaStatement.setForwardOnly(true);
        QVERIFY(viaDriver.exec(sql));
        QVERIFY(viaStatement.exec(sql));
        // SqliteRows takes over viaStatement after exec; viaStatement's own next() is never
        // called.
        SqliteRows rows(viaStatement);
        QVERIFY(rows.ok());
        const int columns = viaDriver.record().count();
        int n = 0;
        while (viaDriver.next()) {
            QVERIFY(rows.next());
            for (int i = 0; i < columns; ++i) {
                // QVariant equality can hold across different numeric types, so the type names are
                // compared first.
                QCOMPARE(rows.value(i).typeName(), viaDriver.value(i).typeName());
                QCOMPARE(rows.value(i), viaDriver.value(i));
            }
            ++n;
        }
        QVERIFY(!rows.next());
        // Running out of rows must end cleanly, with no error recorded.
        QVERIFY(!rows.lastError().isValid());
        QCOMPARE(n, count);
    }

    // A statement stopped by the time limit between two rows fails as the limit says.
    void sqliteRowsStoppedByTheLimit()
    {
        const QSqlDatabase db = memoryDatabase();
        StatementLimit limit;
        // The limit is installed on the same in-memory connection that the query uses.
        QVERIFY(limit.install(db));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // A million generated rows keeps the statement running until stop() is called.
        QVERIFY(q.exec("with recursive c(x) as (select 1 union all select x + 1 from c limit "
                       "1000000) select x from c"));
        SqliteRows rows(q);
        // The first row is read before the stop, so the interruption falls between rows.
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0), QVariant(qint64(1)));
        limit.stop();
        // Drains the rows until next() returns false; the error is read only afterwards.
        while (rows.next()) { }
        QVERIFY(StatementLimit::isInterruption(rows.lastError()));
    }

    // Requires that a column name found in several tables has the same kind in each, so a name
    // alone fixes the kind.
    void schemaKindsAgreeEverywhere()
    {
        QHash<QString, ColKind> seen;
        for (const auto &t : ServerSchema::tables())
            for (const auto &c : t.columns) {
                // The first table seen fixes the kind; insert then rewrites the same value.
                if (seen.contains(c.name))
                    QVERIFY2(seen[c.name] == c.kind, qPrintable(c.name));
                seen.insert(c.name, c.kind);
            }
        // Every table the stations name.
        for (const char *t : { "KV_PESSOA", "KV_FORNECEDOR", "KV_INSTITUICAO", "KV_FUNCIONARIO",
                 "KV_CARTAO", "KV_USUARIO", "KV_VENDA", "KV_FOOD", "KV_ITFOOD", "KV_FORNEFIEL",
                 "KV_DADCOMP", "KV_ASSMENSAL", "KV_NAOBLOQUEAR", "KV_MUNICIPIO", "KV_AJUDACUSTO",
                 "boleto", "rps" })
            QVERIFY2(ServerSchema::table(QLatin1String(t)), t);
    }
};

// Starts the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TstSql)
#include "tst_sql.moc"
