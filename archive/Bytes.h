/*
 * Assembles integers from bytes by shifting, so neither the host's byte order nor the pointer's
 * alignment matters.
 */
#pragma once

#include <cstdint>

namespace tarnvik {

inline std::uint16_t readLe16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t readLe32(const unsigned char* p) {
    // Widened before shifting: as an int, a top byte of 0x80 or more would reach the sign bit.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

inline std::uint32_t readBe32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

} // namespace tarnvik
