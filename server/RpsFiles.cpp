/*
 * Writes the batch of pending RPS as a header, one R line per entry and a trailer, and reads the
 * city's return file back into answers, refusing the whole file at its first bad line. The
 * trailer's total is summed with Money as the lines are written, so it matches the printed
 * amounts.
 */
#include "RpsFiles.h"

#include <QRegularExpression>

namespace zx::server {

namespace {

QString isoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString rateText(int hundredths)
{
    // Two decimals from hundredths: 200 gives "2.00", 1250 gives "12.50".
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString oneLine(QString text)
{
    // Keeps the service text to one field on one line: "a|b\r\nc" becomes "a/b c".
    text.replace(u'|', u'/');
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t]+"));
    return text.replace(breaks, QStringLiteral(" ")).trimmed();
}

} // namespace

QString rpsBatchText(
    const QString &registration, const QDate &generated, const QList<RpsEntry> &entries)
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = QStringLiteral("H|%1|%2|%3").arg(registration, isoDate(generated)).arg(entries.size())
        + crlf;
    Money total;
    for (const RpsEntry &e : entries) {
        out += QStringLiteral("R|%1|%2|%3|%4|%5|%6")
                   .arg(e.key)
                   .arg(isoDate(e.date), e.taker, e.value.formatPoint(2), rateText(e.rate),
                       oneLine(e.service))
            + crlf;
        total = total + e.value;
    }
    // Two entries of 10.00 and 5.50 end the batch with "T|2|15.50".
    out += QStringLiteral("T|%1|%2").arg(entries.size()).arg(total.formatPoint(2)) + crlf;
    return out;
}

std::optional<QList<RpsAnswer>> parseRpsReturn(const QString &text, QString *error)
{
    QList<RpsAnswer> out;
    int number = 0;
    for (QString line : text.split(u'\n')) {
        // Counted before blank lines are skipped, so the error names the file's own line; trimming
        // also drops the CR of each CR LF.
        ++number;
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u'|');
        RpsAnswer a;
        bool keyOk = false;
        a.key = f.value(1).trimmed().toLongLong(&keyOk);
        bool ok = keyOk && a.key > 0;
        if (ok && f[0] == u"N" && f.size() == 5) {
            a.issued = true;
            a.note = f[2].trimmed().toLongLong(&ok);
            a.code = f[3].trimmed();
            a.issuedOn = QDate::fromString(f[4].trimmed(), QStringLiteral("yyyy-MM-dd"));
            ok = ok && a.note > 0 && !a.code.isEmpty() && a.issuedOn.isValid();
        } else if (ok && f[0] == u"E" && f.size() >= 3) {
            // The refusal may itself hold "|", so every field past the key is joined back.
            a.message = f.mid(2).join(u'|').trimmed();
        } else {
            ok = false;
        }
        if (!ok) {
            if (error)
                *error = QStringLiteral("LINHA %1 DO ARQUIVO DE RETORNO INVALIDA").arg(number);
            return std::nullopt;
        }
        out << a;
    }
    // A file holding only blank lines is refused too.
    if (out.isEmpty()) {
        if (error)
            *error = QStringLiteral("ARQUIVO DE RETORNO VAZIO");
        return std::nullopt;
    }
    return out;
}

} // namespace zx::server
