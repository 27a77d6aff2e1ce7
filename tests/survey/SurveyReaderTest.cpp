// The survey reader: section order and defaults on small documents, the
// nesting bound, the routing-script hook, and the whole example survey.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/Format.h"
#include "survey/CEcran.h"
#include "survey/CElement.h"
#include "survey/CFiltre.h"
#include "survey/CGenerationSettings.h"
#include "survey/CInternetOptions.h"
#include "survey/CLanguage.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CScreenGroup.h"
#include "survey/CVersion.h"
#include "tests/support/RepoFiles.h"

namespace {

// Folds the three results of LoadFromText into one bool, so a malformed text and a wrong root both
// come back false. The survey can still be inspected after a failed read.
bool Read(CQuestionnaire& survey, const CString& doc) { return survey.LoadFromText(doc) == SurveyTextResult::Loaded; }

// Neither step can fail silently: at() throws on an index past the end, and the reference form of
// dynamic_cast throws std::bad_cast when the object is of another type. The reference points at
// the stored object itself; nothing is copied.
template <class T>
const T& At(const std::vector<CObjet*>& items, size_t i) {
    return dynamic_cast<const T&>(*items.at(i));
}

// Reads the file anew on each call and decodes it as UTF-8, which the accented French texts
// expected below depend on.
CString ExampleSurvey() {
    return CString::FromUtf8(ReadFileBytes(RepoPath("examples/survey.xml")));
}

// Table of small documents, each loaded into a fresh survey. An ASSERT inside a check lambda
// leaves only that lambda, so the remaining cases still run.
TEST(SurveyReader, Documents) {
    struct Case {
        const char* what;
        const char16_t* doc;
        bool read;
        // Runs after a failed read too, so the rejected documents also pin down the state the
        // survey is left in.
        std::function<void(const CQuestionnaire&)> check;
    } cases[] = {
        {"lower-case root", u"<survey><Languages/></survey>", false,
         [](const CQuestionnaire& s) {
             // A rejected root leaves the list empty. The fallback language expected for an empty
             // survey is not added here.
             EXPECT_TRUE(s.Languages.empty());
             EXPECT_EQ(s.DefaultLanguage, 0u);
         }},
        {"no document", u"", false, [](const CQuestionnaire& s) { EXPECT_TRUE(s.Languages.empty()); }},
        {"empty survey", u"<Survey Full='1' MaxQuestionID='12' MaxResponseID='x'/>", true,
         [](const CQuestionnaire& s) {
             EXPECT_EQ(s.MaxQuestionID, 12);
             // The attribute value 'x' is not a number and reads as 0, without failing the load.
             EXPECT_EQ(s.MaxResponseID, 0);
             // With no Languages section the survey gets one language of its own, 0x409 (1033, US
             // English), marked as default and also made current.
             ASSERT_EQ(s.Languages.size(), 1u);
             EXPECT_EQ(At<CLanguage>(s.Languages, 0).ID, 0x409u);
             EXPECT_TRUE(At<CLanguage>(s.Languages, 0).Default);
             EXPECT_EQ(s.DefaultLanguage, 0x409u);
             EXPECT_EQ(s.CurrentLanguage, 0x409u);
             EXPECT_TRUE(s.Questions.empty());
             // Without an InternetOptions element the option stays on. The case "resources and
             // options" shows it off once the element is there without the attribute.
             EXPECT_TRUE(s.InternetOptions->IsPauseButton);
         }},
        {"no default language",
         u"<Survey><Languages><Language ID='1033'/><Language ID='1036' Default='false'/></Languages></Survey>", true,
         [](const CQuestionnaire& s) {
             EXPECT_EQ(s.Languages.size(), 2u);
             // A Languages section that is present but marks no default leaves 0. The 0x409
             // fallback does not step in, and the first language listed is not promoted.
             EXPECT_EQ(s.DefaultLanguage, 0u);
             EXPECT_EQ(s.CurrentLanguage, 0u);
         }},
        {"the last default wins",
         u"<Survey><Languages><Language ID='1036' Default='1'/><Language ID='1031' Default='true'/>"
         u"<Language ID='x'/></Languages></Survey>",
         true,
         [](const CQuestionnaire& s) {
             ASSERT_EQ(s.Languages.size(), 3u);
             // Both '1' and 'true' mark a default: 1036 is taken first, then 1031 replaces it. The
             // third language has an unreadable ID, kept as 0, and does not disturb the default.
             EXPECT_EQ(s.DefaultLanguage, 1031u);
             EXPECT_EQ(s.CurrentLanguage, 1031u);
             EXPECT_EQ(At<CLanguage>(s.Languages, 2).ID, 0u);
         }},
        {"versions before languages",
         u"<Survey><Versions><Version ID='3'/></Versions><Languages><Language ID='1036' Default='1'/></Languages>"
         u"</Survey>",
         true,
         [](const CQuestionnaire& s) {
             EXPECT_EQ(s.DefaultLanguage, 1036u);
             // Languages are looked for before versions, and the search only moves forward.
             // Finding Languages passes the earlier Versions section, which is then skipped
             // without an error.
             EXPECT_TRUE(s.Versions.empty());
         }},
        {"version numbers",
         u"<Survey><Versions><Version ID='4' Name='a'><Description>d</Description></Version><Version ID='0'/>"
         u"<Version/><Version ID='x'/></Versions></Survey>",
         true,
         [](const CQuestionnaire& s) {
             ASSERT_EQ(s.Versions.size(), 4u);
             EXPECT_EQ(At<CVersion>(s.Versions, 0).Name, u"a");
             EXPECT_EQ(At<CVersion>(s.Versions, 0).Description, u"d");
             // An ID that is 0, missing or unreadable is replaced by numbering on from the 4
             // before it, giving 5, 6 and 7 for positions 1 to 3.
             for (size_t i = 1; i < 4; ++i) EXPECT_EQ(At<CVersion>(s.Versions, i).ID, int32_t(4 + i));
         }},
        {"per-language texts",
         u"<Survey><Languages><Language ID='1033' Default='1'/></Languages><Questions>"
         u"<Question ID='1' Shortcut='Q' ElementType='question' QuestionType='open'>"
         u"<LongCaption>Hello<text Lid='1036'>Bonjour</text><text>none</text></LongCaption>"
         u"<ShortCaption>H<text Lid='1033'>Hi</text></ShortCaption></Question></Questions></Survey>",
         true,
         [](const CQuestionnaire& s) {
             ASSERT_EQ(s.Questions.size(), 1u);
             // The element's own text is filed under the default language, 1033 here, and a text
             // element without Lid under 0. This needs the languages to be read before the
             // questions.
             const TranslationMap expected{{1033, u"Hello"}, {1036, u"Bonjour"}, {0, u"none"}};
             EXPECT_EQ(s.Questions[0]->LongCaption, expected);
             // The own text "H" and the text with Lid 1033 share one key, and the explicit "Hi"
             // replaces the former.
             EXPECT_EQ(s.Questions[0]->ShortCaption.at(1033), u"Hi");
         }},
        {"nested questions in pre-order",
         u"<Survey><Questions><Question ID='1' ElementType='chapter'><Questions>"
         u"<Question ID='2' ElementType='question' QuestionType='open'/>"
         u"<Question ID='3' ElementType='loop' QuestionType='counter'><Questions>"
         u"<Question ID='4' ElementType='question' QuestionType='numeric'/></Questions></Question>"
         u"</Questions></Question><Question ID='5' ElementType='chapter'/></Questions></Survey>",
         true,
         [](const CQuestionnaire& s) {
             // Pairs of ID and level. The list is flat, with a parent before its children; levels
             // start at 1, and chapters and loops each add one, so question 4 is at 1 + chapter +
             // loop = 3.
             const int ids[][2] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 1}};
             ASSERT_EQ(s.Questions.size(), 5u);
             for (size_t i = 0; i < 5; ++i) {
                 EXPECT_EQ(s.Questions[i]->ID, ids[i][0]);
                 EXPECT_EQ(s.Questions[i]->Level, ids[i][1]);
                 EXPECT_EQ(s.Questions[i]->Owner, &s);
             }
             CDWordArray loops;
             // Takes and returns positions in Questions, not IDs: position 3 is question 4, and
             // the 2 that comes back is the position of the loop with ID 3.
             EXPECT_TRUE(s.GetEnclosingLoops(3, loops));
             EXPECT_EQ(loops[0], 2u);
         }},
        {"a table loop counts its linked options",
         u"<Survey><Questions><Question ID='1' ElementType='question' QuestionType='closed'><Modalities>"
         u"<Modality ID='1'/><Modality ID='2'/><Modality ID='3'/></Modalities></Question>"
         u"<Question ID='2' ElementType='loop' QuestionType='table'><Modalities LinkType='1' LinkSource='1'>"
         u"<Modality ID='4'/><Modality ID='5'/></Modalities></Question>"
         u"<Question ID='3' ElementType='loop' QuestionType='table'><Modalities LinkType='1' LinkSource='9'>"
         u"<Modality ID='6'/></Modalities></Question>"
         u"<Question ID='4' ElementType='loop' QuestionType='iteration' MaxResponse='7'><Modalities>"
         u"<Modality ID='7'/></Modalities></Question></Questions></Survey>",
         true,
         [](const CQuestionnaire& s) {
             ASSERT_EQ(s.Questions.size(), 4u);
             EXPECT_EQ(s.Questions[1]->LinkedQuestion, s.Questions[0]);
             // Three options of the linked question 1 plus the loop's own two make 5.
             EXPECT_EQ(s.Questions[1]->MaxResponse, 5);
             // An unknown link source drops the link before the count.
             EXPECT_EQ(s.Questions[2]->LinkType, 0);
             // Only the loop's own single option is left to count, as no question has ID 9.
             EXPECT_EQ(s.Questions[2]->MaxResponse, 1);
             // An iteration loop keeps the MaxResponse of its attribute; its one option is not
             // counted over it.
             EXPECT_EQ(s.Questions[3]->MaxResponse, 7);
         }},
        {"routings in reading order",
         u"<Survey><Questions><Question ID='1' Shortcut='A' ElementType='question' QuestionType='numeric'>"
         u"<Routings><Routing ID='5' Type='0' TargetQuestion='2'><Condition ConditionType='201' Value1='3'/>"
         u"</Routing></Routings><Questions><Question ID='2' ElementType='question' QuestionType='closed'>"
         u"<Modalities><Modality ID='1'/></Modalities><Routings><Routing ID='6' Type='4' TargetQuestion='2'>"
         u"<Condition ConditionType='100' Responses='1'/><Ignored Gui='1'>1</Ignored></Routing></Routings>"
         u"</Question></Questions></Question></Questions></Survey>",
         true,
         [](const CQuestionnaire& s) {
             ASSERT_EQ(s.Routings.size(), 2u);
             const auto& first = At<CFiltre>(s.Routings, 0);
             const auto& second = At<CFiltre>(s.Routings, 1);
             // The routing element does not name its own question; the ID comes from the Question
             // element that encloses it.
             EXPECT_EQ(first.QuestionID, 1);
             // The stored type is not the number in the document: 201 becomes 1 here, and 100
             // becomes 0 in the second routing.
             EXPECT_EQ(first.ConditionType, 1);
             EXPECT_EQ(first.Value1, 3.0);
             EXPECT_EQ(second.QuestionID, 2);
             EXPECT_EQ(second.ConditionType, 0);
             // Prepared: the response lists are built.
             ASSERT_EQ(second.ResponseList.GetSize(), 1);
             ASSERT_EQ(second.TargetCodes.GetSize(), 1);
         }},
        {"error messages",
         u"<Survey><ErrorMessages><ErrorMessage ID='103301'>first</ErrorMessage><ErrorMessage>zero</ErrorMessage>"
         u"<ErrorMessage ID='103301'>again</ErrorMessage></ErrorMessages></Survey>",
         true,
         [](const CQuestionnaire& s) {
             // Language 1033 and number 1 find the message with ID 103301. That ID occurs twice,
             // and the later text wins.
             EXPECT_EQ(s.GetErrorMessage(1033, 1), u"again");
             // Three elements leave two entries: the repeated ID shares one, and the message
             // without an ID is kept under 0.
             EXPECT_EQ(s.ErrorMessages.size(), 2u);
             EXPECT_EQ(s.ErrorMessages.at(0), u"zero");
         }},
        {"sections out of order are not seen",
         u"<Survey><InternetOptions Name='io'/><Resources><Resource ID='2'/></Resources>"
         u"<ErrorMessages><ErrorMessage ID='1'>m</ErrorMessage></ErrorMessages>"
         u"<Questions><Question ID='1'/></Questions></Survey>",
         true,
         [](const CQuestionnaire& s) {
             // Questions comes last in this document but is looked for before the other three
             // sections. Reaching it passes them all, so they keep their defaults while the load
             // still succeeds.
             EXPECT_EQ(s.Questions.size(), 1u);
             EXPECT_TRUE(s.ErrorMessages.empty());
             EXPECT_TRUE(s.Resources.empty());
             EXPECT_TRUE(s.InternetOptions->Name.IsEmpty());
             EXPECT_TRUE(s.InternetOptions->IsPauseButton);
         }},
        {"resources and options",
         u"<Survey><Resources><Resource ID='2' Type='5'><Path>p\\k</Path></Resource><Resource ID='3'/>"
         u"</Resources><InternetOptions Name='io'><Page Width='900'/></InternetOptions></Survey>",
         true,
         [](const CQuestionnaire& s) {
             ASSERT_EQ(s.Resources.size(), 2u);
             EXPECT_TRUE(At<CMediaResource>(s.Resources, 0).IsPackage());
             // The argument is a position, not the resource ID 2. The path comes back with its
             // backslash turned into a forward slash.
             EXPECT_EQ(s.GetResourcePath(0), u"p/k");
             EXPECT_EQ(s.InternetOptions->Name, u"io");
             EXPECT_EQ(s.InternetOptions->PageWidth, 900);
             // Once the element exists, a missing attribute means false, unlike the true that a
             // survey without the element has.
             EXPECT_FALSE(s.InternetOptions->IsPauseButton);
             EXPECT_FALSE(s.InternetOptions->IsHtmlTag);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQuestionnaire survey;
        // EXPECT rather than ASSERT, so a wrong result does not keep the case's check from
        // running.
        EXPECT_EQ(Read(survey, c.doc), c.read);
        c.check(survey);
    }
}

// Well-formedness is judged before the root's name: a Survey root closed by a lower-case tag
// counts as malformed, while a well-formed lower-case root is merely not a survey.
TEST(SurveyReader, LoadFromTextSaysWhichStepStopped) {
    struct Case {
        const char* what;
        const char16_t* text;
        SurveyTextResult result;
    } cases[] = {
        {"empty text", u"", SurveyTextResult::NotWellFormed},
        {"no markup", u"Survey", SurveyTextResult::NotWellFormed},
        {"unclosed root", u"<Survey><Languages/>", SurveyTextResult::NotWellFormed},
        {"mismatched end tag", u"<Survey></survey>", SurveyTextResult::NotWellFormed},
        {"lower-case root", u"<survey/>", SurveyTextResult::NotASurvey},
        {"Survey below the root", u"<Export><Survey/></Export>", SurveyTextResult::NotASurvey},
        {"declaration and survey", u"<?xml version='1.0'?><Survey MaxQuestionID='3'/>", SurveyTextResult::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQuestionnaire survey;
        const SurveyTextResult result = survey.LoadFromText(c.text);
        // Compared as int so that a failure prints readable numbers for the scoped enum.
        EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.result));
        // Only a survey that was read has its languages.
        EXPECT_EQ(survey.Languages.empty(), result != SurveyTextResult::Loaded);
    }
}

