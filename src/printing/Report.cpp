/*
 * Lays a ReportLayout out into pages of placed items. Report holds the layout, run-time labels,
 * visibility overrides and either records or a data file. build() picks the records and hands a
 * Builder closures for label text and visibility plus the print time. Builder walks the records
 * once: it finds group breaks against the previous record, closes and opens group bands, and adds
 * the record to the report-wide and group Scopes. It then places the detail band, starting a page
 * whenever a body band would pass the page footer. Page x of y texts are patched after the last
 * page exists.
 */
#include "printing/Report.h"

#include "platform/Platform.h"
#include "printing/ReportPreview.h"

#include <QFontMetricsF>
#include <QImage>

namespace zx {

namespace {

// Measuring on a fixed 300 dpi image keeps wrapped heights independent of any screen.
constexpr qreal kMeasureDpi = 300;

QFont toFont(const ReportFont &rf)
{
    QFont f(rf.family);
    f.setPointSizeF(rf.size);
    f.setBold(rf.bold);
    f.setItalic(rf.italic);
    f.setUnderline(rf.underline);
    return f;
}

// Height in millimetres that a wrapped text needs inside a width.
qreal wrappedHeightMm(const QString &text, const ReportFont &font, qreal widthMm)
{
    // Built once and shared by every measurement.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        img.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return img;
    }();
    const QFontMetricsF fm(toFont(font), &device);
    const qreal dpmm = kMeasureDpi / 25.4;
    // A 1e7-unit height means only the width limits the wrapping.
    const QRectF r = fm.boundingRect(
        QRectF(0, 0, widthMm * dpmm, 1e7), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    // At 300 dpi one millimetre is about 11.81 units, so a 118-unit text is about 10 mm tall.
    return r.height() / dpmm;
}

struct Scope {
    QHash<int, Money> sums;
    QHash<int, int> counts;
    void add(const ReportPipeline &p, const ReportData::Record &r)
    {
        // Values match fields by position; surplus values or fields are ignored.
        for (int i = 0; i < r.size() && i < p.fields.size(); ++i) {
            if (p.fields.at(i).number)
                sums[i] += r.at(i).number;
            // Any non-empty text counts, for number fields as well.
            if (!r.at(i).text.trimmed().isEmpty())
                ++counts[i];
        }
    }
};

class Builder {
public:
    Builder(const ReportLayout &layout, const std::function<QString(const QString &)> &label,
        const std::function<bool(const ReportElement &)> &visible, const QDateTime &printed)
        : L(layout)
        , labelOf(label)
        , isVisible(visible)
        , m_printed(printed)
    {
        doc.name = L.name;
        doc.paperMm = L.paperMm;
        const ReportBand *footer = L.band(ReportBand::PageFooter);
        m_top = L.marginsMm.top();
        // The body stops above the page footer: paper 297, bottom margin 10 and a footer of 8 give
        // 279.
        m_bottom = L.paperMm.height() - L.marginsMm.bottom() - (footer ? footer->height : 0);
        m_left = L.marginsMm.left();
        m_groupScopes.resize(L.groups.size());
        for (const QString &g : L.groups)
            m_groupFields.append(L.pipeline.indexOf(g));
    }

    ReportDocument run(const QList<ReportData::Record> &records)
    {
        newPage();
        const ReportData::Record *previous = nullptr;
        for (const ReportData::Record &r : records) {
            // The outermost group whose value changed; the group count means no change.
            const int level = previous ? breakLevel(*previous, r) : 0;
            // Footers of the changed group and every inner one close with the last record of the
            // group.
            if (previous && level < m_groupFields.size())
                closeGroups(level, *previous);
            if (!previous || level < m_groupFields.size())
                openGroups(previous ? level : 0, r);
            // Scopes take the record only after any group header was placed, so totals in a group
            // header read zero.
            m_all.add(L.pipeline, r);
            for (Scope &s : m_groupScopes)
                s.add(L.pipeline, r);
            if (const ReportBand *b = L.band(ReportBand::Detail))
                place(*b, &r, &m_all);
            previous = &r;
        }
        if (previous)
            closeGroups(0, *previous);
        if (const ReportBand *b = L.band(ReportBand::Summary))
            place(*b, previous, &m_all);
        finishPage();
        // "Page x of y" once the number of pages is known.
        for (const auto &[page, item, tmpl] : m_pageTexts)
            doc.pages[page].items[item].text
                = QString(tmpl)
                      .replace(QLatin1String("%1"), QString::number(page + 1))
                      .replace(QLatin1String("%2"), QString::number(doc.pageCount()));
        return doc;
    }

private:
    int breakLevel(const ReportData::Record &a, const ReportData::Record &b) const
    {
        // Outer groups first: with groups A and B, a change only in B returns 1.
        for (int g = 0; g < m_groupFields.size(); ++g) {
            const int f = m_groupFields.at(g);
            const QString va = f >= 0 && f < a.size() ? a.at(f).text : QString();
            const QString vb = f >= 0 && f < b.size() ? b.at(f).text : QString();
            if (va != vb)
                return g;
        }
        return int(m_groupFields.size());
    }

