/*
 * Declares the Qt-backed seams that Platform::real creates: dialogs, clock setting, detached
 * processes, desktop actions, host information, the single-instance guard and key injection.
 */
#pragma once
// The implementations used by the running program.
#include "platform/Platform.h"
#include "platform/SystemClock.h"

#include <QObject>
#include <QPointer>

class QLocalServer;

namespace zx {

// Messages, text input and file choices shown with Qt's standard dialogs over the active window.
class RealDialogs : public Dialogs {
public:
    MsgButton message(const QString &caption, const QString &text, MsgIcon icon,
                      MsgButtons buttons, MsgButton defaultButton) override;
    bool input(const QString &caption, const QString &prompt, QString &value,
               bool password) override;
    QString openFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter,
                         const QString &proposedName) override;
    int runModal(QDialog &form) override;
};

// Reads like the system clock; setting it needs the system's own facility.
class RealClock : public SystemClock {
public:
    bool setSystemClock(const QDateTime &when) override;
};

class RealProcesses : public Processes {
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDir, bool hidden) override;
};

class RealDesktop : public Desktop {
public:
    bool openDocument(const QString &path) override;
    bool openUrl(const QString &url) override;
    QString clipboardText() const override;
    void setClipboardText(const QString &text) override;
};

class RealHostInfo : public HostInfo {
public:
    QString hostName() const override;
    QString firstIPv4() const override;
};

// A QObject so the local server can be its child and its connection handler can refer to it; the
// server is deleted with this object.
class RealSingleInstance : public QObject, public SingleInstance {
    Q_OBJECT
public:
    bool acquire(const QString &key) override;
    bool raiseRunning(const QString &key) override;
    void setMainWindow(QWidget *window) override;

private:
    void raiseWindow();
    // Null until acquire creates the server.
    QLocalServer *m_server = nullptr;
    // Turns null when the main window is destroyed, so raiseWindow then does nothing.
    QPointer<QWidget> m_window;
};

class RealKeyInjector : public KeyInjector {
public:
    void injectKey(int qtKey, const QString &text, bool keypad) override;
    bool numLockOn() const override;
    void setNumLock(bool on) override;

private:
    // The Num Lock state reported off Windows; it starts on and changes only through setNumLock.
    bool m_numLock = true;
};

} // namespace zx
