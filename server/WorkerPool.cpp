/*
 * Runs queued jobs on a fixed set of threads that share one mutex. submit appends to a deque and
 * wakes one worker, which takes the first job it is allowed to run. The worker runs it on its own
 * ServerStore connection under its own StatementLimit, then posts done to the context's thread.
 * start blocks until every worker has tried to open its connection; the destructor sets m_stop,
 * stops the running statements and joins the threads.
 */
#include "WorkerPool.h"

#include "SaleWriter.h"
#include "ServerStore.h"
#include "StatementLimit.h"

#include <QThread>

namespace zx::server {

WorkerPool::WorkerPool(QString databasePath, ServerOptions options, Clock clock)
    : m_path(std::move(databasePath))
    , m_options(std::move(options))
    , m_clock(std::move(clock))
{
}

WorkerPool::~WorkerPool()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        for (auto &l : m_limits)
            l->stop(); // ends a statement still running
    }
    m_wake.wakeAll();
    for (QThread *t : m_threads) {
        t->wait();
        delete t;
    }
    m_sales.reset(); // after the workers: none waits for a sale any more
}

bool WorkerPool::start(QString *error)
{
    // Only a non-PostgreSQL location gets a SaleWriter; otherwise m_sales stays null and the
    // dispatchers receive nullptr.
    if (!ServerStore::isPostgresLocation(m_path)) {
        m_sales = std::make_unique<SaleWriter>(m_path, m_clock);
        if (!m_sales->start(error))
            return false;
    }
    // At least one worker, even when the option is zero or negative.
    const int n = qMax(1, m_options.workers);
    // Every limit exists before any thread starts, since run indexes m_limits straight away.
    for (int i = 0; i < n; ++i)
        m_limits.push_back(std::make_unique<StatementLimit>());
    for (int i = 0; i < n; ++i) {
        QThread *t = QThread::create([this, i] { run(i); });
        t->setObjectName(QStringLiteral("zx-worker-%1").arg(i));
        m_threads.push_back(t);
        t->start();
    }
    QMutexLocker lock(&m_mutex);
    // A worker counts itself as started whether or not its connection opened, so this wait ends
    // once every thread has tried.
    while (m_started < n)
        m_ready.wait(&m_mutex);
    if (!m_startErrors.isEmpty()) {
        if (error)
            *error = m_startErrors.first();
        return false;
    }
    return true;
}

void WorkerPool::submit(ServiceJob job, QObject *context, Done done)
{
    {
        QMutexLocker lock(&m_mutex);
        m_queue.push_back({ std::move(job), context, std::move(done) });
    }
    // One call, one worker: waking them all would have the others wake for nothing.
    m_wake.wakeOne();
}

// Under the mutex: the first queued call this worker may run.
bool WorkerPool::take(Queued *out)
{
    // Heavy jobs may occupy all threads but reservedWorkers, and never fewer than one: 8 workers
    // with 2 reserved allow 6 heavy jobs at once. A heavy job over the limit is skipped, so a
    // later light job runs ahead of it.
    const int heavyMax = qMax(1, int(m_threads.size()) - m_options.reservedWorkers);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->job.heavy && m_heavyRunning >= heavyMax)
            continue;
        *out = std::move(*it);
        m_queue.erase(it);
        if (out->job.heavy)
            ++m_heavyRunning;
        return true;
    }
    return false;
}

void WorkerPool::run(int index)
{
    ServerStore store(m_path);
    StatementLimit &limit = *m_limits[index];
    QString error;
    const bool opened = store.open(&error);
    if (opened && !limit.install(store.db()))
        qWarning("zentrix-server: no statement time limit on this database");
    {
        QMutexLocker lock(&m_mutex);
        ++m_started;
        if (!opened)
            m_startErrors << error;
        m_ready.wakeAll();
    }
    if (!opened)
        return;
    ServiceDispatcher dispatcher(store.db(), m_options, m_clock, m_sales.get());
    for (;;) {
        Queued q;
        {
            QMutexLocker lock(&m_mutex);
            // m_stop is tested before take, so a stopping pool returns even with jobs still
            // queued.
            while (!m_stop && !take(&q))
                m_wake.wait(&m_mutex);
            if (m_stop)
                return;
        }
        // The limit covers this job alone and is disarmed before the next wait.
        limit.arm(m_options.statementLimitMs);
        SoapOutcome out;
        if (q.job.task)
            q.job.task(store.db());
        else
            out = dispatcher.call(q.job.service, q.job.envelope, q.job.soapAction);
        limit.disarm();
        {
            QMutexLocker lock(&m_mutex);
            if (q.job.heavy)
                --m_heavyRunning;
        }
        // The worker woken by submit may have skipped this heavy job, so every waiting worker
        // rechecks the queue.
        if (q.job.heavy)
            m_wake.wakeAll(); // a heavy call may now be taken by another worker
        // out is captured by value; a task leaves it default-constructed.
        QMetaObject::invokeMethod(
            q.context, [done = std::move(q.done), out] { done(out); }, Qt::QueuedConnection);
    }
}

} // namespace zx::server
