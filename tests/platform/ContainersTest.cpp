// The framework-style arrays: bounds, insertion and removal, shared by every element type.
#include "platform/CDWordArray.h"
#include "platform/CObArray.h"
#include "platform/CStringArray.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Distinct sample values per element type, so contents can be checked in order.
CString Sample(CStringArray*, int i) { return CString(char16_t(u'a' + i)); }
DWORD Sample(CDWordArray*, int i) { return DWORD(100 + i); }
// Halves are exact in binary, so these values can be compared with ==.
double Sample(CArray<double>*, int i) { return 0.5 + i; }
// The tests only store and compare these pointers, so addresses inside a static buffer will do for
// objects. An id must stay below 16 to remain inside it.
CObject* Sample(CObArray*, int i) {
    static char cells[16];
    return reinterpret_cast<CObject*>(&cells[i]);
}

// Each TYPED_TEST below runs once for every type in ArrayTypes. The base class depends on the
// type, which is why the tests reach its helpers through this->.
template <class A>
class ArrayTest : public ::testing::Test {
protected:
    // The null pointer is never read; its type alone picks the Sample overload for A.
    static auto V(int i) { return Sample(static_cast<A*>(nullptr), i); }
    // An array holding V(first), V(first + 1), ... V(first + n - 1).
    static A Make(int n, int first = 0) {
        A a;
        for (int i = 0; i < n; ++i) a.Add(V(first + i));
        return a;
    }
    static void ExpectValues(const A& a, std::initializer_list<int> ids) {
        // A failed ASSERT leaves only this helper, not the calling test. It stops the loop below
        // from reading past the end of a short array.
        ASSERT_EQ(a.GetSize(), static_cast<int>(ids.size()));
        int k = 0;
        // k has already moved on when the message is built, hence k - 1.
        for (int id : ids) EXPECT_EQ(a.GetAt(k++), V(id)) << "at " << (k - 1);
    }
};

using ArrayTypes = ::testing::Types<CStringArray, CDWordArray, CObArray, CArray<double>>;
TYPED_TEST_SUITE(ArrayTest, ArrayTypes);

TYPED_TEST(ArrayTest, AddReturnsIndexAndSizesAgree) {
    TypeParam a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.Add(this->V(0)), 0);
    EXPECT_EQ(a.Add(this->V(1)), 1);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetUpperBound(), 1);
    EXPECT_FALSE(a.IsEmpty());
    // Writing through operator[] and ElementAt checks that both give references to the stored
    // elements, not copies.
    a[0] = this->V(5);
    a.ElementAt(1) = this->V(6);
    this->ExpectValues(a, {5, 6});
}

