#pragma once
// The server's daily closing (dispFechDiar): each day's authorized sales per merchant
// in KV_FECHDIARIO (count, gross, the network's fee at the merchant's percentage and
// the net to pay) and the day's total under an empty CNPJ, for every day after the last
// one closed up to yesterday. A day is
// closed again from scratch, so a second run on the same day changes nothing, and a
// run missed on one day is made good by the next.
#include "CardService.h"

#include <QDate>
#include <QSqlDatabase>

namespace zx::server {

struct DailyClosingRun {
    bool ok = false;
    QDate from, to; // the days closed (from > to: none was due)
    int rows = 0; // merchant-day rows written
};

class DailyClosing {
public:
    // The most days one run goes back when the last closing is older (or none was kept).
    static constexpr int kMaxCatchUpDays = 31;

    DailyClosing(QSqlDatabase db, Clock clock)
        : m_db(std::move(db))
        , m_clock(std::move(clock))
    {
    }

    DailyClosingRun run() const;
    // Replaces one day's rows; the number written, or -1 on failure (nothing changed).
    int closeDay(const QDate &day) const;
    // The last day with a closing, invalid when none.
    QDate lastClosed() const;

private:
    QSqlDatabase m_db;
    Clock m_clock;
};

} // namespace zx::server
