#include "SqlOperations.h"

#include "ReplyText.h"

namespace zx::server {

QList<ServiceHandler::OperationKey> SqlOperations::operations() const
{
    return { { QStringLiteral("kv3"), QStringLiteral("getDSXML2") },
        { QStringLiteral("kv3"), QStringLiteral("execSQL2") },
        { QStringLiteral("kv3"), QStringLiteral("execTrans") } };
}

OperationResult SqlOperations::handle(const OperationCall &call)
{
    OperationResult r;
    const QString name = call.name();
    if (name == u"getDSXML2") {
        r.value = call.identityOk ? m_sql.query(call.text("sql")) : errorReply(kIdentityRefused);
    } else if (name == u"execSQL2") {
        QString why = kIdentityRefused;
        r.value = call.identityOk && m_sql.exec(call.text("sql"), &why);
        if (!r.value.toBool())
            r.detail = QStringLiteral("false: ") + why;
    } else {
        r.value
            = call.identityOk ? m_sql.execTrans(call.text("dadXML")) : errorReply(kIdentityRefused);
    }
    return r;
}

} // namespace zx::server
