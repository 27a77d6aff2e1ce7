// Tests of the execution engine on code put together by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "language/KeywordIds.h"
#include "tests/language/CodeBuilder.h"

namespace {

// Until a run succeeds, result stays null, because a failing Execute leaves the caller's pointer
// as it was.
struct Outcome {
    bool ok = false;
    CToken* result = nullptr;
};

// The result points at a token held by the builder, not at a copy, so b has to outlive the
// Outcome. The run error is dropped here; tests that care about a failing run look at ok.
Outcome Execute(CTazmoLanguage& language, CodeBuilder& b) {
    Outcome r;
    int runError = 0;
    r.ok = language.Execute(&b.code, &r.result, &runError, nullptr);
    return r;
}

// The comparison is exact, with no tolerance, so markers such as NR must come through bit for bit
// in value. A NaN could not pass here, since it equals nothing. The ASSERT leaves this helper
// alone on a null token; the calling test carries on after it.
void ExpectNumber(const CToken* t, double value) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_type, VT_Number);
    EXPECT_EQ(t->m_arrayDepth, 0);
    EXPECT_EQ(t->m_number, value);
}

// The token is dereferenced without a check, so callers assert that the run succeeded before they
// come here.
std::vector<double> Numbers(const CToken* t) {
    std::vector<double> out;
    t->GetNumberVector(&out);
    return out;
}

// DIM s = 0; FOR i = from To to: s = s + i; NEXT; s
struct ForLoop {
    CodeBuilder b;
    int counter;
    // Tokens run in the order they are added, so both bounds are computed once, ahead of the test,
    // and the jump at the end returns to the test and not to the bounds. For 1 to 4 the body adds
    // 1, 2, 3 and 4, giving 10.
    ForLoop(double from, double to) {
        const int s = b.Add(TK_Dim, DM_Declared);
        b.Add(TK_Assign, 0, {s, b.Number(0)});
        counter = b.Add(TK_Dim, DM_Declared);
        const int start = b.Number(from);
        const int end = b.Number(to);
        b.Add(TK_Assign, 0, {counter, start});
        const int test = b.Add(TK_Control, CC_ForTest, {counter, end});
        // A braced list is evaluated left to right, so the reads of s and of the counter are
        // placed in the code in that order, and both stand before the sum that uses them.
        const int sum = b.Add(TK_Arithmetic, AO_Add, {b.Add(TK_Variable, 0, {s}), b.Add(TK_Variable, 0, {counter})});
        b.Add(TK_Assign, 0, {s, sum});
        b.Add(TK_Control, CC_Next, {counter});
        b.Add(TK_Control, CC_Jump, {test});
        // The exit target is known after the body has been added. Size() is now the index of the
        // next token, the final read of s, so a failed test lands there and the sum becomes the
        // value of the run.
        b[test]->m_operands.Add(static_cast<DWORD>(b.Size()));
        b.Add(TK_Variable, 0, {s});
    }
};

// An aggregate over the counter i: word(i, bound, expression).
struct Aggregate {
    CodeBuilder b;
    // No jump token closes this loop: the loop word stands after the expression and carries the
    // index of the step test as its second operand, which is how control gets back for the next
    // count. The init and the test both refer to places further on, so their last operands are
    // filled in at the end.
    Aggregate(int id, double bound, int staticType, bool expressionIsCounter = true) {
        const int counter = b.Add(TK_Dim, DM_AggregateCounter);
        const int boundIndex = b.Number(bound);
        const int init = b.Add(TK_AggregateInit, AI_FirstCount, {counter});
        const int test = b.Add(TK_Control, CC_AggregateStep, {counter, boundIndex});
        // The constant text lets a String sum be checked: three passes over "ab" must give
        // "ababab", whatever the counter holds.
        const int expression = expressionIsCounter ? b.Add(TK_Variable, 0, {counter}) : b.String(u"ab");
        const int aggregate = b.Add(TK_LoopWord, id, {expression, test});
        b[aggregate]->m_staticType = staticType;
        b[init]->m_operands.Add(static_cast<DWORD>(aggregate));
        // This is one past the last token, so when the count is used up the run ends and the loop
        // word, being last, holds the result.
        b[test]->m_operands.Add(static_cast<DWORD>(b.Size()));
    }
};

class ExecuteTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a setting changed in one test, such as
    // m_stepLimit, does not reach the next.
    CCoreLanguage language;
};

TEST_F(ExecuteTest, EmptyCodeFailsAndLeavesTheResult) {
    CodeBuilder b;
    // A pointer to a real token tells "left alone" apart from "set to null", which a null start
    // value could not.
    CToken marker;
    CToken* result = &marker;
    int runError = 0;
    EXPECT_FALSE(language.Execute(&b.code, &result, &runError, nullptr));
    EXPECT_EQ(result, &marker);
}

