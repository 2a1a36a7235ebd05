/*
 * Parses a layout text once, in the constructor, into a list of items, and renders a record's line
 * by walking that list. The decimal character is taken from index 4, right after "DEC=". The items
 * come from the text after the first "##", split on "|". A literal item is copied as it is. A
 * field item gets its value from value(), which knows four names and gives empty text for any
 * other. The value is then padded to its width by alignment L, R or C, or used as it is.
 */
#include "institution/PayrollLayout.h"

#include "common/core/Money.h"
#include "common/core/TextHelpers.h"

namespace zx {

namespace {

const QString kFieldMark = QStringLiteral("TQBKV");
// A width made of every digit after the mark; more than this is no line a payroll
// program reads, and the sum must not overflow.
constexpr int kMaxWidth = 100000;

} // namespace

PayrollLayout::PayrollLayout(const QString &text)
    : m_text(text.trimmed().isEmpty() ? kDefault : text.trimmed())
{
    // With kDefault this is the "," after "DEC="; a text of four characters or fewer leaves the
    // null QChar, which makes value() use a comma.
    m_decimal = m_text.size() > 4 ? m_text.at(4) : QChar();
    const qsizetype hashes = m_text.indexOf(QStringLiteral("##"));
    // Without "##", the items start after the text's first character.
    const QString itemText = hashes >= 0 ? m_text.mid(hashes + 2) : m_text.mid(1);
    for (const QString &part : itemText.split(u'|')) {
        Item item;
        const qsizetype mark = part.indexOf(kFieldMark);
        if (mark < 0) {
            item.literal = part;
            m_items.append(item);
            continue;
        }
        item.field = true;
        item.name = part.left(mark);
        qint64 width = 0;
        // Every digit after the mark counts: in "16-L" only 1 and 6 are digits, so the width is
        // 16. Growth stops once the width reaches kMaxWidth, and the clamp keeps it at that bound.
        for (const QChar c : part.mid(mark + kFieldMark.size()))
            if (c.isDigit() && width < kMaxWidth)
                width = width * 10 + c.digitValue();
        item.width = int(qMin<qint64>(width, kMaxWidth));
        // The alignment is the character after the first dash anywhere in the part. Without a
        // dash, the part's first character is used, which matches L, R or C only when the name
        // starts with that letter.
        const qsizetype dash = part.indexOf(u'-');
        if (dash >= 0)
            item.align = dash + 1 < part.size() ? part.at(dash + 1) : QChar();
        else
            item.align = part.isEmpty() ? QChar() : part.at(0);
        m_items.append(item);
    }
}

QString PayrollLayout::value(const Item &item, const PayrollRecord &r) const
{
    if (item.name == u"MATRICULA")
        return r.matricula;
    if (item.name == u"CPF_FUNCI")
        return funcao::SoNumero(r.cpf);
    if (item.name == u"DESCR_FUNCI")
        return r.descricao;
    if (item.name == u"VALOR_DEBITAR") {
        // A value Money::parse rejects becomes a default Money. It is formatted with two decimals,
        // and then the separator is set to a point for DEC=. and to a comma for any other decimal.
        const Money m = Money::parse(funcao::FmtNr(r.liquido)).value_or(Money());
        QString v = m.format(2, false);
        if (m_decimal == u'.')
            v.replace(u',', u'.');
        else
            v.replace(u'.', u',');
        return v;
    }
    return {};
}

QString PayrollLayout::line(const PayrollRecord &r) const
{
    QString out;
    for (const Item &item : m_items) {
        if (!item.field) {
            out += item.literal;
            continue;
        }
        const QString v = value(item, r);
        // Any other alignment, null included, appends the value unpadded and untrimmed.
        if (item.align == u'L')
            out += funcao::AlinhCampo(v, 0, item.width);
        else if (item.align == u'R')
            out += funcao::AlinhCampo(v, 1, item.width);
        else if (item.align == u'C')
            out += funcao::AlinhCampo(v, 2, item.width);
        else
            out += v;
    }
    return out;
}

} // namespace zx
