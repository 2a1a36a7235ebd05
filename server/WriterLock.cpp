/*
 * A function-local static, so every caller shares one mutex, created on first use.
 */
#include "WriterLock.h"

namespace zx::server {

QRecursiveMutex &writerLock()
{
    static QRecursiveMutex lock;
    return lock;
}

} // namespace zx::server