TEST_F(ExecuteTest, ArithmeticRunsInCodeOrder) {
    // Precedence does not exist at this level; it is expressed by the order of the tokens. The
    // product, 12, is computed first, and the addition then reaches back to the earlier token for
    // 2.
    CodeBuilder b; // 2 + 3 * 4
    const int two = b.Number(2);
    const int product = b.Add(TK_Arithmetic, AO_Multiply, {b.Number(3), b.Number(4)});
    b.Add(TK_Arithmetic, AO_Add, {two, product});
    const Outcome r = Execute(language, b);
    ASSERT_TRUE(r.ok);
    // Pointer identity is checked as well as the value: the result is the last token itself.
    EXPECT_EQ(r.result, b.code.back());
    ExpectNumber(r.result, 14);
}

TEST_F(ExecuteTest, ForLoopBounds) {
    struct Case {
        // After a loop the counter stands one step past the bound it failed on: 3 to 5 sums to 12
        // and leaves 6. With 1 to 0 the body never runs, yet the counter has already been assigned
        // 1.
        double from, to, sum, counterAfter;
    } cases[] = {{1, 0, 0, 1}, {1, 1, 1, 2}, {1, 4, 10, 5}, {3, 5, 12, 6}};
    for (const Case& c : cases) {
        ForLoop loop(c.from, c.to);
        // Tokens keep their values between runs, so the second pass shows that the assignments at
        // the top reset s; otherwise 1 to 4 would give 20 the second time.
        for (int run = 0; run < 2; ++run) { // the same code runs again to the same value
            const Outcome r = Execute(language, loop.b);
            ASSERT_TRUE(r.ok);
            ExpectNumber(r.result, c.sum);
            ExpectNumber(loop.b[loop.counter], c.counterAfter);
        }
    }
}

TEST_F(ExecuteTest, IfConditionCountsOnlyZeroAsFalse) {
    struct Case {
        // The markers NR and NotAsked are non-zero numbers and take the branch like any other.
        // This differs from And and Or, where NR counts as false.
        double condition, taken;
    } cases[] = {{0, 0}, {1, 1}, {NR, 1}, {NotAsked, 1}, {0.5, 1}, {-1, 1}};
    for (const Case& c : cases) {
        CodeBuilder b; // DIM x = 0: IF cond THEN x = 1: ENDIF: x
        const int x = b.Add(TK_Dim, DM_Declared);
        b.Add(TK_Assign, 0, {x, b.Number(0)});
        const int jump = b.Add(TK_Control, CC_JumpIfFalse, {b.Number(c.condition)});
        b.Add(TK_Assign, 0, {x, b.Number(1)});
        // The target is the final read of x, so a false condition skips exactly one assignment and
        // x keeps its 0.
        b[jump]->m_operands.Add(static_cast<DWORD>(b.Size()));
        b.Add(TK_Variable, 0, {x});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        ExpectNumber(r.result, c.taken);
    }
}

TEST_F(ExecuteTest, LogicalOperators) {
    // NR is false to both operators, while NotAsked is true: 1 And NotAsked gives 1, but 1 And NR
    // gives 0. A String operand counts as false, so "x" Or 0 is 0. When stringLeft is set, l is
    // not used.
    struct Case {
        int id;
        double l, r;
        bool stringLeft;
        double expected;
    } cases[] = {
        {LO_And, 1, NR, false, 0},       {LO_And, 1, NotAsked, false, 1}, {LO_Or, 0, 0, true, 0},
        {LO_Or, 0, 2, false, 1},         {LO_And, 1, 1, false, 1},        {LO_Or, NR, 0, false, 0},
    };
    for (const Case& c : cases) {
        CodeBuilder b;
        const int l = c.stringLeft ? b.String(u"x") : b.Number(c.l);
        b.Add(TK_Logical, c.id, {l, b.Number(c.r)});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        ExpectNumber(r.result, c.expected);
    }
}

TEST_F(ExecuteTest, IndexOfCompactArray) {
    // Indexes start at 1 and lose their fraction, so 2.9 reads the second item, 20. Anything
    // outside 1 to 3 gives NR rather than a failed run. 1e300 fits no integer type, so the range
    // has to be settled before the index is converted.
    struct Case {
        double index, expected;
    } cases[] = {{1, 10}, {2.9, 20}, {3, 30}, {4, NR}, {0, NR}, {-1, NR}, {1e300, NR}};
    for (const Case& c : cases) {
        CodeBuilder b;
        b.Add(TK_Bracket, PS_Open, {b.NumberSet({10, 20, 30}), b.Number(c.index)});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        ExpectNumber(r.result, c.expected);
    }
}

