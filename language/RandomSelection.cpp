// RandomSelection: k positions drawn one by one from a shrinking pool, then the
// copy reduced to them.
#include "language/RandomSelection.h"

#include <vector>

#include "language/PositionPool.h"
#include "platform/CrtRand.h"

void SelectRandomCopy(CTazmoLanguage* language, CToken* result, CToken* source, int k) {
    language->AssignValue(result, source);
    const int count = source->m_arrayDepth > 0 ? source->GetCount() : 0;
    if (k > count) k = count;
    std::vector<char> picked(static_cast<size_t>(count), 0);
    if (k > 0 && k == count) {
        // Every position is taken whatever the draws; the generator still moves as far.
        for (int drawn = 0; drawn < k; ++drawn) CrtRand();
        picked.assign(picked.size(), 1);
    } else if (k > 0) {
        PositionPool pool(static_cast<size_t>(count));
        for (int drawn = 0; drawn < k; ++drawn) picked[pool.TakeRandom()] = 1;
    }
    if (result->m_arrayDepth > 0 && result->m_inVector) {
        // Same result as RemoveItems; the kept numbers become element tokens only
        // where a compact array would read otherwise.
        std::vector<double>& numbers = result->m_numbers.Edit();
        size_t kept = 0;
        for (size_t p = 0; p < numbers.size(); ++p)
            if (p < picked.size() && picked[p]) numbers[kept++] = numbers[p];
        numbers.resize(kept);
        if (!CanStayCompact(*result)) result->ExpandItems();
        return;
    }
    std::vector<int> keep;
    keep.reserve(static_cast<size_t>(k > 0 ? k : 0));
    for (int p = 0; p < count; ++p)
        if (picked[static_cast<size_t>(p)]) keep.push_back(p);
    result->RemoveItems(keep);
}
