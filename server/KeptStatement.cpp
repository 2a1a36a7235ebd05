/*
 * Runs one SQL statement per object. On connections registered with keepFor, its prepared form is
 * cached per thread under the connection name and SQL text. When sqliteHandle yields a raw handle,
 * the statement is prepared and stepped through the sqlite3 API, with binding that mirrors the Qt
 * driver; otherwise a QSqlQuery is prepared and executed. The constructor binds and runs at once,
 * next and value walk the result, and the destructor resets the statement so that the cached copy
 * can be reused. forget drops a connection's registration and every statement cached for it.
 */
#include "KeptStatement.h"

#include "SqliteHandle.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <memory>
#include <sqlite3.h>

namespace zx::server {

// A kept statement: on SQLite the sqlite3 statement itself, stepped here (the Qt driver
// copies every row into a record of its own, which cost as much as the step); on any
// other store a prepared query.
struct KeptStatement::Prepared {
    // query is set only when there is no raw SQLite handle; otherwise stmt is used.
    std::unique_ptr<QSqlQuery> query;
    sqlite3 *handle = nullptr;
    sqlite3_stmt *stmt = nullptr;
    // sqlite3_finalize does nothing on a null statement, which is the case for query-backed
    // entries.
    ~Prepared() { sqlite3_finalize(stmt); }
};

namespace {

using Kept = QHash<QString, std::shared_ptr<KeptStatement::Prepared>>;

Kept &kept()
{
    // Each thread has its own cache and its own keeping set, so statements are never shared across
    // threads.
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
    // The separator character lets forget find all of a connection's entries by prefix.
    return connection + QChar(0x1F) + sql;
}

// Null as the Qt driver takes it: a null variant, string or byte array, an invalid date.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

// Binds as the Qt driver does, so that a value is stored the same either way.
int bind(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    // Null is checked first, so an invalid date binds NULL rather than empty text.
    if (isNullValue(v))
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // Booleans and these integer types bind as 64-bit integers, e.g. true as 1.
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    default: {
        // Date-times and times become text with milliseconds; every other type binds as its
        // toString() text.
        const QString s = v.typeId() == QMetaType::QDateTime
            ? v.toDateTime().toString(Qt::ISODateWithMs)
            : v.typeId() == QMetaType::QTime ? v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))
                                             : v.toString();
        // The length is in bytes of UTF-16, hence size times sizeof(QChar); SQLITE_TRANSIENT makes
        // SQLite copy the text before the temporary string is destroyed.
        return sqlite3_bind_text16(
            stmt, index, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

KeptStatement::KeptStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    // Only connections that say when they go (the store's) keep statements; any other
    // gets a statement for this run alone.
    const bool keep = isKeeping(db.connectionName());
    const QString key = keep ? keyOf(db.connectionName(), sql) : QString();
    // On a cache hit nothing is prepared; runSqlite resets the statement before binding again.
    std::shared_ptr<Prepared> p = keep ? kept().value(key) : nullptr;
    if (!p) {
        p = std::make_shared<Prepared>();
        // Connections that do not keep statements never take the direct SQLite path and always run
        // through QSqlQuery.
        p->handle = keep ? sqliteHandle(db) : nullptr;
        if (p->handle) {
            if (sqlite3_prepare16_v3(p->handle, sql.utf16(), int(sql.size() * sizeof(QChar)),
                    SQLITE_PREPARE_PERSISTENT, &p->stmt, nullptr)
                != SQLITE_OK) {
                qWarning("zentrix-server: %s", sqlite3_errmsg(p->handle));
                // A failed prepare caches nothing, so the next construction with this SQL tries to
                // prepare again.
                return;
            }
        } else {
            p->query = std::make_unique<QSqlQuery>(db);
            if (!p->query->prepare(sql)) {
                qWarning("zentrix-server: %s", qPrintable(p->query->lastError().text()));
                return;
            }
        }
        if (keep)
            kept().insert(key, p);
    }
    // m_hold shares ownership, so forget() dropping the cache entry does not destroy a statement
    // that is still in use.
    m_hold = p;
    if (p->stmt) {
        // The first step runs here in the constructor, so an UPDATE is already done when
        // numRowsAffected is asked, and a SELECT's first row is already waiting.
        m_ok = runSqlite(values);
        return;
    }
    m_query = p->query.get();
    for (int i = 0; i < values.size(); ++i)
        m_query->bindValue(i, values.at(i));
    m_ok = m_query->exec();
    if (!m_ok)
        qWarning("zentrix-server: %s", qPrintable(m_query->lastError().text()));
}

KeptStatement::~KeptStatement()
{
    // Resetting or finishing ends this run, so the next KeptStatement with the same SQL can reuse
    // the cached statement.
    if (m_query)
        m_query->finish();
    else if (m_hold && m_hold->stmt)
        sqlite3_reset(m_hold->stmt);
}

bool KeptStatement::runSqlite(const QVariantList &values)
{
    sqlite3_stmt *stmt = m_hold->stmt;
    // The reset comes first because a cached statement may still hold the state of its last run.
    sqlite3_reset(stmt);
    // A count mismatch is refused because SQLite would otherwise run with the missing parameters
    // as NULL.
    if (sqlite3_bind_parameter_count(stmt) != values.size()) {
        qWarning("zentrix-server: parameter count mismatch");
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (bind(stmt, i + 1, values.at(i)) != SQLITE_OK) {
            qWarning("zentrix-server: %s", sqlite3_errmsg(m_hold->handle));
            return false;
        }
    }
    return step();
}

bool KeptStatement::step()
{
    const int rc = sqlite3_step(m_hold->stmt);
    if (rc == SQLITE_ROW) {
        // The row is marked Waiting, not Current, so the first next() returns it without stepping
        // again.
        m_row = Row::Waiting;
        return true;
    }
    m_row = Row::None;
    // DONE without a row counts as success, as for an UPDATE or an empty SELECT.
    if (rc == SQLITE_DONE)
        return true;
    qWarning("zentrix-server: %s", sqlite3_errmsg(m_hold->handle));
    sqlite3_reset(m_hold->stmt);
    return false;
}

bool KeptStatement::next()
{
    if (!m_ok)
        return false;
    if (m_query)
        return m_query->next();
    // Steps only past a row already handed out. For a two-row SELECT: construction leaves Waiting;
    // next gives Current (row 1); the next call steps to Waiting and gives Current (row 2); the
    // third steps to DONE and returns false.
    if (m_row == Row::Current)
        m_ok = step();
    if (m_row != Row::Waiting)
        return false;
    m_row = Row::Current;
    return true;
}

QVariant KeptStatement::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    sqlite3_stmt *stmt = m_hold ? m_hold->stmt : nullptr;
    // Without a current row the answer is an invalid QVariant, so value() before next() or after
    // the last row gives nothing.
    if (!stmt || m_row != Row::Current || column < 0 || column >= sqlite3_column_count(stmt))
        return {};
    return sqliteColumn(stmt, column, QVariant());
}

int KeptStatement::numRowsAffected() const
{
    if (!m_ok)
        return -1;
    // sqlite3_changes reports the last change made on the handle, which is this statement's only
    // if nothing else ran on that connection since.
    return m_query ? m_query->numRowsAffected() : sqlite3_changes(m_hold->handle);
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
    // Removing the name first means later statements on that connection name are no longer cached.
    keeping().remove(connectionName);
    const QString prefix = connectionName + QChar(0x1F);
    Kept &k = kept();
    // erase returns the following iterator, so the loop advances whether or not it erased.
    for (auto it = k.begin(); it != k.end();)
        it = it.key().startsWith(prefix) ? k.erase(it) : std::next(it);
}

} // namespace zx::server
