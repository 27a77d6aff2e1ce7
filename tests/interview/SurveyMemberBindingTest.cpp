// Compile-time binding of survey members: receivers, static types, the
// arguments of the question methods, the default members and the errors
// with their positions.
#include <gtest/gtest.h>

#include <string>

#include "interview/CMasqueLanguage.h"
#include "interview/SurveyKeywords.h"
#include "kel/CKelControl.h"
#include "language/CompiledCode.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/U8.h"

namespace {

// Keeps the outcome of one compile: the three error numbers and the code tokens, which it owns.
// The helpers take it by pointer or reference, so a single destructor releases the tokens. A token
// returned by Named is valid only as long as the Compiled it came from.
struct Compiled {
    int error = 0, start = 0, length = 0;
    CodeVector code;
    // CodeVector holds plain pointers, so the tokens have to be released here; what Named handed
    // out dangles from then on.
    ~Compiled() { DeleteTokens(&code); }
    // The first code token written as the name (the member itself).
    const CToken* Named(const char16_t* name) const {
        // Code order decides when a name occurs twice: the first match wins. Letter case is
        // ignored. The checks on kind and m_index pass over tokens that merely spell the same,
        // such as a text or a variable. Without a match the result is null, which StaticText turns
        // into "missing".
        for (const CToken* t : code)
            if (t->m_sourceText.CompareNoCase(name) == 0 && t->m_index >= 0 &&
                (t->m_kind == TK_Property || t->m_kind == TK_Method))
                return t;
        return nullptr;
    }
};

// Compiles the script with the given language and leaves tokens and error data in out. On success
// the error is set to 0 whatever the compile left there, because ErrorText takes 0 to mean "ok".
// The start and length are not reset, so they count only when the error is not 0.
void CompileIn(CMasqueLanguage& language, const CString& script, Compiled* out) {
    if (language.CompileScript(script, &out->code, &out->error, &out->start, &out->length, 1)) out->error = 0;
}

// Writes a token's static type as name/depth so that one string comparison covers both: an array
// of texts gives "String/1", a single number "Number/0". A null token gives "missing", which makes
// an absent member a readable mismatch instead of a crash.
std::string StaticText(const CToken* t) {
    if (!t) return "missing";
    // Indexed by m_staticType, so the order has to follow the VT_ constants, with "None" at
    // VT_None. A type inserted among the constants without a name here would shift the later
    // names.
    const char* names[] = {"Number", "String", "Date", "Question", "Response", "Browser", "Kel", "KelContent",
                           "KelProperty", "Unknown", "None"};
    const int type = t->m_staticType;
    // The range check comes before the lookup; a type below 0 or above VT_None gives "?" and does
    // not read outside the array.
    std::string text = type >= 0 && type <= VT_None ? names[type] : "?";
    return text + "/" + std::to_string(t->m_staticDepth);
}

// Writes an error as code@start+length, with the start counted from 1. For RATE.Value, "153@6+5"
// means error 153 at the sixth character, five characters long, which is the word Value after
// "RATE.".
std::string ErrorText(const Compiled& c) {
    if (c.error == 0) return "ok";
    return std::to_string(c.error) + "@" + std::to_string(c.start) + "+" + std::to_string(c.length);
}

// One script and what its compile must give. A row that expects an error leaves member and type
// null, since there is no token to look at; a row that expects "ok" names the member whose static
// type is compared.
struct Case {
    const char* label;
    int currentId; // the question whose scripts are compiled (0: none)
    const char16_t* script;
    const char* error;  // "ok" or code@start+length
    const char16_t* member;
    const char* type;   // static type/depth of the member token
};

// Compiles each row in turn against the same survey and compares the error text first, then the
// member's type. The checks are EXPECT, so a failing row does not hide the rows after it; the
// label tells which row it was.
void RunCases(CQuestionnaire& survey, const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        // The current question is fixed in the constructor, so each row needs its own language
        // object. It is declared before the Compiled, which means the tokens are released while
        // the language still exists.
        CMasqueLanguage language(&survey, c.currentId);
        Compiled compiled;
        CompileIn(language, c.script, &compiled);
        EXPECT_EQ(ErrorText(compiled), c.error) << c.label;
        // The type is compared only after a clean compile and for a row that names a member. This
        // also keeps the null type of the error rows out of the string comparison.
        if (compiled.error == 0 && c.member) {
            EXPECT_EQ(StaticText(compiled.Named(c.member)), c.type) << c.label;
        }
    }
}

