// PositionPool: free positions as bits, 64 to a word, with a Fenwick tree of the
// words' counts: the tree stays small enough to be searched in cache even for
// millions of positions.
#include "language/PositionPool.h"

#include <bit>

#include "platform/BitSelect.h"
#include "platform/CrtRand.h"

PositionPool::PositionPool(size_t count) : m_words((count + 63) / 64, ~uint64_t{0}), m_free(count) {
    if (count % 64) m_words.back() = (uint64_t{1} << (count % 64)) - 1;
    const size_t n = m_words.size();
    m_tree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += static_cast<uint32_t>(std::popcount(m_words[i - 1]));
        const size_t parent = i + (i & (0 - i));
        if (parent <= n) m_tree[parent] += m_tree[i];
    }
    while (m_topBit * 2 <= n) m_topBit *= 2;
}

size_t PositionPool::Take(size_t j) {
    const size_t n = m_words.size();
    size_t word = 0; // the words before the one holding the (j+1)-th free position
    for (size_t step = m_topBit; step; step /= 2) {
        if (word + step <= n && m_tree[word + step] <= j) {
            word += step;
            j -= m_tree[word];
        }
    }
    const size_t bit = SelectBit(m_words[word], j);
    m_words[word] &= ~(uint64_t{1} << bit);
    for (size_t i = word + 1; i <= n; i += i & (0 - i)) --m_tree[i];
    --m_free;
    return word * 64 + bit;
}

size_t PositionPool::TakeRandom() {
    const int r = CrtRand();
    return Take(static_cast<size_t>(r / 32768.0 * static_cast<double>(m_free)));
}
