#pragma once

#include <QtGlobal>

#include <functional>

// The time the update checks read and store (their rate limits, the last
// check's time, whether the start-up check is due), in milliseconds since the
// epoch. Tests put a clock of their own in its place, so that a limit of a
// minute or an hour is checked without waiting for it. Read and set on the
// GUI thread only.
namespace AppClock {

qint64 currentMSecsSinceEpoch();

// Replaces the system clock; an empty function brings it back.
void setClock(std::function<qint64()> clock);

} // namespace AppClock
