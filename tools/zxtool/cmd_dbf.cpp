// zxtool dbf dump FILE: header, columns and rows of a dBase III/IV file.
#include "Command.h"

#include "localstore/DbfTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Always at least two hex digits after "0x": 3 gives "0x03", and 0x83 gives "0x83".
QString hex2(int v)
{
    return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0'));
}

QString languageName(int ldid)
{
    // Only these driver bytes are named; any other value prints "other" next to its hex form.
    switch (ldid) {
    case 0x00:
        return QStringLiteral("not set");
    case 0x01:
        return QStringLiteral("DOS USA, code page 437");
    case 0x02:
        return QStringLiteral("DOS Multilingual, code page 850");
    case 0x03:
        return QStringLiteral("Windows ANSI, code page 1252");
    case 0x57:
        return QStringLiteral("ANSI, code page 1252");
    default:
        return QStringLiteral("other");
    }
}

int runDbf(const QStringList &args, zxtool::Io &io)
{
    // Exactly two arguments, the word "dump" and a path; anything else exits 2.
    if (args.size() != 2 || args.at(0) != QLatin1String("dump")) {
        io.err << "usage: zxtool dbf dump FILE\n";
        return 2;
    }
    const QFileInfo info(args.at(1));
    // The table is opened from the folder and file name of the absolute path, so a relative path
    // works from the current directory.
    zx::DbfTable t(info.absolutePath(), info.fileName());
    // Set before open so that deleted records are walked too and can be marked with '*' below.
    t.setShowDeleted(true);
    if (!t.open(zx::DbfTable::OpenMode::ReadOnly)) {
        io.err << "dbf: " << t.lastError() << "\n";
        return 1;
    }
    // Header values come from the file as read. The version note appears only for kVersionDbase4,
    // and an invalid last-update date prints "(none)".
    const zx::DbfHeader &h = t.header();
    io.out << "File:          " << QDir::toNativeSeparators(t.path()) << "\n"
           << "Version:       " << hex2(h.version)
           << (h.version == zx::DbfHeader::kVersionDbase4 ? " (dBase III/IV, no memo)" : "") << "\n"
           << "Last update:   "
           << (h.lastUpdate.isValid() ? h.lastUpdate.toString(QStringLiteral("dd/MM/yyyy"))
                                      : QStringLiteral("(none)"))
           << "\n"
           << "Records:       " << t.physicalCount() << "\n"
           << "Header length: " << h.headerLength << "\n"
           << "Record length: " << h.recordLength << "\n"
           << "Language:      " << hex2(h.languageDriver) << " (" << languageName(h.languageDriver)
           << ")\n";
    // The table may open with a warning; it is shown but does not change the exit status.
    if (!t.warning().isEmpty())
        io.out << "WARNING:       " << t.warning() << "\n";

    io.out << "Fields:        " << h.fields.size() << "\n";
    io.out << "  #   Name        Type  Len  Dec\n";
    int n = 0;
    // Fixed-width columns: number 3, name 11, type 5, then length and decimals right-aligned in 4.
    for (const zx::DbfField &f : h.fields)
        io.out << "  " << QString::number(++n).leftJustified(3) << " " << f.name.leftJustified(11)
               << " " << QString(QLatin1Char(f.type)).leftJustified(5)
               << QString::number(f.length).rightJustified(4) << " "
               << QString::number(f.decimals).rightJustified(4) << "\n";

    io.out << "Rows:\n";
    const QStringList names = t.fieldNames();
    io.out << "  rec  | " << names.join(QStringLiteral(" | ")) << "\n";
    // The loop walks every physical record in file order. recNo is padded to 4 and followed by '*'
    // for a deleted row or a space otherwise, and each field is shown through asString.
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString &name : names)
            values << t.asString(name);
        io.out << "  " << QString::number(t.recNo()).leftJustified(4)
               << (t.isDeleted() ? QStringLiteral("*") : QStringLiteral(" ")) << "| "
               << values.join(QStringLiteral(" | ")) << "\n";
    }
    return 0;
}

// Flagged core, since it only reads a file and prints text.
zxtool::Registrar reg({ QStringLiteral("dbf"), QStringLiteral("dbf dump FILE"),
    QStringLiteral("show header, fields and rows of a dBase III/IV file "
                   "(* marks deleted rows)"),
    runDbf, true });

} // namespace
