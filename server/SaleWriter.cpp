#include "SaleWriter.h"

#include "KeptStatement.h"
#include "ServerStore.h"
#include "WriterLock.h"

#include <QThread>

namespace zx::server {

struct SaleWriter::Sale {
    const protocol::TRegist &request;
    bool loyaltyService;
    QDateTime at;
    QString answer;
    bool done = false;
    QWaitCondition written; // its caller's own: a batch wakes only the callers it answers
};

SaleWriter::SaleWriter(QString databasePath, Clock clock)
    : m_path(std::move(databasePath))
    , m_clock(std::move(clock))
{
}

SaleWriter::~SaleWriter()
{
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
    }
    m_arrived.wakeAll();
    m_thread->wait();
    delete m_thread;
}

bool SaleWriter::start(QString *error)
{
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("zx-sale-writer"));
    m_thread->start();
    QMutexLocker lock(&m_mutex);
    while (!m_started)
        m_ready.wait(&m_mutex);
    if (!m_startError.isEmpty()) {
        if (error)
            *error = m_startError;
        return false;
    }
    return true;
}

QString SaleWriter::authorize(
    const protocol::TRegist &request, bool loyaltyService, const QDateTime &at)
{
    Sale sale { request, loyaltyService, at };
    QMutexLocker lock(&m_mutex);
    m_queue.push_back(&sale);
    m_arrived.wakeOne();
    while (!sale.done)
        sale.written.wait(&m_mutex);
    return sale.answer;
}

void SaleWriter::run()
{
    ServerStore store(m_path);
    QString error;
    const bool opened = store.open(&error);
    {
        QMutexLocker lock(&m_mutex);
        m_started = true;
        if (!opened)
            m_startError = error.isEmpty() ? QStringLiteral("no database") : error;
        m_ready.wakeAll();
    }
    if (!opened)
        return;
    const QSqlDatabase db = store.db();
    CardService cards(db, m_clock);
    for (;;) {
        std::deque<Sale *> batch;
        {
            QMutexLocker lock(&m_mutex);
            while (m_queue.empty() && !m_stop)
                m_arrived.wait(&m_mutex);
            if (m_queue.empty())
                return; // stopping, nothing left to answer
            batch.swap(m_queue);
        }
        write(cards, db, batch);
        {
            QMutexLocker lock(&m_mutex);
            for (Sale *s : batch) {
                s->done = true;
                s->written.wakeOne();
            }
        }
    }
}

void SaleWriter::write(CardService &cards, const QSqlDatabase &db, std::deque<Sale *> &batch)
{
    // One writer at a time in this process, as every write transaction of the server.
    QMutexLocker turn(&writerLock());
    bool committed = false;
    if (batch.size() > 1 && KeptStatement(db, QStringLiteral("BEGIN IMMEDIATE"), {}).ok()) {
        for (Sale *s : batch)
            s->answer = cards.authorize(s->request, s->loyaltyService, s->at);
        committed = KeptStatement(db, QStringLiteral("COMMIT"), {}).ok();
        if (!committed)
            KeptStatement(db, QStringLiteral("ROLLBACK"), {});
    }
    if (committed)
        return;
    // One sale alone, or a batch whose commit failed (nothing of it was kept and no one
    // was answered yet): each sale in a transaction of its own.
    for (Sale *s : batch)
        s->answer = cards.authorize(s->request, s->loyaltyService, s->at);
}

} // namespace zx::server
