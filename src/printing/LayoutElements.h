#pragma once
// Builders of layout elements, shared by every layout description: fixed texts, data
// fields, run-time labels, totals, lines and frames placed in millimetres.
#include "printing/ReportLayout.h"

namespace zx::layout {

// Any element: kind, name, text, rectangle (mm), font size (points), weight, alignment.
ReportElement element(ReportElement::Kind kind, const QString &name, const QString &text,
    const QRectF &rect, qreal size = 8, bool bold = false,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// A fixed text.
ReportElement text(const QString &text, const QRectF &rect, qreal size = 8, bool bold = false);
// A field of the current record ("##0.,00" for number fields).
ReportElement field(const QString &name, const QRectF &rect, qreal size = 8, bool bold = false);
// A run-time label; designText shows until the writer sets the label.
ReportElement label(const QString &name, const QString &designText, const QRectF &rect,
    qreal size = 8, bool bold = false);
// Sum of a number field over the band's scope, and the count of records with the field.
ReportElement total(const QString &field, const QRectF &rect, qreal size = 8, bool bold = true);
ReportElement count(const QString &field, const QRectF &rect, qreal size = 8, bool bold = true);
// "Página %1 de %2" (or another template) and the print date in a Qt date format.
ReportElement pageOfPages(
    const QRectF &rect, const QString &tmpl = QStringLiteral("Página %1 de %2"));
ReportElement printDate(
    const QRectF &rect, const QString &format = QStringLiteral("dd/MM/yyyy hh:mm:ss"));
// A line along the rectangle's top edge, and a frame around it; a name lets the writer
// hide them.
ReportElement line(const QRectF &rect, const QString &name = {});
ReportElement box(const QRectF &rect, const QString &name = {});

// The same element with another alignment (Qt::AlignRight | Qt::AlignVCenter, ...).
ReportElement aligned(ReportElement e, Qt::Alignment align);

} // namespace zx::layout
