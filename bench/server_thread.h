#pragma once
// A zentrix-server of the benchmark's own, on a loopback port in a thread, with the
// log off; `port` is 0 when it could not start.
#include "ReplyMemory.h"
#include "DemoSeed.h"
#include "ServerStore.h"
#include "ZentrixServer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QSemaphore>
#include <QThread>
#include <cstdio>

namespace benchserver {

// The store opened with today's demo network in it.
inline bool openDemoStore(zx::server::ServerStore &store, QString *error)
{
    return store.open(error) && zx::server::seedDemo(store.db(), QDate::currentDate(), error);
}

class ServerThread : public QThread {
public:
    explicit ServerThread(QString db, zx::server::ServerOptions options = {})
        : m_db(std::move(db)), m_options(std::move(options))
    {
    }
    quint16 port = 0;
    QSemaphore ready;

    // Starts the thread and waits until it listens; false, said on stderr under the
    // bench's name, when it could not.
    bool startListening(const char *bench)
    {
        start();
        ready.acquire();
        if (port == 0)
            std::fprintf(stderr, "%s: the server did not start\n", bench);
        return port != 0;
    }

protected:
    void run() override
    {
        zx::server::keepReplyMemory(); // as zentrix-server's main does
        zx::server::ServerStore store(m_db);
        if (store.open()) {
            zx::server::ZentrixServer srv(store.db(), m_options, [] { return QDateTime::currentDateTime(); });
            srv.setLogging(false);
            port = srv.start(QHostAddress::LocalHost, 0);
            ready.release();
            exec();
        } else {
            ready.release();
        }
    }

private:
    QString m_db;
    zx::server::ServerOptions m_options;
};

} // namespace benchserver
