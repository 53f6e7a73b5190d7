// Every sound effect decodes as the mixer will decode it, lasts what its moment in the game
// needs, and the looped tally tick wraps without a click.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "shipped_file.h"

namespace {

struct Decoded {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    std::vector<float> mono;  // channels averaged
    double seconds() const { return rate ? double(mono.size()) / rate : 0.0; }
};

Decoded decode(const std::string& relative) {
    Decoded out;
    OggVorbis_File vf;
    if (ov_fopen(shippedPath(relative).c_str(), &vf) != 0) return out;
    const vorbis_info* info = ov_info(&vf, -1);
    out.rate = info->rate;
    out.channels = info->channels;
    int section = 0;
    while (true) {
        float** pcm = nullptr;
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got < 0) {
            ov_clear(&vf);
            return out;
        }
        if (got == 0) break;
        for (long i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < out.channels; ++c) sum += pcm[c][i];
            out.mono.push_back(sum / out.channels);
        }
    }
    out.ok = ov_pcm_total(&vf, -1) == static_cast<ogg_int64_t>(out.mono.size());
    ov_clear(&vf);
    return out;
}

double rms(const std::vector<float>& x, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < x.size(); ++i) sum += double(x[i]) * x[i];
    return count ? std::sqrt(sum / count) : 0.0;
}

float peakOf(const std::vector<float>& x, std::size_t from, std::size_t to) {
    float peak = 0;
    for (std::size_t i = from; i < to && i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

struct Effect {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool crisp;  // heard at once: a click or a blip answering the player's action
};

const Effect kEffects[] = {
    {"placepiece", 0.05, 0.30, true},                                 // every placement
    {"fall", 0.03, 0.15, true},                                       // several landings may start in one frame
    {"select", 0.05, 0.30, true},     {"type", 0.01, 0.08, true},     // each key of the name
    {"rotate", 0.05, 0.30, true},     {"moveup", 0.60, 1.20, false},  // the rise takes about 0.86 s
    {"combo", 0.50, 2.00, false},     {"start", 0.40, 1.50, false},
    {"plane", 3.00, 4.50, false},      // 3 s of flight and a 1 s fade at the city
    {"landslide", 2.20, 2.80, false},  // one sound covers a whole clear, repeated after 2.49 s
    {"exp", 0.80, 2.50, false},       {"countup", 0.20, 1.00, false},  // looped
};

void PrintTo(const Effect& e, std::ostream* os) { *os << e.name; }

class EachEffect : public ::testing::TestWithParam<Effect> {};

TEST_P(EachEffect, DecodesAtFullRateWithTheLengthItsRoleNeeds) {
    const Effect& e = GetParam();
    const Decoded d = decode(std::string("resources/sfx/") + e.name + ".ogg");
    ASSERT_TRUE(d.ok) << "does not decode";
    std::printf("[ figures ] %-10s %.3f s\n", e.name, d.seconds());
    EXPECT_EQ(d.rate, 44100);
    EXPECT_TRUE(d.channels == 1 || d.channels == 2);
    EXPECT_GE(d.seconds(), e.minSeconds);
    EXPECT_LE(d.seconds(), e.maxSeconds);

    const float peak = peakOf(d.mono, 0, d.mono.size());
    EXPECT_GT(peak, 0.2f) << "hardly audible";
    EXPECT_LT(peak, 0.99f) << "clips";
}

TEST_P(EachEffect, EndsInSilenceAndCrispOnesStartAtOnce) {
    const Effect& e = GetParam();
    const Decoded d = decode(std::string("resources/sfx/") + e.name + ".ogg");
    ASSERT_TRUE(d.ok);
    const std::size_t ms5 = d.rate / 200;
    EXPECT_LT(rms(d.mono, d.mono.size() - ms5, ms5), 0.01) << "stops with a click";
    if (e.crisp) {
        const float peak = peakOf(d.mono, 0, d.mono.size());
        EXPECT_GE(peakOf(d.mono, 0, d.rate / 50), 0.5f * peak) << "slow to sound";
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EachEffect, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountUpLoop, WrapsWithoutAStepInLevel) {
    const Decoded d = decode("resources/sfx/countup.ogg");
    ASSERT_TRUE(d.ok);
    const std::vector<float>& x = d.mono;
    ASSERT_GT(x.size(), 1000u);

    // Across the wrap the waveform continues: no jump between the last and the first sample
    // bigger than the signal's ordinary steps.
    std::vector<float> steps;
    for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float ordinary = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(x.front() - x.back()), std::max(ordinary, 0.002f));

    // And the level on either side of the wrap matches.
    const std::size_t ms10 = d.rate / 100;
    const double before = rms(x, x.size() - ms10, ms10);
    const double after = rms(x, 0, ms10);
    const double floor = 0.003;  // below this both sides are silence
    if (before > floor || after > floor) {
        EXPECT_LT(std::fabs(20 * std::log10((before + 1e-9) / (after + 1e-9))), 3.0)
            << "level before the wrap " << before << ", after " << after;
    }
    std::printf("[ figures ] countup loop %.3f s, level at the wrap %.4f / %.4f\n", d.seconds(), before, after);
}

}  // namespace
