#pragma once
// A small PDF writer for text reports, without any graphics library: A4 landscape
// pages of lines in the standard Helvetica and Courier fonts (Windows-1252 text), a
// new page when one is full. Characters outside Windows-1252 become '?'.
#include <QByteArray>
#include <QList>
#include <QString>

namespace zx::server {

class PdfText {
public:
    enum class Font { Title, Bold, Mono, MonoBold };

    void line(const QString &text, Font font = Font::Mono);
    void gap(double points = 8);
    // Rule under the next line's position.
    void rule();
    QByteArray finish() const;

    static constexpr double kWidth = 842, kHeight = 595, kMargin = 36;

private:
    struct Item {
        double y;
        Font font;
        QByteArray text; // escaped, Windows-1252; empty with rule
        bool rule = false;
    };
    void newPageIfNeeded(double height);
    static double size(Font f);

    QList<QList<Item>> m_pages;
    double m_y = kHeight - kMargin;
};

} // namespace zx::server
