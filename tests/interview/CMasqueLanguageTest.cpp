// The survey language object: its keyword table, both forms of construction
// with their seeding, the plain slots, the cloning of response values and the
// installing of the interview layer.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueModality.h"
#include "interview/CMasqueSaisie.h"
#include "interview/InterviewLayer.h"
#include "interview/SurveyKeywordHandlers.h"
#include "interview/SurveyKeywords.h"
#include "kel/CKelControl.h"
#include "platform/CObArray.h"
#include "platform/CrtRand.h"
#include "survey/CElement.h"
#include "survey/CFiltre.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/U8.h"

namespace {

// The keyword table is static and outlives the objects that use it. SetUp can therefore let its
// survey and language go and keep only the pointer for the test body.
class SurveyKeywordTable : public ::testing::Test {
protected:
    void SetUp() override {
        CQuestionnaire survey;
        CMasqueLanguage language(&survey, 0); // builds the table
        table = CMasqueLanguage::GetSurveyKeywordTable();
        ASSERT_NE(table, nullptr);
    }
    // A name that is not in the table makes at() throw, so a lost keyword fails its test instead
    // of comparing against an empty entry.
    const CKeyword& At(const char16_t* name) const { return table->at(CString(name)); }
    const KeywordTable* table = nullptr;
};

TEST_F(SurveyKeywordTable, HoldsOneHundredAndTwentyTwoDefinitionsUnderOneHundredAndTwentyOneNames) {
    EXPECT_EQ(table->size(), 121u);
    size_t definitions = 0;
    std::vector<std::string> chained;
    for (const auto& [name, keyword] : *table) {
        // Definitions that share a name hang on one entry through m_next, so they are counted by
        // walking the chain and not by the size of the table.
        for (const CKeyword* k = &keyword; k; k = k->m_next) ++definitions;
        if (keyword.m_next) chained.push_back(U8(name));
    }
    EXPECT_EQ(definitions, 122u);
    // Mode is the one name with two definitions, which explains 122 definitions under 121 names.
    // The row list holds both, so the table is one entry shorter than the list.
    EXPECT_EQ(chained, std::vector<std::string>{"Mode"});
    EXPECT_EQ(CMasqueLanguage::GetSurveyKeywordTable()->size(), SurveyKeywordRows().size() - 1);
}

// The order of the chain matters. A bare Mode has to give the interview number, as
// LookupIgnoresCase checks with m_mode at 3, and the second definition applies only to a KEL
// content.
TEST_F(SurveyKeywordTable, ModeIsTheInterviewNumberFirstAndTheContentsModeAfter) {
    const CKeyword& mode = At(u"Mode");
    EXPECT_EQ(mode.m_kind, TK_InterviewNumber);
    EXPECT_EQ(mode.m_value, IVN_Mode);
    ASSERT_NE(mode.m_next, nullptr);
    const CKeyword& content = *mode.m_next;
    EXPECT_EQ(content.m_kind, TK_Property);
    EXPECT_EQ(content.m_value, SP_Mode);
    EXPECT_EQ(content.m_appliesTo, TM_KelContent);
    EXPECT_EQ(content.m_resultMask, TM_String);
    EXPECT_EQ(content.m_handler, &EvaluateKelContentProperty);
    EXPECT_EQ(content.m_next, nullptr);
}

// The masks are sums of bits: Name has 0xC00, which is 0x400 from the browser rows plus 0x800 from
// the KEL rows, so it applies to both. Masks written as numbers also catch a constant whose value
// has shifted, which a row that names the constant would not notice.
TEST_F(SurveyKeywordTable, Rows) {
    const struct {
        const char16_t* name;
        int kind, id, appliesTo;
        const char16_t* signature;
        int result;
        KeywordHandler handler;
    } cases[] = {
        {u"Random", TK_Function, SF_Random, TM_Any, u"", 0, nullptr},
        {u"ElementCourant", TK_Function, SF_CurrentItem, 0, u"\x01", TM_Number, nullptr},
        {u"RT", TK_Function, SF_ResponseText, 0, u"\x03\x02", TM_String, nullptr},
        {u"InterviewTime", TK_Function, SF_InterviewTime, 0, u"\x03\x04\x02", TM_Number, nullptr},
        {u"OrderOf", TK_Function, SF_OrderOf, 0, u"\x03", TM_NumberArray, nullptr},
        {u"SelectAlea", TK_Function, 215, TM_Any, u"", 0, nullptr},
        {u"EstQuotaAtteint", TK_InterviewNumber, IVN_IsQuotaReached, TM_Any, u"", 0, nullptr},
        {u"CallCount", TK_InterviewNumber, IVN_CallCount, TM_Any, u"", 0, nullptr},
        {u"Date", TK_InterviewDate, IVD_Now, TM_Any, u"", 0, nullptr},
        {u"DebutInterview", TK_InterviewDate, IVD_StartInterview, TM_Any, u"", 0, nullptr},
        {u"GUID", TK_InterviewText, IVT_Guid, TM_Any, u"", 0, nullptr},
        {u"CURRENTQUESTION", TK_QuestionName, -2, TM_Any, u"", 0, nullptr},
        {u"WriteEncoded", TK_Statement, ST_WriteEncoded, TM_Any, u"", 0, nullptr},
        {u"Browser", TK_BrowserObject, 0, TM_Any, u"", 0, nullptr},
        {u"CurrentKEL", TK_KelObject, 0, TM_Any, u"", 0, nullptr},
        {u"Answers", TK_Property, SP_Answers, TM_Any, u"", 0, nullptr},
        {u"Iteration", TK_Method, SM_Iteration, TM_Any, u"", 0, nullptr},
        {u"HasNA", TK_Property, SP_HasNA, 0x8, u"", 0x1, nullptr},
        {u"Type", TK_Property, SP_Type, 0x5008, u"", 0x2, &EvaluateQuestionProperty},
        {u"id", TK_Property, SP_Id, 0x4018, u"", 0x1, &EvaluateQuestionProperty},
        {u"MinDate", TK_Property, SP_MinDate, 0x8, u"", 0x4, &EvaluateQuestionProperty},
        {u"InputValue", TK_Method, SM_InputValue, 0x18, u"\x04", 0x2, &EvaluateInputNameValue},
        {u"Rank", TK_Property, SP_Rank, 0x10, u"", 0x1, &EvaluateResponseProperty},
        {u"Name", TK_Property, SP_Name, 0xC00, u"", 0x2, &EvaluateBrowserIdentity},
        {u"WindowHeight", TK_Property, SP_WindowHeight, 0x400, u"", 0x1, &EvaluateBrowserResolution},
        {u"PluginVersion", TK_Method, SM_PluginVersion, 0x400, u"\x03", 0x2, &EvaluateBrowserCapability},
        {u"Properties", TK_Property, SP_Properties, 0x800, u"", 0x8000, &EvaluateKelProperty},
        {u"GetContent", TK_Method, SM_GetContent, 0x800, u"\x03", 0x1000, &EvaluateKelMethod},
        {u"Position", TK_Property, SP_Position, 0x1000, u"", 0x2, &EvaluateKelContentProperty},
        {u"ToURL", TK_Method, SM_ToURL, 0x1000, u"", 0x2, &EvaluateKelContentMethod},
    };
    for (const auto& c : cases) {
        const CKeyword& k = At(c.name);
        EXPECT_EQ(k.m_kind, c.kind) << U8(c.name);
        EXPECT_EQ(k.m_value, c.id) << U8(c.name);
        EXPECT_EQ(k.m_appliesTo, c.appliesTo) << U8(c.name);
        // Converting both sides gives strings that are compared by content. The parameter codes
        // are control characters, so the name is added for a readable failure.
        EXPECT_EQ(U8(k.m_signature), U8(c.signature)) << U8(c.name);
        EXPECT_EQ(k.m_resultMask, c.result) << U8(c.name);
        EXPECT_EQ(k.m_handler, c.handler) << U8(c.name);
    }
}

// An alias is an entry of its own and not a link to the first name, so the two can drift apart
// when only one row is edited. Kind, value, signature and result mask are compared for each pair.
TEST_F(SurveyKeywordTable, AliasesShareTheirDefinition) {
    const std::pair<const char16_t*, const char16_t*> aliases[] = {
        {u"Random", u"Alea"},          {u"CurrentItem", u"CI"},        {u"CurrentItem", u"EC"},
        {u"IsQuotaFullFor", u"EstQuotaPleinPour"}, {u"ResponseText", u"RT"}, {u"ResponseCode", u"RC"},
        {u"ResponseCodeN", u"RCN"},    {u"PrctDone", u"PrctFait"},     {u"Now", u"Date"},
        {u"StartInterview", u"DebutInterview"},    {u"AgentName", u"NomEnqueteur"},
    };
    for (const auto& [name, alias] : aliases) {
        const CKeyword& a = At(name);
        const CKeyword& b = At(alias);
        EXPECT_EQ(a.m_kind, b.m_kind) << U8(alias);
        EXPECT_EQ(a.m_value, b.m_value) << U8(alias);
        EXPECT_EQ(U8(a.m_signature), U8(b.m_signature)) << U8(alias);
        EXPECT_EQ(a.m_resultMask, b.m_resultMask) << U8(alias);
    }
}

TEST_F(SurveyKeywordTable, IdsOfOneKindNeverRepeat) {
    std::map<std::pair<int, int>, std::string> owner;
    for (const SurveyKeywordRow& row : SurveyKeywordRows()) {
        // emplace inserts only when the pair of kind and id is new. Otherwise it points at the
        // entry already there, whose text is the first name that took this id, and the two names
        // are then checked as aliases.
        auto [it, fresh] = owner.emplace(std::make_pair(row.kind, row.id), U8(row.name));
        // Rows of one id in one kind are aliases with the same signature.
        if (!fresh) {
            EXPECT_EQ(U8(At(row.name).m_signature), U8(At(CString::FromUtf8(it->second)).m_signature));
        }
    }
    // Property and method ids lie beside the core's: no survey member takes one.
    for (const auto& [name, keyword] : *CTazmoLanguage::GetKeywordTable()) {
        // Only members are compared with the core table. Ids of the other kinds are left out of
        // this check.
        if (keyword.m_kind != TK_Property && keyword.m_kind != TK_Method) continue;
        // The lookup uses the kind together with the id, so a property and a method may have the
        // same number without a clash.
        const auto found = owner.find({keyword.m_kind, static_cast<int>(keyword.m_value)});
        EXPECT_TRUE(found == owner.end()) << U8(name) << " and " << (found == owner.end() ? "" : found->second);
    }
}

TEST_F(SurveyKeywordTable, NoSurveyNameIsHiddenByTheCoreTable) {
    const KeywordTable* core = CTazmoLanguage::GetKeywordTable();
    // One name in both tables would have two definitions in two places, and one would hide the
    // other. The tables must therefore stay disjoint when a keyword is added to either.
    for (const auto& [name, keyword] : *table) EXPECT_EQ(core->count(name), 0u) << U8(name);
}

// Scripts reach the table through the lexer, names compared without case.
TEST(SurveyKeywords, LookupIgnoresCase) {
    // The rows mix upper and lower case on purpose: SEED + 1 reads the same 4 as seed and gives 5.
    // StartInterview is not called, and the id of such an interview reads as -1.
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    CMasqueSaisie saisie(&survey);
    saisie.m_nSeed = 4;
    saisie.m_mode = 3;
    saisie.m_agentName = u"Ann";
    CMasqueLanguage language(&saisie, 0, 0, nullptr, nullptr);
    const struct {
        const char16_t* script;
        const char* value;
    } cases[] = {
        {u"seed", "4"},       {u"SEED + 1", "5"},       {u"Mode", "3"},         {u"mode * 2", "6"},
        {u"intvwid", "-1"},   {u"IntvwID", "-1"},       {u"NomEnqueteur", "'Ann'"}, {u"agentname", "'Ann'"},
    };
    for (const auto& c : cases) {
        const ScriptRun run = RunScript(language, c.script);
        EXPECT_EQ(run.error, 0) << U8(c.script);
        EXPECT_EQ(run.value, c.value) << U8(c.script);
    }
    CKeyword* keyword = nullptr;
    // LookupName searches the survey's names only and needs the whole name: WRITE is found in
    // spite of its case, Writes is not, and the core's Count is refused.
    ASSERT_TRUE(language.LookupName(u"currentquestion", &keyword));
    EXPECT_EQ(keyword->m_kind, TK_QuestionName);
    ASSERT_TRUE(language.LookupName(u"WRITE", &keyword));
    EXPECT_EQ(keyword->m_kind, TK_Statement);
    EXPECT_FALSE(language.LookupName(u"Writes", &keyword));
    EXPECT_FALSE(language.LookupName(u"Count", &keyword)); // the core's own
}

TEST(SurveyKeywords, BuiltOnceAndFreedBeforeTheCoreTable) {
    CQuestionnaire survey;
    {
        // The object is destroyed at the end of this block, yet the table it built stays. The same
        // address after the second object shows that nothing was built again.
        CMasqueLanguage first(&survey, 0);
    }
    const KeywordTable* built = CMasqueLanguage::GetSurveyKeywordTable();
    {
        CMasqueLanguage second(&survey, 0);
        EXPECT_EQ(CMasqueLanguage::GetSurveyKeywordTable(), built);
    }
    // Installing first makes sure there is a layer to remove, whatever ran before this test. After
    // the removal the pointer in built no longer refers to a live table and must not be read.
    InstallInterviewLayer();
    UninstallInterviewLayer();
    EXPECT_EQ(CMasqueLanguage::GetSurveyKeywordTable(), nullptr);
    EXPECT_EQ(CTazmoLanguage::GetKeywordTable(), nullptr);
    EXPECT_EQ(CFiltre::GetScriptConverter(), nullptr);
    EXPECT_FALSE(IsInterviewLayerInstalled());
    // The next object builds both again.
    CMasqueLanguage again(&survey, 0);
    EXPECT_NE(CMasqueLanguage::GetSurveyKeywordTable(), nullptr);
    EXPECT_NE(CTazmoLanguage::GetKeywordTable(), nullptr);
    CKeyword* keyword = nullptr;
    EXPECT_TRUE(again.LookupName(u"Mode", &keyword));
}

TEST(InterviewLayer, InstallsItsHooksOnce) {
    InstallInterviewLayer();
    // The second call must change nothing: the layer still counts as installed and the converter
    // is the same function.
    InstallInterviewLayer();
    EXPECT_TRUE(IsInterviewLayerInstalled());
    EXPECT_EQ(CFiltre::GetScriptConverter(), &ConvertRoutingScript);
    // Registered classes are found by name.
    EXPECT_NE(CRuntimeClass::FromName(u"CMasqueSaisie"), nullptr);
    EXPECT_NE(CRuntimeClass::FromName(u"CFiltre"), nullptr);
    // The text passes expand nothing yet.
    CString text = u"{% Write(1) %} !!1!! ??Q1??";
    ExpandKelText(text, nullptr, 0, nullptr, 0);
    EXPECT_EQ(U8(text), "{% Write(1) %} !!1!! ??Q1??");
}

// The draws that follow a construction, after seeding by hand as the object should.
std::vector<int> DrawsAfter(uint32_t seed, int warmUp) {
    // Seeding replaces the state of the one shared generator. Draws that belong to an object under
    // test have to be taken before this is called.
    CrtSrand(seed);
    for (int i = 0; i < warmUp; ++i) CrtRand();
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(CrtRand());
    return draws;
}

// This reads on from wherever the constructor left the shared generator. Calling it a second time
// would give the next five draws, not the same ones.
std::vector<int> NextDraws() {
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(CrtRand());
    return draws;
}

TEST(MasqueLanguage, InterviewFormReseedsFromTheInterviewNumberAndPositions) {
    // The expected draws contain no clock term. The fixed time keeps the seeding by the core
    // repeatable, and the interview form then has to replace that seed with its own.
    FixedClock clock(1700000000);
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    CMasqueSaisie saisie(&survey);
    // The seed s is |number| plus both positions in 32 bits, wrapping on overflow. One draw is
    // dropped, then k = (s + 1) % 10 + 1 more. For -7, 2, 2 the seed is 11 and k is 12 % 10 + 1 =
    // 3, so four draws go. The remainder keeps the sign of a negative s + 1, so k can be 0 or
    // less, and then no further draw is dropped.
    const struct {
        int number, position, second;
        uint32_t seed;
        int warmUp; // the dropped draw and k more
    } cases[] = {
        {0, -1, -1, static_cast<uint32_t>(-2), 1},  // k = 0: no further draw
        {-7, 2, 2, 11, 1 + 3},                      // |number| + both positions
        {1, 0, 0, 1, 1 + 3},
        {5, 4, 10, 19, 1 + 1},                      // k = 20 % 10 + 1
        {-2147483647 - 1, 0, 0, 0x80000000u, 1},    // |INT_MIN| stays INT_MIN; k = -6
        {2147483647, 1, 0, 0x80000000u, 1},         // the sum wraps
        {-30, 0, -1, 29, 1 + 1},
        {0, -13, 0, static_cast<uint32_t>(-13), 1}, // (-12 % 10) + 1 = -1: none
    };
    for (const auto& c : cases) {
        // The constructor reads the number, so it has to be set before the object is made.
        saisie.m_nSeed = c.number;
        CMasqueLanguage language(&saisie, c.position, c.second, nullptr, nullptr);
        // The draws are stored first, because DrawsAfter seeds the generator anew. Both calls
        // inside one comparison could run in either order.
        const std::vector<int> drawn = NextDraws();
        EXPECT_EQ(drawn, DrawsAfter(c.seed, c.warmUp)) << c.number << " " << c.position << " " << c.second;
    }
}

TEST(MasqueLanguage, SurveyOnlyFormKeepsTheClockSeed) {
    FixedClock clock(1000);
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    CMasqueLanguage language(&survey, 17);
    const std::vector<int> drawn = NextDraws();
    // The core's seed: the two readings of the clock added; ((s + 1) % 10) + 1 more draws.
    EXPECT_EQ(drawn, DrawsAfter(2000, 1 + 2));
}

TEST(MasqueLanguage, SurveyOnlyForm) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    survey.CurrentLanguage = 0x40C;
    // The second argument is a question ID here, which the constructor turns into an index in
    // Questions. An ID that no question has, such as 999, gives -1 and no error.
    CMasqueLanguage language(&survey, 17);
    EXPECT_EQ(language.m_pQuestionnaire, &survey);
    EXPECT_EQ(language.m_pSaisie, nullptr);
    EXPECT_EQ(language.m_currentQuestion, IndexOf(survey, u"Q1"));
    EXPECT_EQ(language.m_position, 0);
    EXPECT_EQ(language.m_secondPosition, 0);
    // With no interview the locale comes from the language of the survey, and the random seed
    // reads as 0.
    EXPECT_EQ(language.GetLocaleId(), 0x40Cu);
    EXPECT_EQ(language.GetRandomSeed(), 0);
    EXPECT_FALSE(language.HasCurrentKel());
    CMasqueLanguage nobody(&survey, 999);
    EXPECT_EQ(nobody.m_currentQuestion, -1);
}

