/*
 * While this object lives, an SQLite authorizer callback is installed on the connection's raw
 * handle. Each read and update that SQLite reports while preparing is checked against SqlRights.
 * Only the first reason for a denial is kept. Two flags about KV_FUNCIONARIO record whether it was
 * updated and whether its CNPJ_INSTI was read, and statementRefusal judges the whole statement
 * from them once it is prepared.
 */
#include "SqlAuthorizer.h"

#include "SqlRights.h"
#include "SqliteHandle.h"

#include <sqlite3.h>

namespace zx::server {

SqlAuthorizer::SqlAuthorizer(const QSqlDatabase &db, bool staff)
    : m_handle(sqliteHandle(db))
    , m_staff(staff)
{
    // When no handle is found, no callback is installed and no access is checked or denied.
    if (m_handle)
        sqlite3_set_authorizer(m_handle, &SqlAuthorizer::onAccess, this);
}

SqlAuthorizer::~SqlAuthorizer()
{
    // Removing the callback keeps later statements on the same connection out of these checks.
    if (m_handle)
        sqlite3_set_authorizer(m_handle, nullptr, nullptr);
}

int SqlAuthorizer::onAccess(
    void *self, int action, const char *a, const char *b, const char *, const char *)
{
    // `self` is the `this` that was passed when the callback was installed.
    auto *me = static_cast<SqlAuthorizer *>(self);
    const QString table = QString::fromUtf8(a);
    const QString column = QString::fromUtf8(b);
    auto deny = [&](const QString &why) {
        // Every denial still returns SQLITE_DENY, but the message names only the first access that
        // was refused.
        if (me->m_refusal.isEmpty())
            me->m_refusal = why;
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_READ:
        if (table.compare(QLatin1String("KV_FUNCIONARIO"), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String("CNPJ_INSTI"), Qt::CaseInsensitive) == 0)
            me->m_readsInstitution = true;
        // A read without a column name is a table scan for count(*) and the like.
        if (column.isEmpty() || SqlRights::mayRead(table, column))
            return SQLITE_OK;
        return deny(QStringLiteral("Leitura não permitida: %1.%2").arg(table, column));
    case SQLITE_UPDATE:
        // The flag is set before the rights check, so an update that is then denied still counts.
        if (table.compare(QLatin1String("KV_FUNCIONARIO"), Qt::CaseInsensitive) == 0)
            me->m_updatesEmployees = true;
        if (!SqlRights::mayWrite(table, column))
            return deny(QStringLiteral("Alteração não permitida: %1.%2").arg(table, column));
        // The staff check runs only after mayWrite passes, so a staff-only column must also be
        // writable.
        if (SqlRights::staffOnly(table, column) && !me->m_staff)
            return deny(QStringLiteral("Alteração de %1.%2 somente com credenciais da equipe da "
                                       "rede")
                            .arg(table, column));
        return SQLITE_OK;
    case SQLITE_INSERT: // its columns are checked from the statement (no names here)
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return deny(QStringLiteral("Operação não permitida no SQL"));
    }
}

QString SqlAuthorizer::statementRefusal() const
{
    // The flags collect every callback made while the statement was prepared.
    return employeeUpdateRefusal(m_staff, m_updatesEmployees, m_readsInstitution);
}

QString SqlAuthorizer::employeeUpdateRefusal(bool staff, bool updatesEmployees, bool readsInstitution)
{
    // For example, a non-staff "UPDATE KV_FUNCIONARIO SET DESCR_FUNCI=? WHERE CPF_FUNCI=?" is
    // refused, while adding "AND CNPJ_INSTI=?" reads that column and lets it pass.
    if (!staff && updatesEmployees && !readsInstitution)
        return QStringLiteral("Alteração de KV_FUNCIONARIO sem a instituição (CNPJ_INSTI) somente com "
                              "credenciais da equipe da rede");
    return {};
}

} // namespace zx::server
