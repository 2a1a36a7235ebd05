#pragma once
// File times are coarse (a clock tick; two seconds on FAT drives): a write in the tick of
// an earlier one leaves a file's times, and often its size, as they were. A look taken
// long enough after the file's last change cannot have missed such a write, so what it
// saw holds while the times stay the same. The change time counts as well as the
// modification time: a copy that puts an old modification time back is still a change.
#include <QtGlobal>

#include <chrono>

namespace zx::filetimes {

// The wall clock, as the file system stamps files (not the program's own clock).
inline qint64 wallNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

inline constexpr qint64 kSettledNs = 3000000000LL;

// Whether a look taken at takenAtNs, of a file whose times were then mtimeNs and
// ctimeNs, came long enough after its last change.
inline bool settled(qint64 mtimeNs, qint64 ctimeNs, qint64 takenAtNs)
{
    return qMax(mtimeNs, ctimeNs) + kSettledNs < takenAtNs;
}

} // namespace zx::filetimes
