// Searches in the response tree: by direction, in the current loop context,
// in given iterations, up the loop iterations, the answered codes, and trees
// damaged the way a file can damage them.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "platform/CInvalidArgException.h"
#include "survey/CReponse.h"
#include "tests/interview/InterviewTestSupport.h"

namespace {

// The elements are unsigned, so the cast through int32_t brings back negative numbers as they were
// put in.
std::vector<int> Values(const CDWordArray& a) {
    std::vector<int> v;
    for (DWORD x : a) v.push_back(static_cast<int32_t>(x));
    return v;
}

CDWordArray Array(std::initializer_list<int> values) {
    CDWordArray a;
    for (int v : values) a.Add(static_cast<DWORD>(v));
    return a;
}

// Q1; loop 2 over options 10 and 20 holding Q3 and counter loop 4 (two
// iterations, holding Q5); Q6.
class SearchTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The second argument of Question and Loop is the nesting level: question 3 at level 2
        // falls inside loop 2, and question 5 at level 3 inside loop 4. The order of the calls
        // therefore shapes the tree.
        SurveyBuilder b(m_survey);
        b.Question(1, 1);
        CQuestion& loop = b.Loop(2, 1, CMasqueSaisie::LoopModality, 2);
        b.Option(loop, 10);
        b.Option(loop, 20);
        b.Question(3, 2);
        b.Loop(4, 2, CMasqueSaisie::LoopCounter, 2);
        b.Question(5, 3);
        b.Question(6, 1);
        // The records exist only from here on, so the values below must be set afterwards.
        ASSERT_TRUE(m_saisie.StartInterview());
        // The counter iterations' codes, as the interview would answer them.
        for (int r : {3, 9}) m_saisie.GetResponseAt(r)->Value = u"1";
        for (int r : {5, 11}) m_saisie.GetResponseAt(r)->Value = u"2";
    }

    // Takes the position in the survey, not the ID: Q(4) is question 5.
    const CQuestion* Q(int index) const { return m_survey.Questions[size_t(index)]; }

    CQuestionnaire m_survey;
    // Holds a pointer to m_survey, which is declared first and so is destroyed after the
    // interview.
    CMasqueSaisie m_saisie{&m_survey};
};

// Each entry reads ID^parent+descendants, and its place in the list, from 0, is the record number
// used by all tests of this fixture. Thus 2^-1+5 at place 1 is a top-level iteration whose subtree
// is records 2 to 6. There are 14 records.
TEST_F(SearchTree, HasTheExpectedShape) {
    EXPECT_EQ(TreeText(m_saisie), "1^-1+0, 2^-1+5 s2 v10, 3^1+0, 4^1+1 v1 hidden, 5^3+0, 4^1+1 s3 v2, 5^5+0, "
                                  "2^-1+5 s2 v20, 3^7+0, 4^7+1 v1 hidden, 5^9+0, 4^7+1 s3 v2, 5^11+0, 6^-1+0");
}

struct FindCase {
    const char* label;
    int16_t direction;
    int start, questionId;
    int result; // INT_MIN: raises
};

// INT_MIN marks a raise because -1 is already a genuine result, nothing found.
constexpr int kRaises = INT_MIN;

