#pragma once

#include <QtGlobal>

// Whether one more update check may go now. The first freeChecks checks
// since the count was last reset always go; after those, one more only when
// the last stored check (ms since the epoch, 0 never) lies more than windowMs
// before now, which also resets the count. A stored time later than now (the
// clock set back) counts as long ago.
struct RateLimit {
    bool allowed = true;
    bool resetCount = false; // allowed again: the count starts over
    // Refused: the window's seconds less the whole seconds since the last check.
    int waitSeconds = 0;

    static RateLimit decide(int requestCount, int freeChecks, quint64 windowMs, quint64 nowMs,
                            quint64 lastCheckMs);
};
