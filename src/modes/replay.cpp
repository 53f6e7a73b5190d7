/*
 * Turns a Replay into bytes and back. Writer appends bytes to a growing vector and Reader takes
 * them back out, failing softly past the end; fixed fields go through the platform's 32-bit store
 * and load, and counts and differences go through seven-bit varints. Each run's frame is written
 * as a flag byte plus only what differs from the frame of the run before, starting from a default
 * frame, so encodeReplay and decodeReplay must walk the same fields in the same order. The file
 * ends with an FNV-1a checksum of the bytes before it, which decodeReplay checks along with the
 * fields' ranges before handing anything back.
 */
#include "modes/replay.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "modes/game.h"
#include "platform/record_bytes.h"

namespace modes {

namespace {

// The four bytes a file must open with; decodeReplay compares them before any other check.
constexpr uint8_t kMagic[4] = {'S', 'S', 'R', 'P'};
// Magic, format, rules, two seeds, mode, difficulty, flags, the trip, the end, the run count.
constexpr std::size_t kHeaderBytes = 4 + 2 + 4 + 4 + 4 + 3 + 2 * game::kTripCities + 1 + 4 + 4 + 4 + 4;
// The checksum fills the last four bytes and is kept out of the span the Reader walks, so reaching
// the Reader's end means the frames used up the file.
constexpr std::size_t kChecksumBytes = 4;

// The frame's flag byte: buttons, the answer, and which fields repeat the previous frame's.
constexpr uint8_t kAnswerShift = 2, kAnswerMask = 3 << kAnswerShift;
// Bits 0 and 1 carry the buttons and bits 2 and 3 the answer, 0 to 3; the four high bits mark
// repeated or absent fields. writeFrame never sets kNoAnswers and kSameAnswers together, and
// readFrame refuses a byte that does.
constexpr uint8_t kSameTime = 16, kSamePlace = 32, kNoAnswers = 64, kSameAnswers = 128;

// Covers the magic, header and frames alike, so a changed byte anywhere before the trailing four
// is caught on reading.
uint32_t checksum(std::span<const uint8_t> bytes) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
}

class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    // Low byte first, which Reader::u16 undoes.
    void u16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        const std::size_t at = bytes.size();
        bytes.resize(at + 4);
        platform::storeUint32(&bytes[at], v);
    }
    // Seven bits per byte, lowest first, with the top bit set on each byte but the last. For 300:
    // 300 & 0x7F is 44, written with the top bit as 0xAC, then 300 >> 7 is 2, written as 0x02.
    // Values below 128 take one byte.
    void varint(uint32_t v) {
        while (v >= 0x80) {
            u8(uint8_t(v | 0x80));
            v >>= 7;
        }
        u8(uint8_t(v));
    }
    // Zigzag: the sign moves into bit 0 so small negatives stay short; 0, -1, 1, -2 become 0, 1,
    // 2, 3.
    void signedVarint(int32_t v) { varint((uint32_t(v) << 1) ^ uint32_t(v >> 31)); }
    std::vector<uint8_t> bytes;
};

// Every read is checked against the end; the first failure sticks.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == in_.size(); }
    // Past the end it returns 0 and clears ok; callers read on regardless and check ok once, after
    // the whole record.
    uint8_t u8() {
        if (at_ >= in_.size()) {
            ok_ = false;
            return 0;
        }
        return in_[at_++];
    }
    uint16_t u16() {
        const uint16_t lo = u8();
        return uint16_t(lo | uint16_t(u8()) << 8);
    }
    // With fewer than four bytes left the position jumps to the end, so each later read fails too;
    // at_ never passes in_.size(), so the subtraction cannot wrap.
    uint32_t u32() {
        if (in_.size() - at_ < 4) {
            ok_ = false;
            at_ = in_.size();
            return 0;
        }
        const uint32_t v = platform::loadUint32(&in_[at_]);
        at_ += 4;
        return v;
    }
    // At most five bytes, shifts 0 to 28, as a 32-bit value needs; a fifth byte that still has its
    // top bit set fails the read.
    uint32_t varint() {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = u8();
            v |= uint32_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        ok_ = false;  // longer than any 32-bit number
        return 0;
    }
    // Undoes the zigzag: for 3, 3 >> 1 is 1 and the low bit makes the mask -1, giving 1 ^ -1 = -2.
    int32_t signedVarint() {
        const uint32_t v = varint();
        return int32_t(v >> 1) ^ -int32_t(v & 1);
    }

