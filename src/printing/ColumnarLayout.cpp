/*
 * Turns a ColumnarLayout description into a banded ReportLayout. widths() splits the page among
 * the columns. build() turns those widths into each column's left edge and emits the bands in
 * print order: page header, optional group header, detail, optional group footer and summary.
 * Every column cell goes through the padded cell() helper, and fieldOf() supplies the number or
 * text default for alignment.
 */
#include "printing/ColumnarLayout.h"

#include "printing/LayoutElements.h"

namespace zx {

namespace {

constexpr qreal kRow = 4.5; // detail row
constexpr qreal kLine = 5; // header and summary lines
constexpr qreal kCorner = 55; // page x of y and print date, top right
constexpr qreal kPad = 1.5; // inside a column on either side, so neighbours never touch

// The part of a column a cell's text takes.
QRectF cell(qreal x, qreal width, qreal y, qreal height)
{
    // The width never drops below 1 mm, so a very narrow column still gets a cell; x 20 and width
    // 30 give a cell at 21.5, 27 mm wide.
    return QRectF(x + kPad, y, std::max<qreal>(1, width - 2 * kPad), height);
}

} // namespace

const ReportField *ColumnarLayout::fieldOf(const QString &name) const
{
    // The first field of that name wins; null when the pipeline has none, which alignOf treats as
    // a text field.
    for (const ReportField &f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

QList<qreal> ColumnarLayout::widths() const
{
    // Keeps 6.35 mm off each side; A4's 210 mm leaves 197.3 mm to share.
    const qreal page = paperMm.width() - 2 * 6.35;
    qreal fixed = 0;
    int shared = 0;
    for (const ColumnarColumn &c : columns) {
        fixed += c.width;
        // A column of width 0 adds nothing to fixed and counts as one sharer.
        shared += c.width <= 0 ? 1 : 0;
    }
    // Page 197.3, fixed 97.3 and two sharers give 50 mm each; a sharer gets at least 10 mm even
    // when fixed columns fill the page.
    const qreal each = shared > 0 ? std::max<qreal>(10, (page - fixed) / shared) : 0;
    QList<qreal> out;
    for (const ColumnarColumn &c : columns)
        out.append(c.width > 0 ? c.width : each);
    return out;
}

ReportLayout ColumnarLayout::build() const
{
    using namespace layout;
    ReportLayout l;
    l.name = name;
    l.paperMm = paperMm;
    l.hasPipeline = true;
    l.pipeline.name = pipeline;
    l.pipeline.fields = fields;
    // The band width here comes from the layout's own margins.
    const qreal page = paperMm.width() - l.marginsMm.left() - l.marginsMm.right();

    const QList<qreal> w = widths();
    QList<qreal> x;
    qreal at = 0;
    // Left edges accumulate from 0: widths 30, 50, 40 give x 0, 30, 80, relative to the band,
    // which Report shifts by the left margin when placing.
    for (qreal cw : w) {
        x.append(at);
        at += cw;
    }
    auto alignOf = [&](const ColumnarColumn &c) -> Qt::Alignment {
        // An explicit alignment always wins over the field type.
        if (c.align)
            return c.align;
        const ReportField *f = fieldOf(c.field);
        return (f && f->number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    };
    // Column index of a field, -1 when no column shows it.
    auto columnOf = [&](const QString &f) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).field == f)
                return i;
        return -1;
    };
    // A caption before the first total column (40 mm when no column leaves room).
    auto captionRect = [&](const QStringList &sums, qreal y) {
        // Starts at the full page width and shrinks to the leftmost column that shows one of the
        // sums.
        qreal end = page;
        for (const QString &s : sums)
            if (const int c = columnOf(s); c >= 0)
                end = std::min(end, x.at(c));
        // A first total column at x 60 gives a 59 mm caption; the cap is 80 mm, and an edge under
        // 20 mm falls back to 40 mm.
        return QRectF(0, y, end >= 20 ? std::min<qreal>(end - 1, 80) : 40, kLine);
    };
    auto sumsRow = [&](const QString &caption, const QStringList &sums, qreal y) {
        QList<ReportElement> out;
        // An empty caption is left out, but its totals still print; sums with no column are
        // skipped.
        if (!caption.isEmpty())
            out << text(caption, captionRect(sums, y), 8, true);
        for (const QString &s : sums)
            if (const int c = columnOf(s); c >= 0)
                out << aligned(total(s, cell(x.at(c), w.at(c), y, kLine)), alignOf(columns.at(c)));
        return out;
    };

    // Page header: title, labels, page x of y and date at the corner, column titles.
    ReportBand header;
    header.kind = ReportBand::PageHeader;
    // The title spans the whole width, centred; the page and date corner items overlap its right
    // end.
    header.elements << aligned(titleLabel.isEmpty()
                                   ? text(title, QRectF(0, 0, page, 8), 12, true)
                                   : label(titleLabel, title, QRectF(0, 0, page, 8), 12, true),
        Qt::AlignCenter);
    if (pageOfPages)
        header.elements << layout::pageOfPages(QRectF(page - kCorner, 0, kCorner, 4));
    if (printDate)
        header.elements << layout::printDate(QRectF(page - kCorner, 4, kCorner, 4));
    // Labels start at 9 mm, below the 8 mm title line, one 5 mm line each.
    qreal y = 9;
    for (const ColumnarLabel &lb : labels) {
        header.elements << label(lb.name, lb.designText, QRectF(0, y, page, kLine), 9);
        y += kLine;
    }
    y += 1;
    for (int i = 0; i < columns.size(); ++i)
        header.elements << aligned(
            text(columns.at(i).caption, cell(x.at(i), w.at(i), y, kLine), 8, true),
            alignOf(columns.at(i)));
    // A half-millimetre rule just under the column titles; the band ends 1 mm below it.
    header.elements << line(QRectF(0, y + kLine + 0.5, page, 0.5));
    header.height = y + kLine + 1.5;
    l.bands << header;

    if (!groupField.isEmpty()) {
        // Only one group level is ever produced.
        l.groups = { groupField };
        ReportBand gh;
        gh.kind = ReportBand::GroupHeader;
        gh.height = kLine + 1.5;
        qreal gx = 0;
        if (!groupCaption.isEmpty()) {
            gh.elements << text(groupCaption, QRectF(0, 1, 20, kLine), 8, true);
            gx = 20;
        }
        // Group fields share what the 20 mm caption leaves equally, each 1 mm short of its slot.
        const qreal gw = groupFields.isEmpty() ? 0 : (page - gx) / groupFields.size();
        for (const QString &f : groupFields) {
            gh.elements << field(f, QRectF(gx, 1, gw - 1, kLine), 8, true);
            gx += gw;
        }
        l.bands << gh;
    }

    ReportBand detail;
    detail.kind = ReportBand::Detail;
    detail.height = kRow;
    // Detail cells sit at y 0 in a 4.5 mm row, aligned like their column titles.
    for (int i = 0; i < columns.size(); ++i)
        detail.elements << aligned(
            field(columns.at(i).field, cell(x.at(i), w.at(i), 0, kRow)), alignOf(columns.at(i)));
    l.bands << detail;

    if (!groupField.isEmpty()) {
        ReportBand gf;
        gf.kind = ReportBand::GroupFooter;
        gf.height = kLine + 2;
        // The group footer sums the same fields as the summary, under the same columns.
        gf.elements << line(QRectF(0, 0.5, page, 0.5)) << sumsRow(groupFooterCaption, totals, 1);
        l.bands << gf;
    }

    ReportBand summary;
    summary.kind = ReportBand::Summary;
    summary.elements << line(QRectF(0, 0.5, page, 0.5));
    qreal sy = 1.5;
    // The totals line appears when either a caption or a sum is asked for.
    if (!totalCaption.isEmpty() || !totals.isEmpty()) {
        summary.elements << sumsRow(totalCaption, totals, sy);
        sy += kLine;
    }
    if (!countCaption.isEmpty() || !countField.isEmpty()) {
        summary.elements << text(countCaption, QRectF(0, sy, 20, kLine), 8, true)
                         << count(countField, QRectF(20, sy, 30, kLine));
        sy += kLine;
    }
    if (!summaryBlock.isEmpty()) {
        sy += 2;
        // Copied by value, so the description's own rectangles stay untouched while each is moved
        // 2 mm below the lines above.
        for (ReportElement e : summaryBlock) {
            e.rect.translate(0, sy);
            summary.elements << e;
        }
        sy += summaryBlockHeight;
    }
    // Ends 1 mm below the last line or block.
    summary.height = sy + 1;
    l.bands << summary;
    return l;
}

} // namespace zx
