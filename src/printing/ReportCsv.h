#pragma once
// The CSV export of a columnar report: the column titles, then one line per record
// with the texts the report shows (amounts as "1.234,56"), ";"-separated for the
// spreadsheet program of a Brazilian desktop, Windows-1252, CR LF.
#include "printing/ColumnarLayout.h"
#include "printing/ReportData.h"

#include <QByteArray>

namespace zx {

class ReportCsv {
public:
    static QByteArray bytes(const ColumnarLayout &layout, const QList<ReportData::Record> &records);
    // Writes and replaces the file; false with errorString when it could not.
    static bool save(const QString &path, const ColumnarLayout &layout,
        const QList<ReportData::Record> &records, QString *errorString = nullptr);
    // A cell as written: quoted when it holds ";", a quote or a line break.
    static QString cell(const QString &text);
    // A text cell that would start a formula ("=", "+", "@", "-" not of a number, a
    // tab) gets a leading apostrophe, so the spreadsheet shows it instead of running it.
    static QString inert(const QString &text);
};

} // namespace zx
