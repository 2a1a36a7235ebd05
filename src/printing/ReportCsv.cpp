/*
 * Turns a columnar layout and its records into semicolon-separated rows, encoded through
 * cp1252::encode with CR LF line ends. bytes resolves each column to a field position once, writes
 * the caption row, then one row per record. Text fields go through inert and then cell. Number
 * fields go through Report::formatAmount without either. save hands the bytes to a QSaveFile, so
 * the target file is replaced only when commit succeeds.
 */
#include "printing/ReportCsv.h"

#include "common/core/Cp1252.h"
#include "common/core/Money.h"
#include "printing/Report.h"

#include <QSaveFile>

namespace zx {

// Quoting doubles inner quotes and wraps the whole text, e.g. a;b"c becomes "a;b""c". Texts
// without any of the four characters come back unchanged.
QString ReportCsv::cell(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\""))
        + QLatin1Char('"');
}

// "-12,50" stays as it is when Money::parse accepts it. "-abc" or "=1+1" gets the apostrophe,
// becoming "'-abc" and "'=1+1". An empty text is returned unchanged.
QString ReportCsv::inert(const QString &text)
{
    // Names and texts come from other people's typing: one that starts like a formula
    // would run as one in the spreadsheet program.
    if (!text.isEmpty() && QStringView(u"=+@-\t\r").contains(text.front())
        && !(text.front() == QLatin1Char('-') && Money::parse(text)))
        return QLatin1Char('\'') + text;
    return text;
}

QByteArray ReportCsv::bytes(const ColumnarLayout &layout, const QList<ReportData::Record> &records)
{
    QList<int> index;
    QStringList head;
    for (const ColumnarColumn &c : layout.columns) {
        // Stays -1 when no field has the column's name. Without a break, the last field with that
        // name wins.
        int at = -1;
        for (int i = 0; i < layout.fields.size(); ++i)
            if (layout.fields.at(i).name == c.field)
                at = i;
        index.append(at);
        head.append(cell(c.caption));
    }
    QByteArray out = cp1252::encode(head.join(QLatin1Char(';'))) + "\r\n";
    for (const ReportData::Record &r : records) {
        QStringList line;
        for (int at : index) {
            // An unknown field or a record shorter than the field list gives an empty cell, so
            // every row keeps one cell per column.
            if (at < 0 || at >= r.size()) {
                line.append(QString());
                continue;
            }
            line.append(layout.fields.at(at).number ? Report::formatAmount(r.at(at).number)
                                                    : cell(inert(r.at(at).text)));
        }
        out += cp1252::encode(line.join(QLatin1Char(';'))) + "\r\n";
    }
    return out;
}

bool ReportCsv::save(const QString &path, const ColumnarLayout &layout,
    const QList<ReportData::Record> &records, QString *errorString)
{
    QSaveFile file(path);
    // The error text comes from the same QSaveFile, whichever of open, write or commit failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes(layout, records)) < 0
        || !file.commit()) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    return true;
}

} // namespace zx
