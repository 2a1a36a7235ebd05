#pragma once
// A statement as the web shows and downloads it: a title, lines saying what it
// covers, and tables. The page, the CSV and the PDF are written from the same one.
#include <QList>
#include <QString>
#include <QStringList>

namespace zx::server {

struct WebTable {
    QString id; // the HTML table's id
    QString caption;
    QStringList headers;
    QList<bool> numeric; // per column: right-aligned
    QList<QStringList> rows;
    QStringList footer; // the totals row; empty: none
    QString empty = QStringLiteral("Nenhum registro foi retornado."); // shown without rows
};

struct WebReport {
    QString title;
    QStringList about; // "Estabelecimento: ...", "Período: ..."
    QList<WebTable> tables;
};

} // namespace zx::server
