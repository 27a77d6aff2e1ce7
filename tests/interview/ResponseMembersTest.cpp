// Response objects and their members at run time: codes, captions,
// resources, display order, hidden options, selection and rank, the answered
// objects under rotation, and the input names of responses.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueModality.h"
#include "interview/CMasqueSaisie.h"
#include "language/CompiledCode.h"
#include "platform/CObArray.h"
#include "survey/CFiltre.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/interview/MemberTestSupport.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/U8.h"

namespace {

// Runs small scripts in a prepared interview and compares the text of their result, then calls
// BuildResponseObjects directly to look at the objects behind the members. A ResponseCase carries
// two optional preparations, because survey changes must be in place before the interview starts
// while answers need its records; an empty one changes nothing. RunCases sends a table of them
// through RunInInterview. The later tests append linked records by hand through LinkedRecords and
// check what is offered at the end of a link, including very long chains with a time limit.
struct ResponseCase {
    const char* label;
    Prepare survey;  // before the interview starts
    Prepare answers; // once it has started
    const char16_t* script; // run at AGE's record
    const char* value;
};

// Passes the preparations of each case to RunInInterview separately. A mismatch is reported with
// the case's label and the remaining cases still run.
void RunCases(const ResponseCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ResponseCase& c = cases[i];
        EXPECT_EQ(Outcome(RunInInterview(c.survey, c.answers, u"AGE", 0, c.script)), c.value) << c.label;
    }
}

// Q1's display order becomes 15, 10, 12 (a circular shift by the key).
void Rotate(MemberInterview& i) {
    // Key 1 moves the last option to the front, so option 15 gets place 1 while its index stays 3.
    i.Q(u"Q1").RotationType = CMasqueSaisie::RotationCircular;
    i.Q(u"Q1").RotationKey = 1;
}

// The order of the codes is the rank: 12 is ranked first although it is the second option, and 10
// second although it is the first. Tests can so tell rank from index.
void MultiAnswers12Then10(MemberInterview& i) { i.Set(u"MULTI", u"12;10"); }

// MULTI lists Q1's options only, through a link of the type.
Prepare LinkedToQ1(int16_t linkType) {
    // The type is captured by value because the preparation runs after this function has returned.
    return [linkType](MemberInterview& i) {
        CQuestion& multi = i.Q(u"MULTI");
        // The options are deleted one by one before the array is emptied, since the array holds
        // plain pointers. With none of its own left, whatever MULTI offers must come through the
        // link.
        for (int k = 0; k < multi.Modalities.GetSize(); ++k) delete multi.Modalities[k];
        multi.Modalities.RemoveAll();
        multi.LinkType = linkType;
        // 17 is the ID of Q1, as the case "question and response ids apart" shows: 17 * 100 + 10 =
        // 1710.
        multi.LinkSource = 17;
    };
}

