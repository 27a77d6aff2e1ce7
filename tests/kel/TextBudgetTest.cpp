// Tests of the package text budget at its bound, counted without allocating the texts.
#include "kel/TextBudget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kBudgetUnits = kMaxInsertedTextBytes / 2;

TEST(TextBudget, PackagesStayBelowTheBound) {
    const struct {
        const char* label;
        std::vector<uint64_t> texts; // units of each text, in reading order
        bool accepted;               // what the last Take answers
    } cases[] = {
        {"one unit below", {kBudgetUnits - 1}, true},
        {"exactly at the bound", {kBudgetUnits}, false},
        {"reaching it in two texts", {kBudgetUnits / 2, kBudgetUnits / 2}, false},
        {"one unit short in two texts", {kBudgetUnits / 2, kBudgetUnits / 2 - 1}, true},
        {"empty texts", {0, 0, 0}, true},
        {"past it, then an empty text", {kBudgetUnits + 5, 0}, false},
    };
    EXPECT_EQ(kMaxInsertedTextBytes, uint64_t(256) << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextBudget budget;
        bool accepted = true;
        for (uint64_t units : c.texts) accepted = budget.Take(units);
        EXPECT_EQ(accepted, c.accepted);
    }
    // A text counts by its UTF-16 units.
    TextBudget budget;
    EXPECT_TRUE(budget.Take(kBudgetUnits - 3));
    EXPECT_TRUE(budget.Take(CString(u"ab")));
    EXPECT_FALSE(budget.Take(CString(u"c")));
}

} // namespace
