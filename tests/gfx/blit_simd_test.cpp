/*
 * Checks that every vector blending level gives exactly the scalar kernels' output, through whole
 * Surface drawing calls and directly on the row and area kernels. LevelGuard selects a level for
 * one scope and puts the best level back on exit, and SimdTest skips any level the machine
 * refuses. render replays one scenario from a seed on a shared 640 × 480 surface. Before each run
 * it restores the surface from fixed screens, so the fast run and the scalar run see the same
 * pixels and the same random draws, and their frames and dirty counts must match. The last tests
 * check which level is in use after the first drawing and that scalar can always be selected.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gfx/blit_kernels.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/cpu.h"

using gfx::Sprite;
using gfx::Surface;

// The vector kernels against the scalar reference: whole Surface operations on random sprites,
// positions, clips and opacities, and the row kernels over every alpha and channel value.
namespace {

using gfx::blit::SimdLevel;

struct LevelGuard {
    // ok records whether selectSimdLevel accepted the level.
    explicit LevelGuard(SimdLevel level) : ok(gfx::blit::selectSimdLevel(level)) {}
    // Putting the best level back stops one test's choice from leaking into later ones. The
    // SimdSelection tests expect currentSimdLevel to equal bestSimdLevel.
    ~LevelGuard() { gfx::blit::selectSimdLevel(gfx::blit::bestSimdLevel()); }
    bool ok;
};

class SimdTest : public ::testing::TestWithParam<SimdLevel> {
protected:
    void SetUp() override {
        // Only a probe: it restores the best level when SetUp returns, and each test then makes
        // its own guard.
        LevelGuard probe(GetParam());
        if (!probe.ok) GTEST_SKIP() << "not offered by this processor or build";
    }
};

uint32_t randomPixel(std::mt19937& rng) {
    const uint32_t colour = rng() & 0x00FFFFFF;
    // Out of ten draws, one gives an all-zero pixel, three give colour with alpha 0, three give
    // opaque colour and three give a random alpha.
    switch (rng() % 10) {
    case 0: return 0;
    case 1:
    case 2:
    case 3: return colour;  // transparent
    case 4:
    case 5:
    case 6: return 0xFF000000u | colour;
    default: return (rng() & 0xFF000000u) | colour;
    }
}

// Sprites with runs of one alpha kind, as pictures have, so both the uniform-block shortcuts
// and the mixed path are taken.
Sprite randomSprite(std::mt19937& rng) {
    // Between 1 × 1 and 70 × 40 pixels.
    Sprite s(1 + int(rng() % 70), 1 + int(rng() % 40));
    for (int i = 0; i < s.pixelCount;) {
        const uint32_t first = randomPixel(rng);
        const int run = 1 + int(rng() % 12);
        for (int k = 0; k < run && i < s.pixelCount; ++k, ++i)
            s.pixels[i] = (first & 0xFF000000u) | (first == 0 ? 0 : randomPixel(rng) & 0x00FFFFFF);
    }
    return s;
}

float randomOpacity(std::mt19937& rng) {
    // These include values outside 0..1 (1.2 and -0.3) and values just inside its ends.
    const float picks[] = {0.0f, 0.001f, 0.5f, 0.99f, 1.0f, 1.2f, -0.3f};
    if (rng() % 2 == 0) return picks[rng() % std::size(picks)];
    // Otherwise a value from 0 to 1 in steps of 0.0001.
    return float(rng() % 10001) / 10000.0f;
}

struct Scenario {
    std::string name;
    std::function<void(Surface&, const Sprite&, std::mt19937&)> draw;
};

std::vector<Scenario> scenarios() {
    // Positions run from -80 to 719, so sprites cross every edge of the 640 × 480 frame.
    auto pos = [](std::mt19937& rng) { return int(rng() % 800) - 80; };
    return {
        {"blitAlpha", [=](Surface& s, const Sprite& p, std::mt19937& r) { s.blitAlpha(&p, pos(r), pos(r)); }},
        {"blitRegionAlpha",
         [=](Surface& s, const Sprite& p, std::mt19937& r) {
             // The region's origin can be -5..24 and its size 0..59 by 0..39, so empty regions and
             // regions reaching past the sprite both occur.
             s.blitRegionAlpha(&p, pos(r), pos(r), int(r() % 30) - 5, int(r() % 30) - 5, int(r() % 60), int(r() % 40));
         }},
        {"blitAlphaFaded",
         [=](Surface& s, const Sprite& p, std::mt19937& r) { s.blitAlphaFaded(&p, pos(r), pos(r), randomOpacity(r)); }},
        {"blitRegionAlphaFaded",
         [=](Surface& s, const Sprite& p, std::mt19937& r) {
             s.blitRegionAlphaFaded(&p, pos(r), pos(r), int(r() % 20), int(r() % 20), int(r() % 60), int(r() % 40),
                                    randomOpacity(r));
         }},
        {"fillRectAlpha",
         [=](Surface& s, const Sprite&, std::mt19937& r) {
             s.fillRectAlpha(pos(r), pos(r), int(r() % 300), int(r() % 200), int(r() % 256), int(r() % 256),
                             int(r() % 256), randomOpacity(r));
         }},
        {"dodge", [=](Surface& s, const Sprite& p, std::mt19937& r) { s.dodge(&p, pos(r), pos(r)); }},
        {"dodgeFaded",
         [=](Surface& s, const Sprite& p, std::mt19937& r) { s.dodgeFaded(&p, pos(r), pos(r), randomOpacity(r)); }},
        {"dodgeRegion",
         [=](Surface& s, const Sprite& p, std::mt19937& r) {
             s.dodgeRegion(&p, pos(r), pos(r), int(r() % 20), int(r() % 20), int(r() % 60), int(r() % 40),
                           int(r() % 300) - 20);
         }},
        {"crossFade", [](Surface& s, const Sprite&, std::mt19937& r) { s.crossFade(float(r() % 1001) / 1000.0f); }},
    };
}

// Runs one scenario from the same seed at `level`; returns the frame and the dirty list size.
std::vector<uint32_t> render(SimdLevel level, const Scenario& scenario, uint32_t seed, int& dirtyCount) {
    // The guard lives until render returns, so the drawing uses this level and the best level is
    // back afterwards.
    LevelGuard guard(level);
    // One surface is reused for every call. frame, background, saved, clip and dirtyCount are all
    // reset below, so nothing carries over from the previous run.
    static Surface surface(nullptr, 640, 480);
    // One random screen for all trials (with some black for the dodges); copied, not remade.
    static const std::vector<uint32_t> screens = [] {
        std::mt19937 fill(5);
        std::vector<uint32_t> v(3 * 640 * 480);
        // One pixel in eight is zero, so the dodges meet black pixels.
        for (uint32_t& p : v) p = fill() % 8 == 0 ? 0 : fill();
        return v;
    }();
    // Three separate slices give frame, background and saved different contents.
    std::memcpy(surface.frame, screens.data(), 640 * 480 * 4);
    std::memcpy(surface.background, screens.data() + 640 * 480, 640 * 480 * 4);
    std::memcpy(surface.saved, screens.data() + 2 * 640 * 480, 640 * 480 * 4);
    std::mt19937 rng(seed);
    surface.targetFrame();
    surface.resetClip();
    // Half the trials clip, with a rectangle up to 700 × 520 that can reach past the screen.
    if (rng() % 2 == 0) surface.setClip(int(rng() % 640), int(rng() % 480), int(rng() % 700), int(rng() % 520));
    surface.dirtyCount = 0;
    // The sprite comes from the same generator after the clip draws, so the seed fixes every input
    // in the same order for both levels.
    const Sprite sprite = randomSprite(rng);
    scenario.draw(surface, sprite, rng);
    dirtyCount = surface.dirtyCount;
    // Copied out, because the next render overwrites the shared frame.
    return std::vector<uint32_t>(surface.frame, surface.frame + 640 * 480);
}

TEST_P(SimdTest, SurfaceOperationsMatchTheReference) {
    for (const Scenario& scenario : scenarios()) {
        for (uint32_t trial = 0; trial < 60; ++trial) {
            const uint32_t seed = trial * 7919 + 17;
            int fastDirty = 0, referenceDirty = 0;
            const auto fast = render(GetParam(), scenario, seed, fastDirty);
            const auto reference = render(SimdLevel::Scalar, scenario, seed, referenceDirty);
            // The dirty count must match too, not just the pixels.
            EXPECT_EQ(fastDirty, referenceDirty);
            const auto diff = std::mismatch(fast.begin(), fast.end(), reference.begin());
            if (diff.first != fast.end()) {
                const auto at = diff.first - fast.begin();
                ADD_FAILURE() << scenario.name << " seed " << seed << " differs at (" << at % 640 << ", " << at / 640
                              << "): " << std::hex << *diff.first << " vs " << *diff.second;
                // Stops this scenario at its first differing pixel; the remaining scenarios still
                // run.
                break;
            }
        }
    }
}

// Every alpha 0..255 at several multipliers, over rows of every length 0..40 so each tail is hit.
TEST_P(SimdTest, RowKernelsMatchTheReferenceEverywhere) {
    LevelGuard guard(GetParam());
    const gfx::blit::Kernels& fast = gfx::blit::kernels();
    const gfx::blit::Kernels& reference = gfx::blit::scalarKernels();
    std::mt19937 rng(99);
    std::vector<uint32_t> src(256 * 4), dst(src.size()), expected;
    // The two extremes, 256 and 0, one step from each, a midpoint and an odd value.
    for (const int m : {256, 255, 128, 1, 0, 77}) {
        for (const uint32_t alphaBits : {0xFF000000u, 0u}) {
            for (std::size_t i = 0; i < src.size(); ++i) {
                // The alpha byte is i % 256, so every 256-pixel stretch covers every alpha once.
                src[i] = (uint32_t(i % 256) << 24) | (rng() & 0x00FFFFFF);
                dst[i] = rng() % 5 == 0 ? 0 : rng();
            }
            for (int n = 0; n <= 40; ++n) {
                // Starts at 0, 97, 194 and so on. With lengths 0..40, every start and every
                // leftover tail past a whole vector is exercised.
                for (int offset = 0; offset + n <= int(src.size()); offset += 97) {
                    expected = dst;
                    std::vector<uint32_t> got = dst;
                    reference.alphaRow(expected.data() + offset, src.data() + offset, n, m, alphaBits);
                    fast.alphaRow(got.data() + offset, src.data() + offset, n, m, alphaBits);
                    ASSERT_EQ(got, expected) << "alphaRow m " << m << " n " << n;
                    expected = dst;
                    got = dst;
                    reference.dodgeRow(expected.data() + offset, src.data() + offset, n, m, alphaBits);
                    fast.dodgeRow(got.data() + offset, src.data() + offset, n, m, alphaBits);
                    ASSERT_EQ(got, expected) << "dodgeRow m " << m << " n " << n;
                }
            }
            expected = dst;
            std::vector<uint32_t> got = dst;
            // Finally the whole 1024-pixel row in one call.
            reference.alphaRow(expected.data(), src.data(), int(src.size()), m, alphaBits);
            fast.alphaRow(got.data(), src.data(), int(src.size()), m, alphaBits);
            ASSERT_EQ(got, expected);
        }
    }
    // The dodge division for every channel value under every alpha.
    std::vector<uint32_t> shades(256 * 256), sheet(shades.size());
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) {
            // Colour c in red and blue and 255 - c in green, with alpha byte 1 so no pixel is all
            // zero. The sheet supplies alpha a, so each (a, c) pair appears once among the 65536
            // pixels.
            shades[a * 256 + c] = (c << 16) | ((255 - c) << 8) | c | 0x01000000u;
            sheet[a * 256 + c] = a << 24;
        }
    for (const int m : {256, 200, 17}) {
        auto expectedShades = shades, gotShades = shades;
        reference.dodgeRow(expectedShades.data(), sheet.data(), int(sheet.size()), m, 0);
        fast.dodgeRow(gotShades.data(), sheet.data(), int(sheet.size()), m, 0);
        ASSERT_EQ(gotShades, expectedShades) << "dodge m " << m;
    }
    // Only a pixel that is 0 in all four bytes counts as black: an alpha byte alone, or one colour
    // channel alone, is brightened.
    const uint32_t nearBlack[] = {0, 0xFF000000u, 0x01000000u, 0x00000001u, 0x00000100u, 0x00010000u};
    std::vector<uint32_t> under, stamp;
    for (const uint32_t d : nearBlack)
        for (const uint32_t a : {0u, 1u, 128u, 255u}) {
            // Six underlying pixels × four stamp alphas gives 24 pairs.
            under.push_back(d);
            stamp.push_back(a << 24 | 0x00808080u);
        }
    // Every prefix length from 0 to 24, so each pair also lands in a tail.
    for (int n = 0; n <= int(under.size()); ++n) {
        auto expectedUnder = under, gotUnder = under;
        reference.dodgeRow(expectedUnder.data(), stamp.data(), n, 256, 0xFF000000u);
        fast.dodgeRow(gotUnder.data(), stamp.data(), n, 256, 0xFF000000u);
        ASSERT_EQ(gotUnder, expectedUnder) << "dodge over near-black n " << n;
    }
    // Fills at every weight, on an odd length, and at every length 0..40; crossFade at every b.
    for (int weight = 0; weight < 255; ++weight) {
        const uint32_t colour = rng() & 0x00FFFFFF;
        auto a = dst, b = dst;
        // 253 pixels starting at index 3, for weights 0..254.
        reference.fillAlphaRow(a.data() + 3, 253, colour, weight);
        fast.fillAlphaRow(b.data() + 3, 253, colour, weight);
        ASSERT_EQ(b, a) << "fill weight " << weight;
    }
    for (int n = 0; n <= 40; ++n) {
        auto a = dst, b = dst;
        reference.fillAlphaRow(a.data() + 5, n, 0x00C08040u, 100);
        fast.fillAlphaRow(b.data() + 5, n, 0x00C08040u, 100);
        ASSERT_EQ(b, a) << "fill n " << n;
    }
    for (int b = 1; b < 256; ++b) {
        std::vector<uint32_t> expectedFrame(1001), gotFrame(1001);
        // b runs 1..255 over 1001 pixels, which fits in the 1024-pixel src and dst.
        reference.crossFade(expectedFrame.data(), src.data(), dst.data(), 1001, b);
        fast.crossFade(gotFrame.data(), src.data(), dst.data(), 1001, b);
        ASSERT_EQ(gotFrame, expectedFrame) << "crossFade b " << b;
    }
}

// The area kernels over every width 1..40 (all ragged ends, narrow ones taken several rows at a
// time) and heights 1..9, between rows of other pixels they must not touch.
TEST_P(SimdTest, AreaKernelsMatchTheReference) {
    LevelGuard guard(GetParam());
    const gfx::blit::Kernels& fast = gfx::blit::kernels();
    const gfx::blit::Kernels& reference = gfx::blit::scalarKernels();
    // Both strides are wider than any area (3 + 40 ≤ 53 and 1 + 40 ≤ 47). Because the whole dst is
    // compared, pixels outside the w × h block must come through unchanged.
    constexpr int kStride = 53, kSrcStride = 47;
    std::mt19937 rng(7);
    std::vector<uint32_t> src(kSrcStride * 10), dst(kStride * 10);
    for (uint32_t& p : src) p = randomPixel(rng);
    for (uint32_t& p : dst) p = rng() % 6 == 0 ? 0 : rng();
    for (const int m : {256, 77, 1}) {
        for (const uint32_t alphaBits : {0xFF000000u, 0u}) {
            for (int w = 1; w <= 40; ++w) {
                for (int h = 1; h <= 9; ++h) {
                    // A member pointer lets one loop drive both area kernels with the same
                    // arguments.
                    for (const auto area : {&gfx::blit::Kernels::alphaArea, &gfx::blit::Kernels::dodgeArea}) {
                        auto expected = dst, got = dst;
                        (reference.*area)(expected.data() + 3, kStride, src.data() + 1, kSrcStride, w, h, m, alphaBits);
                        (fast.*area)(got.data() + 3, kStride, src.data() + 1, kSrcStride, w, h, m, alphaBits);
                        ASSERT_EQ(got, expected) << (area == &gfx::blit::Kernels::alphaArea ? "alpha" : "dodge")
                                                 << " m " << m << " w " << w << " h " << h;
                    }
                }
            }
        }
    }
}

// Each architecture's vector levels; a level the processor lacks is skipped, not failed.
#if defined(__x86_64__) || defined(__aarch64__)
std::string levelName(const ::testing::TestParamInfo<SimdLevel>& info) {
    std::string name = platform::simdLevelName(info.param);
    // Capitalises only the first letter of the level's name to form the test name's suffix.
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
#endif

#if defined(__x86_64__)
INSTANTIATE_TEST_SUITE_P(Levels, SimdTest, ::testing::Values(SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512),
                         levelName);
#elif defined(__aarch64__)
INSTANTIATE_TEST_SUITE_P(Levels, SimdTest, ::testing::Values(SimdLevel::Neon), levelName);
#else
// Other architectures list no vector levels, so the suite is allowed to have no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SimdTest);
#endif

// ctest also runs this with SHAKESTACK_CPU=scalar (gfx_kernels_capped_to_scalar): the first
// drawing must then take the scalar kernels.
TEST(SimdSelection, TheFirstDrawingTakesTheCappedLevel) {
    Surface surface(nullptr, 640, 480);
    const Sprite sprite(4, 4);
    // A real blit runs before the check, so the level that drawing selected is the one inspected.
    surface.blitAlpha(&sprite, 0, 0);
    EXPECT_EQ(gfx::blit::currentSimdLevel(), gfx::blit::bestSimdLevel());
    const char* cap = std::getenv("SHAKESTACK_CPU");
    if (cap != nullptr && std::string(cap) == "scalar") {
        EXPECT_STREQ(gfx::blit::kernels().name, "scalar");
    }
}

TEST(SimdSelection, BestLevelIsInUseAndScalarAlwaysWorks) {
    EXPECT_EQ(gfx::blit::currentSimdLevel(), gfx::blit::bestSimdLevel());
    // Scalar must always be accepted; the best level is then selected again for later tests.
    EXPECT_TRUE(gfx::blit::selectSimdLevel(SimdLevel::Scalar));
    EXPECT_STREQ(gfx::blit::kernels().name, "scalar");
    EXPECT_TRUE(gfx::blit::selectSimdLevel(gfx::blit::bestSimdLevel()));
}

}  // namespace
