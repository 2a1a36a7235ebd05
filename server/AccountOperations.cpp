/*
 * Sends the two account operations to AccountService. A caller whose identity was not accepted is
 * refused by both, each in the form its result type allows.
 */
#include "AccountOperations.h"

#include "ReplyText.h"

namespace zx::server {

QList<ServiceHandler::OperationKey> AccountOperations::operations() const
{
    return { { QStringLiteral("kv3"), QStringLiteral("getUserOk") },
        { QStringLiteral("servico"), QStringLiteral("getUltMatr") } };
}

OperationResult AccountOperations::handle(const OperationCall &call)
{
    OperationResult r;
    // getUserOk carries a refused identity as an error text in its own reply. getUltMatr, below,
    // can only answer with a fault.
    if (call.name() == u"getUserOk") {
        r.value = call.identityOk ? m_accounts.validateUser(call.text("prmAlt"))
                                  : errorReply(kIdentityRefused);
    } else if (!call.identityOk) {
        // An integer result has no room for an error text.
        r.fault = clientFault(kIdentityRefused);
    } else {
        r.value = m_accounts.lastRegistration(call.text("cnpjDec"));
    }
    return r;
}

} // namespace zx::server
