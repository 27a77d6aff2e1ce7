// CQuestion: the Question reader, type predicates, link chains (cycles
// included), option order, response codes and the archive record per version.
#include "survey/CQuestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "language/LanguageTypes.h"
#include "platform/CArchiveException.h"
#include "platform/CInvalidArgException.h"
#include "survey/CModalite.h"
#include "survey/CQuestionnaire.h"
#include "survey/CSemiOpen.h"
#include "tests/survey/ModelTestSupport.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

// Rows of the table below fill these fields by position, so adding or moving a field changes what
// the numbers in every row mean.
struct QuestionXmlCase {
    const char16_t* xml;
    int16_t elementType, questionType, maxResponse, minResponse;
    int32_t multiple;
    double min, max;
    int16_t decimals;
    int32_t pause;
    bool useAsArray;
    int16_t dateType, rotationType;
    int32_t allowDK;
};

// An attribute counts only where the types use it: MaxResponse='4' is ignored by a numeric
// question but taken by an iteration loop. Without ElementType even Pause and RotationType keep
// their defaults.
TEST(CQuestion, ReadsTypeAttributes) {
    // MaxResponse='70001' is cut to 16 bits, 70001 - 65536 = 4465, and being above 1 it sets
    // Multiple. For an open question MaxChars lands in Decimals, so 40 wins over Decimals='3'. An
    // unknown question type drops ElementType to 0, while an unknown loop type keeps 2 and only
    // QuestionType is -1.
    const QuestionXmlCase cases[] = {
        {u"<Question ElementType='QUESTION' QuestionType='CLOSED'/>", 1, 1, 1, 0, 0, NR, NR, 0, 0, false, 0, 0, 0},
        {u"<Question ElementType='question' QuestionType='closed' MaxResponse='3' MinResponse='2' AllowDK='1'/>", 1,
         1, 3, 2, 1, NR, NR, 0, 0, false, 0, 0, 1},
        {u"<Question ElementType='question' QuestionType='closed' MaxResponse='70001'/>", 1, 1, 4465, 0, 1, NR, NR, 0,
         0, false, 0, 0, 0},
        {u"<Question ElementType='question' QuestionType='grid' MaxResponse='3'/>", 0, -1, 1, 0, 0, NR, NR, 0, 0,
         false, 0, 0, 0},
        {u"<Question ElementType='question' QuestionType='numeric' Decimals='2'/>", 1, 5, 1, 0, 0, NR, NR, 2, 0, false,
         0, 0, 0},
        {u"<Question ElementType='question' QuestionType='Numeric' Min='-1' Max='10.5' MaxResponse='4'/>", 1, 5, 1, 0,
         0, -1, 10.5, 0, 0, false, 0, 0, 0},
        {u"<Question ElementType='question' QuestionType='open' MaxChars='40' UseAsArray='1' Decimals='3'/>", 1, 4, 1,
         0, 0, NR, NR, 40, 0, true, 0, 0, 0},
        {u"<Question ElementType='question' QuestionType='date' DateType='2'/>", 1, 3, 1, 0, 0, NR, NR, 0, 0, false,
         2, 0, 0},
        {u"<Question ElementType='loop' QuestionType='table' MaxResponse='9' AllowDK='2'/>", 2, 1, 1, 0, 0, NR, NR, 0,
         0, false, 0, 0, 2},
        {u"<Question ElementType='loop' QuestionType='iteration' MaxResponse='4' MinResponse='1' Pause='0'/>", 2, 2, 4,
         1, 0, NR, NR, 0, 0, false, 0, 0, 0},
        {u"<Question ElementType='loop' QuestionType='preliminary' MaxResponse='4'/>", 2, 3, 4, 0, 0, NR, NR, 0, 1,
         false, 0, 0, 0},
        {u"<Question ElementType='loop' QuestionType='counter' Pause='0' MinResponse='3'/>", 2, 4, 1, 0, 0, NR, NR, 0,
         0, false, 0, 0, 0},
        {u"<Question ElementType='loop' QuestionType='other'/>", 2, -1, 1, 0, 0, NR, NR, 0, 0, false, 0, 0, 0},
        {u"<Question ElementType='chapter' RotationType='3'/>", 0, -1, 1, 0, 0, NR, NR, 0, 1, false, 0, 3, 0},
        {u"<Question ElementType='Chapter' Pause='x' AllowDK='1'/>", 0, -1, 1, 0, 0, NR, NR, 0, 1, false, 0, 0, 0},
        {u"<Question Pause='5' RotationType='3'/>", 0, -1, 1, 0, 0, NR, NR, 0, 0, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.xml).ToUtf8());
        CMarkup xml;
        ASSERT_TRUE(OpenFragment(xml, c.xml, u"Question"));
        CQuestion q;
        q.LoadFromXml(xml, 1033);
        EXPECT_EQ(q.ElementType, c.elementType);
        EXPECT_EQ(q.QuestionType, c.questionType);
        EXPECT_EQ(q.MaxResponse, c.maxResponse);
        EXPECT_EQ(q.MinResponse, c.minResponse);
        EXPECT_EQ(q.Multiple, c.multiple);
        // Rows without bounds compare with NR by plain equality, which works only because NR
        // equals itself; a NaN would fail here.
        EXPECT_EQ(q.Min, c.min);
        EXPECT_EQ(q.Max, c.max);
        EXPECT_EQ(q.Decimals, c.decimals);
        // Without the attribute a preliminary loop and a chapter get 1, a table loop 0. An
        // explicit '0' is kept for iteration and counter loops, and a chapter with Pause='x' still
        // gets 1.
        EXPECT_EQ(q.Pause, c.pause);
        EXPECT_EQ(q.UseAsArray, c.useAsArray);
        EXPECT_EQ(q.DateType, c.dateType);
        EXPECT_EQ(q.RotationType, c.rotationType);
        EXPECT_EQ(q.AllowDK, c.allowDK);
    }
}

