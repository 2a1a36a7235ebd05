// zxtool-gui: every command, under a widget application unless flagged core.
#include "Startup.h"

#include <QApplication>

namespace zxtool {

std::unique_ptr<QCoreApplication> application(int &argc, char **argv, const Command *command)
{
    if (command && command->core)
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

zx::PlatformServices platform(const QStringList &args)
{
    return zx::Platform::real(args);
}

} // namespace zxtool
