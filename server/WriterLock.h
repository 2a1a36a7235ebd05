#pragma once
// The one writer of a SQLite database at a time, within this process. The rules that
// read before they write (accumulated values, the duplicate sale) are correct only in
// turn; SQLite would serialize them too, but its busy wait sleeps and retries, while
// this lock hands over at once. Recursive: a transaction of statements takes it once
// more per statement. PostgreSQL needs none (WriteTransaction locks rows instead).
#include <QRecursiveMutex>

namespace zx::server {

QRecursiveMutex &writerLock();

} // namespace zx::server
