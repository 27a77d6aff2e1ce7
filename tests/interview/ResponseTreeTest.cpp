// The start of an interview and its response tree: chapters, questions, loops
// of every type, visibility, links, bounds, and the fields it starts with.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interview/CMasqueSaisie.h"
#include "platform/CInvalidArgException.h"
#include "survey/CArchiveVersion.h"
#include "survey/CInternetOptions.h"
#include "survey/CReponse.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/FixedGuid.h"

namespace {

// One row per shape of survey. The build function fills an empty survey through the builder, and
// also receives the survey itself for rows that set something on it, such as its format version.
struct TreeCase {
    const char* label;
    std::function<void(SurveyBuilder&, CQuestionnaire&)> build;
    // Records in tree order, each written as question ID, ^ index of the parent record (-1 at the
    // top), + number of descendants, then where they apply s and the state, v and the value, L and
    // the link type > index of the linked record, and hidden. So "2^4+0" is question 2 under
    // record 4 with nothing below it.
    const char* tree;
};

// Both parameterized tests run over these rows, so a new row is checked for its tree and for its
// round trip through a file.
const TreeCase kTrees[] = {
    {"no question gives an empty tree", [](SurveyBuilder&, CQuestionnaire&) {}, ""},
    {"no question of level 1 gives an empty tree",
     [](SurveyBuilder& b, CQuestionnaire&) {
         b.Question(1, 2);
         b.Question(2, 3);
     },
     ""},
    {"chapters answer themselves unless they pause",
     [](SurveyBuilder& b, CQuestionnaire&) {
         b.Chapter(1, 1);
         b.Question(2, 2);
         // Pause keeps chapter 3 from being answered at the start: its record lacks the s2 that
         // chapter 1 gets.
         b.Chapter(3, 1).Pause = 1;
         b.Question(4, 2);
     },
     "1^-1+1 s2, 2^0+0, 3^-1+1, 4^2+0"},
    {"deeper questions between children belong to a child, and one without a parent is left out",
     [](SurveyBuilder& b, CQuestionnaire&) {
         b.Chapter(1, 1);
         b.Question(2, 3); // no question of level 2 before it
         b.Chapter(3, 2);
         // One level below chapter 3, so the parent is record 1 and not chapter 1. It still counts
         // among the descendants of chapter 1, where 3, 4 and 5 make the +3.
         b.Question(4, 3);
         b.Question(5, 2);
         b.Question(6, 1);
     },
     "1^-1+3 s2, 3^0+1 s2, 4^1+0, 5^0+0, 6^-1+0"},
    {"a question's sub-questions",
     [](SurveyBuilder& b, CQuestionnaire&) {
         b.Question(1, 1);
         b.Question(2, 2);
         b.Question(3, 2);
     },
     "1^-1+2, 2^0+0, 3^0+0"},
    {"a hidden question hides what it holds",
     [](SurveyBuilder& b, CQuestionnaire&) {
         // The mark is on the chapter alone. Question 2 comes out hidden through its parent, while
         // question 3, back on level 1, does not.
         b.Chapter(1, 1).Visible = 0;
         b.Question(2, 2);
         b.Question(3, 1);
     },
     "1^-1+1 s2 hidden, 2^0+0 hidden, 3^-1+0"},
    {"a linked question points at the last record of its source before it",
     [](SurveyBuilder& b, CQuestionnaire&) {
         b.Question(1, 1);
         CQuestion& q = b.Question(2, 1);
         q.LinkType = 1;
         // LinkSource holds a question ID, but the record stores an index into the tree: ID 1
         // becomes record 0, hence L1>0. When no earlier record exists the link type stays and the
         // index is -1.
         q.LinkSource = 1;
         CQuestion& self = b.Question(3, 1);
         self.LinkType = 2;
         self.LinkSource = 3; // itself: no record of it before it
     },
     "1^-1+0, 2^-1+0 L1>0, 3^-1+0 L2>-1"},
    {"modality loop: each iteration answered with its option ID",
     [](SurveyBuilder& b, CQuestionnaire&) {
         // The arguments are ID, level, loop type and number of iterations.
         CQuestion& loop = b.Loop(1, 1, 1, 3);
         b.Option(loop, 10);
         b.Option(loop, 20);
         b.Option(loop, 30);
         // The child is built again after each iteration, so the iterations sit at records 0, 2
         // and 4 and each child points at its own.
         b.Question(2, 2);
     },
     "1^-1+1 s2 v10, 2^0+0, 1^-1+1 s2 v20, 2^2+0, 1^-1+1 s2 v30, 2^4+0"},
    {"modality loop: iterations beyond its options stay answered with no value",
     [](SurveyBuilder& b, CQuestionnaire&) {
         CQuestion& loop = b.Loop(1, 1, 1, 3);
         b.Option(loop, 7);
     },
     "1^-1+0 s2 v7, 1^-1+0 s2, 1^-1+0 s2"},
    {"modality loop linked to a question lists the question's options first",
     [](SurveyBuilder& b, CQuestionnaire&) {
         CQuestion& source = b.Question(1, 1);
         b.Option(source, 5);
         // Three iterations share one option of the source and two of the loop: 5 comes from
         // question 1, then 9 and 8 in the order they were added, not sorted by ID.
         CQuestion& loop = b.Loop(2, 1, 1, 3);
         loop.LinkType = 3;
         loop.LinkSource = 1;
         b.Option(loop, 9);
         b.Option(loop, 8);
     },
     "1^-1+0, 2^-1+0 s2 v5 L3>0, 2^-1+0 s2 v9 L3>0, 2^-1+0 s2 v8 L3>0"},
    {"loop of type 2: each iteration from the second linked to the one before",
     [](SurveyBuilder& b, CQuestionnaire&) {
         // The survey sets no link here; the start writes link type 5 itself. The iterations are
         // records 0, 2 and 4, so the second points at 0 and the third at 2, past the child in
         // between.
         b.Loop(1, 1, 2, 3);
         b.Question(2, 2);
     },
     "1^-1+1, 2^0+0, 1^-1+1 L5>0, 2^2+0, 1^-1+1 L5>2, 2^4+0"},
    {"counter loop: the first iteration hidden, the others waiting",
     [](SurveyBuilder& b, CQuestionnaire&) { b.Loop(1, 1, 4, 3); },
     "1^-1+0 hidden, 1^-1+0 s3, 1^-1+0 s3"},
    {"loop of type 3 that pauses shows its first iteration",
     [](SurveyBuilder& b, CQuestionnaire&) { b.Loop(1, 1, 3, 2).Pause = 1; },
     "1^-1+0, 1^-1+0 s3"},
    {"counter loop of a survey of format 3.05 shows its first iteration",
     [](SurveyBuilder& b, CQuestionnaire& s) {
         // The version changes the outcome for the same kind of loop: without these two settings,
         // the first iteration of a counter loop starts hidden, as in the counter row above.
         s.MajorVersion = 3;
         s.MinorVersion = 5;
         b.Loop(1, 1, 4, 2);
     },
     "1^-1+0, 1^-1+0 s3"},
    {"a loop without iterations gives nothing, nor do its children",
     [](SurveyBuilder& b, CQuestionnaire&) {
         // With no iteration there is no record to hold question 2, so it is dropped as well, and
         // question 3 becomes record 0.
         b.Loop(1, 1, 4, 0);
         b.Question(2, 2);
         b.Question(3, 1);
     },
     "3^-1+0"},
    {"nested loops count all their descendants",
     [](SurveyBuilder& b, CQuestionnaire&) {
         // Each outer iteration holds two inner ones with a question each, 2 * (1 + 1) = 4
         // descendants, so the second outer one is record 5. A hidden iteration, unlike an
         // invisible chapter, does not hide its child: question 3 shows under it.
         b.Loop(1, 1, 4, 2);
         b.Loop(2, 2, 4, 2);
         b.Question(3, 3);
     },
     "1^-1+4 hidden, 2^0+1 hidden, 3^1+0, 2^0+1 s3, 3^3+0, "
     "1^-1+4 s3, 2^5+1 hidden, 3^6+0, 2^5+1 s3, 3^8+0"},
    {"loop iterations carry the loop's link to the last record of its source",
     [](SurveyBuilder& b, CQuestionnaire&) {
         // This question is record 0, the target of the first iteration. For the second, the link
         // to the iteration before replaces the loop's own, so it reads L5>1 although record 2 is
         // a nearer record of question 5.
         b.Question(5, 1);
         CQuestion& loop = b.Loop(1, 1, 2, 2);
         loop.LinkType = 4;
         loop.LinkSource = 5;
         b.Question(5, 2).Shortcut = u"AGAIN"; // a second question of ID 5, inside the loop
     },
     "5^-1+0, 1^-1+1 L4>0, 5^1+0, 1^-1+1 L5>1, 5^3+0"},
    {"elements of another type add nothing",
     [](SurveyBuilder& b, CQuestionnaire&) {
         // An element of this type gets no record and takes no index, so question 2 becomes record
         // 0.
         b.Chapter(1, 1).ElementType = 7;
         b.Question(2, 1);
     },
     "2^-1+0"},
};

class ResponseTrees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ResponseTrees, BuildInSurveyOrder) {
    CQuestionnaire survey;
    SurveyBuilder builder(survey);
    GetParam().build(builder, survey);
    // The constructor checks the survey's links and drops those without a source, so the questions
    // have to be in place before it runs.
    CMasqueSaisie saisie(&survey);
    EXPECT_TRUE(saisie.StartInterview());
    EXPECT_EQ(TreeText(saisie), GetParam().tree);
}