class SurveyMemberBinding : public ::testing::Test {
protected:
    // The assertion matters here: a fatal failure in SetUp keeps the test body from running, so no
    // script is compiled against a survey that was not read.
    void SetUp() override { ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey)); }
    CQuestionnaire survey;
};

TEST_F(SurveyMemberBinding, QuestionMembers) {
    // The current id decides what a loop's question may give. RATE.Value compiles at 31, inside
    // its loop, but gets 153 at 17 and 34, where no single iteration is meant. RATE.AllValues
    // compiles at 17 because it gathers the iterations, hence depth 1. The other errors also point
    // at the member: 151 for a member that needs a loop, 152 for responses the question does not
    // have, 149 for a missing parent loop and 136 for a member unknown to the receiver.
    const Case cases[] = {
        {"Value of a closed single", 17, u"Q1.Value", "ok", u"Value", "Number/0"},
        {"Value of a closed multiple", 17, u"MULTI.Value", "ok", u"Value", "Number/1"},
        {"Value of an open array", 17, u"TAGS.Value", "ok", u"Value", "String/1"},
        {"Value of a date", 17, u"WHEN.Value", "ok", u"Value", "Date/0"},
        {"Value of a loop", 17, u"BRANDS.Value", "ok", u"Value", "Number/0"},
        {"Value inside the same loop", 31, u"RATE.Value", "ok", u"Value", "Number/0"},
        {"Value of a multiple inside its loop", 31, u"LIKES.Value", "ok", u"Value", "Number/1"},
        {"Value from outside the loop", 17, u"RATE.Value", "153@6+5", nullptr, nullptr},
        {"Value from another loop", 34, u"RATE.Value", "153@6+5", nullptr, nullptr},
        {"AllValues in a loop", 17, u"RATE.AllValues", "ok", u"AllValues", "Number/1"},
        {"AllValues of an open question in a loop", 17, u"HOW.AllValues", "ok", u"AllValues", "String/1"},
        {"AllValues outside loops", 17, u"AGE.AllValues", "151@5+9", nullptr, nullptr},
        {"Responses", 19, u"Q1.Responses.Count", "ok", u"Responses", "Response/1"},
        {"AvailableResponses of a loop", 19, u"BRANDS.AvailableResponses.Count", "ok", u"AvailableResponses",
         "Response/1"},
        {"Answers", 19, u"MULTI.Answers.Count", "ok", u"Answers", "Response/1"},
        {"Responses of an open question", 17, u"WHY.Responses", "152@5+9", nullptr, nullptr},
        {"Answers of a numeric question", 17, u"AGE.Answers", "152@5+7", nullptr, nullptr},
        {"AvailableResponses of a counter loop", 17, u"TIMES.AvailableResponses", "152@7+18", nullptr, nullptr},
        {"Responses of CURRENTQUESTION at an open question", 20, u"CURRENTQUESTION.Responses.Count", "ok",
         u"Responses", "Response/1"},
        {"Answers of CURRENTQUESTION without one", 0, u"CURRENTQUESTION.Answers.Count", "ok", u"Answers",
         "Response/1"},
        {"Value of CURRENTQUESTION without one", 0, u"CURRENTQUESTION.Value", "136@17+5", nullptr, nullptr},
        {"ParentLoop", 31, u"RATE.ParentLoop.Shortcut", "ok", u"ParentLoop", "Question/0"},
        {"ParentLoop outside loops", 17, u"AGE.ParentLoop", "149@5+10", nullptr, nullptr},
        {"CurrentIteration of a loop", 17, u"BRANDS.CurrentIteration.Caption", "ok", u"CurrentIteration",
         "Response/0"},
        {"IsLastIteration of a counter loop", 17, u"TIMES.IsLastIteration", "ok", u"IsLastIteration", "Number/0"},
        {"CurrentIteration of a question", 17, u"Q1.CurrentIteration", "151@4+16", nullptr, nullptr},
        {"IsLastIteration of a question in a loop", 31, u"RATE.IsLastIteration", "151@6+15", nullptr, nullptr},
        {"a member the question lacks", 17, u"Q1.Caption", "136@4+7", nullptr, nullptr},
        {"HasDK through its mask", 17, u"Q1.HasDK", "ok", u"HasDK", "Number/0"},
    };
    RunCases(survey, cases, std::size(cases));
}

