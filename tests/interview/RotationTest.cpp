// Rotation of questions and response options: the exact orders the legacy
// runtime's generator gives for the interview number and key, the circular
// shift, the reversal, fixed and anchored options, and the display order of
// loops that show answered options first.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "platform/CrtRand.h"
#include "survey/CModalite.h"
#include "survey/CReponse.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/support/U8.h"

namespace {

// Turns the unsigned entries into signed ones so that they compare with plain lists of int.
std::vector<int> Order(const CDWordArray& a) {
    std::vector<int> v;
    for (DWORD x : a) v.push_back(static_cast<int32_t>(x));
    return v;
}

// The order before any rotation, 0 to n - 1, so that after it each entry tells which index moved
// to that place.
CDWordArray Range(int n) {
    CDWordArray a;
    for (int i = 0; i < n; ++i) a.Add(static_cast<DWORD>(i));
    return a;
}

// A key of -1 stands for "none" and gives way to the alternative key; other negative keys are used
// as they are. In the expected order, the entry at place i is the index that was moved there.
struct OrderCase {
    const char* label;
    int32_t seed;
    int16_t type;
    int key, alternativeKey, count;
    std::vector<int> order;
};

// Random draws follow the legacy generator seeded with |seed| + key.
const OrderCase kOrders[] = {
    {"random, key 0", 1, 1, 0, 99, 10, {5, 1, 8, 6, 3, 2, 9, 7, 4, 0}},
    {"random, key 42", 1, 1, 42, 99, 10, {3, 0, 7, 8, 5, 2, 1, 9, 6, 4}},
    {"random, key -1 takes the alternative key", 1, 1, -1, 5, 10, {2, 9, 4, 1, 0, 8, 5, 6, 7, 3}},
    {"random, a negative number counts by its absolute value", -1, 1, 1234, 0, 10, {3, 9, 0, 1, 5, 6, 7, 4, 2, 8}},
    {"random, the lowest number wraps as 32-bit arithmetic", INT_MIN, 1, 3, 0, 5, {1, 2, 0, 3, 4}},
    {"random over one index keeps it", 1, 1, 5, 0, 1, {0}},
    {"circular, shifted by number and key", 1, 2, 1, 0, 4, {2, 3, 0, 1}},
    {"circular, a negative key never gives a negative place", 1, 2, -8, 0, 3, {2, 0, 1}},
    {"circular, the lowest number is taken whole", INT_MIN, 2, 0, 0, 3, {2, 0, 1}},
    {"circular over nothing stays empty", 1, 2, 0, 0, 0, {}},
    {"reversal when the second draw is high", 1, 3, 0, 0, 4, {3, 2, 1, 0}},
    {"no reversal when it is low", 1, 3, 2, 0, 4, {0, 1, 2, 3}},
    {"sorting is not an order of indexes", 1, 4, 0, 0, 3, {0, 1, 2}},
    {"other types leave the order", 1, 9, 0, 0, 3, {0, 1, 2}},
};

class RotationOrders : public ::testing::TestWithParam<OrderCase> {};

// Random, number 1 and key 0: the first draw is dropped and the second, 18467, takes place 18467 /
// 32767 * 10 = 5.6, so index 5. The next, 6334, picks among the nine left: 1.7, so index 1.
// Circular puts (|number| + key + i) modulo count at place i: number 1 and key 1 over 4 start at
// 2, and a key of -8 over 3 gives -7, which wraps to 2.
TEST_P(RotationOrders, MatchTheLegacyRuntime) {
    const OrderCase& c = GetParam();
    CMasqueSaisie saisie;
    // Set by hand because no interview is started here; a start would set it to 1.
    saisie.m_nSeed = c.seed;
    CDWordArray indexes = Range(c.count);
    saisie.RotateOrder(c.type, c.key, c.alternativeKey, indexes);
    EXPECT_EQ(Order(indexes), c.order) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Interview, RotationOrders, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Rotation, RandomDrawsOnceBeforeAndOncePerIndex) {
    CMasqueSaisie saisie;
    saisie.m_nSeed = 1;
    // Even an empty list seeds the generator and drops a draw, so the next number read is the
    // second of seed 6.
    CDWordArray none;
    saisie.RotateOrder(CMasqueSaisie::RotationRandom, 5, 0, none); // seeded 6, one draw dropped
    EXPECT_EQ(CrtRand(), 6673);
    CDWordArray one;
    one.Add(42);
    saisie.RotateOrder(CMasqueSaisie::RotationRandom, 5, 0, one);
    // The call seeds again with 6, drops one draw and uses one for the single index, which leaves
    // the third. Skipping the draw for a list of one would shift what later readers of the
    // generator get.
    EXPECT_EQ(CrtRand(), 30119);
    EXPECT_EQ(Order(one), std::vector<int>{42});
}

TEST(Rotation, LongListsDrawTheSameOrderAsShortOnes) {
    // The draw over 50,000 indexes is a permutation, and its first places are
    // those the plain remove-from-the-list draw gives.
    CMasqueSaisie saisie;
    saisie.m_nSeed = 1;
    constexpr int kCount = 50000;
    // Long enough that removing each drawn index from a list one by one would be slow, which is
    // why the plain method below stops after 200 places.
    CDWordArray indexes = Range(kCount);
    saisie.RotateOrder(CMasqueSaisie::RotationRandom, 0, 0, indexes);
    // Replays the same draws: number 1 plus key 0 as the seed, then one draw dropped.
    CrtSrand(1);
    CrtRand();
    std::vector<int> left = Order(Range(kCount)), expected;
    for (int i = 0; i < 200; ++i) {
        int j = static_cast<int>(CrtRand() / 32767.0 * int(left.size()));
        // The highest draw, 32767, gives exactly the size of the list, one past its end, so it is
        // pulled back to the last place.
        if (j >= int(left.size())) j = int(left.size()) - 1;
        expected.push_back(left[size_t(j)]);
        left.erase(left.begin() + j);
    }
    std::vector<int> got = Order(indexes);
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 200), expected);
    // Marks each index that turns up. A count of 50,000 marks means that none is missing.
    std::vector<bool> seen(kCount, false);
    for (int x : got) seen[size_t(x)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kCount);
}

