#include "Command.h"
#include "Startup.h"

#include <QCoreApplication>
#include <memory>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zxtool {

static QList<Command> &registry()
{
    static QList<Command> list;
    return list;
}

Registrar::Registrar(Command c) { registry().append(std::move(c)); }

const QList<Command> &commands() { return registry(); }

} // namespace zxtool

static void printHelp(QTextStream &out)
{
    out << "zxtool - support companion of the Zentrix station client\n\n"
        << "Usage: zxtool COMMAND [ARGS...]\n\nCommands:\n";
    QList<zxtool::Command> cmds = zxtool::commands();
    std::sort(cmds.begin(), cmds.end(),
              [](const auto &a, const auto &b) { return a.usage < b.usage; });
    // A usage too long for its column puts the summary on a line of its own, indented
    // as the column (the layout help2man reads as a list for the manual page).
    constexpr int kColumn = 44;
    for (const auto &c : cmds) {
        if (c.usage.size() < kColumn - 1)
            out << "  " << c.usage.leftJustified(kColumn) << c.summary << "\n";
        else
            out << "  " << c.usage << "\n" << QString(kColumn + 2, QLatin1Char(' ')) << c.summary << "\n";
    }
    out << "\nStation folders: ZENTRIX_ROOT / ZENTRIX_HOME, or --root DIR / --home DIR.\n";
}

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // One command, then the process ends: memory once freed stays for the next buffer
    // instead of going back to the system, so that a reply of megabytes (inflated,
    // decoded, parsed, printed) does not fault in fresh pages at every step.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
    // Some commands draw (reports, slips) and need a GUI application; offscreen
    // keeps the tool usable without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const zxtool::Command *command = nullptr;
    for (int i = 1; i < argc && !command; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--root" || a == "--home") {
            ++i;
            continue;
        }
        for (const auto &c : zxtool::commands())
            if (c.name == QLatin1String(a))
                command = &c;
        break;
    }
    const std::unique_ptr<QCoreApplication> app = zxtool::application(argc, argv, command);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);

    zx::Platform::install(zxtool::platform(args));
    // Drop the folder options once the paths have them.
    for (int i = 0; i + 1 < args.size();) {
        if (args.at(i) == QLatin1String("--root") || args.at(i) == QLatin1String("--home"))
            args.remove(i, 2);
        else
            ++i;
    }

    if (args.isEmpty() || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const auto &c : zxtool::commands()) {
        if (c.name == name) {
            zxtool::Io io{out, err};
            const int rc = c.run(args, io);
            out.flush();
            err.flush();
            return rc;
        }
    }
    err << "zxtool: unknown command '" << name << "' (see zxtool --help)\n";
    return 2;
}