// The language passed to LoadFromXml, 1033, is the key for untagged caption text, while a nested
// text element goes under its own Lid.
TEST(CQuestion, ReadsCommonAttributesAndChildren) {
    CMarkup xml;
    ASSERT_TRUE(OpenFragment(xml,
                             u"<Question ID='12' Shortcut='Q12' ElementType='question' QuestionType='closed'"
                             u" Visible='0' Translated='false' Quota='3' Versions='2;4'>\r\n"
                             u"<LongCaption>Long<text Lid='1036'>Longue</text></LongCaption>"
                             u"<ShortCaption>S</ShortCaption>"
                             u"<Importation Type='2' Closed='70000' Parameter='a&lt;b' DB='db' Invisible='true'/>"
                             u"<Modalities LinkType='1' LinkSource='7' RotationType='2'>"
                             u"<Modality ID='1'><ShortCaption>One</ShortCaption></Modality>"
                             u"<Other/><Modality ID='2' EC='B'/></Modalities></Question>",
                             u"Question"));
    CQuestion q;
    q.LoadFromXml(xml, 1033);
    EXPECT_EQ(q.ID, 12);
    EXPECT_EQ(q.Shortcut, u"Q12");
    EXPECT_EQ(q.Visible, 0);
    EXPECT_TRUE(q.Translated); // the boolean rule: "false" keeps the default
    EXPECT_EQ(q.Quota, 3);
    EXPECT_EQ(q.Versions.GetSize(), 2);
    EXPECT_EQ(q.LongCaption, (TranslationMap{{1033, u"Long"}, {1036, u"Longue"}}));
    EXPECT_EQ(q.ShortCaption, (TranslationMap{{1033, u"S"}}));
    EXPECT_EQ(q.ImportType, 2);
    // Stored in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(q.ImportClosed, 4464);
    EXPECT_EQ(q.ImportParameter, u"a<b");
    EXPECT_EQ(q.ImportDB, u"db");
    EXPECT_TRUE(q.ImportInvisible);
    EXPECT_EQ(q.LinkType, 1);
    EXPECT_EQ(q.LinkSource, 7);
    EXPECT_EQ(q.RotationType, 2);
    // The Other element between the two options is skipped without ending the list. The check is
    // fatal because the next lines index the array.
    ASSERT_EQ(q.Modalities.GetSize(), 2);
    auto* first = static_cast<CModalite*>(q.Modalities[0]);
    auto* second = static_cast<CModalite*>(q.Modalities[1]);
    EXPECT_EQ(first->ID, 1);
    EXPECT_EQ(first->Captions, (TranslationMap{{1033, u"One"}}));
    EXPECT_EQ(second->EC, u"B");
    EXPECT_EQ(first->Owner, &q);
    EXPECT_EQ(second->Owner, &q);
}

// The reader moves forward through the children and does not go back, so a child that stands
// before one already found is lost. The open and counter rows are in order but their types have no
// options; the preliminary row meets both conditions and gets two.
TEST(CQuestion, ChildrenAreReadOnlyInTheirOrderAndOptionsOnlyWhereTypesHaveThem) {
    const struct {
        const char16_t* xml;
        int options;
        int16_t importType;
        bool longCaption;
    } cases[] = {
        // Importation after Modalities: the import is found, the options behind it are not.
        {u"<Question ElementType='question' QuestionType='closed'><Modalities><Modality/></Modalities>"
         u"<Importation Type='3'/></Question>",
         0, 3, false},
        // ShortCaption before LongCaption: only the long caption is seen.
        {u"<Question ElementType='question' QuestionType='closed'><ShortCaption>s</ShortCaption>"
         u"<LongCaption>l</LongCaption></Question>",
         0, 0, true},
        {u"<Question ElementType='question' QuestionType='open'><Modalities><Modality/></Modalities></Question>", 0, 0,
         false},
        {u"<Question ElementType='loop' QuestionType='counter'><Modalities><Modality/></Modalities></Question>", 0, 0,
         false},
        {u"<Question ElementType='loop' QuestionType='preliminary'><LongCaption/><Importation Type='3'/>"
         u"<Modalities><Modality/><Modality/></Modalities></Question>",
         2, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.xml).ToUtf8());
        CMarkup xml;
        ASSERT_TRUE(OpenFragment(xml, c.xml, u"Question"));
        CQuestion q;
        q.LoadFromXml(xml, 1033);
        EXPECT_EQ(q.Modalities.GetSize(), c.options);
        EXPECT_EQ(q.ImportType, c.importType);
        // The empty LongCaption element of the last row still makes an entry for 1033. Using count
        // keeps the check from inserting one itself, as operator[] would.
        EXPECT_EQ(q.LongCaption.count(1033), c.longCaption ? 1u : 0u);
        EXPECT_TRUE(q.ShortCaption.empty());
    }
}

