// Output conditions over a running interview: stored-form conditions compiled
// and run by the survey language, the question of a start position, the
// failures that give 8 and the host's notice of a run failure; then whole
// generations choosing their output by condition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/SurveyOutputConditions.h"
#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/InterviewLayer.h"
#include "platform/CInvalidArgException.h"
#include "survey/CElement.h"
#include "survey/CMarkup.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/generation/GenerationTestSupport.h"
#include "tests/support/HostRecorder.h"
#include "tests/support/U8.h"

namespace {

using Outcome = KelOutputConditions::Outcome;

// Chapter INTRO (1) of closed Q1 (17), numeric AGE (19) and date WHEN (22).
const char16_t kSurvey[] = uR"(<Survey>
  <Languages><Language ID="1033" Default="1"/></Languages>
  <Questions>
    <Question ID="1" Shortcut="INTRO" ElementType="chapter">
      <Questions>
        <Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="closed">
          <Modalities><Modality ID="10"/><Modality ID="12"/></Modalities>
        </Question>
        <Question ID="19" Shortcut="AGE" ElementType="question" QuestionType="numeric"/>
        <Question ID="22" Shortcut="WHEN" ElementType="question" QuestionType="date"/>
      </Questions>
    </Question>
  </Questions>
</Survey>)";

// Splitting a text of four million commas asks for more than the run's memory
// budget: the run fails.
const char16_t kFailingRun[] = u"DIM s = \",\"\nDIM i\nFOR i = 1 To 22\n  s = s + s\nNEXT\ns.Split(\",\").Count";

// The survey read, an interview started over it (records INTRO, Q1, AGE,
// WHEN) with AGE answered 42.
class SurveyConditionsTest : public ::testing::Test {
protected:
    // Leaves four records at positions 0 to 3, INTRO, Q1, AGE and WHEN, so position 2 is the AGE
    // record. The ASSERT on the count ends the setup before that record is touched if the tree has
    // another shape.
    void SetUp() override {
        InstallInterviewLayer();
        CMarkup xml;
        ASSERT_TRUE(xml.SetDoc(kSurvey));
        ASSERT_TRUE(m_survey.LoadFromXml(xml));
        ASSERT_TRUE(m_interview.StartInterview());
        ASSERT_EQ(m_interview.GetResponseCount(), 4);
        CReponse* age = m_interview.GetResponseAt(2);
        age->State = CMasqueSaisie::StateAnswered;
        age->Value = u"42";
    }

    CQuestionnaire m_survey;
    // Must stay below m_survey: members are built in declaration order and destroyed in reverse,
    // so the survey the interview points to exists for the interview's whole life.
    CMasqueSaisie m_interview{&m_survey};
    HostRecorder m_host;
};

// A position indexes the interview's records, and the result is a question ID: 0 gives 1 for
// INTRO, 1 gives 17 for Q1. -1 means no position and is answered with -1 instead of an exception.
TEST_F(SurveyConditionsTest, TheQuestionOfAStartPosition) {
    SurveyOutputConditions conditions(&m_interview);
    EXPECT_EQ(conditions.QuestionAt(-1), -1);
    EXPECT_EQ(conditions.QuestionAt(0), 1);
    EXPECT_EQ(conditions.QuestionAt(1), 17);
    EXPECT_EQ(conditions.QuestionAt(3), 22);
    // A record whose question index names no question has none.
    m_interview.GetResponseAt(2)->QuestionIndex = 99;
    EXPECT_EQ(conditions.QuestionAt(2), -1);
    // 4 is the first position past the four records and -2 the first below the accepted -1, so
    // both limits are tried right at their edge.
    for (int outside : {4, -2, 1000}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(conditions.QuestionAt(outside), CInvalidArgException);
    }
    // With no interview there is no record to index: -1 still passes, but even 0 is out of range.
    SurveyOutputConditions noInterview(nullptr);
    EXPECT_EQ(noInterview.QuestionAt(-1), -1);
    EXPECT_THROW(noInterview.QuestionAt(0), CInvalidArgException);
}

