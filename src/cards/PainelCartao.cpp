#include "cards/PainelCartao.h"

#include <QLineEdit>

namespace zx {

void PainelCartao::liga(const Campos &c)
{
    m_cpf = c.cpf;
    m_cartao = c.cartao;
    m_nascimento = c.nascimento;
    m_telefone = c.telefone;
    m_nome = c.nome;
    m_dependente = c.dependente;
    m_saldo = c.saldo;
    m_limite = c.limite;
}

PainelCartao::Campos PainelCartao::campos() const
{
    return {m_cpf, m_cartao, m_nascimento, m_telefone, m_nome, m_dependente, m_saldo, m_limite};
}

void PainelCartao::mostraValores() const
{
    if (m_saldo)
        m_saldo->setText(saldo().format(2, true));
    if (m_limite)
        m_limite->setText(limite.format(2, true));
}

void PainelCartao::limpa()
{
    const Campos c = campos();
    for (QLineEdit *e : {c.cpf, c.cartao, c.nascimento, c.telefone, c.nome, c.dependente, c.saldo, c.limite})
        if (e)
            e->clear();
    limite = acumulado = ajudaCusto = Money();
    ultima = UltimaLeitura();
}

} // namespace zx
