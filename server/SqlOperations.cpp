/*
 * Serves the three kv3 SQL operations by handing the request's SQL, or its transaction XML, to
 * SqlService along with a caller kind. The caller kind comes from caller, which looks for
 * credentials after the identity and checks them with AccountService. It yields Staff only when
 * the password is accepted and the account's owner equals the operator CNPJ. handle first refuses
 * calls whose identity failed, then prefixes the log detail with whose call it was.
 */
#include "SqlOperations.h"

#include "ReplyText.h"
#include "service/protocol/ClientIdentity.h"

namespace zx::server {

QList<ServiceHandler::OperationKey> SqlOperations::operations() const
{
    return { { QStringLiteral("kv3"), QStringLiteral("getDSXML2") },
        { QStringLiteral("kv3"), QStringLiteral("execSQL2") },
        { QStringLiteral("kv3"), QStringLiteral("execTrans") } };
}

SqlService::Caller SqlOperations::caller(
    const OperationCall &call, QString *refused, QString *wrong)
{
    // The identity text is read from the value of the spec's first parameter, so every spec served
    // here needs at least one parameter.
    const auto id = protocol::identityText(
        call.spec->identity, call.values.value(call.spec->params.first().name));
    const qsizetype at = id ? id->indexOf(QLatin1String("&&__")) : -1;
    if (at < 0)
        return SqlService::Caller::Station;
    // Adding 4 skips the "&&__". For example, "ABC&&__joao|_|segredo" yields the login "joao" and
    // the password "segredo".
    const QString credentials = id->mid(at + 4);
    const qsizetype sep = credentials.indexOf(QLatin1String("|_|"));
    if (sep < 0)
        return SqlService::Caller::Station;
    const QString login = credentials.left(sep);
    QString owner;
    // A blank login is refused without a lookup.
    const QString no = login.trimmed().isEmpty()
        ? QStringLiteral("USUARIO INEXISTENTE")
        : m_accounts.checkPassword(login, credentials.mid(sep + 3), &owner);
    // An empty operator CNPJ makes no caller Staff.
    if (no.isEmpty() && !m_operatorCnpj.isEmpty() && owner == m_operatorCnpj)
        return SqlService::Caller::Staff;
    *refused = login;
    *wrong = no;
    return SqlService::Caller::Station;
}

OperationResult SqlOperations::handle(const OperationCall &call)
{
    OperationResult r;
    const QString name = call.name();
    if (!call.identityOk) {
        // execSQL2 replies with a boolean, and the other operations reply with error text.
        if (name == u"execSQL2") {
            r.value = false;
            r.detail = QStringLiteral("false: ") + kIdentityRefused;
        } else {
            r.value = errorReply(kIdentityRefused);
        }
        return r;
    }
    QString notStaff, wrong;
    const SqlService::Caller who = caller(call, &notStaff, &wrong);
    if (name == u"getDSXML2") {
        // Only getDSXML2 refuses when the password is wrong. execSQL2 and execTrans still run, as
        // Station.
        r.value = wrong.isEmpty() ? m_sql.query(call.text("sql"), who) : errorReply(wrong);
    } else if (name == u"execSQL2") {
        QString why;
        r.value = m_sql.exec(call.text("sql"), &why, who);
        if (!r.value.toBool())
            r.detail = QStringLiteral("false: ") + why;
    } else {
        // execTrans takes its transaction from the "dadXML" parameter rather than from "sql".
        r.value = m_sql.execTrans(call.text("dadXML"), who);
    }
    // The log line tells whose call it was.
    if (who == SqlService::Caller::Staff)
        r.detail = QStringLiteral("staff: ") + r.detail;
    else if (!notStaff.isEmpty())
        r.detail = QStringLiteral("credentials of %1 refused as staff; ").arg(notStaff) + r.detail;
    return r;
}

} // namespace zx::server
