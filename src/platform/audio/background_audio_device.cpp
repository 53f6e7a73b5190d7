/*
 * Runs the opens of a wrapped AudioDevice on a worker thread: open returns at once with status
 * Opening, and the worker tries up to attempts_ times, waiting on a condition variable between
 * tries, then sets Open or Closed. close wakes and joins the worker before closing the wrapped
 * device.
 */
#include "platform/audio/background_audio_device.h"

#include <chrono>

namespace platform {

BackgroundAudioDevice::BackgroundAudioDevice(AudioDevice& device, int attempts, int retryDelayMs)
    : device_(device), attempts_(attempts), retryDelayMs_(retryDelayMs) {}

BackgroundAudioDevice::~BackgroundAudioDevice() { close(); }

bool BackgroundAudioDevice::open(int rate, Render render, void* user) {
    close();
    stopping_ = false;
    status_ = Status::Opening;
    worker_ = std::thread([this, rate, render, user] { attemptOpens(rate, render, user); });
    return true;
}

void BackgroundAudioDevice::attemptOpens(int rate, Render render, void* user) {
    for (int attempt = 0; attempt < attempts_; ++attempt) {
        if (attempt > 0) {
            std::unique_lock lock(mutex_);
            // The predicate form returns true once close has set stopping_, so a close ends the
            // retries at once rather than after the whole delay.
            if (stopRequested_.wait_for(lock, std::chrono::milliseconds(retryDelayMs_), [this] { return stopping_; }))
                break;
        }
        if (device_.open(rate, render, user)) {
            status_ = Status::Open;
            return;
        }
    }
    status_ = Status::Closed;
}

void BackgroundAudioDevice::close() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopRequested_.notify_all();
        worker_.join();
    }
    device_.close();
    status_ = Status::Closed;
}

}  // namespace platform