// Behaviour 0 rotates, 1 keeps its place and 2 (kAnchored) follows the option it was listed after.
struct OptionSpec {
    int id;
    int16_t behaviour;
    const char16_t* caption;
};

struct ModalityCase {
    const char* label;
    int16_t rotationType;
    // With -1 the question's ID serves as the key.
    int rotationKey;
    int questionId;
    std::vector<OptionSpec> options;
    std::vector<int> ids; // the IDs in their new order
};

constexpr int16_t kAnchored = 2;

// In the row of fixed and anchored options, 10 and 13 rotate. Number 1 plus ID 0 shifts them by
// one, so 13 leads, with its followers 14 and 15, then 10 with 11. Option 12 stays in the third
// place and the others flow around it: 13, 14, 12, 15, 10, 11.
const ModalityCase kModalities[] = {
    {"no rotation", 0, -1, 0, {{1, 0, u""}, {2, 0, u""}}, {1, 2}},
    {"all rotating, circular by the question ID", 2, -1, 0, {{1, 0, u""}, {2, 0, u""}, {3, 0, u""}}, {2, 3, 1}},
    {"the key before the ID", 2, 1, 0, {{1, 0, u""}, {2, 0, u""}, {3, 0, u""}}, {3, 1, 2}},
    {"fixed options keep their places, anchored ones follow theirs",
     2,
     -1,
     0,
     {{10, 0, u""}, {11, kAnchored, u""}, {12, 1, u""}, {13, 0, u""}, {14, kAnchored, u""}, {15, kAnchored, u""}},
     {13, 14, 12, 15, 10, 11}},
    {"anchored options before any rotating one lead",
     2,
     -1,
     0,
     {{20, kAnchored, u""}, {21, 1, u""}, {22, kAnchored, u""}, {23, 0, u""}, {24, 0, u""}},
     {20, 21, 22, 24, 23}},
    {"nothing rotates: nothing moves", 1, -1, 0, {{1, 1, u""}, {2, kAnchored, u""}, {3, 1, u""}}, {1, 2, 3}},
    {"random over the rotating places",
     1,
     -1,
     5,
     {{0, 0, u""}, {1, 0, u""}, {2, 0, u""}, {3, 0, u""}, {4, 0, u""}, {5, 0, u""}, {6, 0, u""}, {7, 0, u""},
      {8, 0, u""}, {9, 0, u""}},
     {2, 9, 4, 1, 0, 8, 5, 6, 7, 3}},
    {"sorted by caption around a fixed option",
     4,
     -1,
     0,
     {{1, 0, u"pear"}, {2, 1, u"zzz"}, {3, 0, u"Apple"}, {4, kAnchored, u"after apple"}, {5, 0, u"fig"}},
     {3, 2, 4, 5, 1}},
};

