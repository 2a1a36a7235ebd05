#pragma once
// What `zentrix --help` and `zentrix --version` print. Answered before the application
// object exists, so they need no display (the manual page is made from --help).
#include <QString>
#include <QStringList>

namespace zx::programHelp {

enum class Request { None, Help, Version };

// The request among the arguments (program path first); the value of --root or --home
// is a folder, never a request.
Request requested(const QStringList &commandLine);

QString helpText();
QString versionText();

} // namespace zx::programHelp
