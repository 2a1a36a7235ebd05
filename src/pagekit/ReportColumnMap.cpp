/*
 * Collects one function per report field, each turning a reply row's cells into that field's text.
 * These functions are applied in order to every grid row to fill a report data file.
 */
#include "pagekit/ReportColumnMap.h"

#include "common/core/Money.h"

#include <QDate>

namespace zx {

ReportColumnMap &ReportColumnMap::column(int index, As as)
{
    // cells.value gives an empty string when the row has no such column, so a missing column
    // reaches convert as empty text.
    m_entries.append(
        [index, as](const QStringList &cells) { return convert(cells.value(index), as); });
    return *this;
}

ReportColumnMap &ReportColumnMap::value(Compute compute)
{
    m_entries.append(std::move(compute));
    return *this;
}

ReportColumnMap &ReportColumnMap::constant(const QString &text)
{
    m_entries.append([text](const QStringList &) { return text; });
    return *this;
}

QStringList ReportColumnMap::record(const QStringList &cells) const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Compute &c : m_entries)
        out.append(c(cells));
    return out;
}

void ReportColumnMap::append(const protocol::GridModel &grid, ReportDataFile &file) const
{
    for (int r = 0; r < grid.rowCount(); ++r)
        file.addRecord(record(grid.row(r)));
}

QString ReportColumnMap::convert(const QString &text, As as)
{
    switch (as) {
    case As::Text:
        return text;
    case As::Date: {
        // Keeps only the text before the first space, then before any 'T'. An ISO day or day-time
        // becomes dd/MM/yyyy. Text not in ISO form, such as a dd/mm/yyyy hh:mm one, comes back as
        // its first word unchanged.
        const QString day
            = text.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
        const QDate iso = QDate::fromString(day, Qt::ISODate);
        return iso.isValid() ? iso.toString(QStringLiteral("dd/MM/yyyy")) : day;
    }
    case As::Amount: {
        // An amount the server wrote oddly is passed on as it came rather than lost.
        const std::optional<Money> m = Money::parse(text);
        return m ? m->format(2, false) : text.trimmed();
    }
    }
    return text;
}

} // namespace zx
