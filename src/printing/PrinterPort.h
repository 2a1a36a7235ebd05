#pragma once
// The printer port named in the station file, opened as a file for writing:
//   "LPTn"    the parallel port (off Windows /dev/lp(n-1));
//   "lp:NAME" raw bytes spooled to the system queue NAME (lp -d NAME -o raw);
//   anything else a device or file path, replaced on every print.
// A device name (LPTn, or a path under /dev) must name an existing character device:
// the port never creates a file where a printer should be.
#include <QByteArray>
#include <QString>
#include <memory>

class QFile;
class QIODevice;

namespace zx {

class PrinterPort {
public:
    PrinterPort();
    ~PrinterPort();
    PrinterPort(const PrinterPort &) = delete;
    PrinterPort &operator=(const PrinterPort &) = delete;

    // Where the bytes go for a port name (for a queue: empty).
    static QString devicePath(const QString &portName);
    // The queue of an "lp:NAME" port, empty for other names.
    static QString queueName(const QString &portName);

    bool open(const QString &portName);
    QIODevice *device() const;
    // Closes the port; for a queue hands the spooled bytes to lp. False when that failed.
    bool close();
    QString errorString() const { return m_error; }
    // The last open() failed because the name points at no printer device.
    bool noDevice() const { return m_noDevice; }
    // Whether `path` is a device name that must already exist as a character device.
    static bool isDeviceName(const QString &portName);

private:
    std::unique_ptr<QFile> m_file;
    QString m_queue;
    QString m_error;
    bool m_noDevice = false;
};

} // namespace zx
