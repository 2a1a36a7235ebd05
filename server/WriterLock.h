#pragma once
// The one writer of the database at a time. The rules that write (authorization
// numbers taken as the highest plus one, accumulated values added to) are correct
// only in turn; SQLite would serialize them too, but its busy wait sleeps and retries,
// while this lock hands over at once. Recursive: a transaction of statements takes it
// once more per statement.
#include <QRecursiveMutex>

namespace zx::server {

QRecursiveMutex &writerLock();

} // namespace zx::server