TEST_F(SurveyMemberBinding, ResponseAndKelPropertyMembers) {
    // A member read from an array of responses takes over the array's depth: Responses has depth
    // 1, so its Caption is "String/1", while the Caption of the single CurrentIteration is
    // "String/0". IsSelected compiles on a single response but is refused on an array, with 136 at
    // the member.
    const Case cases[] = {
        {"Caption of an array", 17, u"Q1.Responses.Caption", "ok", u"Caption", "String/1"},
        {"EntryCode of an array", 17, u"Q1.Responses.EntryCode", "ok", u"EntryCode", "Number/1"},
        {"EntryCodeStr of an array", 17, u"Q1.Answers.EntryCodeStr", "ok", u"EntryCodeStr", "String/1"},
        {"ResourceURL of an array", 17, u"Q1.Responses.ResourceURL", "ok", u"ResourceURL", "String/1"},
        {"Index of a single response", 17, u"BRANDS.CurrentIteration.Index", "ok", u"Index", "Number/0"},
        {"Caption of a single response", 17, u"BRANDS.CurrentIteration.Caption", "ok", u"Caption", "String/0"},
        {"a handler member of a single response", 17, u"BRANDS.CurrentIteration.IsSelected", "ok", u"IsSelected",
         "Number/0"},
        {"a handler member of a response array", 17, u"Q1.Responses.IsSelected", "136@14+10", nullptr, nullptr},
        {"Value of a response", 17, u"BRANDS.CurrentIteration.Value", "136@25+5", nullptr, nullptr},
        {"a question member of a response", 17, u"Q1.Responses.Answers", "136@14+7", nullptr, nullptr},
    };
    RunCases(survey, cases, std::size(cases));

    // These two scripts bypass RunCases because the language needs a control before it compiles
    // them. The control is declared first, so it outlives the language that holds its address.
    CKelControl kel;
    CMasqueLanguage language(&survey, 17);
    language.m_pKelControl = &kel;
    Compiled value;
    CompileIn(language, u"CurrentKEL.GetProperty(\"size\").Value", &value);
    EXPECT_EQ(ErrorText(value), "ok");
    EXPECT_EQ(StaticText(value.Named(u"Value")), "String/0");
    // The second script gets a Compiled of its own, as the first still owns the tokens checked
    // above. Caption exists on responses but not on a KEL property, so the compile stops at
    // character 32, just after the dot.
    Compiled caption;
    CompileIn(language, u"CurrentKEL.GetProperty(\"size\").Caption", &caption);
    EXPECT_EQ(ErrorText(caption), "136@32+7");
}

TEST_F(SurveyMemberBinding, CodeMethods) {
    // The result's depth follows the argument: 5 gives "Number/0", {5;9} gives "Number/1", and
    // RATE.AllValues counts as an array too. A question given as argument stands for its value, so
    // RATE from outside its loop fails with 153 at the argument. The position shows what was
    // refused: 21 is the argument, 4 the method when the argument is missing, and 20 the opening
    // parenthesis when there is one argument too many.
    const Case cases[] = {
        {"EntryCodetoIndex of a number", 17, u"Q1.EntryCodetoIndex(5)", "ok", u"EntryCodetoIndex", "Number/0"},
        {"EntryCodetoIndex of a text", 17, u"Q1.EntryCodetoIndex(\"7\")", "ok", u"EntryCodetoIndex", "Number/0"},
        {"EntryCodetoIndex of an array", 17, u"Q1.EntryCodetoIndex({5;9})", "ok", u"EntryCodetoIndex", "Number/1"},
        {"EntryCodetoIndex of a question's value", 17, u"Q1.EntryCodetoIndex(AGE)", "ok", u"EntryCodetoIndex",
         "Number/0"},
        {"EntryCodetoIndex of a date", 17, u"Q1.EntryCodetoIndex(#01/02/2020#)", "110@21+12", nullptr, nullptr},
        {"EntryCodetoIndex without argument", 17, u"Q1.EntryCodetoIndex()", "109@4+16", nullptr, nullptr},
        {"EntryCodetoIndex of a value from outside its loop", 17, u"Q1.EntryCodetoIndex(RATE)", "153@21+4",
         nullptr, nullptr},
        {"EntryCodetoIndex with two arguments", 17, u"Q1.EntryCodetoIndex(1, 2)", "104@20+1", nullptr, nullptr},
        {"IndexToEntryCode of a number", 17, u"Q1.IndexToEntryCode(2)", "ok", u"IndexToEntryCode", "Number/0"},
        {"IndexToEntryCode of a text", 17, u"Q1.IndexToEntryCode(\"2\")", "110@21+3", nullptr, nullptr},
        {"IndexToEntryCodeStr of an array", 17, u"Q1.IndexToEntryCodeStr({1;2})", "ok", u"IndexToEntryCodeStr",
         "String/1"},
        {"IndexToEntryCodeStr of a nested array", 17, u"Q1.IndexToEntryCodeStr(RATE.AllValues)", "ok",
         u"IndexToEntryCodeStr", "String/1"},
        {"a code method on a response", 17, u"BRANDS.CurrentIteration.EntryCodetoIndex(1)", "136@25+16", nullptr,
         nullptr},
        {"a code method without a question", 0, u"CURRENTQUESTION.IndexToEntryCode(1)", "136@17+16", nullptr,
         nullptr},
    };
    RunCases(survey, cases, std::size(cases));
}

