#pragma once
// The machine's clock, read only: what code below the widgets falls back to when no
// clock seam is installed (tools that use the store on their own).
#include "platform/Clock.h"

namespace zx {

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    // Never sets the machine's clock; the program's real clock does.
    bool setSystemClock(const QDateTime &when) override;
};

} // namespace zx
