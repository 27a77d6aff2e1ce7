// CListe: set equality, membership, first positions and the candidate search.
#include "survey/CListe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Order and duplicates are kept as given, which the comparison and the first-position tests depend
// on.
CDWordArray List(std::initializer_list<DWORD> values) {
    CDWordArray list;
    for (DWORD v : values) list.Add(v);
    return list;
}

CDWordArray Range(DWORD from, DWORD count) {
    CDWordArray list;
    for (DWORD i = 0; i < count; ++i) list.Add(from + i);
    return list;
}

TEST(CListe, IsEqualIgnoresOrderButCountsLength) {
    // Equal means the same length and the same distinct values. How often a value occurs doesn't
    // count, so 1, 1, 2 equals 1, 2, 2. The two unequal ranges share 99 values and differ only in
    // 0 and 100.
    const struct {
        CDWordArray a, b;
        bool equal;
    } cases[] = {
        {List({1, 1, 2}), List({1, 2, 2}), true},
        {List({1, 2}), List({1, 2, 2}), false},
        {List({3, 1, 2}), List({1, 2, 3}), true},
        {List({1, 2}), List({1, 3}), false},
        {List({}), List({}), true},
        {List({0xFFFFFFFFu}), List({0xFFFFFFFFu}), true},
        // Long lists take the hashed road; the answers stay the same.
        {Range(0, 100), Range(0, 100), true},
        {Range(0, 100), Range(1, 100), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CListe::IsEqual(c.a, c.b), c.equal);
        // The swapped call would reveal a one-sided membership check: every value of 1, 1 is in 1,
        // 2, but not the other way round.
        EXPECT_EQ(CListe::IsEqual(c.b, c.a), c.equal);
    }
}

TEST(CListe, FindGivesFirstPositionOrTheLength) {
    const CDWordArray list = List({5, 7, 5});
    const struct {
        DWORD value;
        bool found;
        int index;
    } cases[] = {{5, true, 0}, {7, true, 1}, {9, false, 3}};
    for (const auto& c : cases) {
        // -9 is neither a position nor a length, so it shows that the index is written even when
        // nothing is found: 9 gives 3.
        int index = -9;
        EXPECT_EQ(CListe::Find(list, c.value, &index), c.found);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(CListe::Contains(list, c.value), c.found);
    }
}

TEST(CListe, ContainsAnyLetsTheFirstCandidateFoundDecide) {
    const CDWordArray searched = List({5, 7, 9});
    // The order of the candidates decides, not that of the list. With 9, 7 the answer is position
    // 2, although 7 stands earlier at 1.
    const struct {
        CDWordArray candidates;
        bool found;
        int index;
    } cases[] = {
        {List({9, 7}), true, 2},
        {List({1, 7, 5}), true, 1},
        {List({1, 2}), false, 3},
    };
    for (const auto& c : cases) {
        int index = -9;
        EXPECT_EQ(CListe::ContainsAny(searched, c.candidates, &index), c.found);
        EXPECT_EQ(index, c.index);
    }
    // Without candidates the index isn't written at all, unlike a failed search, which sets it to
    // the length.
    int untouched = -9;
    EXPECT_FALSE(CListe::ContainsAny(searched, List({}), &untouched));
    EXPECT_EQ(untouched, -9);
}

} // namespace
