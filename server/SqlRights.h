#pragma once
// What SQL over the service may read and write: the table and column pairs the
// stations' own statements use (tests/server/sql_fixture.txt holds them all; a new
// statement adds its pairs here). Password digests and permission values are never
// readable. Some writes belong to the network's staff (the console's): logins and
// their passwords, an institution's status and contract, a merchant's instalments,
// grace periods before automatic blocking, a merchant's integration code, new companies,
// an employee's name in every institution.
#include <QString>
#include <QStringList>

namespace zx::server {

class SqlRights {
public:
    static bool mayRead(const QString &table, const QString &column);
    static bool mayWrite(const QString &table, const QString &column);
    static bool staffOnly(const QString &table, const QString &column);
    // Tables whose new rows only the staff add.
    static bool staffOnlyInsert(const QString &table);
    // The readable columns of a table in the schema's order ("*" expands to them).
    static QStringList readableColumns(const QString &table);
};

} // namespace zx::server
