/*
 * Reads three supplier settings from a server reply record and passes them to
 * aplicaParamFornecedor along with the state's current segment and municipality codes. It then
 * copies the resulting codes and the installments flag back into the main state.
 */
#include "service/ParamResposta.h"

#include "config/ParamFornecedor.h"
#include "config/StationSettings.h"
#include "pagekit/MainState.h"
#include "service/protocol/RecordList.h"

namespace zx {

bool aplicaParamResposta(const protocol::TRegist &reply, MainState &state, StationSettings &settings)
{
    // Seeded from the state's codes; whatever aplicaParamFornecedor leaves in it is written back
    // below, narrowed to quint8.
    CodigosEstacao codigos{state.segmentCode, state.municipalityCode};
    const bool ok = aplicaParamFornecedor(settings,
                                          {protocol::vlrRegByName(reply, QStringLiteral("SEGME_FORNE")),
                                           protocol::vlrRegByName(reply, QStringLiteral("PARCE_FORNE")),
                                           protocol::vlrRegByName(reply, QStringLiteral("MUNIC_FORNE"))},
                                          codigos);
    // The state is updated even when ok is false, so it always shows what the call left in
    // codigos.
    state.segmentCode = quint8(codigos.segmento);
    state.municipalityCode = quint8(codigos.municipio);
    // Read from the settings after the write, so the flag follows the value that was stored.
    state.installmentsEnabled = settings.parcelar();
    return ok;
}

} // namespace zx
