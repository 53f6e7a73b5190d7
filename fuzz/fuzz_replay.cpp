// Arbitrary bytes as a recorded game: straight into the reader, and again with the checksum made
// to fit so that the fields behind it are reached. A file taken must write back to itself.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "modes/replay.h"
#include "platform/record_bytes.h"

namespace {

void readOnce(std::span<const uint8_t> bytes) {
    modes::Replay replay;
    std::string why;
    if (!modes::decodeReplay(bytes, replay, why)) {
        if (why.empty()) std::abort();
        return;
    }
    const std::vector<uint8_t> again = modes::encodeReplay(replay);
    modes::Replay reread;
    if (!modes::decodeReplay(again, reread, why) || modes::encodeReplay(reread) != again) std::abort();
    if (reread.frameCount() != replay.end.frames || replay.end.frames > modes::kMaxReplayFrames) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readOnce({data, size});
    if (size < 8 || size > modes::kMaxReplayBytes) return 0;
    std::vector<uint8_t> sealed(data, data + size);
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i + 4 < sealed.size(); ++i) hash = (hash ^ sealed[i]) * 16777619u;
    platform::storeUint32(&sealed[sealed.size() - 4], hash);
    readOnce(sealed);
    return 0;
}