// A type number has meaning only together with the element type: 4 is open for a question but
// numeric for a loop. The Multiple field decides for 1/1, yet 2/3 is multiple with the field at 0
// and 2/1 is not with it at 1. Element 0 answers false throughout.
TEST(CQuestion, TypePredicates) {
    const struct {
        int16_t element, type;
        int32_t multiple;
        bool hasModalities, open, numeric, isMultiple, date;
    } cases[] = {
        {1, 1, 0, true, false, false, false, false},  {1, 1, 1, true, false, false, true, false},
        {1, 2, 0, false, false, false, false, false}, {1, 3, 0, false, false, false, false, true},
        {1, 4, 0, false, true, false, false, false},  {1, 5, 0, false, false, true, false, false},
        {1, 6, 0, true, false, false, false, false},  {1, 8, 0, true, false, false, false, false},
        {1, 9, 0, false, false, false, false, false}, {2, 1, 1, true, false, false, false, false},
        {2, 2, 0, true, false, false, false, false},  {2, 3, 0, true, false, false, true, false},
        {2, 4, 0, false, false, true, false, false},  {0, 1, 1, false, false, false, false, false},
        {0, 5, 0, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        CQuestion q;
        q.ElementType = c.element;
        q.QuestionType = c.type;
        q.Multiple = c.multiple;
        SCOPED_TRACE(testing::Message() << c.element << "/" << c.type);
        EXPECT_EQ(q.HasModalities(), c.hasModalities);
        EXPECT_EQ(q.IsOpen(), c.open);
        EXPECT_EQ(q.IsNumeric(), c.numeric);
        EXPECT_EQ(q.IsMultiple(), c.isMultiple);
        EXPECT_EQ(q.IsDate(), c.date);
    }
}

// Captions are looked up in the current language of the owning questionnaire first. An empty text
// there counts as missing, so the default language is used.
TEST(CQuestion, CaptionsFollowTheQuestionnaireLanguages) {
    CQuestionnaire survey;
    auto* q = new CQuestion;
    CQuestion loose;
    loose.ShortCaption[0] = u"s";
    // Without a questionnaire there are no languages to look up, so even the entry for language 0
    // is not found.
    EXPECT_EQ(loose.GetCaption(), u"");
    // The survey owns q from here on, so q has to come from new; loose is never added and can live
    // on the stack.
    survey.AddQuestion(q);
    survey.DefaultLanguage = 1033;
    survey.CurrentLanguage = 1036;
    q->LongCaption = {{1033, u"Long"}, {1036, u""}};
    q->ShortCaption = {{1036, u"Court"}};
    EXPECT_EQ(q->GetLongCaption(), u"Long");
    EXPECT_EQ(q->GetShortCaption(), u"Court");
    // The short caption wins over the long one, which steps in only when the short one gives
    // nothing, as after the clear below.
    EXPECT_EQ(q->GetCaption(), u"Court");
    q->ShortCaption.clear();
    EXPECT_EQ(q->GetCaption(), u"Long");
}

// A questionnaire whose questions hold options with the given IDs.
struct LinkedSurvey {
    CQuestionnaire survey;
    // Makes a closed question that the survey then owns. A negative linkSource means no link.
    // LinkedQuestion stays unset until ResolveLinks runs, so a question can name a source that is
    // added later, as the cycle test needs.
    CQuestion* Add(int id, std::initializer_list<int> options, int linkSource = -1) {
        auto* q = new CQuestion;
        q->ID = id;
        q->ElementType = CQuestion::Question;
        q->QuestionType = 1;
        for (int option : options) {
            auto* m = new CModalite;
            m->ID = option;
            // Adding to the array does not set the owner, and the chain test uses it to tell which
            // question an option came from.
            m->Owner = q;
            q->Modalities.Add(m);
        }
        if (linkSource >= 0) {
            q->LinkType = 1;
            q->LinkSource = linkSource;
        }
        survey.AddQuestion(q);
        return q;
    }
    static std::vector<DWORD> IDs(const CQuestion* q) {
        CDWordArray ids;
        q->GetModalityIDs(ids);
        return {ids.begin(), ids.end()};
    }
};

// The links run from 3 to 2 to 1. The list starts at the far end of the chain, so question 3
// yields 11 and 12, then 21, and its own 31 last.
TEST(CQuestion, LinkedOptionsComeFirstAlongTheWholeChain) {
    LinkedSurvey s;
    CQuestion* a = s.Add(1, {11, 12});
    CQuestion* b = s.Add(2, {21}, 1);
    CQuestion* c = s.Add(3, {31}, 2);
    // Turns LinkSource IDs into LinkedQuestion pointers, so it has to follow the last Add.
    s.survey.ResolveLinks();
    EXPECT_EQ(c->LinkedQuestion, b);
    EXPECT_EQ(LinkedSurvey::IDs(a), (std::vector<DWORD>{11, 12}));
    EXPECT_EQ(LinkedSurvey::IDs(c), (std::vector<DWORD>{11, 12, 21, 31}));

    std::vector<CModalite*> options;
    // These are the stored options themselves, still owned by their questions, so they must not be
    // deleted here.
    c->GetModalities(options);
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0]->Owner, a);
    EXPECT_EQ(options[3]->Owner, c);

    CObArray copies;
    // The copies are new objects that the caller has to delete. Their Owner stays the question the
    // option came from, not c.
    c->CopyModalities(copies);
    ASSERT_EQ(copies.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* copy = static_cast<CModalite*>(copies[i]);
        EXPECT_NE(copy, options[size_t(i)]);
        EXPECT_EQ(copy->ID, options[size_t(i)]->ID);
        EXPECT_EQ(copy->Owner, options[size_t(i)]->Owner);
    }
    CObjet::DeleteAll(copies);

    CModalite* found = nullptr;
    // The search covers linked questions and returns the original object. It follows links toward
    // the source only, so b does not find option 31 of c.
    EXPECT_TRUE(c->FindModality(12, &found));
    EXPECT_EQ(found, options[1]);
    EXPECT_FALSE(b->FindModality(31, &found));
}

