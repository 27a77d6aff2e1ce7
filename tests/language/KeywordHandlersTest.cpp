// Tests of the core keyword handlers on hand-built member tokens.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "language/CTazmoLanguage.h"
#include "language/CompiledCode.h"
#include "language/KeywordHandlers.h"
#include "language/KeywordIds.h"

namespace {

// A receiver, optional arguments and the member token, as compiled code.
class Member {
public:
    // Lays the call out as compiled code: the receiver at index 0, the arguments after it and the
    // member last. The handler finds its operands through these indexes, so the order of the
    // pushes matters.
    Member(const char16_t* keyword, CToken* receiver, std::vector<CToken*> arguments = {}) {
        // The table has to be built before the lookup on the next line, because nothing else in
        // this fixture fills it.
        CTazmoLanguage::BuildKeywordTable();
        const CKeyword& k = CTazmoLanguage::GetKeywordTable()->at(CString(keyword));
        CodeVector& code = m_code.Code();
        code.push_back(receiver);
        for (CToken* a : arguments) code.push_back(a);
        m_member = new CToken(k);
        // This loop runs before the member itself is pushed, so the member never becomes its own
        // operand. With a receiver and two arguments the operands are 0, 1 and 2, and the member
        // then sits at 3.
        for (int i = 0; i < static_cast<int>(code.size()); ++i) m_member->m_operands.Add(static_cast<DWORD>(i));
        code.push_back(m_member);
    }

    // Runs the keyword's handler; the member holds the result.
    CToken* Run() {
        // The language pointer is null, so a keyword tested through here must not need a language.
        // A handler reports failure through its return value and through runError, and both are
        // checked.
        int runError = 0;
        EXPECT_TRUE(m_member->m_handler(nullptr, m_member, m_code.Code(), &runError));
        EXPECT_EQ(runError, 0);
        return m_member;
    }

private:
    CompiledCode m_code;
    // Points at the last token of m_code, so a result from Run() is read while the Member still
    // exists.
    CToken* m_member;
};

CToken* Numbers(std::vector<double> values) {
    auto* t = new CToken();
    t->SetNumberArray(values);
    return t;
}

CToken* Number(double value) {
    auto* t = new CToken();
    t->m_type = VT_Number;
    t->m_number = value;
    return t;
}

CToken* Text(const char16_t* text) {
    auto* t = new CToken();
    t->SetString(CString(text));
    return t;
}

CToken* Date(double date) {
    auto* t = new CToken();
    t->m_type = VT_Date;
    t->m_number = date;
    return t;
}

// Returns the number by value because the result token belongs to the local Member. The type and
// depth checks keep a text or an array from passing as a number.
double NumberOf(const char16_t* keyword, CToken* receiver, std::vector<CToken*> arguments = {}) {
    Member m(keyword, receiver, std::move(arguments));
    CToken* r = m.Run();
    EXPECT_EQ(r->m_type, VT_Number);
    EXPECT_EQ(r->m_arrayDepth, 0);
    return r->m_number;
}

// NR leaves both the sum and the count: {1, NR, 2} averages 3 / 2 = 1.5. With nothing left to
// count the result is 0, not a division by zero. NotAsked is an ordinary number here. StdDev
// divides by n: the eight values have mean 5 and squared distances adding up to 32, and the root
// of 32 / 8 is 2.
TEST(KeywordHandlers, StatisticsSkipNr) {
    const struct {
        const char16_t* keyword;
        std::vector<double> values;
        double expected;
    } cases[] = {
        {u"Sum", {1, NR, 2}, 3},
        {u"Avg", {1, NR, 2}, 1.5},
        {u"StdDev", {2, 4, 4, 4, 5, 5, 7, 9}, 2},
        {u"Sum", {NR}, 0},
        {u"Avg", {NR, NR}, 0},
        {u"StdDev", {NR}, 0},
        {u"Avg", {}, 0},
        {u"Sum", {NotAsked, 1}, NotAsked + 1},
        // Equal values whose variance rounds below zero.
        {u"StdDev", {0.1, 0.1, 0.1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.keyword).ToUtf8());
        // A root taken of a negative variance would be NaN, which equals nothing, so the row of
        // equal values fails unless the handler guards against it.
        EXPECT_DOUBLE_EQ(NumberOf(c.keyword, Numbers(c.values)), c.expected);
    }
}

// Element 0 is itself the array {1, 2} and element 1 is the plain number 4, so the sum has to
// descend one level to reach 1 + 2 + 4 = 7.
TEST(KeywordHandlers, StatisticsReachNestedElements) {
    auto* nested = new CToken();
    nested->m_type = VT_Number;
    nested->m_arrayDepth = 1;
    nested->GetItem(0)->SetNumberArray({1, 2});
    nested->GetItem(0)->m_arrayDepth = 1;
    CToken* scalar = nested->GetItem(1);
    scalar->m_type = VT_Number;
    scalar->m_number = 4;
    EXPECT_EQ(NumberOf(u"Sum", nested), 7);
}

TEST(KeywordHandlers, MinMaxByOrderNumber) {
    const std::vector<double> values = {4, NR, 9, 4};
    const struct {
        const char16_t* keyword;
        std::vector<double> values;
        double order; // NAN: no argument
        double expected;
    } cases[] = {
        {u"Min", values, NAN, 4},
        {u"Max", values, NAN, 9},
        {u"Min", values, 2, 4},
        {u"Max", values, 3, 4},
        {u"IndexOfMin", values, NAN, 1},
        {u"IndexOfMin", values, 2, 4},
        {u"IndexOfMax", values, NAN, 3},
        {u"Max", values, 4, NR},
        {u"Max", values, 0, 9},
        {u"Min", values, -3, 4},
        {u"Min", {}, NAN, NR},
        {u"IndexOfMax", {5, 3, 5}, NAN, 3},
        {u"IndexOfMin", {5, 3, 5}, NAN, 2},
        {u"Max", {1, 2}, 2.9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.keyword).ToUtf8() + " " + std::to_string(c.order));
        std::vector<CToken*> arguments;
        // NAN never compares equal to itself, hence isnan. Leaving the argument out tests the
        // one-operand form, which differs from passing order 1.
        if (!std::isnan(c.order)) arguments.push_back(Number(c.order));
        EXPECT_EQ(NumberOf(c.keyword, Numbers(c.values), arguments), c.expected);
    }
}