// Every tree a start builds passes the checks of a load and reads back whole.
TEST_P(ResponseTrees, ReadBackFromTheirFile) {
    CQuestionnaire survey;
    SurveyBuilder builder(survey);
    GetParam().build(builder, survey);
    CMasqueSaisie saisie(&survey);
    saisie.StartInterview();
    CArchiveVersion out;
    saisie.Serialize(out);
    // The copy serves twice: as the input of the load and as the reference for the second save.
    const std::string bytes(out.GetStoredBytes());
    CMasqueSaisie back(&survey);
    CArchiveVersion in(bytes);
    back.Serialize(in);
    EXPECT_EQ(TreeText(back), TreeText(saisie));
    // Files of surveys before 5.02 carry no GUID.
    if (survey.MajorVersion * 100 + survey.MinorVersion > 501) {
        // The row of format 3.05 gives 3 * 100 + 5 = 305 and skips this check.
        EXPECT_EQ(back.m_guid, saisie.m_guid);
    }
    // Saving the loaded interview again must give the same bytes, which also covers stored fields
    // that the tree text does not print.
    CArchiveVersion again;
    back.Serialize(again);
    EXPECT_EQ(std::string(again.GetStoredBytes()), bytes);
}

// Test names may hold letters, digits and underscores, so they use the row's index instead of its
// label. A row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Interview, ResponseTrees, ::testing::ValuesIn(kTrees),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ResponseTree, StartSetsNumberTimeAndGuid) {
    // Day 36 of 1971, far enough from New Year that a time zone offset could not change the year
    // checked below. Clock and GUID are fixed before the start, which reads them.
    FixedClock clock(86400 * 400); // February 1971
    const CGuid guid(0x12345678, 0x9ABC, 0x4DEF, {0x80, 1, 2, 3, 4, 5, 6, 7});
    FixedGuid fixed(guid);
    CQuestionnaire survey;
    SurveyBuilder(survey).Question(1, 1);
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    // The start sets the interview number, which is 0 after construction. Rotations are seeded
    // from it.
    EXPECT_EQ(saisie.m_nSeed, 1);
    EXPECT_EQ(saisie.m_started, 1);
    EXPECT_EQ(saisie.m_startTime, COleDateTime::FromTime64(86400 * 400));
    EXPECT_EQ(saisie.m_startTime.GetYear(), 1971);
    EXPECT_EQ(saisie.m_guid, guid);
    // A second start builds the tree afresh rather than after the first.
    ASSERT_TRUE(saisie.StartInterview());
    EXPECT_EQ(TreeText(saisie), "1^-1+0");
}

