#pragma once
// The merchant settings that come back in a server reply (the settings refresh and
// every balance reply), applied in one place: the station settings are written and
// the main-window state follows.
#include "service/protocol/TRegist.h"

namespace zx {

struct MainState;
class StationSettings;

// SEGME_FORNE, PARCE_FORNE and MUNIC_FORNE of the reply applied; the state's segment
// and municipality codes and installments flag updated. False when a setting could not
// be stored (the caller shows "Erro ao tentar ajustar informações locais!!!").
bool aplicaParamResposta(const protocol::TRegist &reply, MainState &state, StationSettings &settings);

} // namespace zx
