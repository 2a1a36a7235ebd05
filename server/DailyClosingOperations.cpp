/*
 * Maps the legacy service key dispFechDiar to one run of DailyClosing. A failed run becomes a
 * server fault and a successful one a one-line detail.
 */
#include "DailyClosingOperations.h"

namespace zx::server {

QList<ServiceHandler::OperationKey> DailyClosingOperations::operations() const
{
    return { { QStringLiteral("servico"), QStringLiteral("dispFechDiar") } };
}

// The call's content is not read; the run depends only on the clock and the stored closings.
OperationResult DailyClosingOperations::handle(const OperationCall &)
{
    OperationResult r;
    const DailyClosingRun run = m_closing.run();
    if (!run.ok) {
        r.fault = serverFault(QStringLiteral("daily closing failed"));
        return r;
    }
    r.detail = run.from > run.to
        ? QStringLiteral("nothing to close")
        : QStringLiteral("closed %1 to %2: %3 merchant-day(s)")
              .arg(run.from.toString(Qt::ISODate), run.to.toString(Qt::ISODate))
              .arg(run.rows);
    return r;
}

} // namespace zx::server