TEST_F(ExecuteTest, IndexOfGeneralArraysAndMisfits) {
    {
        CodeBuilder b;
        b.Add(TK_Bracket, PS_Open, {b.Fixed(MakeStringArray({u"a", u"b"})), b.Number(2)});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.result->IsString());
        EXPECT_EQ(r.result->m_text, u"b");
    }
    {
        CodeBuilder b; // a missing key of a String array: an empty String
        b.Add(TK_Bracket, PS_Open, {b.Fixed(MakeStringArray({u"a"})), b.Number(2)});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.result->IsString());
        EXPECT_TRUE(r.result->m_text.IsEmpty());
    }
    {
        CodeBuilder b; // a missing key of a general Number array: NR
        CToken* numbers = new CToken();
        numbers->SetNumberArray({1, 2});
        // Expanding the items moves the array off the compact form that the test above covers, so
        // the lookup takes the path for general arrays. The answer for a missing key must be the
        // same NR.
        numbers->ExpandItems();
        b.Add(TK_Bracket, PS_Open, {b.Fixed(numbers), b.Number(3)});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        ExpectNumber(r.result, NR);
    }
    // The two cases are 5[1] and {1}["1"]. The run still succeeds: a misfit yields a value of type
    // None and depth 0, not an error, and the text "1" is not converted into an index.
    struct Misfit {
        bool scalarArray;
    } misfits[] = {{true}, {false}};
    for (const Misfit& m : misfits) {
        CodeBuilder b; // indexing a scalar, or with a String index: None
        const int array = m.scalarArray ? b.Number(5) : b.NumberSet({1});
        const int index = m.scalarArray ? b.Number(1) : b.String(u"1");
        b.Add(TK_Bracket, PS_Open, {array, index});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.result->m_type, VT_None);
        EXPECT_EQ(r.result->m_arrayDepth, 0);
    }
}

TEST_F(ExecuteTest, ComparisonsAndSetTests) {
    // An empty list stands for a scalar: the number alone.
    struct Case {
        int id;
        std::vector<int> l;
        double ls;
        std::vector<int> r;
        double rs;
        double expected;
    } cases[] = {
        {CO_Equal, {}, 3, {}, 3, 1},                       {CO_NotEqual, {}, 3, {}, 3, 0},
        {CO_Less, {}, 1, {}, 2, 1},                        {CO_Less, {1}, 0, {1, 2}, 0, 1},
        {CO_Less, {1, 3}, 0, {1, 2}, 0, 0},                {CO_LessOrEqual, {}, 2, {}, 2, 1},
        {CO_Greater, {}, 1, {}, 2, 0},                     {CO_Greater, {1, 2}, 0, {2}, 0, 1},
        {CO_GreaterOrEqual, {}, 2, {}, 2, 1},              {CO_Has, {1, 2}, 0, {2, 5}, 0, 1},
        {CO_Has, {1, 2}, 0, {3}, 0, 0},                    {CO_Has, {}, 2, {2, 9}, 0, 1},
        {CO_HasNone, {4}, 0, {1, 2}, 0, 1},                {CO_HasNone, {1, 4}, 0, {1, 2}, 0, 0},
        {CO_HasAllAndNoOther, {1, 2}, 0, {2, 1, 1}, 0, 1}, {CO_HasAllAndNoOther, {1, 2}, 0, {1}, 0, 0},
        {CO_HasAll, {}, 5, {}, 3, 0},                      {CO_HasAll, {}, 3, {}, 3, 1},
        {CO_HasAll, {1, 2, 3}, 0, {3, 1}, 0, 1},           {CO_HasAll, {1, 2}, 0, {3}, 0, 0},
        {CO_HasAndNoOther, {}, 3, {}, 3, 1},               {CO_HasAndNoOther, {}, 3, {}, 4, 0},
        {CO_HasAndNoOther, {1, 2}, 0, {1, 2, 3}, 0, 1},    {CO_HasAndNoOther, {1, 4}, 0, {1, 2, 3}, 0, 0},
        {CO_HasAndNoOther, {5}, 0, {1, 2}, 0, 0},          {CO_HasAndNoOther, {}, 2, {1, 2}, 0, 1},
    };
    for (const Case& c : cases) {
        CodeBuilder b;
        // Each call adds a token to b and returns its index, so the left operand must be made
        // before the right one. Since an empty list means a scalar, this table cannot express an
        // empty set.
        auto operand = [&b](const std::vector<int>& items, double scalar) {
            if (items.empty()) return b.Number(scalar);
            const int i = b.Add(TK_NumberSet, 0);
            b[i]->m_literalItems = items;
            return i;
        };
        // Separate statements fix the order of the two operands in the code; as arguments of one
        // function call their order would be unspecified.
        const int l = operand(c.l, c.ls);
        const int r = operand(c.r, c.rs);
        b.Add(TK_Comparison, c.id, {l, r});
        const Outcome run = Execute(language, b);
        ASSERT_TRUE(run.ok);
        // Several cases share an operator id, so the position in the table is traced too.
        SCOPED_TRACE(testing::Message() << "id " << c.id << " case " << (&c - cases));
        ExpectNumber(run.result, c.expected);
    }
}

