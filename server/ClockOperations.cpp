/*
 * Answers the connection check and the time request without database or identity. The clock is
 * read once per call, so date and time in one reply agree.
 */
#include "ClockOperations.h"

#include "ReplyText.h"

namespace zx::server {

QList<ServiceHandler::OperationKey> ClockOperations::operations() const
{
    return { { QStringLiteral("kv1"), QStringLiteral("getResp") },
        { QStringLiteral("kv1_F"), QStringLiteral("getResp") },
        { QStringLiteral("kv3"), QStringLiteral("getDatHor") } };
}

OperationResult ClockOperations::handle(const OperationCall &call)
{
    OperationResult r;
    const QDateTime now = m_clock();
    // getResp, on both card services, returns plain text; every other name, here only getDatHor,
    // gets a record.
    if (call.name() == u"getResp")
        r.value = QString(QStringLiteral("CONEXAO OK: servidor ZENTrix respondendo em ")
            + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    else
        r.value = recordReply(
            { { "VERSAO", m_version }, { "DATA", now.toString(QStringLiteral("dd/MM/yyyy")) },
                { "HORA", now.toString(QStringLiteral("HH:mm:ss")) } });
    return r;
}

} // namespace zx::server
