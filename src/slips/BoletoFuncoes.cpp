/*
 * Padding and check-digit arithmetic. Each check function walks its digits from the last one back,
 * multiplies each by a cycling weight and turns the rest of the sum into one character. Through
 * digit(), a non-digit counts as zero but still uses up its weight.
 */
#include "slips/BoletoFuncoes.h"

namespace zx {

namespace {
// Digits only by contract; anything else weighs nothing rather than failing.
int digit(QChar c)
{
    const int d = c.digitValue();
    return d < 0 ? 0 : d;
}
} // namespace

QString FormatarComZeros(const QString &text, int length, QChar fill)
{
    const QString t = text.trimmed();
    // Longer text keeps its first characters: "123456" at length 3 gives "123", while " 42 " at
    // length 5 gives "00042".
    if (t.size() >= length)
        return t.left(length);
    return QString(length - t.size(), fill) + t;
}

QString Modulo10(const QString &digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int p = digit(digits.at(i)) * weight;
        if (p >= 10)
            p -= 9;
        sum += p;
        weight = weight == 2 ? 1 : 2;
    }
    // Example "79": 9·2 = 18 counts as 9, 7·1 = 7, the sum is 16, the rest is 6 and the digit is
    // "4".
    const int r = sum % 10;
    return QString::number(r == 0 ? 0 : 10 - r);
}

QString Modulo11(const QString &digits, int maxWeight, bool wantRest)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digit(digits.at(i)) * weight;
        weight = weight >= maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    if (wantRest)
        return QString::number(r);
    return QString::number(r == 0 || r == 1 ? 0 : 11 - r);
}

QChar DigitoCodigoBarras(const QString &codigo)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = codigo.size() - 1; i >= 0; --i) {
        // The skipped position takes no weight, so the weights after it go on as if it were
        // absent.
        if (i == 4)
            continue; // the place of the digit itself
        sum += digit(codigo.at(i)) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    if (r == 0 || r == 1 || r == 10)
        return QLatin1Char('1');
    return QChar(u'0' + (11 - r));
}

} // namespace zx