private:
    std::span<const uint8_t> in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// dt is compared and differenced as its raw bits, so only bit-identical times count as the same;
// the difference wraps modulo 2^32 and readFrame adds it back the same way.
void writeFrame(Writer& w, const ReplayFrame& f, const ReplayFrame& previous) {
    // Buttons must fit bits 0 and 1 and the answer bits 2 and 3, or they spill into the repeat
    // bits.
    uint8_t flags = uint8_t(f.buttons | f.answer << kAnswerShift);
    const uint32_t time = std::bit_cast<uint32_t>(f.dt), lastTime = std::bit_cast<uint32_t>(previous.dt);
    if (time == lastTime) flags |= kSameTime;
    if (f.x == previous.x && f.y == previous.y) flags |= kSamePlace;
    const bool sameAnswers = f.answerCount == previous.answerCount && f.answers == previous.answers;
    if (f.answerCount == 0) flags |= kNoAnswers;
    else if (sameAnswers) flags |= kSameAnswers;
    w.u8(flags);
    // Frame times wander by a few units of their last place: the difference is short.
    if (time != lastTime) w.signedVarint(int32_t(time - lastTime));
    if ((flags & kSamePlace) == 0) {
        w.signedVarint(f.x - previous.x);
        w.signedVarint(f.y - previous.y);
    }
    // Run flags are written only with the kRunFlags answer, which is where readFrame looks for
    // them.
    if (f.answer == ReplayFrame::kRunFlags) w.u8(f.runFlags);
    // A frame with no answers, or the same ones as the previous frame, writes nothing more.
    if (f.answerCount == 0 || sameAnswers) return;
    w.u8(f.answerCount);
    for (int i = 0; i < f.answerCount; ++i) w.u8(f.answers[std::size_t(i)]);
}

// Reverses writeFrame against the same previous frame, checking each field's range as it goes and
// naming the first problem in why.
bool readFrame(Reader& r, ReplayFrame& f, const ReplayFrame& previous, std::string& why) {
    const uint8_t flags = r.u8();
    if ((flags & kNoAnswers) != 0 && (flags & kSameAnswers) != 0) {
        why = "a frame holds an unknown flag";
        return false;
    }
    f.buttons = flags & (ReplayFrame::kClick | ReplayFrame::kRightClick);
    f.answer = uint8_t((flags & kAnswerMask) >> kAnswerShift);
    uint32_t time = std::bit_cast<uint32_t>(previous.dt);
    if ((flags & kSameTime) == 0) time += uint32_t(r.signedVarint());
    f.dt = std::bit_cast<float>(time);
    // Written as a negation so that a NaN time, for which both comparisons are false, is refused
    // too.
    if (!(f.dt >= 0.0f && f.dt <= 1.0f)) {
        why = "a frame time is outside 0 to 1 second";
        return false;
    }
    f.x = previous.x;
    f.y = previous.y;
    if ((flags & kSamePlace) == 0) {
        // Deltas are added in 32-bit arithmetic and range-checked before narrowing back to
        // int16_t.
        const int32_t x = previous.x + r.signedVarint(), y = previous.y + r.signedVarint();
        if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) {
            why = "a pointer position is out of range";
            return false;
        }
        f.x = int16_t(x);
        f.y = int16_t(y);
    }
    f.runFlags = 0;
    if (f.answer == ReplayFrame::kRunFlags) {
        f.runFlags = r.u8();
        // The five ReplayStart flag bits add up to 31.
        if (f.runFlags >= 32) {
            why = "a frame's run flags are out of range";
            return false;
        }
    }
    f.answerCount = 0;
    f.answers = {};
    // Repeating answers needs a previous frame that had some; the first frame's previous is a
    // default frame with none.
    if ((flags & kSameAnswers) != 0) {
        if (previous.answerCount == 0) {
            why = "a frame repeats answers that were never given";
            return false;
        }
        f.answerCount = previous.answerCount;
        f.answers = previous.answers;
    } else if ((flags & kNoAnswers) == 0) {
        const uint8_t count = r.u8();
        if (count == 0 || count > kMaxFrameAnswers) {
            why = "a frame holds " + std::to_string(count) + " answers";
            return false;
        }
        f.answerCount = count;
        for (int i = 0; i < count; ++i) f.answers[std::size_t(i)] = r.u8();
    }
    // A read past the end returned zeros that may have passed the checks above; the sticky failure
    // is what catches it here.
    if (!r.ok()) why = "the file ends inside a frame";
    return r.ok();
}

}  // namespace

