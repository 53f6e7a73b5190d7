#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/cpu.h"

using platform::SimdLevel;

namespace {

TEST(SimdCap, NamesParseWhateverTheirCase) {
    struct Case {
        const char* value;
        std::optional<SimdLevel> cap;
    };
    const Case cases[] = {
        {"scalar", SimdLevel::Scalar}, {"SSE2", SimdLevel::Sse2}, {"Avx2", SimdLevel::Avx2}, {"", std::nullopt},
        {"AVX512", SimdLevel::Avx512}, {"avx512f", std::nullopt}, {"sse2 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::simdLevelCap(c.value), c.cap) << '"' << c.value << '"';
}

// Restores SHAKESTACK_CPU as it was, so the test runs the same under a capped ctest entry.
class SimdCapEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("SHAKESTACK_CPU")) saved_ = value;
        unsetenv("SHAKESTACK_CPU");
        uncapped_ = platform::usableSimdLevel();
    }
    void TearDown() override {
        if (saved_) setenv("SHAKESTACK_CPU", saved_->c_str(), 1);
        else unsetenv("SHAKESTACK_CPU");
    }
    std::optional<std::string> saved_;
    SimdLevel uncapped_ = SimdLevel::Scalar;
};

TEST_F(SimdCapEnvironment, TheVariableLowersTheLevelButNeverRaisesIt) {
    EXPECT_TRUE(platform::processorSupports(uncapped_));
    struct Case {
        const char* value;
        SimdLevel expected;
    };
    const Case cases[] = {
        {"scalar", SimdLevel::Scalar},
        {"sse2", std::min(uncapped_, SimdLevel::Sse2)},
        {"avx2", std::min(uncapped_, SimdLevel::Avx2)},
        {"AVX512", std::min(uncapped_, SimdLevel::Avx512)},
        {"", uncapped_},
        {"fastest", uncapped_},  // unknown: ignored, with a note on stderr
    };
    for (const Case& c : cases) {
        setenv("SHAKESTACK_CPU", c.value, 1);
        EXPECT_EQ(platform::usableSimdLevel(), c.expected) << c.value;
    }
}

}  // namespace
