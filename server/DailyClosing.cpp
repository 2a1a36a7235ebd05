/*
 * Writes the daily closing rows into KV_FECHDIARIO. run works out the days to close, from the day
 * after the last closed one up to yesterday, bounded by kMaxCatchUpDays, and calls closeDay for
 * each of them. closeDay sums the day's authorized sales per merchant, deletes the day's previous
 * rows and inserts fresh ones plus a total row, all inside one WriteTransaction.
 */
#include "DailyClosing.h"

#include "WriteTransaction.h"
#include "common/core/Money.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

// Logs the driver's error text so that failures show up in the server log; the caller gets only
// the success flag.
bool exec(QSqlQuery &q)
{
    if (q.exec())
        return true;
    qWarning("zentrix-server: daily closing: %s", qPrintable(q.lastError().text()));
    return false;
}

} // namespace

QDate DailyClosing::lastClosed() const
{
    QSqlQuery q(m_db);
    // max over an empty table gives NULL, which parses to an invalid QDate, and run reads that as
    // no day closed yet.
    if (!q.exec(QStringLiteral("SELECT max(DATA_FECHA) FROM KV_FECHDIARIO")) || !q.next())
        return {};
    return QDate::fromString(q.value(0).toString(), Qt::ISODate);
}

int DailyClosing::closeDay(const QDate &day) const
{
    WriteTransaction tx(m_db);
    if (!tx.ok())
        return -1;
    auto fail = [] { return -1; };
    const QString iso = day.toString(Qt::ISODate);
    QSqlQuery sums(m_db);
    sums.prepare(QStringLiteral(
        "SELECT V.FORNE_VENDA, count(*), sum(V.VALOR_VENDA), coalesce(F.PERCE_FORNE, '0') "
        "FROM KV_VENDA V LEFT JOIN KV_FORNECEDOR F ON F.CNPJ_FORNE = V.FORNE_VENDA "
        "WHERE V.DATA_VENDA = ? AND V.SITUA_VENDA = 'A' GROUP BY V.FORNE_VENDA, F.PERCE_FORNE"));
    sums.addBindValue(iso);
    QSqlQuery del(m_db);
    del.prepare(QStringLiteral("DELETE FROM KV_FECHDIARIO WHERE DATA_FECHA = ?"));
    del.addBindValue(iso);
    // Both queries run before any insert: the sums are read and the day's old rows are removed,
    // the total row included. Rerunning a day therefore replaces its rows instead of adding to
    // them.
    if (!exec(sums) || !exec(del))
        return fail();
    // All rows of this day's closing share one timestamp taken from the injected clock.
    const QString now = m_clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    auto insert = [&](const QString &merchant, int count, qint64 gross, qint64 fee) {
        QSqlQuery ins(m_db);
        ins.prepare(QStringLiteral(
            "INSERT INTO KV_FECHDIARIO (DATA_FECHA, CNPJ_FORNE, QTDE_VENDA, VALOR_BRUTO, "
            "VALOR_TAXA, VALOR_LIQUI, DTHOR_FECHA) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        ins.addBindValue(iso);
        ins.addBindValue(merchant);
        ins.addBindValue(count);
        ins.addBindValue(gross);
        ins.addBindValue(fee);
        ins.addBindValue(gross - fee);
        ins.addBindValue(now);
        return exec(ins);
    };
    int rows = 0;
    int count = 0;
    qint64 gross = 0, fee = 0;
    while (sums.next()) {
        // g is the merchant's gross for the day, in cents. For example, 12345 cents at 4% gives
        // (49380 + 50) / 100 = 494 cents.
        const qint64 g = sums.value(2).toLongLong();
        // The fee in whole cents, half a cent up, as the merchant's statement shows it.
        const qint64 f = (g * sums.value(3).toString().trimmed().toInt() + 50) / 100;
        if (!insert(sums.value(0).toString(), sums.value(1).toInt(), g, f))
            return fail();
        // The total row sums the merchant rows' already rounded fees, so it agrees exactly with
        // them.
        count += sums.value(1).toInt();
        gross += g;
        fee += f;
        ++rows;
    }
    // The day's total under an empty CNPJ: it also marks a day without sales as closed.
    if (!insert(QStringLiteral(""), count, gross, fee))
        return fail();
    if (!tx.commit())
        return fail();
    // Only merchant rows are counted; the total row is left out.
    return rows;
}

DailyClosingRun DailyClosing::run() const
{
    DailyClosingRun r;
    // The last day to close is always yesterday by the clock, never today.
    r.to = m_clock().date().addDays(-1);
    const QDate last = lastClosed();
    // oldest limits catch-up to kMaxCatchUpDays days ending yesterday. With the last closing 40
    // days ago, 31 days are closed.
    const QDate oldest = r.to.addDays(-(kMaxCatchUpDays - 1));
    // Yesterday is closed again on every run: sales reversed since still count.
    r.from = !last.isValid() ? r.to : std::max(oldest, std::min(last.addDays(1), r.to));
    r.ok = true;
    for (QDate d = r.from; d <= r.to; d = d.addDays(1)) {
        // The loop stops at the first failing day. Days closed before it were committed by their
        // own closeDay call, and rows counts only them.
        const int n = closeDay(d);
        if (n < 0) {
            r.ok = false;
            break;
        }
        r.rows += n;
    }
    return r;
}

} // namespace zx::server