TEST(ResponseMembers, ObjectsOfAQuestion) {
    // Several cases pack two values into one number. Factor 2.5 and id 15 give 2.5 * 100 + 15 =
    // 265, and orders 1 and 3 give 13. Script positions count from 1 and address the place in
    // display order, so under Rotate Responses[1] is option 15 with index 3, whereas the Option
    // calls of the preparations count from 0 in the survey's order. Padding follows the longest
    // entry code: "12" turns 5 into '05'.
    const ResponseCase cases[] = {
        {"captions", {}, {}, u"Q1.Responses.Caption", "[0:'Ten' 1:'Twelve' 2:'Fifteen']"},
        {"captions fall back to the default language", {}, [](MemberInterview& i) { i.saisie->m_lcid = 1036; },
         u"Q1.Responses.Caption", "[0:'Ten' 1:'Twelve' 2:'Fifteen']"},
        {"captions in the interview's language",
         [](MemberInterview& i) { i.Option(u"Q1", 0).SetCaption(1036, u"Dix"); },
         [](MemberInterview& i) { i.saisie->m_lcid = 1036; }, u"Q1.Responses.Caption",
         "[0:'Dix' 1:'Twelve' 2:'Fifteen']"},
        {"entry codes", {}, {}, u"Q1.Responses.EntryCode", "[0:5 1:7 2:9]"},
        {"entry codes padded to one width", [](MemberInterview& i) { i.Option(u"Q1", 2).EC = u"12"; }, {},
         u"Q1.Responses.EntryCodeStr", "[0:'05' 1:'07' 2:'12']"},
        {"entry codes of options without one", {}, {}, u"MULTI.Responses.EntryCode", "[0:5 1:7 2:9]"},
        {"indexes", {}, {}, u"Q1.Responses.Index", "[0:1 1:2 2:3]"},
        {"the default member of a response array", {}, {}, u"Q1.Responses", "[0:1 1:2 2:3]"},
        {"an option's own members", {}, {}, u"Q1.Responses[2].Factor * 100 + Q1.Responses[3].id", "265"},
        {"question and response ids apart", {}, {}, u"Q1.id * 100 + Q1.Responses[1].id", "1710"},
        {"a single question's options are exclusive", {}, {}, u"Q1.Responses[1].IsExclusive", "1"},
        {"a multiple question's options are as read", [](MemberInterview& i) { i.Option(u"MULTI", 1).Exclusive = true; },
         {}, u"MULTI.Responses[1].IsExclusive * 10 + MULTI.Responses[2].IsExclusive", "1"},
        {"display order without rotation", {}, {}, u"Q1.Responses[3].Order", "3"},
        {"rotated into display order", Rotate, {}, u"Q1.Responses.Index", "[0:3 1:1 2:2]"},
        {"rotated: the order of each place", Rotate, {}, u"Q1.Responses[1].Order * 10 + Q1.Responses[3].Order",
         "13"},
        {"rotated: captions follow", Rotate, {}, u"Q1.Responses.Caption", "[0:'Fifteen' 1:'Ten' 2:'Twelve']"},
        {"without a record: the given order, no display order", {}, {}, u"LIKES.Responses[2].Order", "NR"},
        {"without a record: indexes", {}, {}, u"LIKES.Responses.Index", "[0:1 1:2]"},
        {"a loop's options", {}, {}, u"BRANDS.Responses.Index", "[0:1 1:2 2:3]"},
    };
    RunCases(cases, std::size(cases));
}

TEST(ResponseMembers, SelectedRankedAndAnswered) {
    // IsSelected * 10 + Rank reads as two digits. With the answer 12;10, option 10 gives 12
    // (selected, rank 2), option 12 gives 11, and option 15 gives 0. Answers follow the order of
    // the codes in the value, hence the indexes 2 then 1. A repeated code yields its object twice,
    // and a code without an option, such as 99, is skipped.
    const ResponseCase cases[] = {
        {"selected with its rank", {}, MultiAnswers12Then10,
         u"MULTI.Responses[1].IsSelected * 10 + MULTI.Responses[1].Rank", "12"},
        {"the first answered", {}, MultiAnswers12Then10,
         u"MULTI.Responses[2].IsSelected * 10 + MULTI.Responses[2].Rank", "11"},
        {"not answered: rank 0", {}, MultiAnswers12Then10,
         u"MULTI.Responses[3].IsSelected * 10 + MULTI.Responses[3].Rank", "0"},
        {"answers in code order", {}, MultiAnswers12Then10, u"MULTI.Answers.Index", "[0:2 1:1]"},
        {"answers' codes", {}, MultiAnswers12Then10, u"MULTI.Answers.EntryCode", "[0:7 1:5]"},
        {"a code answered twice", {}, [](MemberInterview& i) { i.Set(u"MULTI", u"10;10"); }, u"MULTI.Answers.Index",
         "[0:1 1:1]"},
        {"a code of no option", {}, [](MemberInterview& i) { i.Set(u"MULTI", u"99;15"); }, u"MULTI.Answers.Index",
         "[0:3]"},
        {"rotated: the answered option, not the one at its place", Rotate,
         [](MemberInterview& i) { i.Set(u"Q1", u"10"); }, u"Q1.Answers.Caption", "[0:'Ten']"},
        {"rotated: the answered option's order", Rotate, [](MemberInterview& i) { i.Set(u"Q1", u"10"); },
         u"Q1.Answers[1].Order", "2"},
        {"unanswered", {}, {}, u"Q1.Answers.Count", "0"},
        {"without a record", {}, [](MemberInterview& i) { Answer(*i.saisie, u"LIKES", 0, u"51"); },
         u"LIKES.Answers.Count", "0"},
        {"a loop's answered iterations", {}, {}, u"BRANDS.Answers.Count", "0"},
    };
    RunCases(cases, std::size(cases));
}

