// Kept statements store and read back values as the Qt driver does on either store, run
// again from the start however far the last run read, and report rows changed and
// statements that fail.
#include "KeptStatement.h"
#include "ServerStore.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zx::server;

class TestKeptStatement : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a new database and store, and then a table with an integer key, a 64-bit
    // number and a text column.
    void init()
    {
        m_db = std::make_unique<zxtest::TestDatabase>();
        m_store = std::make_unique<ServerStore>(m_db->location());
        // The store must open before db() is used for the table.
        QVERIFY(m_store->open());
        QVERIFY(QSqlQuery(m_store->db())
                    .exec(QStringLiteral("CREATE TABLE KT_VALOR (K INTEGER, N BIGINT, "
                                         "T VARCHAR(40))")));
    }
    void cleanup()
    {
        // The store is released before the database it was opened on.
        m_store.reset();
        m_db.reset();
    }

    // Each row binds one value to T and gives whether reading it back yields null and which text
    // it yields.
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<bool>("null");
        QTest::addColumn<QString>("text");
        // A null QString is stored as NULL, while the empty but non-null string in the next row
        // stays a non-null value.
        QTest::newRow("null string") << QVariant(QString()) << true << QString();
        QTest::newRow("empty string") << QVariant(QStringLiteral("")) << false << QString();
        QTest::newRow("null variant") << QVariant() << true << QString();
        QTest::newRow("accents") << QVariant(QStringLiteral("João Conceição")) << false
                                 << QStringLiteral("João Conceição");
        // A valid date is read back from the text column as yyyy-MM-dd text.
        QTest::newRow("date") << QVariant(QDate(2024, 6, 14)) << false
                              << QStringLiteral("2024-06-14");
        // An invalid QDate is stored as NULL, like a null variant.
        QTest::newRow("invalid date") << QVariant(QDate()) << true << QString();
    }
    void roundTrip()
    {
        QFETCH(QVariant, bound);
        QFETCH(bool, null);
        QFETCH(QString, text);
        const QSqlDatabase db = m_store->db();
        // 123456789012345 does not fit in 32 bits, so reading it back intact shows the 64-bit
        // value was bound whole.
        QVERIFY(KeptStatement(db, QStringLiteral("INSERT INTO KT_VALOR (K, N, T) VALUES (?, ?, ?)"),
            { 1, qint64(123456789012345), bound })
                    .ok());
        KeptStatement q(db, QStringLiteral("SELECT N, T FROM KT_VALOR WHERE K = ?"), { 1 });
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), qint64(123456789012345));
        QCOMPARE(q.value(1).isNull(), null);
        QCOMPARE(q.value(1).toString(), text);
        // The insert made exactly one row with K = 1.
        QVERIFY(!q.next());
    }

    void rerunStartsOver()
    {
        const QSqlDatabase db = m_store->db();
        // Keys go in out of order, so only ORDER BY can give the sorted result.
        for (int k : { 3, 1, 2 })
            QVERIFY(KeptStatement(db, QStringLiteral("INSERT INTO KT_VALOR (K, T) VALUES (?, ?)"),
                { k, QString::number(k * 10) })
                        .ok());
        const QString sql = QStringLiteral("SELECT K FROM KT_VALOR WHERE K >= ? ORDER BY K");
        {
            // This statement reads one row and is destroyed with rows still unread; the next one
            // runs the same SQL with a new bound value.
            KeptStatement first(db, sql, { 1 });
            QVERIFY(first.next());
            QCOMPARE(first.value(0).toInt(), 1);
        }
        // The rerun must start from its first matching row, not where the earlier run stopped: 2
        // and 3, never 1.
        KeptStatement again(db, sql, { 2 });
        QList<int> keys;
        while (again.next())
            keys << again.value(0).toInt();
        QCOMPARE(keys, QList<int>({ 2, 3 }));

        // A query matching no row is still ok; only next() reports nothing.
        KeptStatement none(db, sql, { 9 });
        QVERIFY(none.ok());
        QVERIFY(!none.next());
    }

    void rowsChangedAndFailures()
    {
        const QSqlDatabase db = m_store->db();
        // Two rows with K = 1, so the update below changes both.
        for (int k : { 1, 1, 2 })
            QVERIFY(KeptStatement(db, QStringLiteral("INSERT INTO KT_VALOR (K) VALUES (?)"), { k })
                        .ok());
        KeptStatement u(db, QStringLiteral("UPDATE KT_VALOR SET T = ? WHERE K = ?"), { "x", 1 });
        QVERIFY(u.ok());
        // numRowsAffected counts the two rows with K = 1 and leaves out the row with K = 2.
        QCOMPARE(u.numRowsAffected(), 2);

        // An unknown column makes the statement fail: ok() is false, next() yields nothing and
        // numRowsAffected is -1.
        KeptStatement bad(db, QStringLiteral("SELECT NO_SUCH_COLUMN FROM KT_VALOR"), {});
        QVERIFY(!bad.ok());
        QVERIFY(!bad.next());
        QCOMPARE(bad.numRowsAffected(), -1);
    }

private:
    std::unique_ptr<zxtest::TestDatabase> m_db;
    std::unique_ptr<ServerStore> m_store;
};

QTEST_GUILESS_MAIN(TestKeptStatement)
#include "tst_keptstatement.moc"
