#pragma once
// The station's company name for the screens that show or send it: the one the data
// module holds, or else the trade name the configuration page would load (PARAMETRO),
// which is then held as the configuration page would hold it.
#include <QString>

namespace zx {

class PageHost;

namespace empresaEstacao {
QString nome(PageHost &host);
} // namespace empresaEstacao

} // namespace zx