// Null for a mode outside 0 to kGameModes - 1.
const char* replayBaseName(int mode) {
    static constexpr const char* kNames[kGameModes] = {"arcade.ssr", "worldtrip.ssr", "sixtyseconds.ssr",
                                                       "bombsaway.ssr"};
    return mode >= 0 && mode < kGameModes ? kNames[mode] : nullptr;
}

const char* replayFileName(int mode) {
    // Built once, on the first call; the strings never change afterwards, so the returned pointers
    // stay valid for the rest of the program.
    static const std::array<std::string, kGameModes> paths = [] {
        std::array<std::string, kGameModes> made;
        for (int m = 0; m < kGameModes; ++m)
            made[std::size_t(m)] = std::string(kReplayFolder) + "/" + replayBaseName(m);
        return made;
    }();
    return mode >= 0 && mode < kGameModes ? paths[std::size_t(mode)].c_str() : nullptr;
}

// Summed in 64 bits and clamped, so runs whose counts near UINT32_MAX cannot wrap the total.
uint32_t Replay::frameCount() const {
    uint64_t n = 0;
    for (const ReplayRun& run : runs) n += run.count;
    return n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
}

void Replay::append(const ReplayFrame& frame) {
    // Joins the last run only while its count can still grow; three equal frames A then a frame B
    // give the runs {3, A} and {1, B}.
    if (!runs.empty() && runs.back().frame == frame && runs.back().count < UINT32_MAX) {
        ++runs.back().count;
        return;
    }
    runs.push_back({1, frame});
}

// The field order here is the one decodeReplay reads and kHeaderBytes counts; visited marks are
// written as 0 or 1 and route cities as single bytes.
std::vector<uint8_t> encodeReplay(const Replay& replay) {
    Writer w;
    for (uint8_t b : kMagic) w.u8(b);
    w.u16(kReplayFormatVersion);
    const ReplayStart& s = replay.start;
    w.u32(s.rulesVersion);
    w.u32(s.dealSeed);
    w.u32(s.playSeed);
    w.u8(s.mode);
    w.u8(s.difficulty);
    w.u8(s.flags);
    for (uint8_t v : s.trip.visited) w.u8(v != 0);
    for (int32_t city : s.trip.route) w.u8(uint8_t(city));
    w.u8(replay.end.kind);
    w.u32(std::bit_cast<uint32_t>(replay.end.score));
    w.u32(uint32_t(replay.end.lines));
    w.u32(replay.end.frames);
    w.u32(uint32_t(replay.runs.size()));
    // A default frame, as decodeReplay starts from, so the first run is coded against zero time,
    // position and answers.
    ReplayFrame previous;
    for (const ReplayRun& run : replay.runs) {
        w.varint(run.count);
        writeFrame(w, run.frame, previous);
        previous = run.frame;
    }
    w.u32(checksum(w.bytes));
    return std::move(w.bytes);
}

