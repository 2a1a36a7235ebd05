#pragma once
// The second half of a list page: the rows of the grid through a column map into the
// report data file, and that file through a columnar layout into the preview (with
// "Salvar PDF" and "Salvar CSV"), a PDF file or the CSV export.
//
//   ListReport rel(layoutDescription, ReportColumnMap().column(0, As::Date) ...);
//   rel.setLabel("lblPeriodo", ...);
//   rel.imprime(query, grid);  // query -> rows -> rel.txt -> preview
#include "pagekit/ListQuery.h"
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"
#include "printing/Report.h"

#include <QHash>

namespace zx {

class ListReport {
public:
    ListReport(ColumnarLayout layout, ReportColumnMap map,
        QString dataPath = ReportDataFile::defaultPath());

    const ColumnarLayout &layout() const { return m_layout; }
    QString dataPath() const { return m_dataPath; }
    void setLabel(const QString &name, const QString &text) { m_labels.insert(name, text); }
    // Shows or hides the layout's elements of that name (a term or receipt block).
    void setVisible(const QString &name, bool visible) { m_visible.insert(name, visible); }

    // Replaces the report data file with the grid's rows; false with the message shown
    // when it could not be written.
    bool writeData(const protocol::GridModel &grid);
    // The records the layout reads back from the data file.
    QList<ReportData::Record> records() const;
    // The layout pointed at the data file, with the labels set.
    Report report() const;

    bool savePdf(const QString &path) const;
    bool saveCsv(const QString &path, QString *errorString = nullptr) const;
    QByteArray csv() const;
    // "Relatorio.csv" in the program folder: what the CSV export proposes.
    static QString csvPath();

    // The preview, maximised at 100 %, with the PDF and CSV exports.
    int preview() const;

    // The whole path: the query fills the grid, the rows go to the data file and the
    // report to the preview. Gives the data file's path, or empty when nothing was
    // printed (the conventions have said why).
    QString imprime(ListQuery &query, protocol::GridModel &grid, const ListConventions &c = {});

private:
    ColumnarLayout m_layout;
    ReportLayout m_built;
    ReportColumnMap m_map;
    QString m_dataPath;
    QHash<QString, QString> m_labels;
    QHash<QString, bool> m_visible;
};

} // namespace zx
