/*
 * Returns the company name held by the data module, falling back first to the shared state and
 * then to FANTA_FORN of the first CDSParamet record. Any name found is written back to both the
 * module and the state, so later calls stop at the first check.
 */
#include "institution/CompanyName.h"

#include "localstore/TDM.h"
#include "pagekit/PageHost.h"

namespace zx::empresaEstacao {

QString nome(PageHost &host)
{
    TDM &dm = host.dm();
    if (dm.nomeEmpresa.isEmpty())
        dm.nomeEmpresa = host.state().companyName;
    if (dm.nomeEmpresa.isEmpty()) {
        DbfTable &p = dm.CDSParamet;
        p.close();
        if (p.open()) {
            p.first();
            if (!p.eof())
                dm.nomeEmpresa = p.asString(QStringLiteral("FANTA_FORN"));
            p.close();
        }
    }
    if (!dm.nomeEmpresa.isEmpty())
        host.state().companyName = dm.nomeEmpresa;
    return dm.nomeEmpresa;
}

} // namespace zx::empresaEstacao
