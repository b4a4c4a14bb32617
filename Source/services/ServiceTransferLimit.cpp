/*
 * Keeps a test's override in an atomic, 0 meaning none, so worker threads read it without a lock.
 */
#include "ServiceTransferLimit.h"

#include <atomic>

namespace {
std::atomic<int> overrideSeconds{0};
} // namespace

int ServiceTransferLimit::seconds()
{
    const int seconds = overrideSeconds.load();
    return seconds > 0 ? seconds : builtInSeconds;
}

void ServiceTransferLimit::setSeconds(int seconds)
{
    // Zero or negative values are stored as 0: setSeconds(-5) makes seconds() return 120.
    overrideSeconds.store(seconds > 0 ? seconds : 0);
}
