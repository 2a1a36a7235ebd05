#pragma once
// The threads that run the SOAP calls, so that no call waits behind another:
// each worker has its own database connection (SQLite in WAL mode serves
// readers side by side; writers take the write lock in turn) with a time limit
// on its statements. Calls of the heavy lane (SQL over the service, reports)
// never take the last worker(s): the card operations always find one free.
#include "CardService.h"
#include "ServerOptions.h"
#include "ServiceDispatcher.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace zx::server {

class SaleWriter;
class StatementLimit;

struct ServiceJob {
    QString service; // "kv1"
    QByteArray envelope;
    QString soapAction;
    bool heavy = false;
    // Work of its own instead of a SOAP call (the web statements), run with the
    // worker's database connection; its outcome is left empty.
    std::function<void(QSqlDatabase)> task;
};

class WorkerPool {
public:
    using Done = std::function<void(const SoapOutcome &)>;

    WorkerPool(QString databasePath, ServerOptions options, Clock clock);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // Starts the workers and opens their connections; false (with the reason)
    // when one cannot open the database.
    bool start(QString *error = nullptr);
    // Queues the call; `done` runs later in the thread of `context`, which must
    // outlive the pool.
    void submit(ServiceJob job, QObject *context, Done done);

private:
    struct Queued {
        ServiceJob job;
        QObject *context = nullptr;
        Done done;
    };
    void run(int index);
    bool take(Queued *out);

    QString m_path;
    ServerOptions m_options;
    Clock m_clock;
    std::vector<QThread *> m_threads;
    std::vector<std::unique_ptr<StatementLimit>> m_limits;
    std::unique_ptr<SaleWriter> m_sales; // SQLite: the card sales' one connection

    QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_ready;
    std::deque<Queued> m_queue;
    int m_heavyRunning = 0;
    int m_started = 0;
    QStringList m_startErrors;
    bool m_stop = false;
};

} // namespace zx::server
