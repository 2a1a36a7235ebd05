/*
 * Holds a laid-out report as pages of items placed in millimetres and answers lookups on them. The
 * lookups take the items of one page in placement order, filtered by kind and source name.
 * paintPage converts each item's millimetre rectangle to the painter device's pixels and draws it.
 * paintAll runs one painter across all pages of a paged device. print and savePdf first set that
 * device's paper from paperMm and then call paintAll.
 */
#include "printing/ReportDocument.h"

#include "printing/BarPattern.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace zx {

QStringList ReportDocument::texts(int page) const
{
    QStringList out;
    // An out-of-range page gives an empty list rather than an error.
    if (page < 0 || page >= pages.size())
        return out;
    for (const PlacedItem &i : pages.at(page).items)
        if (i.kind == PlacedItem::Text)
            out.append(i.text);
    return out;
}

QStringList ReportDocument::allTexts() const
{
    QStringList out;
    for (int p = 0; p < pages.size(); ++p)
        out += texts(p);
    return out;
}

QString ReportDocument::textOf(const QString &source, int page) const
{
    if (page < 0 || page >= pages.size())
        return {};
    for (const PlacedItem &i : pages.at(page).items)
        if (i.kind == PlacedItem::Text && i.source == source)
            return i.text.isNull() ? QStringLiteral("") : i.text;
    return {};
}

QString ReportDocument::barsOf(const QString &source, int page) const
{
    if (page < 0 || page >= pages.size())
        return {};
    for (const PlacedItem &i : pages.at(page).items)
        if (i.kind == PlacedItem::Bars && i.source == source)
            return i.text;
    return {};
}

void ReportDocument::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pages.size())
        return;
    // Pixels per millimetre from the device's logical resolution: at 300 dpi, 300 / 25.4 ≈ 11.81,
    // so a 10 mm wide item becomes about 118 px.
    const qreal dpmmX = painter.device()->logicalDpiX() / 25.4;
    const qreal dpmmY = painter.device()->logicalDpiY() / 25.4;
    auto px = [&](const QRectF &mm) {
        return QRectF(mm.x() * dpmmX, mm.y() * dpmmY, mm.width() * dpmmX, mm.height() * dpmmY);
    };
    painter.save();
    for (const PlacedItem &i : pages.at(page).items) {
        const QRectF r = px(i.rect);
        switch (i.kind) {
        case PlacedItem::Line:
            // Lines are 0.2 mm thick but never thinner than 1 px; at 300 dpi that is about 2.4 px.
            painter.setPen(QPen(Qt::black, std::max(1.0, 0.2 * dpmmY)));
            // Only the rectangle's top edge is drawn; its height plays no part.
            painter.drawLine(r.topLeft(), r.topRight());
            break;
        case PlacedItem::Box:
            painter.setPen(QPen(Qt::black, std::max(1.0, 0.2 * dpmmY)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case PlacedItem::Bars:
            paintBarPattern(painter, r, i.text);
            break;
        case PlacedItem::Text: {
            QFont f(i.font.family);
            f.setPointSizeF(i.font.size);
            f.setBold(i.font.bold);
            f.setItalic(i.font.italic);
            f.setUnderline(i.font.underline);
            painter.setFont(f);
            painter.setPen(Qt::black);
            // The item's alignment flags are combined with word wrap when the item asks for it.
            painter.drawText(r, int(i.align) | (i.wordWrap ? Qt::TextWordWrap : 0), i.text);
            break;
        }
        }
    }
    painter.restore();
}

bool ReportDocument::paintAll(QPagedPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int p = 0; p < pages.size(); ++p) {
        // Every page after the first needs a new device page; if that fails, painting stops and
        // the result is false.
        if (p > 0 && !device.newPage())
            return false;
        paintPage(painter, p);
    }
    return painter.end();
}

bool ReportDocument::print(QPrinter &printer) const
{
    // Full-page mode puts the origin at the paper corner, which is where PlacedItem rectangles are
    // measured from.
    printer.setFullPage(true);
    // With FuzzyOrientationMatch the size can match a standard paper in either orientation. The
    // orientation is then set explicitly from whether width exceeds height.
    printer.setPageSize(
        QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch));
    printer.setPageOrientation(
        paperMm.width() > paperMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(name);
    return paintAll(printer);
}

bool ReportDocument::savePdf(const QString &path) const
{
    {
        QPdfWriter pdf(path);
        pdf.setPageSize(
            QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch));
        pdf.setPageOrientation(
            paperMm.width() > paperMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // At 300 dpi, paintPage scales by about 11.81 px per millimetre.
        pdf.setResolution(300);
        pdf.setTitle(name);
        pdf.setCreator(QStringLiteral("Zentrix"));
        if (!paintAll(pdf))
            return false;
    }
    QFile f(path);
    // Success is judged by a non-empty file existing at the path after painting.
    return f.exists() && f.size() > 0;
}

} // namespace zx
