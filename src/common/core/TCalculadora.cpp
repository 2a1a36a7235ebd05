#include "common/core/TCalculadora.h"

namespace zx {

namespace {
using i128 = __int128;

bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::optional<Money> noLimite(i128 bruto)
{
    if (bruto > TCalculadora::kLimiteBruto || bruto < -TCalculadora::kLimiteBruto)
        return std::nullopt;
    return Money::fromRaw(int64_t(bruto));
}

// Half away from zero, as the program rounds amounts; den is never zero.
i128 divideArredondado(i128 num, i128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    const i128 r = num % den;
    if (2 * (r < 0 ? -r : r) >= den)
        q += num < 0 ? -1 : 1;
    return q;
}

// The whole and fraction digits of a number as ten-thousandths; beyond four decimals
// the fifth rounds. nullopt when there are no digits or the value is out of range.
std::optional<Money> brutoDe(QStringView inteiros, QStringView fracao)
{
    if (inteiros.isEmpty() && fracao.isEmpty())
        return std::nullopt;
    i128 v = 0;
    for (QChar c : inteiros) {
        v = v * 10 + (c.unicode() - '0');
        if (v * Money::kScale > TCalculadora::kLimiteBruto)
            return std::nullopt;
    }
    i128 f = 0;
    for (int i = 0; i < 4; ++i)
        f = f * 10 + (i < fracao.size() ? fracao.at(i).unicode() - '0' : 0);
    if (fracao.size() > 4 && fracao.at(4).unicode() >= '5')
        ++f;
    return noLimite(v * Money::kScale + f);
}
} // namespace

// Recursive descent over the expression. A well-formed expression without a result
// is read to its end all the same, so that a stray character later on still counts
// as unreadable.
class TCalculadora::Leitor {
public:
    explicit Leitor(const QString &texto)
        : m_t(texto)
    {
        brancos();
    }

    bool ilegivel = false;
    bool semResultado = false;

    bool noFim() const { return m_pos >= m_t.size(); }

    Money soma()
    {
        Money v = produto();
        int termos = 1;
        while (!ilegivel && (atual() == QLatin1Char('+') || atual() == QLatin1Char('-'))) {
            const bool mais = atual() == QLatin1Char('+');
            avanca();
            const Money b = produto();
            if (++termos == 2)
                v = conta(TCalculadora::soma(v, mais ? b : -b));
        }
        // Three or more terms: the old evaluator read them right to left (1-2-3 gave
        // 2); rather than a result that differs from the one the operator knew, none.
        if (termos > 2)
            semResultado = true;
        return v;
    }

private:
    QChar atual() const { return noFim() ? QChar() : m_t.at(m_pos); }
    void avanca()
    {
        ++m_pos;
        brancos();
    }
    void brancos()
    {
        while (!noFim() && m_t.at(m_pos).isSpace())
            ++m_pos;
    }
    bool aceita(char c)
    {
        if (atual() != QLatin1Char(c))
            return false;
        avanca();
        return true;
    }
    Money conta(std::optional<Money> r)
    {
        if (!r)
            semResultado = true;
        return r.value_or(Money());
    }

    Money produto()
    {
        Money v = potencia();
        while (!ilegivel && aceita('*')) {
            const Money b = fator();
            v = conta(TCalculadora::multiplica(v, b));
        }
        while (!ilegivel && aceita('/')) {
            const Money b = fator();
            v = conta(TCalculadora::divide(v, b));
        }
        return v;
    }

    Money potencia()
    {
        const Money base = fator();
        if (ilegivel || !aceita('^'))
            return base;
        const Money expoente = fator();
        if (atual() == QLatin1Char('^')) {
            ilegivel = true;
            return Money();
        }
        return conta(eleva(base, expoente));
    }

    Money fator()
    {
        if (ilegivel)
            return Money();
        const QChar c = atual();
        if (digito(c) || c == QLatin1Char('.'))
            return numero();
        if (aceita('-'))
            return -fator();
        if (aceita('(')) {
            const Money v = soma();
            if (!ilegivel && !aceita(')'))
                ilegivel = true;
            return v;
        }
        ilegivel = true;
        return Money();
    }