TEST(MasqueLanguage, InterviewForm) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    survey.CurrentLanguage = 0x40C;
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    // The interview and the survey are given different locales, so the check below shows that the
    // interview's own comes first.
    saisie.m_lcid = 0x407;
    const int age = RecordOf(saisie, u"AGE");
    // The second argument is a record index in this form, not a question ID. The question is found
    // through the record, and the offset of the random seed is the sum of both positions.
    CMasqueLanguage language(&saisie, age, 7, nullptr, nullptr);
    EXPECT_EQ(language.m_currentQuestion, IndexOf(survey, u"AGE"));
    EXPECT_EQ(language.GetLocaleId(), 0x407u);
    EXPECT_EQ(language.GetRandomSeed(), 1);
    EXPECT_EQ(language.GetRandomSeedOffset(), age + 7);
    // Outside the tree there is no current question.
    CMasqueLanguage past(&saisie, saisie.GetResponseCount(), 0, nullptr, nullptr);
    EXPECT_EQ(past.m_currentQuestion, -1);
    CMasqueLanguage before(&saisie, -1, 0, nullptr, nullptr);
    EXPECT_EQ(before.m_currentQuestion, -1);
    // The offset is the plain sum -1 + 0. A position outside the tree is not clamped.
    EXPECT_EQ(before.GetRandomSeedOffset(), -1);
}

