// CQuestionnaire::FillScreenCaptions: which controls take a caption, from the
// question, its options, the options of linked questions or the messages, and
// link chains that loop or lead nowhere.
#include <gtest/gtest.h>

#include "survey/CEcran.h"
#include "survey/CMarkup.h"
#include "survey/CScreenGroup.h"
#include "survey/CElement.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "tests/survey/ModelTestSupport.h"

namespace {

// Checks how a questionnaire writes captions into the controls of its screens. The Survey fixture
// builds a small set of questions with options and links, and each test adds screens, calls
// FillScreenCaptions once everything is in place, and reads the captions back. A control's type,
// question and response decide whether its text comes from the question, an option, a linked
// question's option or a message. Otherwise the control keeps the caption it had. The main table
// runs with links resolved and unresolved and expects the same captions from both.
constexpr LCID kLang = 1033;

// The link source is the ID of a question, not its index. The option caption is used only if
// optionId is not 0.
struct QuestionSpec {
    int32_t id;
    const char16_t* caption;
    int32_t optionId; // 0: none
    const char16_t* optionCaption;
    int16_t linkType;
    int32_t linkSource;
};

// Questions 1 (options 11 and 12), 2 linked to 1 with option 21, 3 and 4
// linked to each other, 5 linked to a missing question, 6 linked to itself,
// 7 linked to 2.
struct Survey {
    CQuestionnaire survey;
    // The flag lets a test show that captions do not depend on ResolveLinks having been called.
    explicit Survey(bool resolveLinks) {
        // Current and default language start out equal, so falling back plays no part until a test
        // changes the current one.
        survey.CurrentLanguage = survey.DefaultLanguage = kLang;
        // Messages are keyed by language times 100 plus the message number, here 1033 * 100 + 19 =
        // 103319. Response -1 takes message 19 and response -3 message 18.
        survey.ErrorMessages[kLang * 100 + 19] = u"Don't know";
        survey.ErrorMessages[kLang * 100 + 18] = u"No answer";
        const QuestionSpec specs[] = {
            {1, u"Question one", 11, u"eleven", 0, -1}, {2, u"Question two", 21, u"twenty-one", 1, 1},
            {3, u"three", 0, u"", 1, 4},                {4, u"four", 0, u"", 1, 3},
            {5, u"five", 0, u"", 1, 99},                {6, u"six", 0, u"", 1, 6},
            {7, u"seven", 0, u"", 1, 2},
        };
        for (const QuestionSpec& s : specs) {
            auto* q = new CQuestion;
            q->ID = s.id;
            q->LongCaption[kLang] = s.caption;
            q->LinkType = s.linkType;
            q->LinkSource = s.linkSource;
            if (s.optionId) AddOption(q, s.optionId, s.optionCaption);
            survey.AddQuestion(q);
        }
        // An option without a caption in any language.
        AddOption(survey.Questions[0], 12, nullptr);
        // Links are resolved only after the last question is in, since some point forward, such as
        // question 3 to question 4.
        if (resolveLinks) survey.ResolveLinks();
    }
    // A null caption leaves the option without an entry in any language. A control showing such an
    // option gets an empty caption and does not keep its old one.
    static void AddOption(CQuestion* q, int32_t id, const char16_t* caption) {
        auto* option = new CModalite;
        option->ID = id;
        if (caption) option->Captions[kLang] = caption;
        option->Owner = q;
        q->Modalities.Add(option);
    }
};

// One control on a screen of its own, with the caption expected after the fill. The text "old"
// means that the control was left alone.
struct CaptionCase {
    int16_t type;
    int32_t question, response;
    bool dynamic, deleted, screenDeleted;
    const char16_t* caption;
};

TEST(FillScreenCaptions, CaptionsByTypeQuestionResponseAndLinks) {
    // Options are sought along the whole chain of links. For question 7 and response 11, neither 7
    // nor its source 2 has option 11, but question 1, the source of 2, does, which gives "eleven".
    // Response 99 is found nowhere and changes nothing.
    const CaptionCase cases[] = {
        {1, 1, 0, true, false, false, u"Question one"},
        // Only type 1 takes the question's caption for response 0.
        {2, 1, 0, true, false, false, u"old"},
        {1, 1, 11, true, false, false, u"eleven"},
        {3, 1, 12, true, false, false, u""},
        {20, 2, 11, true, false, false, u"eleven"},
        {2, 2, 21, true, false, false, u"twenty-one"},
        {2, 7, 11, true, false, false, u"eleven"},
        {2, 1, -1, true, false, false, u"Don't know"},
        {1, 5, -3, true, false, false, u"No answer"},
        {2, 1, -2, true, false, false, u"old"},
        {2, 1, 99, true, false, false, u"old"},
        // Chains that come back on themselves, or lead to no question, end there.
        {2, 3, 11, true, false, false, u"old"},
        {2, 6, 11, true, false, false, u"old"},
        {2, 5, 11, true, false, false, u"old"},
        // Controls that keep their caption.
        {4, 1, 0, true, false, false, u"old"},
        {0, 1, 0, true, false, false, u"old"},
        {1, 0, 0, true, false, false, u"old"},
        {1, 42, 0, true, false, false, u"old"},
        {1, 1, 0, false, false, false, u"old"},
        {1, 1, 0, true, true, false, u"old"},
        {1, 1, 0, true, false, true, u"old"},
    };
    for (bool resolveLinks : {false, true}) {
        Survey s(resolveLinks);
        for (const CaptionCase& c : cases) {
            // A screen for each case allows the deleted flag to vary by case and makes the screen
            // at index i belong to case i.
            auto* screen = new CEcran;
            screen->Deleted = c.screenDeleted;
            auto* control = new CElement;
            control->Type = c.type;
            control->Question = c.question;
            control->Response = c.response;
            control->Dynamic = c.dynamic;
            control->Deleted = c.deleted;
            // Every control starts with the same text, so one left alone can be told from one
            // given an empty caption.
            control->Caption = u"old";
            control->Owner = screen;
            screen->Controls.Add(control);
            s.survey.AddScreen(screen);
        }
        // A single call handles all cases, so the looping link chains must end without stopping
        // the controls after them from being filled.
        s.survey.FillScreenCaptions();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const CaptionCase& c = cases[i];
            SCOPED_TRACE(testing::Message() << "links resolved " << resolveLinks << ", type " << c.type
                                            << ", question " << c.question << ", response " << c.response);
            const auto* screen = dynamic_cast<CEcran*>(s.survey.Screens[i]);
            EXPECT_EQ(dynamic_cast<CElement*>(screen->Controls[0])->Caption, c.caption);
        }
    }
}

