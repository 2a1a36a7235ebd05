#pragma once
// How the rows of a list become the records of a report data file: one entry per
// field of the layout's pipeline, in its order, each taken from a column of the reply
// (by position, 0 = first field of a row) or computed from the whole row.
#include "printing/ReportDataFile.h"
#include "service/protocol/GridModel.h"

#include <functional>

namespace zx {

class ReportColumnMap {
public:
    enum class As {
        Text, // as received
        Date, // the date of a "dd/mm/yyyy hh:mm" (or ISO) text as dd/mm/yyyy
        Amount, // two decimals, "," as decimal separator, no thousands (1234,50)
    };
    using Compute = std::function<QString(const QStringList &cells)>;

    ReportColumnMap &column(int index, As as = As::Text);
    ReportColumnMap &value(Compute compute);
    ReportColumnMap &constant(const QString &text);

    qsizetype size() const { return m_entries.size(); }
    QStringList record(const QStringList &cells) const;
    // Every row of the grid through the map, appended to the file (not saved).
    void append(const protocol::GridModel &grid, ReportDataFile &file) const;

    static QString convert(const QString &text, As as);

private:
    QList<Compute> m_entries;
};

} // namespace zx
