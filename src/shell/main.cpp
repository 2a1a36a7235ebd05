/*
 * Starts the station program. A help or version request is printed to standard output before any
 * QApplication exists. Otherwise the platform layer and its paths are set up, Programa starts, and
 * its window is shown and run by the event loop.
 */
#include "shell/ProgramHelp.h"
#include "shell/Programa.h"
#include "shell/TFrmPrincipal.h"

#include "platform/Platform.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // argv is read as text in the local encoding because QApplication::arguments() is not
    // available yet.
    QStringList commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine << QString::fromLocal8Bit(argv[i]);
    if (const auto request = zx::programHelp::requested(commandLine);
        request != zx::programHelp::Request::None) {
        const QString text = request == zx::programHelp::Request::Help
            ? zx::programHelp::helpText()
            : zx::programHelp::versionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentrix"));
    // Joins the window to its menu entry (Wayland shells match windows by it).
    QApplication::setDesktopFileName(QStringLiteral("zentrix"));
    zx::Platform::install(zx::Platform::real(QApplication::arguments()));
    zx::Platform::paths().ensureExist();

    zx::Programa programa;
    // A refused start ends the program with status 0, not with an error.
    if (!programa.inicia(QApplication::arguments(), QApplication::applicationFilePath()))
        return 0;
    zx::Programa::instalaArquivos(QApplication::applicationDirPath());
    programa.janela()->show();
    // The start-up may end the program (company list closed, console run).
    if (!programa.janela()->isVisible())
        return 0;
    return app.exec();
}
