#pragma once
// Holds one statement of SQL over the service to the column rights (SqlRights) while
// SQLite prepares it: SQLite itself names every table and column the statement reads
// or updates (through aliases, joins, sub-selects and "*"), so nothing escapes a
// parser of ours. Installed for the lifetime of this object only, so the server's
// own rules (which read passwords to check them) are not affected.
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace zx::server {

class SqlAuthorizer {
public:
    // `staff`: the caller carried a staff web user's credentials.
    SqlAuthorizer(const QSqlDatabase &db, bool staff);
    ~SqlAuthorizer();
    SqlAuthorizer(const SqlAuthorizer &) = delete;
    SqlAuthorizer &operator=(const SqlAuthorizer &) = delete;

    // Why the statement was refused, empty when it was not.
    QString refusal() const { return m_refusal; }
    // Why the prepared statement as a whole is refused, empty when it is not: a change
    // of employees that does not name their institution reaches every institution's
    // copy of them (the console's name correction), which only the staff may do.
    QString statementRefusal() const;
    // A change to employees that does not name their institution (CNPJ_INSTI) reaches
    // every institution's: only the network's staff may send one.
    static QString employeeUpdateRefusal(bool staff, bool updatesEmployees, bool readsInstitution);

private:
    static int onAccess(
        void *self, int action, const char *a, const char *b, const char *db, const char *view);

    sqlite3 *m_handle = nullptr;
    bool m_staff = false;
    QString m_refusal;
    bool m_updatesEmployees = false;
    bool m_readsInstitution = false;
};

} // namespace zx::server
