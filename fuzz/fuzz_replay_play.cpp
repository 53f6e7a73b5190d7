// Arbitrary bytes as a recorded game, its checksum made to fit, played through the real game:
// whatever the frames hold (pointers anywhere, any clicks and answers, long frame times), the
// game neither crashes nor hangs, and plays the frames the file holds, no more.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/replay_check.h"
#include "modes/replay.h"
#include "platform/record_bytes.h"

namespace {
// A long file is refused by the reader's own limits; a fuzzer's time is kept for many short ones.
constexpr uint32_t kFramesPlayed = 20000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8 || size > modes::kMaxReplayBytes) return 0;
    std::vector<uint8_t> sealed(data, data + size);
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i + 4 < sealed.size(); ++i) hash = (hash ^ sealed[i]) * 16777619u;
    platform::storeUint32(&sealed[sealed.size() - 4], hash);
    modes::Replay replay;
    std::string why;
    if (!modes::decodeReplay(sealed, replay, why) || replay.end.frames > kFramesPlayed) return 0;
    bool strayed = false;
    if (app::playReplay(replay, strayed).frames != replay.end.frames) std::abort();
    return 0;
}
