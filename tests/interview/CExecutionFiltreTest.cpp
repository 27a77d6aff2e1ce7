// The routing test of one record: the answer codes of closed questions with
// their merged markers, every response-set and numeric condition, the kinds of
// element, and script conditions with their notifications.
#include "interview/CExecutionFiltre.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "platform/CInvalidArgException.h"
#include "platform/CWnd.h"
#include "survey/CFiltre.h"
#include "survey/CQuestionnaire.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/interview/ScriptTestSupport.h"

namespace {

// The cast back to a signed type shows a marker by its negative number: the stored DWORD
// 4294967293 prints as -3. A comma goes before each code except the first, so an empty array gives
// the empty text of the "empty" case.
std::string Codes(const CDWordArray& codes) {
    std::string out;
    for (int i = 0; i < codes.GetSize(); ++i) out += (i ? "," : "") + std::to_string(static_cast<int32_t>(codes[i]));
    return out;
}

// A negative code wraps when it is cast to DWORD, so -5 is stored as 4294967291. Codes undoes the
// cast when the list is printed.
CListe ListOf(std::initializer_list<int> values) {
    CListe list;
    for (int v : values) list.Add(static_cast<DWORD>(v));
    return list;
}

// Codes of -3 and below count as markers and merge into a single -3 at the place of the last one.
// In {-5, 12, -4} the -5 goes, 12 stays and -4 turns into -3, which gives "12,-3". The codes -2
// and -1 have meanings of their own and keep their places.
TEST(CompactMarkers, MergesCodesBelowMinusTwoAtTheLastOfThem) {
    const struct {
        const char* label;
        std::initializer_list<int> in;
        const char* out;
    } cases[] = {
        {"two markers around a code", {-5, 12, -4}, "12,-3"},
        {"a single marker becomes -3", {-9}, "-3"},
        {"-3 itself stays", {-3, 4}, "-3,4"},
        {"-2 and -1 are not markers", {-4, -2, -1, -9}, "-2,-1,-3"},
        {"no marker", {1, 2}, "1,2"},
        {"empty", {}, ""},
    };
    for (const auto& c : cases) {
        // CompactMarkers edits the list it is given, so each case starts from a list of its own.
        CListe codes = ListOf(c.in);
        CompactMarkers(codes);
        EXPECT_EQ(Codes(codes), c.out) << c.label;
    }
}

// A host window that keeps the messages it receives and what they point at.
class TraceHost : public CWnd {
public:
    TraceHost() { CreateSink(); }
    // The window is destroyed while the object is still a TraceHost. A message that arrives during
    // the call therefore still reaches this WindowProc and finds the received vector alive, which
    // would no longer hold in the base destructor.
    ~TraceHost() override { DestroyWindow(); }

    // The two raw parameters are kept for comparing only. What they pointed at is copied into
    // words or text, because the sender's data need not outlive the call.
    struct Message {
        UINT id;
        WPARAM wParam;
        LPARAM lParam;
        RoutingTraceWords words; // for WM_ROUTING_TRACE
        CString text;            // for WM_SCRIPT_RUN_FAILED
    };
    std::vector<Message> received;

protected:
    // The message id decides which parameter is a pointer, and to what: wParam of a trace, lParam
    // of a failed run. Reading either one for another id would follow a plain number as an
    // address, so both copies stand behind a test of the id.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        Message m{message, wParam, lParam, {}, {}};
        if (message == WM_ROUTING_TRACE) m.words = *reinterpret_cast<const RoutingTraceWords*>(wParam);
        if (message == WM_SCRIPT_RUN_FAILED) m.text = reinterpret_cast<const char16_t*>(lParam);
        received.push_back(m);
        return 1;
    }
};

// The interview keeps a pointer to the survey, so survey is declared first and destroyed last. One
// routing serves all the rows of a table, which is why Prepare writes its fields again for each
// row.
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
        saisie = std::make_unique<CMasqueSaisie>(&survey);
        ASSERT_TRUE(saisie->StartInterview());
    }
    // A routing of the question with the condition; response IDs or script as given.
    void Prepare(int questionID, int16_t condition, const char16_t* responses, const char16_t* script = u"") {
        routing.QuestionID = questionID;
        routing.ConditionType = condition;
        routing.Responses = responses;
        routing.ConditionScript = script;
        // This comes last because it parses the fields set above. For a numeric condition it also
        // takes the bounds from the text, so a test that wants bounds of its own sets them after
        // Prepare.
        routing.BuildResponseLists(survey);
    }
    // A new CExecutionFiltre is made for each call. What carries over from one call to the next is
    // the routing with its script caches and the answers in the interview.
    bool Holds(const char16_t* shortcut, int occurrence = 0) {
        CExecutionFiltre test(&routing, saisie.get(), nullptr);
        return test.Execute(RecordOf(*saisie, shortcut, occurrence));
    }

    CQuestionnaire survey;
    std::unique_ptr<CMasqueSaisie> saisie;
    CFiltre routing;
};

