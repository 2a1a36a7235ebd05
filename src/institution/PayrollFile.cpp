/*
 * Turns the synthetic closing's payroll reply into the deduction file. split separates the record
 * list from the layout text, records parses the list into PayrollRecord values with ampersands
 * restored, and bytes renders each record through a PayrollLayout, encodes it as Windows-1252 and
 * ends it with CR LF. write stores the result with QSaveFile, so an existing file is replaced only
 * once the whole content has been committed.
 */
#include "institution/PayrollFile.h"

#include "common/core/Cp1252.h"
#include "common/core/TextHelpers.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TRegist.h"
#include "service/protocol/TextRules.h"

#include <QSaveFile>

namespace zx {

namespace {
const QString kLayoutKey = QStringLiteral("LAYOU_INSTI=");
}

PayrollReply PayrollFile::split(const QString &reply)
{
    // Splits at the first occurrence; a reply without the key is all records with an empty layout,
    // which PayrollLayout takes as the default.
    const qsizetype at = reply.indexOf(kLayoutKey);
    if (at < 0)
        return { reply, QString() };
    return { reply.left(at), reply.mid(at + kLayoutKey.size()).trimmed() };
}

QString PayrollFile::fileName(const QString &competence)
{
    // Only the digits are kept: "05/2012" becomes "MES_052012.txt".
    return QStringLiteral("MES_") + funcao::SoNumero(competence) + QStringLiteral(".txt");
}

QList<PayrollRecord> PayrollFile::records(const QString &recordList, QString *error)
{
    protocol::TblTemp rows;
    QList<PayrollRecord> out;
    // When the list cannot be parsed, the result is an empty list, the same as a reply with no
    // rows.
    if (!protocol::setTblTempXMLSt(recordList, rows, error))
        return out;
    for (const auto &r : rows) {
        auto v = [&r](const char *name) {
            return protocol::restoreAmpersands(protocol::vlrRegByName(r, QLatin1String(name)));
        };
        out.append({ v("MATRICULA"), v("CPF"), v("DESCRICAO"), v("LIQUIDO") });
    }
    return out;
}

QByteArray PayrollFile::bytes(const PayrollLayout &layout, const QList<PayrollRecord> &records)
{
    QByteArray out;
    for (const PayrollRecord &r : records)
        out += cp1252::encode(layout.line(r)) + QByteArray("\r\n");
    return out;
}

bool PayrollFile::write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    // A short write also counts as failure; without commit() QSaveFile discards the temporary
    // file, so the old file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace zx
