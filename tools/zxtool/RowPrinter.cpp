#include "RowPrinter.h"

#include "service/protocol/TextRules.h"

#include <QIODevice>
#include <QStringEncoder>

namespace zxtool {

namespace {

// Every line of the table in order: name, "=", value (blank lines between rows).
template <typename Put> void eachPiece(const zx::protocol::TblTemp &table, bool restoreAmp, Put put)
{
    for (qsizetype r = 0; r < table.size(); ++r) {
        if (r > 0)
            put(u"\n");
        const auto &row = table.at(r);
        for (qsizetype i = 0; i < row.campos.size(); ++i) {
            const QString v = row.valores.value(i);
            put(row.campos.at(i));
            put(u"=");
            put(restoreAmp ? zx::protocol::restoreAmpersands(v) : v);
            put(u"\n");
        }
    }
}

} // namespace

void printRows(const zx::protocol::TblTemp &table, int fields, Io &io, bool restoreAmp)
{
    // The lines are encoded straight into one buffer written a megabyte at a time: three
    // stream operators per field cost more than the query of 10 000 rows. A stream on a
    // string (no device) takes them as one text.
    constexpr qsizetype kPiece = 1024 * 1024;
    if (QIODevice *device = io.out.device()) {
        io.out.flush();
        QStringEncoder encoder(io.out.encoding());
        QByteArray bytes;
        bytes.reserve(kPiece + 4096);
        eachPiece(table, restoreAmp, [&](QStringView piece) {
            const qsizetype at = bytes.size();
            bytes.resize(at + encoder.requiredSpace(piece.size()));
            char *end = encoder.appendToBuffer(bytes.data() + at, piece);
            bytes.truncate(end - bytes.constData());
            if (bytes.size() >= kPiece) {
                device->write(bytes);
                bytes.resize(0);
            }
        });
        device->write(bytes);
    } else {
        QString text;
        eachPiece(table, restoreAmp, [&](QStringView piece) { text += piece; });
        io.out << text;
    }
    io.err << table.size() << " row(s), " << fields << " field(s)\n";
}

} // namespace zxtool
