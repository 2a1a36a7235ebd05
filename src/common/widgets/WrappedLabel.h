#pragma once
// A word-wrapped label that remembers its height for the widths it was asked about.
// Laying out a window asks a wrapped text its height for the same few widths many
// times over, and QLabel lays the whole text out again for each asking. Whatever the
// height depends on (text, font, margins, indent, frame, width limits, alignment,
// format, direction) is compared at each asking, so a change made through the plain
// QLabel setters is never missed.
#include <QLabel>
#include <QList>
#include <utility>

namespace zx {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

private:
    struct Layout {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int frameWidth = 0;
        int minimumWidth = 0;
        int maximumWidth = 0;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::TextInteractionFlags interaction;
        Qt::TextFormat format = Qt::AutoText;
        bool wordWrap = false;
        bool operator==(const Layout &) const = default;
    };
    Layout current() const;

    mutable Layout m_layout;
    mutable QList<std::pair<int, int>> m_heights; // width, height
};

} // namespace zx
