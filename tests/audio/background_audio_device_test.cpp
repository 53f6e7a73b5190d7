/*
 * Tests BackgroundAudioDevice around another AudioDevice. open returns at once, status reads
 * Opening until a worker settles, and the wrapped card's open is retried up to an attempt count
 * with a pause between tries. SlowDevice blocks inside open on a promise so the Opening state can
 * be observed. NullAudioDevice scripts failures, counts attempts and drives the render callback
 * through pull. settledStatus polls because status is the only signal the worker gives.
 */
#include "platform/audio/background_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/audio/null_audio_device.h"

namespace {

using platform::AudioDevice;
using platform::BackgroundAudioDevice;
using platform::NullAudioDevice;
using Status = AudioDevice::Status;

// A render that writes nothing, for tests that never pull audio.
void noRender(void*, int16_t*, int) {}

// Polls: the worker reports through the status alone.
Status settledStatus(const AudioDevice& device) {
    while (device.status() == Status::Opening) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return device.status();
}

// A card that takes its time: open waits until the test lets it answer.
class SlowDevice final : public AudioDevice {
public:
    bool open(int, Render, void*) override {
        // Blocks until answer(). get_future may be called only once, so each SlowDevice supports
        // one open. answer must be called exactly once, since a second set_value throws
        // std::future_error.
        answer_.get_future().wait();
        opened_ = true;
        return true;
    }
    void close() override { opened_ = false; }
    Status status() const override { return opened_ ? Status::Open : Status::Closed; }
    void answer() { answer_.set_value(); }

private:
    std::promise<void> answer_;
    bool opened_ = false;
};

TEST(BackgroundAudioDevice, OpenReturnsWhileTheCardIsStillBeingFound) {
    SlowDevice card;
    BackgroundAudioDevice device(card, 11, 100);
    EXPECT_TRUE(device.open(44100, &noRender, nullptr));
    // Still Opening, because SlowDevice::open is blocked on the promise.
    EXPECT_EQ(device.status(), Status::Opening);
    card.answer();
    EXPECT_EQ(settledStatus(device), Status::Open);
    device.close();
    EXPECT_EQ(device.status(), Status::Closed);
    // close reaches the wrapped card too.
    EXPECT_EQ(card.status(), Status::Closed);
}

TEST(BackgroundAudioDevice, TriesUpToItsAttemptsThenStaysClosed) {
    struct Case {
        int failures, attempts;
        Status status;
    } cases[] = {{0, 1, Status::Open},
                 {1, 2, Status::Open},
                 {10, 11, Status::Open},
                 {11, 11, Status::Closed},
                 {30, 11, Status::Closed}};
    for (const Case& c : cases) {
        NullAudioDevice card;
        card.failNextOpens(c.failures);
        BackgroundAudioDevice device(card, 11, 1);
        // open reports true even when every later attempt fails; the outcome shows only in status.
        EXPECT_TRUE(device.open(22050, &noRender, nullptr));
        EXPECT_EQ(settledStatus(device), c.status) << c.failures << " failures";
        EXPECT_EQ(card.openAttempts(), c.attempts) << c.failures << " failures";
        EXPECT_EQ(card.rate(), c.status == Status::Open ? 22050 : 0);
    }
}

// The mix reaches the card once it is open: render goes straight through.
TEST(BackgroundAudioDevice, TheOpenCardPullsFromTheRenderGiven) {
    NullAudioDevice card;
    BackgroundAudioDevice device(card, 1, 1);
    int pulled = 0;
    // A lambda with no captures converts to the plain function-pointer Render; it adds each pull's
    // frame count to pulled.
    const auto count = [](void* user, int16_t*, int frames) { *static_cast<int*>(user) += frames; };
    device.open(22050, count, &pulled);
    ASSERT_EQ(settledStatus(device), Status::Open);
    // Pulling 300 frames calls the render with 300, with no buffering in between.
    card.pull(300);
    EXPECT_EQ(pulled, 300);
}

// Quitting during the pauses between attempts does not sit them out.
TEST(BackgroundAudioDevice, CloseEndsTheRetries) {
    NullAudioDevice card;
    card.failNextOpens(11);
    // The pause is long enough that the test ends quickly only if close cuts the wait short.
    BackgroundAudioDevice device(card, 11, 600'000);
    device.open(22050, &noRender, nullptr);
    device.close();
    EXPECT_EQ(device.status(), Status::Closed);
    // The count is at most one, not exactly one, because close may run before the worker's first
    // try.
    EXPECT_LE(card.openAttempts(), 1);
}

}  // namespace
