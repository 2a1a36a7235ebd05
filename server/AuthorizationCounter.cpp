/*
 * Keeps the AUTOR_VENDA row of KV_CONTADOR. sync creates the row and lifts it to the highest
 * stored sale number. next increments it and reads back the new value in one statement.
 */
#include "AuthorizationCounter.h"

#include "KeptStatement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

const QString kName = QStringLiteral("AUTOR_VENDA");

bool run(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

std::optional<qint64> AuthorizationCounter::next(const QSqlDatabase &db)
{
    // With no counter row the update returns nothing and next gives nullopt, so sync has to have
    // run on this database first.
    KeptStatement q(db,
        QStringLiteral("UPDATE KV_CONTADOR SET VALOR_CONTA = VALOR_CONTA + 1 WHERE NOME_CONTA = ? "
                       "RETURNING VALOR_CONTA"),
        { kName });
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

bool AuthorizationCounter::sync(const QSqlDatabase &db, QString *error)
{
    QSqlQuery create(db);
    // DO NOTHING leaves an existing row as it is, so sync run again, or by several servers at
    // once, never resets the counter.
    create.prepare(QStringLiteral("INSERT INTO KV_CONTADOR (NOME_CONTA, VALOR_CONTA) VALUES (?, ?) "
                                  "ON CONFLICT (NOME_CONTA) DO NOTHING"));
    create.addBindValue(kName);
    create.addBindValue(kFirstAfter);
    if (!run(create, error))
        return false;
    QSqlQuery highest(db);
    highest.prepare(QStringLiteral("SELECT max(AUTOR_VENDA) FROM KV_VENDA"));
    if (!run(highest, error))
        return false;
    // max() over an empty table is NULL, which becomes 0 here. The raise below then changes
    // nothing.
    const qint64 last = highest.next() ? highest.value(0).toString().toLongLong() : 0;
    highest.finish();
    QSqlQuery raise(db);
    // The VALOR_CONTA < ? condition can only raise the counter. A counter at 1500 with sales up to
    // 1200 stays at 1500.
    raise.prepare(QStringLiteral(
        "UPDATE KV_CONTADOR SET VALOR_CONTA = ? WHERE NOME_CONTA = ? AND VALOR_CONTA < ?"));
    raise.addBindValue(last);
    raise.addBindValue(kName);
    raise.addBindValue(last);
    return run(raise, error);
}

} // namespace zx::server