// The state decides which codes the record gives. States 2, 4, 5 and 6 read them from the value,
// or give -1 if it holds none; 0, 1 and 3 give -2 whatever the value; 7 gives no code. With no
// code and an empty list "all of" still holds, while "only of" needs at least one code. "Same as"
// compares lengths and membership, so 12;12;15 equals 12;15;15 but 12;15 does not.
TEST_F(RoutingTest, ResponseSetConditions) {
    const struct {
        const char* label;
        const char16_t* value;
        int16_t state;
        int16_t condition;
        const char16_t* responses;
        bool holds;
    } cases[] = {
        {"any of: 12 is listed", u"12;15", 2, CFiltre::ResponseAnyOf, u"12;20", true},
        {"none of: 12 is listed", u"12;15", 2, CFiltre::ResponseNoneOf, u"12;20", false},
        {"all of: 20 is not answered", u"12;15", 2, CFiltre::ResponseAllOf, u"12;20", false},
        {"only of: 15 is not listed", u"12;15", 2, CFiltre::ResponseOnlyOf, u"12;20", false},
        {"same as: not the same", u"12;15", 2, CFiltre::ResponseSameAs, u"12;20", false},
        {"none of: nothing listed answered", u"10", 2, CFiltre::ResponseNoneOf, u"12;20", true},
        {"all of: every listed code answered", u"15;12;10", 6, CFiltre::ResponseAllOf, u"12;15", true},
        {"all of: an empty list holds", u"12;15", 2, CFiltre::ResponseAllOf, u"", true},
        {"any of: an empty list does not", u"12;15", 2, CFiltre::ResponseAnyOf, u"", false},
        {"only of: every answer listed", u"12", 4, CFiltre::ResponseOnlyOf, u"12;20", true},
        {"same as: order ignored", u"15;12", 5, CFiltre::ResponseSameAs, u"12;15", true},
        {"same as: repeats count by the length only", u"12;12;15", 2, CFiltre::ResponseSameAs, u"12;15;15", true},
        {"same as: a longer list differs", u"12;15", 2, CFiltre::ResponseSameAs, u"12;15;15", false},
        {"markers compared as one -3", u"-5;12;-4", 2, CFiltre::ResponseSameAs, u"12;-3", true},
        {"a marker below -3 is not itself", u"-5;12", 2, CFiltre::ResponseAnyOf, u"-5", false},
        {"not answered gives -2", u"", 0, CFiltre::ResponseAnyOf, u"-2", true},
        {"state 1 gives -2", u"12", 1, CFiltre::ResponseAnyOf, u"-2;12", true},
        {"state 3 gives -2", u"12", 3, CFiltre::ResponseAnyOf, u"12", false},
        {"answered without a code gives -1", u"", 2, CFiltre::ResponseAnyOf, u"-1", true},
        {"only of: answered without a code", u"x", 2, CFiltre::ResponseOnlyOf, u"12", false},
        {"another state gives no code", u"12", 7, CFiltre::ResponseAnyOf, u"-2;-1;12", false},
        {"only of: no code never holds", u"12", 7, CFiltre::ResponseOnlyOf, u"12", false},
        {"all of: no code, empty list", u"12", 7, CFiltre::ResponseAllOf, u"", true},
        {"a condition of no kind", u"12", 2, 6, u"12", false},
        {"no usable condition", u"12", 2, CFiltre::ConditionNever, u"12", false},
    };
    for (const auto& c : cases) {
        Prepare(18, c.condition, c.responses);
        // The state is passed explicitly, since the same value gives different codes under
        // different states. Calls elsewhere that leave it out get a default that counts as
        // answered.
        Answer(*saisie, u"MULTI", 0, c.value, c.state);
        EXPECT_EQ(Holds(u"MULTI"), c.holds) << c.label;
    }
}

