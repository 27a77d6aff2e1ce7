// Tests of the CToken value operators, comparisons and array edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "language/CCoreLanguage.h"
#include "language/CToken.h"
#include "language/TextUtils.h"
#include "tests/language/TestSupport.h"

namespace {

using TokenPtr = std::shared_ptr<CToken>;

// Exercises the arithmetic, set, comparison and array editing functions of CToken. Small builders
// make the operands, a describing function turns a result into short text with its type and
// storage form, and table runners compare that text. Since results may be written into an operand,
// many cases are repeated with the output aliasing the left or right side. Larger sets and a
// shuffle follow, and the closing table runs the same rules from script source, using the shared
// compile and run helper.
TokenPtr Num(double v) {
    auto t = std::make_shared<CToken>();
    t->m_type = VT_Number;
    t->m_number = v;
    return t;
}
TokenPtr Date(double v) {
    TokenPtr t = Num(v);
    t->m_type = VT_Date;
    return t;
}
TokenPtr Str(const char16_t* s) {
    auto t = std::make_shared<CToken>();
    t->SetString(s);
    return t;
}
TokenPtr Nums(std::vector<double> v) {
    auto t = std::make_shared<CToken>();
    t->SetNumberArray(v);
    return t;
}
// Number and date arrays share the same compact storage, so changing the type is enough to turn
// one into the other.
TokenPtr Dates(std::vector<double> v) {
    TokenPtr t = Nums(std::move(v));
    t->m_type = VT_Date;
    return t;
}
// A general Number array, as element access leaves one.
TokenPtr GeneralNums(std::vector<double> v) {
    TokenPtr t = Nums(std::move(v));
    t->ExpandItems();
    return t;
}
// The elements are separated by '|', so a semicolon in the expected text comes from the output and
// not from the list.
TokenPtr Strs(const char16_t* list) {
    auto t = std::make_shared<CToken>();
    t->SetStringArrayFromList(list);
    return t;
}
// Sets nothing but the type, which is enough for the operators to choose a branch.
TokenPtr OfType(int type) {
    auto t = std::make_shared<CToken>();
    t->m_type = type;
    return t;
}
// An array of depth 2 with the single row {1;2}. Set operations must reject it, though joining it
// to a string still works and yields "1;2x".
TokenPtr Nested() {
    auto t = std::make_shared<CToken>();
    t->m_type = VT_Number;
    t->m_arrayDepth = 2;
    t->GetItem(0)->SetNumberArray({1, 2});
    return t;
}

// Type, depth and value of a result: "N 3", "S a1", "D 45000", "N[1;2]", "S[a;b]", "none".
std::string Describe(const CToken& t) {
    // A result of type none must also have lost its depth and compact flag; otherwise remains of
    // an earlier value would go unnoticed.
    if (t.m_type == VT_None) return t.m_arrayDepth == 0 && !t.m_inVector ? "none" : "bad none";
    const char* type = t.m_type == VT_Number ? "N" : t.m_type == VT_String ? "S" : t.m_type == VT_Date ? "D" : "?";
    if (t.m_arrayDepth == 0) {
        if (t.m_type == VT_String) return std::string(type) + " " + t.m_text.ToUtf8();
        return std::string(type) + " " + FormatNumber(t.m_number).ToUtf8();
    }
    std::string body;
    // Reads from the storage that the flag selects, so a result whose flag and contents disagree
    // gives a wrong body.
    if (t.m_inVector) {
        for (size_t i = 0; i < t.m_numbers.size(); ++i)
            body += (i ? ";" : "") + FormatNumber(t.m_numbers[i]).ToUtf8();
    } else {
        bool first = true;
        for (const auto& [key, item] : t.m_items) {
            body += (first ? "" : ";") + item->ToString(0).ToUtf8();
            first = false;
        }
    }
    // Number and date arrays must come out compact, string arrays general.
    const bool formOk = (t.m_type == VT_String) ? !t.m_inVector : t.m_inVector;
    return std::string(type) + "[" + body + "]" + (formOk ? "" : " wrong form");
}

using BinaryOp = void (*)(const CToken&, const CToken&, CToken*);

// The operands are shared pointers, so a row can be copied into the vector while its tokens stay
// the same objects.
struct BinaryCase {
    const char* name;
    BinaryOp op;
    TokenPtr l, r;
    std::string expected;
};

// Runs each row up to three times: into a separate token, into a copy of the left operand and into
// a copy of the right one. An operator that clears its output before it has read both operands
// passes the first run and fails the others.
void RunBinary(const std::vector<BinaryCase>& cases) {
    for (const BinaryCase& c : cases) {
        CToken result;
        // The old string must vanish completely, including for operations that end as none.
        result.SetString(u"stale");
        c.op(*c.l, *c.r, &result);
        EXPECT_EQ(Describe(result), c.expected) << c.name;
        // The result may be the left or the right operand itself.
        CToken left, right;
        // The aliased runs overwrite their operand, so they work on copies and leave the table's
        // tokens intact for the next call.
        left.CopyValue(*c.l);
        right.CopyValue(*c.r);
        if (c.l->m_type == VT_Unknown || c.r->m_type == VT_Unknown) continue; // copies lose nothing else
        c.op(left, *c.r, &left);
        EXPECT_EQ(Describe(left), c.expected) << c.name << " (into left)";
        c.op(*c.l, right, &right);
        EXPECT_EQ(Describe(right), c.expected) << c.name << " (into right)";
    }
}

// The markers NR and NotAsked absorb ordinary numbers, and NotAsked wins over NR on either side. A
// string on one side turns the other into text, arrays included. For number arrays the sum is a
// union that keeps the left side as it is and adds missing values of the right once: {1;2;2} +
// {2;3;3} gives 1;2;2;3. An unknown operand yields the other value, while none on either side
// gives none.
TEST(TokenOperatorsTest, Add) {
    RunBinary({
        {"numbers", CToken::Add, Num(2), Num(3.5), "N 5.5"},
        {"NR + 3", CToken::Add, Num(NR), Num(3), "N -999999.99"},
        {"3 + NR", CToken::Add, Num(3), Num(NR), "N -999999.99"},
        {"NotAsked + NR", CToken::Add, Num(NotAsked), Num(NR), "N -888888.88"},
        {"NR + NotAsked", CToken::Add, Num(NR), Num(NotAsked), "N -888888.88"},
        {"'a' + 1", CToken::Add, Str(u"a"), Num(1), "S a1"},
        {"1 + 'a'", CToken::Add, Num(1), Str(u"a"), "S 1a"},
        {"{1;2} + 'x'", CToken::Add, Nums({1, 2}), Str(u"x"), "S 1;2x"},
        {"0.5 + 'x' has a point", CToken::Add, Num(0.5), Str(u"x"), "S 0.5x"},
        {"strings", CToken::Add, Str(u"ab"), Str(u"cd"), "S abcd"},
        {"date + 1.5", CToken::Add, Date(45000), Num(1.5), "D 45001.5"},
        {"1.5 + date", CToken::Add, Num(1.5), Date(45000), "D 45001.5"},
        {"date + date", CToken::Add, Date(1), Date(2), "none"},
        {"union", CToken::Add, Nums({1, 2, 2}), Nums({2, 3, 3}), "N[1;2;2;3]"},
        {"scalar into array", CToken::Add, Num(4), Nums({4, 5}), "N[4;5]"},
        {"array and scalar", CToken::Add, GeneralNums({1}), Num(7), "N[1;7]"},
        {"date arrays", CToken::Add, Dates({1}), Dates({2}), "none"},
        {"string arrays", CToken::Add, Strs(u"a"), Strs(u"b"), "none"},
        {"unknown left", CToken::Add, OfType(VT_Unknown), Nums({1, 2}), "N[1;2]"},
        {"unknown right", CToken::Add, Str(u"q"), OfType(VT_Unknown), "S q"},
        {"none", CToken::Add, OfType(VT_None), Num(1), "none"},
        {"none before string", CToken::Add, Str(u"a"), OfType(VT_None), "none"},
        {"depth 2", CToken::Add, Nested(), Nums({1}), "none"},
        {"depth 2 with string", CToken::Add, Nested(), Str(u"x"), "S 1;2x"},
        {"questions", CToken::Add, OfType(VT_Question), OfType(VT_Question), "none"},
    });
}

// The difference of two dates is a number of days, negative if the second is later; a date minus a
// number stays a date. For arrays, all copies of a value found on the right are removed, so
// {1;2;2;3} - {2} gives 1;3. Unlike addition, this also works for date and string arrays if both
// sides have the same type, and strings are compared with case.
TEST(TokenOperatorsTest, Subtract) {
    RunBinary({
        {"numbers", CToken::Subtract, Num(2), Num(3.5), "N -1.5"},
        {"NR - 3", CToken::Subtract, Num(NR), Num(3), "N -999999.99"},
        {"3 - NotAsked", CToken::Subtract, Num(3), Num(NotAsked), "N -888888.88"},
        {"date - 1.5", CToken::Subtract, Date(45001), Num(1.5), "D 44999.5"},
        {"date - earlier date", CToken::Subtract, Date(45010.75), Date(45000.25), "N 10.5"},
        {"date - later date", CToken::Subtract, Date(45000), Date(45002), "N -2"},
        {"number - date", CToken::Subtract, Num(3), Date(45000), "none"},
        {"strings", CToken::Subtract, Str(u"a"), Str(u"a"), "none"},
        {"set difference", CToken::Subtract, Nums({1, 2, 2, 3}), Nums({2}), "N[1;3]"},
        {"scalar removed", CToken::Subtract, GeneralNums({5, 6, 5}), Num(5), "N[6]"},
        {"from scalar", CToken::Subtract, Num(5), Nums({5}), "N[]"},
        {"date arrays", CToken::Subtract, Dates({1, 2, 3}), Dates({2}), "D[1;3]"},
        {"date array - date", CToken::Subtract, Dates({1, 2}), Date(1), "D[2]"},
        {"date array - numbers", CToken::Subtract, Dates({1, 2}), Nums({1}), "none"},
        {"string arrays", CToken::Subtract, Strs(u"a|B|b|a"), Strs(u"a|b"), "S[B]"},
        {"string array - string", CToken::Subtract, Strs(u"x|y"), Str(u"y"), "S[x]"},
        {"none", CToken::Subtract, Nums({1}), OfType(VT_None), "none"},
        {"depth 2", CToken::Subtract, Nested(), Num(1), "none"},
        {"unknown", CToken::Subtract, OfType(VT_Unknown), Num(1), "none"},
    });
}

// Mod cuts both operands to 32-bit integers first: 7.9 Mod 2.2 is 7 % 2, which is 1, and a divisor
// of 0.5 becomes 0 and gives NR. The sign follows the left operand. A value outside the range
// becomes INT_MIN, and INT_MIN Mod -1, which overflows in C++, must give 0. Division by zero gives
// NR too, but a marker in the operands is decided before the divisor is looked at.
TEST(TokenOperatorsTest, MultiplyDivideModulo) {
    RunBinary({
        {"6 * 7", CToken::Multiply, Num(6), Num(7), "N 42"},
        {"NR * NotAsked", CToken::Multiply, Num(NR), Num(NotAsked), "N -888888.88"},
        {"NR * 0", CToken::Multiply, Num(NR), Num(0), "N -999999.99"},
        {"string * 2", CToken::Multiply, Str(u"2"), Num(2), "none"},
        {"array * 2", CToken::Multiply, Nums({2}), Num(2), "none"},
        {"7 / 2", CToken::Divide, Num(7), Num(2), "N 3.5"},
        {"5 / 0", CToken::Divide, Num(5), Num(0), "N -999999.99"},
        {"0 / 0", CToken::Divide, Num(0), Num(0), "N -999999.99"},
        {"NotAsked / 0", CToken::Divide, Num(NotAsked), Num(0), "N -888888.88"},
        {"date / 2", CToken::Divide, Date(4), Num(2), "none"},
        {"7 Mod 3", CToken::Modulo, Num(7), Num(3), "N 1"},
        {"-7 Mod 3", CToken::Modulo, Num(-7), Num(3), "N -1"},
        {"7 Mod -3", CToken::Modulo, Num(7), Num(-3), "N 1"},
        {"7.9 Mod 2.2", CToken::Modulo, Num(7.9), Num(2.2), "N 1"},
        {"5 Mod 0.5", CToken::Modulo, Num(5), Num(0.5), "N -999999.99"},
        {"5 Mod 0", CToken::Modulo, Num(5), Num(0), "N -999999.99"},
        {"5 Mod -0.9", CToken::Modulo, Num(5), Num(-0.9), "N -999999.99"},
        {"INT_MIN Mod -1", CToken::Modulo, Num(-2147483648.0), Num(-1), "N 0"},
        {"outside int32 Mod 7", CToken::Modulo, Num(1e12), Num(7), "N -2"}, // INT_MIN % 7
        {"NaN divisor", CToken::Modulo, Num(5), Num(std::nan("")), "N 5"}, // INT_MIN divisor
        {"NR Mod 2", CToken::Modulo, Num(NR), Num(2), "N -999999.99"},
        {"string Mod", CToken::Modulo, Str(u"7"), Num(2), "none"},
    });
}

// The result takes order and repetitions from the left operand: {2;1;2} with {2} gives 2;2.
// Scalars count as sets of one, so even 3 with 3 gives an array, and sets without a common value
// give an empty number array, not none.
TEST(TokenOperatorsTest, Intersect) {
    RunBinary({
        {"sets", CToken::Intersect, Nums({1, 2, 3}), Nums({3, 1}), "N[1;3]"},
        {"keeps left duplicates", CToken::Intersect, Nums({2, 1, 2}), Nums({2}), "N[2;2]"},
        {"scalars", CToken::Intersect, Num(3), Num(3), "N[3]"},
        {"disjoint", CToken::Intersect, Num(3), GeneralNums({4}), "N[]"},
        {"strings", CToken::Intersect, Strs(u"a"), Strs(u"a"), "none"},
        {"dates", CToken::Intersect, Dates({1}), Dates({1}), "none"},
        {"none", CToken::Intersect, OfType(VT_None), Nums({1}), "none"},
        {"depth 2", CToken::Intersect, Nums({1}), Nested(), "none"},
    });
}

// The three answers are listed separately because none can be derived from the others: for equal
// sets all are true, and for types that cannot be compared all are false.
struct CompareCase {
    const char* name;
    TokenPtr a, b;
    bool equals, greater, greaterOrEqual;
};

// Number arrays are compared as sets, without regard to order or repetition, and Greater means
// that the left contains all of the right. It is therefore true for equal sets, while for scalars
// 1 > 1 is false. Equals treats dates less than half a second apart as the same, as the pair 0.4 s
// apart shows, but the ordering functions do not use that tolerance.
TEST(TokenOperatorsTest, Comparisons) {
    // The same token stands on both sides of its row, which shows that identity alone does not
    // make two operands equal.
    TokenPtr response = OfType(VT_Response);
    const CompareCase cases[] = {
        {"{1;2} vs {2;1;1}", Nums({1, 2}), Nums({2, 1, 1}), true, true, true},
        {"3 vs {3}", Num(3), Nums({3}), true, true, true},
        {"{1;2} vs {2}", Nums({1, 2}), Nums({2}), false, true, true},
        {"{2} vs {1;2}", Nums({2}), Nums({1, 2}), false, false, false},
        {"{1;2} vs {1;2}", Nums({1, 2}), GeneralNums({1, 2}), true, true, true},
        {"empty vs empty", Nums({}), Nums({}), true, true, true},
        {"2 vs 1", Num(2), Num(1), false, true, true},
        {"1 vs 1", Num(1), Num(1), true, false, true},
        {"1 vs 2", Num(1), Num(2), false, false, false},
        {"NR vs NR", Num(NR), Num(NR), true, false, true},
        {"b vs a", Str(u"b"), Str(u"a"), false, true, true},
        {"a vs A: case counts", Str(u"a"), Str(u"A"), false, true, true},
        {"a vs a", Str(u"a"), Str(u"a"), true, false, true},
        {"string vs number", Str(u"1"), Num(1), false, false, false},
        {"dates 0.4 s apart", Date(45000), Date(45000 + 0.4 / 86400), true, false, false},
        {"dates 0.6 s apart", Date(45000 + 0.6 / 86400), Date(45000), false, true, true},
        {"29 Dec 1899 18:00 after 06:00", Date(-1.75), Date(-1.25), false, true, true},
        {"date arrays", Dates({1}), Dates({1}), false, false, false},
        {"string arrays", Strs(u"a"), Strs(u"a"), false, false, false},
        {"two responses", response, response, false, false, false},
        {"none", OfType(VT_None), OfType(VT_None), false, false, false},
        {"depth 2", Nested(), Nested(), false, false, false},
        {"questions", OfType(VT_Question), OfType(VT_Question), false, false, false},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(CToken::Equals(*c.a, *c.b), c.equals) << c.name;
        EXPECT_EQ(CToken::Greater(*c.a, *c.b), c.greater) << c.name;
        EXPECT_EQ(CToken::GreaterOrEqual(*c.a, *c.b), c.greaterOrEqual) << c.name;
    }
}

TEST(TokenOperatorsTest, DatesBefore1900MoveAlongTheTimeLine) {
    // -1.25 is 29 December 1899 06:00; 12 hours later is 29 December 18:00 (-1.75).
    CToken result;
    CToken::Add(*Date(-1.25), *Num(0.5), &result);
    EXPECT_EQ(Describe(result), "D -1.75");
    // 29 December 06:00 plus 42 hours is 31 December 00:00. Day 0 is 30 December, so the result is
    // 1, where plain addition of the doubles would give 0.5.
    CToken::Add(*Date(-1.25), *Num(1.75), &result);
    EXPECT_EQ(Describe(result), "D 1");
    // 30 December 06:00 minus 29 December 06:00 is one day; subtracting the raw doubles would give
    // 1.5.
    CToken::Subtract(*Date(0.25), *Date(-1.25), &result);
    EXPECT_EQ(Describe(result), "N 1");
}

// The edit is a callable because the functions take their result and operands in different orders:
// Append has the result first, InsertAt last, and SetAt and RemoveAt second.
struct EditCase {
    const char* name;
    std::function<void(CToken*)> edit;
    std::string expected;
};

// Positions count from 1 and are rounded, so 1.5 means 2 and 0.5 means 1. Outside the array the
// functions differ. InsertAt puts a low position at the front and 9 of 3 before the last element;
// SetAt takes -3 as 1 and appends for 8; RemoveAt changes nothing. SetAt overwrites from the
// position on and may grow the array: {7;8;9} at 2 of {10;20} gives 10;7;8;9.
TEST(TokenOperatorsTest, ArrayEdits) {
    TokenPtr a = Nums({10, 20, 30});
    TokenPtr items = Num(99);
    const EditCase cases[] = {
        {"Append", [&](CToken* r) { CToken::Append(r, *a, *Nums({1, 2})); }, "N[10;20;30;1;2]"},
        {"Append strings", [&](CToken* r) { CToken::Append(r, *Strs(u"a"), *Str(u"b")); }, "S[a;b]"},
        {"Append dates", [&](CToken* r) { CToken::Append(r, *Dates({1}), *Date(2)); }, "D[1;2]"},
        {"InsertAt 9", [&](CToken* r) { CToken::InsertAt(*a, 9, *items, r); }, "N[10;20;99;30]"},
        {"InsertAt 0", [&](CToken* r) { CToken::InsertAt(*a, 0, *items, r); }, "N[99;10;20;30]"},
        {"InsertAt 2", [&](CToken* r) { CToken::InsertAt(*a, 2, *Nums({7, 8}), r); }, "N[10;7;8;20;30]"},
        {"InsertAt 1.5 rounds up", [&](CToken* r) { CToken::InsertAt(*a, 1.5, *items, r); }, "N[10;99;20;30]"},
        {"InsertAt 1.4", [&](CToken* r) { CToken::InsertAt(*a, 1.4, *items, r); }, "N[99;10;20;30]"},
        {"InsertAt into empty", [&](CToken* r) { CToken::InsertAt(*Nums({}), 5, *Nums({1, 2}), r); }, "N[1;2]"},
        {"InsertAt strings", [&](CToken* r) { CToken::InsertAt(*Strs(u"a|b"), 2, *Str(u"x"), r); }, "S[a;x;b]"},
        {"InsertAt huge", [&](CToken* r) { CToken::InsertAt(*a, 1e300, *items, r); }, "N[99;10;20;30]"},
        {"SetAt 2", [&](CToken* r) { CToken::SetAt(*Nums({7, 8, 9}), r, *Nums({10, 20}), 2); }, "N[10;7;8;9]"},
        {"SetAt 1", [&](CToken* r) { CToken::SetAt(*items, r, *a, 1); }, "N[99;20;30]"},
        {"SetAt past end", [&](CToken* r) { CToken::SetAt(*items, r, *a, 8); }, "N[10;20;30;99]"},
        {"SetAt -3", [&](CToken* r) { CToken::SetAt(*items, r, *a, -3); }, "N[99;20;30]"},
        {"SetAt strings", [&](CToken* r) { CToken::SetAt(*Strs(u"x|y"), r, *Strs(u"a|b|c"), 3); }, "S[a;b;x;y]"},
        {"RemoveAt 2", [&](CToken* r) { CToken::RemoveAt(*a, r, 2); }, "N[10;30]"},
        {"RemoveAt 4", [&](CToken* r) { CToken::RemoveAt(*a, r, 4); }, "N[10;20;30]"},
        {"RemoveAt 0", [&](CToken* r) { CToken::RemoveAt(*a, r, 0); }, "N[10;20;30]"},
        {"RemoveAt 0.5", [&](CToken* r) { CToken::RemoveAt(*a, r, 0.5); }, "N[20;30]"},
        {"RemoveAt NaN", [&](CToken* r) { CToken::RemoveAt(*a, r, std::nan("")); }, "N[10;20;30]"},
        {"RemoveAt strings", [&](CToken* r) { CToken::RemoveAt(*Strs(u"a|b"), r, 1); }, "S[b]"},
        {"RemoveAt general numbers", [&](CToken* r) { CToken::RemoveAt(*GeneralNums({1, 2}), r, 1); }, "N[2]"},
        {"other type untouched", [&](CToken* r) { CToken::Append(r, *OfType(VT_Response), *items); }, "S stale"},
    };
    for (const EditCase& c : cases) {
        CToken result;
        // Also the expected value of the last row, where an unsupported type must leave the result
        // as it was.
        result.SetString(u"stale");
        c.edit(&result);
        EXPECT_EQ(Describe(result), c.expected) << c.name;
    }
    EXPECT_EQ(Describe(*a), "N[10;20;30]"); // operands are never changed
}

TEST(TokenOperatorsTest, EditsAndUnionIntoTheirOwnOperand) {
    // Push and ForSum store the result in the token they read.
    CToken acc;
    acc.SetNumberArray({1, 2});
    // One token is target, first and second operand. The values have to be taken before the target
    // grows or is cleared, or the result would be empty or too long.
    CToken::Append(&acc, acc, acc);
    EXPECT_EQ(Describe(acc), "N[1;2;1;2]");
    // All four old values go between the first and the second: 1, then 1;2;1;2, then 2;1;2.
    CToken::InsertAt(acc, 2, acc, &acc);
    EXPECT_EQ(Describe(acc), "N[1;1;2;1;2;2;1;2]");
    CToken::RemoveAt(acc, &acc, 1);
    EXPECT_EQ(Describe(acc), "N[1;2;1;2;2;1;2]");
    // Position 7 is the last of seven, so six values stay and the whole old array follows, 13 in
    // all.
    CToken::SetAt(acc, &acc, acc, 7);
    EXPECT_EQ(Describe(acc), "N[1;2;1;2;2;1;1;2;1;2;2;1;2]");

    CToken s;
    s.SetStringArrayFromList(u"a|b");
    CToken::Append(&s, s, s);
    EXPECT_EQ(Describe(s), "S[a;b;a;b]");
    // The value to remove is itself an element of the array being rewritten. It must stay readable
    // until all comparisons are done, or the second "a" would be left behind.
    CToken::Subtract(s, *s.GetItem(0), &s);
    EXPECT_EQ(Describe(s), "S[b;b]");

    CToken sum;
    sum.m_type = VT_Number;
    sum.m_number = 0;
    for (int i = 1; i <= 4; ++i) CToken::Add(sum, *Num(i), &sum);
    EXPECT_EQ(Describe(sum), "N 10");
    CToken text;
    text.SetString(u"x");
    CToken::Add(text, text, &text);
    EXPECT_EQ(Describe(text), "S xx");
    CToken apart;
    apart.SetStringArrayFromList(u"p|q");
    // The output's old elements belong to neither operand and have to give way to a scalar string.
    CToken::Add(*Str(u"a"), *Nums({1, 2}), &apart); // a result holding elements of its own
    EXPECT_EQ(Describe(apart), "S a1;2");
    CToken u;
    CToken::Add(u, *Nums({3}), &u); // Unknown adopts the other value
    EXPECT_EQ(Describe(u), "N[3]");
    // The union of a set with itself adds nothing, so the single 3 stays single.
    CToken::Add(u, u, &u);
    EXPECT_EQ(Describe(u), "N[3]");
}

TEST(TokenOperatorsTest, LargeSetsKeepTheSameRules) {
    // Above a few dozen values the lookups hash; == still rules: NaN equals nothing, -0 equals 0.
    const double nan = std::nan("");
    std::vector<double> l{-0.0, nan}, r{0.0, nan, nan};
    // The left side gets 1 to 60 and then 1 to 40 again, the right side 50 to 149. They share 50
    // to 60, and the repeated values show whether left duplicates survive.
    for (int i = 0; i < 100; ++i) l.push_back(i % 60 + 1), r.push_back(i + 50);
    CToken result;
    CToken::Add(*Nums(l), *Nums(r), &result);
    std::vector<double> expected = l;
    for (int i = 61; i < 150; ++i) expected.push_back(i);
    // A NaN is not found even among NaNs, so both from the right are added, and they come before
    // 61 because the order of the right side is kept. Its 0 is not added, since -0 on the left
    // equals it.
    ASSERT_EQ(result.m_numbers.size(), l.size() + 2 + 89); // both NaNs of r, then 61..149
    EXPECT_TRUE(std::isnan(result.m_numbers[l.size()]) && std::isnan(result.m_numbers[l.size() + 1]));
    for (size_t i = 0; i < 89; ++i) EXPECT_EQ(result.m_numbers[l.size() + 2 + i], 61.0 + static_cast<double>(i));

    CToken::Subtract(*Nums(l), *Nums(r), &result);
    ASSERT_EQ(result.m_numbers.size(), 1u + 49 + 40); // NaN, 1..49, 1..40; -0 went with 0
    EXPECT_TRUE(std::isnan(result.m_numbers[0]));
    CToken::Intersect(*Nums(l), *Nums(r), &result);
    // The comparison accepts -0 as 0.0; the value returned is the left operand's own.
    EXPECT_EQ(result.m_numbers.front(), 0.0); // -0 found as 0
    for (double x : result.m_numbers) EXPECT_FALSE(std::isnan(x));
    EXPECT_EQ(result.m_numbers.size(), 1u + 11); // -0, then 50..60

    EXPECT_TRUE(CToken::Equals(*Nums(l), *Nums(l)) == false); // NaN makes no set equal to itself
    // Removes the NaN at index 1, after which the set equals itself, here with one side compact
    // and the other general.
    l.erase(l.begin() + 1);
    EXPECT_TRUE(CToken::Equals(*Nums(l), *GeneralNums(l)));

    CStringArray many;
    for (int i = 0; i < 100; ++i) many.Add(FormatNumber(i));
    CToken all;
    all.SetStringArray(many);
    // The two extra texts differ only in case. Both must remain, which shows that the lookup for
    // large string sets respects case as the one for small sets does.
    many.Add(u"x");
    many.Add(u"X");
    CToken texts;
    texts.SetStringArray(many);
    CToken::Subtract(texts, all, &result);
    EXPECT_EQ(Describe(result), "S[x;X]");
}

TEST(TokenOperatorsTest, ShuffleOfManyIsAPermutation) {
    std::vector<double> v;
    for (int i = 0; i < 5000; ++i) v.push_back(i);
    CToken t;
    t.SetNumberArray(v);
    t.Shuffle(42);
    std::vector<double> out;
    t.GetNumberVector(&out);
    // The fixed seed makes this repeatable. Sorting afterwards must restore the original values,
    // so none was lost or doubled.
    EXPECT_NE(out, v);
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, v);
}