TEST(MasqueLanguage, KelPackageOfTheElementsResource) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    // An element refers to its resource by index, so the order of the AddResource calls matters:
    // the image is 0, the package 1 and the empty package 2. Index 3 is then the first one past
    // the end.
    auto* image = new CMediaResource;
    image->Type = 1;
    survey.AddResource(image);
    auto* package = new CMediaResource;
    package->Type = CMediaResource::kPackageType;
    auto* kel = new CKelControl;
    package->SetPackage(kel);
    survey.AddResource(package);
    auto* empty = new CMediaResource;
    empty->Type = CMediaResource::kPackageType;
    survey.AddResource(empty);
    CMasqueSaisie saisie(&survey);
    const struct {
        const char* label;
        int resource;
        bool attached;
    } cases[] = {
        {"a package", 1, true},        {"an image", 0, false}, {"a package resource without package", 2, false},
        {"no resource", -1, false},    {"past the resources", 3, false},
    };
    for (const auto& c : cases) {
        CElement element;
        element.Resource = c.resource;
        CMasqueLanguage language(&saisie, 0, 0, nullptr, &element);
        // The language has to hold the very control that was put into the package, which is why
        // addresses are compared. An index out of range, a wrong type and an empty package all end
        // as null.
        EXPECT_EQ(language.m_pKelControl, c.attached ? kel : nullptr) << c.label;
        EXPECT_EQ(language.HasCurrentKel(), c.attached) << c.label;
        // A script that asks for the missing package must end in an error of its own and not reach
        // through the null pointer.
        const ScriptRun run = RunScript(language, u"CurrentKEL");
        EXPECT_EQ(run.error, c.attached ? 0 : SE_NoKelAttached) << c.label;
    }
}