// The member that stands for an object is the last property of the code.
TEST_F(SurveyMemberBinding, DefaultMembers) {
    // The expected text joins the member's name, its place and its type. The implied member has no
    // text of its own in the script, so its token carries the place of the object: in "Q1 + 1" the
    // Value token sits at 1+2, on Q1. In the pushed object, the first line with its line break
    // takes 15 characters and "arr.Push(" nine more, which puts AGE at 25.
    const struct {
        const char* label;
        const char16_t* script;
        const char* error;
        const char* member; // name:static type of the last property token
    } cases[] = {
        {"a question in arithmetic", u"Q1 + 1", "ok", "Value@1+2:Number/0"},
        {"a question alone", u"MULTI", "ok", "Value@1+5:Number/1"},
        {"a response in arithmetic", u"BRANDS.CurrentIteration * 2", "ok", "Index@8+16:Number/0"},
        {"a response array alone", u"Q1.Responses", "ok", "Index@4+9:Number/1"},
        {"the browser alone", u"Browser", "ok", "Name@1+7:String/0"},
        {"the browser in a sum", u"\"b:\" + Browser", "ok", "Name@8+7:String/0"},
        {"an object pushed", u"DIM arr = {1}\r\narr.Push(AGE)\r\narr", "ok", "Value@25+3:Number/0"},
        {"a question from outside its loop", u"RATE + 1", "153@1+4", ""},
    };
    // The table is built before it is fetched, because the pointer is dereferenced at once.
    CMasqueLanguage::BuildKeywordTable();
    const KeywordTable& table = *CMasqueLanguage::GetSurveyKeywordTable();
    for (const auto& c : cases) {
        CMasqueLanguage language(&survey, 17);
        Compiled compiled;
        CompileIn(language, c.script, &compiled);
        EXPECT_EQ(ErrorText(compiled), c.error) << c.label;
        // A refused script has no default member to check and its row leaves the text empty; going
        // on would run into the assertion below.
        if (compiled.error != 0) continue;
        // Each property token replaces the one before, so the last one stays. For
        // "BRANDS.CurrentIteration * 2" the loop passes CurrentIteration and ends on the implied
        // Index.
        const CToken* last = nullptr;
        for (const CToken* t : compiled.code)
            if (t->m_kind == TK_Property) last = t;
        // Ends the whole test, since the lines below read through the pointer.
        ASSERT_NE(last, nullptr) << c.label;
        // The name is found by comparing m_value with the keyword table's entry for each of the
        // three possible default members, not by the token's text. It stays "?" when none of them
        // matches, which shows up in the comparison.
        std::string name = "?";
        for (const char16_t* candidate : {u"Value", u"Index", u"Name"})
            if (table.at(CString(candidate)).m_value == last->m_value) name = U8(candidate);
        EXPECT_EQ(name + "@" + std::to_string(last->m_start) + "+" + std::to_string(last->m_length) + ":" +
                      StaticText(last),
                  c.member)
            << c.label;
    }
}

class IterationBinding : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ReadNestedSurvey(survey)); }
    CQuestionnaire survey;
};

// The operands after the receiver, one per enclosing loop innermost first:
// the literal given for it, or "-".
std::string LoopOperands(const Compiled& c, const CToken* method) {
    std::string text;
    for (int k = 1; k < method->m_operands.GetSize(); ++k) {
        const int at = OperandAt(method, k);
        if (!text.empty()) text += ",";
        // A negative position marks a loop that was given no value. For an expression the operand
        // is the token that yields the result, so 1 + 1 shows as "+" and not as its numbers.
        text += at < 0 ? "-" : U8(c.code[size_t(at)]->m_sourceText);
    }
    return text;
}

