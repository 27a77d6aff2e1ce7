// RandomSelection: k positions drawn one by one from a shrinking pool, then the
// copy reduced to them.
#include "language/RandomSelection.h"

#include <vector>

#include "language/PositionPool.h"

void SelectRandomCopy(CTazmoLanguage* language, CToken* result, CToken* source, int k) {
    language->AssignValue(result, source);
    const int count = source->m_arrayDepth > 0 ? source->GetCount() : 0;
    if (k > count) k = count;
    std::vector<char> picked(static_cast<size_t>(count), 0);
    if (k > 0) {
        PositionPool pool(static_cast<size_t>(count));
        for (int drawn = 0; drawn < k; ++drawn) picked[pool.TakeRandom()] = 1;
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
