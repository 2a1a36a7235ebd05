#pragma once
// Bar patterns of two widths (interleaved 2 of 5): "0" a narrow and "1" a wide
// element, bars and spaces alternating, starting with a bar. Painted as filled
// rectangles, so a PDF keeps them as vectors and a printer gets them at its own
// resolution.
#include <QRectF>
#include <QString>

class QPainter;

namespace zx {

// The wide element is this many narrow ones (the collection standard allows 2.25 to 3).
inline constexpr int kBarWideRatio = 3;

// Width of the pattern in narrow elements; -1 when it holds anything but "0" and "1".
int barPatternUnits(const QString &pattern);

// Paints the pattern in black from the rectangle's left edge, full height. The narrow
// element takes the rectangle's width divided by the pattern's units, rounded to whole
// device pixels (at least one) so that every narrow and every wide element keeps
// exactly the same width. A pattern that is not made of "0" and "1" (the engine's
// "Erro") is written as text at the top-left corner instead.
void paintBarPattern(QPainter &painter, const QRectF &rect, const QString &pattern);

} // namespace zx
