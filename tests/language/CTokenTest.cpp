// Tests of CKeyword and CToken: construction, ownership, value forms and texts.
#include "language/CToken.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/CrtRand.h"
#include "tests/support/U8.h"

namespace {

// A response-like object that counts the live instances, so leaks and double
// frees show up as wrong counts (and under ASan).
class CountedObject : public CObject {
public:
    // Every constructor counts up and the destructor counts down. The destructor is virtual, so
    // deleting through a CObject pointer is counted as well.
    explicit CountedObject(int id) : m_id(id) { ++s_live; }
    // Written out because the implicit copy constructor would not count, and the total would drop
    // below zero once copies were destroyed.
    CountedObject(const CountedObject& o) : CObject(o), m_id(o.m_id) { ++s_live; }
    ~CountedObject() override { --s_live; }
    int m_id;
    static int s_live;
};
// Shared by all tests in the program, so a test that leaves an object alive also upsets the counts
// of the tests after it.
int CountedObject::s_live = 0;

// The cloning function handed to CopyValueWith. The cast is unchecked, so each object it is given
// must be a CountedObject.
CObject* CloneCounted(const CObject* o) { return new CountedObject(*static_cast<const CountedObject*>(o)); }

// The caller owns the token until it is put into an array's items.
CToken* NumberToken(double v, int type = VT_Number) {
    CToken* t = new CToken();
    t->m_type = type;
    t->m_number = v;
    return t;
}

// A general array built element by element.
void MakeGeneral(CToken* t, int type, const std::vector<CToken*>& items) {
    // Drops the old value first, so a token can be reused. The depth is set to 1 even when an item
    // is itself an array; callers that nest arrays raise it to 2 themselves.
    t->Clear();
    t->m_type = type;
    t->m_arrayDepth = 1;
    int key = 0;
    // Keys run from 0 in list order. The array takes the items over and frees them with itself, so
    // no item may be listed twice or deleted by the caller.
    for (CToken* item : items) t->m_items[key++] = item;
}

// Reads one level only: an array of arrays gives an empty vector, which ValueFormsAndOwnership
// relies on.
std::vector<double> Numbers(const CToken& t) {
    std::vector<double> v;
    t.GetNumberVector(&v);
    return v;
}

TEST(CKeywordTest, ChainCopyAndShiftNext) {
    CKeyword k(TK_Function, 5, 0, CString(u"\x01"), TM_Number);
    k.m_next = new CKeyword(TK_Method, 6, TM_String, CString(u"\x03\x03"), TM_String);
    k.m_next->m_next = new CKeyword(TK_Property, 7);
    CKeyword copy(k);
    ASSERT_NE(copy.m_next, nullptr);
    EXPECT_NE(copy.m_next, k.m_next); // deep copy
    ASSERT_NE(copy.m_next->m_next, nullptr);
    EXPECT_EQ(copy.m_next->m_next->m_value, 7);

    // The record takes on the fields of the next alternative and keeps the rest of the chain: 5,
    // 6, 7 becomes 6, 7 and then 7 alone.
    copy.ShiftNext();
    EXPECT_EQ(copy.m_kind, TK_Method);
    EXPECT_EQ(copy.m_value, 6);
    EXPECT_EQ(copy.m_appliesTo, TM_String);
    EXPECT_EQ(copy.m_signature, CString(u"\x03\x03"));
    ASSERT_NE(copy.m_next, nullptr);
    EXPECT_EQ(copy.m_next->m_value, 7);
    copy.ShiftNext();
    EXPECT_EQ(copy.m_kind, TK_Property);
    EXPECT_EQ(copy.m_next, nullptr);
    copy.ShiftNext(); // no alternative: nothing changes
    EXPECT_EQ(copy.m_kind, TK_Property);

    CKeyword assigned;
    assigned = k;
    assigned = assigned; // self-assignment keeps the chain
    ASSERT_NE(assigned.m_next, nullptr);
    EXPECT_EQ(assigned.m_next->m_next->m_value, 7);
    // The source belongs to the chain that the assignment replaces, so it has to be copied before
    // the old chain is freed. The result is 6 followed by 7.
    assigned = *assigned.m_next; // from a record of its own chain
    EXPECT_EQ(assigned.m_value, 6);
    ASSERT_NE(assigned.m_next, nullptr);
    EXPECT_EQ(assigned.m_next->m_value, 7);
}

TEST(CTokenTest, DefaultsAndCopyConstructor) {
    CToken t;
    EXPECT_EQ(t.m_kind, TK_Number);
    EXPECT_EQ(t.m_appliesTo, 0);
    EXPECT_EQ(t.m_index, -1);
    EXPECT_EQ(t.m_refIndex, -1);
    EXPECT_EQ(t.m_varIndex, -1);
    EXPECT_EQ(t.m_enabled, 1);
    EXPECT_EQ(t.m_staticType, VT_Unknown);
    EXPECT_EQ(t.m_type, VT_Unknown);
    EXPECT_EQ(t.m_object, nullptr);

    // The fields below get values that differ from a new token's, such as index 9 against -1 and
    // enabled 0 against 1, so a copied field and a reset one cannot be confused.
    CToken src(CKeyword(TK_Function, 12, 0, CString(u"\x01"), TM_Number));
    src.m_next = new CKeyword(TK_Method, 13);
    src.m_sourceText = u"Abs";
    src.m_literalItems = {1, 2};
    src.m_start = 4;
    src.m_length = 3;
    src.m_index = 9;
    src.m_operands.Add(2);
    src.m_refIndex = 5;
    src.m_varIndex = 6;
    src.m_enabled = 0;
    src.m_staticDepth = 1;
    src.m_staticType = VT_String;
    src.m_outsideLoop = 1;
    src.SetStringArrayFromList(u"a|b");
    src.m_object = new CountedObject(1);

    CToken copy(src);
    EXPECT_EQ(copy.m_kind, TK_Function);
    EXPECT_EQ(copy.m_value, 12);
    ASSERT_NE(copy.m_next, nullptr);
    EXPECT_NE(copy.m_next, src.m_next);
    EXPECT_EQ(copy.m_sourceText, CString(u"Abs"));
    EXPECT_EQ(copy.m_literalItems, (std::vector<int>{1, 2}));
    EXPECT_EQ(copy.m_start, 4);
    EXPECT_EQ(copy.m_length, 3);
    EXPECT_EQ(copy.m_refIndex, 5);
    EXPECT_EQ(copy.m_varIndex, 6);
    EXPECT_EQ(copy.m_staticDepth, 1);
    EXPECT_EQ(copy.m_staticType, VT_String);
    EXPECT_EQ(copy.m_outsideLoop, 1);
    // Enabled, and no index, operands or value, whatever the source held.
    EXPECT_EQ(copy.m_enabled, 1);
    EXPECT_EQ(copy.m_index, -1);
    EXPECT_EQ(copy.m_operands.GetSize(), 0);
    EXPECT_EQ(copy.m_type, VT_Unknown);
    EXPECT_EQ(copy.m_arrayDepth, 0);
    EXPECT_TRUE(copy.m_items.empty());
    EXPECT_EQ(copy.m_object, nullptr);
}

TEST(CTokenTest, ValueFormsAndOwnership) {
    // The counter is static, and the counts below are absolute, so they only hold when no object
    // is left from before.
    ASSERT_EQ(CountedObject::s_live, 0);
    {
        // The inner block ends the tokens' lives before the last count, so what their destructors
        // free is checked too.
        CToken t;
        t.SetNumberArray({3, 5});
        EXPECT_EQ(t.GetCount(), 2);
        EXPECT_EQ(t.m_inVector, 1);
        // The argument is the very vector the call replaces, and its values must survive that.
        t.SetNumberArray(t.m_numbers); // from its own vector
        EXPECT_EQ(Numbers(t), (std::vector<double>{3, 5}));

        // Asking for an element turns the compact numbers into tokens of their own, 3 at key 0 and
        // 5 at key 1, and empties the vector.
        CToken* second = t.GetItem(1); // expands
        EXPECT_EQ(t.m_inVector, 0);
        EXPECT_TRUE(t.m_numbers.empty());
        EXPECT_EQ(second->m_type, VT_Number);
        EXPECT_EQ(second->m_number, 5);
        // The count is that of the elements, not of the key range: keys 0, 1 and 7 make 3. A
        // caller that only wants to look must therefore stay within the existing keys, or the
        // array grows.
        CToken* gap = t.GetItem(7); // a new element where there is none
        EXPECT_EQ(gap->m_type, VT_Unknown);
        EXPECT_EQ(t.GetCount(), 3);
        EXPECT_EQ(t.GetItem(7), gap);

        // Going back to the compact form drops the element tokens, so second and gap must not be
        // used after this.
        t.SetNumberArrayFromInts({-1, 4});
        EXPECT_EQ(Numbers(t), (std::vector<double>{-1, 4}));
        EXPECT_TRUE(t.m_items.empty());

        // The last bar ends the item b and does not start a fourth, while the empty item between
        // two bars counts.
        t.SetStringArrayFromList(u"a||b|");
        ASSERT_EQ(t.GetCount(), 3);
        EXPECT_EQ(U8(t.ToString(0)), "a;;b");
        CStringArray flat;
        t.FlattenStrings(&flat);
        EXPECT_EQ(flat.GetSize(), 3);

        CObArray objects;
        for (int i = 0; i < 3; ++i) objects.Add(new CountedObject(i));
        // Set before the objects are handed over, because each element takes its source text from
        // the array at that moment.
        t.m_sourceText = u"R";
        // The token takes the objects over. The CObArray only holds pointers and never frees them,
        // so the caller must not delete them either.
        t.SetObjectArray(objects);
        EXPECT_EQ(CountedObject::s_live, 3);
        EXPECT_EQ(t.m_type, VT_Response);
        ASSERT_EQ(t.GetCount(), 3);
        EXPECT_EQ(t.GetItem(2)->m_object, objects[2]);
        EXPECT_EQ(t.GetItem(2)->m_type, VT_Response);
        EXPECT_EQ(t.GetItem(2)->m_sourceText, CString(u"R"));
        CObArray flatObjects;
        // Hands out the same objects without cloning them; the count of 4 below is the three here
        // and the new one in nested.
        t.FlattenObjects(&flatObjects);
        EXPECT_EQ(flatObjects.GetSize(), 3);

        CToken nested;
        MakeGeneral(&nested, VT_Response, {new CToken(), NumberToken(1)});
        CObArray fresh;
        fresh.Add(new CountedObject(9));
        // Puts an array of one object inside the first element, which is why the depth is then
        // raised to 2.
        nested.GetItem(0)->SetObjectArray(fresh);
        nested.m_arrayDepth = 2;
        EXPECT_EQ(CountedObject::s_live, 4);
        std::vector<double> flatNumbers;
        // Goes through all levels but takes numbers only: the response adds nothing and the 1 is
        // found.
        nested.FlattenNumbers(&flatNumbers);
        EXPECT_EQ(flatNumbers, (std::vector<double>{1}));
        EXPECT_TRUE(Numbers(nested).empty()); // deeper than one level: nothing

        // Frees the three objects of t, which leaves the one inside nested.
        t.Clear();
        EXPECT_EQ(CountedObject::s_live, 1);
        // Left in place on purpose for the destructor, which has to free a token's own object as
        // well as those of its elements.
        t.m_object = new CountedObject(5);
    }
    EXPECT_EQ(CountedObject::s_live, 0);
}

TEST(CTokenTest, ExpandedDateArrayKeepsDates) {
    CToken t;
    t.SetNumberArray({45000, 45001});
    // Set after the numbers, because SetNumberArray makes the array one of numbers. On expansion
    // each element takes the array's type, so dates stay dates.
    t.m_type = VT_Date;
    t.ExpandItems();
    EXPECT_EQ(t.GetItem(0)->m_type, VT_Date);
    EXPECT_EQ(t.GetItem(1)->m_number, 45001);
}

// One row: make fills a new token, and its text in the locale lcid must equal text. make is a
// plain function pointer, so the lambdas in the table cannot capture anything.
struct TextCase {
    const char* name;
    void (*make)(CToken*);
    LCID lcid;
    const char* text;
};

// The locale changes the decimal sign but not the semicolon between items, so 0.5 and -1.25 give
// 0,5;-1,25. Two empty items give a single semicolon, a gap in the keys adds nothing, and inner
// arrays are written out in line. Dates show a time only when there is one: 45000 is a bare date,
// 45000.5 is noon and 45001.25 is six in the morning.
const TextCase kTextCases[] = {
    {"number array", [](CToken* t) { t->SetNumberArray({3, 5}); }, 0, "3;5"},
    {"number array, comma locale", [](CToken* t) { t->SetNumberArray({3, 5}); }, 0x40C, "3;5"},
    {"2.5", [](CToken* t) { t->m_type = VT_Number; t->m_number = 2.5; }, 0, "2.5"},
    {"2.5, comma locale", [](CToken* t) { t->m_type = VT_Number; t->m_number = 2.5; }, 0x407, "2,5"},
    {"2.5, point locale", [](CToken* t) { t->m_type = VT_Number; t->m_number = 2.5; }, 0x409, "2.5"},
    {"fraction array, comma locale", [](CToken* t) { t->SetNumberArray({0.5, -1.25}); }, 0x40C, "0,5;-1,25"},
    {"large number, no grouping", [](CToken* t) { t->m_type = VT_Number; t->m_number = 1234567.5; }, 0x407, "1234567,5"},
    {"empty string array", [](CToken* t) { t->SetStringArray(CStringArray()); }, 0, ""},
    {"empty number array", [](CToken* t) { t->SetNumberArray({}); }, 0, ""},
    {"response without object", [](CToken* t) { t->m_type = VT_Response; t->m_text = u"x"; }, 0, ""},
    {"response with object",
     [](CToken* t) { t->m_type = VT_Response; t->m_text = u"x"; t->m_object = new CountedObject(0); }, 0, "x"},
    {"question", [](CToken* t) { t->m_type = VT_Question; t->m_text = u"Q1"; }, 0, "Q1"},
    {"string", [](CToken* t) { t->SetString(u"a;b"); }, 0x407, "a;b"},
    {"unknown", [](CToken* t) { t->m_number = 4; }, 0, ""},
    {"none", [](CToken* t) { t->m_type = VT_None; t->m_number = 4; }, 0, ""},
    {"kel", [](CToken* t) { t->m_type = VT_Kel; t->m_text = u"k"; }, 0, ""},
    {"compact string-typed array gives empty items",
     [](CToken* t) { t->SetNumberArray({1, 2}); t->m_type = VT_String; }, 0, ";"},
    {"general mixed array",
     [](CToken* t) {
         CToken* s = new CToken();
         s->SetString(u"a");
         CToken* inner = new CToken();
         inner->SetNumberArray({1.5, 2});
         MakeGeneral(t, VT_String, {s, NumberToken(0.25), inner});
         t->m_arrayDepth = 2;
     },
     0x40C, "a;0,25;1,5;2"},
    {"general array with a key gap",
     [](CToken* t) {
         MakeGeneral(t, VT_Number, {NumberToken(1)});
         t->m_items[5] = NumberToken(2);
     },
     0, "1;2"},
    {"unknown locale keeps the point", [](CToken* t) { t->m_type = VT_Number; t->m_number = 2.5; }, 0x12345, "2.5"},
    {"date", [](CToken* t) { t->m_type = VT_Date; t->m_number = 45000.5; }, 0x409, "3/15/2023 12:00:00 PM"},
    {"date at midnight, en-GB", [](CToken* t) { t->m_type = VT_Date; t->m_number = 45000; }, 0x809, "15/03/2023"},
    {"date array", [](CToken* t) { t->SetNumberArray({45000, 45001.25}); t->m_type = VT_Date; }, 0x407,
     "15.03.2023;16.03.2023 06:00:00"},
};

TEST(CTokenTest, ToStringTable) {
    for (const TextCase& c : kTextCases) {
        // A new token for each row, freed at the end of it, so the object of the response row is
        // gone by the count after the loop.
        CToken t;
        c.make(&t);
        EXPECT_EQ(U8(t.ToString(c.lcid)), c.text) << c.name;
    }
    EXPECT_EQ(CountedObject::s_live, 0);
}

TEST(CTokenTest, ToStringDateUsesUserDefaultForLcidZero) {
    CToken t;
    t.m_type = VT_Date;
    t.m_number = 45000.5;
    // Compares two calls and not a fixed text, because the user's default format differs between
    // machines. Zero means that default for dates only; numbers with zero keep the decimal point.
    EXPECT_EQ(t.ToString(0), t.ToString(0x400));
    EXPECT_EQ(CToken::FormatValue(VT_Date, 45000.5, 0), t.ToString(0x400));
    EXPECT_EQ(U8(CToken::FormatValue(VT_Number, 0.5, 0x407)), "0,5");
    EXPECT_EQ(U8(CToken::FormatValue(VT_String, 0.5, 0)), "");
}

TEST(CTokenTest, MinAndMax) {
    // With nothing to count, the minimum stays at 1e77 and the maximum at -1e77, so callers can
    // get these bounds back. The compact form compares NR like a plain number, giving NR and 4,
    // while the element form skips it, giving 4 and 4.
    struct Case {
        const char* name;
        void (*make)(CToken*);
        double min, max;
    } cases[] = {
        {"scalar NR", [](CToken* t) { t->m_type = VT_Number; t->m_number = NR; }, 1e77, -1e77},
        {"scalar NotAsked", [](CToken* t) { t->m_type = VT_Number; t->m_number = NotAsked; }, 1e77, -1e77},
        {"scalar string keeps its number", [](CToken* t) { t->SetString(u"x"); t->m_number = 3; }, 3, 3},
        {"compact keeps markers", [](CToken* t) { t->SetNumberArray({4, NR}); }, NR, 4},
        {"general skips markers", [](CToken* t) { MakeGeneral(t, VT_Number, {NumberToken(4), NumberToken(NR)}); },
         4, 4},
        {"empty", [](CToken* t) { t->SetNumberArray({}); }, 1e77, -1e77},
        {"nested",
         [](CToken* t) {
             CToken* inner = new CToken();
             inner->SetNumberArray({-2, 9});
             MakeGeneral(t, VT_Number, {NumberToken(4), inner});
             t->m_arrayDepth = 2;
         },
         -2, 9},
    };
    for (const auto& c : cases) {
        CToken t;
        c.make(&t);
        EXPECT_EQ(t.GetMin(), c.min) << c.name;
        EXPECT_EQ(t.GetMax(), c.max) << c.name;
    }
}

TEST(CTokenTest, RemoveItems) {
    CToken t;
    t.SetNumberArray({10, 20, 30, 40});
    // The list names the positions that stay, not those that go: 0 and 2 leave 10 and 30. The
    // survivors get new keys from 0 on.
    t.RemoveItems({0, 2});
    ASSERT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.m_items.begin()->first, 0);
    EXPECT_EQ(t.m_items.rbegin()->first, 1);
    EXPECT_EQ(Numbers(t), (std::vector<double>{10, 30}));

