#pragma once
// The SQL texts of the registration cards: loading a customer, looking up the
// referring customer, the birth date and mobile of a new customer, the card number
// and the contract of the adhesion term. Values go inside ENCRIP[...].
#include <QString>

namespace zx::fidelidade {

// The network's administrator: a referral code equal to its CNPJ needs no look-up.
inline const QString kCnpjAdministradora = QStringLiteral("31846205000177");
inline const QString kNomeAdministradora = QStringLiteral("ZENTRIX ADMINISTRACAO LTDA");
// The partner organisation whose stations use the shorter card.
inline const QString kCnpjParceira = QStringLiteral("68135720000144");

namespace sql {

QString carga(const QString &cnpj, const QString &cpf);
// The referring customer by CPF (an existing customer) or by card number (a new one:
// the digits padded to ten), and the company fallback on KV_PESSOA.
QString patrocinadorPorCpf(const QString &digitos);
QString patrocinadorPorCartao(const QString &digitos);
QString patrocinadorPessoa(const QString &texto);
// The birth date as shown and, when it has digits, the mobile.
QString nascimentoCelular(const QString &nascimento, const QString &celular,
                          const QString &cnpj, const QString &cpf);
QString numeroCartao(const QString &cnpj, const QString &cpf);
QString contrato(const QString &cnpj, const QString &cpf);

} // namespace sql

} // namespace zx::fidelidade