// Tries the bound itself, a depth of 1500 and one of 70000, which is more than an int16_t level
// could hold.
TEST(SurveyReader, NestingBeyondTheBoundIsNotRead) {
    for (int levels : {CQuestionnaire::kMaxQuestionDepth, 1500, 70000}) {
        SCOPED_TRACE(levels);
        std::u16string doc = u"<Survey>";
        // Each level opens two elements, so 1500 levels nest 3000 elements below the root, and the
        // markup parser has to cope with that as well.
        for (int i = 0; i < levels; ++i) doc += u"<Questions><Question ElementType='chapter'>";
        for (int i = 0; i < levels; ++i) doc += u"</Question></Questions>";
        doc += u"<ErrorMessages><ErrorMessage ID='7'>after</ErrorMessage></ErrorMessages></Survey>";
        CQuestionnaire survey;
        // Too much nesting is no failure: the load succeeds and the questions below the bound are
        // left out.
        ASSERT_TRUE(Read(survey, CString(doc)));
        const size_t read = std::min(levels, CQuestionnaire::kMaxQuestionDepth);
        ASSERT_EQ(survey.Questions.size(), read);
        // The questions form a single chain, so the last one read is the deepest, and its level
        // equals the number read.
        EXPECT_EQ(survey.Questions.back()->Level, int16_t(read));
        // The sections after the questions are still found.
        EXPECT_EQ(survey.ErrorMessages.at(7), u"after");
    }
}

