// Tests of the array methods: scripts through the pipeline, the store-back into
// variables, exact random orders, and the sorts on values scripts cannot write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "language/ArrayMethods.h"
#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "tests/language/TestSupport.h"

namespace {

// The text of a script's value, or "refused"/"failed".
std::string Run(const char16_t* script) {
    // A new language object for each script, so nothing one case leaves in it can reach the next.
    CCoreLanguage language;
    const Outcome out = CompileAndRun(language, script);
    // A script that does not compile and one that fails while running give different texts, so a
    // wrong row shows at which stage it stopped.
    if (!out.compiled) return "refused " + std::to_string(out.code);
    return out.ran ? out.text : "failed";
}

// One row of a table: the script and the text its value must have. Run returns a std::string, so
// the comparison with expected is by content, not by pointer.
struct ScriptCase {
    const char16_t* script;
    const char* expected;
};

void ExpectScripts(const ScriptCase* begin, const ScriptCase* end) {
    for (const ScriptCase* c = begin; c != end; ++c) {
        // The trace names the script in the failure message. EXPECT_EQ does not stop the loop, so
        // the rows after a failing one are still run.
        SCOPED_TRACE(CString(c->script).ToUtf8());
        EXPECT_EQ(Run(c->script), c->expected);
    }
}

// A sort has two effects: it gives the sorted array as its value, and it writes that array back
// into the variable it was called on. Rows that end in arr read the variable, the others read the
// value.
TEST(ArrayMethods, SortingAndStoreBack) {
    const ScriptCase cases[] = {
        {u"DIM arr = {3;1;2}\narr.Sort()\narr", "1;2;3"},
        {u"DIM arr = {3;1;2}\narr.SortDesc()\narr", "3;2;1"},
        {u"DIM arr = {3;1;2}\narr.SortDesc()", "3;2;1"},
        {u"{}.Sort().Count", "0"},
        {u"{5}.Sort().Count", "1"},
        // The result of a sort used as a value; the variable is sorted as well.
        {u"DIM arr = {3;1;2}\nDIM b = arr.Sort()\narr.Push(5)\nb.Join() + \"/\" + arr.Join()", "1;2;3/1;2;3;5"},
        // A chain stores its last result back.
        {u"DIM arr = {3;1;2}\narr.Sort().SortDesc()\narr", "3;2;1"},
        // A NaN (the legacy text -1.#IND) sorts after every number both ways; the
        // variable holds the last order.
        {u"DIM n = -1\nDIM x = {3;1}.Insert(n.Pow(0.5)).Insert(2)\nx.Sort().Join() + \"/\" + x.SortDesc().Join() + "
         u"\"/\" + x.IndexOfMin().ToString()",
         "1;2;3;-1.#IND/3;2;1;-1.#IND/3"},
        // A receiver that is no variable changes nothing else.
        {u"DIM arr = {3;1;2}\nDIM b = (arr + {}).Sort()\narr", "3;1;2"},
    };
    ExpectScripts(std::begin(cases), std::end(cases));
}

// Positions count from 1 and an array argument is spread out: InsertAt(2, {8;9}) puts both before
// the old second element, and SetAt(4, {8;9}) replaces one element by two, so four become five.
// Remove takes values, RemoveAt a position, and position 9 of 4 changes nothing. Merge adds only
// what is not there yet: 2 is skipped, 5 is added.
TEST(ArrayMethods, EditsStoreBackOnlyValuesOfTheVariablesKind) {
    const ScriptCase cases[] = {
        {u"DIM arr = {1;2;3;4}\narr.Insert({8;9})\narr", "1;2;3;4;8;9"},
        {u"DIM arr = {1;2;3;4}\narr.InsertAt(2, {8;9})\narr", "1;8;9;2;3;4"},
        {u"DIM arr = {1;2;3;4}\narr.SetAt(4, {8;9})\narr", "1;2;3;8;9"},
        {u"DIM arr = {1;2;3;4}\narr.Remove({2;4})\narr", "1;3"},
        {u"DIM arr = {1;2;3;4}\narr.Remove(3)\narr", "1;2;4"},
        {u"DIM arr = {1;2;3;4}\narr.RemoveAt(2)\narr", "1;3;4"},
        {u"DIM arr = {1;2;3;4}\narr.RemoveAt(9)\narr", "1;2;3;4"},
        {u"DIM arr = {1;2}\narr.Merge({2;5})\narr", "1;2;5"},
        {u"DIM arr = {\"x\";\"y\"}\narr.Insert(\"z\")\narr", "x;y;z"},
        {u"DIM arr = {\"x\";\"y\";\"z\"}\narr.Remove(\"y\")\narr", "x;z"},
        // Merge of two string arrays has no value: the variable keeps its own.
        {u"DIM arr = {\"x\";\"y\"}\narr.Merge({\"z\"})\narr", "x;y"},
        {u"DIM arr = {\"x\";\"y\"}\narr.Merge({\"z\"}).Count", "0"},
        // The edit of a copy leaves the variable alone.
        {u"DIM arr = {1;2}\nDIM b = (arr + {}).Insert(3)\narr.Join() + \"/\" + b.Join()", "1;2/1;2;3"},
    };
    ExpectScripts(std::begin(cases), std::end(cases));
}

// An array argument adds its elements one by one, so three and two make a Count of 5. In the loop
// the variable grows on each pass, from 3 to 3;1;2;3.
TEST(ArrayMethods, PushAppendsToTheVariableItself) {
    const ScriptCase cases[] = {
        {u"DIM arr = {3;1;2}\narr.Push(7)\narr", "3;1;2;7"},
        {u"DIM arr = {3;1;2}\narr.Push({8;9})\narr.Count", "5"},
        {u"DIM arr = {3}\nDIM i\nFOR i = 1 To 3\narr.Push(i)\nNEXT i\narr", "3;1;2;3"},
        {u"DIM arr = {}\narr.Push(4)\narr.Push(5)\narr.Sum()", "9"},
    };
    ExpectScripts(std::begin(cases), std::end(cases));
}

// A leading empty text leaves no separator before the next one, but an empty text in the middle
// keeps both, as in a--b. IndexOf counts from 1 and gives -999999.99 when nothing matches. It
// ignores case unless its second argument is 1, so "B" finds "b" at 2 only without that argument.
TEST(ArrayMethods, JoinAndIndexOf) {
    const ScriptCase cases[] = {
        {u"{1;3}.Insert(2.5).Join()", "1;3;2.5"},
        {u"{1;3}.Insert(2.5).Join(\", \")", "1, 3, 2.5"},
        {u"{1;2}.Join(\"\")", "12"},
        {u"{}.Join()", ""},
        {u"{\"\";\"a\";\"b\"}.Join()", "a;b"},
        {u"{\"a\";\"\";\"b\"}.Join(\"-\")", "a--b"},
        {u"{#25/12/2012#;#26/12/2012#}.Join(\" \")", "12/25/2012 12/26/2012"},
        {u"{1;2;2}.IndexOf(2)", "2"},
        {u"{1;2;2}.IndexOf(5)", "-999999.99"},
        {u"{\"a\";\"b\"}.IndexOf(\"B\")", "2"},
        {u"{\"a\";\"b\"}.IndexOf(\"B\", 1)", "-999999.99"},
        {u"{\"a\";\"b\"}.IndexOf(\"b\", 1)", "2"},
        {u"{#25/12/2012#;#26/12/2012#}.IndexOf(#26/12/2012#)", "2"},
        // A shuffled date array holds date elements; they are still found.
        {u"DIM d = {#25/12/2012#;#26/12/2012#;#27/12/2012#}\nd.Shuffle(1)\n"
         u"d.IndexOf(#26/12/2012#) > 0",
         "1"},
    };
    ExpectScripts(std::begin(cases), std::end(cases));
}

// NR elements are skipped, not counted as zero: 1, 2 and NR average 3 / 2 = 1.5. StdDev divides by
// the full count: the squares around the mean 5 add up to 32, and 32 / 8 = 4 has the root 2. An
// argument to Max or IndexOfMin is a rank: in 4, NR, 9, 4 the second smallest is the 4 at position
// 4, and there is no fourth largest. Among equal largest values the last position wins, so 5;3;5
// gives 3.
TEST(ArrayMethods, StatisticsThroughScripts) {
    const ScriptCase cases[] = {
        // Set literals hold no NR: it comes in through Insert.
        {u"{1;2}.Insert(NR).Sum()", "3"},
        {u"{1;2}.Insert(NR).Avg()", "1.5"},
        {u"{2;4;4;4;5;5;7;9}.StdDev()", "2"},
        {u"DIM n = {}.Insert(NR)\nn.Avg() + n.Sum() + n.StdDev()", "0"},
        // Equal values whose variance rounds below zero.
        {u"{}.Insert(0.1).Insert(0.1).Insert(0.1).StdDev()", "0"},
        {u"{}.Min()", "-999999.99"},
        {u"{4;9;4}.Max(0) = {4;9;4}.Max()", "1"},
        {u"{5;3;5}.IndexOfMax()", "3"},
        {u"{5;3;5}.IndexOfMin()", "2"},
        {u"{4}.Insert(NR).Insert({9;4}).IndexOfMin(2)", "4"},
        {u"{4}.Insert(NR).Insert({9;4}).Max(3)", "4"},
        {u"{4}.Insert(NR).Insert({9;4}).Max(4)", "-999999.99"},
    };
    ExpectScripts(std::begin(cases), std::end(cases));
}

// Orders worked out by hand from the legacy runtime's generator
// (state * 214013 + 2531011, bits 16-30) with the clock fixed at 5 seconds:
// the interpreter seeds with 10 and draws three times, Shuffle seeds |5 + seed|.
TEST(ArrayMethods, RandomOrdersAreTheRuntimeGenerators) {
    // Must stay alive while the scripts run, since the seeds are taken from the clock. Shuffle(7)
    // seeds with |5 + 7| = 12 and Shuffle(-20) with |5 - 20| = 15. SelectRandom keeps the array's
    // order in what it picks, and a second call in one script goes on from the generator's state,
    // so it can pick differently.
    FixedClock clock(5);
    const ScriptCase cases[] = {
        {u"{1;2;3;4}.Shuffle(7)", "3;2;4;1"},
        {u"{1;2;3;4}.Shuffle()", "2;3;1;4"},
        {u"{1;2;3;4;5;6}.Shuffle(-20)", "3;6;1;5;4;2"},
        {u"{1;2;3;4}.Shuffle(7).Join() = {1;2;3;4}.Shuffle(7).Join()", "1"},
        {u"DIM arr = {1;2;3;4}\narr.Shuffle(7)\narr", "3;2;4;1"},
        {u"{8}.Shuffle(3)", "8"},
        {u"{1;2;3;4}.SelectRandom()", "2"},
        {u"{1;2;3;4}.SelectRandom(3)", "2;3;4"},
        {u"{1;2;3;4}.SelectRandom(9)", "1;2;3;4"},
        {u"{1;2;3;4}.SelectRandom(0).Count", "0"},
        {u"{1;2;3;4}.SelectRandom(-2).Count", "0"},
        {u"DIM x = {10 To 19}\nx.SelectRandom(3).Join() + \"/\" + x.SelectRandom(2).Join()", "13;14;16/10;12"},
        // SelectRandom is not stored back.
        {u"DIM x = {1;2;3}\nDIM y = x.SelectRandom()\nx", "1;2;3"},
    };
    ExpectScripts(std::begin(cases), std::end(cases));
}

// Compiled code by hand: a receiver, arguments and the method, for values that
// scripts cannot write (NaN, response arrays, huge arrays).
class HandCode {
public:
    // variable, when given, comes first and is what the method stores back into.
    HandCode(const char16_t* keyword, CToken* receiver, std::vector<CToken*> arguments = {},
             CToken* variable = nullptr) {
        CodeVector& code = m_code.Code();
        if (variable) code.push_back(variable);
        // Place of the receiver: 0 without a variable, 1 with one. The operands start here, so the
        // variable is never taken for an argument.
        const int first = static_cast<int>(code.size());
        code.push_back(receiver);
        for (CToken* a : arguments) code.push_back(a);
        m_method = new CToken(CTazmoLanguage::GetKeywordTable()->at(CString(keyword)));
        // Set by hand, so the token is evaluated as a method whatever kind the table's record for
        // this keyword has.
        m_method->m_kind = TK_Method;
        // Operands are places in the code, not pointers. With a variable and one argument the code
        // is variable 0, receiver 1, argument 2, and the operands are 1 and 2. The method is
        // appended after this loop, or it would become an operand of itself.
        for (int i = first; i < static_cast<int>(code.size()); ++i) m_method->m_operands.Add(static_cast<DWORD>(i));
        if (variable) m_method->m_varIndex = 0;
        code.push_back(m_method);
    }

