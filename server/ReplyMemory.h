#pragma once
// How the server's allocator keeps memory between replies.
namespace zx::server {

// A list of thousands of rows allocates and frees tens of megabytes in a worker; by
// default glibc hands that back to the system after every reply and faults it in again
// for the next one. From this call on, up to 64 MB freed per arena stay for reuse (and
// buffers under 32 MB come from the arenas). Process-wide; nothing off glibc.
void keepReplyMemory();

} // namespace zx::server