TYPED_TEST(ArrayTest, EveryIndexOutsideRaises) {
    TypeParam a = this->Make(3);
    const TypeParam& c = a;
    // With three elements, 3 is the first index past the end. INT_MIN and INT_MAX would expose a
    // check whose arithmetic overflows.
    for (int bad : {-1, 3, 4, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(c.GetAt(bad), CInvalidArgException);
        EXPECT_THROW(c[bad], CInvalidArgException);
        EXPECT_THROW(a[bad], CInvalidArgException);
        EXPECT_THROW(a.ElementAt(bad), CInvalidArgException);
        EXPECT_THROW(a.SetAt(bad, this->V(9)), CInvalidArgException);
        EXPECT_THROW(a.RemoveAt(bad), CInvalidArgException);
    }
    // Index 3 is missing from this list because inserting at the size is allowed and appends.
    for (int bad : {-1, 4, INT_MIN, INT_MAX}) EXPECT_THROW(a.InsertAt(bad, this->V(9)), CInvalidArgException);
    EXPECT_THROW(a.InsertAt(0, this->V(9), -1), CInvalidArgException);
    EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
    EXPECT_THROW(a.SetAtGrow(-1, this->V(9)), CInvalidArgException);
    // A range running past the end, or a negative count, removes nothing.
    EXPECT_THROW(a.RemoveAt(2, 2), CInvalidArgException);
    // Index plus count does not fit an int here, so a range check that simply adds the two could
    // wrap and let the call through.
    EXPECT_THROW(a.RemoveAt(1, INT_MAX), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(0, -1), CInvalidArgException);
    // After all these refused calls the array must be as it was: an index or count has to be
    // checked before anything is moved or resized.
    this->ExpectValues(a, {0, 1, 2});
}

TYPED_TEST(ArrayTest, InsertAndRemove) {
    using F = ArrayTest<TypeParam>;
    // edit is a plain function pointer, so the lambdas capture nothing and reach V and Make
    // through the alias F. expected lists ids, not values, which lets one table serve every
    // element type.
    struct Case {
        const char* what;
        void (*edit)(TypeParam&);
        std::initializer_list<int> expected;
    };
    // Several rows pass the array, or a reference into it, to its own edit. In "insert own
    // element" a[2] must give its old value although the elements move: 0 1 2 becomes 2 2 0 1 2.
    // "insert itself" puts the three old elements after the first one, 0 [0 1 2] 1 2. Both Append
    // rows return 3, the size before the call and so the index of the first new element.
    static const Case cases[] = {
        {"insert at front", [](TypeParam& a) { a.InsertAt(0, F::V(9)); }, {9, 0, 1, 2}},
        {"insert in middle", [](TypeParam& a) { a.InsertAt(2, F::V(9)); }, {0, 1, 9, 2}},
        {"insert at end appends", [](TypeParam& a) { a.InsertAt(3, F::V(9)); }, {0, 1, 2, 9}},
        {"insert repeated", [](TypeParam& a) { a.InsertAt(1, F::V(9), 2); }, {0, 9, 9, 1, 2}},
        {"insert zero copies", [](TypeParam& a) { a.InsertAt(1, F::V(9), 0); }, {0, 1, 2}},
        {"insert own element", [](TypeParam& a) { a.InsertAt(0, a[2], 2); }, {2, 2, 0, 1, 2}},
        {"insert array", [](TypeParam& a) { a.InsertAt(1, F::Make(2, 7)); }, {0, 7, 8, 1, 2}},
        {"insert itself", [](TypeParam& a) { a.InsertAt(1, a); }, {0, 0, 1, 2, 1, 2}},
        {"remove first", [](TypeParam& a) { a.RemoveAt(0); }, {1, 2}},
        {"remove last", [](TypeParam& a) { a.RemoveAt(2); }, {0, 1}},
        {"remove range", [](TypeParam& a) { a.RemoveAt(0, 2); }, {2}},
        {"remove none", [](TypeParam& a) { a.RemoveAt(3, 0); }, {0, 1, 2}},
        {"append", [](TypeParam& a) { EXPECT_EQ(a.Append(F::Make(1, 7)), 3); }, {0, 1, 2, 7}},
        {"append itself", [](TypeParam& a) { EXPECT_EQ(a.Append(a), 3); }, {0, 1, 2, 0, 1, 2}},
        {"copy", [](TypeParam& a) { a.Copy(F::Make(1, 7)); }, {7}},
        {"copy itself", [](TypeParam& a) { a.Copy(a); }, {0, 1, 2}},
        {"shrink", [](TypeParam& a) { a.SetSize(1); }, {0}},
        {"set at grow inside", [](TypeParam& a) { a.SetAtGrow(1, F::V(9)); }, {0, 9, 2}},
        {"set at grow past end", [](TypeParam& a) { a.SetAtGrow(3, a[0]); }, {0, 1, 2, 0}},
        {"remove all", [](TypeParam& a) { a.RemoveAll(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a fresh 0 1 2, so the rows do not depend on their order.
        TypeParam a = this->Make(3);
        c.edit(a);
        this->ExpectValues(a, c.expected);
    }
}

TYPED_TEST(ArrayTest, GrownElementsAreEmpty) {
    TypeParam a = this->Make(1);
    a.SetSize(3, -1);
    ASSERT_EQ(a.GetSize(), 3);
    using T = typename TypeParam::value_type;
    EXPECT_EQ(a[0], this->V(0));
    // Elements added by growing must equal a value-initialized T: zero for numbers, null for
    // pointers and an empty text for CString.
    EXPECT_EQ(a[1], T());
    EXPECT_EQ(a[2], T());
    // Writing index 5 of a three-element array makes the size 6 and leaves empty elements between
    // the old end and the new value.
    a.SetAtGrow(5, this->V(4));
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[4], T());
    EXPECT_EQ(a[5], this->V(4));
}

TEST(CDWordArray, SignedValuesRoundTrip) {
    const int32_t values[] = {-1, INT32_MIN, INT32_MAX, 0, -2};
    CDWordArray a;
    // Conversion to DWORD works modulo 2^32, so -1 is stored as 0xFFFFFFFF and the cast back
    // restores the sign.
    for (int32_t v : values) a.Add(static_cast<DWORD>(v));
    a.InsertAt(0, static_cast<DWORD>(-1));
    EXPECT_EQ(a[0], 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<int32_t>(a[0]), -1);
    // The element inserted at the front moved the listed values up by one, hence i + 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int32_t>(a.GetAt(i + 1)), values[i]);
}

TEST(CStringArray, TakesLiterals) {
    CStringArray a;
    a.Add(u"x");
    a.InsertAt(0, u"w");
    // Inserting "w" at the front pushed "x" to index 1, and this replaces it.
    a.SetAt(1, u"y");
    EXPECT_EQ(a[0], u"w");
    EXPECT_EQ(a[1], u"y");
    int n = 0;
    for (const CString& s : a) n += s.GetLength();
    EXPECT_EQ(n, 2);
}

} // namespace