TEST(MasqueLanguage, ExecuteEmptiesTheWriteBuffer) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    CMasqueSaisie saisie(&survey);
    CMasqueLanguage language(&saisie, 0, 0, nullptr, nullptr);
    // Text left in the buffer stands for the output of an earlier run. The script writes nothing
    // itself, so an empty buffer afterwards shows that Execute cleared it. A caller has to take
    // the output before the next run.
    language.m_writeBuffer = u"left from before";
    EXPECT_EQ(RunScript(language, u"1 + 1").value, "2");
    EXPECT_TRUE(language.m_writeBuffer.IsEmpty());
    CodeVector nothing;
    language.m_writeBuffer = u"x";
    // An empty code vector makes Execute fail, but the buffer is emptied all the same, so a failed
    // run cannot pass off old text as its own.
    EXPECT_FALSE(language.Execute(&nothing, nullptr, nullptr, nullptr));
    EXPECT_TRUE(language.m_writeBuffer.IsEmpty());
}

// A response array of two options of Q1, each object its own.
void MakeResponses(const CQuestion& q1, CToken* array) {
    CObArray objects;
    for (int i = 0; i < q1.Modalities.GetSize(); ++i) {
        // The const_cast is needed because the constructor takes a pointer to a question that is
        // not const. The response stores it as its Owner, which the clones are checked for later.
        auto* m = new CMasqueModality(*static_cast<const CModalite*>(q1.Modalities[i]), const_cast<CQuestion*>(&q1));
        // The index counts from 1. Only the second option is selected and ranked, so a clone that
        // mixed up the items or fell back to defaults would show.
        m->m_index = i + 1;
        m->m_isSelected = i == 1;
        m->m_rank = i == 1 ? 1 : 0;
        m->m_resourceUrl = u"url";
        objects.Add(m);
    }
    array->SetObjectArray(objects);
}

