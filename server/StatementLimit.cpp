#include "StatementLimit.h"

#include "SqliteHandle.h"

#include <QSqlQuery>
#include <sqlite3.h>

namespace zx::server {

namespace {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Virtual-machine steps between two looks at the clock: often enough to stop
// within milliseconds, rare enough to cost nothing measurable.
constexpr int kStepsPerCheck = 4000;

} // namespace

bool StatementLimit::install(const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QPSQL")) {
        m_postgres = db.connectionName();
        return true;
    }
    sqlite3 *handle = sqliteHandle(db);
    if (!handle)
        return false;
    sqlite3_progress_handler(handle, kStepsPerCheck, &StatementLimit::onProgress, this);
    return true;
}

void StatementLimit::arm(int ms)
{
    if (!m_postgres.isEmpty()) {
        // The same limit call after call: set once, kept by the connection.
        if (ms != m_postgresMs
            && QSqlQuery(QSqlDatabase::database(m_postgres, false))
                   .exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, ms))))
            m_postgresMs = ms;
        return;
    }
    m_deadlineNs = ms > 0 ? nowNs() + std::int64_t(ms) * 1000000 : 0;
}

void StatementLimit::disarm()
{
    m_deadlineNs = 0;
}

int StatementLimit::onProgress(void *self)
{
    auto *l = static_cast<StatementLimit *>(self);
    if (l->m_stopped)
        return 1;
    const std::int64_t d = l->m_deadlineNs;
    return d != 0 && nowNs() > d ? 1 : 0;
}

bool StatementLimit::isInterruption(const QSqlError &e)
{
    // 57014: PostgreSQL's query_canceled
    return e.nativeErrorCode() == QString::number(SQLITE_INTERRUPT)
        || e.nativeErrorCode() == QLatin1String("57014");
}

QString StatementLimit::message()
{
    return QStringLiteral("Consulta interrompida: excedeu o tempo limite do servidor. Refine "
                          "os filtros e tente novamente");
}

} // namespace zx::server
