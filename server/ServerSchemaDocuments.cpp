#include "ServerSchemaDocuments.h"

namespace zx::server {

void appendDocumentTables(QList<TableDef> &t)
{
    using K = ColKind;
    // One row per RPS of the rps table: the service text, the ISS rate in hundredths of
    // a percent (200 = 2,00 %), and what the city's return file said about it (the
    // verification code and issue date of its NF-e, or the city's refusal).
    t.append({ "KV_RPSDET",
        { { "CHAVE_RPS", K::Int }, { "DESCR_SERVI" }, { "ALIQU_RPS", K::Int },
            { "CODVR_RPS" }, { "DTNOT_RPS", K::Date }, { "MENSA_RPS" } },
        { "CHAVE_RPS" }, {} });
}

} // namespace zx::server
