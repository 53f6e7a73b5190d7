/*
 * Stores the window's place and size on a thread of its own once changes stop. Each move or resize
 * takes a snapshot under the mutex, merges its kind into the flags, stamps the time and wakes the
 * writer. The writer starts at the first change. It waits until settleTime has passed since the
 * last change, then writes outside the lock. storeWindowPlacementNow makes the writer finish what
 * is pending, joins it and clears the stop flag, so a later change can start a fresh writer.
 */
#include "app/window_placement.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "app/settings.h"
#include "app/shell_state.h"
#include "app/window_size.h"
#include "platform/save_failure.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

struct Placement {
    Settings settings;
    uint64_t generation = 0;
    WindowSize size;
    bool moved = false, resized = false;
};

std::mutex guard;
std::condition_variable changed;
std::thread writer;
bool pending = false;
bool stopping = false;
Placement latest;
Clock::time_point lastChange;
std::chrono::milliseconds settleTime = kPlacementSettleTime;

void store(const Placement& placement) {
    // The game's own saves since the move already held the position.
    if (placement.moved) saveSettingsUnlessNewer(placement.settings, placement.generation);
    if (placement.resized) rememberWindowSize(placement.size);
}

void writeWhenSettled() {
    std::unique_lock<std::mutex> lock(guard);
    for (;;) {
        if (!pending) {
            // Stopping ends the thread only once nothing is pending, so a waiting placement is
            // still written.
            if (stopping) return;
            changed.wait(lock);
            continue;
        }
        // Each change moves the deadline on: with a 400 ms settle time, changes at 0 and 300 ms
        // are written at 700 ms.
        const Clock::time_point due = lastChange + settleTime;
        // While stopping, the remaining settle time is skipped and the write happens at once.
        if (!stopping && Clock::now() < due) {
            changed.wait_until(lock, due);
            continue;
        }
        const Placement placement = latest;
        latest.moved = latest.resized = false;
        pending = false;
        // The disk write runs unlocked, so placementChanged on the game's thread never waits for
        // it.
        lock.unlock();
        store(placement);
        lock.lock();
    }
}

void placementChanged(bool moved, bool resized) {
    const std::lock_guard<std::mutex> lock(guard);
    latest.settings = theSettings;
    latest.generation = settingsGeneration();
    latest.size = shell.windowedSize;
    // Flags are merged, so a move and then a resize before the write both get stored.
    latest.moved = latest.moved || moved;
    latest.resized = latest.resized || resized;
    lastChange = Clock::now();
    pending = true;
    if (!writer.joinable()) writer = std::thread(writeWhenSettled);
    changed.notify_one();
}

}  // namespace

void windowMoved() {
    platform::deliverDeferredSaveFailure();
    placementChanged(true, false);
}

void windowResized() {
    platform::deliverDeferredSaveFailure();
    placementChanged(false, true);
}

void storeWindowPlacementNow() {
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!writer.joinable()) return;
        stopping = true;
    }
    changed.notify_one();
    writer.join();
    {
        const std::lock_guard<std::mutex> lock(guard);
        // Without this, a writer started later would write without settling and then exit.
        stopping = false;
    }
    platform::deliverDeferredSaveFailure();
}

void setPlacementSettleTime(std::chrono::milliseconds settle) {
    const std::lock_guard<std::mutex> lock(guard);
    settleTime = settle;
}

}  // namespace app