TEST_F(ExecuteTest, Aggregates) {
    // With a bound of 0 no item is visited: the sum is then 0, but a maximum or minimum has
    // nothing to report and gives NR.
    struct Case {
        int id;
        double bound;
        double expected;
    } cases[] = {{LW_ForSum, 4, 10}, {LW_ForSum, 0, 0}, {LW_ForMax, 3, 3},
                 {LW_ForMax, 0, NR}, {LW_ForMin, 3, 1}, {LW_ForMin, 0, NR}};
    for (const Case& c : cases) {
        Aggregate a(c.id, c.bound, VT_Number);
        // The running value lives in tokens that survive the run. The second pass shows that it
        // starts afresh, so the sum to 4 is 10 again and not 20.
        for (int run = 0; run < 2; ++run) {
            const Outcome r = Execute(language, a.b);
            ASSERT_TRUE(r.ok);
            ExpectNumber(r.result, c.expected);
        }
    }
}

TEST_F(ExecuteTest, ForSetAndStringSum) {
    // The static type given is that of the items; the result becomes an array, which the depth of
    // 1 shows.
    Aggregate set(LW_ForSet, 3, VT_Number);
    Outcome r = Execute(language, set.b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.result->m_arrayDepth, 1);
    EXPECT_EQ(Numbers(r.result), (std::vector<double>{1, 2, 3}));

    Aggregate text(LW_ForSum, 3, VT_String, false);
    r = Execute(language, text.b);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.result->IsString());
    EXPECT_EQ(r.result->m_text, u"ababab");
}

TEST_F(ExecuteTest, ReturnEndsTheRunWithItsValue) {
    CodeBuilder b; // RETURN 5, then 7 never runs
    // Nothing jumps over the 7. The return ends the run and places its 5 in the last token, so the
    // caller finds the value in the usual place although that token was never computed.
    b.Add(TK_Control, CC_Return, {b.Number(5)});
    b.Number(7);
    const Outcome r = Execute(language, b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.result, b.code.back());
    ExpectNumber(r.result, 5);
}

TEST_F(ExecuteTest, ReturnHolderForgetsAnEarlierRun) {
    CodeBuilder b; // IF c THEN RETURN 5 ENDIF, with the holder last
    const int condition = b.Number(1);
    const int jump = b.Add(TK_Control, CC_JumpIfFalse, {condition});
    b.Add(TK_Control, CC_Return, {b.Number(5)});
    // A false condition jumps to the holder, so both ways through the code end with the holder as
    // the result token.
    b[jump]->m_operands.Add(static_cast<DWORD>(b.Size()));
    b.Add(TK_Control, CC_ResultHolder);
    Outcome r = Execute(language, b);
    ASSERT_TRUE(r.ok);
    ExpectNumber(r.result, 5);
    // This changes the literal's source value, from which the next run computes it again. Changing
    // the computed m_number would be undone when the literal runs.
    b[condition]->m_value = 0;
    r = Execute(language, b);
    ASSERT_TRUE(r.ok);
    // No RETURN is met this time, so the holder must be back to Unknown instead of still showing
    // the 5 of the first run.
    EXPECT_EQ(r.result->m_type, VT_Unknown);
}

TEST_F(ExecuteTest, FailingEvaluatorsStopTheRun) {
    struct Case {
        int kind;
        double id;
    } cases[] = {{TK_Function, FN_Random}, {TK_Method, 999}};
    for (const Case& c : cases) {
        CodeBuilder b;
        const int arg = b.Number(3);
        b.Add(c.kind, c.id, {arg});
        const int after = b.Number(4);
        CToken marker;
        CToken* result = &marker;
        int runError = 0;
        EXPECT_FALSE(language.Execute(&b.code, &result, &runError, nullptr));
        EXPECT_EQ(result, &marker);
        ExpectNumber(b[arg], 3);                      // computed before the failure
        // Unknown is the state of a token that has not been computed, which makes it a witness
        // that the run stopped before this literal.
        EXPECT_EQ(b[after]->m_type, VT_Unknown);      // never reached
    }
}

TEST_F(ExecuteTest, DamagedCodeEndsWithoutReadingOutside) {
    CodeBuilder b;
    b.Number(1);
    // The run counts as successful, but it ends at this token. The addition after it is therefore
    // never computed and its type stays Unknown.
    b.Add(TK_Control, CC_Jump, {-5});           // a jump outside the code ends the run
    b.Add(TK_Arithmetic, AO_Add, {0, 40});     // an operand outside the code
    const Outcome r = Execute(language, b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.result->m_type, VT_Unknown);

    // Here nothing jumps, so both tokens do run. A variable without a declaration gives None, and
    // so does the addition with operand 7 in a code of two tokens: None marks a computed token
    // without a value, unlike Unknown above.
    CodeBuilder c;
    c.Add(TK_Variable, 0);                // no declaration at all
    c.Add(TK_Arithmetic, AO_Add, {0, 7});
    const Outcome s = Execute(language, c);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(c[0]->m_type, VT_None);
    EXPECT_EQ(s.result->m_type, VT_None);
}

TEST_F(ExecuteTest, StepLimitStopsAnEndlessLoop) {
    CodeBuilder b;
    // The jump targets itself, so the step limit is the one thing that can end this run, and
    // reaching it is reported as a failure.
    b.Add(TK_Control, CC_Jump, {0});
    language.m_stepLimit = 1000;
    EXPECT_FALSE(Execute(language, b).ok);
}

