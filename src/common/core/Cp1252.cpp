#include "common/core/Cp1252.h"

#include <QHash>
#include <QStringView>


namespace zx::cp1252 {

namespace {
// 0x80..0x9F; the unassigned 81, 8D, 8F, 90, 9D keep their C1 value.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char> &reverseHigh()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(kHigh[i], char(0x80 + i));
        return t;
    }();
    return table;
}
} // namespace

QChar decodeChar(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

QString decode(const char *data, qsizetype size)
{
    if (size <= 0)
        return QString(size, Qt::Uninitialized);
    // Every byte but 0x80..0x9F is its own character, as in Latin-1: Qt's vectorised
    // Latin-1 widening takes them all (a plain loop is not vectorised at -O2), and only
    // a text with a high byte at all gets a second pass that looks those up.
    QString out = QString::fromLatin1(data, size);
    if (QtPrivate::isAscii(QLatin1StringView(data, size)))
        return out;
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const unsigned char *in = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < size; ++i)
        if (in[i] >= 0x80 && in[i] <= 0x9F)
            d[i] = kHigh[in[i] - 0x80];
    return out;
}

QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

char encodeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    const auto it = reverseHigh().constFind(u);
    return it == reverseHigh().constEnd() ? '?' : it.value();
}

QByteArray encode(const QString &text)
{
    // Qt's vectorised Latin-1 narrowing takes every character below 0x100 as its own
    // byte (a plain loop is not vectorised at -O2); only a text that is not all ASCII
    // gets a second pass through the code page (megabyte replies are nearly all ASCII).
    QByteArray out = text.toLatin1();
    if (QtPrivate::isAscii(QStringView(text)))
        return out;
    char *d = out.data();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        if (in[i] >= 0x80)
            d[i] = encodeChar(QChar(in[i]));
    return out;
}

bool representable(const QString &text)
{
    for (QChar c : text)
        if (encodeChar(c) == '?' && c != QLatin1Char('?'))
            return false;
    return true;
}

} // namespace zx::cp1252