TEST(ResponseMembers, HiddenOptions) {
    // Option 12 now belongs to version 3 and option 15 to version 2. Option 10 names no version
    // and so is offered in any of them.
    auto version = [](MemberInterview& i) {
        CDWordArray& versions = i.Option(u"Q1", 1).Versions;
        versions.Add(3);
        i.Option(u"Q1", 2).Versions.Add(2);
    };
    auto inVersion2 = [](MemberInterview& i) { i.saisie->m_versionId = 2; };
    auto answer12 = [](MemberInterview& i) { i.Set(u"Q1", u"12"); };
    // In version 2 option 12 drops out, so option 15 moves up to order 2 but keeps index 3.
    // IsIgnored of the two gives 1 * 10 + 0 = 10. Responses still counts hidden options;
    // AvailableResponses does not.
    const ResponseCase cases[] = {
        {"an option of another version is ignored", version, inVersion2,
         u"Q1.Responses[2].IsIgnored * 10 + Q1.Responses[3].IsIgnored", "10"},
        {"an ignored option has no order", version, inVersion2, u"Q1.Responses[2].Order", "NR"},
        {"the others are ordered without it", version, inVersion2, u"Q1.Responses[3].Order", "2"},
        {"available responses leave it out", version, inVersion2, u"Q1.AvailableResponses.Index", "[0:1 1:3]"},
        {"no interview version: nothing hidden", version, {}, u"Q1.AvailableResponses.Index", "[0:1 1:2 2:3]"},
        {"a link to the answered options", LinkedToQ1(2), answer12, u"MULTI.AvailableResponses.Caption",
         "[0:'Twelve']"},
        {"a link to the other options", LinkedToQ1(3), answer12, u"MULTI.AvailableResponses.Caption",
         "[0:'Ten' 1:'Fifteen']"},
        {"a linked answer takes the linked options", LinkedToQ1(2),
         [](MemberInterview& i) {
             // Q1's answer makes 12 and 15 available to MULTI, which then answers 15. The caption
             // 'Fifteen' can come only from Q1's option, as MULTI's own were removed.
             i.Set(u"Q1", u"12;15");
             i.Set(u"MULTI", u"15");
         },
         u"MULTI.Answers.Caption", "[0:'Fifteen']"},
        {"every option stays among the responses", LinkedToQ1(2), answer12, u"MULTI.Responses.Count", "3"},
    };
    RunCases(cases, std::size(cases));
}

// A type-4 routing of Q1 hides options of its target when Q1 holds 12.
Prepare RoutingOfQ1(int target, const char16_t* fixed, const char16_t* script = u"") {
    // The lambda copies the two text pointers, not the texts, so both must outlive the
    // preparation. String literals do.
    return [=](MemberInterview& i) {
        CFiltre* routing = NewRouting(i.survey, 17, target, CFiltre::ResponseAnyOf, u"12", fixed);
        // An empty script selects the fixed list, whose numbers are option IDs; otherwise the
        // script's result gives 1-based positions. So u"10;15" hides the options with those IDs,
        // while {3;9} hides the third option and ignores 9, which is past the end.
        routing->IsFixedList = script[0] == 0;
        routing->TargetText1 = script;
    };
}