// Hex digits are read as one number, so #fff is 0x000fff and gives 0,15,255, while #12 is padded
// to #000012. Digits after the sixth do not become the alpha. Decimal parts are cut (1.9 gives 1),
// an alpha above 1 becomes 1, and a part outside 0 to 255 refuses the colour.
TEST(KeywordHandlers, ColourForms) {
    const struct {
        const char16_t* keyword;
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"ToRGB", u"#FF8000", u"255,128,0"},
        {u"ToHexa", u"255, 128, 0", u"#ff8000"},
        {u"ToRGBA", u"10,20,30,0.5", u"10,20,30,0.5"},
        {u"ToRGB", u"300,0,0", u""},
        {u"ToRGB", u"-1,0,0", u""},
        {u"ToRGB", u"1,2", u""},
        {u"ToHexa", u"#12", u"#000012"},
        {u"ToRGBA", u"#ABCDEF99", u"171,205,239,1"},
        {u"ToRGB", u"  #fff\t", u"0,15,255"},
        {u"ToRGB", u"   ", u""},
        {u"ToHexa", u"#", u"#000000"},
        {u"ToRGBA", u"1.9,2,3,7", u"1,2,3,7"},
        {u"ToRGBA", u"0,0,0,0.00001", u"0,0,0,1e-005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.keyword).ToUtf8() + " " + CString(c.text).ToUtf8());
        Member m(c.keyword, Text(c.text));
        CToken* r = m.Run();
        // A refused colour is still a successful call with a string result; the empty text is the
        // only sign of it.
        EXPECT_TRUE(r->IsString());
        EXPECT_EQ(r->m_text, CString(c.expected));
    }
}

