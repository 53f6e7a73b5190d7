#pragma once

// Builds configuration files for the reader's tests: the shipped layout by default, with any
// count or value changed on request.

#include <cstdint>
#include <vector>

namespace game_test {

struct ConfigBuilder {
    int kinds = 13;
    int tiles = 10;
    int tileOfKind0 = 0;
    int sixtyRows = 1;
    int levelRows = 8;
    int32_t levelWeight = 3;  // every level weight
    int32_t tripWidth = 10;   // every World Trip row's width
    int32_t tripWeight = 2;

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        auto i32 = [&](int32_t v) {
            for (int b = 0; b < 4; ++b) out.push_back(uint8_t(uint32_t(v) >> (8 * b)));
        };
        out.push_back(uint8_t(kinds));
        out.push_back(uint8_t(tiles));
        for (int k = 0; k < kinds; ++k) {
            for (int i = 0; i < 9; ++i) out.push_back(i == 4 ? 1 : 0);  // single blocks
            out.push_back(uint8_t(k == 0 ? tileOfKind0 : k % 10));
        }
        for (int i = 0; i < 24; ++i) i32(i);
        i32(sixtyRows);
        i32(0);
        for (int r = 0; r < sixtyRows; ++r) {
            i32(100 + r), i32(200 + r), i32(300 + r);
            for (int k = 0; k < kinds; ++k) i32(r * 10 + k);
        }
        i32(levelRows);
        for (int r = 0; r < levelRows; ++r) {
            i32(15 - r), i32(12 + r);
            for (int k = 0; k < kinds; ++k) i32(levelWeight);
            i32(1000 + 500 * r);
        }
        for (int i = 0; i < 10; ++i) i32(tripWidth);
        for (int i = 0; i < 20; ++i) i32(5);
        for (int i = 0; i < 200; ++i) i32(tripWeight);
        for (int i = 0; i < 10; ++i) i32(1000);
        for (int i = 0; i < 245; ++i) i32(0);
        return out;
    }
};

}  // namespace game_test