// A walk along the links has to stop at a question it has already met, or it would never end here.
// Each question then gives its options once, the last one reached coming first.
TEST(CQuestion, LinkCyclesEndAtAQuestionAlreadyMet) {
    LinkedSurvey s;
    CQuestion* self = s.Add(1, {11}, 1);
    CQuestion* a = s.Add(2, {21}, 3);
    CQuestion* b = s.Add(3, {31, 32}, 2);
    CQuestion* tail = s.Add(4, {41}, 3); // a chain that runs into the cycle
    s.survey.ResolveLinks();
    ASSERT_EQ(self->LinkedQuestion, self);
    ASSERT_EQ(a->LinkedQuestion, b);
    ASSERT_EQ(b->LinkedQuestion, a);
    EXPECT_EQ(LinkedSurvey::IDs(self), (std::vector<DWORD>{11}));
    // From a the walk meets b and then a again, so 31 and 32 come before 21.
    EXPECT_EQ(LinkedSurvey::IDs(a), (std::vector<DWORD>{31, 32, 21}));
    EXPECT_EQ(LinkedSurvey::IDs(b), (std::vector<DWORD>{21, 31, 32}));
    // The walk is 4, 3, 2 and stops when 3 comes up again. Comparing with the starting question
    // alone would not do, since the links never lead back to 4.
    EXPECT_EQ(LinkedSurvey::IDs(tail), (std::vector<DWORD>{21, 31, 32, 41}));
    EXPECT_FALSE(a->FindModality(99));
    EXPECT_TRUE(self->FindModality(11));
    CObArray copies;
    tail->CopyModalities(copies);
    EXPECT_EQ(copies.GetSize(), 4);
    CObjet::DeleteAll(copies);
    std::vector<CModalite*> options;
    b->GetModalities(options);
    EXPECT_EQ(options.size(), 3u);
}

// Options of a closed question in a questionnaire, so that captions resolve.
struct SortSurvey {
    // Owns q once the constructor has added it. Its languages stay at 0, the key under which Add
    // stores captions.
    CQuestionnaire survey;
    CQuestion* q = new CQuestion;
    // Kept apart from q->Modalities, so the question does not free these options and the
    // destructor has to.
    CObArray options;
    SortSurvey(int16_t element, int16_t type, int32_t factorFlag) {
        q->ElementType = element;
        q->QuestionType = type;
        q->FactorFlag = factorFlag;
        survey.AddQuestion(q);
    }
    // The body runs before the members are destroyed, so q is still alive while options that point
    // to it are deleted.
    ~SortSurvey() { CObjet::DeleteAll(options); }
    void Add(int id, const char16_t* caption, double factor = NR) {
        auto* m = new CModalite;
        m->ID = id;
        m->Captions[0] = caption;
        m->Factor = factor;
        m->Owner = q;
        options.Add(m);
    }
    std::vector<int> Order() const {
        std::vector<int> ids;
        for (CObject* ob : options) ids.push_back(static_cast<CModalite*>(ob)->ID);
        return ids;
    }
};

