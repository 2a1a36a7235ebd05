#pragma once
// How every demo seed file writes its rows: values in clear (amounts "1.234,56", dates
// "dd/mm/yyyy"), stored through the column kinds of the schema, so one seed reads the
// same on every store.
#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

using DemoValues = QList<QPair<QString, QString>>;

// A null value leaves the column empty. False with `error` set when the table or a
// column is unknown or the insert fails.
bool insertDemoRow(QSqlDatabase &db, const QString &table, const DemoValues &values, QString *error);

// dd/MM/yyyy, the clear form of a date in the demo values.
QString demoDate(const QDate &d);

} // namespace zx::server
