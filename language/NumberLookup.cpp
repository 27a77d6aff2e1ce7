// NumberLookup: NaN equals nothing and -0 equals 0, as with ==; the standard hash
// of a double gives both zeros the same value.
#include "language/NumberLookup.h"

#include <algorithm>

NumberLookup::NumberLookup(const std::vector<double>& values, size_t queries) : m_queries(queries) {
    if (values.size() <= kScanLimit || queries <= kFewQueries) {
        m_list = values;
        return;
    }
    m_hashed = true;
    m_set.reserve(values.size());
    for (double x : values)
        if (x == x) m_set.insert(x);
}

bool NumberLookup::Contains(double x) const {
    if (!m_hashed) return std::find(m_list.begin(), m_list.end(), x) != m_list.end();
    return x == x && m_set.count(x) != 0;
}

void NumberLookup::Add(double x) {
    if (x != x) return; // never found again anyway
    if (m_hashed) {
        m_set.insert(x);
        return;
    }
    m_list.push_back(x);
    if (m_list.size() <= kScanLimit || m_queries <= kFewQueries) return;
    m_hashed = true;
    m_set.insert(m_list.begin(), m_list.end());
    m_list = std::vector<double>();
}