    // Digits, optionally "." and more digits (either side may be empty, not both).
    Money numero()
    {
        const int inicio = m_pos;
        while (digito(atual()))
            ++m_pos;
        const QStringView inteiros = QStringView(m_t).mid(inicio, m_pos - inicio);
        QStringView fracao;
        if (atual() == QLatin1Char('.')) {
            const int f = ++m_pos;
            while (digito(atual()))
                ++m_pos;
            fracao = QStringView(m_t).mid(f, m_pos - f);
        }
        brancos();
        if (inteiros.isEmpty() && fracao.isEmpty()) {
            ilegivel = true;
            return Money();
        }
        return conta(brutoDe(inteiros, fracao));
    }

    // The base multiplied by itself, rounding at every step as the calculator always
    // did. Only whole exponents of at least 1 have a result.
    static std::optional<Money> eleva(Money base, Money expoente)
    {
        if (expoente.raw() < Money::kScale || expoente.raw() % Money::kScale != 0)
            return std::nullopt;
        const int64_t n = expoente.raw() / Money::kScale;
        // The sign follows the parity; the magnitude settles (0, 1, or a value the
        // rounding no longer moves) or leaves the range long before a large n runs out.
        const Money m = base.isNegative() ? -base : base;
        Money r = m;
        for (int64_t i = 1; i < n; ++i) {
            const std::optional<Money> p = TCalculadora::multiplica(r, m);
            if (!p)
                return std::nullopt;
            if (*p == r)
                break;
            r = *p;
        }
        return base.isNegative() && n % 2 ? -r : r;
    }

    const QString &m_t;
    int m_pos = 0;
};

void TCalculadora::avalia(const QString &expressao)
{
    m_resultado = Money();
    m_falha = Falha::Nenhuma;
    // A longer text used to be cut silently, which changed the number it ended in.
    if (expressao.size() > kMaxExpressao) {
        m_falha = Falha::Ilegivel;
        return;
    }
    Leitor l(expressao);
    const Money v = l.soma();
    if (l.ilegivel || !l.noFim())
        m_falha = Falha::Ilegivel;
    else if (l.semResultado)
        m_falha = Falha::SemResultado;
    else
        m_resultado = v;
}

QString TCalculadora::texto() const
{
    return erro() ? textoErro() : textoDe(m_resultado);
}

QString TCalculadora::textoDe(Money valor, bool milhares)
{
    QString s = valor.format(4, milhares);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

std::optional<Money> TCalculadora::numero(const QString &texto)
{
    QStringView t(texto);
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = true;
        t = t.mid(1);
    }
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    const QStringView inteiros = virgula < 0 ? t : t.left(virgula);
    const QStringView fracao = virgula < 0 ? QStringView() : t.mid(virgula + 1);
    for (QStringView parte : { inteiros, fracao })
        for (QChar c : parte)
            if (!digito(c))
                return std::nullopt;
    const std::optional<Money> v = brutoDe(inteiros, fracao);
    if (v && negativo)
        return -*v;
    return v;
}

std::optional<Money> TCalculadora::soma(Money a, Money b)
{
    return noLimite(i128(a.raw()) + b.raw());
}

std::optional<Money> TCalculadora::multiplica(Money a, Money b)
{
    return noLimite(divideArredondado(i128(a.raw()) * b.raw(), Money::kScale));
}

std::optional<Money> TCalculadora::divide(Money a, Money b)
{
    if (b.isZero())
        return std::nullopt;
    return noLimite(divideArredondado(i128(a.raw()) * Money::kScale, b.raw()));
}

std::optional<Money> TCalculadora::multiplicaDivide(Money a, Money b, Money c)
{
    if (c.isZero())
        return std::nullopt;
    // The product of two values below 10^18 ten-thousandths fits in 128 bits.
    return noLimite(divideArredondado(i128(a.raw()) * b.raw(), c.raw()));
}

} // namespace zx