TEST(CQuestion, SortModalitiesByCaptionOrFactor) {
    {
        SortSurvey s(CQuestion::Loop, 1, 1);
        for (auto [id, caption] : {std::pair{1, u"pear"}, {2, u"Apple"}, {3, u"fig"}, {4, u"apple"}}) s.Add(id, caption);
        // These numbers run parallel to the options and must move with them: 10 belongs to option
        // 1 and 20 to option 2, so the option order 2, 4, 3, 1 gives 20, 40, 30, 10.
        CDWordArray ids;
        for (DWORD id : {10u, 20u, 30u, 40u}) ids.Add(id);
        CQuestion::SortModalities(*s.q, s.options, &ids);
        EXPECT_EQ(s.Order(), (std::vector<int>{2, 4, 3, 1}));
        EXPECT_EQ(std::vector<DWORD>(ids.begin(), ids.end()), (std::vector<DWORD>{20, 40, 30, 10}));
    }
    {
        // Factor order: no factor last, ascending factors, equal factors by caption.
        SortSurvey s(CQuestion::Question, 1, 1);
        s.Add(1, u"b", 2);
        s.Add(2, u"x");
        s.Add(3, u"a", 2);
        s.Add(4, u"z", 1);
        s.Add(5, u"c");
        // Option 4 leads with factor 1; 3 and 1 share factor 2 and fall back to a before b; 5 and
        // 2 have no factor and follow as c before x.
        CQuestion::SortModalities(*s.q, s.options);
        EXPECT_EQ(s.Order(), (std::vector<int>{4, 3, 1, 5, 2}));
    }
    {
        SortSurvey s(CQuestion::Question, 5, 0); // numeric: no order
        s.Add(1, u"b");
        s.Add(2, u"a");
        CQuestion::SortModalities(*s.q, s.options);
        EXPECT_EQ(s.Order(), (std::vector<int>{1, 2}));
    }
    {
        SortSurvey s(CQuestion::Question, 1, 0);
        s.Add(1, u"b");
        s.Add(2, u"a");
        CDWordArray ids;
        ids.Add(1);
        // An array of another length cannot run parallel to the options, so one number for two
        // options is refused.
        EXPECT_THROW(CQuestion::SortModalities(*s.q, s.options, &ids), CInvalidArgException);
        CQuestion::SortModalities(*s.q, s.options);
        EXPECT_EQ(s.Order(), (std::vector<int>{2, 1}));
    }
}

TEST(CQuestion, SortModalitiesKeepsEqualOptionsInArrayOrder) {
    // A fixed seed with a plain remainder gives the same factors on each run and library, which a
    // standard distribution would not promise.
    std::mt19937 gen(7);
    for (int round = 0; round < 20; ++round) {
        SortSurvey s(CQuestion::Question, 1, 1);
        const int n = 1 + round * 13;
        for (int i = 0; i < n; ++i) {
            // Six outcomes for up to 248 options with one shared caption give many ties, and ties
            // are where an unstable sort shows.
            const int factor = int(gen() % 6);
            s.Add(i, u"same", factor == 5 ? NR : factor);
        }
        // Taken before SortModalities reorders s.options in place. Comparing pointers makes a swap
        // of two equal options visible.
        std::vector<CObject*> expected(s.options.begin(), s.options.end());
        std::stable_sort(expected.begin(), expected.end(), [&](CObject* x, CObject* y) {
            return CompareModalities(*static_cast<CModalite*>(x), *static_cast<CModalite*>(y), *s.q) < 0;
        });
        CQuestion::SortModalities(*s.q, s.options);
        EXPECT_EQ(std::vector<CObject*>(s.options.begin(), s.options.end()), expected) << n;
    }
}