TEST_F(ExecuteTest, LiteralsAndVariables) {
    CodeBuilder b;
    // The date travels through the same double parameter that carries operator ids elsewhere, so
    // its half day is kept.
    const int date = b.Add(TK_DateLiteral, 42000.5);
    const int text = b.String(u"abc");
    const int set = b.NumberSet({3, 5});
    const int x = b.Add(TK_Dim, DM_Declared);
    b.Add(TK_Assign, 0, {x, set});
    b.Add(TK_Variable, 0, {x});
    const Outcome r = Execute(language, b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(b[date]->m_type, VT_Date);
    EXPECT_EQ(b[date]->m_number, 42000.5);
    EXPECT_EQ(b[text]->m_text, u"abc");
    EXPECT_EQ(Numbers(r.result), (std::vector<double>{3, 5}));
    EXPECT_EQ(r.result->m_arrayDepth, 1);
}

TEST_F(ExecuteTest, CoreFunctions) {
    // Not treats NR as a non-zero number and gives 0. Int cuts toward zero: -2.7 becomes -2 and
    // NR, -999999.99, becomes -999999. On counts from 1 and falls back to its last choice when the
    // selector is out of range, so both 5 and 0 pick 20 from {10, 20}. Abs leaves NR alone instead
    // of turning it into a positive number.
    struct Case {
        double id;
        std::vector<double> args;
        double expected;
    } cases[] = {
        {FN_Not, {0}, 1},             {FN_Not, {NR}, 0},            {FN_Not, {0.0001}, 0},
        {FN_Int, {-2.7}, -2},         {FN_Int, {NR}, -999999},      {FN_CvNrNi, {NR}, 0},
        {FN_CvNrNi, {NotAsked}, 0},   {FN_CvNrNi, {NR, 7}, 7},      {FN_CvNrNi, {3, 7}, 3},
        {FN_On, {2, 10, 20, 30}, 20}, {FN_On, {5, 10, 20}, 20},     {FN_On, {0, 10, 20}, 20},
        {FN_Min, {3, 5, 1}, 1},       {FN_Max, {2, 9, 4}, 9},       {FN_Abs, {-3}, 3},
        {FN_Abs, {NR}, NR},           {FN_Pow, {2, 10}, 1024},
    };
    for (const Case& c : cases) {
        CodeBuilder b;
        std::vector<int> args;
        // The arguments are added before the call, since a token can use values already computed,
        // and the call must be last to be the result.
        for (double a : c.args) args.push_back(b.Number(a));
        const int call = b.Add(TK_Function, c.id);
        for (int a : args) b[call]->m_operands.Add(static_cast<DWORD>(a));
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        SCOPED_TRACE(testing::Message() << "function " << c.id);
        ExpectNumber(r.result, c.expected);
    }
}

TEST_F(ExecuteTest, SumAndSizeOfArrays) {
    CToken* numbers = new CToken();
    // NR is skipped by Sum and Avg but counted by Size: the sum is 3, the average 3 / 2 = 1.5, and
    // the size 3. The average of an empty set is 0, not NR.
    numbers->SetNumberArray({1, NR, 2});
    CodeBuilder b;
    const int array = b.Fixed(numbers);
    const int sum = b.Add(TK_Function, FN_Sum, {array});
    const int avg = b.Add(TK_Function, FN_Avg, {array});
    const int size = b.Add(TK_Function, FN_Size, {array});
    const int empty = b.Add(TK_Function, FN_Avg, {b.NumberSet({})});
    ASSERT_TRUE(Execute(language, b).ok);
    ExpectNumber(b[sum], 3);
    ExpectNumber(b[avg], 1.5);
    ExpectNumber(b[size], 3);
    ExpectNumber(b[empty], 0);
}

TEST_F(ExecuteTest, MutatingMethodsStoreBackIntoTheVariable) {
    // Positions start at 1 and come before the value: InsertAt(1, 9) puts 9 in front, and SetAt(2,
    // 9) replaces the second item. Remove takes a value and RemoveAt a position, so with the same
    // argument 1 they leave {3, 2} and {1, 2}.
    struct Case {
        double id;
        std::vector<double> args;
        std::vector<double> expected;
    } cases[] = {
        {MT_Sort, {}, {1, 2, 3}},            {MT_SortDesc, {}, {3, 2, 1}},        {MT_Insert, {9}, {3, 1, 2, 9}},
        {MT_Remove, {1}, {3, 2}},            {MT_RemoveAt, {1}, {1, 2}},          {MT_Merge, {4}, {3, 1, 2, 4}},
        {MT_InsertAt, {1, 9}, {9, 3, 1, 2}}, {MT_SetAt, {2, 9}, {3, 9, 2}},
    };
    for (const Case& c : cases) {
        CodeBuilder b; // DIM a = {3;1;2}: a.Method(args): a
        const int a = b.Add(TK_Dim, DM_Declared);
        b.Add(TK_Assign, 0, {a, b.NumberSet({3, 1, 2})});
        const int receiver = b.Add(TK_Variable, 0, {a});
        std::vector<int> args;
        for (double x : c.args) args.push_back(b.Number(x));
        const int method = b.Add(TK_Method, c.id, {receiver});
        for (int x : args) b[method]->m_operands.Add(static_cast<DWORD>(x));
        // The receiver operand is a read of the variable, so changing it would not reach the
        // declaration. This index names the declaration into which the changed array is stored.
        b[method]->m_varIndex = a;
        b.Add(TK_Variable, 0, {a});
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        SCOPED_TRACE(testing::Message() << "method " << c.id);
        EXPECT_EQ(Numbers(b[method]), c.expected);
        // The method's own value and a later read of the variable are compared separately; without
        // the store the second would still be {3, 1, 2}.
        EXPECT_EQ(Numbers(r.result), c.expected);
    }
}

TEST_F(ExecuteTest, PushAppendsToTheVariableInPlace) {
    CodeBuilder b; // DIM a = {1}: a.Push(2): a.Push({3;1}): a
    const int a = b.Add(TK_Dim, DM_Declared);
    b.Add(TK_Assign, 0, {a, b.NumberSet({1})});
    const int first = b.Add(TK_Variable, 0, {a});
    b.Add(TK_Method, MT_Push, {first, b.Number(2)});
    const int second = b.Add(TK_Variable, 0, {a});
    // Pushing a set appends its items one after another, without sorting or dropping repeats, so
    // the 1 appears twice in the end. The test sets no m_varIndex here: the receiver, a plain read
    // of a, is enough to find the variable.
    b.Add(TK_Method, MT_Push, {second, b.NumberSet({3, 1})});
    b.Add(TK_Variable, 0, {a});
    const Outcome r = Execute(language, b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Numbers(r.result), (std::vector<double>{1, 2, 3, 1}));
}

// What the value operators give for two Number scalars, the way the general path reads them.
double ExpectedOf(int kind, int id, const CToken& l, const CToken& r) {
    CToken out;
    if (kind == TK_Arithmetic) {
        switch (id) {
        case AO_Add: CToken::Add(l, r, &out); break;
        case AO_Subtract: CToken::Subtract(l, r, &out); break;
        case AO_Multiply: CToken::Multiply(l, r, &out); break;
        case AO_Divide: CToken::Divide(l, r, &out); break;
        case AO_Mod: CToken::Modulo(l, r, &out); break;
        default: break;
        }
        return out.m_number;
    }
    switch (id) {
    case CO_Equal: case CO_HasAllAndNoOther: return CToken::Equals(l, r);
    case CO_NotEqual: return !CToken::Equals(l, r);
    case CO_Less: return CToken::Greater(r, l);
    case CO_LessOrEqual: return CToken::GreaterOrEqual(r, l);
    case CO_Greater: return CToken::Greater(l, r);
    case CO_GreaterOrEqual: return CToken::GreaterOrEqual(l, r);
    case CO_HasAll: return l.m_number == r.m_number;
    // Two scalars are one-element sets.
    case CO_Has: case CO_HasAndNoOther: return l.m_number == r.m_number;
    case CO_HasNone: return !(l.m_number == r.m_number);
    // Comparisons give 0 or 1, so -1 makes an operator that has no case here fail the test instead
    // of passing by chance.
    default: return -1;
    }
}

// Number scalars are computed inside the run loop: every operator gives there what
// the value operators give, markers, NaN, zeros and the int range included.
TEST_F(ExecuteTest, NumberScalarsRunAsTheValueOperatorsCompute) {
    const double nan = std::nan("");
    // All 144 ordered pairs are run for each operator. 3e9 lies beyond a 32-bit int and
    // -2147483648 is its lowest value, which covers operators that might convert to integers; the
    // two zeros matter for division and for the sign check below.
    const double values[] = {0, -0.0, 3, -7.5, 2.5, 1e300, 3e9, -2147483648.0, NR, NotAsked, nan, INFINITY};
    const struct {
        int kind, id;
    } operators[] = {
        {TK_Arithmetic, AO_Add},       {TK_Arithmetic, AO_Subtract},  {TK_Arithmetic, AO_Multiply},
        {TK_Arithmetic, AO_Divide},    {TK_Arithmetic, AO_Mod},       {TK_Comparison, CO_Equal},
        {TK_Comparison, CO_NotEqual},  {TK_Comparison, CO_Less},      {TK_Comparison, CO_LessOrEqual},
        {TK_Comparison, CO_Greater},   {TK_Comparison, CO_GreaterOrEqual}, {TK_Comparison, CO_Has},
        {TK_Comparison, CO_HasNone},   {TK_Comparison, CO_HasAll},    {TK_Comparison, CO_HasAllAndNoOther},
        {TK_Comparison, CO_HasAndNoOther},
    };
    for (const auto& op : operators) {
        for (double a : values) {
            for (double v : values) {
                CodeBuilder b;
                const int l = b.Number(a), r = b.Number(v);
                // The result cell held a text before: the scalar is written over it as the operators write it.
                const int result = b.Add(op.kind, op.id, {l, r});
                // A scalar result must also replace the type left by an earlier value, not just
                // the number, or the cell would still pass for a String.
                b[result]->SetString(u"left over");
                const Outcome run = Execute(language, b);
                ASSERT_TRUE(run.ok);
                CToken left, right;
                // These operands are built by hand, so the expected value does not pass through
                // the run loop being tested.
                left.m_type = right.m_type = VT_Number;
                left.m_number = a;
                right.m_number = v;
                const double expected = ExpectedOf(op.kind, op.id, left, right);
                SCOPED_TRACE(testing::Message() << "kind " << op.kind << " id " << op.id << ": " << a << ", " << v);
                EXPECT_EQ(run.result->m_type, VT_Number);
                EXPECT_EQ(run.result->m_arrayDepth, 0);
                // NaN compares unequal to itself, so it needs its own check.
                if (std::isnan(expected)) EXPECT_TRUE(std::isnan(run.result->m_number));
                else EXPECT_EQ(run.result->m_number, expected);
                // 0 and -0.0 compare equal, so the check above would miss a lost sign.
                EXPECT_EQ(std::signbit(run.result->m_number), std::signbit(expected));
            }
        }
    }
}

// Every copy of a run still goes through slot 29, scalars included.
class CountingLanguage : public CCoreLanguage {
public:
    // Counting comes first and the base class then does the real copy, so the run computes what it
    // would without the counter.
    void AssignValue(CToken* target, CToken* source) override {
        ++copies;
        CCoreLanguage::AssignValue(target, source);
    }
    int copies = 0;
};

TEST(ExecuteCopiesTest, EveryScalarCopyGoesThroughAssignValue) {
    CountingLanguage language;
    ForLoop loop(1, 4);
    int runError = 0;
    CToken* result = nullptr;
    ASSERT_TRUE(language.Execute(&loop.b.code, &result, &runError, nullptr));
    ExpectNumber(result, 10);
    // Two first assignments; each of four passes reads s and i and assigns s; the last read of s.
    EXPECT_EQ(language.copies, 2 + 4 * 3 + 1);
}

// A set literal run again keeps its numbers; a variable sharing them keeps its own copy
// once the literal runs again, and an edit of the variable leaves the literal as it is.
TEST_F(ExecuteTest, SetLiteralRunAgainKeepsItsNumbers) {
    CodeBuilder b; // DIM v: FOR i = 1 To 3: v = {1;2}: v.Push(i): NEXT: {1;2} again read
    const int v = b.Add(TK_Dim, DM_Declared);
    const int i = b.Add(TK_Dim, DM_Declared);
    b.Add(TK_Assign, 0, {i, b.Number(1)});
    const int test = b.Add(TK_Control, CC_ForTest, {i, b.Number(3)});
    const int literal = b.NumberSet({1, 2});
    b.Add(TK_Assign, 0, {v, literal});
    // The reads of v and i are added before the method that takes them. In each pass v has just
    // been set to {1, 2}, so the last pass ends with {1, 2, 3}; had a push reached the literal,
    // the items of earlier passes would pile up.
    b.Add(TK_Method, MT_Push, {b.Add(TK_Variable, 0, {v}), b.Add(TK_Variable, 0, {i})});
    b.Add(TK_Control, CC_Next, {i});
    b.Add(TK_Control, CC_Jump, {test});
    b[test]->m_operands.Add(static_cast<DWORD>(b.Size()));
    b.Add(TK_Variable, 0, {v});
    for (int run = 0; run < 2; ++run) {
        const Outcome r = Execute(language, b);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(Numbers(r.result), (std::vector<double>{1, 2, 3}));
        // The literal is read directly from its token, after three pushes to a variable that was
        // assigned from it.
        EXPECT_EQ(Numbers(b[literal]), (std::vector<double>{1, 2}));
    }
}

} // namespace

