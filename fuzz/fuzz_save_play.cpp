// Saved games changed field by field and played. The mutator maps the file through the reader's
// own field walk and changes one to three fields at a time (a random value, a field's bounds and
// one past them, non-finite floats, or the value of another field), or sets two counters near
// each other to disagree (one at a bound, the other at that value or one off). Every file the
// reader accepts is continued in the real application on the headless platform, where a
// scripted player places pieces (completing a row when it can), clicks the level's tally away,
// quits with "No" and clicks the game over away. The seeds are saves of each mode written by the
// game (save_seeds).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "modes/game.h"
#include "modes/save_layout.h"
#include "platform/record_bytes.h"
#include "save_play.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize) __attribute__((weak));

namespace {

class SilentServices : public game::GameServices {
public:
    void playSound(const char*) override {}
    void musicCue(int) override {}
    int musicOrder() override { return 0; }
    void pauseMusicAfter(float, int) override {}
    bool keyReleased(uint32_t) override { return false; }
};

// A game with the real tables, for the reader's checks and field map outside the application.
struct Reader {
    gfx::Surface surface{nullptr, 640, 480};
    SilentServices services;
    gfx::BitmapFont font{&surface, gfx::Sprite(1, 1), &gfx::kGeneralFontGlyphs[0][0], gfx::kGeneralFontValues};
    modes::Game game{surface, services, modes::GameFonts{&font, &font, &font}};
    Reader() {
        if (!game.loadConfig()) std::abort();
    }
};

Reader& reader() {
    static Reader* r = new Reader;
    return *r;
}

// The mode the file says it belongs to, found where the layout keeps it; Arcade otherwise.
int modeOf(std::span<const uint8_t> bytes) {
    constexpr std::size_t kBagSizeAt = 217247;
    if (bytes.size() < kBagSizeAt + 4) return modes::Arcade;
    const int32_t bagSize = platform::loadInt32(bytes.data() + kBagSizeAt);
    if (bagSize <= 0 || bagSize > game::PieceBag::kCapacity) return modes::Arcade;
    const std::size_t modeAt = kBagSizeAt + 12 + 4 * std::size_t(bagSize);
    if (modeAt + 4 > bytes.size()) return modes::Arcade;
    const int32_t mode = platform::loadInt32(bytes.data() + modeAt);
    return mode >= 0 && mode < modes::kGameModes ? mode : modes::Arcade;
}

// Inside a motion object's record: where its floats, bytes and ints lie.
constexpr int kDebrisFloats[] = {0, 4, 8, 12, 16, 37, 41, 45, 49, 84, 88, 92, 96, 101};
constexpr int kDebrisBytes[] = {28, 53, 66, 67, 100, 105};
constexpr int kDebrisInts[] = {54, 58};

using Rng = std::minstd_rand;

int pick(Rng& rng, int n) { return int(rng() % uint32_t(n)); }

int32_t intValue(Rng& rng, double lo, double hi, const std::vector<int32_t>& others) {
    const auto clampInt = [](double v) {
        return int32_t(
            std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
    };
    switch (pick(rng, 10)) {
    case 0: return clampInt(lo);
    case 1: return clampInt(hi);
    case 2: return clampInt(lo - 1);
    case 3: return clampInt(hi + 1);
    case 4: return int32_t(rng() ^ (rng() << 16));
    case 5: return others.empty() ? 0 : others[std::size_t(pick(rng, int(others.size())))];
    case 6: return int32_t(pick(rng, 40)) - 5;
    case 7: return clampInt(lo + std::floor((hi - lo + 1) * (double(rng()) / Rng::max())));
    case 8: return int32_t(1) << pick(rng, 31);
    default: return std::numeric_limits<int32_t>::min() + pick(rng, 3);
    }
}

float floatValue(Rng& rng, double limit, const std::vector<int32_t>& others) {
    switch (pick(rng, 10)) {
    case 0: return 0.0f;
    case 1: return float(limit);
    case 2: return -float(limit);
    case 3: return float(limit) * 1.01f;
    case 4: return std::numeric_limits<float>::quiet_NaN();
    case 5: return pick(rng, 2) ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    case 6: return others.empty() ? 1.0f : float(others[std::size_t(pick(rng, int(others.size())))]);
    case 7: return float(pick(rng, 2000)) / 100.0f - 5.0f;
    case 8: return std::numeric_limits<float>::denorm_min();
    default: return float(double(rng()) / Rng::max() * limit * 2 - limit);
    }
}

uint8_t byteValue(Rng& rng) {
    constexpr uint8_t kBytes[] = {0, 1, 2, 255, 128};
    return kBytes[pick(rng, 5)];
}

// Runs of at least kArrayRun fields of one kind, size and bounds are arrays (cells, bag,
// particles): each is chosen as often as a lone field, so the counters are not lost among the
// board's cells.
constexpr std::size_t kArrayRun = 8;

struct Group {
    std::size_t first, count;
};

bool alike(const modes::SaveField& a, const modes::SaveField& b) {
    return a.kind == b.kind && a.size == b.size && a.lo == b.lo && a.hi == b.hi;
}

std::vector<Group> groupsOf(const std::vector<modes::SaveField>& map) {
    std::vector<Group> groups;
    for (std::size_t i = 0; i < map.size();) {
        std::size_t run = 1;
        while (i + run < map.size() && alike(map[i], map[i + run])) ++run;
        if (run >= kArrayRun) {
            groups.push_back(Group{i, run});
        } else {
            for (std::size_t k = 0; k < run; ++k) groups.push_back(Group{i + k, 1});
        }
        i += run;
    }
    return groups;
}

// The lone int fields with a wide range: the counters, whose values other fields must agree with.
std::vector<std::size_t> wideCounters(const std::vector<modes::SaveField>& map, const std::vector<Group>& groups) {
    std::vector<std::size_t> wide;
    for (const Group& g : groups) {
        const modes::SaveField& f = map[g.first];
        if (g.count == 1 && f.kind == modes::SaveField::kInt && f.size == 4 && f.hi - f.lo >= 1000)
            wide.push_back(g.first);
    }
    return wide;
}

// Two counters near each other in the file set to disagree: one at a bound of its own (or one
// past it), the other at that value, one less or one more.
void disagree(uint8_t* data, const std::vector<modes::SaveField>& map, const std::vector<std::size_t>& wide, Rng& rng) {
    if (wide.size() < 2) return;
    constexpr int kNear = 3;
    const int a = pick(rng, int(wide.size()));
    int b = a;
    while (b == a) b = std::clamp(a + pick(rng, 2 * kNear + 1) - kNear, 0, int(wide.size()) - 1);
    const modes::SaveField& first = map[wide[std::size_t(a)]];
    const modes::SaveField& second = map[wide[std::size_t(b)]];
    const double bounds[] = {first.lo, first.hi, first.lo - 1, first.hi + 1};
    const double v = std::clamp(bounds[pick(rng, 4)], -2147483648.0, 2147483647.0);
    platform::storeInt32(data + first.offset, int32_t(v));
    const double w = std::clamp(v + double(pick(rng, 3) - 1), -2147483648.0, 2147483647.0);
    platform::storeInt32(data + second.offset, int32_t(w));
}

void mutateField(uint8_t* data, const modes::SaveField& f, Rng& rng, const std::vector<int32_t>& ints) {
    uint8_t* at = data + f.offset;
    switch (f.kind) {
    case modes::SaveField::kInt:
    case modes::SaveField::kReserved:
        if (f.size == 4) platform::storeInt32(at, intValue(rng, f.lo, f.hi, ints));
        else *at = byteValue(rng);
        return;
    case modes::SaveField::kFloat: platform::storeFloat32(at, floatValue(rng, f.hi, ints)); return;
    case modes::SaveField::kFlag: *at = byteValue(rng); return;
    case modes::SaveField::kDebris:
        switch (pick(rng, 3)) {
        case 0: platform::storeFloat32(at + kDebrisFloats[pick(rng, 14)], floatValue(rng, 1.0e6, ints)); return;
        case 1: at[kDebrisBytes[pick(rng, 6)]] = byteValue(rng); return;
        default: platform::storeInt32(at + kDebrisInts[pick(rng, 2)], intValue(rng, -1, 500, ints)); return;
        }
    case modes::SaveField::kPiece: platform::storeInt32(at + 4 * pick(rng, 15), intValue(rng, -1, 20, ints)); return;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    Rng rng(seed == 0 ? 1 : seed);
    modes::Game& game = reader().game;
    const std::span<const uint8_t> bytes(data, size);
    game.mode = modeOf(bytes);
    const std::vector<modes::SaveField> map = modes::mapSave(bytes, game);
    // Not a save the walk gets far into (or now and then anyway): plain byte changes.
    if (map.size() < 64 || pick(rng, 20) == 0)
        return LLVMFuzzerMutate != nullptr ? LLVMFuzzerMutate(data, size, maxSize) : size;

    std::vector<int32_t> ints;
    for (const modes::SaveField& f : map)
        if (f.kind == modes::SaveField::kInt && f.size == 4) ints.push_back(platform::loadInt32(data + f.offset));
    const std::vector<Group> groups = groupsOf(map);
    if (pick(rng, 5) < 2) {
        disagree(data, map, wideCounters(map, groups), rng);
        return size;
    }
    const int changes = 1 + pick(rng, 3);
    for (int i = 0; i < changes; ++i) {
        const Group& g = groups[std::size_t(pick(rng, int(groups.size())))];
        const modes::SaveField& f = map[g.first + std::size_t(pick(rng, int(g.count)))];
        mutateField(data, f, rng, ints);
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    modes::Game& game = reader().game;
    game.mode = modeOf(bytes);
    std::string fault;
    // A refused file is the reader's business, covered by the plain save target; only what it
    // accepts is played.
    if (!modes::checkSave(bytes, game, fault)) {
        if (std::getenv("SSS_SAVE_PLAY_LOG") != nullptr) std::fprintf(stderr, "refused: %s\n", fault.c_str());
        return 0;
    }

    saveplay::Run run;
    run.mode = game.mode;
    run.play(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (std::getenv("SSS_SAVE_PLAY_LOG") != nullptr) {
        const saveplay::PlayLog& l = run.log;
        std::fprintf(stderr,
                     "mode %d: offered %d resumed %d placements %d clears %d tallies %d game over %d name %d menu %d "
                     "frames %d\n",
                     run.mode, l.offered, l.resumed, l.placements, l.clears, l.tallies, l.gameOver, l.nameEntered,
                     l.backAtMenu, l.frames);
    }
    // A file the reader accepts is offered to the player, and a continued game that is over
    // takes its save with it.
    if (!run.log.offered) std::abort();
    if (run.log.gameOver && saveplay::fs::exists(saveplay::dataFolder() / modes::saveFileName(run.mode))) std::abort();
    return 0;
}
