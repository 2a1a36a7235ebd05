/*
 * Reads the machine's local time and declines every request to set it.
 */
#include "platform/SystemClock.h"

namespace zx {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

bool SystemClock::setSystemClock(const QDateTime &) { return false; }

} // namespace zx