// Codes are padded to the longest one or to the width passed in, whichever is larger: integers
// with zeros, other text with spaces on the left. An empty option code becomes its position. The
// result is false in the rows where an option code is no integer.
TEST(CQuestion, ResponseCodesArePaddedToOneWidth) {
    const struct {
        std::vector<const char16_t*> ecs;
        // Each flag set to 1 adds a code after those of the options; with both set and no texts
        // given, three options are followed by 004 and 005.
        int32_t allowDK, hasExtraCode;
        // A number that is free is used, as 99 is. The text ' 2 ' counts as 2, which an option
        // already has, so the highest number plus one, 11, replaces it.
        const char16_t* dk;
        const char16_t* extra;
        // In the last row the options need one digit, but the added code 10 makes it two, so the
        // width can be settled only after that code is chosen.
        int widthIn, widthOut;
        std::vector<const char16_t*> codes;
        bool result;
    } cases[] = {
        {{u"1", u"2", u"10"}, 1, 0, u"99", u"", 0, 2, {u"01", u"02", u"10", u"99"}, true},
        {{u"1", u"2", u"10"}, 1, 0, u"2", u"", 0, 2, {u"01", u"02", u"10", u"11"}, true},
        {{u"1", u"2", u"10"}, 1, 0, u" 2 ", u"", 0, 2, {u"01", u"02", u"10", u"11"}, true},
        {{u"", u"", u""}, 0, 0, u"", u"", 0, 1, {u"1", u"2", u"3"}, true},
        {{u"", u"", u""}, 1, 1, u"", u"", 3, 3, {u"001", u"002", u"003", u"004", u"005"}, true},
        {{u"A", u"BB"}, 0, 0, u"", u"", 0, 2, {u" A", u"BB"}, false},
        // Codes that are no integers: the don't-know text is taken as it is.
        {{u"A", u"7"}, 1, 0, u"A", u"", 0, 1, {u"A", u"7", u"A"}, false},
        {{u"5", u"X"}, 0, 1, u"", u"77", 0, 2, {u"05", u" X", u"77"}, false},
        // An empty code counts as its position for the highest number.
        {{u"", u"9"}, 1, 0, u"", u"", 0, 2, {u"01", u"09", u"10"}, true},
    };
    for (const auto& c : cases) {
        LinkedSurvey s;
        CQuestion* q = s.Add(1, {});
        for (size_t i = 0; i < c.ecs.size(); ++i) {
            auto* m = new CModalite;
            m->EC = c.ecs[i];
            q->Modalities.Add(m);
        }
        q->AllowDK = c.allowDK;
        q->HasExtraCode = c.hasExtraCode;
        CStringArray codes;
        int width = c.widthIn;
        SCOPED_TRACE(testing::Message() << CString(c.dk).ToUtf8() << " " << c.ecs.size());
        EXPECT_EQ(CQuestion::GetResponseCodes(*q, codes, width, c.dk, c.extra), c.result);
        EXPECT_EQ(width, c.widthOut);
        ASSERT_EQ(codes.GetSize(), int(c.codes.size()));
        for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(codes[int(i)], c.codes[i]) << i;
    }
    CQuestion open;
    open.ElementType = CQuestion::Question;
    open.QuestionType = 4;
    CStringArray codes;
    int width = 0;
    // A question without options leaves the array empty even when a don't-know text is passed.
    EXPECT_FALSE(CQuestion::GetResponseCodes(open, codes, width, u"9", u""));
    EXPECT_EQ(codes.GetSize(), 0);
}

TEST(CQuestion, ResponseCodesListLinkedOptionsFirst) {
    LinkedSurvey s;
    s.Add(1, {11, 12});
    CQuestion* q = s.Add(2, {21}, 1);
    s.survey.ResolveLinks();
    // The linked options have no code and take their positions 1 and 2, not their IDs 11 and 12.
    // The two digits of 30 pad them to 01 and 02.
    static_cast<CModalite*>(q->Modalities[0])->EC = u"30";
    CStringArray codes;
    int width = 0;
    EXPECT_TRUE(CQuestion::GetResponseCodes(*q, codes, width, u"", u""));
    ASSERT_EQ(codes.GetSize(), 3);
    EXPECT_EQ(codes[0], u"01");
    EXPECT_EQ(codes[2], u"30");
}

// A closed question with every archived field away from its default.
void FillQuestion(CQuestion& q) {
    q.ID = 12;
    q.Shortcut = u"Q1";
    q.ElementType = CQuestion::Question;
    q.Level = 2;
    q.QuestionType = 1;
    q.AllowDK = 1;
    q.FactorFlag = 2;
    q.HasExtraCode = 3;
    q.ExtraFlag1 = true;
    q.Multiple = 1;
    q.Ordered = 4;
    q.MaxResponse = 5;
    // A closed question stores this value as the first bound, 2.0. The record has no other item
    // for it, and Min is left unset here.
    q.MinResponse = 2;
    q.Decimals = 6;
    q.ImportInvisible = true;
    q.ExtraInt1 = 7;
    q.Visible = 0;
    // Neighbours of one size get different numbers, so a swap in the record changes the bytes.
    q.ExtraShort1 = 8;
    q.ExtraShort2 = 9;
    q.ExtraShort3 = 10;
    q.ExtraInt2 = 11;
    q.LinkType = 1;
    q.RotationType = 2;
    q.Max = 9.5;
    q.LinkSource = 40;
    q.ExtraText2 = u"x2";
    q.Pause = 13;
    q.ImportType = 14;
    q.ImportParameter = u"p";
    q.ImportDB = u"d";
    // Before version 502 the record holds only a flag here, and 3 is written as 0.
    q.ImportClosed = 3;
    q.Quota = 15;
    // Written as zeros around ExtraInt3: two before its 16 and one after.
    q.ExtraFlag2 = q.ExtraFlag3 = q.ExtraFlag4 = false;
    q.ExtraInt3 = 16;
    q.UseAsArray = true;
    q.ExtraText3 = u"x3";
    q.ExtraText4 = u"x4";
    // ExtraFlag7 is left out because it shares one record item with ExtraFlag6, and a question
    // stores the latter.
    q.ExtraFlag5 = q.ExtraFlag6 = true;
    q.LongCaption = {{1033, u"L"}};
    auto* option = new CModalite;
    option->ID = 3;
    option->Owner = &q;
    q.Modalities.Add(option);
    auto* semi = new CSemiOpen;
    semi->ID = 5;
    q.SemiOpens.Add(semi);
    q.DateType = 17;
    q.DKEntry = u"dk";
    q.ExtraFlag8 = true;
    q.ExtraInt4 = 18;
    q.ExtraText5 = u"x5";
    q.Versions.Add(1);
    q.Versions.Add(2);
    q.ExtraText6 = u"x6";
    q.RotationKey = 19;
    q.ExtraText1 = u"x1";
    q.Translated = true;
    q.ExtraInt5 = 20;
    q.ExtraText7 = u"x7";
    q.ExtraShort4 = 21;
    q.ExtraShort5 = 22;
    q.ExtraShort6 = 23;
}

