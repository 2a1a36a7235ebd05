#include "cards/PainelCartao.h"

#include "common/core/TextHelpers.h"

#include <QLineEdit>

namespace zx {

PainelCartao &PainelCartao::compartilhado()
{
    static PainelCartao painel;
    return painel;
}

QString PainelCartao::textoSituacao(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == u"0")
        return QStringLiteral("BLOQ. TEMPORÁRIO");
    if (c == u"1")
        return QStringLiteral("ATIVO");
    if (c == u"2")
        return QStringLiteral("CANCELADO");
    if (c == u"3")
        return QStringLiteral("BLOQUEADO");
    return {};
}

void PainelCartao::liga(const Campos &c)
{
    m_situacao = c.situacao;
    m_ajuda = c.ajuda;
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
    return {m_cpf, m_cartao, m_nascimento, m_telefone, m_nome, m_dependente, m_saldo, m_limite,
            m_situacao, m_ajuda};
}

void PainelCartao::ligaRelatorio(QLineEdit *cartao, QLineEdit *cpf)
{
    m_relCartao = cartao;
    m_relCpf = cpf;
}

QString PainelCartao::cpfRelatorio() const
{
    return m_relCpf ? funcao::SoNumero(m_relCpf->text()) : QString();
}

void PainelCartao::copiaParaRelatorio() const
{
    if (m_relCartao && m_cartao)
        m_relCartao->setText(funcao::SoNumero(m_cartao->text()));
    if (m_relCpf && m_cpf)
        m_relCpf->setText(funcao::SoNumero(m_cpf->text()));
}

void PainelCartao::mostraValores() const
{
    if (m_saldo)
        m_saldo->setText(saldo().format(2, true));
    if (m_limite)
        m_limite->setText(limite.format(2, true));
    if (m_ajuda)
        m_ajuda->setText(ajudaCusto.format(2, true));
}

void PainelCartao::mostraSituacao(const QString &codigo)
{
    situacao = codigo.trimmed();
    const QString texto = textoSituacao(situacao);
    if (m_situacao && !texto.isEmpty())
        m_situacao->setText(texto);
    const auto copia = m_aoSituacao;
    for (const auto &[dono, f] : copia)
        f(situacao);
}

void PainelCartao::aoLimpar(const void *owner, std::function<void()> f)
{
    m_aoLimpar.emplace_back(owner, std::move(f));
}

void PainelCartao::aoMostrarSituacao(const void *owner, std::function<void(const QString &)> f)
{
    m_aoSituacao.emplace_back(owner, std::move(f));
}

void PainelCartao::esquece(const void *owner)
{
    std::erase_if(m_aoLimpar, [owner](const auto &p) { return p.first == owner; });
    std::erase_if(m_aoSituacao, [owner](const auto &p) { return p.first == owner; });
}

void PainelCartao::limpa()
{
    const Campos c = campos();
    for (QLineEdit *e : {c.cpf, c.cartao, c.nascimento, c.telefone, c.nome, c.dependente, c.saldo,
                         c.limite, c.situacao, c.ajuda})
        if (e)
            e->clear();
    limite = acumulado = ajudaCusto = Money();
    ultima = UltimaLeitura();
    situacao.clear();
    const auto copia = m_aoLimpar;
    for (const auto &[dono, f] : copia)
        f();
}

} // namespace zx