// Each case gets its own conditions object and an emptied recorder, so a notice can come from that
// case alone. DoesNotHold and Failed are different results: the text "1" is a valid value that
// does not choose, while a syntax error is a failure.
TEST_F(SurveyConditionsTest, Outcomes) {
    // SetUp attaches no host, so a test that expects notices has to do it itself.
    m_interview.m_pHost = &m_host;
    struct Case {
        const char* what;
        const char16_t* condition;
        Outcome outcome;
        // False by default: syntax errors, refused comparisons and conditions without one value
        // also end as Failed, but the host hears nothing of them.
        bool notified = false;
    };
    const Case cases[] = {
        {"an answer compared by question ID", u"??19?? = 42", Outcome::Holds},
        {"a comparison that is 0", u"??19?? > 50", Outcome::DoesNotHold},
        {"a number not 0", u"2", Outcome::Holds},
        {"NR chooses", u"NR", Outcome::Holds},
        {"an unanswered date is NR", u"??22??", Outcome::Holds},
        {"an unanswered closed answer compared with NR", u"??17?? = NR", Outcome::Holds},
        {"0 does not choose", u"0", Outcome::DoesNotHold},
        {"a text does not choose", u"\"1\"", Outcome::DoesNotHold},
        {"an array does not choose", u"{1;2}", Outcome::DoesNotHold},
        {"a question reads as its answer: NR, unanswered, chooses", u"^17^", Outcome::Holds},
        {"a shortcut is refused in the stored form", u"??AGE?? = 42", Outcome::Failed},
        {"a syntax error", u"1 +", Outcome::Failed},
        {"a refused comparison", u"??22?? = 1", Outcome::Failed},
        {"a blank condition is not one value", u"  ", Outcome::Failed},
        {"statements only are not one value", u"DIM a = 1", Outcome::Failed},
        {"a run past the memory budget fails and is told", kFailingRun, Outcome::Failed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.received.clear();
        SurveyOutputConditions conditions(&m_interview);
        EXPECT_EQ(conditions.Test(c.condition, 19), c.outcome);
        if (c.notified) {
            // ASSERT, since the next lines read the first notice and need it to exist.
            ASSERT_EQ(m_host.received.size(), 1u);
            EXPECT_EQ(m_host.received[0].message, WM_SCRIPT_RUN_FAILED);
            // The second text of the notice is the whole condition as it was given to Test.
            EXPECT_EQ(m_host.received[0].second.ToUtf8(), U8(c.condition));
        } else {
            EXPECT_TRUE(m_host.received.empty());
        }
    }
}

// The failing condition names no question, so it can run with an interview or without one, and
// gives Failed both ways.
TEST_F(SurveyConditionsTest, ARunFailureWithoutHostIsSilent) {
    SurveyOutputConditions conditions(&m_interview);
    // Twenty-two doublings of a single comma make 2^22 = 4,194,304 of them before Split is
    // reached.
    EXPECT_EQ(conditions.Test(kFailingRun, -1), Outcome::Failed);
    SurveyOutputConditions noInterview(nullptr);
    EXPECT_EQ(noInterview.Test(kFailingRun, -1), Outcome::Failed);
    // 1 + 1 is 2, a number other than 0, so the condition holds: a null interview is no failure in
    // itself when the condition asks nothing of it.
    EXPECT_EQ(noInterview.Test(u"1 + 1", -1), Outcome::Holds);
    EXPECT_TRUE(m_host.received.empty());
}

// Outputs a, b and c are tried in that order, and the default is index 1, which is b. A condition
// that fails ends the choice with 8 and no output, although b's condition after it would hold.
TEST_F(SurveyConditionsTest, GenerationChoosesByConditionOverTheInterview) {
    ScopedPasses none(nullptr);
    struct Case {
        const char* what;
        std::vector<CString> conditions; // of outputs a, b and c
        int result;
        const char* outputId;
    };
    // With AGE at 42, "< 18" gives 0 and ">= 18" holds, so b is chosen. In the second case the
    // empty condition and the 0 are passed over, and c is taken because the unanswered date reads
    // NR.
    const Case cases[] = {
        {"the first that holds", {u"??19?? < 18", u"??19?? >= 18", u"1"}, 0, "b"},
        {"an empty condition is passed over", {u"", u"0", u"??22??"}, 0, "c"},
        {"none holds: the default", {u"0", u"\"x\"", u"??19?? = 41"}, 0, "b"},
        {"a failing condition before one that holds", {u"??19?? = ", u"1", u"1"}, 8, "(unset)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelControl package;
        const char16_t* const ids[] = {u"a", u"b", u"c"};
        // Each output's single placeholder text is its own ID, so the generated placeholder shows
        // which output was really used.
        for (size_t i = 0; i < 3; ++i)
            AddOutput(package, ids[i], c.conditions[i],
                      {{kelContentText, kelModeDynamic, kelPositionPlaceholder, u"", CString(ids[i])}});
        package.m_defaultOutput = 1;
        CElement element;
        GenerationRun run;
        // Position 2 is the AGE record. The third argument is empty here and the conditions
        // decide, whereas the next test names output a in that place.
        const KelGenerateResult result =
            KelGenerator::Generate(package, &element, CString(), &m_interview, 2, u"../Resources/Survey/",
                                   run.outputId, run.head, run.placeholder, run.foot, run.defaultGeneration);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(U8(run.outputId), c.outputId);
        if (c.result == kelGenerated) {
            EXPECT_EQ(U8(run.placeholder), "P:" + std::string(c.outputId));
        }
    }
}

// Output a is named and has no condition, so nothing in the choice needs a record. The position is
// checked all the same: 4 is one past the last of the four records and raises.
TEST_F(SurveyConditionsTest, GenerationOverAnInterviewStillBoundsTheStartPosition) {
    CKelControl package;
    AddOutput(package, u"a", CString(), {});
    GenerationRun run;
    EXPECT_THROW(KelGenerator::Generate(package, nullptr, u"a", &m_interview, 4, CString(), run.outputId, run.head,
                                        run.placeholder, run.foot, run.defaultGeneration),
                 CInvalidArgException);
    // This interview is never started and so has no records, which puts even position 0 out of
    // range.
    CMasqueSaisie empty(&m_survey);
    EXPECT_THROW(KelGenerator::Generate(package, nullptr, u"a", &empty, 0, CString(), run.outputId, run.head,
                                        run.placeholder, run.foot, run.defaultGeneration),
                 CInvalidArgException);
    // -1 asks for no record and is accepted by an interview that has none.
    EXPECT_EQ(KelGenerator::Generate(package, nullptr, u"a", &empty, -1, CString(), run.outputId, run.head,
                                     run.placeholder, run.foot, run.defaultGeneration),
              kelGenerated);
}

} // namespace
