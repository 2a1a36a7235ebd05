/*
 * Collects lines and rules into pages as they are added and writes the whole document in finish.
 * line and rule move m_y down from the top margin and open a new page through newPageIfNeeded when
 * the next item would pass the bottom margin. Text is converted to single bytes and escaped when
 * added, so finish only lays out objects, byte offsets and the cross-reference table.
 */
#include "PdfText.h"

namespace zx::server {

namespace {

// Windows-1252 above 0x7F: Latin-1 from 0xA0, the typographic marks in 0x80-0x9F.
char win1252(QChar c)
{
    const char16_t u = c.unicode();
    // Printable ASCII and the range 0xA0 to 0xFF keep their code as the byte; control characters
    // fall through to the table and end as '?'.
    if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    static const char16_t high[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019,
        0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,
        0x017E, 0x0178 };
    // The zero test keeps a NUL character from matching a zero entry; a match at index i gives the
    // byte 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (high[i] && high[i] == u)
            return char(0x80 + i);
    return '?';
}

QByteArray escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char b = win1252(c);
        // Parentheses and backslashes get a backslash before them, as a PDF literal string between
        // ( and ) requires.
        if (b == '(' || b == ')' || b == '\\')
            out += '\\';
        out += b;
    }
    return out;
}

const char *fontName(PdfText::Font f)
{
    switch (f) {
    case PdfText::Font::Title:
    case PdfText::Font::Bold:
        // Title and Bold share Helvetica-Bold (F1) and differ only in size.
        return "F1";
    case PdfText::Font::Mono:
        return "F2";
    case PdfText::Font::MonoBold:
        return "F3";
    }
    return "F2";
}

} // namespace

double PdfText::size(Font f)
{
    return f == Font::Title ? 15 : f == Font::Bold ? 10.5 : 8.5;
}

void PdfText::newPageIfNeeded(double height)
{
    if (m_pages.isEmpty() || m_y - height < kMargin) {
        m_pages.append(QList<Item>());
        m_y = kHeight - kMargin;
    }
}

void PdfText::line(const QString &text, Font font)
{
    // Line height is 1.35 times the font size: 8.5 pt Mono takes 11.475 pt, a 15 pt Title 20.25
    // pt.
    const double h = size(font) * 1.35;
    newPageIfNeeded(h);
    m_y -= h;
    m_pages.last().append({ m_y, font, escaped(text) });
}

void PdfText::gap(double points)
{
    // No page check: if the gap takes m_y below the margin, the next line or rule opens the new
    // page.
    m_y -= points;
}

void PdfText::rule()
{
    newPageIfNeeded(4);
    m_y -= 3;
    m_pages.last().append({ m_y, Font::Mono, {}, true });
}

QByteArray PdfText::finish() const
{
    // finish is const, so an empty writer gets its single blank page in this copy.
    QList<QList<Item>> pages = m_pages;
    if (pages.isEmpty())
        pages.append(QList<Item>());
    // Objects: 1 catalog, 2 pages, 3-5 fonts, then a page and its content each.
    QList<QByteArray> objects;
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(6 + 2 * i) + " 0 R ";
    objects << "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count "
            + QByteArray::number(pages.size()) + " >>";
    for (const char *base : { "Helvetica-Bold", "Courier", "Courier-Bold" })
        objects << QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + base
                + " /Encoding /WinAnsiEncoding >>";
    for (int i = 0; i < pages.size(); ++i) {
        QByteArray content;
        for (const Item &it : pages[i]) {
            if (it.rule) {
                content += QByteArray::number(kMargin) + ' ' + QByteArray::number(it.y, 'f', 2)
                    + " m " + QByteArray::number(kWidth - kMargin) + ' '
                    + QByteArray::number(it.y, 'f', 2) + " l 0.5 w S\n";
                continue;
            }
            content += "BT /" + QByteArray(fontName(it.font)) + ' '
                + QByteArray::number(size(it.font)) + " Tf " + QByteArray::number(kMargin) + ' '
                + QByteArray::number(it.y, 'f', 2) + " Td (" + it.text + ") Tj ET\n";
        }
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(kWidth)
                + ' ' + QByteArray::number(kHeight)
                + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >> >> /Contents "
                + QByteArray::number(7 + 2 * i) + " 0 R >>";
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                + "endstream";
    }
    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is recorded for the cross-reference table, whose entries run
        // from 1 after the free entry 0.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace zx::server