// NR stands for a missing bound and also for a value that is no number. A missing bound makes the
// comparison false before any comparing: 70 against 5 and NR is not "outside". A value of NR is
// still compared, so "abc" is below 0. States 2, 4 and 6 count as answered here, 0 and 3 do not.
TEST_F(RoutingTest, NumericConditions) {
    const struct {
        const char* label;
        const char16_t* value;
        int16_t state;
        int16_t condition;
        double v1, v2;
        bool holds;
    } cases[] = {
        {"within", u"7", 2, CFiltre::NumericWithin, 5, 10, true},
        {"within, at the bounds", u"10", 2, CFiltre::NumericWithin, 5, 10, true},
        {"outside", u"7", 2, CFiltre::NumericOutside, 5, 10, false},
        {"outside, above", u"11", 2, CFiltre::NumericOutside, 5, 10, true},
        {"within without Value2", u"7", 2, CFiltre::NumericWithin, 5, NR, false},
        {"outside without Value2", u"70", 2, CFiltre::NumericOutside, 5, NR, false},
        {"outside without Value1", u"-70", 2, CFiltre::NumericOutside, NR, 10, false},
        {"below", u"7", 2, CFiltre::NumericBelow, 8, NR, true},
        {"below, equal", u"7", 2, CFiltre::NumericBelow, 7, NR, false},
        {"at most, equal", u"7", 2, CFiltre::NumericAtMost, 7, NR, true},
        {"above", u"7", 2, CFiltre::NumericAbove, 7, NR, false},
        {"at least, equal", u"7", 2, CFiltre::NumericAtLeast, 7, NR, true},
        {"equal", u" 7.0 ", 4, CFiltre::NumericEqual, 7, NR, true},
        {"other", u"7", 2, CFiltre::NumericOther, 7, NR, false},
        {"other, differs", u"7.5", 2, CFiltre::NumericOther, 7, NR, true},
        {"below without Value1", u"7", 2, CFiltre::NumericBelow, NR, NR, false},
        {"other without Value1", u"7", 2, CFiltre::NumericOther, NR, NR, false},
        {"no value: text that is no number", u"abc", 2, CFiltre::NumericNoValue, NR, NR, true},
        {"no value: a number", u"7", 2, CFiltre::NumericNoValue, NR, NR, false},
        {"no value: a text below any bound", u"abc", 2, CFiltre::NumericBelow, 0, NR, true},
        {"not answered", u"7", 0, CFiltre::NumericEqual, 7, NR, false},
        {"state 3 is not an answer here", u"7", 3, CFiltre::NumericEqual, 7, NR, false},
        {"answered last", u"7", 6, CFiltre::NumericEqual, 7, NR, true},
        {"a condition of no kind", u"7", 2, 10, 7, NR, false},
    };
    for (const auto& c : cases) {
        Prepare(19, c.condition, u"");
        // Both bounds are set after Prepare, because BuildResponseLists can fill them from the
        // responses text.
        routing.Value1 = c.v1;
        routing.Value2 = c.v2;
        Answer(*saisie, u"AGE", 0, c.value, c.state);
        EXPECT_EQ(Holds(u"AGE"), c.holds) << c.label;
    }
}

// The text "5@10" is split at the @ into the lower bound 5 and the upper bound 10, and 7 lies
// between them. Value1 and Value2 are not touched by hand here.
TEST_F(RoutingTest, BoundsComeFromTheResponsesText) {
    Prepare(19, CFiltre::NumericWithin, u"5@10");
    Answer(*saisie, u"AGE", 0, u"7");
    EXPECT_TRUE(Holds(u"AGE"));
    // The answer 7 from above is still in the record; only the routing changes. With this second
    // bound the range no longer takes in 7.
    Prepare(19, CFiltre::NumericWithin, u"5@-999999.99");
    EXPECT_FALSE(Holds(u"AGE"));
}

