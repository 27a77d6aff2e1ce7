// CQuestionnaire: lookups by shortcut and ID, variable kinds, enclosing loops,
// links, messages, language families and the guarded question list.
#include "survey/CQuestionnaire.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/CInvalidArgException.h"
#include "survey/CQuestion.h"

namespace {

// The tree is given only by order and level: a parent is the nearest earlier question one level
// up.
struct Node {
    int id;
    const char16_t* shortcut;
    int16_t element, type, level;
    int32_t multiple = 0;
    bool useAsArray = false;
};

// The survey appends each question, owns it and sets its Owner, so nothing is deleted here.
void AddAll(CQuestionnaire& survey, std::initializer_list<Node> nodes) {
    for (const Node& n : nodes) {
        auto* q = new CQuestion;
        q->ID = n.id;
        q->Shortcut = n.shortcut;
        q->ElementType = n.element;
        q->QuestionType = n.type;
        q->Level = n.level;
        q->Multiple = n.multiple;
        q->UseAsArray = n.useAsArray;
        const int index = survey.AddQuestion(q);
        EXPECT_EQ(index, int(survey.Questions.size()) - 1);
        EXPECT_EQ(q->Owner, &survey);
    }
}

TEST(CQuestionnaire, Defaults) {
    CQuestionnaire survey;
    EXPECT_EQ(survey.MajorVersion * 100 + survey.MinorVersion, 503);
    EXPECT_EQ(survey.DefaultLanguage, 0u);
    EXPECT_EQ(survey.CurrentLanguage, 0u);
    EXPECT_EQ(survey.MaxScreenID, 0);
    EXPECT_TRUE(survey.Questions.empty());
    // The questionnaire has no runtime class of its own and reports that of CObjet.
    EXPECT_EQ(survey.GetRuntimeClass(), RuntimeClassOf<CObjet>());
}

TEST(CQuestionnaire, FindQuestionByShortcutIsExactAndFindsTheFirst) {
    CQuestionnaire survey;
    // A failed search still writes the index, as the length of the list: 0 here and 3 below. Only
    // the return value tells a miss.
    int index = -1;
    EXPECT_FALSE(survey.FindQuestionByShortcut(u"Q1", &index));
    EXPECT_EQ(index, 0);
    AddAll(survey, {{1, u"Q1", 1, 1, 1}, {2, u"AGE", 1, 5, 1}, {3, u"AGE", 1, 5, 1}});
    const struct {
        const char16_t* shortcut;
        bool found;
        int index;
    } cases[] = {{u"Q1", true, 0}, {u"AGE", true, 1}, {u"age", false, 3}, {u"Q", false, 3}, {u"", false, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(survey.FindQuestionByShortcut(c.shortcut, &index), c.found);
        EXPECT_EQ(index, c.index);
    }
}

// The ID index holds one position for each ID and a later question overwrites it, so 7 gives 2,
// not 0. The shortcut search returns the first match instead.
TEST(CQuestionnaire, IdIndexKeepsTheLaterQuestionOfAnId) {
    CQuestionnaire survey;
    AddAll(survey, {{7, u"A", 1, 1, 1}, {8, u"B", 1, 1, 1}, {7, u"C", 1, 1, 1}});
    int index = -5;
    EXPECT_TRUE(survey.FindQuestionIndexByID(7, &index));
    EXPECT_EQ(index, 2);
    index = -5;
    EXPECT_FALSE(survey.FindQuestionIndexByID(9, &index));
    // Unlike the shortcut search, a miss leaves the caller's variable as it was.
    EXPECT_EQ(index, -5);
    CQuestion* q = nullptr;
    EXPECT_TRUE(survey.GetQuestionByID(8, &q));
    EXPECT_EQ(q->Shortcut, u"B");
    EXPECT_FALSE(survey.GetQuestionByID(9, &q));

    survey.Clear();
    EXPECT_TRUE(survey.Questions.empty());
    // Clear has to empty the ID index along with the list, or 7 would still lead to position 2.
    EXPECT_FALSE(survey.FindQuestionIndexByID(7, &index));
}

TEST(CQuestionnaire, GetQuestionAtRaisesOutsideTheList) {
    CQuestionnaire survey;
    EXPECT_THROW(survey.GetQuestionAt(0), CInvalidArgException);
    AddAll(survey, {{1, u"A", 1, 1, 1}});
    EXPECT_EQ(survey.GetQuestionAt(0)->ID, 1);
    for (int bad : {-1, 1, 1 << 30}) EXPECT_THROW(survey.GetQuestionAt(bad), CInvalidArgException) << bad;
    const CQuestionSet& set = survey;
    EXPECT_THROW(set.GetQuestionAt(-1), CInvalidArgException);
}

// 0 loop L1, 1 chapter C, 2 loop L2, 3 open list, 4 closed multiple, 5 date,
// 6 numeric, 7 chapter, 8 top question, 9 type 8.
void NestedSurvey(CQuestionnaire& survey) {
    // The levels make L1 hold C and NUM, C hold L2 and DATE, L2 hold OPEN and MULTI, and CH hold
    // TOP and T8.
    AddAll(survey, {{1, u"L1", 2, 1, 1},
                    {2, u"C", 0, -1, 2},
                    {3, u"L2", 2, 2, 3},
                    {4, u"OPEN", 1, 4, 4, 0, true},
                    {5, u"MULTI", 1, 1, 4, 1},
                    {6, u"DATE", 1, 3, 3},
                    {7, u"NUM", 1, 5, 2},
                    {8, u"CH", 0, -1, 1},
                    {9, u"TOP", 1, 1, 2, 1},
                    {10, u"T8", 1, 8, 2, 1}});
}

TEST(CQuestionnaire, GetVariableInfoByTypeAndLoops) {
    CQuestionnaire survey;
    NestedSurvey(survey);
    // With loops, the dimensions are the variable's own plus one for each enclosing loop, and a
    // loop counts itself. OPEN is an array inside two loops, 1 + 2 = 3; L2 counts itself and L1,
    // 2. T8 stays at 0 although its Multiple is 1, since type 8 does not use that field here.
    const struct {
        int index;
        bool withLoops;
        VariableKind kind;
        int dimensions;
    } cases[] = {
        {3, true, VariableText, 3}, {3, false, VariableText, 1},  {4, true, VariableNumber, 3},
        {4, false, VariableNumber, 1}, {5, true, VariableDate, 1}, {5, false, VariableDate, 0},
        {6, true, VariableNumber, 1}, {2, true, VariableNumber, 2}, {2, false, VariableNumber, 0},
        {0, true, VariableNumber, 1}, {1, true, VariableNumber, 1}, {7, true, VariableNumber, 0},
        {8, true, VariableNumber, 1}, {9, true, VariableNumber, 0},
    };
    for (const auto& c : cases) {
        VariableKind kind = VariableDate;
        // No row expects -1, so an output that was not written shows up.
        int dimensions = -1;
        survey.GetVariableInfo(c.index, c.withLoops, &kind, &dimensions);
        EXPECT_EQ(kind, c.kind) << c.index << " " << c.withLoops;
        EXPECT_EQ(dimensions, c.dimensions) << c.index << " " << c.withLoops;
    }
    VariableKind kind;
    int dimensions;
    EXPECT_THROW(survey.GetVariableInfo(10, false, &kind, &dimensions), CInvalidArgException);
}

TEST(CQuestionnaire, EnclosingLoopsInnermostFirst) {
    CQuestionnaire survey;
    NestedSurvey(survey);
    // The walk goes back to the nearest question one level up and repeats. From OPEN it meets L2,
    // passes chapter C and ends at L1, giving 2, 0. DATE has the same level as L2, so that loop
    // does not enclose it. A loop is not listed for itself.
    const struct {
        int index;
        bool result;
        std::vector<DWORD> loops;
    } cases[] = {
        {3, true, {2, 0}}, {5, true, {0}}, {2, true, {0}}, {1, true, {0}}, {0, false, {}},
        {8, false, {}},    {9, false, {}}, {-1, false, {}}, {99, false, {}},
    };
    for (const auto& c : cases) {
        CDWordArray loops;
        // The call appends, so the 77 already there must stay in front.
        loops.Add(77);
        EXPECT_EQ(survey.GetEnclosingLoops(c.index, loops), c.result) << c.index;
        std::vector<DWORD> expected{77};
        expected.insert(expected.end(), c.loops.begin(), c.loops.end());
        EXPECT_EQ(std::vector<DWORD>(loops.begin(), loops.end()), expected) << c.index;
    }
    // A list with a missing parent level stops the walk without failing.
    CQuestionnaire broken;
    AddAll(broken, {{1, u"L", 2, 1, 1}, {2, u"Q", 1, 1, 3}});
    CDWordArray loops;
    EXPECT_FALSE(broken.GetEnclosingLoops(1, loops));
}

TEST(CQuestionnaire, CountDescendants) {
    CQuestionnaire survey;
    NestedSurvey(survey);
    // Descendants are the deeper questions that follow, up to the first at the same level or
    // higher. C at level 2 has four before NUM, which is at level 2 again. An index outside the
    // list gives 0.
    const int expected[][2] = {{0, 6}, {1, 4}, {2, 2}, {3, 0}, {6, 0}, {7, 2}, {9, 0}, {-1, 0}, {10, 0}};
    for (const auto& [index, count] : expected) EXPECT_EQ(survey.CountDescendants(index), count) << index;
}

TEST(CQuestionnaire, ResolveLinksTakesTheFirstQuestionOfTheIdOrDropsTheLink) {
    CQuestionnaire survey;
    AddAll(survey, {{5, u"A", 1, 1, 1}, {5, u"B", 1, 1, 1}, {6, u"C", 1, 1, 1}, {7, u"D", 1, 1, 1}});
    CQuestion* c = survey.Questions[2];
    CQuestion* d = survey.Questions[3];
    c->LinkType = 2;
    // Two questions have ID 5 and the link takes the first, although FindQuestionIndexByID would
    // return the second.
    c->LinkSource = 5;
    d->LinkType = 1;
    d->LinkSource = 99;
    survey.Questions[0]->LinkSource = 6; // no link type: not linked
    survey.ResolveLinks();
    EXPECT_EQ(c->LinkedQuestion, survey.Questions[0]);
    EXPECT_EQ(d->LinkType, 0);
    EXPECT_EQ(d->LinkedQuestion, nullptr);
    EXPECT_EQ(survey.Questions[0]->LinkedQuestion, nullptr);
}

TEST(CQuestionnaire, MessagesAndResourceIds) {
    CQuestionnaire survey;
    // The key is the language times 100 plus the message number, here 103301. GetMessage reads the
    // same map.
    survey.ErrorMessages[1033 * 100 + 1] = u"first";
    survey.ErrorMessages[1036 * 100 + 19] = u"ne sait pas";
    EXPECT_EQ(survey.GetErrorMessage(1033, 1), u"first");
    EXPECT_EQ(survey.GetErrorMessage(1033, 2), u"");
    EXPECT_EQ(survey.GetMessage(1036, 19), u"ne sait pas");
    EXPECT_EQ(survey.GetMessage(1033, 18), u"");
    // The language times 100 does not fit in 32 bits here; the lookup must still end in an empty
    // text.
    EXPECT_EQ(survey.GetErrorMessage(0xFFFFFFFFu, 5), u"");

    survey.ResourceIds = {10, 20};
    const int expected[][2] = {{0, 10}, {1, 20}, {2, -1}, {-1, -1}, {-2, -1}};
    for (const auto& [index, id] : expected) EXPECT_EQ(survey.ResourceIdAt(index), id) << index;
}

TEST(CQuestionnaire, LanguageFamilyFromTheAbbreviation) {
    // Regional variants share a family: 0x40C and 0xC0C are both French. Family 0 stands for
    // English and for unknown languages alike.
    const struct {
        LCID lcid;
        int family;
    } cases[] = {{0x40C, 1}, {0xC0C, 1}, {0x407, 2}, {0x410, 3}, {0x40A, 4}, {0x413, 5},
                 {0x406, 6}, {0x414, 7}, {0x409, 0}, {0x809, 0}, {0x1234, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(CQuestionnaire::GetLanguageFamily(c.lcid), c.family) << c.lcid;
}

TEST(CQuestionnaire, CaptionOfFallsBackToTheDefaultLanguage) {
    CQuestionnaire survey;
    survey.DefaultLanguage = 1;
    survey.CurrentLanguage = 2;
    // Current language 2 is tried, then default 1, and no other: a text under 3 is not used even
    // when it is the only one.
    const struct {
        TranslationMap map;
        const char16_t* caption;
    } cases[] = {
        {{{1, u"one"}, {2, u"two"}}, u"two"},
        {{{1, u"one"}, {2, u""}}, u"one"},
        {{{1, u""}, {3, u"three"}}, u""},
        {{{3, u"three"}}, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(survey.CaptionOf(c.map), c.caption);
}

TEST(CQuestionnaire, DeletingThroughTheInterfaceFreesTheQuestions) {
    auto* survey = new CQuestionnaire;
    AddAll(*survey, {{1, u"A", 1, 1, 1}});
    // Routings and screens are freed with the survey, which has to cope with a null entry.
    survey->Routings.push_back(new CObjet);
    survey->Screens.push_back(nullptr);
    // Deleting through this base type works only because its destructor is virtual.
    CQuestionSet* set = survey;
    delete set; // the sanitizer build reports anything left behind
}

TEST(CQuestionnaire, AddsAndIdLookupsFromSeveralThreads) {
    CQuestionnaire survey;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&survey, t] {
            // Each thread has its own IDs, t * 500 to t * 500 + 499, and must find its question
            // right after adding it, while other threads are still appending.
            for (int i = 0; i < kEach; ++i) {
                auto* q = new CQuestion;
                q->ID = t * kEach + i;
                survey.AddQuestion(q);
                int index;
                EXPECT_TRUE(survey.FindQuestionIndexByID(q->ID, &index));
            }
        });
    // The checks below read Questions directly, so no thread may still be adding.
    for (auto& th : threads) th.join();
    ASSERT_EQ(survey.Questions.size(), size_t(kThreads * kEach));
    // The order of the list depends on how the threads ran, so the check goes from ID to index to
    // question, which holds for any order.
    for (int id = 0; id < kThreads * kEach; ++id) {
        int index = -1;
        ASSERT_TRUE(survey.FindQuestionIndexByID(id, &index));
        EXPECT_EQ(survey.Questions[size_t(index)]->ID, id);
    }
}

} // namespace
