// zxtool: the core commands under a core application; everything else goes to
// zxtool-gui, run in place with the same arguments so that its output and exit status
// are the command's own.
#include "Startup.h"

#include "platform/SystemClock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace zxtool {

namespace {

constexpr const char *kCompanion = "zxtool-gui";

// Next to zxtool in a build tree; ZXTOOL_COMPANION_DIR (relative to zxtool's folder)
// once installed.
std::string companionPath()
{
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
    if (n <= 0 || size_t(n) >= self.size())
        return kCompanion;
    self.resize(size_t(n));
    const std::string dir = self.substr(0, self.rfind('/') + 1);
    for (const std::string &candidate :
        { dir + kCompanion, dir + ZXTOOL_COMPANION_DIR + "/" + kCompanion }) {
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return dir + ZXTOOL_COMPANION_DIR + "/" + kCompanion;
}

[[noreturn]] void runCompanion(char **argv)
{
    const std::string path = companionPath();
    execv(path.c_str(), argv);
    std::fprintf(stderr, "zxtool: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    std::exit(127);
}

} // namespace

std::unique_ptr<QCoreApplication> application(int &argc, char **argv, const Command *command)
{
    if (!command || !command->core)
        runCompanion(argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Only what the core commands reach: the clock and the station folders.
zx::PlatformServices platform(const QStringList &args)
{
    zx::PlatformServices s;
    s.clock = std::make_shared<zx::SystemClock>();
    s.paths = zx::StationPaths::fromEnvironment(args);
    return s;
}

} // namespace zxtool