    // Evaluation writes the result into the method token itself, so that token is what the tests
    // inspect. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    CToken* Run() {
        int runError = 0;
        EXPECT_TRUE(m_language.EvaluateMethod(m_method, m_code.Code(), &runError));
        return m_method;
    }

private:
    CCoreLanguage m_language;
    CompiledCode m_code;
    CToken* m_method = nullptr;
};

CToken* Numbers(const std::vector<double>& values) {
    auto* t = new CToken();
    t->SetNumberArray(values);
    return t;
}

// Builds by hand what compiling and running would fill in: the value's type and depth and the
// static ones. The elements hold no objects, which is enough for tests of types and counts.
CToken* Responses(int count) {
    auto* t = new CToken();
    t->m_type = VT_Response;
    t->m_arrayDepth = 1;
    t->m_staticType = VT_Response;
    t->m_staticDepth = 1;
    // GetItem creates the element when there is none at that key, so this loop is what gives the
    // array its count.
    for (int i = 0; i < count; ++i) t->GetItem(i)->m_type = VT_Response;
    return t;
}

// NaN is unequal to itself, so comparing the vectors directly would fail on equal results that
// hold one. Here two NaN at the same place count as equal.
bool SameOrder(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

TEST(ArrayMethods, SortsPutNaNAfterEveryNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char16_t* keyword;
        std::vector<double> values;
        std::vector<double> expected;
    } cases[] = {
        {u"Sort", {3, nan, -1, nan, 2}, {-1, 2, 3, nan, nan}},
        {u"SortDesc", {3, nan, -1, nan, 2}, {3, 2, -1, nan, nan}},
        {u"Sort", {nan, inf, -inf, NR}, {-inf, NR, inf, nan}},
        {u"SortDesc", {nan, nan}, {nan, nan}},
    };
    // NR gets no special place in these sorts: it is ordered by its value, between -inf and inf.
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.keyword).ToUtf8());
        HandCode code(c.keyword, Numbers(c.values));
        const CToken* result = code.Run();
        EXPECT_EQ(result->m_arrayDepth, 1);
        // SameOrder below reads m_numbers directly, which is only filled while the array is in its
        // compact form.
        EXPECT_TRUE(result->m_inVector);
        EXPECT_TRUE(SameOrder(result->m_numbers, c.expected));
    }

    // Many NaN among many numbers: the standard sort's undefined case.
    std::vector<double> values;
    // Every third value from 0 to 4998 is NaN, 1667 in all, which leaves 3333 numbers. After the
    // sort these must fill places 0 to 3332 in ascending order, with NaN from 3333 on.
    for (int i = 0; i < 5000; ++i) values.push_back(i % 3 == 0 ? nan : (i * 7919) % 1000);
    SortNumbers(&values, false);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.begin() + 3333));
    for (size_t i = 3333; i < values.size(); ++i) EXPECT_TRUE(std::isnan(values[i]));
}