class ModalityRotations : public ::testing::TestWithParam<ModalityCase> {};

TEST_P(ModalityRotations, PlaceEveryOption) {
    const ModalityCase& c = GetParam();
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    CQuestion& q = b.Question(c.questionId, 1);
    q.RotationType = c.rotationType;
    q.RotationKey = c.rotationKey;
    CObArray options;
    for (const OptionSpec& o : c.options) options.Add(&b.Option(q, o.id, o.behaviour, o.caption));
    // The rotation reorders the array it is given, so the first order is kept to check the
    // positions against.
    CObArray given;
    given.Copy(options);
    CMasqueSaisie saisie(&survey);
    saisie.m_nSeed = 1;
    CDWordArray positions;
    saisie.RotateModalities(&q, options, positions);
    std::vector<int> ids;
    for (CObject* o : options) ids.push_back(static_cast<CModalite*>(o)->ID);
    EXPECT_EQ(ids, c.ids) << c.label;
    ASSERT_EQ(positions.GetSize(), options.GetSize());
    // Each position names the place an option had before: the option now at place i must be the
    // one that stood at positions[i].
    for (int i = 0; i < positions.GetSize(); ++i)
        EXPECT_EQ(given[static_cast<int>(positions[i])], options[i]) << c.label << " place " << i;
}

INSTANTIATE_TEST_SUITE_P(Interview, ModalityRotations, ::testing::ValuesIn(kModalities),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Rotation, ChaptersRotateTheirChildrenInTheTree) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    CQuestion& chapter = b.Chapter(5, 1);
    // The chapter's ID 5 is the key, so its ten children take the same order as the random case
    // with key 5 above: 2, 9, 4 and so on, plus 100.
    chapter.RotationType = CMasqueSaisie::RotationRandom;
    for (int i = 0; i < 10; ++i) b.Question(100 + i, 2);
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    std::vector<int> ids;
    // Starts at 1 because record 0 is the chapter itself.
    for (int r = 1; r < saisie.GetResponseCount(); ++r) ids.push_back(saisie.GetQuestionOfResponse(r)->ID);
    EXPECT_EQ(ids, (std::vector<int>{102, 109, 104, 101, 100, 108, 105, 106, 107, 103}));
}

TEST(Rotation, ModalityLoopsTakeTheirCodesInRotatedOrder) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Chapter(1, 1);
    CQuestion& loop = b.Loop(6, 2, CMasqueSaisie::LoopModality, 4);
    loop.RotationType = CMasqueSaisie::RotationCircular; // 1 + 6 + i: from the fourth
    // (1 + 6) modulo 4 is 3, so the iterations take the options from index 3: codes 4, 1, 2, 3.
    for (int id = 1; id <= 4; ++id) b.Option(loop, id);
    // The same loop below a question builds unrotated.
    b.Question(2, 1);
    CQuestion& inner = b.Loop(7, 2, CMasqueSaisie::LoopModality, 2);
    inner.RotationType = CMasqueSaisie::RotationCircular;
    b.Option(inner, 1);
    b.Option(inner, 2);
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    EXPECT_EQ(TreeText(saisie), "1^-1+4 s2, 6^0+0 s2 v4, 6^0+0 s2 v1, 6^0+0 s2 v2, 6^0+0 s2 v3, "
                                "2^-1+2, 7^5+0 s2 v1, 7^5+0 s2 v2");
}

