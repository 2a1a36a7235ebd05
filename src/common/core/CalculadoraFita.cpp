#include "common/core/CalculadoraFita.h"

#include "common/core/TCalculadora.h"
#include "common/core/TextHelpers.h"

namespace zx {

namespace {
bool temDigito(const QString &s)
{
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

Money ouZero(const QString &texto)
{
    return TCalculadora::numero(texto).value_or(Money());
}
} // namespace

bool CalculadoraFita::digita(QChar c)
{
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("()^#").contains(c)) {
        m_entrada += c;
    } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        if (!m_entrada.contains(QLatin1Char(',')))
            m_entrada += QLatin1Char(',');
    } else {
        return false;
    }
    if (temEntrada())
        m_visor = funcao::FmtNr(m_entrada);
    return true;
}

void CalculadoraFita::teclaOperador(QChar op)
{
    if (!temEntrada() && !m_pendente.isEmpty()) {
        trocaOperador(op);
        return;
    }
    // With nothing pending the chain goes on from the number shown (after "=" too).
    operador(op);
}

void CalculadoraFita::operador(QChar op)
{
    QString entrada = m_entrada;
    if (!temEntrada()) {
        // The number shown, without the thousands points the display puts in results.
        entrada = funcao::FmtNr(m_visor);
        if (!TCalculadora::numero(entrada)) {
            // "Erro!" or an empty display is no operand: only the operator changes.
            if (!m_pendente.isEmpty())
                trocaOperador(op);
            return;
        }
    }
    const QString antes = m_pendente;
    const QString linha = entrada + op;
    m_entrada.clear();
    if (antes.isEmpty()) {
        m_pendente = linha;
        m_fita << linha;
        return;
    }
    Money r;
    bool ilegivel = false;
    if (avalia(antes + entrada, r, ilegivel)) {
        mostra(r);
        m_pendente = TCalculadora::textoDe(r) + op;
        m_fita << linha;
    } else {
        mostraErro();
        if (ilegivel) {
            m_fita << linha;
            m_pendente.clear();
        }
    }
}

// A change of mind: the last operator typed is the one that counts, on the tape too
// (so that the tape never reads 5 + 3 = 2).
void CalculadoraFita::trocaOperador(QChar op)
{
    const QChar antes = m_pendente.back();
    m_pendente.back() = op;
    if (!m_fita.isEmpty() && m_fita.last().endsWith(antes))
        m_fita.last().back() = op;
}

void CalculadoraFita::igual()
{
    if (!temDigito(m_pendente))
        return;
    if (!m_fita.isEmpty() && m_fita.last().endsWith(QLatin1Char('%'))) {
        terminaPercentual();
        return;
    }
    const bool comEntrada = temEntrada();
    Money r;
    bool ilegivel = false;
    const bool ok = avalia(comEntrada ? m_pendente + m_entrada : valorPendente(), r, ilegivel);
    if (!ok && !ilegivel) {
        // No result: the operator retypes the last number, the rest stays.
        mostraErro();
        m_entrada.clear();
        return;
    }
    if (comEntrada)
        m_fita << m_entrada + QLatin1Char(' ');
    if (ok) {
        mostra(r);
        m_fita << TCalculadora::textoDe(r) + QLatin1Char('=');
    } else {
        mostraErro();
        m_fita << TCalculadora::textoErro() + QLatin1Char('=');
    }
    m_pendente.clear();
    m_entrada.clear();
}

void CalculadoraFita::percentual()
{
    const std::optional<Money> p = TCalculadora::multiplicaDivide(
        ouZero(valorPendente()), ouZero(funcao::FmtNr(m_entrada)), Money::fromUnits(100));
    if (!p) {
        mostraErro();
        return;
    }
    mostra(*p);
    m_fita << m_entrada + QLatin1Char('%');
}

// "=" after "%": the percentage applied to the base by the pending operator. The base
// is the pending value itself (which, after a chain, is not the number on the tape
// line above the rate).
void CalculadoraFita::terminaPercentual()
{
    const Money base = ouZero(valorPendente());
    const Money taxa = ouZero(funcao::FmtNr(m_entrada));
    const Money cem = Money::fromUnits(100);
    const std::optional<Money> p = TCalculadora::multiplicaDivide(base, taxa, cem);
    std::optional<Money> v;
    switch (p ? m_pendente.back().unicode() : 0) {
    case '+':
        v = TCalculadora::soma(base, *p);
        break;
    case '-':
        v = TCalculadora::soma(base, -*p);
        break;
    case '*':
        // 200 * 10 % is 20, the percentage itself.
        v = p;
        break;
    case '/':
        // 200 / 10 % is 2000: the base divided by the rate as a fraction.
        v = TCalculadora::multiplicaDivide(base, cem, taxa);
        break;
    default:
        break;
    }
    if (!v) {
        mostraErro();
        return;
    }
    mostra(*v);
    m_fita << TCalculadora::textoDe(*v) + QLatin1Char('=');
    m_pendente.clear();
    m_entrada.clear();
}

void CalculadoraFita::limpa()
{
    m_visor = visorInicial();
    m_pendente.clear();
    m_entrada.clear();
}

void CalculadoraFita::limpaEntrada()
{
    m_visor.clear();
    m_entrada.clear();
}

void CalculadoraFita::volta()
{
    m_entrada = funcao::FmtNr(m_visor.chopped(m_visor.isEmpty() ? 0 : 1));
    m_visor = m_entrada;
}

std::optional<Money> CalculadoraFita::valorVisor() const
{
    return TCalculadora::numero(funcao::FmtNr(m_visor));
}

bool CalculadoraFita::avalia(const QString &expressao, Money &resultado, bool &ilegivel)
{
    TCalculadora c;
    c.avalia(QString(expressao).replace(QLatin1Char(','), QLatin1Char('.')));
    resultado = c.resultado();
    ilegivel = c.falha() == TCalculadora::Falha::Ilegivel;
    return !c.erro();
}

void CalculadoraFita::mostra(Money valor)
{
    m_visor = TCalculadora::textoDe(valor, true);
}

void CalculadoraFita::mostraErro()
{
    m_visor = TCalculadora::textoErro();
}

QString CalculadoraFita::valorPendente() const
{
    return funcao::FmtNr(m_pendente.chopped(m_pendente.isEmpty() ? 0 : 1));
}

} // namespace zx
