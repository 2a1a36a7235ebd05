/*
 * Builds the list of weak card passwords for one holder and tests a candidate against every entry,
 * both as plain text and as the entry's MD5 digest compared without regard to case.
 */
#include "institution/PasswordRules.h"

#include "service/protocol/Packing.h"

#include <QDate>
#include <QRegularExpression>

namespace zx::senhaCartao {

QStringList fracas(const QString &nascimento)
{
    QStringList t{QStringLiteral("123456"), QStringLiteral("654321")};
    // A field without digits (a blank mask) skips the date parse.
    if (nascimento.contains(QRegularExpression(QStringLiteral("[0-9]")))) {
        // "05/03/1990" gives the entry "050390"; text that is not a valid dd/MM/yyyy date adds
        // nothing.
        const QDate d = QDate::fromString(nascimento.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            t << d.toString(QStringLiteral("ddMMyy"));
    }
    for (int d = 0; d <= 9; ++d)
        t << QString(6, QChar(u'0' + d));
    // d stops at 7 so d + 2 is still a digit: d = 0 gives 001122 and 221100, and d = 7 gives
    // 778899 and 998877.
    for (int d = 0; d <= 7; ++d) {
        const QString a(2, QChar(u'0' + d)), b(2, QChar(u'0' + d + 1)), c(2, QChar(u'0' + d + 2));
        t << a + b + c << c + b + a;
    }
    return t;
}

bool senhaFraca(const QString &valor, const QString &nascimento)
{
    for (const QString &f : fracas(nascimento))
        if (valor == f || valor.compare(protocol::getMD5(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace zx::senhaCartao
