/*
 * Reads a record list by walking the text with one pointer, accepting only the shape the server
 * writes and giving up on anything else. run checks the declaration, then the root, then each row
 * and each field in turn. Each helper either advances the pointer past what it matched or reports
 * failure, and any failure makes run return nothing. Rows collect in a local table that is
 * appended to the caller's only after the closing root tag and the end of the text are reached, so
 * a declined text changes nothing.
 */
#include "service/protocol/RecordListScanner.h"

namespace zx::protocol {

namespace {

class Scanner {
public:
    explicit Scanner(QStringView text)
        : p(reinterpret_cast<const char16_t *>(text.data()))
        , end(p + text.size())
    {
    }

    std::optional<int> run(TblTemp &out);

private:
    // Read position. It only moves forward, except where pseudoAttribute rewinds it.
    const char16_t *p;
    // One past the last character; every read checks against it before dereferencing.
    const char16_t *const end;

    static bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
    // Names are limited to ASCII letters and underscore, plus digits, '.' and '-' after the first
    // character. A name with a colon or a non-ASCII character makes the scanner decline.
    static bool nameStart(char16_t c)
    {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    }
    static bool nameChar(char16_t c)
    {
        return nameStart(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
    }

    void skipSpace()
    {
        while (p < end && isSpace(*p))
            ++p;
    }
    // Advances past s only when the text there equals it; otherwise the position is left alone.
    bool take(std::u16string_view s)
    {
        if (size_t(end - p) < s.size() || std::u16string_view(p, s.size()) != s)
            return false;
        p += s.size();
        return true;
    }
    // An ASCII name; the general reader handles every other one.
    std::optional<QStringView> name()
    {
        const char16_t *start = p;
        if (p == end || !nameStart(*p))
            return std::nullopt;
        while (p < end && nameChar(*p))
            ++p;
        return QStringView(start, p - start);
    }
    // "<name>" (selfClosing false) or "<name/>" (true); nothing for anything else.
    std::optional<QStringView> startTag(bool &selfClosing)
    {
        if (!take(u"<"))
            return std::nullopt;
        const auto n = name();
        if (!n)
            return std::nullopt;
        selfClosing = take(u"/");
        if (!take(u">"))
            return std::nullopt;
        return n;
    }
    // The comparison is clipped to what is left of the text, so a truncated end tag fails instead
    // of reading past end.
    bool endTag(QStringView n)
    {
        return take(u"</") && QStringView(p, std::min<qsizetype>(n.size(), end - p)) == n
            && (p += n.size(), take(u">"));
    }
    // Peeks without moving: the caller stops its loop and leaves the closing tag to endTag.
    bool atEndTag() const { return end - p >= 2 && p[0] == u'<' && p[1] == u'/'; }

    bool declaration();
    bool pseudoAttribute(std::u16string_view key, QStringView &value);
    std::optional<QString> text();
};

// On any mismatch the position goes back to where it was, so an absent optional attribute costs
// nothing and the next one can be tried. At least one space must come before the key.
bool Scanner::pseudoAttribute(std::u16string_view key, QStringView &value)
{
    const char16_t *save = p;
    skipSpace();
    if (p == save || !take(key)) {
        p = save;
        return false;
    }
    skipSpace();
    if (!take(u"=")) {
        p = save;
        return false;
    }
    skipSpace();
    if (p == end || (*p != u'\'' && *p != u'"')) {
        p = save;
        return false;
    }
    const char16_t quote = *p++;
    const char16_t *start = p;
    // A value ends at its matching quote; a '<' or '&' inside it makes the attribute fail.
    while (p < end && *p != quote && *p != u'<' && *p != u'&')
        ++p;
    if (p == end || *p != quote) {
        p = save;
        return false;
    }
    value = QStringView(start, p - start);
    ++p;
    return true;
}

// The declaration as the server writes it: version 1.0, an optional encoding (the text
// is already decoded, so it is only checked for its form) and standalone yes or no.
bool Scanner::declaration()
{
    if (!take(u"<?xml"))
        return false;
    QStringView v;
    if (!pseudoAttribute(u"version", v) || v != u"1.0")
        return false;
    // Attributes are tried in the fixed order version, encoding, standalone; any other order
    // leaves text that fails the final "?>".
    if (pseudoAttribute(u"encoding", v)) {
        // The encoding must start with an ASCII letter and go on with ASCII letters, digits, '.',
        // '_' or '-'.
        if (v.isEmpty() || !((v[0] >= u'A' && v[0] <= u'Z') || (v[0] >= u'a' && v[0] <= u'z')))
            return false;
        for (QChar c : v)
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'_'
                && c != u'-')
                return false;
    }
    if (pseudoAttribute(u"standalone", v) && v != u"yes" && v != u"no")
        return false;
    skipSpace();
    return take(u"?>");
}

// A field's text up to its end tag, with the five predefined entities. Every "&" of a
// value reads as "E", as in the general reader's rows. Line ends, character references,
// comments and sections are left to the general reader (it normalises and checks them).
std::optional<QString> Scanner::text()
{
    const char16_t *start = p;
    bool plain = true;
    // The first pass only classifies. Control characters other than tab and LF (CR included), any
    // code unit from 0xD800 up, and the sequence "]]>" make it decline.
    for (; p < end && *p != u'<'; ++p) {
        const char16_t c = *p;
        if (c == u'&')
            plain = false;
        else if ((c < 0x20 && c != u'\t' && c != u'\n') || c >= 0xD800)
            return std::nullopt;
        else if (c == u']' && end - p >= 3 && p[1] == u']' && p[2] == u'>')
            return std::nullopt;
    }
    // Without '&' the value is copied in one piece.
    if (plain)
        return QStringView(start, p - start).toString();

    QString value;
    value.reserve(p - start);
    for (const char16_t *q = start; q < p;) {
        if (*q != u'&') {
            value += QChar(*q++);
            continue;
        }
        const char16_t *semi = q + 1;
        // Looks for ';' within five characters after '&', which is enough for the longest
        // predefined name; e.g. "&amp;" finds it four characters on and reads the name "amp".
        while (semi < p && semi - q <= 5 && *semi != u';')
            ++semi;
        if (semi == p || *semi != u';')
            return std::nullopt;
        const std::u16string_view entity(q + 1, semi - q - 1);
        if (entity == u"amp")
            value += QLatin1Char('E');
        else if (entity == u"lt")
            value += QLatin1Char('<');
        else if (entity == u"gt")
            value += QLatin1Char('>');
        else if (entity == u"quot")
            value += QLatin1Char('"');
        else if (entity == u"apos")
            value += QLatin1Char('\'');
        else
            return std::nullopt;
        q = semi + 1;
    }
    return value;
}

std::optional<int> Scanner::run(TblTemp &out)
{
    if (!declaration())
        return std::nullopt;
    skipSpace();
    bool selfClosing = false;
    const auto root = startTag(selfClosing);
    if (!root || selfClosing)
        return std::nullopt;

    TblTemp rows;
    QStringList names;
    bool namesTaken = false;
    qsizetype fieldCount = 0;
    for (;;) {
        skipSpace();
        if (atEndTag())
            break;
        // Remembered so the first row's length can size the reserve below.
        const char16_t *rowStart = p;
        const auto row = startTag(selfClosing);
        if (!row || selfClosing)
            return std::nullopt;
        QStringList values;
        if (namesTaken)
            values.resize(fieldCount);
        qsizetype field = 0;
        for (;;) {
            skipSpace();
            if (atEndTag())
                break;
            // A field may be self-closing, which gives an empty value; a row or the root may not.
            const auto f = startTag(selfClosing);
            if (!f)
                return std::nullopt;
            QString value;
            if (!selfClosing) {
                auto t = text();
                if (!t || !endTag(*f))
                    return std::nullopt;
                value = std::move(*t);
            }
            if (!namesTaken) {
                names.append(f->toString());
                values.append(std::move(value));
            } else if (field < fieldCount) {
                values[field] = std::move(value);
            }
            ++field;
        }
        if (!endTag(*row))
            return std::nullopt;
        if (!namesTaken) {
            namesTaken = true;
            fieldCount = names.size();
            // Rows of a reply are alike: the first one's length tells how many follow.
            const qsizetype rowChars = p - rowStart;
            // E.g. a first row of 200 characters with 20,000 characters left reserves 1 + 100
            // rows.
            if (rowChars > 0)
                rows.reserve(1 + (end - p) / rowChars);
        }
        rows.append(TRegist { names, std::move(values) });
    }
    if (!endTag(*root))
        return std::nullopt;
    // Only whitespace may follow the root.
    skipSpace();
    if (p != end)
        return std::nullopt;
    out.append(std::move(rows));
    return int(fieldCount);
}

} // namespace

std::optional<int> scanRecordList(QStringView text, TblTemp &rows)
{
    return Scanner(text).run(rows);
}

} // namespace zx::protocol
