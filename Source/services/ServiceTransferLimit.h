#pragma once

// How long sending an update-service call's request, and then reading its answer, may each take
// in all: a bound beside the per-operation time-outs, so that a service that trickles its answer
// cannot hold the caller's dialog open. The built-in bound leaves room for the largest answer,
// firmware data included; a test may shorten it. Set before a call starts; each call reads it
// once, on its worker thread.
class ServiceTransferLimit {
public:
    static constexpr int builtInSeconds = 120;

    static int seconds();
    // 0 or less goes back to the built-in bound.
    static void setSeconds(int seconds);
};