bool decodeReplay(std::span<const uint8_t> bytes, Replay& replay, std::string& why) {
    // The checks run from cheapest to dearest: magic, size bounds, format, checksum, then each
    // field's range, so a foreign file is named as such before a damaged one is.
    if (bytes.size() < 4 || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
        why = "not a replay file";
        return false;
    }
    if (bytes.size() < kHeaderBytes + kChecksumBytes) {
        why = "the file is cut short (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (bytes.size() > kMaxReplayBytes) {
        why = "the file is too large (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    Reader r(bytes.first(bytes.size() - kChecksumBytes));
    for (int i = 0; i < 4; ++i) r.u8();
    if (const uint16_t format = r.u16(); format != kReplayFormatVersion) {
        why = "replay format " + std::to_string(format) + ", this game reads format " +
              std::to_string(kReplayFormatVersion);
        return false;
    }
    // Read straight from bytes, outside the Reader, and compared with the checksum of everything
    // before the last four bytes.
    const uint32_t stored = platform::loadUint32(&bytes[bytes.size() - kChecksumBytes]);
    if (stored != checksum(bytes.first(bytes.size() - kChecksumBytes))) {
        why = "the file is damaged (its checksum does not match)";
        return false;
    }
    // Filled as a local value, so replay changes only after the last check.
    Replay out;
    ReplayStart& s = out.start;
    s.rulesVersion = r.u32();
    if (s.rulesVersion != kRulesVersion) {
        why = "recorded under rules version " + std::to_string(s.rulesVersion) + ", this game plays rules version " +
              std::to_string(kRulesVersion);
        return false;
    }
    s.dealSeed = r.u32();
    s.playSeed = r.u32();
    s.mode = r.u8();
    s.difficulty = r.u8();
    s.flags = r.u8();
    if (s.mode >= kGameModes || s.difficulty > 2 || s.flags >= 32) {
        why = "the game's start is out of range";
        return false;
    }
    for (uint8_t& v : s.trip.visited) v = r.u8();
    for (int32_t& city : s.trip.route) city = r.u8();
    // Visited marks must be 0 or 1 and route entries city indexes below kTripCities; these header
    // reads cannot fail, as the size was checked against kHeaderBytes.
    for (int i = 0; i < game::kTripCities; ++i)
        if (s.trip.visited[i] > 1 || s.trip.route[i] >= game::kTripCities) {
            why = "the trip is out of range";
            return false;
        }
    ReplayEnd& e = out.end;
    e.kind = r.u8();
    e.score = std::bit_cast<float>(r.u32());
    e.lines = int32_t(r.u32());
    e.frames = r.u32();
    const uint32_t runCount = r.u32();
    // The score must be a finite float and the line count non-negative once read as signed.
    if ((e.kind != ReplayEnd::kGameOver && e.kind != ReplayEnd::kLeft) || !std::isfinite(e.score) || e.lines < 0) {
        why = "the recorded end is out of range";
        return false;
    }
    // Each run holds at least one frame, so there can be no more runs than frames.
    if (e.frames > kMaxReplayFrames || runCount > e.frames) {
        why = "the file claims " + std::to_string(e.frames) + " frames in " + std::to_string(runCount) +
              " runs; at most " + std::to_string(kMaxReplayFrames) + " frames are played";
        return false;
    }
    // Each run takes at least two bytes: a count that does not fit is refused before the reserve.
    if (runCount > (bytes.size() - kHeaderBytes) / 2) {
        why = "the file is cut short (" + std::to_string(runCount) + " runs claimed)";
        return false;
    }
    out.runs.reserve(runCount);
    uint64_t frames = 0;
    ReplayFrame previous;
    for (uint32_t i = 0; i < runCount; ++i) {
        ReplayRun run;
        run.count = r.varint();
        // A failed count leaves the loop; the check after it reports the file as ending inside a
        // frame.
        if (!r.ok()) break;
        frames += run.count;
        // A zero count is refused since append never makes one, and the running total may not pass
        // the header's frame count.
        if (run.count == 0 || frames > e.frames) {
            why = "the runs do not add up to the frames recorded";
            return false;
        }
        if (!readFrame(r, run.frame, previous, why)) return false;
        previous = run.frame;
        out.runs.push_back(run);
    }
    if (!r.ok()) {
        why = "the file ends inside a frame";
        return false;
    }
    if (frames != e.frames) {
        why = "the runs do not add up to the frames recorded";
        return false;
    }
    // Extra bytes before the checksum are refused rather than ignored.
    if (!r.atEnd()) {
        why = "the file holds bytes past its frames";
        return false;
    }
    replay = std::move(out);
    return true;
}

}  // namespace modes
