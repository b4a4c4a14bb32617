// Holds the prescribed waits of the code under test (put it in a
// SleepRecorder's place) until the test opens it, so a test can act while a
// scan or run is known to be in the middle of a wait, for example close the
// window and check that it waits for the thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

class SleepGate {
public:
    using Action = std::function<void(uint32_t ms)>;

    // afterOpen runs in each held wait once the gate is open (for example
    // SleepRecorder::waitForLibraryWorkers, so a poll sees what a real wait
    // would have brought).
    explicit SleepGate(Action afterOpen = {}) : mAfterOpen(std::move(afterOpen)) {}
    ~SleepGate()
    {
        open = true;
        if (mOpener.joinable()) mOpener.join();
    }
    SleepGate(const SleepGate &) = delete;
    SleepGate &operator=(const SleepGate &) = delete;

    // In place of one wait: blocks until the gate is open.
    void wait(uint32_t ms)
    {
        entered = true;
        while (!open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (mAfterOpen) mAfterOpen(ms);
        left = true;
    }

    // Opens the gate a little later, from another thread: for a test that
    // blocks in the code under test meanwhile (a destructor that waits).
    void openSoon()
    {
        mOpener = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            open = true;
        });
    }

    std::atomic<bool> open{false};
    std::atomic<bool> entered{false}; // a wait has begun
    std::atomic<bool> left{false};    // a wait has ended after the gate opened

private:
    Action mAfterOpen;
    std::thread mOpener;
};
