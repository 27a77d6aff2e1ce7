// NumberLookup: membership of numbers compared with ==, for the set operators; a
// scan while that is cheap, a hash when many queries meet a long list.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

class NumberLookup {
public:
    // queries: about how many Contains calls will follow.
    NumberLookup(const std::vector<double>& values, size_t queries);
    bool Contains(double x) const;
    void Add(double x);

private:
    static constexpr size_t kScanLimit = 32;  // values scanned at most per query
    static constexpr size_t kFewQueries = 64; // a hash pays for itself beyond this
    std::vector<double> m_list; // while short
    std::unordered_set<double> m_set;
    size_t m_queries;
    bool m_hashed = false;
};
