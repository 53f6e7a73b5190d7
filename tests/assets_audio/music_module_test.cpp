// The music module as the game uses it: six tunes picked by jumping to an order, each of which
// must keep playing inside its own section of the order list.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "shipped_file.h"

namespace {

constexpr int kRate = 8000;  // low rate: these checks look at positions and levels only
// At 8000 Hz, a chunk of 0.025 s is 200 samples, and a minute is 2400 chunks.
constexpr double kChunkSeconds = 0.025;

// first and last bound the orders that the tune's playback may visit. jingle marks a tune that
// plays once and then parks silent on its last order.
struct Tune {
    const char* name;
    int first;
    int last;
    bool jingle;
};

// The sections follow one another without gaps, from order 0 to 29. kTunes[5].last is used as the
// last order in use, and kTunes[0] and kTunes[5] serve as the other tune in the entry test.
const Tune kTunes[] = {
    {"in play", 0, 13, false},        {"high scores", 14, 18, false}, {"title", 19, 21, false},
    {"level complete", 22, 23, true}, {"game over", 24, 25, true},    {"danger", 26, 29, false},
};

void PrintTo(const Tune& t, std::ostream* os) { *os << t.name; }

const std::vector<char>& moduleBytes() {
    // The file is read on the first call only, and every test shares the same bytes.
    static const std::vector<char> bytes = readShipped("resources/sfx/shakestack.it");
    return bytes;
}

struct ModuleDeleter {
    void operator()(openmpt_module* m) const { openmpt_module_destroy(m); }
};
using ModulePtr = std::unique_ptr<openmpt_module, ModuleDeleter>;

// Returns null when libopenmpt cannot open the bytes, so the caller must check the result before
// using it.
ModulePtr openModule() {
    const std::vector<char>& bytes = moduleBytes();
    int error = 0;
    ModulePtr m(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr,
                                                   &error, nullptr, nullptr));
    if (m) openmpt_module_set_repeat_count(m.get(), -1);  // the game loops the music forever
    return m;
}

struct Chunk {
    int order;
    int row;
    double rms;
    float peak;
};

// Renders in short chunks and notes where playback is after each one.
std::vector<Chunk> render(openmpt_module* m, double seconds, std::vector<float>* pcm = nullptr) {
    const std::size_t n = static_cast<std::size_t>(kRate * kChunkSeconds);
    std::vector<float> buffer(n);
    std::vector<Chunk> out;
    // The chunk count is the requested time divided by the chunk length, truncated; 2.5 s gives
    // 100 chunks. Order and row are read after each chunk, so each Chunk records where playback
    // stands at its end.
    for (int i = 0; i < static_cast<int>(seconds / kChunkSeconds); ++i) {
        const std::size_t got = openmpt_module_read_float_mono(m, kRate, n, buffer.data());
        double sum = 0;
        float peak = 0;
        for (std::size_t k = 0; k < got; ++k) {
            sum += double(buffer[k]) * buffer[k];
            peak = std::max(peak, std::fabs(buffer[k]));
        }
        if (pcm) pcm->insert(pcm->end(), buffer.begin(), buffer.begin() + got);
        out.push_back({openmpt_module_get_current_order(m), openmpt_module_get_current_row(m),
                       got ? std::sqrt(sum / got) : 0.0, peak});
        // A short read means playback has ended. Stopping here leaves fewer chunks than requested,
        // which the sixty-second test reports as an early stop.
        if (got < n) break;
    }
    return out;
}

// Every restart opens a fresh module, so no position or tempo carries over from an earlier render.
ModulePtr startAt(int order) {
    ModulePtr m = openModule();
    if (m) openmpt_module_set_position_order_row(m.get(), order, 0);
    return m;
}

// Rows played per second. A chunk is shorter than a row at every tempo of the module, so a
// change of order between chunks means the new pattern's first rows.
double rowsPerSecond(const std::vector<Chunk>& chunks) {
    // Within one order, the row difference is counted. On a change of order, the new row plus one
    // is counted, so going from order 3 row 60 to order 4 row 1 adds 2, for rows 0 and 1 of the
    // new pattern.
    int rows = 0;
    for (std::size_t i = 1; i < chunks.size(); ++i)
        rows += chunks[i].order == chunks[i - 1].order ? chunks[i].row - chunks[i - 1].row : chunks[i].row + 1;
    return rows / ((chunks.size() - 1) * kChunkSeconds);
}

