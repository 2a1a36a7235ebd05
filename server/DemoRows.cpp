/*
 * Inserts one demo row by table and column names taken from the server schema, converting each
 * clear-text value to its column's stored form.
 */
#include "DemoRows.h"

#include "ServerSchema.h"
#include "SqlTranslator.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zx::server {

bool insertDemoRow(QSqlDatabase &db, const QString &table, const DemoValues &values, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const TableDef *def = ServerSchema::table(table);
    if (!def)
        return fail(table + QStringLiteral(": no such table"));
    QStringList cols, marks;
    QVariantList binds;
    for (const auto &[col, value] : values) {
        const ColumnDef *c = def->column(col);
        if (!c)
            return fail(table + u'.' + col + QStringLiteral(": no such column"));
        // The schema's own column name is written, so the caller's spelling only has to be
        // resolved by def->column.
        cols << c->name;
        marks << QStringLiteral("?");
        // A null QString becomes SQL NULL; every other value passes through storedValue with the
        // column's kind.
        binds << (value.isNull() ? QVariant() : storedValue(c->kind, value));
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(def->name, cols.join(u','), marks.join(u',')));
    // Values are bound by position, in the same order as cols.
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        return fail(table + QStringLiteral(": ") + q.lastError().text());
    return true;
}

QString demoDate(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace zx::server
