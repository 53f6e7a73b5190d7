/*
 * Checks the replay file format. A sample game built with frameAt and sample is encoded with
 * encodeReplay and read back with decodeReplay, and its start, runs and end must come back equal.
 * Damaged copies of that file must each be refused with a reason that names the fault, and the
 * output replay must be left untouched. Most of those copies are resealed with a recomputed
 * checksum, so the decoder gets past the checksum to the field under test. A replay made under
 * other rules is refused with both rule versions named.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modes/replay.h"
#include "platform/record_bytes.h"

using modes::Replay;
using modes::ReplayFrame;

namespace {

// Builds one frame. x and y are narrowed to int16_t, so callers keep them within -32768..32767, as
// sample's extremes do. The answers vector must fit the frame's answers array, and answerCount
// records how many slots are used.
ReplayFrame frameAt(float dt, int x, int y, uint8_t buttons = 0, std::vector<uint8_t> answers = {}) {
    ReplayFrame f;
    f.dt = dt;
    f.x = int16_t(x);
    f.y = int16_t(y);
    f.buttons = buttons;
    f.answerCount = uint8_t(answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) f.answers[i] = answers[i];
    return f;
}

// A short game with the things a file must carry: repeats, a jittering frame time, a pointer
// that goes off screen, a question's answer and answers within frames.
Replay sample() {
    Replay r;
    r.start.dealSeed = 0xDEADBEEF;
    r.start.playSeed = 12345;
    r.start.mode = 3;
    r.start.difficulty = 2;
    r.start.flags = modes::ReplayStart::kSoundOn | modes::ReplayStart::kRotateHintPending;
    r.start.trip.visited[2] = 1;
    r.start.trip.route[0] = 7;
    // Appending 100 equal frames in a row makes a single run with a count of 100. That is why the
    // first test expects five runs: this one plus the four different frames that follow.
    for (int i = 0; i < 100; ++i) r.append(frameAt(1.0f / 60, 320, 240, 0, {0, 0}));
    r.append(frameAt(0.0171f, -5, 700, ReplayFrame::kClick));
    // The int16_t extremes and an answer byte of 255 show whether any field is clipped or has its
    // sign changed on the way through the file.
    r.append(frameAt(0.0162f, 32767, -32768, ReplayFrame::kRightClick, {1, 0, 255}));
    ReplayFrame answered = frameAt(0.0162f, 10, 10);
    answered.answer = ReplayFrame::kNo;
    r.append(answered);
    ReplayFrame rearmed = frameAt(0.0162f, 10, 10);
    rearmed.answer = ReplayFrame::kRunFlags;
    rearmed.runFlags = modes::ReplayStart::kRotateHintPending | modes::ReplayStart::kBombHintPending;
    r.append(rearmed);
    r.end.kind = modes::ReplayEnd::kGameOver;
    r.end.score = 12345.5f;
    r.end.lines = 17;
    // The decoder checks this frame total against the counts the runs hold, so it is taken from
    // the replay as built rather than counted by hand.
    r.end.frames = r.frameCount();
    return r;
}

// Rewrites the checksum after a change, as a careful forger would.
void reseal(std::vector<uint8_t>& bytes) {
    // Hashes every byte except the last four, xor then multiply for each byte, and stores the
    // result in those last four bytes. For a 10-byte file, bytes 0 to 5 are hashed into bytes 6 to
    // 9.
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) hash = (hash ^ bytes[i]) * 16777619u;
    platform::storeUint32(&bytes[bytes.size() - 4], hash);
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const Replay written = sample();
    ASSERT_EQ(written.runs.size(), 5u) << "equal frames share a run";
    const std::vector<uint8_t> bytes = modes::encodeReplay(written);
    Replay read;
    std::string why;
    ASSERT_TRUE(modes::decodeReplay(bytes, read, why)) << why;
    EXPECT_EQ(read.end, written.end);
    EXPECT_EQ(read.start.dealSeed, written.start.dealSeed);
    EXPECT_EQ(read.start.playSeed, written.start.playSeed);
    EXPECT_EQ(read.start.mode, written.start.mode);
    EXPECT_EQ(read.start.difficulty, written.start.difficulty);
    EXPECT_EQ(read.start.flags, written.start.flags);
    EXPECT_EQ(read.start.trip, written.start.trip);
    ASSERT_EQ(read.runs.size(), written.runs.size());
    for (std::size_t i = 0; i < read.runs.size(); ++i) {
        EXPECT_EQ(read.runs[i].count, written.runs[i].count) << i;
        EXPECT_TRUE(read.runs[i].frame == written.runs[i].frame) << i;
    }
}

TEST(ReplayFile, RefusesDamage) {
    const std::vector<uint8_t> good = modes::encodeReplay(sample());
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* reason;
    };
    // The offsets poked below follow the encoder's layout: byte 4 holds the format, 18 the mode,
    // 29 a trip city, 37 the end kind, 46 the frame total and 50 the run count. Cases that change
    // a field reseal the file so the checksum passes and the decoder reaches that field's own
    // check. "truncated" and "a flipped bit" are not resealed and must fail as damaged.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "not a replay"},
        {"foreign", [](auto& b) { b[0] = 'P'; }, "not a replay"},
        {"header only", [](auto& b) { b.resize(20); }, "cut short"},
        {"truncated", [](auto& b) { b.resize(b.size() - 7); }, "damaged"},
        {"a flipped bit", [](auto& b) { b[60] ^= 4; }, "damaged"},
        {"format", [](auto& b) { b[4] = 9, reseal(b); }, "format 9"},
        {"oversized", [](auto& b) { b.resize(modes::kMaxReplayBytes + 1); }, "too large"},
        {"bytes past the frames", [](auto& b) { b.insert(b.end() - 4, 0), reseal(b); }, "past its frames"},
        {"frames beyond the cap",
         [](auto& b) { platform::storeUint32(&b[46], modes::kMaxReplayFrames + 1), reseal(b); }, "at most"},
        {"more frames than the runs hold", [](auto& b) { platform::storeUint32(&b[46], 500), reseal(b); },
         "do not add up"},
        {"more runs than the file holds", [](auto& b) { platform::storeUint32(&b[50], 90), reseal(b); }, "cut short"},
        {"mode", [](auto& b) { b[18] = 4, reseal(b); }, "out of range"},
        {"trip city", [](auto& b) { b[29] = 8, reseal(b); }, "trip"},
        {"end kind", [](auto& b) { b[37] = 0, reseal(b); }, "end"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        Replay read;
        // A sentinel: if it survives, the refusal did not write into read.
        read.end.lines = -7;  // untouched by a refusal
        std::string why;
        EXPECT_FALSE(modes::decodeReplay(bytes, read, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(read.end.lines, -7) << c.name;
    }
}

TEST(ReplayFile, OtherRulesAreNamedInTheRefusal) {
    Replay old = sample();
    // Adding 41 only makes a version that differs from the current one. The refusal must name both
    // the file's version and the game's own.
    old.start.rulesVersion = modes::kRulesVersion + 41;
    Replay read;
    std::string why;
    EXPECT_FALSE(modes::decodeReplay(modes::encodeReplay(old), read, why));
    EXPECT_NE(why.find("rules version " + std::to_string(modes::kRulesVersion + 41)), std::string::npos) << why;
    EXPECT_NE(why.find("rules version " + std::to_string(modes::kRulesVersion) + ""), std::string::npos) << why;
}

}  // namespace
