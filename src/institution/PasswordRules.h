#pragma once
// Card-holder passwords that are too easy to guess: 123456 and 654321, the holder's
// birth date as ddMMyy, six equal digits, three rising or falling pairs (112233,
// 332211 ...), each also as its MD5 digest (the substitute the password prompt hands
// over for a run of three digits).
#include <QString>
#include <QStringList>

namespace zx::senhaCartao {

// The weak texts; `nascimento` is the birth-date field as shown (dd/mm/yyyy). A field
// with digits but no valid date adds nothing (the other rules still apply).
QStringList fracas(const QString &nascimento);
bool senhaFraca(const QString &valor, const QString &nascimento);

} // namespace zx::senhaCartao
