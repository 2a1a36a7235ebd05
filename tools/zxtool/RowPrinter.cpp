#include "RowPrinter.h"

#include "service/protocol/TextRules.h"

#include <QIODevice>
#include <QStringEncoder>

#include <cstring>

namespace zxtool {

namespace {

// The lines written through the stream (a stream on a string has no device).
void printAsText(const zx::protocol::TblTemp &table, bool restoreAmp, QTextStream &out)
{
    QString text;
    for (qsizetype r = 0; r < table.size(); ++r) {
        if (r > 0)
            text += QLatin1Char('\n');
        const auto &row = table.at(r);
        for (qsizetype i = 0; i < row.campos.size(); ++i) {
            const QString v = row.valores.value(i);
            text += row.campos.at(i) + QLatin1Char('=')
                + (restoreAmp ? zx::protocol::restoreAmpersands(v) : v) + QLatin1Char('\n');
        }
    }
    out << text;
}

} // namespace

void printRows(const zx::protocol::TblTemp &table, int fields, Io &io, bool restoreAmp)
{
    QIODevice *device = io.out.device();
    if (!device) {
        printAsText(table, restoreAmp, io.out);
        io.err << table.size() << " row(s), " << fields << " field(s)\n";
        return;
    }
    // The lines are encoded straight into one buffer written a megabyte at a time, each
    // "NAME=" encoded once: three stream operators per field cost more than the query of
    // 10 000 rows.
    constexpr qsizetype kPiece = 1024 * 1024;
    io.out.flush();
    QStringEncoder encoder(io.out.encoding());
    QStringList names; // of the rows so far (rows share them)
    QList<QByteArray> prefixes;
    QByteArray bytes;
    bytes.reserve(kPiece + 64 * 1024);
    for (qsizetype r = 0; r < table.size(); ++r) {
        const auto &row = table.at(r);
        if (row.campos != names) {
            names = row.campos;
            prefixes.clear();
            for (const QString &name : names)
                prefixes.append(encoder.encode(name + QLatin1Char('=')));
        }
        qsizetype room = 1 + names.size();
        for (qsizetype i = 0; i < names.size(); ++i)
            room += prefixes.at(i).size() + encoder.requiredSpace(row.valores.value(i).size());
        const qsizetype at = bytes.size();
        bytes.resize(at + room);
        char *p = bytes.data() + at;
        if (r > 0)
            *p++ = '\n';
        for (qsizetype i = 0; i < names.size(); ++i) {
            std::memcpy(p, prefixes.at(i).constData(), size_t(prefixes.at(i).size()));
            p += prefixes.at(i).size();
            const QString v = row.valores.value(i);
            p = encoder.appendToBuffer(p, restoreAmp ? zx::protocol::restoreAmpersands(v) : v);
            *p++ = '\n';
        }
        bytes.truncate(p - bytes.constData());
        if (bytes.size() >= kPiece) {
            device->write(bytes);
            bytes.resize(0);
        }
    }
    device->write(bytes);
    io.err << table.size() << " row(s), " << fields << " field(s)\n";
}

} // namespace zxtool