// Whole days are the integer part and the time is the fraction. DayOfWeek counts from Sunday as 1,
// so Tuesday is 3. DayOfYear is 360 because 2012 is a leap year: 366 less the 6 days after the
// 25th.
TEST(KeywordHandlers, DatePartsOfADate) {
    // Tuesday 25 December 2012, 14:30:15.
    const double date = 41268 + (14 * 3600 + 30 * 60 + 15) / 86400.0;
    const struct {
        const char16_t* keyword;
        double expected;
    } cases[] = {
        {u"Month", 12}, {u"Year", 2012}, {u"Day", 25},       {u"Hour", 14},
        {u"Minute", 30}, {u"Second", 15}, {u"DayOfWeek", 3}, {u"DayOfYear", 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.keyword).ToUtf8());
        EXPECT_EQ(NumberOf(c.keyword, Date(date)), c.expected);
        // A date the calendar cannot hold.
        EXPECT_EQ(NumberOf(c.keyword, Date(NR)), -1);
    }
}

// No keyword has this id, so the token is built by hand and the handler called directly. An
// unknown part succeeds with 0, unlike a bad date, which gives -1.
TEST(KeywordHandlers, DatePartOfAnotherIdIsZero) {
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    code.push_back(Date(41268));
    auto* member = new CToken(CKeyword(TK_Property, 999, TM_Date, CString(), TM_Number, EvaluateDatePart));
    member->m_operands.Add(0);
    code.push_back(member);
    int runError = 0;
    EXPECT_TRUE(EvaluateDatePart(nullptr, member, code, &runError));
    EXPECT_TRUE(member->IsNumber());
    EXPECT_EQ(member->m_number, 0);
}

// Operand 5 lies outside a code vector of one token, so each handler must check the index and
// return false before it reads the receiver.
TEST(KeywordHandlers, MissingReceiverFailsTheMember) {
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    auto* member = new CToken(CKeyword(TK_Method, MT_Sum, TM_NumberArray, CString(), TM_Number, Sum));
    member->m_operands.Add(5);
    code.push_back(member);
    int runError = 0;
    for (KeywordHandler h : {Sum, Avg, StdDev, EvaluateMinMax, EvaluateColour, EvaluateDatePart})
        EXPECT_FALSE(h(nullptr, member, code, &runError));
}

// Equal values keep their original order: the ones stood at 2 and 4, the twos at 1 and 3. The
// order numbers of Min and Max on equal values rest on such an order.
TEST(SortWithIndices, StableAscendingWithPositions) {
    std::vector<double> values = {2, 1, 2, 1};
    std::vector<int> positions = {1, 2, 3, 4};
    SortWithIndices(values, positions);
    EXPECT_EQ(values, (std::vector<double>{1, 1, 2, 2}));
    EXPECT_EQ(positions, (std::vector<int>{2, 4, 1, 3}));

    values = {3, NAN, -1, 3};
    positions = {1, 2, 3, 4};
    SortWithIndices(values, positions);
    // NAN sorts after every number. Only the positions are compared, since a vector holding NAN is
    // never equal to another.
    EXPECT_EQ(positions, (std::vector<int>{3, 1, 4, 2}));
}

// Reversed input is the worst case for a simple quadratic sort, about 20 billion steps at this
// length. No time is asserted; a slow sort shows as a test that hardly ends.
TEST(SortWithIndices, LongDescendingRunsStayFast) {
    std::vector<double> values;
    std::vector<int> positions;
    for (int i = 0; i < 200000; ++i) {
        values.push_back(200000 - i);
        positions.push_back(i + 1);
    }
    SortWithIndices(values, positions);
    EXPECT_EQ(values.front(), 1);
    EXPECT_EQ(positions.front(), 200000);
    EXPECT_EQ(positions.back(), 1);
}

} // namespace
