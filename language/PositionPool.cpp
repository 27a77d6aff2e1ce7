// PositionPool: a Fenwick tree over the free positions, built in O(n).
#include "language/PositionPool.h"

#include "platform/CrtRand.h"

PositionPool::PositionPool(size_t count) : m_tree(count + 1, 0), m_free(count) {
    for (size_t i = 1; i <= count; ++i) {
        ++m_tree[i];
        const size_t parent = i + (i & (0 - i));
        if (parent <= count) m_tree[parent] += m_tree[i];
    }
    while (m_topBit * 2 <= count) m_topBit *= 2;
}

size_t PositionPool::Take(size_t j) {
    const size_t n = m_tree.size() - 1;
    size_t pos = 0; // the tree index before the (j+1)-th free position
    for (size_t step = m_topBit; step; step /= 2) {
        if (pos + step <= n && m_tree[pos + step] <= j) {
            pos += step;
            j -= m_tree[pos];
        }
    }
    for (size_t i = pos + 1; i <= n; i += i & (0 - i)) --m_tree[i];
    --m_free;
    return pos;
}

size_t PositionPool::TakeRandom() {
    const int r = CrtRand();
    return Take(static_cast<size_t>(r / 32768.0 * static_cast<double>(m_free)));
}
