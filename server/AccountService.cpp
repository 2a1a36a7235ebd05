/*
 * Checks web logins against KV_USUARIO and finds an institution's highest numeric registration
 * number. validateUser unpacks the record list and hands the login to checkPassword. checkPassword
 * asks PasswordAttempts for a pending wait before reading the database, and reports a wrong or
 * right password to it afterwards. isStaff reuses checkPassword and accepts only the operator's
 * own company. Logins are trimmed and upper-cased wherever they are looked up or counted.
 */
#include "AccountService.h"

#include "DocDigits.h"
#include "PasswordAttempts.h"
#include "ReplyText.h"
#include "SecretHash.h"
#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"

#include <QSqlQuery>

#include <algorithm>

namespace zx::server {

QString AccountService::validateUser(const QString &requestRecordList)
{
    protocol::TblTemp rows;
    QString err;
    // A list that does not parse and a list with no rows get the same refusal. Only the first row
    // is read.
    if (!protocol::setTblTempXMLSt(requestRecordList, rows, &err) || rows.isEmpty())
        return errorReply(QStringLiteral("REQUISICAO INVALIDA"));
    const auto &r = rows.first();
    const QString login = protocol::vlrRegByName(r, QStringLiteral("LOGIN_USER")).trimmed();
    const QString password = protocol::vlrRegByName(r, QStringLiteral("SENHA_USER")).trimmed();
    const QString company = digitsOf(protocol::vlrRegByName(r, QStringLiteral("CNPJ_FORNE")));
    if (login.isEmpty())
        return errorReply(QStringLiteral("USUARIO NAO INFORMADO"));
    QString owner;
    if (const QString refusal = checkPassword(login, password, &owner); !refusal.isEmpty())
        return errorReply(refusal);
    // A login owned by the network's operator passes for any CNPJ_FORNE; any other owner must
    // equal the company exactly.
    if (owner != company && owner != m_operatorCnpj)
        return errorReply(QStringLiteral("USUARIO SEM PERMISSAO PARA ESTA EMPRESA"));
    return QStringLiteral("SUCESSO");
}

QString AccountService::checkPassword(const QString &login, const QString &password, QString *owner)
{
    const QDateTime now = m_clock();
    // The attempts key uses the login in upper case, so "ana" and "ANA" share one count of wrong
    // passwords.
    const QString key = QStringLiteral("user|") + login.trimmed().toUpper();
    // A pending wait refuses before KV_USUARIO is read. That refusal is not reported to
    // PasswordAttempts as another failure.
    if (const qint64 wait = PasswordAttempts::waitSeconds(m_db, key, now))
        return QStringLiteral("USUARIO COM SENHA ERRADA REPETIDAS VEZES: TENTE NOVAMENTE EM %1 "
                              "SEGUNDOS")
            .arg(wait);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "SELECT SENHA_USUAR, EMPRE_USUAR FROM KV_USUARIO WHERE upper(LOGIN_USUAR) = ?"));
    q.addBindValue(login.trimmed().toUpper()); // upper(?) has no type for PostgreSQL
    // An unknown login is not counted; only a wrong password for an existing login is.
    if (!q.exec() || !q.next())
        return QStringLiteral("USUARIO INEXISTENTE");
    if (!SecretHash::matches(q.value(0).toString().trimmed(), password.trimmed())) {
        PasswordAttempts::failed(m_db, key, now);
        return QStringLiteral("SENHA DO USUARIO INVALIDA");
    }
    PasswordAttempts::succeeded(m_db, key);
    *owner = q.value(1).toString().trimmed();
    return {};
}

bool AccountService::isStaff(const QString &login, const QString &password)
{
    QString owner;
    // Without the empty-operator check, an unset operator CNPJ would match a user whose stored
    // company is empty.
    return !m_operatorCnpj.isEmpty() && !login.trimmed().isEmpty()
        && checkPassword(login, password, &owner).isEmpty() && owner == m_operatorCnpj;
}

int AccountService::lastRegistration(const QString &cnpj)
{
    // The numeric ones only, told apart here: the same statement serves every store.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT MATRI_FUNCI FROM KV_FUNCIONARIO WHERE CNPJ_INSTI = ? AND "
                             "MATRI_FUNCI <> ''"));
    q.addBindValue(digitsOf(cnpj));
    if (!q.exec())
        return 0;
    qint64 highest = 0;
    while (q.next()) {
        const QString m = q.value(0).toString();
        // Any value with a non-digit, such as "A12", is skipped. A digit string too long for
        // qint64 fails toLongLong and is skipped too.
        bool ok = !m.isEmpty()
            && std::all_of(m.cbegin(), m.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const qint64 v = ok ? m.toLongLong(&ok) : 0;
        if (ok)
            highest = qMax(highest, v);
    }
    // Values of 2147483647 or more give 0 rather than a truncated int; for example, "3000000000"
    // yields 0.
    return highest > 0 && highest < 2147483647 ? int(highest) : 0;
}

} // namespace zx::server
