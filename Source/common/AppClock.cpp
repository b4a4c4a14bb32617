/*
 * Serves the current time from a replaceable clock held in a function-local static, falling back
 * to QDateTime's system time whenever none is set.
 */
#include "common/AppClock.h"

#include <QDateTime>

namespace {
std::function<qint64()> &replacement()
{
    static std::function<qint64()> clock;
    return clock;
}
} // namespace

qint64 AppClock::currentMSecsSinceEpoch()
{
    const std::function<qint64()> &clock = replacement();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

void AppClock::setClock(std::function<qint64()> clock)
{
    replacement() = std::move(clock);
}