TEST(MusicModule, LoadsAsImpulseTrackerWithEnoughOrders) {
    ASSERT_FALSE(moduleBytes().empty());
    ModulePtr m = openModule();
    ASSERT_TRUE(m);
    const char* type = openmpt_module_get_metadata(m.get(), "type");
    EXPECT_STREQ(type, "it");
    openmpt_free_string(type);
    // The game jumps as far as order 29, so the module needs at least 27 orders, and the loop
    // below checks every order up to 29.
    EXPECT_GE(openmpt_module_get_num_orders(m.get()), 27);
    // No skip or end markers up to the last used order, so positions equal order numbers.
    for (int order = 0; order <= kTunes[5].last; ++order)
        EXPECT_LT(openmpt_module_get_order_pattern(m.get(), order), openmpt_module_get_num_patterns(m.get()))
            << "order " << order;
}

class EachTune : public ::testing::TestWithParam<Tune> {};

TEST_P(EachTune, SixtySecondsStayInsideItsSection) {
    const Tune& tune = GetParam();
    ModulePtr m = startAt(tune.first);
    ASSERT_TRUE(m);
    const std::vector<Chunk> chunks = render(m.get(), 60.0);
    // Sixty seconds must give all 2400 chunks. Any chunk outside the tune's orders fails at once,
    // reporting the time it was reached.
    ASSERT_EQ(chunks.size(), static_cast<std::size_t>(60.0 / kChunkSeconds)) << "playback stopped early";
    float peak = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        ASSERT_GE(chunks[i].order, tune.first) << "at " << i * kChunkSeconds << " s";
        ASSERT_LE(chunks[i].order, tune.last) << "at " << i * kChunkSeconds << " s";
        peak = std::max(peak, chunks[i].peak);
    }
    EXPECT_LT(peak, 1.0f) << "clipping";
    EXPECT_GT(peak, 0.1f) << "hardly audible";
}

TEST_P(EachTune, JinglesFallSilentWithinAFewSecondsAndLoopingTunesKeepPlaying) {
    const Tune& tune = GetParam();
    ModulePtr m = startAt(tune.first);
    ASSERT_TRUE(m);
    const std::vector<Chunk> chunks = render(m.get(), 20.0);
    // -60 dB as an amplitude is 10^-3, that is, an RMS of 0.001.
    const double silence = std::pow(10.0, -60.0 / 20.0);
    double lastSound = 0;
    double quietest = 1;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // lastSound is the end time of the last chunk louder than silence. A loud chunk at index
        // 99 gives 2.5 s.
        if (chunks[i].rms > silence) lastSound = (i + 1) * kChunkSeconds;
        quietest = std::min(quietest, chunks[i].rms);
    }
    if (tune.jingle) {
        std::printf("[ figures ] %s falls silent after %.2f s\n", tune.name, lastSound);
        EXPECT_GT(lastSound, 1.0) << "the jingle should be heard";
        EXPECT_LE(lastSound, 3.0) << "the game pauses the music 3 s after the cue";
        // The last chunk must sit on the tune's last order. The jingle stops there instead of
        // looping back into its section.
        EXPECT_EQ(chunks.back().order, tune.last) << "parks on its silent order";
    } else {
        // 19.9 s is the end of chunk 795, so sound is required in at least one of the final five
        // chunks of the 20 s render.
        EXPECT_GE(lastSound, 19.9) << "a looping tune goes quiet";
    }
}

TEST_P(EachTune, EnteredFromAnotherTunePlaysOnlyItsOwnSection) {
    // As in the game: some other tune is playing when the cue jumps to this one.
    const Tune& tune = GetParam();
    // The other tune is danger when this tune starts at order 0, and in play otherwise. Starting
    // one order past its first and playing 2.5 s places the jump in the middle of playback.
    const Tune& before = tune.first == 0 ? kTunes[5] : kTunes[0];
    ModulePtr m = startAt(before.first + 1);
    ASSERT_TRUE(m);
    render(m.get(), 2.5);
    openmpt_module_set_position_order_row(m.get(), tune.first, 0);
    for (const Chunk& c : render(m.get(), 10.0)) {
        ASSERT_GE(c.order, tune.first);
        ASSERT_LE(c.order, tune.last);
    }
}

