/*
 * Raises glibc's mmap and trim thresholds; without glibc it does nothing.
 */
#include "ReplyMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zx::server {

void keepReplyMemory()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace zx::server
