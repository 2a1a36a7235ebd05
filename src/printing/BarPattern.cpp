/*
 * Measures and paints two-width bar patterns. barPatternUnits checks the string and sums its width
 * in narrow units. paintBarPattern turns that sum into one whole-pixel narrow width, then walks
 * the string drawing every other element as a filled rectangle.
 */
#include "printing/BarPattern.h"

#include <QPainter>
#include <cmath>

namespace zx {

int barPatternUnits(const QString &pattern)
{
    int units = 0;
    // Each "0" adds 1 and each "1" adds kBarWideRatio, so "0110" gives 1+3+3+1 = 8 units; an empty
    // pattern gives 0.
    for (QChar c : pattern) {
        if (c == u'0')
            units += 1;
        else if (c == u'1')
            units += kBarWideRatio;
        else
            return -1;
    }
    return units;
}

void paintBarPattern(QPainter &painter, const QRectF &rect, const QString &pattern)
{
    const int units = barPatternUnits(pattern);
    painter.save();
    // Both 0 (empty) and -1 fall back to text, and this path restores the painter itself before
    // returning.
    if (units <= 0) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, pattern);
        painter.restore();
        return;
    }
    // With 43 device units and 8 pattern units, 5.375 rounds to 5, so the bars span 40 and leave 3
    // blank on the right.
    const qreal narrow = std::max<qreal>(1, std::round(rect.width() / units));
    const qreal top = std::round(rect.top());
    const qreal height = std::round(rect.height());
    qreal x = std::round(rect.left());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Elements alternate starting with a bar, so only even positions are drawn; spaces just
    // advance x.
    bool bar = true;
    for (QChar c : pattern) {
        const qreal w = c == u'1' ? narrow * kBarWideRatio : narrow;
        if (bar)
            painter.drawRect(QRectF(x, top, w, height));
        x += w;
        bar = !bar;
    }
    painter.restore();
}

} // namespace zx