INSTANTIATE_TEST_SUITE_P(Cues, EachTune, ::testing::ValuesIn(kTunes), [](const auto& info) {
    std::string name = info.param.name;
    // Spaces become underscores because gtest parameter names may hold only letters, digits and
    // underscores.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// repeatAt is the time of the first chunk back on order 0 after playback has left it; the loop
// stops as soon as that chunk is found. It stays at -1 if the tune never returns within 240 s.
TEST(MusicModule, InPlayTuneLastsAMinuteBeforeItRepeats) {
    ModulePtr m = startAt(0);
    ASSERT_TRUE(m);
    const std::vector<Chunk> chunks = render(m.get(), 240.0);
    double repeatAt = -1;
    bool left = false;
    for (std::size_t i = 0; i < chunks.size() && repeatAt < 0; ++i) {
        if (chunks[i].order != 0) left = true;
        else if (left) repeatAt = i * kChunkSeconds;
    }
    std::printf("[ figures ] in-play section repeats after %.1f s\n", repeatAt);
    ASSERT_GT(repeatAt, 0) << "the in-play tune never loops back to its start";
    EXPECT_GE(repeatAt, 60.0);
}

TEST(MusicModule, EveryOrderOfTheInPlayTuneIsAnEntryPoint) {
    // Play resumes at whatever order was saved when danger or the options began.
    const double playTempo = rowsPerSecond(render(startAt(0).get(), 3.0));
    // Each entry starts in danger at order 26, plays a second, then jumps. A rate within 0.5 rows
    // per second of the reference means the order itself brings back the in-play speed instead of
    // carrying on with the danger tune's.
    for (int order = 0; order <= 13; ++order) {
        ModulePtr m = startAt(26);
        render(m.get(), 1.0);
        openmpt_module_set_position_order_row(m.get(), order, 0);
        const std::vector<Chunk> chunks = render(m.get(), 3.0);
        EXPECT_NEAR(rowsPerSecond(chunks), playTempo, 0.5) << "order " << order << " keeps the danger tempo";
        EXPECT_GT(chunks.back().rms, 0.0) << "order " << order << " is silent";
    }
}

// Over ten seconds from each start, danger must play at least 25% more rows per second than in
// play.
TEST(MusicModule, DangerTuneIsClearlyFasterThanInPlay) {
    const double play = rowsPerSecond(render(startAt(0).get(), 10.0));
    const double danger = rowsPerSecond(render(startAt(26).get(), 10.0));
    std::printf("[ figures ] rows per second: in play %.2f, danger %.2f, ratio %.2f\n", play, danger, danger / play);
    EXPECT_GE(danger, 1.25 * play);
}

// For every pair, the squared difference over their common length must exceed half their combined
// energy. Identical openings give a difference of 0, unrelated ones a difference near the energy,
// so only strongly alike pairs fail.
TEST(MusicModule, TheSixTunesOpenDifferently) {
    std::vector<std::vector<float>> openings;
    for (const Tune& tune : kTunes) {
        std::vector<float> pcm;
        render(startAt(tune.first).get(), 10.0, &pcm);
        openings.push_back(std::move(pcm));
    }
    for (std::size_t a = 0; a < openings.size(); ++a) {
        for (std::size_t b = a + 1; b < openings.size(); ++b) {
            const std::size_t n = std::min(openings[a].size(), openings[b].size());
            double diff = 0, energy = 0;
            for (std::size_t i = 0; i < n; ++i) {
                diff += std::pow(openings[a][i] - openings[b][i], 2);
                energy += std::pow(openings[a][i], 2) + std::pow(openings[b][i], 2);
            }
            EXPECT_GT(diff, 0.5 * energy) << kTunes[a].name << " sounds like " << kTunes[b].name;
        }
    }
}

}  // namespace