    // Positions are ordinals, not keys; out-of-range and repeated positions are harmless.
    MakeGeneral(&t, VT_Number, {NumberToken(1), NumberToken(2), NumberToken(3)});
    // Moves the third element to key 9. The old entry must be erased as well, or two keys would
    // hold the same token and it would be freed twice.
    t.m_items[9] = t.m_items[2];
    t.m_items.erase(2);
    // Position 2 now means the element at key 9. It is listed twice but kept once, and -1 and 7
    // match nothing.
    t.RemoveItems({2, 2, -1, 7});
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetItem(0)->m_number, 3);
    // An empty list keeps nothing, so the array ends up empty.
    t.RemoveItems({});
    EXPECT_EQ(t.GetCount(), 0);
}

// The order of 0..count-1 shuffled; the element form (keys re-numbered from 0)
// and the compact form must agree on it.
std::vector<double> ShuffledOrder(int count, int seed) {
    std::vector<double> v;
    // Each value is its own starting position, so the result can be read directly as the new
    // order.
    for (int i = 0; i < count; ++i) v.push_back(i);
    CToken elements;
    elements.SetNumberArray(v);
    elements.ExpandItems();
    elements.Shuffle(seed);
    std::vector<int> keys;
    for (auto& [k, item] : elements.m_items) keys.push_back(k);
    EXPECT_EQ(keys.size(), static_cast<size_t>(count));
    // The keys must again run from 0 without gaps, because GetItem looks elements up by key and
    // would create one for a missing key.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], static_cast<int>(i));
    CToken compact;
    compact.SetNumberArray(v);
    compact.Shuffle(seed);
    EXPECT_TRUE(compact.m_inVector);
    EXPECT_EQ(Numbers(compact), Numbers(elements));
    return Numbers(elements);
}