TEST(ResponseTree, ConstructorTakesTheSurveysSettingsAndTheDefaults) {
    CQuestionnaire survey;
    survey.DefaultLanguage = 0x040C; // French
    survey.DataFolder = u"C:\\data\\";
    survey.InterviewSetting = 17;
    survey.InternetOptions->ResPathLive = u"res/";
    // The reference is kept because the constructor changes the survey's own question, not a copy:
    // the link type set here reads 0 afterwards.
    CQuestion& linked = SurveyBuilder(survey).Question(1, 1);
    linked.LinkType = 1;
    linked.LinkSource = 99; // no such question: the link is dropped
    CMasqueSaisie saisie(&survey);
    EXPECT_EQ(linked.LinkType, 0);
    EXPECT_EQ(saisie.m_pQuestionnaire, &survey);
    EXPECT_EQ(saisie.m_lcid, 0x040Cu);
    EXPECT_EQ(saisie.m_languageFamily, 1);
    EXPECT_EQ(saisie.m_dataFolder, u"C:\\data\\");
    EXPECT_EQ(saisie.m_resourcePath, u"res/");
    EXPECT_EQ(saisie.m_interviewSetting, 17);
    // The table's defaults.
    EXPECT_EQ(saisie.m_nSeed, 0);
    EXPECT_EQ(saisie.m_field6, -1);
    EXPECT_EQ(saisie.m_startTime.m_dt, 0.0);
    EXPECT_EQ(saisie.m_field13, -1);
    EXPECT_EQ(saisie.m_field21, 1);
    EXPECT_EQ(saisie.m_field24, 100000);
    EXPECT_EQ(saisie.m_programsEnabled, 1);
    EXPECT_EQ(saisie.m_field36, -1);
    EXPECT_EQ(saisie.m_field38, -1);
    EXPECT_EQ(saisie.m_versionId, -1);
    EXPECT_TRUE(saisie.m_field52);
    EXPECT_TRUE(saisie.m_guid.IsNil());
    EXPECT_EQ(saisie.m_pHost, nullptr);
    EXPECT_EQ(saisie.m_keyInSession.Stat8, -1);
    EXPECT_EQ(saisie.GetResponseCount(), 0);
}