    void openGroups(int from, const ReportData::Record &r)
    {
        for (int g = from; g < m_groupFields.size(); ++g) {
            // Each reopened group starts counting from zero.
            m_groupScopes[g] = Scope();
            if (const ReportBand *b = L.band(ReportBand::GroupHeader, g))
                place(*b, &r, &m_groupScopes[g]);
        }
    }

    void closeGroups(int downTo, const ReportData::Record &last)
    {
        // Innermost footer first, out to the break level.
        for (int g = int(m_groupFields.size()) - 1; g >= downTo; --g)
            if (const ReportBand *b = L.band(ReportBand::GroupFooter, g))
                place(*b, &last, &m_groupScopes[g]);
    }

    QString valueOf(const ReportElement &e, const ReportData::Record *r, const Scope *s) const
    {
        const int f = L.pipeline.indexOf(e.name);
        switch (e.kind) {
        case ReportElement::Text:
            return e.text;
        case ReportElement::Label:
        case ReportElement::Bars:
            // A null label means unset and the design text shows; build() maps a label set to null
            // into "", so any set label replaces it.
            return labelOf(e.name).isNull() ? e.text : labelOf(e.name);
        case ReportElement::Field:
            if (!r || f < 0 || f >= r->size())
                return {};
            return L.pipeline.fields.at(f).number ? Report::formatAmount(r->at(f).number)
                                                  : r->at(f).text;
        case ReportElement::Total:
            // Without a scope or a known field the total prints as a formatted zero.
            return Report::formatAmount(s && f >= 0 ? s->sums.value(f) : Money());
        case ReportElement::Count:
            return QString::number(s && f >= 0 ? s->counts.value(f) : 0);
        case ReportElement::PrintDate:
            return m_printed.toString(
                e.text.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : e.text);
        case ReportElement::PageOfPages:
            // A placeholder; run() replaces it once the page count is known.
            return e.text;
        default:
            return {};
        }
    }

    void newPage()
    {
        doc.pages.append(ReportPage());
        m_y = m_top;
        m_bodyOnPage = false;
        // The page header goes through put(), so it never starts a page itself.
        if (const ReportBand *b = L.band(ReportBand::PageHeader))
            put(*b, nullptr, &m_all);
    }

    void finishPage()
    {
        if (const ReportBand *b = L.band(ReportBand::PageFooter)) {
            // The page footer always sits at the fixed body bottom, however full the page is.
            m_y = m_bottom;
            put(*b, nullptr, &m_all);
        }
    }

    // A body band: on the next page when it does not fit below what is there.
    void place(const ReportBand &b, const ReportData::Record *r, const Scope *s)
    {
        const qreal h = heightOf(b, r, s);
        // A band goes to a new page only if the page already has body bands, so a band taller than
        // the page prints rather than paging forever.
        if (m_y + h > m_bottom && m_bodyOnPage) {
            finishPage();
            newPage();
        }
        put(b, r, s);
        m_bodyOnPage = true;
    }

    qreal heightOf(const ReportBand &b, const ReportData::Record *r, const Scope *s) const
    {
        qreal h = b.height;
        for (const ReportElement &e : b.elements)
            if (e.stretch && e.wordWrap && isVisible(e))
                h = std::max(h,
                    e.rect.y() + wrappedHeightMm(valueOf(e, r, s), e.font, e.rect.width())
                        + (b.height - e.rect.bottom()));
        return h;
    }

