// SparsePositionPool: a Fenwick tree of free counts over pages of 4096
// positions; a page gets its bits only when a draw first takes from it.
#include "interview/SparsePositionPool.h"

#include "platform/BitSelect.h"

SparsePositionPool::SparsePositionPool(uint32_t count) : m_count(count), m_free(count) {
    const size_t n = (size_t{count} + kPageSize - 1) >> kPageShift;
    Charge(); // the tree and the page table, before they are taken
    m_tree.assign(n + 1, 0);
    m_pages.resize(n);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += PageLength(i - 1);
        const size_t parent = i + (i & (0 - i));
        if (parent <= n) m_tree[parent] += m_tree[i];
    }
    while (m_topBit * 2 <= n) m_topBit *= 2;
}

void SparsePositionPool::Charge() {
    const size_t pages = (size_t{m_count} + kPageSize - 1) >> kPageShift;
    const size_t bytes = pages * (sizeof(uint32_t) + sizeof(std::unique_ptr<Page>)) + m_touched * sizeof(Page);
    RunMeter::Charge(&m_charged.charge, static_cast<int64_t>(bytes));
}

uint32_t SparsePositionPool::PageLength(size_t page) const {
    const uint64_t first = uint64_t{page} << kPageShift;
    const uint64_t rest = m_count - first;
    return rest < kPageSize ? static_cast<uint32_t>(rest) : kPageSize;
}

SparsePositionPool::Page& SparsePositionPool::Touch(size_t page) {
    if (!m_pages[page]) {
        ++m_touched;
        Charge();
        auto bits = std::make_unique<Page>();
        const uint32_t length = PageLength(page);
        for (size_t w = 0; w < kWordsPerPage; ++w) {
            const uint64_t from = uint64_t{w} * 64;
            bits->words[w] = from + 64 <= length ? ~uint64_t{0}
                             : from >= length     ? 0
                                                  : (uint64_t{1} << (length - from)) - 1;
        }
        m_pages[page] = std::move(bits);
    }
    return *m_pages[page];
}

uint32_t SparsePositionPool::Take(uint32_t j) {
    if (j >= m_free) j = m_free - 1; // past the free ones: the last of them
    const size_t n = m_pages.size();
    size_t page = 0; // the pages before the one holding the (j+1)-th free position
    for (size_t step = m_topBit; step; step /= 2) {
        if (page + step <= n && m_tree[page + step] <= j) {
            page += step;
            j -= m_tree[page];
        }
    }
    Page& bits = Touch(page);
    size_t word = 0;
    for (; word + 1 < kWordsPerPage; ++word) {
        const auto count = static_cast<uint32_t>(std::popcount(bits.words[word]));
        if (j < count) break;
        j -= count;
    }
    const auto bit = static_cast<unsigned>(SelectBit(bits.words[word], j));
    bits.words[word] &= ~(uint64_t{1} << bit);
    for (size_t i = page + 1; i <= n; i += i & (0 - i)) --m_tree[i];
    --m_free;
    return static_cast<uint32_t>((uint64_t{page} << kPageShift) + word * 64 + bit);
}
