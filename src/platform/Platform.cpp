/*
 * Holds one process-wide PlatformServices, set by install, and hands out its parts. Each accessor
 * throws std::logic_error when its part was never installed, while the paths are read and replaced
 * without any check.
 */
#include "platform/Platform.h"

#include <stdexcept>

namespace zx {

namespace {
PlatformServices &current()
{
    // A function-local static built on first use, so services() before install returns an empty
    // set rather than failing.
    static PlatformServices s;
    return s;
}

template <typename T> T &need(const std::shared_ptr<T> &p, const char *what)
{
    if (!p)
        throw std::logic_error(std::string("platform seam not installed: ") + what);
    return *p;
}
} // namespace

// Copies the whole set, replacing every seam and the paths at once.
void Platform::install(const PlatformServices &services) { current() = services; }
const PlatformServices &Platform::services() { return current(); }
Dialogs &Platform::dialogs() { return need(current().dialogs, "dialogs"); }
Clock &Platform::clock() { return need(current().clock, "clock"); }
Processes &Platform::processes() { return need(current().processes, "processes"); }
Desktop &Platform::desktop() { return need(current().desktop, "desktop"); }
HostInfo &Platform::hostInfo() { return need(current().hostInfo, "hostInfo"); }
SingleInstance &Platform::singleInstance()
{
    return need(current().singleInstance, "singleInstance");
}
KeyInjector &Platform::keys() { return need(current().keys, "keys"); }
const StationPaths &Platform::paths() { return current().paths; }
void Platform::setPaths(const StationPaths &paths) { current().paths = paths; }

} // namespace zx
