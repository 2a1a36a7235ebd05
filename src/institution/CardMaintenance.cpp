/*
 * Prepares the texts of employee and card maintenance. It works out the changes between two
 * readings of an employee, split into coded changes and update commands, and which card actions a
 * status allows. It also builds the record-list texts of the requests sent with the web user's
 * login. Values in the update commands go inside ENCRIP[...] markers, and CNPJ and CPF are reduced
 * to digits first.
 */
#include "institution/CardMaintenance.h"

#include "institution/CardRequest.h"

#include "common/core/TextHelpers.h"
#include "service/protocol/RecordList.h"

namespace zx::manutencaoCartao {

namespace {

QString onde(const QString &cnpj, const QString &cpf)
{
    // Both identifiers go through SoNumero, so formatted and bare inputs give the same clause.
    return QStringLiteral("where CNPJ_INSTI = ENCRIP[") + funcao::SoNumero(cnpj)
        + QStringLiteral("] and CPF_FUNCI = ENCRIP[") + funcao::SoNumero(cpf) + QStringLiteral("]");
}

QString atualiza(const QString &coluna, const QString &valor, const QString &w)
{
    return QStringLiteral("update KV_FUNCIONARIO set ") + coluna + QStringLiteral(" = ENCRIP[")
        + valor + QStringLiteral("] ") + w;
}

} // namespace

QString valorGeral(const Money &m)
{
    // Strips the trailing zeros and then a bare comma: "150,5000" becomes "150,5" and "200,0000"
    // becomes "200".
    QString s = m.format(4, false);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u','))
        s.chop(1);
    return s;
}

ConjuntoAlteracoes alteracoes(const DadosFuncionario &lido, const DadosFuncionario &atual,
                              const QString &cnpjEstacao, const QString &cpf, bool paginaFuncionario)
{
    ConjuntoAlteracoes c;
    const QString cpfDig = funcao::SoNumero(cpf);
    // Each basic change records its code with the old value from lido and the new one from atual.
    if (atual.dependente.trimmed() != lido.dependente.trimmed())
        c.basicas.append({QStringLiteral("ADF"), lido.dependente.trimmed(), atual.dependente.trimmed()});
    if (atual.limite != lido.limite)
        c.basicas.append({QStringLiteral("ALC"), valorGeral(lido.limite), valorGeral(atual.limite)});
    // The help value, like the registration below, is compared only on the employee page.
    if (paginaFuncionario && atual.ajuda != lido.ajuda)
        c.basicas.append({QStringLiteral("AJC"), valorGeral(lido.ajuda), valorGeral(atual.ajuda)});

    const QString w = onde(cnpjEstacao, cpfDig);
    if (paginaFuncionario && atual.matricula.trimmed() != lido.matricula.trimmed())
        c.comandos << atualiza(QStringLiteral("MATRI_FUNCI"), atual.matricula.trimmed(), w);
    // Phones are compared as digits, so a change of mask alone writes nothing.
    const QString fone = funcao::SoNumero(atual.telefone);
    if (fone != funcao::SoNumero(lido.telefone))
        c.comandos << atualiza(QStringLiteral("CELUL_FUNCI"), fone, w);
    if (atual.nascimento.trimmed() != lido.nascimento.trimmed())
        c.comandos << atualiza(QStringLiteral("NASCI_FUNCI"), atual.nascimento.trimmed(), w);
    // situacaoInterna is compared and written untrimmed.
    if (atual.situacaoInterna != lido.situacaoInterna)
        c.comandos << atualiza(QStringLiteral("SITUA_FUNCI"), atual.situacaoInterna, w);
    return c;
}

AcoesCartao acoes(const QString &s, bool c)
{
    AcoesCartao a;
    // With c false, only termo, reimprimir, senha and antecipar can be true, and they depend on s
    // alone. s "2" gives termo and antecipar but never bloquear, desbloquear, cancelarDefinitivo
    // or reimprimir. Any status other than "1" and "2" allows desbloquear when c is true.
    a.bloquear = c && s == u"1";
    a.cancelarDefinitivo = c && s != u"2";
    a.desbloquear = c && s != u"1" && s != u"2";
    a.imprimirAutorizacao = c;
    a.termo = s == u"2";
    a.assistente = a.cancelarDefinitivo;
    a.reimprimir = s != u"2";
    a.senha = a.reimprimir;
    a.antecipar = s == u"2";
    return a;
}

QString pedidoStatus(const QString &login, const QString &senha, const QString &cnpj,
                     const QString &cartao, const QString &status, bool demissao)
{
    // DEMIS_FUNCI is "1" for a dismissal and "2" otherwise. The login is trimmed, but the password
    // goes as given.
    return protocol::recordListText(
        {QStringLiteral("LOGIN_USER"), QStringLiteral("SENHA_USER"), QStringLiteral("CNPJ_INSTI"),
         QStringLiteral("NUMER_CARTA"), QStringLiteral("STATU_CARTA"), QStringLiteral("DEMIS_FUNCI")},
        {login.trimmed(), senha, funcao::SoNumero(cnpj).trimmed(), funcao::SoNumero(cartao), status,
         demissao ? QStringLiteral("1") : QStringLiteral("2")});
}

QString pedidoValor(const QString &login, const QString &senha, const QString &cnpj,
                    const QString &cpf, const QString &atual, const QString &anterior)
{
    return protocol::recordListText(
        {QStringLiteral("LOGIN_USER"), QStringLiteral("SENHA_USER"), QStringLiteral("CNPJ_INSTI"),
         QStringLiteral("CPF_FUNCI"), QStringLiteral("VALOR_ATUAL"), QStringLiteral("VALOR_ANTER")},
        {login.trimmed(), senha, funcao::SoNumero(cnpj).trimmed(), funcao::SoNumero(cpf), atual, anterior});
}

QString pedidoCartao(const QString &login, const QString &senha, const QString &cnpj,
                     const QString &cartao)
{
    return protocol::recordListText(
        {QStringLiteral("LOGIN_USER"), QStringLiteral("SENHA_USER"), QStringLiteral("CNPJ_INSTI"),
         QStringLiteral("NUMER_CARTA")},
        {login.trimmed(), senha, funcao::SoNumero(cnpj).trimmed(), funcao::SoNumero(cartao)});
}

QString pedidoNovoCartao(const QString &matricula, const QString &cpf, const Money &limite,
                         const QString &dependente, const QString &nome)
{
    // The same row the request form would add for the employee.
    PedidoCartoes pedido{QString(), QString()};
    // A single row, so textoPedido gives the request text for this one employee.
    pedido.insereLinha(matricula, cpf, limite, dependente, nome);
    return pedido.textoPedido();
}

QString remetente(const QString &login, const QString &senha, const QString &cnpj)
{
    // Only the sender fields, the same three that open the other requests.
    return protocol::recordListText(
        {QStringLiteral("LOGIN_USER"), QStringLiteral("SENHA_USER"), QStringLiteral("CNPJ_INSTI")},
        {login.trimmed(), senha, funcao::SoNumero(cnpj).trimmed()});
}

} // namespace zx::manutencaoCartao
