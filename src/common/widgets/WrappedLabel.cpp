/*
 * A word-wrapped QLabel that keeps up to eight width-to-height answers and answers repeated
 * heightForWidth calls from that list. The list is cleared whenever any captured layout input has
 * changed.
 */
#include "common/widgets/WrappedLabel.h"

namespace zx {

namespace {
// More widths than a layout pass asks about; a resized window starts over.
constexpr qsizetype kWidthsKept = 8;
} // namespace

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

WrappedLabel::Layout WrappedLabel::current() const
{
    return { text(), font(), contentsMargins(), margin(), indent(), frameWidth(), minimumWidth(),
        maximumWidth(), alignment(), layoutDirection(), textInteractionFlags(), textFormat(),
        wordWrap() };
}

int WrappedLabel::heightForWidth(int width) const
{
    const Layout now = current();
    // Comparing every layout input at each call means the cache needs no setter overrides.
    if (!(now == m_layout)) {
        m_layout = now;
        m_heights.clear();
    }
    for (const auto &[w, h] : std::as_const(m_heights))
        if (w == width)
            return h;
    const int height = QLabel::heightForWidth(width);
    // The list drops its oldest width first. With eight widths kept, a ninth new width evicts the
    // first one asked about.
    if (m_heights.size() >= kWidthsKept)
        m_heights.removeFirst();
    m_heights.append({ width, height });
    return height;
}

} // namespace zx