// The record of FillQuestion, written down from the record's table.
std::string ExpectedRecord(int32_t version) {
    CModalite option;
    option.ID = 3;
    CSemiOpen semi;
    semi.ID = 5;
    // The items follow the order of the record, not that of the assignments in FillQuestion. One
    // item of the wrong size would shift everything behind it.
    RecordBytes r;
    r.i32(12).text(u"Q1").i16(1).i16(2).i16(1).i32(1).i32(2).i32(3).i32(1).i32(1).i32(4).i16(5).i16(6).i32(1);
    r.i32(7).i32(0).i16(8).i16(9).i16(10).i32(11).i16(1).i16(2).f64(2.0).f64(9.5).i32(40).text(u"x2").i32(13);
    r.i16(14).text(u"p").text(u"d");
    // At 502 the item changes its size as well as its meaning: a 32-bit flag before, the 16-bit
    // value after.
    if (version >= 502) r.i16(3);
    else r.i32(0);
    r.i32(15).i32(0).i32(0).i32(16).i32(0).i32(1).text(u"x3").text(u"x4").i32(1).i32(1);
    // A caption map is a count followed by pairs of language and text: one long caption here, then
    // a count of 0 for the short ones.
    r.i32(1).i32(1033).text(u"L").i32(0);
    r.i16(1).newClass("CModalite").raw(StoreRecord(option, version));
    if (version >= 403) {
        r.i16(1).newClass("CSemiOpen").raw(StoreRecord(semi, version));
        r.i16(17);
        // Versions 403 to 405 have an extra text after DateType, which is gone from 406 on.
        if (version < 406) r.text(u"");
    }
    if (version >= 404) r.text(u"dk");
    if (version >= 405) r.i32(1);
    if (version >= 406) r.i32(18).text(u"x5").ids({1, 2});
    if (version >= 409) r.text(u"x6").i32(19);
    if (version >= 501) r.text(u"x1");
    if (version >= 502) r.i32(1);
    if (version >= 503) r.i32(20).text(u"x7").i16(21).i16(22).i16(23);
    return r.str();
}

TEST(CQuestion, ArchiveRecordPerVersion) {
    // These are the versions at which the record changes, plus 402, which lies before the first
    // change.
    for (int32_t version : {402, 403, 404, 405, 406, 409, 501, 502, 503}) {
        SCOPED_TRACE(version);
        CQuestion q;
        FillQuestion(q);
        const std::string bytes = StoreRecord(q, version);
        EXPECT_EQ(ToHexText(bytes), ToHexText(ExpectedRecord(version)));

        CQuestion back;
        EXPECT_TRUE(LoadRecord(back, bytes, version));
        EXPECT_EQ(back.ID, 12);
        EXPECT_EQ(back.Shortcut, u"Q1");
        EXPECT_EQ(back.Level, 2);
        EXPECT_EQ(back.MinResponse, 2);
        EXPECT_EQ(back.Min, 2.0); // the first bound, kept as read
        EXPECT_EQ(back.Max, 9.5);
        EXPECT_EQ(back.ImportClosed, version >= 502 ? 3 : 0);
        EXPECT_TRUE(back.ExtraFlag6);
        EXPECT_FALSE(back.ExtraFlag7);
        EXPECT_EQ(back.LongCaption, q.LongCaption);
        ASSERT_EQ(back.Modalities.GetSize(), 1);
        // The owner is not in the record; loading sets it to the new question for both arrays.
        EXPECT_EQ(static_cast<CModalite*>(back.Modalities[0])->Owner, &back);
        EXPECT_EQ(back.SemiOpens.GetSize(), version >= 403 ? 1 : 0);
        if (version >= 403) {
            EXPECT_EQ(static_cast<CModalite*>(back.SemiOpens[0])->Owner, &back);
        }
        EXPECT_EQ(back.DateType, version >= 403 ? 17 : 0);
        EXPECT_EQ(back.DKEntry, version >= 404 ? u"dk" : u"");
        EXPECT_EQ(back.ExtraFlag8, version >= 405);
        // An item missing from an older record leaves the constructor's value in place: -1 here,
        // 92 for ExtraShort5.
        EXPECT_EQ(back.ExtraInt4, version >= 406 ? 18 : -1);
        EXPECT_EQ(back.Versions.GetSize(), version >= 406 ? 2 : 0);
        EXPECT_EQ(back.RotationKey, version >= 409 ? 19 : -1);
        EXPECT_EQ(back.ExtraText1, version >= 501 ? u"x1" : u"");
        EXPECT_EQ(back.Translated, version >= 502);
        EXPECT_EQ(back.ExtraShort5, version >= 503 ? 22 : 92);
        // Not archived.
        EXPECT_EQ(back.Owner, nullptr);
        EXPECT_EQ(back.LinkedQuestion, nullptr);
    }
}

