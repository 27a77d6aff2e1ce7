// SparsePositionPool: the positions 0 to n-1 still free in a draw without
// replacement, for n up to the int32 range. The j-th free position is found
// and taken in O(log n); memory grows only with the pages that draws touch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "language/RunMeter.h"

class SparsePositionPool {
public:
    // Charges its storage to the current run (RunLimitReached past the budget).
    explicit SparsePositionPool(uint32_t count);
    SparsePositionPool(const SparsePositionPool&) = delete;
    SparsePositionPool& operator=(const SparsePositionPool&) = delete;

    uint32_t Free() const { return m_free; }
    // Removes the j-th free position (0-based; at or past Free(), the last
    // one) and returns it. The pool must not be empty.
    uint32_t Take(uint32_t j);

private:
    static constexpr unsigned kPageShift = 12; // 4096 positions a page
    static constexpr uint32_t kPageSize = uint32_t{1} << kPageShift;
    static constexpr size_t kWordsPerPage = kPageSize / 64;
    struct Page {
        uint64_t words[kWordsPerPage]; // bit b of word w: position 64w + b of the page is free
    };

    uint32_t PageLength(size_t page) const;
    // The page's bits, made (all its positions free) on first use.
    Page& Touch(size_t page);
    void Charge();

    // Given back to its run however the pool ends, a failed construction included.
    struct Charged {
        MemoryCharge charge;
        ~Charged() { RunMeter::Release(&charge); }
    } m_charged;
    std::vector<uint32_t> m_tree;              // free counts of the pages, a Fenwick tree, 1-based
    std::vector<std::unique_ptr<Page>> m_pages; // null: every position of the page is free
    size_t m_touched = 0;
    size_t m_topBit = 1;
    uint32_t m_count;
    uint32_t m_free;
};
