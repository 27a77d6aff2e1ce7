// Little-endian fields read from byte buffers, the order of every stored
// record and archive header the system reads.
#pragma once

#include <cstdint>

inline uint16_t ReadLE16(const void* bytes) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint32_t ReadLE32(const void* bytes) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
