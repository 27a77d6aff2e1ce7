// RandomSelection: k positions drawn one by one from a shrinking pool, then the
// copy reduced to them.
#include "language/RandomSelection.h"

#include <cstdint>
#include <vector>

#include "platform/CrtRand.h"

namespace {

// The positions still in the pool, in order. A Fenwick tree of counts finds and
// removes the j-th one in O(log n): a script can reach pools of millions.
class PositionPool {
public:
    explicit PositionPool(size_t count) : m_tree(count + 1, 0) {
        for (size_t i = 1; i <= count; ++i) {
            ++m_tree[i];
            const size_t parent = i + (i & (~i + 1));
            if (parent <= count) m_tree[parent] += m_tree[i];
        }
        while (m_top * 2 <= count) m_top *= 2;
    }

    // Removes the position at pool index j (0-based, below the pool size) and returns it.
    size_t Take(size_t j) {
        size_t node = 0;
        for (size_t step = m_top; step; step >>= 1) {
            const size_t next = node + step;
            if (next < m_tree.size() && m_tree[next] <= j) {
                node = next;
                j -= m_tree[next];
            }
        }
        for (size_t i = node + 1; i < m_tree.size(); i += i & (~i + 1)) --m_tree[i];
        return node; // the 1-based tree slot node + 1 holds position node
    }

private:
    std::vector<uint32_t> m_tree;
    size_t m_top = 1;
};

} // namespace

void SelectRandomCopy(CTazmoLanguage* language, CToken* result, CToken* source, int k) {
    language->AssignValue(result, source);
    const int count = source->m_arrayDepth > 0 ? source->GetCount() : 0;
    if (k > count) k = count;
    std::vector<char> picked(static_cast<size_t>(count), 0);
    if (k > 0) {
        PositionPool pool(static_cast<size_t>(count));
        for (int drawn = 0; drawn < k; ++drawn) {
            const int r = CrtRand();
            const auto j = static_cast<size_t>(r / 32768.0 * static_cast<double>(count - drawn));
            picked[pool.Take(j)] = 1;
        }
    }
    if (result->m_arrayDepth > 0 && result->m_inVector) {
        // Same result as RemoveItems, but only the kept numbers become element tokens.
        std::vector<double>& numbers = result->m_numbers;
        size_t kept = 0;
        for (size_t p = 0; p < numbers.size(); ++p)
            if (p < picked.size() && picked[p]) numbers[kept++] = numbers[p];
        numbers.resize(kept);
        result->ExpandItems();
        return;
    }
    std::vector<int> keep;
    keep.reserve(static_cast<size_t>(k > 0 ? k : 0));
    for (int p = 0; p < count; ++p)
        if (picked[static_cast<size_t>(p)]) keep.push_back(p);
    result->RemoveItems(keep);
}
