/*
 * Checks how the SIMD level is chosen. simdLevelCap turns a level name into a SimdLevel whatever
 * its case, and rejects anything else, even a trailing space. usableSimdLevel lowers the
 * processor's level to a cap read from SHAKESTACK_CPU and writes a note on stderr when the value
 * names no level of this architecture. processorSupports reports which levels this processor can
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/cpu.h"

using platform::SimdLevel;

namespace {

TEST(SimdCap, NamesParseWhateverTheirCaseAndArchitecture) {
    struct Case {
        const char* value;
        std::optional<SimdLevel> cap;
    };
    const Case cases[] = {
        {"scalar", SimdLevel::Scalar}, {"SSE2", SimdLevel::Sse2}, {"Avx2", SimdLevel::Avx2}, {"", std::nullopt},
        {"AVX512", SimdLevel::Avx512}, {"avx512f", std::nullopt}, {"sse2 ", std::nullopt},   {"NEON", SimdLevel::Neon},
        {"neon64", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::simdLevelCap(c.value), c.cap) << '"' << c.value << '"';
}

// Restores SHAKESTACK_CPU as it was, so the test runs the same under a capped ctest entry.
class SimdCapEnvironment : public ::testing::Test {
protected:
    // Saves the variable if it was set, then clears it so uncapped_ holds the level chosen with no
    // cap.
    void SetUp() override {
        if (const char* value = std::getenv("SHAKESTACK_CPU")) saved_ = value;
        unsetenv("SHAKESTACK_CPU");
        uncapped_ = platform::usableSimdLevel();
    }
    // Puts the variable back as it was, or leaves it unset if it was unset before the test.
    void TearDown() override {
        if (saved_) setenv("SHAKESTACK_CPU", saved_->c_str(), 1);
        else unsetenv("SHAKESTACK_CPU");
    }
    // Empty when the variable was not set before the test.
    std::optional<std::string> saved_;
    SimdLevel uncapped_ = SimdLevel::Scalar;
};

TEST_F(SimdCapEnvironment, TheVariableLowersTheLevelButNeverRaisesIt) {
    EXPECT_TRUE(platform::processorSupports(uncapped_));
    struct Case {
        const char* value;
        SimdLevel expected;
        bool noted;  // ignored, with a note on stderr
    };
    // Another architecture's level is not a cap here: a setting shared by machines of both kinds
    // must not lower (or raise) this one.
    const Case cases[] = {
        {"scalar", SimdLevel::Scalar, false},
#if defined(__x86_64__)
        {"sse2", std::min(uncapped_, SimdLevel::Sse2), false},
        {"avx2", std::min(uncapped_, SimdLevel::Avx2), false},
        {"AVX512", std::min(uncapped_, SimdLevel::Avx512), false},
        {"neon", uncapped_, true},
#elif defined(__aarch64__)
        {"Neon", SimdLevel::Neon, false},
        {"sse2", uncapped_, true},
        {"avx512", uncapped_, true},
#endif
        {"", uncapped_, false},
        {"fastest", uncapped_, true},
    };
    // On x86-64 a cap of this architecture gives the lower of it and the uncapped level; an empty
    // value changes nothing, and another architecture's level or an unknown name is ignored with a
    // note.
    for (const Case& c : cases) {
        setenv("SHAKESTACK_CPU", c.value, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::usableSimdLevel(), c.expected) << c.value;
        const std::string note = ::testing::internal::GetCapturedStderr();
        // A note counts only when it begins with the variable, its value and "is not scalar", so
        // find has to return 0.
        EXPECT_EQ(note.find(std::string("SHAKESTACK_CPU=") + c.value + " is not scalar") == 0, c.noted)
            << c.value << ": " << note;
    }
}

// Each architecture offers its own levels and none of the other's.
TEST(SimdCap, ProcessorsRunOnlyTheirOwnArchitecturesLevels) {
    // Scalar is expected on every architecture; on x86-64 SSE2 is part of the base instruction
    // set, and on any other architecture no vector level is offered.
    EXPECT_TRUE(platform::processorSupports(SimdLevel::Scalar));
#if defined(__x86_64__)
    EXPECT_TRUE(platform::processorSupports(SimdLevel::Sse2));
    EXPECT_FALSE(platform::processorSupports(SimdLevel::Neon));
#elif defined(__aarch64__)
    EXPECT_TRUE(platform::processorSupports(SimdLevel::Neon));
    for (const SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512})
        EXPECT_FALSE(platform::processorSupports(level)) << platform::simdLevelName(level);
#else
    for (const SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512, SimdLevel::Neon})
        EXPECT_FALSE(platform::processorSupports(level)) << platform::simdLevelName(level);
#endif
}

}  // namespace
