// The position of the j-th set bit of a word, for pools that keep free
// positions as bits.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// 0-based; w has more than j bits set.
inline size_t SelectBit(uint64_t w, size_t j) {
    size_t base = 0;
    for (unsigned width = 32; width >= 1; width /= 2) {
        const uint64_t low = w & ((uint64_t{1} << width) - 1);
        const auto count = static_cast<size_t>(std::popcount(low));
        if (j >= count) {
            j -= count;
            w >>= width;
            base += width;
        } else {
            w = low;
        }
    }
    return base;
}
