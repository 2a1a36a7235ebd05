// Sales that reach the sale writer together are written in one transaction, each in a
// savepoint of its own: a refused sale undoes only itself (and keeps the wrong-password
// count it must keep), two identical sales at once give one authorization and one
// duplicate answer, and every answer comes after its sale is committed.
#include "DemoSeed.h"
#include "SaleWriter.h"
#include "ServerStore.h"
#include "TestDatabase.h"
#include "WriteTransaction.h"
#include "common/core/Money.h"
#include "helper_server.h"
#include "service/protocol/RecordList.h"

#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <memory>
#include <vector>

using namespace zx;
using namespace zx::server;

namespace {

protocol::TRegist sale(const DemoCard &card, const QString &password, qint64 cents)
{
    protocol::TblTemp rows;
    protocol::setTblTempXMLSt(
        protocol::recordListText(
            { "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA", "CNPJ_FORNE",
                "DATA_VENDA" },
            { card.number, password, Money::fromCents(cents).format(2, true), "1",
                demoFacts().merchantCnpj, QDate::currentDate().toString("dd/MM/yyyy") }),
        rows);
    return rows.value(0);
}

qint64 number(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

} // namespace

class TestSaleWriter : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!zxtest::TestDatabase::clusterUrl().isEmpty())
            QSKIP("the sale writer serves SQLite stores");
        m_db = std::make_unique<zxtest::TestDatabase>();
        m_store = std::make_unique<ServerStore>(m_db->location());
        QString error;
        QVERIFY2(m_store->open(&error) && seedDemo(m_store->db(), QDate::currentDate(), &error),
            qPrintable(error));
    }
    void cleanup()
    {
        m_store.reset();
        m_db.reset();
    }

    void aWriteInsideATransactionUndoesOnlyItself()
    {
        QSqlDatabase db = m_store->db();
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE KT_NOTA (N INTEGER)"));
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        {
            WriteTransaction kept(db);
            QVERIFY(kept.ok() && q.exec("INSERT INTO KT_NOTA VALUES (1)") && kept.commit());
        }
        {
            WriteTransaction dropped(db);
            QVERIFY(dropped.ok() && q.exec("INSERT INTO KT_NOTA VALUES (2)"));
        }
        {
            WriteTransaction kept(db);
            QVERIFY(kept.ok() && q.exec("INSERT INTO KT_NOTA VALUES (3)") && kept.commit());
        }
        QVERIFY(q.exec("COMMIT"));
        QVERIFY(q.exec("SELECT group_concat(N, '+') FROM KT_NOTA") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("1+3"));
    }

    void salesArrivingTogether()
    {
        const DemoFacts &f = demoFacts();
        SaleWriter writer(m_db->location(), [] { return QDateTime::currentDateTime(); });
        QString error;
        QVERIFY2(writer.start(&error), qPrintable(error));
        struct Case {
            DemoCard card;
            QString password;
            qint64 cents;
            QString answer;
        };
        // The card with a password has only the wrong one here: a right one would start
        // its count again.
        std::vector<Case> cases = { { f.cardNoPassword, QString(), 1001 },
            { f.cardNoPassword, QString(), 1001 }, // the same sale twice at once
            { f.cardNoPassword, QString(), 1002 }, { f.card, QStringLiteral("000000"), 1003 },
            { f.cardNoPassword, QString(), 1004 }, { f.cardNoPassword, QString(), 1005 },
            { f.cardLowBalance, f.cardLowBalance.password, 5000 } };
        const qint64 salesBefore = number(m_store->db(), "SELECT count(*) FROM KV_VENDA");
        const qint64 attemptsBefore = number(m_store->db(), "SELECT count(*) FROM KV_TENTATIVA");
        const qint64 usedBefore = number(m_store->db(),
            "SELECT ACUMU_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = '" + f.cardNoPassword.number + "'");
        QSemaphore go;
        std::vector<std::unique_ptr<QThread>> threads;
        for (Case &c : cases) {
            threads.emplace_back(QThread::create([&] {
                go.acquire();
                c.answer = zxtest::firstRow(
                    writer.authorize(sale(c.card, c.password, c.cents), false, {}))
                               .value("MENSA_RETOR");
            }));
            threads.back()->start();
        }
        go.release(int(cases.size()));
        for (auto &t : threads)
            QVERIFY(t->wait(30000));

        QStringList codes;
        for (const Case &c : cases)
            codes << c.answer.left(5);
        QCOMPARE(codes.count("ID008"), 1); // the wrong password
        QCOMPARE(codes.count("ID009"), 1); // over the low balance
        QCOMPARE(codes.count("ID001"), 1); // one of the twin sales
        QCOMPARE(codes.count("ID000"), 4);

        QSqlDatabase db = m_store->db();
        QCOMPARE(number(db, "SELECT count(*) FROM KV_VENDA"), salesBefore + 4);
        QCOMPARE(number(db,
                     "SELECT ACUMU_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = '"
                         + f.cardNoPassword.number + "'"),
            usedBefore + 1001 + 1002 + 1004 + 1005);
        // The wrong password is counted though its sale was refused.
        QCOMPARE(number(db, "SELECT count(*) FROM KV_TENTATIVA"), attemptsBefore + 1);
    }

private:
    std::unique_ptr<zxtest::TestDatabase> m_db;
    std::unique_ptr<ServerStore> m_store;
};

QTEST_GUILESS_MAIN(TestSaleWriter)
#include "tst_salewriter.moc"
