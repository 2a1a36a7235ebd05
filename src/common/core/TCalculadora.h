#pragma once
// The calculator's expression evaluator, in exact decimal (Money, four decimals):
// 0,1 + 0,2 is 0,3, never 0,30000000000000004. Numbers are written with "." as the
// decimal point; the grammar is the one the calculator's keys produce:
//   sum     = product [ ("+" | "-") product ]
//   product = power { "*" factor } { "/" factor }
//   power   = factor [ "^" factor ]
//   factor  = number | "-" factor | "(" sum ")"
// Blanks between symbols are skipped.
#include "common/core/Money.h"

#include <QString>
#include <optional>

namespace zx {

class TCalculadora {
public:
    // Why there is no result.
    enum class Falha {
        Nenhuma,
        // The text is not an expression (a stray character, a missing ")", "^^",
        // something left unread, longer than the buffer).
        Ilegivel,
        // A well-formed expression without a result the calculator can give: a
        // division by zero, a value beyond its range, a sum of three or more terms,
        // an exponent that is not a whole number of at least 1.
        SemResultado,
    };

    static constexpr int kMaxExpressao = 100;
    // The largest magnitude the calculator holds: 14 whole digits, as amounts.
    static constexpr int64_t kLimiteBruto = 999'999'999'999'999'999LL;

    void avalia(const QString &expressao);

    bool erro() const { return m_falha != Falha::Nenhuma; }
    Falha falha() const { return m_falha; }
    Money resultado() const { return m_resultado; }
    // "Erro!" on failure, otherwise the result in its shortest form with the decimal
    // comma ("20", "0,3", "-12,5"), no thousands points.
    QString texto() const;

    static QString textoErro() { return QStringLiteral("Erro!"); }
    // Shortest form: "3000000,03" (or "3.000.000,03" with thousands points).
    static QString textoDe(Money valor, bool milhares = false);
    // A number as the calculator shows and types it: optional "-", digits and at most
    // one "," (a leading or trailing comma allowed); thousands points are not
    // accepted here. Beyond four decimals rounds half away from zero.
    static std::optional<Money> numero(const QString &texto);

    // Exact operations on the calculator's range: nullopt when the result would
    // leave it (or the divisor is zero). Rounded to four decimals, half away from zero.
    static std::optional<Money> soma(Money a, Money b);
    static std::optional<Money> multiplica(Money a, Money b);
    static std::optional<Money> divide(Money a, Money b);
    // a × b ÷ c, rounded once (a percentage is a × rate ÷ 100).
    static std::optional<Money> multiplicaDivide(Money a, Money b, Money c);

private:
    class Leitor;
    Money m_resultado;
    Falha m_falha = Falha::Nenhuma;
};

} // namespace zx
