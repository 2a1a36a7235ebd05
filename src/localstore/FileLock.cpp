/*
 * Takes and releases advisory byte-range locks on an open QFile and writes its data to the disk,
 * with a Windows branch (LockFileEx, UnlockFileEx, FlushFileBuffers) and a POSIX branch (fcntl,
 * fdatasync or fsync). lock waits for the range, tryLock asks once, and lockWithin builds a timed
 * wait from repeated tryLock calls. Every syncData call raises one process-wide counter, which
 * syncCount reads.
 */
#include "localstore/FileLock.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zx::filelock {

namespace {
QAtomicInteger<quint64> &syncCounter()
{
    // A function-local static exists from its first use, whatever the order of static
    // initialisation; being atomic, threads may flush at the same time.
    static QAtomicInteger<quint64> n;
    return n;
}
} // namespace

quint64 syncCount()
{
    // A relaxed load is enough: the value is only a tally, not ordered against the flushes
    // themselves.
    return syncCounter().loadRelaxed();
}

#ifdef Q_OS_WIN

namespace {
HANDLE nativeHandle(QFile &file)
{
    // Maps the C runtime descriptor from QFile::handle() to the Win32 HANDLE the lock and flush
    // calls take.
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}

bool winLock(QFile &file, qint64 offset, qint64 length, Kind kind, bool wait)
{
    OVERLAPPED ov = {};
    // Splits the 64-bit offset into two DWORDs, e.g. 0x100000002 gives Offset 2 and OffsetHigh 1;
    // the length is split the same way below.
    ov.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    ov.OffsetHigh = DWORD(quint64(offset) >> 32);
    DWORD flags = kind == Kind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (!wait)
        flags |= LOCKFILE_FAIL_IMMEDIATELY;
    return LockFileEx(nativeHandle(file), flags, 0, DWORD(quint64(length) & 0xFFFFFFFFu),
        DWORD(quint64(length) >> 32), &ov);
}
} // namespace

bool lock(QFile &file, qint64 offset, qint64 length, Kind kind, QString *error)
{
    if (winLock(file, offset, length, kind, true))
        return true;
    if (error)
        *error = QStringLiteral("bloqueio do arquivo falhou (erro %1)").arg(GetLastError());
    return false;
}

bool tryLock(QFile &file, qint64 offset, qint64 length, Kind kind)
{
    return winLock(file, offset, length, kind, false);
}

void unlock(QFile &file, qint64 offset, qint64 length)
{
    OVERLAPPED ov = {};
    ov.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    ov.OffsetHigh = DWORD(quint64(offset) >> 32);
    UnlockFileEx(nativeHandle(file), 0, DWORD(quint64(length) & 0xFFFFFFFFu),
        DWORD(quint64(length) >> 32), &ov);
}

bool syncData(QFile &file)
{
    // Counted before the flush, so a failed flush is counted too.
    syncCounter().fetchAndAddRelaxed(1);
    return FlushFileBuffers(nativeHandle(file));
}

#else

namespace {
// Open-file-description locks where the system has them: they belong to one open of
// the file, so two tables on one file in this program exclude each other too, and
// closing one of them does not drop the other's locks (classic fcntl locks would).
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kSetLockWait = F_OFD_SETLKW;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kSetLockWait = F_SETLKW;
#endif

int posixLock(QFile &file, qint64 offset, qint64 length, short type, int cmd)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    int rc;
    // Retries when a signal interrupts fcntl, which matters mostly for the waiting command.
    do {
        rc = ::fcntl(file.handle(), cmd, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc;
}
} // namespace

bool lock(QFile &file, qint64 offset, qint64 length, Kind kind, QString *error)
{
    if (posixLock(file, offset, length, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK, kSetLockWait)
        == 0)
        return true;
    if (error)
        *error = QStringLiteral("bloqueio do arquivo falhou: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool tryLock(QFile &file, qint64 offset, qint64 length, Kind kind)
{
    return posixLock(file, offset, length, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK, kSetLock)
        == 0;
}

void unlock(QFile &file, qint64 offset, qint64 length)
{
    // Releasing uses the non-waiting command, since an unlock has nothing to wait for.
    posixLock(file, offset, length, F_UNLCK, kSetLock);
}

bool syncData(QFile &file)
{
    syncCounter().fetchAndAddRelaxed(1);
#if defined(Q_OS_DARWIN)
    // On Darwin fsync is used; elsewhere fdatasync skips metadata not needed to read the data
    // back.
    return ::fsync(file.handle()) == 0;
#else
    return ::fdatasync(file.handle()) == 0;
#endif
}

#endif

bool lockWithin(QFile &file, qint64 offset, qint64 length, Kind kind, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Pauses double 1, 2, 4, 8, 16, 32, then stay at 50 ms. The time is checked only after a
    // failed try, so one try always happens even with a timeout of 0, and the wait may run past
    // timeoutMs by up to one pause.
    unsigned long pauseMs = 1;
    for (;;) {
        if (tryLock(file, offset, length, kind))
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(pauseMs);
        pauseMs = qMin<unsigned long>(pauseMs * 2, 50);
    }
}

} // namespace zx::filelock