namespace {

// The text alone cannot tell the Number 1 from the String "1", or a scalar from a set of one item
// such as {6}, so type and depth are listed beside it.
struct ScriptCase {
    const char16_t* script;
    const char16_t* text; // the value through slot 28
    int type;
    int depth;
};

// Source text through CompileScript and two runs of the same code.
TEST(ExecutePipelineTest, ScriptsGiveTheirValue) {
    // NR appears as -999999.99 and sets are joined with semicolons. EXIT FOR leaves the counter at
    // 3, while a loop that runs out leaves it past the bound. A script whose only RETURN is
    // skipped has type Unknown and empty text. In the CvNrNi line the parts are 7, -2 and 1, which
    // make 6.
    const ScriptCase cases[] = {
        {u"DIM i\nFOR i = 1 To 0\nNEXT\ni", u"1", VT_Number, 0},
        {u"DIM n = 0\nDIM i\nFOR i = 1 To 1\nn = n + 1\nNEXT\nn", u"1", VT_Number, 0},
        {u"DIM x = 0\nIF NR THEN\nx = 1\nENDIF\nx", u"1", VT_Number, 0},
        {u"DIM x = 0\nIF 0 THEN\nx = 1\nENDIF\nx", u"0", VT_Number, 0},
        {u"1 And NR", u"0", VT_Number, 0},
        {u"1 And -888888.88", u"1", VT_Number, 0},
        {u"{10;20;30}[4]", u"-999999.99", VT_Number, 0},
        {u"{10;20;30}[0]", u"-999999.99", VT_Number, 0},
        {u"{10;20;30}[2.9]", u"20", VT_Number, 0},
        {u"{1;2} HasAndNoOther {1;2;3}", u"1", VT_Number, 0},
        {u"{1;4} HasAndNoOther {1;2;3}", u"0", VT_Number, 0},
        {u"{4} HasNone {1;2}", u"1", VT_Number, 0},
        {u"5 HasAll 3", u"0", VT_Number, 0},
        {u"3 HasAll 3", u"1", VT_Number, 0},
        {u"3 HasAndNoOther 3", u"1", VT_Number, 0},
        {u"{1 To 100} Has {300;99;500}", u"1", VT_Number, 0},
        {u"{1 To 100} Has {300;400}", u"0", VT_Number, 0},
        {u"{1 To 100} HasNone {300;400}", u"1", VT_Number, 0},
        {u"{1 To 100} HasAndNoOther {1 To 200}", u"1", VT_Number, 0},
        {u"{1 To 300} HasAndNoOther {1 To 200}", u"0", VT_Number, 0},
        {u"{1 To 300} HasAll {2 To 299}", u"1", VT_Number, 0},
        {u"ForMax(\"i\", 3, i)", u"3", VT_Number, 0},
        {u"ForMin(\"i\", 0, i)", u"-999999.99", VT_Number, 0},
        {u"ForSum(\"i\", 4, i)", u"10", VT_Number, 0},
        {u"ForSum(\"i\", 3, i * 2)", u"12", VT_Number, 0},
        {u"ForSet(\"i\", 3, i * 2)", u"2;4;6", VT_Number, 1},
        {u"RETURN 5\n7", u"5", VT_Number, 0},
        {u"IF 0 THEN\nRETURN 5\nENDIF\nRETURN 6", u"6", VT_Number, 0},
        {u"IF 0 THEN\nRETURN 5\nENDIF", u"", VT_Unknown, 0},
        {u"DIM s = \"\"\nDIM i\nFOR i = 1 To 3\ns = s + i\nNEXT\ns", u"123", VT_String, 0},
        {u"DIM i\nFOR i = 1 To 5\nIF i = 3 THEN\nEXIT FOR\nEND IF\nNEXT\ni", u"3", VT_Number, 0},
        {u"DIM v = {3;1;2}\nv.Sort()\nv", u"1;2;3", VT_Number, 1},
        {u"{3;1;2}.Sort()", u"1;2;3", VT_Number, 1},
        {u"DIM v = {1}\nv.Push(2)\nv", u"1;2", VT_Number, 1},
        {u"DIM v = {1;2}\nv.Insert(3)\nv.Count", u"3", VT_Number, 0},
        {u"DIM v = {5;6}\nv.RemoveAt(1)\nv", u"6", VT_Number, 1},
        {u"DIM q = {\"a\";\"b\"}\nq[2] + q.Count", u"b2", VT_String, 0},
        {u"On(2, \"a\", \"b\", \"c\")", u"b", VT_String, 0},
        {u"CvNrNi(NR, 7) + Int(-2.7) + Not 0", u"6", VT_Number, 0},
        {u"\"ab\".ToUpperCase() + \"abc\".Length", u"AB3", VT_String, 0},
        {u"(1 + 2) * 3", u"9", VT_Number, 0},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        // Language and code are new for each script, so no state carries over from one case to the
        // next.
        CCoreLanguage language;
        CompiledCode compiled;
        CodeVector& code = compiled.Code();
        int e = 0, s = 0, l = 0;
        // A script that does not compile ends the whole test here, since the code could not be
        // run; the message gives two of the numbers the compiler reports back.
        ASSERT_TRUE(language.CompileScript(c.script, &code, &e, &s, &l)) << e << " at " << s;
        // The compiled code is reused without compiling again, so a variable or literal changed by
        // the first run must not show in the second.
        for (int run = 0; run < 2; ++run) {
            CToken* result = nullptr;
            int runError = 0;
            ASSERT_TRUE(language.Execute(&code, &result, &runError, nullptr));
            EXPECT_EQ(result, code.back());
            EXPECT_EQ(language.ValueToString(result).ToUtf8(), CString(c.text).ToUtf8());
            EXPECT_EQ(result->m_type, c.type);
            EXPECT_EQ(result->m_arrayDepth, c.depth);
        }
    }
}

} // namespace