TEST(Rotation, ARotatedLoopMetAgainGetsTheSameOrder) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Loop(1, 1, CMasqueSaisie::LoopCounter, 3);
    CQuestion& loop = b.Loop(9, 2, CMasqueSaisie::LoopModality, 3);
    loop.RotationType = CMasqueSaisie::RotationRandom;
    for (int id = 1; id <= 3; ++id) b.Option(loop, id);
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    // One string for each outer iteration. Such an iteration takes four records, itself and three
    // inner ones, so the parents are records 0, 4 and 8, and dividing by 4 gives the slot.
    std::vector<std::string> orders(3);
    for (int r = 0; r < saisie.GetResponseCount(); ++r)
        if (saisie.GetQuestionOfResponse(r)->ID == 9)
            orders[size_t(saisie.GetResponseAt(r)->Parent / 4)] += U8(saisie.GetResponseAt(r)->Value);
    // Seeded with 1 + 9 every time.
    CObArray options;
    // Works on a copy of the list, so the loop's own options keep their order.
    for (CObject* o : loop.Modalities) options.Add(o);
    CDWordArray positions;
    // Comes after the start, which sets the number to 1; with the number 0 of a new session the
    // seed would differ from the one the tree was built with.
    saisie.RotateModalities(&loop, options, positions);
    std::string expected;
    for (CObject* o : options) expected += std::to_string(static_cast<CModalite*>(o)->ID);
    EXPECT_EQ(orders[0], expected);
    EXPECT_EQ(orders[1], expected);
    EXPECT_EQ(orders[2], expected);
}

TEST(Rotation, LoopsOfType2And3ShowAnsweredOptionsFirst) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    CQuestion& loop = b.Loop(1, 1, CMasqueSaisie::LoopLinkedIterations, 4);
    loop.RotationType = CMasqueSaisie::RotationCircular; // not used for these loops
    for (int id : {10, 20, 30, 40}) b.Option(loop, int(id));
    CMasqueSaisie saisie(&survey);
    saisie.m_nSeed = 1;
    // The value of a record is the ID of an option, and the order of the records decides the
    // display: 30 gives index 2 and 10 gives index 0. The unknown 99, the repeated 30 and the
    // unanswered 20 add nothing, and the options left follow in survey order, 1 and 3.
    AddRecord(saisie, 0, -1, 0, 2, u"30");
    AddRecord(saisie, 0, -1, 0, 3, u"99"); // no such option
    AddRecord(saisie, 0, -1, 0, 2, u"10");
    AddRecord(saisie, 0, -1, 0, 4, u"30"); // an option already placed
    AddRecord(saisie, 0, -1, 0, 0, u"20"); // not answered
    CObArray options;
    for (CObject* o : loop.Modalities) options.Add(o);
    CDWordArray positions;
    // Starts at a value that no count can have, so a call that failed to set it would show.
    int answeredFirst = -1;
    saisie.GetDisplayOrder(&loop, 1, options, positions, &answeredFirst);
    // Counts the options placed for an answer, not the answered records, of which there are four.
    EXPECT_EQ(answeredFirst, 2);
    EXPECT_EQ(Order(positions), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(static_cast<CModalite*>(options[0])->ID, 30);
    EXPECT_EQ(static_cast<CModalite*>(options[3])->ID, 40);

    // Any other question takes its rotation, and every option counts.
    CQuestion& closed = b.Question(2, 1);
    closed.RotationType = CMasqueSaisie::RotationCircular;
    CObArray others;
    others.Add(&b.Option(closed, 1));
    others.Add(&b.Option(closed, 2));
    // The positions still hold four entries from the call before. The result must replace them,
    // not add to them.
    saisie.GetDisplayOrder(&closed, 0, others, positions, &answeredFirst);
    EXPECT_EQ(Order(positions), (std::vector<int>{1, 0})); // 1 + 2 + i
    EXPECT_EQ(answeredFirst, 2);
}

} // namespace
