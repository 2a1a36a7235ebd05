#pragma once
// Web users and registration numbers: kv3 getUserOk and servico getUltMatr.
#include "CardService.h"

#include <QSqlDatabase>
#include <QString>

namespace zx::server {

class AccountService {
public:
    AccountService(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_db(std::move(db))
        , m_operatorCnpj(std::move(operatorCnpj))
        , m_clock(std::move(clock))
    {
    }

    // The request (LOGIN_USER, SENHA_USER, CNPJ_FORNE, TIPO_AUTOR) as a record list.
    // "SUCESSO" when the login exists, its password's digest matches and it belongs to
    // the company (the network's own users act for any company); otherwise an error
    // text naming the user, so that the station forgets a cached login. From the fifth
    // wrong password in a row the login must wait before its next try (growing waits,
    // PasswordAttempts); a right one ends them.
    QString validateUser(const QString &requestRecordList);
    // True for a web user of the network's own company whose password matches: the
    // network's staff (the console's changes are theirs alone).
    bool isStaff(const QString &login, const QString &password);
    // The highest numeric registration number of the institution, 0 without one.
    int lastRegistration(const QString &cnpj);
    // Empty when the password is the login's, with the company the login belongs to in
    // `owner`; the refusal otherwise (counted, and waited for, as in validateUser).
    QString checkPassword(const QString &login, const QString &password, QString *owner);

private:

    QSqlDatabase m_db;
    QString m_operatorCnpj;
    Clock m_clock;
};

} // namespace zx::server
