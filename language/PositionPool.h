// PositionPool: the positions 0 to n-1 still free in a draw without replacement,
// the j-th of them found and taken in O(log n).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PositionPool {
public:
    explicit PositionPool(size_t count);
    // Removes the j-th free position (0-based, below the number still free) and returns it.
    size_t Take(size_t j);
    // Takes the free position at j = (int)(r / 32768 x free), r the next CrtRand().
    size_t TakeRandom();

private:
    std::vector<uint64_t> m_words; // bit b of word w: position 64w + b is free
    std::vector<uint32_t> m_tree;  // free counts of the words, a Fenwick tree, 1-based
    size_t m_topBit = 1;
    size_t m_free;
};
