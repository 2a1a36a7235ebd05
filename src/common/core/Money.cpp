/*
 * Converts between text and a fixed-point amount kept as a signed count of ten-thousandths.
 * Parsing takes a sign, an optional "R$" and either decimal mark. Format writes the Brazilian form
 * (comma decimals, point thousands), and formatPoint swaps in a point. Rounding in cents, rounded,
 * format, mulRate and divided all goes through divRound, so halves move away from zero.
 */
#include "common/core/Money.h"

#include <QStringList>

#include <iterator>

namespace zx {

namespace {
// A negative divisor is flipped first so the remainder compares against a positive den:
// divRound(-25, 10) has q -2 and r -5, and 2*5 >= 10 gives -3.
int64_t divRound(int64_t num, int64_t den) // half away from zero
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const int64_t q = num / den;
    const int64_t r = num % den;
    if (2 * (r < 0 ? -r : r) >= den)
        return q + (num < 0 ? -1 : 1);
    return q;
}

int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

std::optional<Money> Money::parse(const QString &input)
{
    QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    } else if (t.startsWith(QLatin1Char('+'))) {
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed();
    if (t.isEmpty())
        return std::nullopt;

    // Decide the decimal separator: a comma always is; without one, a point
    // followed by other than exactly three digits is (1234.56), otherwise points
    // group thousands (1.234).
    QString intPart, fracPart;
    const int comma = t.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        intPart = t.left(comma);
        fracPart = t.mid(comma + 1);
        intPart.remove(QLatin1Char('.'));
    } else {
        const int point = t.lastIndexOf(QLatin1Char('.'));
        // A single point with exactly three digits after it groups thousands, so "1.234" is 1234
        // but "1.23" is 1,23; two or more points always group.
        if (point >= 0 && (t.count(QLatin1Char('.')) == 1) && (t.size() - point - 1) != 3) {
            intPart = t.left(point);
            fracPart = t.mid(point + 1);
        } else {
            intPart = t;
            intPart.remove(QLatin1Char('.'));
        }
    }
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    // isDigit also accepts non-ASCII digits, so the code point check keeps only 0 to 9.
    for (QChar c : intPart)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    for (QChar c : fracPart)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    // Fourteen digits times the scale still fit in int64.
    if (intPart.size() > 14)
        return std::nullopt;
    int64_t units = intPart.isEmpty() ? 0 : intPart.toLongLong();
    int64_t frac = 0;
    if (!fracPart.isEmpty()) {
        // Beyond four decimals only the fifth rounds: "0,12345" gives 1235, and a head of 9999
        // that becomes 10000 carries into the units by the addition below.
        if (fracPart.size() > 4) {
            const int64_t head = fracPart.left(4).toLongLong();
            const bool up = fracPart.at(4).unicode() >= '5';
            frac = head + (up ? 1 : 0);
        } else {
            frac = fracPart.toLongLong() * pow10(4 - int(fracPart.size()));
        }
    }
    int64_t v = units * kScale + frac;
    return Money(negative ? -v : v);
}

int64_t Money::cents() const { return divRound(m_v, 100); }

Money Money::rounded(int decimals) const
{
    // Two decimals give a unit of 100, so 12345 ten-thousandths become 12300.
    const int64_t unit = pow10(4 - decimals);
    return Money(divRound(m_v, unit) * unit);
}

QString Money::format(int decimals, bool thousands) const
{
    decimals = qBound(0, decimals, 4);
    const int64_t unit = pow10(4 - decimals);
    int64_t v = divRound(m_v, unit);
    const bool neg = v < 0;
    if (neg)
        v = -v;
    const int64_t scale = pow10(decimals);
    int64_t whole = v / scale;
    int64_t frac = v % scale;
    // Written backwards into a buffer: replies of thousands of amounts format here.
    char16_t buf[48];
    char16_t *const end = buf + std::size(buf);
    char16_t *p = end;
    for (int i = 0; i < decimals; ++i, frac /= 10)
        *--p = char16_t(u'0' + frac % 10);
    if (decimals > 0)
        *--p = u',';
    // The loop runs at least once so that zero prints "0". A point goes before every third digit
    // counted from the right.
    for (int n = 0; n == 0 || whole > 0; ++n, whole /= 10) {
        if (thousands && n > 0 && n % 3 == 0)
            *--p = u'.';
        *--p = char16_t(u'0' + whole % 10);
    }
    if (neg)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), end - p);
}

QString Money::formatPoint(int decimals) const
{
    QString s = format(decimals, false);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

Money Money::mulRate(int64_t rateTenThousandths) const
{
    // A rate of 1500 (15%) on 20000 ten-thousandths gives 3000.
    return Money(divRound(m_v * rateTenThousandths, kScale));
}

Money Money::divided(int64_t n) const { return Money(divRound(m_v, n)); }

} // namespace zx
