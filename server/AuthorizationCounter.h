#pragma once
// Authorization numbers come from one counter row (KV_CONTADOR), not from the highest
// sale stored: taking the next number is one indexed update, and on PostgreSQL the row
// lock it takes hands the numbers out one by one however many servers authorize.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zx::server {

class AuthorizationCounter {
public:
    // Inside the caller's write transaction: the next number (the row stays locked
    // until the transaction ends, so take it as late as possible). Nothing on failure.
    static std::optional<qint64> next(const QSqlDatabase &db);
    // Creates the counter row when missing and raises it to the highest sale number
    // stored (a database of an older server, sales written by a seed). Safe to run
    // from several servers at once.
    static bool sync(const QSqlDatabase &db, QString *error = nullptr);
    // Numbers start after this one.
    static constexpr qint64 kFirstAfter = 1000;
};

} // namespace zx::server