TEST(ResponseTree, WithoutSurveyNothingIsBuilt) {
    CMasqueSaisie saisie;
    EXPECT_FALSE(saisie.StartInterview());
    // The number is set even when the start fails for lack of a survey, so a seed of 1 does not
    // prove that a tree exists.
    EXPECT_EQ(saisie.m_nSeed, 1);
    EXPECT_EQ(saisie.GetResponseCount(), 0);
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchFromFirst, 0, 1), -1);
}

TEST(ResponseTree, BuildUnderAParentCountsItsDescendants) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Chapter(1, 1).Pause = 1;
    b.Question(2, 2);
    b.Question(3, 2);
    CMasqueSaisie saisie(&survey);
    // Gives the build a parent to hang its records on: question index 0 at the top level, as
    // record 0.
    AddRecord(saisie, 0, -1, 0);
    CDWordArray list;
    // The list holds places in the survey, counted from 0, not IDs: 2 is question 3 and 1 is
    // question 2. Records follow the order of the list, not that of the survey.
    list.Add(2);
    list.Add(1);
    ASSERT_TRUE(saisie.BuildResponses(list, 0, false, false));
    // The existing parent's count grows from 0 to 2. With both flags false the new records start
    // hidden, though no question here is marked invisible.
    EXPECT_EQ(TreeText(saisie), "1^-1+2, 3^0+0 hidden, 2^0+0 hidden");
}

