/*
 * Turns a WebReport into its two download bodies: reportCsv writes the title, the about lines and
 * each table as semicolon-separated CRLF lines, and reportPdf lays the same parts out on PdfText
 * in fixed-width columns. Both walk the tables in order and add a footer only when it has cells.
 */
#include "WebDownloads.h"

#include "PdfText.h"

namespace zx::server {

namespace {

// Example: "=SUM(A1)" becomes "'=SUM(A1)" and "-x" becomes "'-x", but "-5" stays as it is so
// negative amounts remain numbers. The quote is added before the quoting step below.
QString csvField(QString v)
{
    // A leading formula sign would be run by the spreadsheet program.
    if (!v.isEmpty() && QStringLiteral("=+-@").contains(v.front())
        && !(v.size() > 1 && v.front() == u'-' && v.at(1).isDigit()))
        v.prepend(u'\'');
    // Fields holding the separator, a quote or a line break are wrapped in quotes with inner
    // quotes doubled: he said "hi" becomes "he said ""hi""".
    if (v.contains(u';') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r'))
        return u'"' + v.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return v;
}

QString csvLine(const QStringList &cells)
{
    QStringList out;
    for (const QString &c : cells)
        out << csvField(c);
    return out.join(u';') + QStringLiteral("\r\n");
}

// Amounts without the thousands point, which a spreadsheet would read as a decimal one.
QStringList plainNumbers(QStringList cells, const QList<bool> &numeric)
{
    // A column counts as numeric only where `numeric` has a true entry; a shorter flag list leaves
    // the later columns untouched.
    for (int i = 0; i < cells.size(); ++i)
        if (numeric.value(i))
            cells[i].remove(u'.');
    return cells;
}

constexpr int kMaxColumn = 50;

QString cell(const QString &v, int width, bool right)
{
    // A longer value keeps width - 1 characters plus one marker character: "abcdefgh" at width 5
    // gives "abcd" and the marker, five in all.
    const QString cut = v.size() > width ? v.left(width - 1) + QChar(0x2026) : v;
    return right ? cut.rightJustified(width) : cut.leftJustified(width);
}

QString pdfRow(const QStringList &cells, const QList<int> &widths, const QList<bool> &numeric)
{
    QStringList out;
    for (int i = 0; i < widths.size(); ++i)
        out << cell(cells.value(i), widths[i], numeric.value(i));
    return out.join(QStringLiteral("  "));
}

} // namespace

QByteArray reportCsv(const WebReport &report)
{
    QString text = csvLine({ report.title });
    for (const QString &a : report.about)
        text += csvLine({ a });
    for (const WebTable &t : report.tables) {
        text += QStringLiteral("\r\n") + csvLine({ t.caption }) + csvLine(t.headers);
        for (const QStringList &r : t.rows)
            text += csvLine(plainNumbers(r, t.numeric));
        if (!t.footer.isEmpty())
            text += csvLine(plainNumbers(t.footer, t.numeric));
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}

QByteArray reportPdf(const WebReport &report)
{
    PdfText pdf;
    pdf.line(report.title, PdfText::Font::Title);
    pdf.gap(4);
    for (const QString &a : report.about)
        pdf.line(a, PdfText::Font::Mono);
    for (const WebTable &t : report.tables) {
        pdf.gap(10);
        pdf.line(t.caption, PdfText::Font::Bold);
        QList<int> widths;
        // Each column is as wide as its longest header, row or footer text, capped at kMaxColumn;
        // columns come from the headers only, so extra row cells are never printed.
        for (int i = 0; i < t.headers.size(); ++i) {
            qsizetype w = t.headers[i].size();
            for (const QStringList &r : t.rows)
                w = qMax(w, r.value(i).size());
            w = qMax(w, t.footer.value(i).size());
            widths << int(qMin<qsizetype>(w, kMaxColumn));
        }
        pdf.line(pdfRow(t.headers, widths, t.numeric), PdfText::Font::MonoBold);
        pdf.rule();
        if (t.rows.isEmpty())
            pdf.line(t.empty);
        for (const QStringList &r : t.rows)
            pdf.line(pdfRow(r, widths, t.numeric));
        if (!t.footer.isEmpty()) {
            pdf.rule();
            pdf.line(pdfRow(t.footer, widths, t.numeric), PdfText::Font::MonoBold);
        }
    }
    return pdf.finish();
}

} // namespace zx::server