TEST_F(IterationBinding, ArgumentsGoToTheirLoops) {
    // Scripts give unnamed values outer loop first, while the operands are stored innermost first,
    // so (1, 2) becomes "2,1". Unnamed values belong to the innermost loops, as many as there are
    // values: a single one goes to INNER even when OUTER is named beside it. Named values go to
    // their loop in whatever order they are written.
    const struct {
        const char* label;
        const char16_t* script;
        const char* operands; // INNER, OUTER
    } cases[] = {
        {"two unnamed: outer first", u"N.Iteration(1, 2)", "2,1"},
        {"one unnamed: the innermost", u"N.Iteration(2)", "2,-"},
        {"named outer", u"N.Iteration(OUTER:2)", "-,2"},
        {"named inner", u"N.Iteration(INNER:2)", "2,-"},
        {"named then unnamed", u"N.Iteration(OUTER:1, 2)", "2,1"},
        {"both named out of order", u"N.Iteration(INNER:3, OUTER:4)", "3,4"},
        {"an expression", u"N.Iteration(1 + 1)", "+,-"},
    };
    for (const auto& c : cases) {
        CMasqueLanguage language(&survey, 53);
        Compiled compiled;
        CompileIn(language, c.script, &compiled);
        ASSERT_EQ(ErrorText(compiled), "ok") << c.label;
        const CToken* method = compiled.Named(u"Iteration");
        ASSERT_NE(method, nullptr) << c.label;
        EXPECT_EQ(StaticText(method), "Question/0") << c.label;
        // Iteration yields the question it is called on, merely at another place, so the token
        // must still refer to N.
        EXPECT_EQ(method->m_refIndex, IndexOf(survey, u"N")) << c.label;
        EXPECT_EQ(LoopOperands(compiled, method), c.operands) << c.label;
    }
}

TEST_F(IterationBinding, Refusals) {
    // Choosing an iteration makes N.Iteration(1, 2).Value legal at 53, where N.Value alone gets
    // 153. In (INNER:1, 2) the unnamed 2 goes to the innermost loop, which already has a value,
    // hence 150; it does not move on to OUTER. A wrong loop name is reported at the name,
    // character 13, and a colon with nothing after it at the colon, 18. Errors about the values or
    // their number are reported at the method, 3+9.
    const Case cases[] = {
        {"a value through an iteration from outside the loop", 53, u"N.Iteration(1, 2).Value", "ok", u"Value",
         "Number/0"},
        {"the value itself from outside", 53, u"N.Value", "153@3+5", nullptr, nullptr},
        {"the same loop twice", 53, u"N.Iteration(INNER:1, INNER:2)", "150@3+9", nullptr, nullptr},
        {"a named loop and an unnamed value for it", 53, u"N.Iteration(INNER:1, 2)", "150@3+9", nullptr, nullptr},
        {"a loop that does not enclose", 53, u"N.Iteration(OTHER:1)", "148@13+5", nullptr, nullptr},
        {"a question that is no loop", 53, u"N.Iteration(SOLO:1)", "148@13+4", nullptr, nullptr},
        {"a number as the name", 53, u"N.Iteration(1:2)", "148@13+1", nullptr, nullptr},
        {"nothing after the colon", 53, u"N.Iteration(OUTER:)", "124@18+1", nullptr, nullptr},
        {"more values than loops", 53, u"N.Iteration(1, 2, 3)", "132@3+9", nullptr, nullptr},
        {"a text value", 53, u"N.Iteration(\"a\")", "110@3+9", nullptr, nullptr},
        {"an array value", 53, u"N.Iteration({1;2})", "110@3+9", nullptr, nullptr},
        {"no argument", 53, u"N.Iteration()", "109@3+9", nullptr, nullptr},
        {"a question in no loop", 53, u"SOLO.Iteration(1)", "149@6+9", nullptr, nullptr},
        {"a loop in no loop", 53, u"OUTER.Iteration(1)", "149@7+9", nullptr, nullptr},
        {"the loop of a question in one loop", 53, u"M.Iteration(1)", "ok", u"Iteration", "Question/0"},
    };
    RunCases(survey, cases, std::size(cases));
}

} // namespace
