/*
 * Builds ReportElement values. element() fills every shared field, and each named builder only
 * fixes the kind and decides whether its string becomes the name or the text. Some then pass
 * through aligned() for right alignment. All work on copies, so aligned() can wrap any builder's
 * result.
 */
#include "printing/LayoutElements.h"

namespace zx::layout {

ReportElement element(ReportElement::Kind kind, const QString &name, const QString &text,
    const QRectF &rect, qreal size, bool bold, Qt::Alignment align)
{
    ReportElement e;
    e.kind = kind;
    e.name = name;
    e.text = text;
    e.rect = rect;
    e.font.size = size;
    e.font.bold = bold;
    e.align = align;
    return e;
}

ReportElement text(const QString &t, const QRectF &rect, qreal size, bool bold)
{
    // The name stays empty, so Report decides its visibility from the element's own flag only and
    // the writer cannot hide it.
    return element(ReportElement::Text, {}, t, rect, size, bold);
}

ReportElement field(const QString &name, const QRectF &rect, qreal size, bool bold)
{
    // Only the name is set; the value comes from the current record when the report is built.
    return element(ReportElement::Field, name, {}, rect, size, bold);
}

ReportElement label(
    const QString &name, const QString &designText, const QRectF &rect, qreal size, bool bold)
{
    // The design text prints until a label of the same name is set.
    return element(ReportElement::Label, name, designText, rect, size, bold);
}

ReportElement total(const QString &f, const QRectF &rect, qreal size, bool bold)
{
    // Totals are always right-aligned, whatever the caller's rectangle suggests.
    return aligned(
        element(ReportElement::Total, f, {}, rect, size, bold), Qt::AlignRight | Qt::AlignVCenter);
}

ReportElement count(const QString &f, const QRectF &rect, qreal size, bool bold)
{
    return element(ReportElement::Count, f, {}, rect, size, bold);
}

ReportElement pageOfPages(const QRectF &rect, const QString &tmpl)
{
    // The template goes in text; Report replaces %1 and %2 once the page count is known.
    return aligned(
        element(ReportElement::PageOfPages, {}, tmpl, rect), Qt::AlignRight | Qt::AlignVCenter);
}

ReportElement printDate(const QRectF &rect, const QString &format)
{
    return aligned(
        element(ReportElement::PrintDate, {}, format, rect), Qt::AlignRight | Qt::AlignVCenter);
}

ReportElement line(const QRectF &rect, const QString &name)
{
    return element(ReportElement::Line, name, {}, rect);
}

ReportElement box(const QRectF &rect, const QString &name)
{
    return element(ReportElement::Box, name, {}, rect);
}

// Works on the copy it was given; the caller's element is unchanged.
ReportElement aligned(ReportElement e, Qt::Alignment align)
{
    e.align = align;
    return e;
}

} // namespace zx::layout