TEST(MasqueLanguage, AssignValueClonesResponsesAndLeavesQuestionsAlone) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey));
    const CQuestion& q1 = *survey.Questions[size_t(IndexOf(survey, u"Q1"))];
    CMasqueLanguage language(&survey, 17);

    CToken source;
    MakeResponses(q1, &source);
    CToken target;
    language.AssignValue(&target, &source);
    // Type, depth and count are asserted before the loop, which would otherwise use at(i) on items
    // that are not there.
    ASSERT_EQ(target.m_type, VT_Response);
    ASSERT_EQ(target.m_arrayDepth, 1);
    ASSERT_EQ(target.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The cast fails if the clone was cut down to its base class, which would lose the index,
        // selection, rank and address checked below.
        auto* copy = dynamic_cast<CMasqueModality*>(target.m_items.at(i)->m_object);
        auto* original = dynamic_cast<CMasqueModality*>(source.m_items.at(i)->m_object);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, original);
        // The clone is deep for the response but not for its question: Owner still points at the
        // question in the survey, which must outlive the clone.
        EXPECT_EQ(copy->Owner, &q1);
        EXPECT_EQ(copy->ID, original->ID);
        EXPECT_EQ(copy->EC, original->EC);
        EXPECT_EQ(copy->Factor, original->Factor);
        EXPECT_EQ(copy->m_index, i + 1);
        EXPECT_EQ(copy->m_isSelected, i == 1);
        EXPECT_EQ(copy->m_rank, i == 1 ? 1 : 0);
        EXPECT_EQ(U8(copy->m_resourceUrl), "url");
        // Writing to the copy and reading the original shows that they share no storage, beyond
        // their having different addresses.
        copy->m_index = 99; // the source keeps its own
        EXPECT_EQ(original->m_index, i + 1);
    }

    // Assigning a question is a silent no-op: the target keeps its type and its 8 and does not
    // take the 4.
    CToken question;
    question.m_type = VT_Question;
    question.m_number = 4;
    CToken kept;
    kept.m_type = VT_Number;
    kept.m_number = 8;
    language.AssignValue(&kept, &question);
    EXPECT_EQ(kept.m_type, VT_Number);
    EXPECT_EQ(kept.m_number, 8);

    CToken text;
    // The same target now takes a string, so values of ordinary types do replace both type and
    // content.
    text.SetString(u"abc");
    language.AssignValue(&kept, &text);
    EXPECT_EQ(Describe(kept), "'abc'");
}

TEST(MasqueLanguage, CloneModality) {
    // Only a CMasqueModality is cloned. Null and a plain CModalite both give null, so a caller has
    // to check the result before using it.
    EXPECT_EQ(CMasqueLanguage::CloneModality(nullptr), nullptr);
    CModalite plain;
    EXPECT_EQ(CMasqueLanguage::CloneModality(&plain), nullptr);
    CQuestion owner;
    CMasqueModality response(plain, &owner);
    response.m_order = 3;
    // The caller owns the clone, and the unique_ptr frees it.
    std::unique_ptr<CObject> clone(CMasqueLanguage::CloneModality(&response));
    // The C++ type has to be asked here. The class record is the one of CModalite for both, so a
    // check through GetRuntimeClass could not tell a response from a plain option.
    auto* copy = dynamic_cast<CMasqueModality*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Owner, &owner);
    EXPECT_EQ(copy->m_order, 3);
    // It answers as the option class: it has no class record of its own.
    EXPECT_EQ(copy->GetRuntimeClass(), plain.GetRuntimeClass());
}

} // namespace