CString MarkConverted(CQuestionnaire& survey, const CString& script, int32_t questionID) {
    return FormatText(u"[%d:%d]", static_cast<int>(survey.Questions.size()), questionID) + script;
}

TEST(SurveyReader, RoutingScriptsThroughTheConversionHook) {
    const CString doc = ExampleSurvey();
    CQuestionnaire typed;
    ASSERT_TRUE(Read(typed, doc));
    const auto& script = At<CFiltre>(typed.Routings, 3);
    EXPECT_EQ(script.ConditionScript, u"??GENDER?? = 1 And ??AGE?? >= 65");

    // The converter is static and so shared by every survey in the program; the one in place is
    // kept to be put back.
    const CFiltre::ScriptConverter before = CFiltre::GetScriptConverter();
    CFiltre::SetScriptConverter(&MarkConverted);
    CQuestionnaire converted;
    const bool read = Read(converted, doc);
    // Restored before the result is asserted. A failing ASSERT_TRUE returns at once and would
    // leave the marking converter set for the tests that follow.
    CFiltre::SetScriptConverter(before);
    ASSERT_TRUE(read);
    // The conversion runs once everything is read, with the routing's question.
    EXPECT_EQ(At<CFiltre>(converted.Routings, 3).ConditionScript, u"[12:10]??GENDER?? = 1 And ??AGE?? >= 65");
    EXPECT_EQ(At<CFiltre>(converted.Routings, 1).ConditionScript, u"[12:3]??AGE?? > 100");
    // The marker is never empty, so an empty text shows that the conversion is not applied to a
    // routing without a script.
    EXPECT_TRUE(At<CFiltre>(converted.Routings, 0).ConditionScript.IsEmpty());
}