TEST(ArrayMethods, StatisticsOfNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sum, Avg and StdDev carry the NaN along (no clamp to 0); the order statistics
    // rank it after every number.
    const struct {
        const char16_t* keyword;
        double expected;
    } cases[] = {
        {u"Sum", nan}, {u"Avg", nan}, {u"StdDev", nan}, {u"Min", 1}, {u"Max", nan}, {u"IndexOfMax", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.keyword).ToUtf8());
        // In 3, NaN, 1 the NaN ranks highest, so Max is NaN and IndexOfMax is its position, 2,
        // while Min is still 1.
        HandCode code(c.keyword, Numbers({3, nan, 1}));
        const double v = code.Run()->m_number;
        EXPECT_TRUE(std::isnan(c.expected) ? std::isnan(v) : v == c.expected);
    }
}

TEST(ArrayMethods, SortWithIndicesMatchesSortAndIsStable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row lists where the sorted values came from, counted from 1. For 2, 1, 2, 1 the ones
    // come from 2 and 4 and the twos from 1 and 3, equal values staying in their first order.
    const struct {
        std::vector<double> values;
        std::vector<int> positions;
    } cases[] = {
        {{2, 1, 2, 1}, {2, 4, 1, 3}},
        {{3, nan, -1, 3, nan}, {3, 1, 4, 2, 5}},
        {{5, 5, 5}, {1, 2, 3}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> values = c.values;
        std::vector<int> positions;
        for (size_t i = 0; i < values.size(); ++i) positions.push_back(static_cast<int>(i) + 1);
        SortWithIndices(values, positions);
        EXPECT_EQ(positions, c.positions);
        std::vector<double> sorted = c.values;
        SortNumbers(&sorted, false);
        EXPECT_TRUE(SameOrder(values, sorted));
    }

    // Many ties and NaN at sizes around the merge widths: the stable order of the
    // values, positions carried along.
    for (size_t n : {3u, 31u, 32u, 33u, 1000u, 4099u}) {
        std::vector<double> values;
        std::vector<int> positions;
        // Seeded with the size, so each run sorts the same values. The unsigned arithmetic wraps
        // around without being undefined.
        uint32_t state = static_cast<uint32_t>(n);
        for (size_t i = 0; i < n; ++i) {
            state = state * 1103515245u + 12345u;
            // At most 23 different numbers, so the larger sizes are bound to hold many ties.
            values.push_back((state >> 16) % 17 == 0 ? nan : static_cast<double>((state >> 16) % 23));
            // These positions count from 0, unlike those above, because they are used below as
            // indices into the original values.
            positions.push_back(static_cast<int>(i));
        }
        const std::vector<double> original = values;
        SortWithIndices(values, positions);
        for (size_t i = 0; i < n; ++i) {
            // Looks the value up again by its carried position, which shows that values and
            // positions were moved together.
            const double v = original[static_cast<size_t>(positions[i])];
            EXPECT_TRUE(v == values[i] || (std::isnan(v) && std::isnan(values[i])));
            if (i == 0) continue;
            const double before = values[i - 1];
            const bool tie = before == values[i] || (std::isnan(before) && std::isnan(values[i]));
            const bool ascending = !std::isnan(before) && (std::isnan(values[i]) || before < values[i]);
            // Ties, two NaN included, must keep rising positions; all other neighbours must rise
            // strictly, with NaN above every number. A number after a NaN makes ascending false
            // and fails.
            EXPECT_TRUE(tie ? positions[i - 1] < positions[i] : ascending);
        }
    }

    // Descending input of a size that overflows a recursive sort's stack.
    std::vector<double> values;
    std::vector<int> positions;
    for (int i = 0; i < 300000; ++i) {
        // Gives 0, 0, -1, -1 and so on down to -149999 twice. The smallest pair was put in last,
        // at positions 299999 and 300000, and must come out first; the first pair ends last, so
        // the final position is 2.
        values.push_back(i / 2 == 0 ? 0 : -(i / 2));
        positions.push_back(i + 1);
    }
    SortWithIndices(values, positions);
    EXPECT_EQ(positions[0], 299999); // equal pairs keep their order
    EXPECT_EQ(positions[1], 300000);
    EXPECT_EQ(positions.back(), 2);
}

TEST(ArrayMethods, EditsOfOtherElementTypesKeepTheVariable) {
    for (const char16_t* keyword : {u"Insert", u"Remove", u"Merge", u"RemoveAt", u"Sort"}) {
        SCOPED_TRACE(CString(keyword).ToUtf8());
        auto* argument = new CToken();
        argument->m_type = VT_Number;
        argument->m_number = 1;
        CToken* variable = Responses(3);
        // The receiver is a separate array from the variable, so a change in the variable can only
        // come from the store-back. An edit that yields no value must not overwrite it with that.
        HandCode code(keyword, Responses(3), {argument}, variable);
        const CToken* result = code.Run();
        EXPECT_EQ(variable->m_type, VT_Response);
        EXPECT_EQ(variable->GetCount(), 3);
        if (CString(keyword) != u"Sort") {
            EXPECT_EQ(result->m_type, VT_None);
        }
    }
}

TEST(ArrayMethods, SelectRandomOfALargeArrayKeepsItsOrder) {
    FixedClock clock(5);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) values.push_back(i);
    auto* count = new CToken();
    count->m_type = VT_Number;
    count->m_number = 150000;
    HandCode code(u"SelectRandom", Numbers(values), {count});
    CToken* result = code.Run();
    ASSERT_EQ(result->GetCount(), 150000);
    std::vector<double> kept;
    result->GetNumberVector(&kept);
    // Each value equals its index in the source, so ascending order shows that the order was kept.
    // In a sorted list equal values are neighbours, so the next check shows that no element was
    // picked twice.
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
}

TEST(ArrayMethods, TextReceiversOfIndexOfAreNotArrayMethods) {
    CCoreLanguage language;
    // The operand is place 0 of whichever code is passed in, so this one method token serves both
    // the array and the text below.
    CToken method(CTazmoLanguage::GetKeywordTable()->at(CString(u"IndexOf")));
    method.m_operands.Add(0);
    bool handled = false;
    CompiledCode array;
    array.Code().push_back(Numbers({1}));
    EXPECT_TRUE(EvaluateArrayMethod(&language, &method, array.Code(), nullptr, &handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(method.m_type, VT_None); // no value to look for
    array.Clear();
    CompiledCode text;
    text.Code().push_back(new CToken());
    text.Code()[0]->SetString(CString(u"abc"));
    // For a text receiver both the return value and the flag are false, which tells the caller
    // that the method was not dealt with here.
    EXPECT_FALSE(EvaluateArrayMethod(&language, &method, text.Code(), nullptr, &handled));
    EXPECT_FALSE(handled);
}

} // namespace