TEST(ResponseMembers, TypeFourRoutingsHideResponses) {
    auto answer12 = [](MemberInterview& i) { i.Set(u"Q1", u"12"); };
    auto answer10 = [](MemberInterview& i) { i.Set(u"Q1", u"10"); };
    // The routing is aimed at Q1 itself, not at MULTI. MULTI takes over what Q1 offers, so it
    // loses option 10 as well and keeps 12 and 15.
    auto linkedWithRouting = [](MemberInterview& i) {
        LinkedToQ1(CMasqueSaisie::LinkSameOptions)(i);
        RoutingOfQ1(17, u"10")(i);
    };
    // Targets are question IDs: 18 is MULTI and 17 is Q1. The routing to 19 checks that MULTI
    // keeps its three options when another question is the target.
    const ResponseCase cases[] = {
        {"a fixed list when the condition holds", RoutingOfQ1(18, u"10;15"), answer12, u"MULTI.AvailableResponses.Index",
         "[0:2]"},
        {"nothing when it does not", RoutingOfQ1(18, u"10;15"), answer10, u"MULTI.AvailableResponses.Index",
         "[0:1 1:2 2:3]"},
        {"a script selects by position", RoutingOfQ1(18, u"", u"{3;9}"), answer12, u"MULTI.AvailableResponses.Index",
         "[0:1 1:2]"},
        {"a hidden response is ignored", RoutingOfQ1(18, u"10"), answer12,
         u"MULTI.Responses[1].IsIgnored * 10 + MULTI.Responses[2].IsIgnored", "10"},
        {"a hidden response has no order", RoutingOfQ1(18, u"10"), answer12, u"MULTI.Responses[1].Order", "NR"},
        {"the others are ordered without it", RoutingOfQ1(18, u"10"), answer12, u"MULTI.Responses[3].Order", "2"},
        {"a routing of another question", RoutingOfQ1(19, u"10"), answer12, u"MULTI.AvailableResponses.Count", "3"},
        {"the target's routing hides through a link", linkedWithRouting, answer12,
         u"MULTI.AvailableResponses.Caption", "[0:'Twelve' 1:'Fifteen']"},
        {"the routing's own question", RoutingOfQ1(17, u"12"), answer12, u"Q1.AvailableResponses.Caption",
         "[0:'Ten' 1:'Fifteen']"},
    };
    RunCases(cases, std::size(cases));
}

TEST(ResponseMembers, ResourcesAndMissingObjects) {
    auto resources = [](MemberInterview& i) {
        auto* resource = new CMediaResource();
        resource->Path = u"img\\ten.png";
        i.survey.AddResource(resource);
        // The reference is the index of the resource in the survey, so 0 means the one just added.
        // Its backslash comes out as a slash in ResourceURL, and an option whose reference leads
        // nowhere gives an empty text.
        i.Option(u"Q1", 0).ResourceRef = 0;
        i.Option(u"Q1", 1).ResourceRef = 7; // no such resource
    };
    // Run at AGE's record, BRANDS has no current iteration. The members then answer with a default
    // of their kind instead of failing: 0 for the code, an empty text, or NR.
    const ResponseCase cases[] = {
        {"resource paths of an array", resources, {}, u"Q1.Responses.ResourceURL", "[0:'img/ten.png' 1:'' 2:'']"},
        {"the resource path of one response", resources, {}, u"Q1.Responses[1].ResourceURL", "'img/ten.png'"},
        {"no response: codes", {}, {}, u"BRANDS.CurrentIteration.EntryCode", "0"},
        {"no response: code text", {}, {}, u"BRANDS.CurrentIteration.EntryCodeStr", "''"},
        {"no response: handler members", {}, {}, u"BRANDS.CurrentIteration.IsSelected", "NR"},
        {"no response: input name", {}, {}, u"BRANDS.CurrentIteration.InputName()", "''"},
        {"past the array", {}, {}, u"Q1.Responses[9].Caption", "''"},
    };
    RunCases(cases, std::size(cases));
}