// The kind of element decides which tests are tried at all. A chapter and an open question skip
// the response set and follow a script, a closed question compares codes, a modality loop compares
// the codes of its value without looking at the state, and a counter loop goes through the numeric
// test, state included.
TEST_F(RoutingTest, EachKindOfElement) {
    // WHY and Q1 get the same text, so the different results of their "any of 12" rows come from
    // the kind of question alone.
    Answer(*saisie, u"WHY", 0, u"12");
    Answer(*saisie, u"Q1", 0, u"12");
    // Loop iterations of BRANDS carry their option codes; TIMES counts.
    Answer(*saisie, u"BRANDS", 1, u"42", 0);
    // Only the first iteration is answered. The second must fail on its state before its value is
    // looked at, or the missing number would satisfy NumericNoValue.
    Answer(*saisie, u"TIMES", 1, u"2", 2);
    const struct {
        const char* label;
        const char16_t* shortcut;
        int occurrence;
        int16_t condition;
        const char16_t* responses;
        const char16_t* script;
        bool holds;
    } cases[] = {
        {"chapter: a response-set condition is never looked at", u"INTRO", 0, CFiltre::ResponseAnyOf, u"-2", u"", false},
        {"chapter: the script decides", u"INTRO", 0, CFiltre::ResponseScript, u"", u"1", true},
        {"closed question: the response set", u"Q1", 0, CFiltre::ResponseAnyOf, u"12", u"", true},
        {"open question: no response set", u"WHY", 0, CFiltre::ResponseAnyOf, u"12", u"", false},
        {"open question: the script decides", u"WHY", 0, CFiltre::ResponseScript, u"", u"??20?? = \"12\"", true},
        {"date question: a script giving 0", u"WHEN", 0, CFiltre::ResponseScript, u"", u"0", false},
        {"modality loop: the codes of its value, whatever the state", u"BRANDS", 1, CFiltre::ResponseAnyOf, u"42",
         u"", true},
        {"modality loop: no -2 or -1 of its own", u"BRANDS", 2, CFiltre::ResponseAnyOf, u"-1;-2", u"", false},
        {"counter loop: the numeric test", u"TIMES", 1, CFiltre::NumericEqual, u"2", u"", true},
        {"counter loop: a later iteration in state 3", u"TIMES", 2, CFiltre::NumericNoValue, u"", u"", false},
    };
    for (const auto& c : cases) {
        // Compiled code is kept in the routing that the rows share. Without this call a row could
        // run the script of the row before it.
        routing.ClearScriptCaches();
        // A routing names its question by ID, while the table uses shortcuts. IndexOf gives a
        // place in Questions, which is not the ID.
        Prepare(survey.Questions[size_t(IndexOf(survey, c.shortcut))]->ID, c.condition, c.responses, c.script);
        EXPECT_EQ(Holds(c.shortcut, c.occurrence), c.holds) << c.label;
    }
}

TEST_F(RoutingTest, ClosedQuestionOfType8HasNoResponseSetTest) {
    // Changing the type on the loaded survey leaves the answer and the routing as they would be
    // for a working "any of" test, so the type alone makes it false. A script condition is still
    // followed.
    survey.Questions[size_t(IndexOf(survey, u"MULTI"))]->QuestionType = CQuestion::QuestionClosed8;
    Answer(*saisie, u"MULTI", 0, u"12");
    Prepare(18, CFiltre::ResponseAnyOf, u"12");
    EXPECT_FALSE(Holds(u"MULTI"));
    Prepare(18, CFiltre::ResponseScript, u"", u"1");
    EXPECT_TRUE(Holds(u"MULTI"));
}

TEST_F(RoutingTest, RecordsOutsideTheTreeOrWithoutQuestion) {
    Prepare(18, CFiltre::ResponseScript, u"", u"1");
    CExecutionFiltre test(&routing, saisie.get(), nullptr);
    // Records run from 0 to the count less one, so the count itself is the first index refused. An
    // index outside the range throws, unlike a condition that merely fails.
    EXPECT_THROW(test.Execute(saisie->GetResponseCount()), CInvalidArgException);
    EXPECT_THROW(test.Execute(-1), CInvalidArgException);
    // The record is added after the range checks because it raises the count they rely on. Its
    // question ID 999 is not in the survey, so the result is false although the script alone would
    // give 1.
    const int orphan = AddRecord(*saisie, 999, -1, 0, 2, u"1");
    EXPECT_FALSE(test.Execute(orphan));
}

