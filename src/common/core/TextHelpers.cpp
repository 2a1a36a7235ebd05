/*
 * Text clean-up helpers that each take a QString and return a new one. They filter to digits or
 * number characters, pad, strip leading zeros, replace accented letters with plain ones, drop a
 * set of symbols, collapse repeated patterns, capitalise, align into a fixed width, apply a
 * reversible byte transform through Windows-1252 and format a dotted version. No state is kept
 * beyond the two constant letter tables, which are built once, on first use.
 */
#include "common/core/TextHelpers.h"

#include "common/core/Cp1252.h"

#include <QStringList>

namespace zx::funcao {

namespace {
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The letter at index i of accented() is replaced by the letter at index i of plain(), so both
// strings must keep the same length and order.
const QString &accented()
{
    static const QString s = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    return s;
}
const QString &plain()
{
    static const QString s = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    return s;
}
} // namespace

// Only ASCII 0 to 9 pass; other Unicode digits are dropped as well.
QString SoNumero(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isAsciiDigit(c))
            out.append(c);
    return out;
}

// Keeps digits, commas and minus signs wherever they stand: "1.234,5-" gives "1234,5-".
QString FmtNr(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isAsciiDigit(c) || c == QLatin1Char(',') || c == QLatin1Char('-'))
            out.append(c);
    return out;
}

// Pads on the left when direction is "E" and on the right for any other value; a text already at
// or beyond length comes back whole, never cut.
QString inserCarac(const QString &direction, QChar fill, const QString &text, int length)
{
    const qsizetype missing = length - text.size();
    if (missing <= 0)
        return text;
    const QString pad(missing, fill);
    return direction == QLatin1String("E") ? pad + text : text + pad;
}

// Cria_Zeros("E", "42", 5) gives "00042".
QString Cria_Zeros(const QString &direction, const QString &text, int length)
{
    return inserCarac(direction, QLatin1Char('0'), text, length);
}

// Blanks are trimmed first; an all-zero text such as "000" or "0" comes back empty.
QString RemZerEsq(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

QString RemoveAcento(const QString &text)
{
    // Every accented letter of the table lies in U+00C0..U+00FC: the rest of a text
    // (whole replies of megabytes pass here) is skipped without a look-up, and the
    // text is copied only when a letter changes. ASCII text (nearly every reply) goes
    // back untouched after Qt's vectorised check.
    if (QtPrivate::isAscii(QStringView(text)))
        return text;
    QString out = text;
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0xC0 || c > 0xFC)
            continue;
        const qsizetype k = accented().indexOf(in[i]);
        if (k >= 0)
            out[i] = plain().at(k);
    }
    return out;
}

QString RemoveCarcEsp(const QString &text)
{
    static const QString special = QStringLiteral("&\u00A7@\u00AA\u00BA#$\u00A8*\u00B4^~`");
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!special.contains(c))
            out.append(c);
    return out;
}

// A replacement that contains the pattern would make the loop endless, so it gets a single pass;
// otherwise replacing repeats until no match is left: "a    b" with "  " replaced by " " becomes
// "a  b", then "a b".
QString RemovEspDup(const QString &text, const QString &pattern, const QString &replacement)
{
    QString out = text.trimmed();
    if (pattern.isEmpty())
        return out;
    if (replacement.contains(pattern))
        return out.replace(pattern, replacement);
    while (out.contains(pattern))
        out.replace(pattern, replacement);
    return out;
}

QString primMaiusc(const QString &text)
{
    // Accents are removed before the case change, so the first letter is uppercased already
    // unaccented.
    const QString t = RemoveAcento(text);
    if (t.isEmpty())
        return t;
    return t.left(1).toUpper() + t.mid(1).toLower();
}

// Alignment 0 pads on the right, 1 on the left, and 2 centres with any odd blank on the right
// (width 7 and "ab" give two blanks, "ab", three blanks); any other value gives an empty string.
// Longer text is cut to width.
QString AlinhCampo(const QString &text, int alignment, int width)
{
    if (width < 0)
        width = 0;
    const QString cut = text.left(width);
    switch (alignment) {
    case 0:
        return cut.leftJustified(width, QLatin1Char(' '));
    case 1:
        return cut.rightJustified(width, QLatin1Char(' '));
    case 2: {
        const qsizetype side = (width - cut.size()) / 2;
        QString out = QString(side, QLatin1Char(' ')) + cut + QString(side, QLatin1Char(' '));
        return out.leftJustified(width, QLatin1Char(' '));
    }
    default:
        return QString();
    }
}

QString Encriptografar(const QString &text, QChar key)
{
    const int k = static_cast<unsigned char>(cp1252::encodeChar(key));
    QByteArray bytes = cp1252::encode(text);
    // Each byte b becomes (k − b − 1) mod 256, which undoes itself: with k 100, 30 gives 69 and 69
    // gives 30 again, so the same call with the same key restores the text.
    for (char &b : bytes)
        b = char((k - static_cast<unsigned char>(b) - 1) & 0xFF);
    return cp1252::decode(bytes);
}

QString FmtVersao(const QString &version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        const int v = i < parts.size() ? parts.at(i).trimmed().toInt() : 0;
        out << QString::number(qAbs(v) % 100).rightJustified(2, QLatin1Char('0'));
    }
    return out.join(QLatin1Char('.'));
}

} // namespace zx::funcao
