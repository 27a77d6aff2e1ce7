// NumberLookup: membership of numbers compared with ==, for the set operators; a
// scan over a short list, a hash over a long one, so large sets stay fast.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

class NumberLookup {
public:
    explicit NumberLookup(const std::vector<double>& values);
    bool Contains(double x) const;
    void Add(double x);

private:
    static constexpr size_t kScanLimit = 32;
    std::vector<double> m_list; // while short
    std::unordered_set<double> m_set;
    bool m_hashed = false;
};