TEST(FillScreenCaptions, EveryControlOfAScreenAndNullEntries) {
    Survey s(true);
    auto* screen = new CEcran;
    // Two controls on one screen show that the fill goes on after the first: response 0 takes the
    // question's caption, 11 the option's.
    for (int32_t response : {0, 11}) {
        auto* control = new CElement;
        control->Type = 1;
        control->Question = 1;
        control->Response = response;
        screen->Controls.Add(control);
    }
    screen->Controls.Add(nullptr);
    s.survey.AddScreen(screen);
    // The null screen is pushed directly because AddScreen sets the ID and owner of the screen it
    // receives.
    s.survey.Screens.push_back(nullptr);
    s.survey.FillScreenCaptions();
    EXPECT_EQ(dynamic_cast<CElement*>(screen->Controls[0])->Caption, u"Question one");
    EXPECT_EQ(dynamic_cast<CElement*>(screen->Controls[1])->Caption, u"eleven");
    // The caption follows the current language, falling back on the default one.
    s.survey.CurrentLanguage = 1036;
    // Only the question gets a text in the new language. Option 11 has one in 1033 alone, so its
    // control still shows "eleven" through the default language.
    s.survey.Questions[0]->LongCaption[1036] = u"Question un";
    // A second fill replaces the captions written by the first, so it can be repeated after a
    // change of language.
    s.survey.FillScreenCaptions();
    EXPECT_EQ(dynamic_cast<CElement*>(screen->Controls[0])->Caption, u"Question un");
    EXPECT_EQ(dynamic_cast<CElement*>(screen->Controls[1])->Caption, u"eleven");
}

TEST(FillScreenCaptions, ControlsReadFromScreenGroups) {
    Survey s(true);
    CMarkup xml;
    // The first control has no Dynamic attribute and is still filled, losing its typed text, so a
    // missing attribute counts as dynamic. The second gets option 11 through the link from
    // question 2 to 1. The third has Dynamic 0 and keeps its text.
    ASSERT_TRUE(OpenFragment(xml,
                             u"<ScreenGroups><ScreenGroup ID='1'><Screens><Screen ID='1'><Controls>"
                             u"<Control ID='1' Type='1' Question='1'><Caption>typed</Caption></Control>"
                             u"<Control ID='2' Type='2' Question='2' Response='11'/>"
                             u"<Control ID='3' Type='2' Question='2' Response='11' Dynamic='0'><Caption>kept</Caption>"
                             u"</Control></Controls></Screen><Screen ID='2' Deleted='1'><Controls>"
                             u"<Control Type='1' Question='1'/></Controls></Screen></Screens></ScreenGroup>"
                             u"</ScreenGroups>",
                             u"ScreenGroups"));
    // The group must be loaded first, as the fill works on the screens already in the
    // questionnaire.
    ASSERT_TRUE(CScreenGroup::LoadFromXml(xml, s.survey));
    s.survey.FillScreenCaptions();
    CEcran* screen = nullptr;
    ASSERT_TRUE(s.survey.FindScreenByID(1, &screen));
    const char16_t* const captions[] = {u"Question one", u"eleven", u"kept"};
    for (int i = 0; i < 3; ++i) {
        CElement* control = nullptr;
        // Controls are looked up by ID, which runs from 1 here, while the expected captions are
        // indexed from 0.
        ASSERT_TRUE(screen->FindControl(i + 1, &control));
        EXPECT_EQ(control->Caption, captions[i]);
    }
    ASSERT_TRUE(s.survey.FindScreenByID(2, &screen));
    // This control has no Caption element and its screen is deleted, so the caption is still empty
    // after the fill.
    EXPECT_EQ(dynamic_cast<CElement*>(screen->Controls[0])->Caption, u"");
}

} // namespace
