/*
 * Runs the program's start-up short of the message loop. inicia() first claims the single-instance
 * key built by chaveInstancia(). It then hands over to the updater when an update package sits in
 * the program folder. Only after both checks pass does it create the data module and the main
 * window, which it owns. argumentos() removes the station-path options, so the window sees only
 * the program path and its own arguments. arquivoInstalado() and instalaArquivos() find the
 * shipped message files and copy them into the program folder.
 */
#include "shell/Programa.h"

#include "shell/TFrmPrincipal.h"
#include "shell/Versao.h"

#include "localstore/TDM.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace zx {

namespace {
// A file of the folder whatever the case of its name, as on Windows.
QString findInFolder(const QString &folder, const QString &name)
{
    // The exact name is tried first, and the folder is listed only when that fails. With both
    // "conf1.dat" and "CONF1.DAT" present, the exact one wins. The result is empty when nothing
    // matches.
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    for (const QString &entry : QDir(folder).entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    return {};
}
} // namespace

Programa::Programa() = default;
Programa::~Programa() = default;

QStringList Programa::argumentos(const QStringList &commandLine)
{
    QStringList out;
    for (int i = 0; i < commandLine.size(); ++i) {
        const QString &a = commandLine.at(i);
        // Index 0 is always kept, even if it reads --root. For example {prog, --root, /d, 500}
        // gives {prog, 500}. A trailing --root with no value is simply dropped.
        if (i > 0 && (a == QLatin1String("--root") || a == QLatin1String("--home"))) {
            ++i; // and its value
            continue;
        }
        out << a;
    }
    return out;
}

QString Programa::chaveInstancia(const QString &userId, const QString &session,
                                 const QString &runtimeFolder)
{
    // Window class and title, kept to the characters a local socket name allows.
    QString name = QStringLiteral("TFrmPrincipal-") + TFrmPrincipal::tituloJanela()
        + QLatin1Char('-') + userId + QLatin1Char('-') + session;
    // Every character other than a letter, digit, dot or hyphen becomes an underscore. The title's
    // spaces, parentheses and colon become underscores, and so does a session such as ":0", which
    // becomes "_0".
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            c = QLatin1Char('_');
    // With no runtime folder the bare name is returned, which is the case the named-pipe branch
    // relies on.
    return runtimeFolder.isEmpty() ? name : QDir(runtimeFolder).filePath(name);
}

QString Programa::chaveInstancia()
{
    // USER is empty for root and services, so the numeric id names the user; each
    // desktop session of a user runs its own station window.
#ifdef Q_OS_WIN
    const QString userId = qEnvironmentVariable("USERNAME");
    const QString folder; // a named pipe, already private to the session
#else
    const QString userId = QString::number(::getuid());
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Falls back to the temporary folder when the runtime folder is unset or is not a directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
#endif
    // The session falls through XDG_SESSION_ID, WAYLAND_DISPLAY and DISPLAY to the fixed
    // "console", so the key always has a session part.
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty())
        session = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (session.isEmpty())
        session = qEnvironmentVariable("DISPLAY");
    if (session.isEmpty())
        session = QStringLiteral("console");
    return chaveInstancia(userId, session, folder);
}

bool Programa::inicia(const QStringList &commandLine, const QString &programPath)
{
    // The instance check comes first, so a second start never launches the updater. Nothing is
    // created unless both checks let the start go on.
    if (outraInstancia())
        return false;
    if (entregaAtualizador(commandLine, programPath))
        return false;
    m_dm = std::make_unique<TDM>();
    m_janela = std::make_unique<TFrmPrincipal>(*m_dm, argumentos(commandLine));
    m_janela->setWindowTitle(TFrmPrincipal::tituloJanela());
    Platform::singleInstance().setMainWindow(m_janela.get());
    return true;
}

bool Programa::outraInstancia()
{
    const QString key = chaveInstancia();
    // Holding the key means no other program runs for this user and session. Otherwise the user is
    // warned, and the running window is asked to come to the front.
    if (Platform::singleInstance().acquire(key))
        return false;
    Platform::dialogs().message(QStringLiteral("TQB Soluções"),
        QStringLiteral("O Aplicativo Zentrix já esta aberto!!!"), MsgIcon::Warning, MsgButton::Ok);
    Platform::singleInstance().raiseRunning(key);
    return true;
}

bool Programa::entregaAtualizador(const QStringList &commandLine, const QString &programPath)
{
    const QString folder = Platform::paths().programFolder();
    // The package name is matched ignoring case; when it is absent the start is normal.
    if (findInFolder(folder, kPacote).isEmpty())
        return false;
    // The program's own arguments (--root/--home are the station's); without any the
    // last one is the program's own path.
    const QStringList args = argumentos(commandLine);
    // The list is empty only when the command line is; the program path is then compared instead.
    // A last argument equal to kForcar after trimming starts the program despite the waiting
    // package.
    const QString last = args.isEmpty() ? programPath : args.last();
    if (last.trimmed() == kForcar)
        return false;
    // An updater in the program folder is preferred. Otherwise the bare name is started and left
    // to the system's lookup. The updater gets the program's absolute path twice, with the program
    // folder as working folder.
    const QString local = findInFolder(folder, kAtualizador);
    const QString full = QFileInfo(programPath).absoluteFilePath();
    Platform::processes().startDetached(
        local.isEmpty() ? kAtualizador : local, { full, full }, folder, true);
    return true;
}

QString Programa::arquivoInstalado(const QString &executableFolder, const QString &name)
{
    const QDir exe(executableFolder);
    // The executable's own folder is tried before the share folder one level up. The winning path
    // is cleaned, so bin/../share/... collapses to share/....
    for (const QString &candidate :
        { exe.filePath(name), exe.filePath(QStringLiteral("../share/zentrix/") + name) }) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return {};
}

void Programa::instalaArquivos(const QString &executableFolder)
{
    for (const QString &name : { QStringLiteral("conf1.dat"), QStringLiteral("conf2.dat") }) {
        const QString target = Platform::paths().inProgram(name);
        const QString source = arquivoInstalado(executableFolder, name);
        // Copies only when the program folder lacks the file, a shipped copy exists, and the
        // executable does not live in the program folder itself. An existing file is never
        // overwritten, and a failed copy is ignored.
        if (!QFileInfo::exists(target) && !source.isEmpty()
            && QDir(executableFolder) != QDir(Platform::paths().programFolder()))
            QFile::copy(source, target);
    }
}

} // namespace zx
