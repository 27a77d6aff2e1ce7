// Scripts that would turn millions of numbers into element tokens through the
// random orders: they finish in bounded memory, and small ones give the results
// the element form gave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CString.h"
#include "tests/language/TestSupport.h"
#include "tests/support/HostProcess.h"

namespace {

constexpr int kTenMillion = 10000000;

struct HugeCase {
    const char* name;
    const char16_t* script;
    bool inOrder; // a selection of everything keeps the order; a shuffle is a permutation
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

class HugeRandomOrders : public testing::TestWithParam<HugeCase> {};

// Element tokens for ten million numbers would take gigabytes; the compact
// result takes 80 MB, and the whole run stays far below a gigabyte even under
// the sanitizers.
TEST_P(HugeRandomOrders, StayCompact) {
    const HugeCase& c = GetParam();
    const Outcome r = RunScript(c.script, 5);
    EXPECT_TRUE(r.compact);
    ASSERT_EQ(r.count, kTenMillion);
    ASSERT_EQ(r.numbers.size(), static_cast<size_t>(kTenMillion));
    std::vector<char> seen(static_cast<size_t>(kTenMillion) + 1, 0);
    bool permutation = true, inOrder = true;
    for (size_t i = 0; i < r.numbers.size(); ++i) {
        const double v = r.numbers[i];
        if (v < 1 || v > kTenMillion || seen[static_cast<size_t>(v)]) permutation = false;
        else seen[static_cast<size_t>(v)] = 1;
        if (v != static_cast<double>(i + 1)) inOrder = false;
    }
    EXPECT_TRUE(permutation);
    EXPECT_EQ(inOrder, c.inOrder);
    if (const auto peak = PeakMegabytes()) {
        EXPECT_LT(*peak, 1500);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, HugeRandomOrders,
                         testing::Values(HugeCase{"ShuffleFunction", u"Shuffle(Range(1, 10000000))", false},
                                         HugeCase{"ShuffleMethod", u"DIM x = {1 To 10000000}\nx.Shuffle()\nx", false},
                                         HugeCase{"SelectRandomFunction",
                                                  u"SelectRandom(Range(1, 10000000), 2000000000)", true},
                                         HugeCase{"SelectRandomMethod", u"{1 To 10000000}.SelectRandom(10000000)", true}),
                         [](const testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });

// Date arrays and arrays holding NR read otherwise as elements (an index past
// the end, Min and Max): they keep the element form up to the bound on element
// tokens, and stay compact past it.
TEST(HostileScripts, ElementFormUpToTheBound) {
    const struct {
        const char16_t* script;
        int count;
        int type;
        bool compact;
    } cases[] = {
        {u"Shuffle(Range(1, 99999).Insert(NR))", script_limits::kMaxExpandedItems, VT_Number, false},
        {u"Shuffle(Range(1, 100000).Insert(NR))", script_limits::kMaxExpandedItems + 1, VT_Number, true},
        {u"SelectRandom(Range(1, 100000).Insert(NR), 100000)", script_limits::kMaxExpandedItems, VT_Number, false},
        {u"SelectRandom({4}.Insert(NR), 2)", 2, VT_Number, false},
        {u"SelectRandom(Range(1, 200000).Insert(NR), 150000)", 150000, VT_Number, true},
        {u"DIM d = {#25/12/2012#}\nDIM i\nFOR i = 1 To 16\nd = d.Insert(d)\nNEXT i\nd.Shuffle(3)", 65536, VT_Date,
         false},
        {u"DIM d = {#25/12/2012#}\nDIM i\nFOR i = 1 To 17\nd = d.Insert(d)\nNEXT i\nd.Shuffle(3)", 131072, VT_Date,
         true},
        // Number arrays without markers read the same either way.
        {u"Shuffle(Range(1, 5))", 5, VT_Number, true},
        {u"SelectRandom(Range(1, 5), 2)", 2, VT_Number, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        const Outcome r = RunScript(c.script, 5);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.compact, c.compact);
    }
}

// Texts recorded from the element form that the random orders always made
// before, with the clock at 5 seconds.
TEST(HostileScripts, SmallResultsAsTheElementFormGave) {
    const struct {
        const char16_t* script;
        const char* text;
    } cases[] = {
        {u"Shuffle(Range(1, 12))", "4;9;5;6;1;12;10;2;11;3;8;7"},
        {u"{1 To 12}.Shuffle(4)", "3;5;7;8;11;12;4;9;1;2;10;6"},
        {u"Shuffle({7})", "7"},
        {u"Shuffle(Range(1, 0))", ""},
        {u"Shuffle({\"a\";\"b\";\"c\";\"d\"})", "b;c;a;d"},
        {u"Shuffle({#25/12/2012#;#26/12/2012#;#27/12/2012#})", "12/25/2012;12/27/2012;12/26/2012"},
        {u"{#25/12/2012#;#26/12/2012#;#27/12/2012#}.Shuffle(2)", "12/27/2012;12/25/2012;12/26/2012"},
        {u"Shuffle({#25/12/2012#;#26/12/2012#;#27/12/2012#})[2]", "12/27/2012"},
        {u"Shuffle({#25/12/2012#;#26/12/2012#;#27/12/2012#})[9]", "12:00:00 AM"},
        {u"{#25/12/2012#;#26/12/2012#}.Shuffle(1).IndexOf(#26/12/2012#)", "2"},
        {u"Shuffle(Range(1, 5))[9]", "-999999.99"},
        {u"Shuffle(Range(1, 5))[2]", "4"},
        {u"Min(Shuffle({4}.Insert(NR)))", "4"},
        {u"Max(Shuffle({4}.Insert(NR)))", "4"},
        {u"Min(Shuffle({4}.Insert(NR).Insert(2)))", "2"},
        {u"Min({4}.Insert(NR).Shuffle(1))", "4"},
        {u"Min(SelectRandom({4}.Insert(NR), 2))", "4"},
        {u"Min(Shuffle({NR}))", "-1"},
        {u"Shuffle({4}.Insert(NR))", "4;-999999.99"},
        {u"SelectRandom(Range(1, 20), 5)", "2;4;8;9;13"},
        {u"SelectRandom(Range(1, 20), 50)", "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20"},
        {u"{1 To 20}.SelectRandom(6)", "2;4;8;9;10;13"},
        {u"SelectRandom({#25/12/2012#;#26/12/2012#;#27/12/2012#}, 2)", "12/25/2012;12/26/2012"},
        {u"SelectRandom({#25/12/2012#;#26/12/2012#;#27/12/2012#}, 2)[5]", "12:00:00 AM"},
        {u"SelectRandom({\"a\";\"b\";\"c\";\"d\"}, 2)", "b;c"},
        {u"SelectRandom(Range(1, 20), 5)[2]", "4"},
        {u"DIM x = {1 To 9}\nx.Shuffle(3)\nx", "9;6;5;8;4;1;7;3;2"},
        {u"DIM x = {1 To 9}\nx.Shuffle(3)\nx.Insert(5)", "9;6;5;8;4;1;7;3;2;5"},
        {u"DIM x = {1 To 9}\nDIM y = x.SelectRandom(4)\ny.Insert(77)", "2;4;5;6;77"},
        {u"DIM x = Shuffle(Range(1, 6))\nx.Push(9)\nx", "2;5;3;4;1;6;9"},
        {u"DIM x = Shuffle(Range(1, 6))\nx[2]", "5"},
        {u"Shuffle(Range(1, 6)).Sort()", "1;2;3;4;5;6"},
        {u"Shuffle(Range(1, 6)).Join(\"-\")", "2-5-3-4-1-6"},
        {u"Shuffle(Range(1, 6)).IndexOfMax()", "6"},
        {u"Shuffle(Range(1, 6)).RemoveAt(2)", "2;3;4;1;6"},
        {u"Shuffle(Range(1, 6)).InsertAt(2, 99)", "2;99;5;3;4;1;6"},
        {u"Shuffle(Range(1, 6)).SetAt(2, 99)", "2;99;3;4;1;6"},
        {u"Somme(SelectRandom(Range(1, 6), 3))", "12"},
        {u"IndexOfMin(Shuffle(Range(1, 6)))", "5"},
        {u"Shuffle(Shuffle(Range(1, 6)))", "5;1;3;4;2;6"},
        {u"SelectRandom(Shuffle(Range(1, 10)), 4)", "7;8;9;6"},
        {u"Shuffle(SelectRandom(Range(1, 10), 4))", "4;5;2;7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        EXPECT_EQ(RunScript(c.script, 5).text, c.text);
    }
}

} // namespace