TEST(CTokenTest, Shuffle) {
    // One element: nothing changes and the generator is not touched.
    CrtSrand(77);
    // The first draw after seeding with 77. If the shuffle of one element had reseeded the
    // generator or drawn from it, the same draw further down would differ.
    const int expected = CrtRand();
    CrtSrand(77);
    CToken one;
    one.SetNumberArray({5});
    one.Shuffle(3);
    EXPECT_EQ(CrtRand(), expected);
    EXPECT_EQ(Numbers(one), (std::vector<double>{5}));

    // Same seed, same order; the order is a permutation.
    std::vector<double> a = ShuffledOrder(4, 1000), b = ShuffledOrder(4, 1000);
    EXPECT_EQ(a, b);
    std::vector<double> sorted = a;
    // Sorted, the result must be 0 to 3 again, which shows that no element was lost or doubled.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<double>{0, 1, 2, 3}));

    // Golden orders of the legacy generator with its seed and warm-up rules.
    EXPECT_EQ(ShuffledOrder(5, 0), (std::vector<double>{2, 0, 3, 4, 1}));
    EXPECT_EQ(ShuffledOrder(6, 12345), (std::vector<double>{0, 3, 2, 4, 1, 5}));
    EXPECT_EQ(ShuffledOrder(4, -7), (std::vector<double>{1, 2, 3, 0}));
    // The largest int as the seed, next to zero and a negative one above: each must give a fixed
    // order.
    EXPECT_EQ(ShuffledOrder(4, 2147483647), (std::vector<double>{1, 2, 0, 3}));

    // No element: the generator is still reseeded and drawn from.
    CToken empty;
    empty.SetNumberArray({});
    empty.Shuffle(0);
    // Drawn before the reseeding below, since all calls share one generator state. The empty
    // shuffle with seed 0 must leave that state where seeding with 23 and four draws leave it.
    const int afterEmpty = CrtRand();
    CrtSrand(23);
    for (int i = 0; i < 1 + 3; ++i) CrtRand();
    EXPECT_EQ(afterEmpty, CrtRand());
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(CTokenTest, MapIndices) {
    const std::vector<int> table{100, 200, 300};
    CToken t;
    t.SetNumberArray({0, 4, -1, 2.7, 1, 3.99});
    t.m_type = VT_Date; // compact arrays map without a type test
    // Values are cut to whole numbers and count from 1 in the table: 2.7 becomes 2 and gives 200,
    // 3.99 becomes 3 and gives 300. Those outside 1 to 3, here 0, 4 and -1, stay as they are.
    t.MapIndices(table);
    EXPECT_EQ(Numbers(t), (std::vector<double>{0, 4, -1, 200, 100, 300}));

    CToken s;
    s.SetString(u"x");
    // A valid index on purpose: only the string type keeps it from becoming 200.
    s.m_number = 2;
    s.MapIndices(table);
    EXPECT_EQ(s.m_number, 2);

    CToken g;
    CToken* str = new CToken();
    str->SetString(u"y");
    str->m_number = 1;
    // In the element form each element's own type decides, so the string keeps its 1 although the
    // array is one of numbers. 1e12 does not fit an int, so the range has to be tested on the
    // double before any conversion.
    MakeGeneral(&g, VT_Number, {NumberToken(3), str, NumberToken(1e12)});
    g.MapIndices(table);
    EXPECT_EQ(Numbers(g), (std::vector<double>{300, 1, 1e12}));
}

TEST(CTokenTest, CopyValue) {
    ASSERT_EQ(CountedObject::s_live, 0);
    {
        CToken responses;
        CObArray objects;
        for (int i = 0; i < 2; ++i) objects.Add(new CountedObject(i));
        responses.SetObjectArray(objects);
        // Gives the elements a text only so that the check on the clones can show it is not
        // copied.
        for (auto& [k, item] : responses.m_items) item->m_text = u"r";

        CToken plain;
        // Without a cloning function the elements are copied but their objects are not, so the
        // count stays at 2.
        plain.CopyValue(responses);
        ASSERT_EQ(plain.GetCount(), 2);
        for (auto& [k, item] : plain.m_items) EXPECT_EQ(item->m_object, nullptr);
        EXPECT_EQ(CountedObject::s_live, 2);

        CToken cloned;
        // Each object is cloned, never shared, because both tokens free their own.
        cloned.CopyValueWith(responses, CloneCounted);
        EXPECT_EQ(CountedObject::s_live, 4);
        ASSERT_EQ(cloned.GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            CObject* o = cloned.GetItem(i)->m_object;
            ASSERT_NE(o, nullptr);
            EXPECT_NE(o, responses.GetItem(i)->m_object);
            EXPECT_EQ(static_cast<CountedObject*>(o)->m_id, i);
            EXPECT_TRUE(cloned.GetItem(i)->m_text.IsEmpty());
        }

        // Scalars: numbers and dates keep the number, strings the text, nothing else.
        CToken q;
        q.m_type = VT_Question;
        q.m_text = u"Q";
        q.m_number = 3;
        CToken out;
        // An old object that the copy must free, even though the source has none to put in its
        // place.
        out.m_object = new CountedObject(7);
        out.CopyValue(q);
        EXPECT_EQ(out.m_type, VT_Question);
        EXPECT_TRUE(out.m_text.IsEmpty());
        EXPECT_EQ(out.m_number, 0);
        EXPECT_EQ(out.m_object, nullptr);

        // The source may be the token itself or one of its own elements.
        CToken self;
        self.SetStringArrayFromList(u"a|b");
        self.CopyValue(self);
        EXPECT_EQ(U8(self.ToString(0)), "a;b");
        // The source is freed along with the array it belongs to, so its value has to be taken out
        // first. Afterwards self is a plain string.
        self.CopyValue(*self.GetItem(1));
        EXPECT_EQ(self.m_arrayDepth, 0);
        EXPECT_EQ(U8(self.ToString(0)), "b");
        CToken nested;
        CToken* inner = new CToken();
        inner->SetNumberArray({1, 2});
        MakeGeneral(&nested, VT_Number, {inner});
        nested.m_arrayDepth = 2;
        // inner is owned by nested and does not outlive this call, so only nested may be read
        // after it.
        nested.CopyValue(*inner);
        EXPECT_EQ(U8(nested.ToString(0)), "1;2");
        CToken scalar;
        scalar.SetString(u"keep");
        scalar.CopyValue(scalar);
        EXPECT_EQ(U8(scalar.ToString(0)), "keep");
        scalar.m_type = VT_Question;
        scalar.CopyValue(scalar); // a question's text is not a copied value
        EXPECT_TRUE(scalar.m_text.IsEmpty());
        CToken holder;
        holder.SetStringArrayFromList(u"x|yy");
        holder.m_object = new CountedObject(8);
        holder.CopyValue(*holder.GetItem(1)); // an element of the token itself, scalar
        EXPECT_EQ(U8(holder.ToString(0)), "yy");
        EXPECT_TRUE(holder.m_items.empty());
        EXPECT_EQ(holder.m_object, nullptr);
        // The two objects cloned holds are freed and one new clone is made from the first. With
        // the two in responses that makes 3.
        cloned.CopyValueWith(*cloned.GetItem(0), CloneCounted);
        EXPECT_EQ(CountedObject::s_live, 3);
        ASSERT_NE(cloned.m_object, nullptr);
    }
    EXPECT_EQ(CountedObject::s_live, 0);
}

TEST(CTokenTest, DeleteTokensAndContainment) {
    // The null entry checks that empty places in a token list are skipped.
    std::vector<CToken*> v{new CToken(), nullptr, new CToken()};
    DeleteTokens(&v);
    EXPECT_TRUE(v.empty());

    std::vector<CToken*> all, keep;
    for (int i = 0; i < 40; ++i) all.push_back(new CToken());
    for (int i = 0; i < 40; i += 3) keep.push_back(all[static_cast<size_t>(i)]);
    // Frees the 26 tokens that are not in keep and empties all. The 14 kept ones, every third from
    // 0 to 39, still belong to the caller.
    DeleteTokensExcept(&all, &keep);
    EXPECT_TRUE(all.empty());
    DeleteTokens(&keep); // each kept token is freed exactly once (ASan checks)

    // Compiled code, whose tokens know their index: a dropped token whose index is
    // stale (it names a place the code gives another token) is still freed.
    for (int i = 0; i < 40; ++i) all.push_back(new CToken());
    for (int i = 0; i < 40; i += 3) {
        // Each kept token records its place in keep, which lets a lookup go by index without
        // searching the list.
        all[static_cast<size_t>(i)]->m_index = static_cast<int>(keep.size());
        keep.push_back(all[static_cast<size_t>(i)]);
    }
    // Place 0 of keep holds another token, so an index alone proves nothing: the token found there
    // has to be compared as well.
    all[1]->m_index = 0;
    // One past the last place of keep, so the index also needs a bounds check before it is used.
    all[2]->m_index = static_cast<int>(keep.size());
    all.push_back(nullptr);
    DeleteTokensExcept(&all, &keep);
    EXPECT_TRUE(all.empty());
    DeleteTokens(&keep);

    // Repeats do not matter, so 1, 1, 2 is contained in 2, 1. The empty set is contained in
    // everything, and -0.0 matches 0.0 because they compare equal.
    struct Case {
        std::vector<double> a, b;
        bool contained;
    } cases[] = {
        {{}, {1}, true},          {{}, {}, true},       {{1}, {}, false},
        {{1, 1, 2}, {2, 1}, true}, {{3}, {1, 2}, false}, {{-0.0}, {0.0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(AllContainedIn(c.a, c.b), c.contained);
    std::vector<double> big, bigger;
    // bigger starts with 99 down to 0 and then gets all of big, so it is unsorted and has repeats,
    // and the answer must not depend on the order.
    for (int i = 0; i < 100; ++i) big.push_back(i * 0.5), bigger.push_back(99 - i);
    for (int i = 0; i < 100; ++i) bigger.push_back(i * 0.5);
    EXPECT_TRUE(AllContainedIn(big, bigger));
    // A single value that is missing from bigger has to turn the answer to false.
    big.push_back(1000);
    EXPECT_FALSE(AllContainedIn(big, bigger));
}

} // namespace
