/*
 * Opens a printer destination for raw bytes, chosen from the port name. An "lp:" name spools to a
 * temporary file that close() hands to lp. An LPTn name or a /dev path opens an existing character
 * device without truncating it, and any other name opens a plain file and truncates it. open()
 * closes the previous port first and resets the error text and the noDevice flag; device() is null
 * until an open succeeds and again after close(). The destructor closes too, so a queued job is
 * still submitted.
 */
#include "printing/PrinterPort.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace zx {

PrinterPort::PrinterPort() = default;

PrinterPort::~PrinterPort()
{
    close();
}

QString PrinterPort::queueName(const QString &portName)
{
    const QString t = portName.trimmed();
    // The prefix matches in any case; open() tells "no queue" (null) from an unnamed queue
    // (empty).
    if (t.startsWith(QLatin1String("lp:"), Qt::CaseInsensitive))
        return t.mid(3).trimmed();
    return {};
}

QString PrinterPort::devicePath(const QString &portName)
{
    const QString t = portName.trimmed();
    if (t.startsWith(QLatin1String("lp:"), Qt::CaseInsensitive))
        return {};
#ifndef Q_OS_WIN
    // "LPT1" or "lpt2:" become /dev/lp0 and /dev/lp1; on Windows the name passes through
    // unchanged.
    static const QRegularExpression lpt(
        QStringLiteral("^LPT([1-9][0-9]*):?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lpt.match(t);
    if (m.hasMatch())
        return QStringLiteral("/dev/lp%1").arg(m.captured(1).toInt() - 1);
#endif
    return t;
}

bool PrinterPort::isDeviceName(const QString &portName)
{
#ifdef Q_OS_WIN
    Q_UNUSED(portName);
    return false;
#else
    const QString path = devicePath(portName);
    // A device name is one that was rewritten (LPTn) or already points under /dev.
    return path != portName.trimmed() || path.startsWith(QLatin1String("/dev/"));
#endif
}

namespace {

bool isCharDevice(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
#endif
}

} // namespace

bool PrinterPort::open(const QString &portName)
{
    // Reopening first closes the old port, which submits any pending queue job.
    close();
    m_error.clear();
    m_noDevice = false;
    m_queue = queueName(portName);
    if (!m_queue.isNull()) {
        if (m_queue.isEmpty()) {
            m_error = QStringLiteral("fila de impressão sem nome");
            return false;
        }
        // Spooled through a file that the lp command removes once it has sent it.
        auto tmp = std::make_unique<QTemporaryFile>(
            QDir::tempPath() + QStringLiteral("/zentrix-lp-XXXXXX.prn"));
        // The file must outlive this object for lp to read it; the shell script deletes it
        // afterwards.
        tmp->setAutoRemove(false);
        if (!tmp->open()) {
            m_error = tmp->errorString();
            m_queue.clear();
            return false;
        }
        m_file = std::move(tmp);
        return true;
    }
    const QString path = devicePath(portName);
    if (path.isEmpty()) {
        m_error = QStringLiteral("porta não informada");
        return false;
    }
    // Run as root without a printer, opening /dev/lp0 would create a regular file and
    // "print" into it: a device name must already be a character device.
    const bool isDevice = isDeviceName(portName);
    if (isDevice && !isCharDevice(path)) {
        // Lets callers tell a missing printer apart from other open failures.
        m_noDevice = true;
        m_error = path + QStringLiteral(" não é um dispositivo de impressora");
        return false;
    }
    m_file = std::make_unique<QFile>(path);
    // A device must not be truncated (nor created); a plain file is replaced.
    const QIODevice::OpenMode mode = isDevice
        ? QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::ExistingOnly
        : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!m_file->open(mode)) {
        m_error = m_file->errorString();
        m_file.reset();
        return false;
    }
    return true;
}

QIODevice *PrinterPort::device() const
{
    return m_file.get();
}

bool PrinterPort::close()
{
    if (!m_file)
        return true;
    // Flushes before closing so write errors are caught; on a failed flush a queued job is
    // deleted, not sent.
    bool ok = m_file->flush();
    if (!ok)
        m_error = m_file->errorString();
    // The name is read before the file object is released.
    const QString spooled = m_file->fileName();
    m_file->close();
    m_file.reset();
    if (!m_queue.isEmpty()) {
        const QString queue = m_queue;
        m_queue.clear();
        if (!ok) {
            QFile::remove(spooled);
            return false;
        }
        // Queue and file go as positional parameters: never parsed by the shell.
        const QStringList args { QStringLiteral("-c"),
            QStringLiteral("lp -d \"$1\" -o raw -- \"$2\"; rm -f -- \"$2\""),
            QStringLiteral("zentrix-lp"), queue, spooled };
        // $0 is "zentrix-lp", $1 the queue and $2 the file; the script runs lp and then deletes
        // the file. Only a failure to start the shell is reported here, not lp's own result.
        if (!Platform::processes().startDetached(QStringLiteral("/bin/sh"), args, {}, true)) {
            QFile::remove(spooled);
            m_error = QStringLiteral("não foi possível executar lp");
            return false;
        }
    }
    return ok;
}

} // namespace zx
