// Members of questions and responses at run time, compiled and run through the
// survey language object over the script survey: every member on each kind of
// question and response, with and without a record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/QuestionTypeName.h"
#include "platform/COleDateTime.h"
#include "platform/OleDate.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/interview/MemberTestSupport.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/U8.h"

namespace {

// One script run in an interview. The two preparations are separate because question attributes
// are changed in the survey before the start, whereas answers need the records that exist once it
// has started. The occurrence counts from 0, so 1 at RATE means the second iteration.
struct MemberCase {
    const char* label;
    Prepare survey;  // before the interview starts (may be empty)
    Prepare answers; // once it has started (may be empty)
    const char16_t* at; // the question of the record the script runs at; null for none
    int occurrence;
    const char16_t* script;
    const char* value; // Describe of the result; "run fails" when the run stops
};

// Runs the rows one after another and compares the described result as text. A row relies on
// starting without the answers of earlier rows: "single closed unanswered" expects NR although the
// rows before it answer Q1. Tests on the nested survey pass their own xml.
void RunCases(const MemberCase* cases, size_t count, const char16_t* xml = kScriptSurvey) {
    for (size_t i = 0; i < count; ++i) {
        const MemberCase& c = cases[i];
        EXPECT_EQ(Outcome(RunInInterview(c.survey, c.answers, c.at, c.occurrence, c.script, xml)), c.value)
            << c.label;
    }
}

// Records of the script survey: INTRO 0, Q1 1, MULTI 2, AGE 3, WHY 4, TAGS 5,
// WHEN 6, BRANDS 7/10/13 with RATE 8/11/14 and LIKES 9/12/15, TIMES 16/18/20
// with HOW 17/19/21.
TEST(SurveyMembers, RecordsOfTheScriptSurvey) {
    // Pins the record numbers that other expectations are written with, such as 'U1' for Q1 or
    // 'U10' for the second BRANDS record. If the survey changes and records move, this test fails
    // along with them and shows the cause.
    MemberInterview interview;
    interview.Start();
    EXPECT_EQ(RecordOf(*interview.saisie, u"Q1"), 1);
    EXPECT_EQ(RecordOf(*interview.saisie, u"AGE"), 3);
    EXPECT_EQ(RecordOf(*interview.saisie, u"WHEN"), 6);
    EXPECT_EQ(RecordOf(*interview.saisie, u"RATE", 1), 11);
    EXPECT_EQ(RecordOf(*interview.saisie, u"TIMES", 2), 20);
}

// Answers the three TIMES records with 1, 2 and 3. The rows on the counter loop read their
// iteration from these answers; most rows on the table loop BRANDS do without such a step.
void CountIterations(MemberInterview& i) {
    for (int k = 0; k < 3; ++k) i.Set(u"TIMES", k, CString::FromUtf8(std::to_string(k + 1)));
}

TEST(SurveyMembers, Value) {
    // Closed answers are stored as codes, and Value gives the option's place counted from 1: for
    // Q1, 10 is 1, 12 is 2 and 15 is 3. A single question takes the first code of "12;10", while a
    // multiple one keeps both in the order written, [0:2 1:1]. What a failed lookup gives depends
    // on the kind: NR for a single closed question, -1 for a table loop, 0 for a counter loop, an
    // empty array for an unanswered multiple.
    const MemberCase cases[] = {
        {"single closed", {}, [](MemberInterview& i) { i.Set(u"Q1", 0, u"15"); }, u"AGE", 0, u"Q1.Value", "3"},
        {"single closed, its first code", {}, [](MemberInterview& i) { i.Set(u"Q1", 0, u"12;10"); }, u"AGE", 0,
         u"Q1.Value", "2"},
        {"single closed, no option", {}, [](MemberInterview& i) { i.Set(u"Q1", 0, u"99"); }, u"AGE", 0, u"Q1.Value",
         "NR"},
        {"single closed unanswered", {}, {}, u"AGE", 0, u"Q1.Value", "NR"},
        {"multiple closed", {}, [](MemberInterview& i) { i.Set(u"MULTI", 0, u"12;10"); }, u"AGE", 0, u"MULTI.Value",
         "[0:2 1:1]"},
        {"multiple closed unanswered", {}, {}, u"AGE", 0, u"MULTI.Value", "[]"},
        {"numeric", {}, [](MemberInterview& i) { i.Set(u"AGE", 0, u"12.5"); }, u"Q1", 0, u"AGE.Value", "12.5"},
        {"numeric that is no number", {}, [](MemberInterview& i) { i.Set(u"AGE", 0, u"x"); }, u"Q1", 0, u"AGE.Value",
         "NR"},
        {"open", {}, [](MemberInterview& i) { i.Set(u"WHY", 0, u"because"); }, u"Q1", 0, u"WHY.Value", "'because'"},
        {"open unanswered", {}, {}, u"Q1", 0, u"WHY.Value", "''"},
        {"open as an array", {}, [](MemberInterview& i) { i.Set(u"TAGS", 0, u"a|b"); }, u"Q1", 0, u"TAGS.Value",
         "[0:'a' 1:'b']"},
        {"date", {}, [](MemberInterview& i) { i.Set(u"WHEN", 0, u"43831.5"); }, u"Q1", 0, u"WHEN.Value", "#43831.5"},
        {"date unanswered", {}, {}, u"Q1", 0, u"WHEN.Value", "#NR"},
        {"inside the loop, the iteration's answer", {},
         [](MemberInterview& i) {
             // Two iterations get different answers, so the script run at the second LIKES shows
             // whether RATE is read from the same iteration (7) or simply from the first record
             // (3).
             i.Set(u"RATE", 0, u"3");
             i.Set(u"RATE", 1, u"7");
         },
         u"LIKES", 1, u"RATE.Value", "7"},
        {"a table loop at its iteration", {}, {}, u"RATE", 1, u"BRANDS.Value", "2"},
        {"a table loop whose code is no option", {}, [](MemberInterview& i) { i.Set(u"BRANDS", 0, u"99"); }, u"RATE", 0,
         u"BRANDS.Value", "-1"},
        {"a table loop without a record", {}, {}, u"AGE", 0, u"BRANDS.Value", "-1"},
        {"a counter loop at its iteration", {}, CountIterations, u"HOW", 1, u"TIMES.Value", "2"},
        {"a counter loop with a value below 1", {}, [](MemberInterview& i) { i.Set(u"TIMES", 0, u"-4"); }, u"HOW", 0,
         u"TIMES.Value", "0"},
        {"a counter loop without a record", {}, CountIterations, u"AGE", 0, u"TIMES.Value", "0"},
        {"an object read through its default member", {}, [](MemberInterview& i) { i.Set(u"Q1", 0, u"12"); }, u"AGE",
         0, u"Q1 * 10", "20"},
    };
    RunCases(cases, std::size(cases));
}

TEST(SurveyMembers, AllValues) {
    // Only answered records contribute, and the result is numbered without gaps. A fourth argument
    // of 0 to Set leaves the record unanswered even though a text is given, which is why that row
    // expects an empty array.
    const MemberCase cases[] = {
        {"numeric in a loop", {},
         [](MemberInterview& i) {
             // The second record is left alone and gets no place in the result. The third is
             // answered with something that is no number, so it keeps its place as NR: [0:3 1:NR].
             i.Set(u"RATE", 0, u"3");
             i.Set(u"RATE", 2, u"x");
         },
         u"AGE", 0, u"RATE.AllValues", "[0:3 1:NR]"},
        {"closed multiple in a loop: positions of every iteration", {},
         [](MemberInterview& i) {
             // The positions of the iterations run on in one flat array: 2 from the first record,
             // then 1 and 2 from the third.
             i.Set(u"LIKES", 0, u"52");
             i.Set(u"LIKES", 2, u"51;52");
         },
         u"AGE", 0, u"LIKES.AllValues", "[0:2 1:1 2:2]"},
        {"unanswered records are left out", {}, [](MemberInterview& i) { i.Set(u"LIKES", 1, u"51", 0); }, u"AGE", 0,
         u"LIKES.AllValues", "[]"},
        {"open in a loop", {},
         [](MemberInterview& i) {
             i.Set(u"HOW", 0, u"a");
             i.Set(u"HOW", 2, u"c");
         },
         u"AGE", 0, u"HOW.AllValues", "[0:'a' 1:'c']"},
    };
    RunCases(cases, std::size(cases));
}

TEST(SurveyMembers, LoopMembers) {
    // These members start from the record the script runs at. At the second LIKES, the parent of
    // RATE is the second BRANDS record, number 10, hence 'U10'. At AGE there is no iteration to
    // start from, and the members fall back instead of stopping the run: the input name carries
    // -1, the index is NR, the caption is empty and IsLastIteration is 0.
    const MemberCase cases[] = {
        {"ParentLoop is the iteration above", {}, {}, u"LIKES", 1, u"RATE.ParentLoop.Value", "2"},
        {"ParentLoop names its loop", {}, {}, u"LIKES", 1, u"RATE.ParentLoop.Shortcut", "'BRANDS'"},
        {"ParentLoop's record", {}, {}, u"LIKES", 1, u"RATE.ParentLoop.InputName()", "'U10'"},
        {"ParentLoop of a question without a record", {}, {}, u"AGE", 0, u"RATE.ParentLoop.InputName()", "'U-1'"},
        {"CurrentIteration of a table loop", {}, {}, u"RATE", 2, u"BRANDS.CurrentIteration.Caption", "'Gamma'"},
        {"CurrentIteration's option", {}, {}, u"RATE", 2, u"BRANDS.CurrentIteration.id", "43"},
        {"CurrentIteration's index", {}, {}, u"RATE", 1, u"BRANDS.CurrentIteration.Index", "2"},
        {"CurrentIteration without a record", {}, {}, u"AGE", 0, u"BRANDS.CurrentIteration.Index", "NR"},
        {"CurrentIteration without a record has no caption", {}, {}, u"AGE", 0,
         u"BRANDS.CurrentIteration.Caption", "''"},
        {"CurrentIteration of a counter loop", {}, CountIterations, u"HOW", 1, u"TIMES.CurrentIteration.Caption",
         "'2'"},
        {"CurrentIteration of a counter loop: index", {}, CountIterations, u"HOW", 2,
         u"TIMES.CurrentIteration.Index", "3"},
        {"CurrentIteration of a counter loop is exclusive", {}, CountIterations, u"HOW", 0,
         u"TIMES.CurrentIteration.IsExclusive", "1"},
        {"IsLastIteration at the last answered code", {}, CountIterations, u"HOW", 2, u"TIMES.IsLastIteration",
         "1"},
        {"IsLastIteration before it", {}, CountIterations, u"HOW", 1, u"TIMES.IsLastIteration", "0"},
        {"IsLastIteration when later ones are unanswered", {},
         [](MemberInterview& i) {
             // The order counts: the three iterations are answered first and the third is then
             // marked unanswered. The other way round CountIterations would answer it again. With
             // the third out, the second one becomes the last.
             CountIterations(i);
             i.Set(u"TIMES", 2, u"3", 0);
         },
         u"HOW", 1, u"TIMES.IsLastIteration", "1"},
        {"IsLastIteration without a record", {}, CountIterations, u"AGE", 0, u"TIMES.IsLastIteration", "0"},
        {"IsLastIteration of a table loop", {}, {}, u"LIKES", 2, u"BRANDS.IsLastIteration", "1"},
    };
    RunCases(cases, std::size(cases));
}

// INNER runs inside each iteration of OUTER: its last iteration is the last
// one answered under the same OUTER iteration.
TEST(SurveyMembers, IsLastIterationOfANestedLoop) {
    // The four INNER records come in tree order, two under each OUTER, and the answers alternate
    // 1, 2, 1, 2.
    auto iterations = [](MemberInterview& i) {
        for (int k = 0; k < 4; ++k) i.Set(u"INNER", k, k % 2 ? u"2" : u"1");
        // Has to follow the loop, which would otherwise answer this record again.
        i.Set(u"INNER", 3, u"2", 0); // the second iteration of the second OUTER: not answered
    };
    // The first row would give 0 if records of another OUTER iteration counted, because the third
    // INNER record is answered as well. The last row gives 1 since the fourth is not answered.
    const MemberCase cases[] = {
        {"the second of the first outer iteration", {}, iterations, u"N", 1, u"INNER.IsLastIteration", "1"},
        {"the first of the first outer iteration", {}, iterations, u"N", 0, u"INNER.IsLastIteration", "0"},
        {"the first of the second, the only one answered", {}, iterations, u"N", 2, u"INNER.IsLastIteration",
         "1"},
    };
    RunCases(cases, std::size(cases), kNestedSurvey);
}

TEST(SurveyMembers, Iteration) {
    // N answered 11 + 10 x its place: 11, 21, 31, 41 in tree order.
    auto answers = [](MemberInterview& i) {
        // INNER is answered along with N because its iterations are looked up by these answers. An
        // answer tells its place: with k = 2 it is 31, the first INNER under the second OUTER.
        for (int k = 0; k < 4; ++k) {
            i.Set(u"INNER", k, k % 2 ? u"2" : u"1");
            i.Set(u"N", k, CString::FromUtf8(std::to_string(11 + 10 * k)));
        }
    };
    // A loop left out of the call is taken from the record the script runs at. At the third N,
    // which is OUTER 2 and INNER 1, Iteration(2) means INNER 2 under OUTER 2, giving 41. At SOLO
    // there is nothing to take it from, so the result is NR. Halves round up: (1.5, 0.5) becomes
    // (2, 1) and gives 31. The outer value is an option's place, the inner one is matched as a
    // number, and a value that leads to no record gives NR.
    const MemberCase cases[] = {
        {"both loops given, outer first", {}, answers, u"SOLO", 0, u"N.Iteration(2, 1).Value", "31"},
        {"the outer by name", {}, answers, u"SOLO", 0, u"N.Iteration(OUTER:1, 2).Value", "21"},
        {"a position past the options", {}, answers, u"SOLO", 0, u"N.Iteration(3, 1).Value", "NR"},
        {"a counter taken as it is", {}, answers, u"SOLO", 0, u"N.Iteration(1, 3).Value", "NR"},
        {"a number rounded half up", {}, answers, u"SOLO", 0, u"N.Iteration(1.5, 0.5).Value", "31"},
        {"the outer from the value's own iteration", {}, answers, u"N", 2, u"N.Iteration(2).Value", "41"},
        {"the inner from the value's own iteration", {}, answers, u"N", 1, u"N.Iteration(OUTER:2).Value", "41"},
        {"an omitted loop without a record", {}, answers, u"SOLO", 0, u"N.Iteration(2).Value", "NR"},
        {"the iteration's question of the closed question", {}, answers, u"SOLO", 0,
         u"C.Iteration(2, 2).InputName()", "'U13'"},
    };
    RunCases(cases, std::size(cases), kNestedSurvey);
}

TEST(SurveyMembers, MissingAndDontKnow) {
    // The expression puts both flags in one number: 10 means no answer alone, 1 means don't know
    // alone. The kinds differ on purpose in the rows: -1 counts as don't know for a closed
    // question but is an ordinary answer for a numeric one, where the empty text counts instead. A
    // loop, or a question without a record, has neither flag.
    const MemberCase cases[] = {
        {"no answer", {}, [](MemberInterview& i) { i.Set(u"Q1", 0, u"", 1); }, u"AGE", 0, u"Q1.HasNA * 10 + Q1.HasDK",
         "10"},
        {"an unanswered record counts as don't know", {}, {}, u"AGE", 0, u"Q1.HasNA * 10 + Q1.HasDK", "1"},
        {"a closed answer of -1", {}, [](MemberInterview& i) { i.Set(u"Q1", 0, u"-1"); }, u"AGE", 0, u"Q1.HasDK", "1"},
        {"a closed answer", {}, [](MemberInterview& i) { i.Set(u"Q1", 0, u"10"); }, u"AGE", 0, u"Q1.HasDK", "0"},
        {"a numeric answer of -1", {}, [](MemberInterview& i) { i.Set(u"AGE", 0, u"-1"); }, u"Q1", 0, u"AGE.HasDK", "0"},
        {"an empty numeric answer", {}, [](MemberInterview& i) { i.Set(u"AGE", 0, u""); }, u"Q1", 0, u"AGE.HasDK", "1"},
        {"a loop", {}, {}, u"RATE", 0, u"BRANDS.HasDK", "0"},
        {"no record", {}, {}, u"AGE", 0, u"RATE.HasDK * 10 + RATE.HasNA", "0"},
    };
    RunCases(cases, std::size(cases));
}

TEST(SurveyMembers, QuestionAttributes) {
    // Attributes belong to the question, so the rows change them in the first preparation and need
    // no answers. For closed questions the bounds are option places: the minimum is 1, or 0 once
    // don't know is allowed. An unset numeric bound is NR, while an open question gives 0 as
    // minimum and NR as maximum. Without a current question, Shortcut and Type are empty texts,
    // and id and DKEntry are NR.
    const MemberCase cases[] = {
        {"Shortcut", {}, {}, u"AGE", 0, u"Q1.Shortcut", "'Q1'"},
        {"Type of a single", {}, {}, u"AGE", 0, u"Q1.Type", "'single'"},
        {"Type of a multiple", {}, {}, u"AGE", 0, u"MULTI.Type", "'multiple'"},
        {"Type of a table loop", {}, {}, u"AGE", 0, u"BRANDS.Type", "'loop'"},
        {"Type of a counter loop", {}, {}, u"AGE", 0, u"TIMES.Type", "'numeric-loop'"},
        {"Type of a chapter", {}, {}, u"AGE", 0, u"INTRO.Type", "'chapter'"},
        {"captions", [](MemberInterview& i) {
             i.Q(u"AGE").LongCaption[1033] = u"How old?";
             i.Q(u"AGE").ShortCaption[1033] = u"Age";
         },
         {}, u"Q1", 0, u"AGE.LongCaption + \"/\" + AGE.ShortCaption", "'How old?/Age'"},
        {"id", {}, {}, u"AGE", 0, u"Q1.id", "17"},
        {"Decimals", [](MemberInterview& i) { i.Q(u"WHY").Decimals = 40; }, {}, u"AGE", 0, u"WHY.Decimals", "40"},
        {"MinDate unset", {}, {}, u"AGE", 0, u"WHEN.MinDate", "#NR"},
        {"MaxDate", [](MemberInterview& i) { i.Q(u"WHEN").Max = 43831; }, {}, u"AGE", 0, u"WHEN.MaxDate", "#43831"},
        {"IsDateOnly and IsTimeOnly", [](MemberInterview& i) { i.Q(u"WHEN").DateType = 2; }, {}, u"AGE", 0,
         u"WHEN.IsDateOnly * 10 + WHEN.IsTimeOnly", "1"},
        {"IsAllowDK and DKEntry", [](MemberInterview& i) {
             // The flag and the entry are read in one script. Adding a number to a text joins
             // them, so 1 and "99" give '199' and not 100.
             i.Q(u"Q1").AllowDK = 1;
             i.Q(u"Q1").DKEntry = u"99";
         },
         {}, u"AGE", 0, u"Q1.IsAllowDK + Q1.DKEntry", "'199'"},
        {"IsOrdered", [](MemberInterview& i) { i.Q(u"MULTI").Ordered = 1; }, {}, u"AGE", 0, u"MULTI.IsOrdered", "1"},
        {"HasParentLoop", {}, {}, u"AGE", 0, u"RATE.HasParentLoop * 10 + AGE.HasParentLoop", "10"},
        {"MinValue of a closed question", {}, {}, u"AGE", 0, u"Q1.MinValue", "1"},
        {"MinValue of a closed question allowing don't know", [](MemberInterview& i) { i.Q(u"Q1").AllowDK = 1; }, {},
         u"AGE", 0, u"Q1.MinValue", "0"},
        {"MinValue of a numeric question", [](MemberInterview& i) { i.Q(u"AGE").Min = 18; }, {}, u"Q1", 0,
         u"AGE.MinValue", "18"},
        {"MinValue unset", {}, {}, u"Q1", 0, u"AGE.MinValue", "NR"},
        {"MinValue of an open question", {}, {}, u"Q1", 0, u"WHY.MinValue", "0"},
        {"MinValue of a date", {}, {}, u"Q1", 0, u"WHEN.MinValue", "NR"},
        {"MaxValue of a closed question", {}, {}, u"AGE", 0, u"MULTI.MaxValue", "3"},
        {"MaxValue of a numeric question", [](MemberInterview& i) { i.Q(u"AGE").Max = 99; }, {}, u"Q1", 0,
         u"AGE.MaxValue", "99"},
        {"MaxValue of an open question", {}, {}, u"Q1", 0, u"WHY.MaxValue", "NR"},
        {"no current question: texts", {}, {}, nullptr, 0, u"CURRENTQUESTION.Shortcut + CURRENTQUESTION.Type",
         "''"},
        {"no current question: numbers", {}, {}, nullptr, 0, u"CURRENTQUESTION.id", "NR"},
        {"no current question: DKEntry as written", {}, {}, nullptr, 0, u"CURRENTQUESTION.DKEntry", "NR"},
        {"the current question", {}, {}, u"WHEN", 0, u"CURRENTQUESTION.Type", "'datetime'"},
    };
    RunCases(cases, std::size(cases));
}

TEST(SurveyMembers, CodeMethods) {
    // A single two-digit code changes how the others are written: 5 becomes '05'. The number 5
    // still finds it, but the text "5" no longer does, because texts are compared as written.
    auto padded = [](MemberInterview& i) { i.Option(u"Q1", 2).EC = u"12"; };  // codes 05, 07, 12
    // With one code that is no number, the remaining ones must still be found by number: 7 gives 2
    // and "X" gives 3.
    auto lettered = [](MemberInterview& i) { i.Option(u"Q1", 2).EC = u"X"; }; // codes 5, 7, X
    // Entry codes are not the codes stored in answers: Q1 has the entry codes 5, 7 and 9 but
    // stores 10, 12 and 15. Numbers are rounded half up before the lookup, so 6.5 finds code 7 at
    // place 2. A miss gives NR for EntryCodetoIndex, 0 for IndexToEntryCode and an empty text for
    // IndexToEntryCodeStr. Arrays are converted element by element and keep their length: {5;9;4}
    // gives 1, 3 and NR.
    const MemberCase cases[] = {
        {"a number", {}, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(7)", "2"},
        {"a number rounded half up", {}, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(6.5)", "2"},
        {"a text", {}, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(\"9\")", "3"},
        {"a code the question lacks", {}, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(8)", "NR"},
        {"a number array", {}, {}, u"AGE", 0, u"Q1.EntryCodetoIndex({5;9;4})", "[0:1 1:3 2:NR]"},
        {"a text array", {}, [](MemberInterview& i) { i.Set(u"TAGS", 0, u"7|x"); }, u"AGE", 0,
         u"Q1.EntryCodetoIndex(TAGS)", "[0:2 1:NR]"},
        {"padded codes read as numbers", padded, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(5)", "1"},
        {"padded codes compared as texts", padded, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(\"5\")", "NR"},
        {"a number among codes that are not all numbers", lettered, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(7)",
         "2"},
        {"a letter code", lettered, {}, u"AGE", 0, u"Q1.EntryCodetoIndex(\"X\")", "3"},
        {"a question without codes", {}, {}, u"Q1", 0, u"AGE.EntryCodetoIndex(1)", "NR"},
        {"IndexToEntryCode", {}, {}, u"AGE", 0, u"Q1.IndexToEntryCode(3)", "9"},
        {"IndexToEntryCode rounded", {}, {}, u"AGE", 0, u"Q1.IndexToEntryCode(2.5)", "9"},
        {"IndexToEntryCode outside", {}, {}, u"AGE", 0, u"Q1.IndexToEntryCode(0)", "0"},
        {"IndexToEntryCodeStr", padded, {}, u"AGE", 0, u"Q1.IndexToEntryCodeStr(1)", "'05'"},
        {"IndexToEntryCodeStr outside", {}, {}, u"AGE", 0, u"Q1.IndexToEntryCodeStr(0)", "''"},
        {"IndexToEntryCodeStr of an array", {}, {}, u"AGE", 0, u"Q1.IndexToEntryCodeStr({2;4})", "[0:'7' 1:'']"},
        {"IndexToEntryCode of an array", {}, {}, u"AGE", 0, u"Q1.IndexToEntryCode({3;1})", "[0:9 1:5]"},
    };
    RunCases(cases, std::size(cases));
}

TEST(SurveyMembers, InputNamesAndValues) {
    // An input name is a letter for the kind of field followed by the record number, so Q1 at
    // record 1 is 'U1'; an argument such as "List" or "time" picks another letter. Without a
    // record the number is -1 and the value is empty. Input values carry the stored codes, not
    // option places: "12;10" becomes '12,10'. For a counter loop the value is the number of
    // answered iterations.
    const MemberCase cases[] = {
        {"single closed", {}, {}, u"AGE", 0, u"Q1.InputName()", "'U1'"},
        {"multiple closed", {}, {}, u"AGE", 0, u"MULTI.InputName()", "'M2'"},
        {"a list", {}, {}, u"AGE", 0, u"MULTI.InputName(\"List\")", "'L2'"},
        {"closed value", {}, [](MemberInterview& i) { i.Set(u"MULTI", 0, u"12;10"); }, u"AGE", 0, u"MULTI.InputValue()",
         "'12,10'"},
        {"numeric", {}, {}, u"Q1", 0, u"AGE.InputName()", "'C3'"},
        {"numeric value", {}, [](MemberInterview& i) { i.Set(u"AGE", 0, u"12.5"); }, u"Q1", 0, u"AGE.InputValue()",
         "'12.5'"},
        {"numeric value in a comma locale", {},
         [](MemberInterview& i) {
             // The stored answer keeps its decimal point; the locale set on the running interview
             // changes only how the value is written out. It is set in the second preparation
             // because the interview object has to exist first.
             i.Set(u"AGE", 0, u"12.5");
             i.saisie->m_lcid = 1036;
         },
         u"Q1", 0, u"AGE.InputValue()", "'12,5'"},
        {"numeric value unanswered", {}, [](MemberInterview& i) { i.Set(u"AGE", 0, u"12", 0); }, u"Q1", 0,
         u"AGE.InputValue()", "''"},
        {"numeric value empty: the don't-know entry", [](MemberInterview& i) { i.Q(u"AGE").DKEntry = u"DK"; },
         [](MemberInterview& i) { i.Set(u"AGE", 0, u""); }, u"Q1", 0, u"AGE.InputValue()", "'DK'"},
        {"counter loop: its answered iterations", {}, CountIterations, u"HOW", 0, u"TIMES.InputValue()", "'3'"},
        {"open", {}, [](MemberInterview& i) { i.Set(u"WHY", 0, u"so"); }, u"Q1", 0,
         u"WHY.InputName() + \"=\" + WHY.InputValue()", "'S4=so'"},
        {"date", {}, {}, u"Q1", 0, u"WHEN.InputName()", "'D6'"},
        {"date as time", {}, {}, u"Q1", 0, u"WHEN.InputName(\"time\")", "'T6'"},
        {"date of time type", [](MemberInterview& i) { i.Q(u"WHEN").DateType = 2; }, {}, u"Q1", 0, u"WHEN.InputName()",
         "'T6'"},
        {"date of another type", [](MemberInterview& i) { i.Q(u"WHEN").DateType = 3; }, {}, u"Q1", 0,
         u"WHEN.InputName() + WHEN.InputValue()", "''"},
        {"time of a date", {}, [](MemberInterview& i) { i.Set(u"WHEN", 0, u"43831.75"); }, u"Q1", 0,
         u"WHEN.InputValue(\"time\")", "'18:00'"},
        {"an unanswered date", {}, {}, u"Q1", 0, u"WHEN.InputValue()", "''"},
        {"no record: the name keeps -1", {}, {}, u"AGE", 0, u"RATE.InputName()", "'C-1'"},
        {"no record: no value", {}, [](MemberInterview& i) { i.Set(u"RATE", 0, u"4"); }, u"AGE", 0, u"RATE.InputValue()",
         "''"},
        {"a chapter", {}, {}, u"AGE", 0, u"INTRO.InputName()", "''"},
    };
    RunCases(cases, std::size(cases));
}

TEST(SurveyMembers, DateInputValue) {
    // Stands apart from the table because the expected text depends on how COleDateTime formats a
    // date, so it is worked out with the same call and not written down as a literal.
    MemberInterview interview;
    interview.Start();
    interview.Set(u"WHEN", 0, u"43831.75");
    CMasqueLanguage language(interview.saisie.get(), 1, 1, nullptr, nullptr);
    COleDateTime date;
    // The same serial number as the answer is put straight into the date. The .75 is the time of
    // day, 18:00, which the date-only format must leave out.
    date.m_dt = 43831.75;
    // The quotes belong to the expected text, as results that are texts are shown between single
    // quotes.
    EXPECT_EQ(RunScript(language, u"WHEN.InputValue()").value, "'" + date.Format(VAR_DATEVALUEONLY, 1033).ToUtf8() + "'");
    // Guards the comparison above, which would also hold if both sides were formatted wrongly in
    // the same way. The serial number 43831 is 1 January 2020, so the year has to appear.
    EXPECT_NE(date.Format(VAR_DATEVALUEONLY, 1033).Find(u"2020"), -1);
}

TEST(QuestionTypeName, EveryKind) {
    // The same type number means different things depending on the element: 1 is "single" for a
    // question and "loop" for a loop, 4 is "open" or "numeric-loop". Combinations without a name
    // give an empty text, among them a loop of type 5 and the element 7, which is neither chapter,
    // question nor loop.
    const struct {
        int16_t element, type;
        int32_t multiple;
        const char* name;
    } cases[] = {
        {CQuestion::Chapter, -1, 0, "chapter"},   {CQuestion::Question, 1, 0, "single"},
        {CQuestion::Question, 6, 1, "multiple"},  {CQuestion::Question, 8, 0, "single"},
        {CQuestion::Question, 5, 0, "numeric"},   {CQuestion::Question, 4, 0, "open"},
        {CQuestion::Question, 3, 0, "datetime"},  {CQuestion::Question, 2, 0, ""},
        {CQuestion::Loop, 1, 0, "loop"},          {CQuestion::Loop, 2, 0, "single-loop"},
        {CQuestion::Loop, 3, 0, "multiple-loop"}, {CQuestion::Loop, 4, 0, "numeric-loop"},
        {CQuestion::Loop, 5, 0, ""},              {7, 1, 0, ""},
    };
    for (const auto& c : cases) {
        // A new question for each row, so no field set for one kind carries over to the next.
        CQuestion q;
        q.ElementType = c.element;
        q.QuestionType = c.type;
        q.Multiple = c.multiple;
        EXPECT_EQ(U8(QuestionTypeName(q)), c.name) << c.element << "/" << c.type;
    }
}

} // namespace