TEST(ResponseMembers, InputNames) {
    // The names are built from the record's position. Q1 is single, at record 1, and its options
    // share 'U1'. MULTI is multiple, at record 2, so its names add the option's ID: 'M2 12' for a
    // choice and 'R2 12' for a rank. The value is the option's ID, or with "ranking" its rank:
    // after 12;10, option 10 gives '2' and the unanswered 15 an empty text.
    const ResponseCase cases[] = {
        {"single", {}, {}, u"Q1.Responses[2].InputName()", "'U1'"},
        {"multiple", {}, {}, u"MULTI.Responses[2].InputName()", "'M2 12'"},
        {"ranking", {}, {}, u"MULTI.Responses[2].InputName(\"Ranking\")", "'R2 12'"},
        {"value", {}, {}, u"MULTI.Responses[1].InputValue()", "'10'"},
        {"ranking value", {}, MultiAnswers12Then10, u"MULTI.Responses[1].InputValue(\"ranking\")", "'2'"},
        {"ranking value not answered", {}, MultiAnswers12Then10, u"MULTI.Responses[3].InputValue(\"ranking\")",
         "''"},
    };
    RunCases(cases, std::size(cases));
}

TEST(ResponseMembers, CounterLoopIterationIsItsOwnObject) {
    MemberInterview interview;
    interview.Start();
    for (int k = 0; k < 3; ++k) Answer(*interview.saisie, u"TIMES", k, CString::FromUtf8(std::to_string(k + 1)));
    const int position = RecordOf(*interview.saisie, u"HOW", 1);
    CMasqueLanguage language(interview.saisie.get(), position, position, nullptr, nullptr);
    // The name must carry the record of the TIMES iteration that HOW's record belongs to, not that
    // of the first or last iteration. The expected number is looked up because it depends on how
    // many records come before.
    EXPECT_EQ(RunScript(language, u"TIMES.CurrentIteration.InputName()").value,
              "'U" + std::to_string(RecordOf(*interview.saisie, u"TIMES", 1)) + "'");
    EXPECT_EQ(RunScript(language, u"TIMES.CurrentIteration.InputValue()").value, "'0'");
    EXPECT_EQ(RunScript(language, u"TIMES.CurrentIteration.Order").value, "NR");
}

// A list of responses asked of CURRENTQUESTION without one stops the run with 152.
TEST(ResponseMembers, ResponsesWithoutAQuestionFailTheRun) {
    MemberInterview interview;
    interview.Start();
    // Position -1 leaves the run without a current record, and so CURRENTQUESTION without a
    // question.
    CMasqueLanguage language(interview.saisie.get(), -1, -1, nullptr, nullptr);
    for (const char16_t* script : {u"CURRENTQUESTION.Responses.Count", u"CURRENTQUESTION.AvailableResponses.Count",
                                   u"CURRENTQUESTION.Answers.Count"}) {
        CompiledCode code;
        int error = 0, start = 0, length = 0;
        // Compiling has to succeed, so that the failure below is known to come from the run
        // itself.
        ASSERT_TRUE(language.CompileScript(script, &code.Code(), &error, &start, &length, 1)) << U8(script);
        CToken* result = nullptr;
        int runError = 0;
        EXPECT_FALSE(language.Execute(&code.Code(), &result, &runError, nullptr)) << U8(script);
        EXPECT_EQ(runError, 152) << U8(script);
    }
}

