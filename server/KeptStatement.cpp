#include "KeptStatement.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <memory>

namespace zx::server {

namespace {

using Kept = QHash<QString, std::shared_ptr<QSqlQuery>>;

Kept &kept()
{
    thread_local Kept statements;
    return statements;
}

QSet<QString> &keeping()
{
    thread_local QSet<QString> names;
    return names;
}

QString keyOf(const QString &connection, const QString &sql)
{
    return connection + QChar(0x1F) + sql;
}

} // namespace

KeptStatement::KeptStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    // Only connections that say when they go (the store's) keep statements; any other
    // gets a statement for this run alone.
    const bool keep = isKeeping(db.connectionName());
    const QString key = keep ? keyOf(db.connectionName(), sql) : QString();
    std::shared_ptr<QSqlQuery> q = keep ? kept().value(key) : nullptr;
    if (!q) {
        q = std::make_shared<QSqlQuery>(db);
        if (!q->prepare(sql)) {
            qWarning("zentrix-server: %s", qPrintable(q->lastError().text()));
            return;
        }
        if (keep)
            kept().insert(key, q);
    }
    m_hold = q;
    m_query = q.get();
    for (int i = 0; i < values.size(); ++i)
        m_query->bindValue(i, values.at(i));
    m_ok = m_query->exec();
    if (!m_ok)
        qWarning("zentrix-server: %s", qPrintable(m_query->lastError().text()));
}

KeptStatement::~KeptStatement()
{
    if (m_query)
        m_query->finish();
}

void KeptStatement::keepFor(const QString &connectionName)
{
    keeping().insert(connectionName);
}

bool KeptStatement::isKeeping(const QString &connectionName)
{
    return keeping().contains(connectionName);
}

void KeptStatement::forget(const QString &connectionName)
{
    keeping().remove(connectionName);
    const QString prefix = connectionName + QChar(0x1F);
    Kept &k = kept();
    for (auto it = k.begin(); it != k.end();)
        it = it.key().startsWith(prefix) ? k.erase(it) : std::next(it);
}

} // namespace zx::server
