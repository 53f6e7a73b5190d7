#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/audio_device.h"

namespace platform {

// Opens another device on a thread of its own. Finding no card can take seconds (the drivers
// probe every card, then a sound server is retried), and the window must not wait for that:
// open answers true at once, the mix is pulled from the moment the device is there, and the
// status turns Closed when every attempt failed.
class BackgroundAudioDevice final : public AudioDevice {
public:
    // `attempts` opens of `device`, `retryDelayMs` apart.
    BackgroundAudioDevice(AudioDevice& device, int attempts, int retryDelayMs);
    ~BackgroundAudioDevice() override;
    BackgroundAudioDevice(const BackgroundAudioDevice&) = delete;
    BackgroundAudioDevice& operator=(const BackgroundAudioDevice&) = delete;

    bool open(int rate, Render render, void* user) override;
    // Stops the retries; an attempt under way is waited for.
    void close() override;
    Status status() const override { return status_.load(); }

private:
    void attemptOpens(int rate, Render render, void* user);

    AudioDevice& device_;
    const int attempts_;
    const int retryDelayMs_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::atomic<Status> status_{Status::Closed};
};

}  // namespace platform