// The start itself is examined: backward from 11 skips the loop record 11 and finds question 5 at
// 10. The bounds differ by direction. With 14 records a forward search accepts 14 and finds
// nothing, while a backward search raises there. An unknown direction gives -1 before any range
// check, even with start 99.
const FindCase kFinds[] = {
    {"backward from the end", CMasqueSaisie::SearchBackward, -1, 5, 12},
    {"backward from a start", CMasqueSaisie::SearchBackward, 11, 5, 10},
    {"backward from 0 looks at the first record only", CMasqueSaisie::SearchBackward, 0, 1, 0},
    {"backward from 0 finds nothing later", CMasqueSaisie::SearchBackward, 0, 3, -1},
    {"backward below -1 starts at 0", CMasqueSaisie::SearchBackward, -5, 1, 0},
    {"backward from the count raises", CMasqueSaisie::SearchBackward, 14, 1, kRaises},
    {"forward from the first", CMasqueSaisie::SearchForward, -1, 3, 2},
    {"forward from a start", CMasqueSaisie::SearchForward, 3, 3, 8},
    {"forward past the last of the ID", CMasqueSaisie::SearchForward, 13, 3, -1},
    {"forward from the count finds nothing left", CMasqueSaisie::SearchForward, 14, 6, -1},
    {"forward past the count raises", CMasqueSaisie::SearchForward, 15, 6, kRaises},
    {"from the first whatever the start", CMasqueSaisie::SearchFromFirst, 13, 3, 2},
    {"from the first with the count as start", CMasqueSaisie::SearchFromFirst, 14, 3, 2},
    {"from the first past the count raises", CMasqueSaisie::SearchFromFirst, 15, 3, kRaises},
    {"an unknown ID", CMasqueSaisie::SearchFromFirst, 0, 77, -1},
    {"any other direction", 3, 99, 1, -1},
};

TEST_F(SearchTree, FindResponseByDirection) {
    for (const FindCase& c : kFinds) {
        if (c.result == kRaises)
            EXPECT_THROW(m_saisie.FindResponse(c.direction, c.start, c.questionId), CInvalidArgException) << c.label;
        else
            EXPECT_EQ(m_saisie.FindResponse(c.direction, c.start, c.questionId), c.result) << c.label;
    }
}

TEST(Search, AnEmptyTreeFindsNothingWithoutRaising) {
    CQuestionnaire survey;
    SurveyBuilder(survey).Question(1, 1);
    // The interview is never started, so the survey has a question but the tree has no records.
    CMasqueSaisie saisie(&survey);
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchBackward, -1, 1), -1);
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchBackward, -3, 1), -1);
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchForward, 0, 1), -1);
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchForward, -1, 1), -1);
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchFromFirst, 0, 1), -1);
    // With a count of 0, start 0 is still allowed as the end, and 1 is the first start that
    // raises.
    EXPECT_THROW(saisie.FindResponse(CMasqueSaisie::SearchForward, 1, 1), CInvalidArgException);
    EXPECT_EQ(saisie.FindResponseInContext(survey.Questions[0], 0, true), -1);
    CDWordArray codes;
    EXPECT_FALSE(saisie.GetLoopIterations(-1, codes));
    EXPECT_EQ(saisie.FindResponseInIterations(0, codes, codes), -1);
}

struct ContextCase {
    const char* label;
    int question; // index
    int context;
    // When the context does not settle the iterations of all loops around the question, strict
    // gives -1 and otherwise the first record is taken.
    bool strict;
    int result;
};

// Question index 4 is question 5, which needs an iteration of loops 2 and 4. Context 2 lies in
// option 10 but in no iteration of loop 4, so it is not confined. For question 3, context 10 leads
// up to the shared iteration 7 and from there to record 8. Having no context at all is not a
// failure, even when strict.
const ContextCase kContexts[] = {
    {"inside the same iterations", 4, 6, true, 6},
    {"a context outside the question's inner loop is not confined", 4, 2, false, 4},
    {"strict: not confined gives none", 4, 2, true, -1},
    {"from a deeper context up to the shared loop", 2, 10, true, 8},
    {"a question in no loop is found anywhere", 0, 12, true, 0},
    {"no context", 4, -1, true, 4},
    {"a loop finds its own iteration", 3, 12, true, 11},
    {"a context outside the tree is not confined", 4, 99, false, 4},
    {"strict, outside the tree", 4, 99, true, -1},
};

TEST_F(SearchTree, FindResponseInContext) {
    for (const ContextCase& c : kContexts)
        EXPECT_EQ(m_saisie.FindResponseInContext(Q(c.question), c.context, c.strict), c.result) << c.label;
    // The question is matched against the survey, so one that belongs to none gives -1, as a null
    // pointer does.
    CQuestion stranger; // a question of no survey
    stranger.ID = 77;
    EXPECT_EQ(m_saisie.FindResponseInContext(&stranger, 6, false), -1);
    EXPECT_EQ(m_saisie.FindResponseInContext(nullptr, 6, false), -1);
}