TEST(CQuestion, FirstBoundAndImportClosedForms) {
    // With options, the first bound carries MinResponse unless that exceeds MaxResponse: 5 of 5
    // gives 5.0 in spite of Min 3.7, while 6 of 5 writes NR and reads back as 0. ImportClosed is a
    // flag in version 501, so 1 survives and 2 becomes 0; version 502 keeps -1.
    const struct {
        int16_t element, type, minResponse, maxResponse;
        double min;
        int16_t importClosed;
        int32_t version;
        double bound;
        int16_t minBack, closedBack;
    } cases[] = {
        {1, 1, 2, 5, NR, 1, 501, 2.0, 2, 1},
        {1, 1, 6, 5, NR, 2, 501, NR, 0, 0},
        {1, 1, 5, 5, 3.7, -1, 502, 5.0, 5, -1},
        // No options: the numeric bound travels and MinResponse comes back 0.
        {1, 5, 3, 5, 2.75, 0, 503, 2.75, 0, 0},
        {2, 1, 1, 4, NR, 0, 503, 1.0, 1, 0},
    };
    for (const auto& c : cases) {
        CQuestion q;
        q.ElementType = c.element;
        q.QuestionType = c.type;
        q.MinResponse = c.minResponse;
        q.MaxResponse = c.maxResponse;
        q.Min = c.min;
        q.ImportClosed = c.importClosed;
        const std::string bytes = StoreRecord(q, c.version);
        // The bound is item 13: 68 bytes in with an empty shortcut.
        const size_t at = 68;
        EXPECT_EQ(ToHexText(bytes.substr(at, 8)), ToHexText(RecordBytes().f64(c.bound).str()));
        CQuestion back;
        LoadRecord(back, bytes, c.version);
        EXPECT_EQ(back.Min, c.bound);
        EXPECT_EQ(back.MinResponse, c.minBack);
        EXPECT_EQ(back.ImportClosed, c.closedBack);
    }
}

TEST(CQuestion, LoopsArchiveTheirOwnFlag) {
    for (bool loopFlag : {false, true}) {
        CQuestion q;
        q.ElementType = CQuestion::Loop;
        // Holds the opposite value, so storing the wrong one of the two fields fails in both
        // rounds.
        q.ExtraFlag6 = !loopFlag;
        q.ExtraFlag7 = loopFlag;
        const std::string bytes = StoreRecord(q, 503);
        CQuestion back;
        LoadRecord(back, bytes, 503);
        EXPECT_EQ(back.ExtraFlag7, loopFlag);
        EXPECT_FALSE(back.ExtraFlag6);
    }
}

// Converting a NaN or a double outside the target's range to an integer is undefined in C++, so
// the bound has to be tested before the cast. Even -40000 is below the 16-bit minimum of -32768.
TEST(CQuestion, HostileFirstBoundLeavesMinResponseZero) {
    for (double bound : {1e300, -1e300, -40000.0, std::nan("")}) {
        CQuestion q;
        q.ElementType = CQuestion::Question;
        q.QuestionType = 1;
        q.MaxResponse = 5;
        q.Min = bound;
        q.FixMinResponse();
        EXPECT_EQ(q.MinResponse, 0) << bound;
    }
}

TEST(CQuestion, TravelsThroughTheObjectProtocol) {
    CQuestion q;
    FillQuestion(q);
    const std::string bytes = StoredBytes(503, [&](CArchiveVersion& ar) { ar.WriteObject(&q); });
    // Nine bytes for the letters of CQuestion and six for the rest of the class header, which
    // precedes the record.
    EXPECT_EQ(bytes.substr(0, 15), RecordBytes().newClass("CQuestion").str());
    CArchiveVersion in(bytes);
    std::unique_ptr<CObject> back(in.ReadObject(RuntimeClassOf<CQuestion>()));
    auto* question = dynamic_cast<CQuestion*>(back.get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->ExtraText7, u"x7");
    // Nothing may be left over: reading has to consume exactly what writing produced, or the next
    // object in an archive would start at the wrong byte.
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(CQuestion, DamagedRecordsRaiseAndLeakNothing) {
    CQuestion q;
    FillQuestion(q);
    const std::string bytes = StoreRecord(q, 503);
    // The filled sample contains texts and nested option records, so damage inside those is
    // covered too.
    EXPECT_EQ(PrefixesNotEndOfFile<CQuestion>(bytes, 503), 0);
    // An option array that holds a question is refused.
    CQuestion holder;
    holder.Modalities.Add(new CQuestion);
    EXPECT_THROW(StoreRecord(holder, 503), CArchiveException);
}

} // namespace