// Source text through the whole pipeline: the value's text, or "error" / "run error".
std::string RunScript(const char* script, LCID lcid) {
    CCoreLanguage language;
    language.SetLocaleId(lcid);
    const Outcome out = CompileAndRun(language, CString::FromUtf8(script));
    if (!out.compiled) return "error " + std::to_string(out.code);
    return out.ran ? out.text : "run error";
}

// Repeats rules of the operator tables with values that come from the compiler. Comparisons yield
// 1 or 0. An edit such as x.InsertAt changes the variable and also has the new array as its value,
// so rows with and without a final x both show it. x.Insert(x) and s + s reach the case of a
// result stored in its own operand, and the locale affects the final output but not a number
// joined to a string.
TEST(TokenOperatorsTest, ThroughThePipeline) {
    const struct {
        const char* script;
        LCID lcid;
        const char* text;
    } cases[] = {
        {"7 Mod 3", 0, "1"},
        {"-7 Mod 3", 0, "-1"},
        {"7.9 Mod 2.2", 0, "1"},
        {"5 Mod 0.5", 0, "-999999.99"},
        {"-2147483648 Mod -1", 0, "0"},
        {"5 / 0", 0, "-999999.99"},
        {"NR + 3", 0, "-999999.99"},
        {"\"a\" + 1", 0, "a1"},
        {"1 + \"a\"", 0, "1a"},
        {"2.5 + \"\"", 0x40C, "2.5"}, // concatenation is locale-neutral
        {"2.5", 0x40C, "2,5"},
        {"{1;2;2} + {2;3;3}", 0, "1;2;2;3"},
        {"{1;2;2;3} - {2}", 0, "1;3"},
        {"{1;2;3} | {3;1}", 0, "1;3"},
        {"{1;2} = {2;1;1}", 0, "1"},
        {"3 = {3}", 0, "1"},
        {"{1;2} > {2}", 0, "1"},
        {"{2} > {1;2}", 0, "0"},
        {"{1;2} >= {1;2}", 0, "1"},
        {"\"b\" > \"a\"", 0, "1"},
        {"\"a\" = \"A\"", 0, "0"},
        {"#15/03/2023# - #10/03/2023#", 0, "5"},
        {"#15/03/2023# + 1.5 > #16/03/2023#", 0, "1"},
        {"DIM x = {10;20;30}\nx.InsertAt(9, 99)\nx", 0, "10;20;99;30"},
        {"DIM x = {10;20;30}\nx.InsertAt(0, 99)", 0, "99;10;20;30"},
        {"DIM x = {10;20}\nx.SetAt(2, {7;8;9})", 0, "10;7;8;9"},
        {"DIM x = {10;20;30}\nx.RemoveAt(4)", 0, "10;20;30"},
        {"DIM x = {1;2}\nx.Insert(x)\nx", 0, "1;2;1;2"},
        {"DIM x = {1;2;2}\nx.Merge({2;3;3})", 0, "1;2;2;3"},
        {"DIM x = {1;2;2;3}\nx.Remove({2})", 0, "1;3"},
        // Aggregates and loops add into the token they read.
        {"ForSum ( \"i\" , 4 , i )", 0, "10"},
        {"ForSum ( \"i\" , 3 , \"a\" )", 0, "aaa"},
        {"DIM i\nDIM s = \"\"\nFOR i = 1 To 3\ns = s + i\nNEXT\ns", 0, "123"},
        {"DIM s = \"ab\"\ns = s + s\ns", 0, "abab"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunScript(c.script, c.lcid), c.text) << c.script;
}

} // namespace