TEST_F(SearchTree, FindResponseInIterations) {
    // Loops innermost first: counter loop 4 (index 3), then loop 2 (index 1).
    EXPECT_EQ(m_saisie.FindResponseInIterations(4, Array({2, 20}), Array({3, 1})), 12);
    // The two arrays run in parallel, a code and the index of its loop. Record 4 lies under record
    // 3 with value 1, which lies under record 1 with value 10, so both pairs match.
    EXPECT_EQ(m_saisie.FindResponseInIterations(4, Array({1, 10}), Array({3, 1})), 4);
    EXPECT_EQ(m_saisie.FindResponseInIterations(2, Array({20}), Array({1})), 8);
    EXPECT_EQ(m_saisie.FindResponseInIterations(4, Array({1, 30}), Array({3, 1})), -1);
    // The counter has two iterations, so code 3 matches no record.
    EXPECT_EQ(m_saisie.FindResponseInIterations(4, Array({3, 10}), Array({3, 1})), -1);
    EXPECT_EQ(m_saisie.FindResponseInIterations(4, Array({1}), Array({3, 1})), -1); // sizes differ
    // Without any loop to satisfy, the first record of the question is taken.
    EXPECT_EQ(m_saisie.FindResponseInIterations(4, Array({}), Array({})), 4);
    EXPECT_EQ(m_saisie.FindResponseInIterations(5, Array({20}), Array({1})), -1); // Q6 is not inside
}