// Objects the list hands out are the caller's: every one is freed with the
// value, and the survey's options are never touched.
TEST(ResponseMembers, BuildResponseObjectsCopiesTheOptions) {
    MemberInterview interview;
    // The rotation must be set before Start. It makes index and display order differ, so the text
    // below can tell the two fields apart.
    Rotate(interview);
    interview.Start();
    interview.Set(u"Q1", u"12");
    CMasqueLanguage language(interview.saisie.get(), 0, 0, nullptr, nullptr);
    CObArray objects;
    // Record 1 is Q1's, which supplies the display order and the answer.
    ASSERT_TRUE(language.BuildResponseObjects(IndexOf(interview.survey, u"Q1"), 1, objects, false));
    ASSERT_EQ(objects.GetSize(), 3);
    std::string text;
    for (int k = 0; k < objects.GetSize(); ++k) {
        const auto* m = static_cast<const CMasqueModality*>(objects[k]);
        EXPECT_EQ(m->Owner, &interview.Q(u"Q1"));
        // m_index counts from 1 in the survey's order, hence the - 1. Differing addresses prove
        // that the object is a copy and may be deleted.
        EXPECT_NE(static_cast<const CModalite*>(m), &interview.Option(u"Q1", m->m_index - 1));
        text += std::to_string(m->ID) + ":" + std::to_string(m->m_index) + "/" + std::to_string(m->m_order) + "/" +
                (m->m_isSelected ? "s" : "-") + std::to_string(m->m_rank) + "@" +
                std::to_string(m->m_responsePosition) + " ";
        delete m;
    }
    // Each group reads ID:index/order/selected and rank@record. "12:2/3/s1@1" is option 12, second
    // in the survey, third on display, selected with rank 1 at record 1.
    EXPECT_EQ(text, "15:3/1/-0@1 10:1/2/-0@1 12:2/3/s1@1 ");
    // The refused call must add nothing: the three objects from before and the three from the next
    // call make the 6 expected below.
    EXPECT_FALSE(language.BuildResponseObjects(IndexOf(interview.survey, u"AGE"), 3, objects, false));
    EXPECT_TRUE(language.BuildResponseObjects(IndexOf(interview.survey, u"Q1"), -1, objects, true));
    EXPECT_EQ(objects.GetSize(), 6); // appended, in the given order
    // Starts at 3 because the first three objects were deleted in the loop above and their
    // pointers are still in the array; starting at 0 would delete them twice.
    for (int k = 3; k < objects.GetSize(); ++k) delete objects[k];
}

} // namespace