    void put(const ReportBand &b, const ReportData::Record *r, const Scope *s)
    {
        const qreal h = heightOf(b, r, s);
        ReportPage &page = doc.pages.last();
        for (const ReportElement &e : b.elements) {
            if (!isVisible(e))
                continue;
            PlacedItem item;
            // Band coordinates are shifted to the page by the left margin and the current y.
            item.rect = e.rect.translated(m_left, m_y);
            item.font = e.font;
            item.align = e.align;
            item.wordWrap = e.wordWrap;
            item.source = e.name;
            if (e.kind == ReportElement::Line) {
                item.kind = PlacedItem::Line;
            } else if (e.kind == ReportElement::Box) {
                item.kind = PlacedItem::Box;
                // A stretching frame keeps its distance to the band's bottom edge.
                if (e.stretch)
                    item.rect.setHeight(std::max<qreal>(1, h - e.rect.y() - (b.height - e.rect.bottom())));
            } else if (e.kind == ReportElement::Bars) {
                item.kind = PlacedItem::Bars;
                item.text = valueOf(e, r, s);
            } else {
                item.text = valueOf(e, r, s);
                if (e.stretch && e.wordWrap)
                    item.rect.setHeight(std::max(
                        e.rect.height(), wrappedHeightMm(item.text, e.font, e.rect.width())));
                if (e.kind == ReportElement::PageOfPages)
                    m_pageTexts.append(
                        { int(doc.pages.size()) - 1, int(page.items.size()), e.text });
            }
            page.items.append(item);
        }
        // Hidden elements are skipped above, but the band still advances by its full height.
        m_y += h;
    }

    // A reference, so the Builder must not outlive the layout it was given.
    const ReportLayout &L;
    std::function<QString(const QString &)> labelOf;
    std::function<bool(const ReportElement &)> isVisible;
    QDateTime m_printed;
    ReportDocument doc;
    qreal m_top = 0, m_bottom = 0, m_left = 0, m_y = 0;
    bool m_bodyOnPage = false;
    Scope m_all;
    QList<Scope> m_groupScopes;
    QList<int> m_groupFields;
    struct PageText {
        int page;
        int item;
        QString tmpl;
    };
    QList<PageText> m_pageTexts;
};

} // namespace

Report::Report(ReportLayout layout)
    : m_layout(std::move(layout))
{
}

void Report::setRecords(const QList<ReportData::Record> &records)
{
    // Records set here take precedence over the data file in build().
    m_records = records;
    m_hasRecords = true;
}

QString Report::label(const QString &name) const
{
    // Null when the label was never set.
    return m_labels.value(name);
}

void Report::reset()
{
    // Clears everything set for one run; the layout stays.
    m_labels.clear();
    m_visible.clear();
    m_dataFile.clear();
    m_records.clear();
    m_hasRecords = false;
}

QString Report::formatAmount(const Money &value)
{
    return value.format(2, true);
}

ReportDocument Report::build() const
{
    QList<ReportData::Record> records;
    if (m_hasRecords) {
        // The records from setRecords() are used as given; the data file is not read.
        records = m_records;
    } else if (m_layout.hasPipeline) {
        ReportData data;
        // A missing file is a report without rows: headers and zero totals.
        data.read(m_layout.pipeline, m_dataFile);
        records = data.records;
    } else {
        // One empty record lets the detail print once with labels and fixed texts.
        records.append(ReportData::Record()); // labels only: the detail prints once
    }
    Builder b(
        m_layout,
        [this](const QString &name) {
            const auto it = m_labels.constFind(name);
            // Unset gives null, so the design text shows; a label set to null gives "", which
            // blanks it.
            return it == m_labels.constEnd() ? QString()
                                             : (it->isNull() ? QStringLiteral("") : *it);
        },
        [this](const ReportElement &e) {
            // Unnamed elements follow only their own flag; named ones can be overridden by name.
            return e.name.isEmpty() ? e.visible : m_visible.value(e.name, e.visible);
        },
        Platform::clock().now());
    return b.run(records);
}

int Report::preview() const
{
    // Builds the pages and returns what the preview returns.
    return ReportPreview::run(build());
}

} // namespace zx