TEST_F(SearchTree, LoopIterationsAboveARecord) {
    // The stale 99 shows that the output is emptied before it is filled.
    CDWordArray out = Array({99});
    // The walk goes from the record to its parents, innermost first: 12 lies under 11, and 11
    // under 7.
    EXPECT_TRUE(m_saisie.GetLoopIterations(12, out));
    EXPECT_EQ(Values(out), (std::vector<int>{11, 7}));
    // This call includes the record it starts from when that is a loop iteration, whereas
    // GetLoopIterations starts at the parent and gives only 7 for record 11.
    EXPECT_TRUE(m_saisie.CollectLoopIterations(11, out));
    EXPECT_EQ(Values(out), (std::vector<int>{11, 7}));
    EXPECT_TRUE(m_saisie.GetLoopIterations(11, out));
    EXPECT_EQ(Values(out), (std::vector<int>{7}));
    EXPECT_FALSE(m_saisie.GetLoopIterations(7, out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(m_saisie.CollectLoopIterations(0, out));
    // Here -1 stands for no record and gives an empty result; -2 is an invalid position and
    // raises.
    EXPECT_FALSE(m_saisie.CollectLoopIterations(-1, out));
    EXPECT_THROW(m_saisie.GetLoopIterations(14, out), CInvalidArgException);
    EXPECT_THROW(m_saisie.CollectLoopIterations(-2, out), CInvalidArgException);
}

TEST_F(SearchTree, QuestionOfResponse) {
    EXPECT_EQ(m_saisie.GetQuestionOfResponse(0), Q(0));
    EXPECT_EQ(m_saisie.GetQuestionOfResponse(13), Q(5));
    EXPECT_EQ(m_saisie.GetQuestionOfResponse(-1), nullptr);
    // A position outside the tree gives a null pointer, where GetLoopIterations raises.
    EXPECT_EQ(m_saisie.GetQuestionOfResponse(14), nullptr);
}

TEST(Search, AnsweredCodesOfTheSameQuestionAndParent) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Chapter(1, 1);
    b.Loop(2, 2, CMasqueSaisie::LoopLinkedIterations, 1);
    CMasqueSaisie saisie(&survey);
    // The count of 9 reaches record 9 as well, so that record is kept out of the first result by
    // its parent of -1 and not by its position.
    AddRecord(saisie, 0, -1, 9);
    const int first = AddRecord(saisie, 1, 0, 0, 2, u"5");
    AddRecord(saisie, 1, 0, 0, 2, u"x");      // no integer
    AddRecord(saisie, 1, 0, 0, 2, u"-2");     // the no-code marker
    AddRecord(saisie, 1, 0, 0, 6, u"7");
    AddRecord(saisie, 1, 0, 0, 7, u"8");      // not an answer
    AddRecord(saisie, 1, 0, 0, 1, u"1");      // not an answer
    AddRecord(saisie, 1, 0, 0, 3, u"9", 2);   // refers to another record
    AddRecord(saisie, 0, 0, 0, 2, u"4");      // another question
    AddRecord(saisie, 1, -1, 0, 2, u"6");     // another parent, outside the chapter
    CDWordArray codes = Array({42});
    // States 2 and 6 count as answers, which leaves 5 and 7; the 42 put in beforehand is gone.
    saisie.GetAnsweredCodes(first, codes);
    EXPECT_EQ(Values(codes), (std::vector<int>{5, 7}));
    // Asked from record 9, the siblings are the top-level records of the same question, and that
    // is record 9 alone.
    saisie.GetAnsweredCodes(9, codes);
    EXPECT_EQ(Values(codes), (std::vector<int>{6}));
    EXPECT_THROW(saisie.GetAnsweredCodes(10, codes), CInvalidArgException);
}

TEST(Search, DamagedTreesAreWalkedSafely) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Loop(1, 1, CMasqueSaisie::LoopCounter, 1);
    b.Question(2, 2);
    CMasqueSaisie saisie(&survey);
    AddRecord(saisie, 0, 1, 1000, 2, u"1"); // 0: its parent after it, its count past the end
    AddRecord(saisie, 0, 0, 0, 2, u"1");    // 1: points back at 0
    AddRecord(saisie, 1, 2, 0, 2, u"3");    // 2: its own parent
    AddRecord(saisie, 50, 1, 0, 2, u"4");   // 3: a question index outside the survey
    AddRecord(saisie, -1, 1, 0, 2, u"5");   // 4: no question
    AddRecord(saisie, 1, 0, 0, 2, u"6");    // 5
    CDWordArray out;
    EXPECT_TRUE(saisie.CollectLoopIterations(1, out));
    EXPECT_EQ(Values(out), (std::vector<int>{1, 0})); // stops: 0's parent is not before it
    EXPECT_FALSE(saisie.GetLoopIterations(2, out));
    // A parent is accepted only when it comes before its child, which also rules out a record that
    // is its own parent. Every step upward then lowers the position, so a walk must end.
    EXPECT_EQ(saisie.GetParentOf(0), -1);
    EXPECT_EQ(saisie.GetParentOf(2), -1);
    int first = 0, last = 0;
    EXPECT_TRUE(saisie.GetSubtree(0, &first, &last));
    // The stored count of 1000 is cut at the last record, 5.
    EXPECT_EQ(last, 5);
    // Record 2 names itself as parent and is still found, because it lies within the subtree of
    // record 0, whose value is 1.
    EXPECT_EQ(saisie.FindResponseInIterations(1, Array({1}), Array({0})), 2);
    // Records without a question are never read as one.
    EXPECT_EQ(saisie.GetQuestionOfResponse(3), nullptr);
    EXPECT_EQ(saisie.GetQuestionOfResponse(4), nullptr);
    // Going down from 4, the records 4 and 3 have no valid question and are passed over.
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchBackward, 4, 2), 2);
    // The record has an answered state and the value 4, but its question index 50 lies outside the
    // survey, so no code is collected.
    saisie.GetAnsweredCodes(3, out);
    EXPECT_TRUE(out.IsEmpty());
    saisie.GetAnsweredCodes(4, out);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(saisie.FindResponseInContext(survey.Questions[1], 3, true), -1);
    EXPECT_EQ(saisie.FindResponseInContext(survey.Questions[1], 3, false), 2);
    // A record outside what its parent counts is still compared with its siblings.
    saisie.GetResponseAt(0)->DescendantCount = 1;
    // Record 0 now spans record 1 alone, yet record 5 still names it as parent and its own code 6
    // is returned.
    saisie.GetAnsweredCodes(5, out);
    EXPECT_EQ(Values(out), (std::vector<int>{6}));
}

} // namespace
