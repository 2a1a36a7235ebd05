#pragma once
// What zxtool and its companion zxtool-gui each start with. zxtool holds the commands
// flagged core and loads no widget or graphics library, so that they start quickly;
// any other command line (a command that draws, the help, an unknown name) it hands to
// zxtool-gui, which holds every command and answers exactly as zxtool always has.
#include "Command.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <memory>

namespace zxtool {

// The application `command` runs under. `command` is null when the command line names
// none of this program's commands: zxtool then runs its companion in its place and
// does not return.
std::unique_ptr<QCoreApplication> application(int &argc, char **argv, const Command *command);

// The platform seams the commands reach.
zx::PlatformServices platform(const QStringList &args);

} // namespace zxtool
