#include "RowPrinter.h"

#include "service/protocol/TextRules.h"

namespace zxtool {

void printRows(const zx::protocol::TblTemp &table, int fields, Io &io, bool restoreAmp)
{
    // The lines are gathered into one text handed to the stream a megabyte at a time:
    // three stream operators per field cost more than the query of 10 000 rows.
    constexpr qsizetype kPiece = 1024 * 1024;
    QString text;
    text.reserve(kPiece + 4096);
    for (qsizetype r = 0; r < table.size(); ++r) {
        if (r > 0)
            text += QLatin1Char('\n');
        const auto &row = table.at(r);
        for (qsizetype i = 0; i < row.campos.size(); ++i) {
            const QString v = row.valores.value(i);
            text += row.campos.at(i);
            text += QLatin1Char('=');
            text += restoreAmp ? zx::protocol::restoreAmpersands(v) : v;
            text += QLatin1Char('\n');
        }
        if (text.size() >= kPiece) {
            io.out << text;
            text.resize(0);
        }
    }
    io.out << text;
    io.err << table.size() << " row(s), " << fields << " field(s)\n";
}

} // namespace zxtool
