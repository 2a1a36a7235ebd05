/*
 * Parses a request text into its first record-list row and reads that row's fields by name,
 * trimmed.
 */
#include "RequestRow.h"

namespace zx::server {

QString RequestRow::operator[](const char *name) const
{
    return protocol::vlrRegByName(row, QLatin1String(name)).trimmed();
}

RequestRow RequestRow::parse(const QString &text)
{
    protocol::TblTemp rows;
    RequestRow r;
    if (protocol::setTblTempXMLSt(text, rows) && !rows.isEmpty()) {
        r.row = rows.first();
        r.ok = true;
    }
    return r;
}

} // namespace zx::server
