/*
 * Answers the help and version options from the raw argument list, before any window or
 * application object exists. requested() is the only function that reads arguments, and it stops
 * at the first request it finds. The two text functions return fixed text; only the version string
 * varies.
 */
#include "shell/ProgramHelp.h"

#include "shell/Versao.h"

namespace zx::programHelp {

Request requested(const QStringList &commandLine)
{
    // Starts at 1 because index 0 is the program path. The first request found wins, so "--version
    // --help" gives Version.
    for (int i = 1; i < commandLine.size(); ++i) {
        const QString &a = commandLine.at(i);
        // The value after --root or --home is skipped, so "--root --help" reads --help as a
        // folder. A trailing --root with no value just ends the loop.
        if (a == QLatin1String("--root") || a == QLatin1String("--home"))
            ++i;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Request::Help;
        else if (a == QLatin1String("--version"))
            return Request::Version;
    }
    // No request among the arguments, which includes a command line holding only the program path.
    return Request::None;
}

QString helpText()
{
    return QStringLiteral(
        "Usage: zentrix [--root DIR] [--home DIR] [VALUE|NF_TQB]\n"
        "Zentrix station client: card purchases, reversals, balances and statements at a\n"
        "merchant; employee cards, closings and payroll files at an employer.\n"
        "\n"
        "Options:\n"
        "  --root DIR     the drive root, holding kv.ini and rel.txt (default $ZENTRIX_ROOT,\n"
        "                 else $XDG_DATA_HOME/zentrix, that is ~/.local/share/zentrix)\n"
        "  --home DIR     the program folder, holding configura.ini, Dados/ and the exported\n"
        "                 files (default $ZENTRIX_HOME, else the root's station/ folder)\n"
        "  -h, --help     print this help and end\n"
        "  --version      print the program version and end\n"
        "\n"
        "Arguments:\n"
        "  VALUE          started by a cash register: the sale opens with this value in\n"
        "                 cents and it cannot be changed\n"
        "  NF_TQB         started by the invoicing program: no company choice at start-up\n"
        "\n"
        "Each user has a station of their own below their data folder. One program runs\n"
        "per user desktop; a second start brings the first one to the front.\n");
}

QString versionText()
{
    return QStringLiteral("zentrix ") + versaoSistema() + QLatin1Char('\n');
}

} // namespace zx::programHelp