TEST_F(RoutingTest, ScriptConditions) {
    Answer(*saisie, u"AGE", 0, u"42");
    const struct {
        const char* label;
        const char16_t* script;
        bool holds;
    } cases[] = {
        {"a number other than 0", u"??19?? - 40", true},
        {"NR counts as true", u"NR", true},
        {"0 is false", u"??19?? > 50", false},
        {"a string is false", u"\"1\"", false},
        {"an array is false", u"{1;2}", false},
        {"a script that is not one value", u"DIM n = 1", false},
        {"a script that does not compile", u"1 +", false},
        {"a shortcut in the stored form", u"??AGE?? > 1", false},
    };
    for (const auto& c : cases) {
        routing.ClearScriptCaches();
        Prepare(19, CFiltre::NumericScript, u"", c.script);
        EXPECT_EQ(Holds(u"AGE"), c.holds) << c.label;
    }
}

TEST_F(RoutingTest, ScriptIsCompiledIntoTheConditionCacheOnce) {
    Prepare(19, CFiltre::NumericScript, u"", u"??19?? > 1");
    Answer(*saisie, u"AGE", 0, u"42");
    EXPECT_TRUE(Holds(u"AGE"));
    // The CExecutionFiltre inside Holds is gone by now, so the flag shows that the code lives in
    // the routing. The condition has a cache slot separate from the target script's.
    EXPECT_TRUE(routing.Caches[CFiltre::CacheCondition].compiled);
    EXPECT_FALSE(routing.Caches[CFiltre::CacheTargetScript].compiled);
    // The cached code answers for the record it runs at.
    Answer(*saisie, u"AGE", 0, u"0");
    EXPECT_FALSE(Holds(u"AGE"));
    // A refused script is compiled again at every test.
    routing.ClearScriptCaches();
    routing.ConditionScript = u"1 +";
    EXPECT_FALSE(Holds(u"AGE"));
    EXPECT_FALSE(routing.Caches[CFiltre::CacheCondition].compiled);
}

// Splitting a text of four million commas asks for more than the run's memory
// budget before it makes a piece: the run fails at once.
const char16_t kFailingRun[] = u"DIM s = \",\"\nDIM i\nFOR i = 1 To 22\n  s = s + s\nNEXT\ns.Split(\",\").Count";

// A host gets one message for each traced routing and one for each failed run, and none for a
// script that is refused by the compiler. The parts run in order on one routing, with the received
// list emptied between them.
TEST_F(RoutingTest, HostHearsOfTracedRoutingsAndFailedRuns) {
    TraceHost host;
    saisie->m_pHost = &host;
    routing.ID = 77;
    Prepare(19, CFiltre::NumericScript, u"", u"1");
    EXPECT_TRUE(Holds(u"AGE"));
    EXPECT_TRUE(host.received.empty()) << "no trace without the flag";

    routing.TraceFlag = 1;
    EXPECT_TRUE(Holds(u"AGE"));
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].id, WM_ROUTING_TRACE);
    // These words were copied while the message was being handled. They name the routing itself,
    // not a copy of it, and lParam names the interview.
    EXPECT_EQ(host.received[0].words.Routing, &routing);
    EXPECT_EQ(host.received[0].words.Code, nullptr);
    EXPECT_EQ(host.received[0].lParam, reinterpret_cast<LPARAM>(saisie.get()));

    host.received.clear();
    routing.TraceFlag = 0;
    // The script "1" is still compiled in the routing. It has to go, or the failing script
    // assigned next would not be the one that runs.
    routing.ClearScriptCaches();
    routing.ConditionScript = kFailingRun;
    EXPECT_FALSE(Holds(u"AGE"));
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].id, WM_SCRIPT_RUN_FAILED);
    // wParam carries the error number and lParam the text, which is empty for this error. The
    // script doubles one comma 22 times, so Split meets 4194304 of them.
    EXPECT_EQ(static_cast<int>(host.received[0].wParam), SE_MemoryBudgetExceeded);
    EXPECT_TRUE(host.received[0].text.IsEmpty());

    // A script that does not compile is false without a word.
    host.received.clear();
    routing.ClearScriptCaches();
    routing.ConditionScript = u"1 +";
    EXPECT_FALSE(Holds(u"AGE"));
    EXPECT_TRUE(host.received.empty());
    // The interview belongs to the fixture and outlives the local host, so the pointer is taken
    // back before the host is destroyed.
    saisie->m_pHost = nullptr;
}

// With no host to tell, a failed run must skip the message and still give false.
TEST_F(RoutingTest, FailedRunWithoutHostIsFalseAndSilent) {
    Prepare(19, CFiltre::NumericScript, u"", kFailingRun);
    EXPECT_FALSE(Holds(u"AGE"));
}

} // namespace
