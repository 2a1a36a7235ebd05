#pragma once
// The statements of the support console, built from values (the company's digits, the
// typed values). Every value that meets a server column sits inside a value marker.
#include <QString>
#include <QStringList>

namespace zx {

class ConsoleSql {
public:
    // ---- logins of a company
    static QString listaLogins(const QString &empresa);
    static QString criaLogin(const QString &empresa, const QString &senhaMd5);
    static QString loginEmUso(const QString &login);
    static QString alteraLogin(const QString &empresa, const QString &atual, const QString &novo);
    static QString zeraSenha(const QString &empresa, const QString &login, const QString &senhaMd5);
    // The permission values a created login gets (fixed enciphered values).
    static inline const QString kPermissaoVenda = QStringLiteral("Hu3wZc5Tn0R=");
    static inline const QString kPermissaoAdm = QStringLiteral("Pb6sGy1Vk8J=");

    // ---- merchant
    static QString leParcelas(const QString &empresa);
    static QString alteraParcelas(const QString &empresa, int parcelas);
    static QString leCodigoRuvurer(const QString &empresa);
    static QString alteraCodigoRuvurer(const QString &empresa, const QString &codigo);

    // ---- employee name and grace period
    static QString buscaFuncionario(const QString &coluna, const QString &valor);
    static QString alteraNome(const QString &cpf, const QString &nome);
    static QString carenciaWhere(const QString &cpf, const QString &instituicao);
    static QString leCarencia(const QString &cpf, const QString &instituicao);
    static QString alteraCarencia(const QString &cpf, const QString &instituicao, const QString &ate);
    static QString incluiCarencia(const QString &cpf, const QString &instituicao, const QString &ate);

    // ---- authorization, institution status and contract
    static QString detalhaAutorizacao(const QString &autorizacao, const QString &fornecedor);
    static QString leSituacao(const QString &empresa);
    static QString alteraSituacao(const QString &empresa, bool bloquear);
    static QString leContrato(const QString &empresa);
    static QString alteraContrato(const QString &empresa, const QString &contrato);

    // ---- service invoices waiting to be sent
    static QString contaRpsPendentes(const QString &inscricao);
    static QString listaRpsPendentes(const QString &inscricao);

    // ---- a new company
    struct NovaEmpresa {
        QString cnpj, razao, fantasia, logradouro, numero, bairro, municipio, email, telefone,
            fax, celular, cnpjPrincipal;
        QString segmento, banco, agencia, conta; // merchant only
    };
    static QString incluiPessoa(const NovaEmpresa &e);
    static QString incluiAlimentacao(const NovaEmpresa &e, const QString &hojeDdMmAaaa);
    static QString incluiFornecedor(const NovaEmpresa &e);
};

} // namespace zx
