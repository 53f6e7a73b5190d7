#pragma once

#include <bit>
#include <cstdint>

// Little-endian fields of stored records, one at a time, so a record's layout never depends on
// how the compiler lays out a struct.
namespace platform {

inline void storeUint32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

inline uint32_t loadUint32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

inline void storeInt32(uint8_t* at, int32_t value) { storeUint32(at, static_cast<uint32_t>(value)); }
inline int32_t loadInt32(const uint8_t* at) { return static_cast<int32_t>(loadUint32(at)); }

inline void storeFloat32(uint8_t* at, float value) { storeUint32(at, std::bit_cast<uint32_t>(value)); }
inline float loadFloat32(const uint8_t* at) { return std::bit_cast<float>(loadUint32(at)); }

}  // namespace platform
