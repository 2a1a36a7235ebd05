#include "ServerSchemaLoyalty.h"

namespace zx::server {

void appendLoyaltyTables(QList<TableDef> &t)
{
    using K = ColKind;
    // One invoice credited to a loyalty institution: its number, the day it was issued,
    // the moment its credit was authorized and its amount.
    t.append({ "KV_FATFIEL",
        { { "NUMER_FATFI" }, { "CNPJ_INSTI" }, { "EMISS_FATFI", K::Date },
            { "DTAUT_FATFI", K::DateTime }, { "VALOR_FATFI", K::Money } },
        { "NUMER_FATFI" }, { { "CNPJ_INSTI", "DTAUT_FATFI" } } });
    // Who a customer referred: the referral tree asks this for every node it opens.
    for (TableDef &d : t)
        if (d.name == u"KV_DADCOMP")
            d.indexes.append(QStringList { "CNPJ_COMPL", "CPFID_COMPL" });
}

} // namespace zx::server