// The expected values mirror examples/survey.xml, so a change to that file has to be matched here
// and in the conversion test above.
TEST(SurveyReader, TheExampleSurvey) {
    CQuestionnaire s;
    ASSERT_TRUE(Read(s, ExampleSurvey()));
    EXPECT_EQ(s.MaxQuestionID, 12);
    EXPECT_EQ(s.MaxResponseID, 15);

    ASSERT_EQ(s.Languages.size(), 2u);
    EXPECT_EQ(s.DefaultLanguage, 1033u);
    EXPECT_EQ(s.CurrentLanguage, 1033u);
    EXPECT_EQ(At<CLanguage>(s.Languages, 1).Name, u"French (France)");
    ASSERT_EQ(s.Versions.size(), 2u);
    EXPECT_EQ(At<CVersion>(s.Versions, 1).Description, u"Main fieldwork");

    // One row per question in reading order. The rows with element 0 have no question type, given
    // as -1, and no options.
    struct Expected {
        const char16_t* shortcut;
        int16_t element, type, level;
        int options;
    } questions[] = {
        {u"ABOUT", 0, -1, 1, 0},  {u"GENDER", 1, 1, 2, 2},  {u"AGE", 1, 5, 2, 0},     {u"HABITS", 0, -1, 1, 0},
        {u"BRANDS", 1, 1, 2, 4},  {u"LOOPBR", 2, 1, 2, 1},  {u"RATING", 1, 1, 3, 3},  {u"SPEND", 1, 5, 3, 0},
        {u"LASTBUY", 1, 3, 2, 0}, {u"WHY", 1, 4, 2, 0},     {u"CONTACT", 1, 1, 2, 2}, {u"END", 0, -1, 1, 0},
    };
    ASSERT_EQ(s.Questions.size(), std::size(questions));
    for (size_t i = 0; i < std::size(questions); ++i) {
        SCOPED_TRACE(i);
        const CQuestion& q = *s.Questions[i];
        // IDs run from 1 without gaps in this survey, so a question's position is its ID less one;
        // the fixed positions used below rely on it.
        EXPECT_EQ(q.ID, int32_t(i + 1));
        EXPECT_EQ(q.Shortcut, questions[i].shortcut);
        EXPECT_EQ(q.ElementType, questions[i].element);
        EXPECT_EQ(q.QuestionType, questions[i].type);
        EXPECT_EQ(q.Level, questions[i].level);
        EXPECT_EQ(q.Modalities.GetSize(), questions[i].options);
        EXPECT_FALSE(q.GetLongCaption().IsEmpty());
    }
    const CQuestion& brands = *s.Questions[4];
    EXPECT_TRUE(brands.IsMultiple());
    EXPECT_EQ(brands.MaxResponse, 4);
    EXPECT_EQ(brands.Versions.GetSize(), 2);
    const CQuestion& loop = *s.Questions[5];
    EXPECT_EQ(loop.LinkedQuestion, &brands);
    // Four options of the linked BRANDS question plus the loop's own one.
    EXPECT_EQ(loop.MaxResponse, 5);
    CDWordArray loops;
    // Positions again: 7 is SPEND, and the 5 returned is the loop LOOPBR.
    EXPECT_TRUE(s.GetEnclosingLoops(7, loops));
    EXPECT_EQ(loops[0], 5u);
    EXPECT_EQ(s.Questions[2]->Min, 0.0);
    EXPECT_EQ(s.Questions[2]->Max, 120.0);
    EXPECT_EQ(s.Questions[9]->Decimals, 500);
    EXPECT_EQ(s.Questions[8]->DateType, 1);

    // Captions by language.
    EXPECT_EQ(s.Questions[1]->GetLongCaption(), u"Are you...");
    // GetLongCaption takes no language; the question follows its survey's current one, so setting
    // it here changes what the captions below return.
    s.CurrentLanguage = 1036;
    EXPECT_EQ(s.Questions[1]->GetLongCaption(), u"Vous êtes...");
    CModalite* none;
    // Looks up by option ID, not position: 6 is found although BRANDS has only four options.
    // ASSERT stops the test before an unset pointer could be used.
    ASSERT_TRUE(brands.FindModality(6, &none));
    EXPECT_EQ(none->GetCaption(), u"Aucune");
    EXPECT_TRUE(none->Exclusive);
    CModalite* alba;
    ASSERT_TRUE(brands.FindModality(3, &alba));
    EXPECT_EQ(alba->GetCaption(), u"Alba"); // no French text: the default language's
    // Put back to the default language, so that the rest of the test sees the survey as it was
    // loaded.
    s.CurrentLanguage = 1033;

    // Routings: numeric, message with a script, response set, script.
    ASSERT_EQ(s.Routings.size(), 4u);
    const auto& young = At<CFiltre>(s.Routings, 0);
    EXPECT_EQ(young.QuestionID, 3);
    EXPECT_EQ(young.TargetQuestion, 12);
    // The type alone does not say what is compared: here 0 goes with a numeric value, while the
    // third routing has the same 0 with a response list.
    EXPECT_EQ(young.ConditionType, 0);
    EXPECT_EQ(young.Value2, 17.0);
    const auto& check = At<CFiltre>(s.Routings, 1);
    EXPECT_EQ(check.RoutingType, 2);
    EXPECT_TRUE(check.Blocking);
    EXPECT_EQ(check.ConditionType, 9);
    EXPECT_EQ(check.Message.at(1036), u"Veuillez vérifier l'âge.");
    EXPECT_EQ(check.Position, 2);
    const auto& none9 = At<CFiltre>(s.Routings, 2);
    EXPECT_EQ(none9.ConditionType, 0);
    ASSERT_EQ(none9.ResponseList.GetSize(), 1);
    // Holds the option's ID, the same 6 that was found in BRANDS above.
    EXPECT_EQ(none9.ResponseList[0], 6u);
    EXPECT_EQ(At<CFiltre>(s.Routings, 3).ConditionType, 5);

    EXPECT_EQ(s.GetErrorMessage(1036, 1), u"Veuillez répondre à cette question.");

    // Screens, their group and the captions of dynamic controls.
    ASSERT_EQ(s.ScreenGroups.size(), 1u);
    const auto& group = At<CScreenGroup>(s.ScreenGroups, 0);
    EXPECT_EQ(group.Settings->ID, 1);
    EXPECT_EQ(group.Settings->Name, u"Web");
    EXPECT_EQ(group.Settings->Template.GetString(u"ScreenScript", u""), u"true");
    EXPECT_TRUE(group.Settings->Template.GetString(u"WindowsScreens", u"").IsEmpty());
    EXPECT_EQ(group.Settings->Options->ResponseSkin, u"classic");
    ASSERT_EQ(s.Screens.size(), 2u);
    const auto& first = At<CEcran>(s.Screens, 0);
    EXPECT_EQ(first.Name, u"Gender");
    EXPECT_EQ(first.Options->Header, u"<h1>Survey</h1>");
    EXPECT_TRUE(first.Options->IsBodyTag);
    ASSERT_EQ(first.Controls.GetSize(), 3);
    // The first caption is the long caption of GENDER in the default language, as checked above.
    const char16_t* captions[] = {u"Are you...", u"A man", u"A woman"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<const CElement&>(*first.Controls[i]).Caption, captions[i]) << i;
    const auto& second = At<CEcran>(s.Screens, 1);
    ASSERT_EQ(second.Controls.GetSize(), 2);
    EXPECT_EQ(dynamic_cast<const CElement&>(*second.Controls[0]).Caption, u"Which brands have you bought this year?");
    // This control keeps a text of its own instead of taking a question's caption.
    EXPECT_EQ(dynamic_cast<const CElement&>(*second.Controls[1]).Caption, u"Fixed text");

    ASSERT_EQ(s.Resources.size(), 1u);
    EXPECT_EQ(s.GetResourcePath(0), u"images/logo.png");
    EXPECT_EQ(At<CMediaResource>(s.Resources, 0).Mime, u"image/png");

    const CInternetOptions& io = *s.InternetOptions;
    EXPECT_EQ(io.Name, u"Web options");
    EXPECT_TRUE(io.Cookies);
    EXPECT_EQ(io.Duration, 30);
    EXPECT_EQ(io.ButtonsPosition, 2);
    EXPECT_EQ(io.NextProperties, u"value=\"Next\"");
    EXPECT_EQ(io.PageWidth, 800);
    EXPECT_EQ(io.Header, u"<div class=\"top\"></div>");
    EXPECT_EQ(io.JSVersion, u"1.5");
    EXPECT_EQ(io.ExitScreenOut, u"Thank you.");
    // Would be true if the section had not been found, so this also confirms that the options were
    // read.
    EXPECT_FALSE(io.IsPauseButton);
}

} // namespace
