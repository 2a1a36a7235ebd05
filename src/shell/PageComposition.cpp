#include "shell/PageComposition.h"

#include "shell/ServiceWiring.h"
#include "shell/TFrmPrincipal.h"

#include "merchant/CardPage.h"
#include "service/Twc.h"

namespace zx {

// Each business page is one line here: constructed with the frame as its PageHost, it
// places its content and registers its start-up, shutdown and key steps itself. The
// configuration page is the frame's own (tabConfig).
void composePages(TFrmPrincipal &frame)
{
    composeServiceClient(frame, Twc::instance());
    new CardPage(frame, &frame);
}

} // namespace zx
