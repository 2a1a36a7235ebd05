#pragma once
// The card sales of a SQLite store, written by one connection of their own: the sales
// that arrive while a batch is being written are written next, together, and committed
// once (each in a savepoint of its own, so that a refused sale undoes only itself). A
// caller has its answer only after the commit that holds its sale. Committing once per
// batch instead of once per sale, and keeping the card rows in one connection's cache,
// is what lets the card service keep up with many stations. PostgreSQL stores do not use
// it: there several servers write side by side, each sale in its own transaction.
#include "CardService.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <deque>

class QThread;

namespace zx::server {

class SaleWriter {
public:
    SaleWriter(QString databasePath, Clock clock);
    ~SaleWriter(); // answers what is queued, then ends
    SaleWriter(const SaleWriter &) = delete;
    SaleWriter &operator=(const SaleWriter &) = delete;

    // Opens the writer's connection; false (with the reason) when it cannot.
    bool start(QString *error = nullptr);
    // CardService::authorize on the writer's connection, from any thread; returns once
    // the sale's batch is committed (or, when that commit failed, once the sale was
    // written again alone).
    QString authorize(const protocol::TRegist &request, bool loyaltyService, const QDateTime &at);

private:
    struct Sale;
    void run();
    void write(CardService &cards, const QSqlDatabase &db, std::deque<Sale *> &batch);

    QString m_path;
    Clock m_clock;
    QThread *m_thread = nullptr;
    QMutex m_mutex;
    QWaitCondition m_arrived;
    QWaitCondition m_ready;
    std::deque<Sale *> m_queue;
    bool m_started = false;
    bool m_stop = false;
    QString m_startError;
};

} // namespace zx::server