TEST(ResponseTree, AQuestionOutsideTheSurveyRaisesAndLeavesNoHalfTree) {
    CQuestionnaire survey;
    SurveyBuilder(survey).Question(1, 1);
    CMasqueSaisie saisie(&survey);
    CDWordArray list;
    // Index 0 is valid and comes first, so the build fails at the second entry. The count of 0
    // afterwards shows that nothing of the first one stays behind.
    list.Add(0);
    list.Add(5);
    EXPECT_THROW(saisie.BuildResponses(list, -1, true, true), CInvalidArgException);
    EXPECT_EQ(saisie.GetResponseCount(), 0);
    EXPECT_THROW(saisie.BuildResponses(list, 3, true, true), CInvalidArgException); // no such parent
}

TEST(ResponseTree, DeepNestingBuildsWithoutRecursion) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    constexpr int kDepth = 20000;
    // Each chapter lies one level below the last, giving a single chain. Levels are 16-bit, so the
    // depth must not go above 32,767.
    for (int level = 1; level <= kDepth; ++level) b.Chapter(level, static_cast<int16_t>(level));
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    ASSERT_EQ(saisie.GetResponseCount(), kDepth);
    EXPECT_EQ(saisie.GetResponseAt(0)->DescendantCount, kDepth - 1);
    EXPECT_EQ(saisie.GetResponseAt(kDepth - 1)->Parent, kDepth - 2);
}

TEST(ResponseTree, ATreeUpToTheLimitIsBuilt) {
    // 1,000 iterations, each with 999 inner ones: 1,000,000 records.
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Loop(1, 1, 4, 1000);
    b.Loop(2, 2, 4, 999);
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    // The limit itself is still allowed: 1000 * (1 + 999) records match it exactly. A change of
    // the constant needs new loop sizes here and in the next test.
    EXPECT_EQ(saisie.GetResponseCount(), CMasqueSaisie::kMaxResponses);
}

TEST(ResponseTree, ATreeAboveTheLimitIsNotBuilt) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    // Adds the one record that goes over the limit. Coming first, it also gives the search at the
    // end something to find if the refused build left traces.
    b.Question(9, 1);
    b.Loop(1, 1, 4, 1000);
    b.Loop(2, 2, 4, 999);
    CMasqueSaisie saisie(&survey);
    EXPECT_FALSE(saisie.StartInterview());
    EXPECT_EQ(saisie.GetResponseCount(), 0);
    // An empty tree is not enough: the search by question ID must not return a record of the
    // refused build either.
    EXPECT_EQ(saisie.FindResponse(CMasqueSaisie::SearchBackward, -1, 9), -1);
}

TEST(ResponseTree, ABuildOfTooManyVisitsStops) {
    // 30,000 iterations over 400 loops that add nothing: 12,000,000 visits
    // for only 30,000 records.
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Loop(1, 1, 4, 30000);
    for (int i = 0; i < 400; ++i) b.Loop(100 + i, 2, 4, 0);
    CMasqueSaisie saisie(&survey);
    // The records stay far below the limit of 1,000,000, so the refusal comes from the work done
    // and not from the size of the tree.
    EXPECT_FALSE(saisie.StartInterview());
    EXPECT_EQ(saisie.GetResponseCount(), 0);
}

TEST(ResponseTree, TwoInterviewsOfOneSurveyGetTheSameTree) {
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    CQuestion& chapter = b.Chapter(1, 1);
    // Random order is still repeatable: the seed is the interview number plus the key, and both
    // interviews start with number 1 and the same chapter.
    chapter.RotationType = CMasqueSaisie::RotationRandom;
    for (int i = 0; i < 8; ++i) b.Question(10 + i, 2);
    CMasqueSaisie first(&survey), second(&survey);
    ASSERT_TRUE(first.StartInterview());
    ASSERT_TRUE(second.StartInterview());
    EXPECT_EQ(TreeText(first), TreeText(second));
}

} // namespace