namespace {

// Records of MULTI appended by hand, each linked to an earlier record.
struct LinkedRecords : MemberInterview {
    // MULTI must lose its own options before the interview starts. Its records can then offer only
    // Q1's three, which is what the captions below name.
    LinkedRecords() {
        LinkedToQ1(2)(*this);
        Start();
    }
    // Returns the new record's position, so that it can serve as the target of the next one. The
    // link is set on the record itself, which lets records of the same question differ in link
    // type. Target 1 in the tests is Q1's record.
    int Add(int16_t linkType, int target, const char16_t* value = u"", const char16_t* question = u"MULTI") {
        const int record = AddRecord(*saisie, IndexOf(survey, question), -1, 0, 2, value);
        saisie->GetResponseAt(record)->LinkType = linkType;
        saisie->GetResponseAt(record)->LinkTarget = target;
        return record;
    }
    // The captions offered at the record.
    std::string Available(int record) {
        CMasqueLanguage language(saisie.get(), 0, 0, nullptr, nullptr);
        CObArray objects;
        EXPECT_TRUE(language.BuildResponseObjects(IndexOf(survey, u"MULTI"), record, objects, true));
        std::string text;
        // The objects belong to the caller, so each is deleted once its caption has been added to
        // the text.
        for (int k = 0; k < objects.GetSize(); ++k) {
            const auto* m = static_cast<const CMasqueModality*>(objects[k]);
            text += (k ? "," : "") + U8(m->GetCaptionForLanguage(1033));
            delete m;
        }
        return text;
    }
};

TEST(ResponseLinks, EachLinkType) {
    {
        LinkedRecords t;
        t.Set(u"Q1", u"12;15");
        // Q1 answered 12 and 15, so hiding those leaves option 10.
        EXPECT_EQ(t.Available(t.Add(5, 1)), "Ten") << "type 5 hides what the target answered";
        // The inner Add runs first and gives a record offering 12 and 15; the outer record links
        // to it and offers the same.
        EXPECT_EQ(t.Available(t.Add(1, t.Add(2, 1))), "Twelve,Fifteen") << "type 1 takes its target's";
        EXPECT_EQ(t.Available(t.Add(3, 1)), "Ten") << "type 3 hides the target's answers";
        EXPECT_EQ(t.Available(t.Add(2, 99999)), "Ten,Twelve,Fifteen") << "a link forward is not followed";
    }
    {
        // Type 4: the target's answers and those of the records linked to it since.
        LinkedRecords t;
        // The type-4 record offers 10 from Q1 itself and 15 from the record linked to Q1. The 12
        // given at WHY does not count, because that record has no link. The captions come in
        // option order.
        t.Set(u"Q1", u"10");
        t.Add(2, 1, u"15");
        t.Add(0, -1, u"12", u"WHY"); // a question without a link
        EXPECT_EQ(t.Available(t.Add(4, 1)), "Ten,Fifteen");
    }
}

// A chain of links as long as a loaded tree may hold is followed without
// recursion, in time linear in its length.
TEST(ResponseLinks, ALongChain) {
    LinkedRecords t;
    t.Set(u"Q1", u"12");
    // The first record limits the options to Q1's answer, 12. The following records take over what
    // their target offers, so "Twelve" at the end means that the walk got all the way back to this
    // one.
    int last = t.Add(2, 1);
    for (int k = 0; k < 300000; ++k) last = t.Add(1, last);
    EXPECT_EQ(t.Available(last), "Twelve");
}

// A script at the end of a long chain reads its responses in bounded time.
TEST(ResponseLinks, ALongChainThroughTheMembers) {
    LinkedRecords t;
    t.Set(u"Q1", u"12;15");
    int last = t.Add(2, 1);
    // Even steps use LinkUnanswered and odd ones LinkSameOptions. The records hold empty values,
    // so LinkUnanswered finds no answer to hide and passes on what its target offers. The 12 and
    // 15 of the first record therefore reach the end unchanged.
    for (int k = 0; k < 300000; ++k) last = t.Add(k % 2 ? CMasqueSaisie::LinkSameOptions : CMasqueSaisie::LinkUnanswered, last);
    t.Add(0, -1, u"", u"AGE");
    // Timing starts once the chain is built, so the limit covers the script alone.
    const auto start = std::chrono::steady_clock::now();
    // last + 1 is the AGE record just appended. From there, MULTI's latest record is the end of
    // the chain.
    CMasqueLanguage language(t.saisie.get(), last + 1, last + 1, nullptr, nullptr);
    EXPECT_EQ(RunScript(language, u"MULTI.AvailableResponses.Caption").value, "[0:'Twelve' 1:'Fifteen']");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// Type 4 over many records of a loop linked to the target: their answers,
// the same for every record of the loop under one parent, are read once.
TEST(ResponseLinks, AnsweredSoFarOverManyLoopRecords) {
    LinkedRecords t;
    // The question gets the link too, not just its records, to match the records added below.
    t.Q(u"BRANDS").LinkType = CMasqueSaisie::LinkAnsweredOnly;
    t.Q(u"BRANDS").LinkSource = 17;
    t.Set(u"Q1", u"10");
    for (int k = 0; k < 200000; ++k) t.Add(CMasqueSaisie::LinkAnsweredOnly, 1, u"15", u"BRANDS");
    // Added last, so that the 200000 loop records lie between its target and itself, where type 4
    // looks for linked answers.
    const int soFar = t.Add(CMasqueSaisie::LinkAnsweredSoFar, 1);
    const auto start = std::chrono::steady_clock::now();
    // 10 comes from Q1 and 15 from the loop records; 12 was answered nowhere and stays hidden.
    EXPECT_EQ(t.Available(soFar), "Ten,Fifteen");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
