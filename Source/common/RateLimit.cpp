#include "common/RateLimit.h"

RateLimit RateLimit::decide(int requestCount, int freeChecks, quint64 windowMs, quint64 nowMs,
                            quint64 lastCheckMs)
{
    RateLimit limit;
    if (requestCount < freeChecks) return limit;
    // Unsigned on purpose: a last check after now (or never, 0) is far away
    // and lets the check through.
    if (nowMs - lastCheckMs > windowMs) {
        limit.resetCount = true;
        return limit;
    }
    // Within the window the last check lies at most windowMs before now.
    const qint64 seconds = (qint64(nowMs) - qint64(lastCheckMs)) / 1000;
    limit.allowed = false;
    limit.waitSeconds = int(windowMs / 1000) - int(qAbs(seconds));
    return limit;
}
