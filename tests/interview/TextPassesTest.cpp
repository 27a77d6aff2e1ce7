// Text passes: templates with Write and WriteEncoded, inline expressions,
// their errors as the host hears them, the red error block, the depth guard,
// the budget of one expansion and the insertion hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueLanguageContext.h"
#include "interview/CMasqueSaisie.h"
#include "interview/InterviewLayer.h"
#include "interview/SurveyKeywords.h"
#include "interview/TextInsertionHook.h"
#include "kel/CKelControl.h"
#include "language/CompiledCode.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/interview/TextTestSupport.h"
#include "tests/support/U8.h"

namespace {

// label is shown only when a row fails; text is UTF-16 as the passes take it, while expanded is
// UTF-8, because Expand converts its result.
struct PassCase {
    const char* label;
    const char16_t* text;
    const char* expanded;
};

// One fixture serves the whole table, so the answer 41 to AGE is there for each row and a row must
// not rely on a fresh interview. EXPECT rather than ASSERT lets the rows after a failing one still
// run.
void ExpectExpansions(const PassCase* cases, size_t count) {
    TextFixture f;
    Answer(*f.saisie, u"AGE", 0, u"41");
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(f.Expand(cases[i].text), cases[i].expanded) << cases[i].label;
}

// The blocks of a text and the stretches between them become one script, so X declared in one
// block is known in the next, and 3*2 gives 6. Text before the first opening mark and after the
// last closing mark stays outside the script. One unclosed block leaves the whole text as it was,
// earlier complete blocks included. In "a{%}b" the two marks would have to share the percent sign,
// so no block is found.
const PassCase kTemplateCases[] = {
    {"encoded write", u"a{%=1+1%}b", "a2b"},
    {"plain write keeps a tag", u"{%:=\"<b>x</b>\"%}", "<b>x</b>"},
    {"encoded write encodes it", u"{%=\"<b>&</b>\"%}", "&lt;b&gt;&amp;&lt;/b&gt;"},
    {"literal stretches are written in place", u"x{% Write(1) %} y {% Write(2) %}z", "x1 y 2z"},
    {"a quote in a stretch", u"{%=1%}say \"hi\"{%=2%}", "1say \"hi\"2"},
    {"a stretch ending in a backslash", u"{%=1%}ab\\{%=2%}", "1ab\\2"},
    {"a stretch of one backslash", u"{%=1%}\\{%=2%}", "1\\2"},
    {"a backslash before a quote", u"{%=1%}a\\\"b{%=2%}", "1a\\\"b2"},
    {"a quote and a final backslash", u"{%=1%}\"\\{%=2%}", "1\"\\2"},
    {"line ends in a stretch", u"{%=1%}\r\n<p>\n{%=2%}", "1\r\n<p>\n2"},
    {"markers and marks in a stretch stay for later", u"{%=1%}!!!!{%=2%}", "1!!!!2"},
    {"one script over all blocks", u"<p>{% DIM X = 3 %}{%=X*2%}</p>", "<p>6</p>"},
    {"a code block writes nothing by itself", u"a{%1%}b", "ab"},
    {"a code block of one character closes on its own mark", u"{%1%}x", "x"},
    {"Write without parentheses", u"{% Write 5 %}", "5"},
    {"an answer read by the script", u"{%=??AGE?? + 1%}", "42"},
    {"no template", u"plain {text}", "plain {text}"},
    {"a block never closed", u"a {% Write(1)", "a {% Write(1)"},
    {"a later block never closed", u"{%=1%} b {%=2", "{%=1%} b {%=2"},
    {"a closing mark inside the opening one", u"a{%}b", "a{%}b"},
    {"a stray closing mark in a stretch", u"{%=1%} %} {%=2%}", "1 %} 2"},
};

TEST(TextPasses, Templates) { ExpectExpansions(kTemplateCases, std::size(kTemplateCases)); }

// Marks pair up from left to right and none is used twice. In "!!1!!!!" the pair around 1 closes
// first, which leaves "!!" without a partner in the text. An empty pair is used up as a pair but
// kept, so in "!!!!x!!4!!" the 4 is still matched correctly.
const PassCase kInlineCases[] = {
    {"two expressions", u"!!1+2!! and !!3!!", "3 and 3"},
    {"an empty expression stays", u"a!!!!b", "a!!!!b"},
    {"an empty expression then one", u"!!!!x!!4!!", "!!!!x4"},
    {"a lone mark after a pair", u"!!1!!!!", "1!!"},
    {"no closing mark", u"!!1+2", "!!1+2"},
    {"three marks", u"!!!", "!!!"},
    {"texts", u"!!\"x\" + \"y\"!!", "xy"},
    {"numbers with a point", u"!!1/4!!", "0.25"},
    {"an answer", u"!!??AGE?? * 2!!", "82"},
    {"an expression ending in a script's value", u"!!DIM X = 2\nX + 1!!", "3"},
};

TEST(TextPasses, InlineExpressions) { ExpectExpansions(kInlineCases, std::size(kInlineCases)); }

// Marks are read wherever they stand: what a template or an expression gives
// goes on through the later passes, an answer a script writes included.
TEST(TextPasses, MarksAnywhereInTheTextAreRead) {
    TextFixture f;
    Answer(*f.saisie, u"WHY", 0, u"seed ??SEED??");
    EXPECT_EQ(f.Expand(u"!!\"??ITE\" + \"MNO??\"!!"), "7");
    // Here the template writes the inline marks themselves: the text becomes "!!1+1!!" and the
    // next pass makes 2 of it.
    EXPECT_EQ(f.Expand(u"{%=\"!!\"%}1+1{%=\"!!\"%}"), "2");
    EXPECT_EQ(f.Expand(u"{%:=??WHY??%} / ??WHY??"), "seed 1 / seed ??SEED??");
    EXPECT_EQ(f.Expand(u"<script>if (a !!= b && c !!= d) x = y ?? z ?? w;</script>"),
              "<script>if (a = d) x = y  w;</script>");
}

// Questions and responses are written through slot 28: their JSON description.
TEST(TextPasses, WriteGivesQuestionsAndResponsesAsJson) {
    TextFixture f;
    const std::string question = f.Expand(u"{%:=Q1%}", f.Record(u"Q1"));
    // rfind with position 0 can match only at the start, so this is a prefix test; the text is
    // printed on failure because the rest of the JSON is not compared.
    EXPECT_EQ(question.rfind("{\"shortcut\":\"Q1\",", 0), 0u) << question;
    // This block uses the encoding form, so the quotes of the JSON arrive as &quot;, unlike the
    // plain form used for the question above.
    const std::string responses = f.Expand(u"{%=Q1.Responses%}", f.Record(u"Q1"));
    EXPECT_EQ(responses.rfind("[{&quot;index&quot;:1,", 0), 0u) << responses;
    EXPECT_NE(responses.find("&quot;caption&quot;:&quot;Maybe&quot;"), std::string::npos);
}

TEST(TextPasses, WriteUsesTheInterviewLocaleAndInlineValuesThePoint) {
    TextFixture f;
    // This locale has a decimal comma. Write follows it and gives 1,5, while the inline value
    // keeps the point whatever the locale is.
    f.saisie->m_lcid = 0x40C;
    EXPECT_EQ(f.Expand(u"{%=1.5%} !!1.5!!"), "1,5 1.5");
}

// The red block of package P by A with the code.
std::string RedBlock(int code) {
    // P and A are the name and author that TextFixture gives its package, so a change there must
    // be made here too. The line ends are part of the expected text: \r\n throughout, compared
    // character by character.
    return "<div style=\"color:red;display:block;font-weight:bold\">Error in KEL P\r\nThe TazmoScript produced the "
           "following error code:" +
           std::to_string(code) + "\r\nPlease fix the KEL or contact the KEL creator\r\nA\r\n</div>";
}

// The text with each '#' replaced by the red block of the code.
std::string WithBlock(const char* text, int code) {
    std::string out;
    // '#' is reserved as the placeholder, so no expected text may hold a literal one. "a#b" with
    // code 132 becomes "a", the block for 132, then "b".
    for (const char* c = text; *c; ++c) out += *c == '#' ? RedBlock(code) : std::string(1, *c);
    return out;
}

// A failing template or expression as the host hears it: WM_SCRIPT_ERROR for
// a compile error, WM_SCRIPT_RUN_FAILED for a run failure.
struct ErrorCase {
    const char* label;
    const char16_t* text;
    // host decides whether messages are received at all. withElement decides whether the package
    // element is passed to the expansion; the red block appears only when both are true.
    bool host, withElement;
    const char* expanded; // '#' for the red block of the code
    // With 0 the test checks the expanded text and that nothing was received; script, start and
    // length are then not compared.
    UINT message;         // 0: none
    const char* script;
    // start counts from 1 within the script, not within the text that was expanded. start and
    // length are compared for WM_SCRIPT_ERROR only, code for both messages.
    int code, start, length;
};

// In " 1 + " after a stretch, the two lines before it take 17 and 12 characters, so the plus sign
// is character 33 of the joined script. A failing template is replaced as a whole, from its first
// opening to its last closing mark, stretches included. A failing inline expression leaves nothing
// and never a red block, even with host and element.
const ErrorCase kErrorCases[] = {
    {"Write without argument", u"a{% Write() %}b", true, true, "a#b", WM_SCRIPT_ERROR, " Write() \r\n", 132, 2, 5},
    {"without host the template disappears", u"a{% Write() %}b", false, true, "ab", 0, "", 132, 0, 0},
    {"without a package element no block", u"a{% Write() %}b", true, false, "ab", WM_SCRIPT_ERROR, " Write() \r\n",
     132, 2, 5},
    {"Write with two arguments", u"{%Write(1, 2)%}", true, true, "#", WM_SCRIPT_ERROR, "Write(1, 2)\r\n", 132, 1, 5},
    {"WriteEncoded without argument", u"{%=%}", true, true, "#", WM_SCRIPT_ERROR, "WriteEncoded()\r\n", 132, 1, 12},
    {"a syntax error after a stretch", u"{%=1%}x{% 1 + %}", true, true, "#", WM_SCRIPT_ERROR,
     "WriteEncoded(1)\r\nWrite(\"x\")\r\n 1 + \r\n", 109, 33, 1},
    {"an empty template fails to run with code 0", u"a{%%}b", true, true, "a#b", WM_SCRIPT_RUN_FAILED, "\r\n", 0, 0,
     0},
    {"an expression that does not compile", u"x!!1 +!!y", true, true, "xy", WM_SCRIPT_ERROR, "1 +", 109, 3, 1},
    {"a declaration is not one value", u"!!DIM X = 1!!", true, true, "", WM_SCRIPT_ERROR, "DIM X = 1", 104, 1, 9},
    {"two values are not one", u"!!1, 2!!", true, true, "", WM_SCRIPT_ERROR, "1, 2", 104, 1, 4},
    {"Write is no value", u"!!Write(5)!!", true, true, "", WM_SCRIPT_ERROR, "Write(5)", 104, 1, 8},
    {"without host nothing is heard", u"x!!1 +!!y", false, true, "xy", 0, "", 0, 0, 0},
};

TEST(TextPasses, ErrorsReachTheHost) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.label);
        // A new fixture for each row keeps the messages of one row out of the count of the next.
        TextFixture f;
        if (c.host) f.WithHost();
        EXPECT_EQ(f.Expand(c.text, -1, c.withElement), WithBlock(c.expanded, c.code));
        if (!c.message) {
            EXPECT_TRUE(f.host.received.empty());
            continue;
        }
        // ASSERT is needed because the first message is read right after; when it fails, the
        // remaining rows are not run.
        ASSERT_EQ(f.host.received.size(), 1u);
        const ReceivedMessage& r = f.host.received[0];
        ASSERT_EQ(r.message, c.message);
        if (c.message == WM_SCRIPT_ERROR) {
            ASSERT_NE(r.error, nullptr);
            EXPECT_EQ(U8(r.error->Script), c.script);
            EXPECT_EQ(r.error->Code, c.code);
            EXPECT_EQ(r.error->Start, c.start);
            EXPECT_EQ(r.error->Length, c.length);
        } else {
            // A run failure carries its data differently from a compile error: the script is in
            // second, the code in wParam, and there is no position to compare.
            EXPECT_EQ(U8(r.second), c.script);
            EXPECT_EQ(static_cast<intptr_t>(r.wParam), c.code);
        }
    }
}

TEST(TextPasses, LaterExpressionsAreReportedFirst) {
    TextFixture f;
    f.WithHost();
    // Both expressions fail and leave nothing, so just the space between them remains. The host
    // hears of "2 *" before "1 +", which shows that the pairs are evaluated from the last to the
    // first.
    EXPECT_EQ(f.Expand(u"!!1 +!! !!2 *!!"), " ");
    const auto errors = f.host.Of(WM_SCRIPT_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(U8(errors[0]->error->Script), "2 *");
    EXPECT_EQ(U8(errors[1]->error->Script), "1 +");
}

// Slot 5 binds the statement to its one argument once; the compiler appends it.
TEST(TextPasses, WriteIsBoundOnceToItsArgument) {
    TextFixture f;
    CMasqueLanguageContext context;
    CMasqueLanguage language(f.saisie.get(), -1, -1, &context, nullptr);
    CompiledCode code;
    int error = 0, start = 0, length = 0;
    ASSERT_TRUE(language.CompileScript(u"Write(\"a\" + \"b\")", &code.Code(), &error, &start, &length, 1));
    // Four tokens: the two texts, their sum and Write, which comes last at index 3. An operand is
    // an index into this list, so the 2 expected below is the sum, not one of the texts.
    ASSERT_EQ(code.Code().size(), 4u);
    const CToken* statement = code.Code().back();
    EXPECT_EQ(statement->m_kind, TK_Statement);
    EXPECT_EQ(statement->m_staticType, VT_Unknown);
    ASSERT_EQ(statement->m_operands.GetSize(), 1);
    EXPECT_EQ(statement->m_operands[0], 2u);
    int runError = 0;
    CToken* result = nullptr;
    ASSERT_TRUE(language.Execute(&code.Code(), &result, &runError, nullptr));
    EXPECT_EQ(U8(language.m_writeBuffer), "ab");
    // Each run starts with an empty buffer.
    ASSERT_TRUE(language.Execute(&code.Code(), &result, &runError, nullptr));
    EXPECT_EQ(U8(language.m_writeBuffer), "ab");
}

TEST(TextPasses, TheWriteBufferCountsInTheRunsBudget) {
    TextFixture f;
    CMasqueLanguageContext context;
    CMasqueLanguage language(f.saisie.get(), -1, -1, &context, nullptr);
    // The loop would write 1000 times 10 characters. At two bytes for each UTF-16 character, a
    // limit of 4000 has room for 2000 of them at most, so the run must fail long before the loop
    // ends and the buffer must stay within that bound.
    language.m_memoryLimit = 4000;
    CompiledCode code;
    int error = 0, start = 0, length = 0, runError = 0;
    const CString script(u"DIM I = 0\nFOR I = 1 To 1000\nWrite(\"abcdefghij\")\nNEXT");
    ASSERT_TRUE(language.CompileScript(script, &code.Code(), &error, &start, &length, 1));
    CToken* result = nullptr;
    EXPECT_FALSE(language.Execute(&code.Code(), &result, &runError, nullptr));
    EXPECT_EQ(runError, SE_MemoryBudgetExceeded);
    EXPECT_LE(language.m_writeBuffer.GetLength(), 2000);
}

TEST(TextPasses, TheInterviewBoundsTheScriptsOfThePasses) {
    TextFixture f;
    f.WithHost();
    // The limit is set on the interview, not on a language object, since the passes create their
    // own. Both scripts need far more than 1000 steps: the template turns into the red block, and
    // the inline expression leaves nothing after the last space.
    f.saisie->m_textStepLimit = 1000;
    EXPECT_EQ(f.Expand(u"a{% DIM I = 0\nFOR I = 1 To 100000\nNEXT %}b !!Range(1, 100000).Sum()!!"),
              WithBlock("a#b ", SE_StepLimitReached));
    const auto failed = f.host.Of(WM_SCRIPT_RUN_FAILED);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(static_cast<intptr_t>(failed[0]->wParam), SE_StepLimitReached);
    EXPECT_EQ(U8(failed[0]->second), " DIM I = 0\nFOR I = 1 To 100000\nNEXT \r\n");
    EXPECT_EQ(static_cast<intptr_t>(failed[1]->wParam), SE_StepLimitReached);
    EXPECT_EQ(U8(failed[1]->second), "Range(1, 100000).Sum()");

    // With 0 the step limit no longer stops Range, so the memory limit set next is what ends the
    // same expression with another code.
    f.saisie->m_textStepLimit = 0;
    f.saisie->m_textMemoryLimit = 1000;
    EXPECT_EQ(f.Expand(u"!!Range(1, 100000).Sum()!!"), "");
    // The two earlier failures are still in the host's list, so the newest is taken from the end.
    EXPECT_EQ(static_cast<intptr_t>(f.host.Of(WM_SCRIPT_RUN_FAILED).back()->wParam), SE_MemoryBudgetExceeded);
}

TEST(TextPasses, ScriptsRunAtTheNextDepth) {
    // Depth 0, the outermost text, needs no context and gets null; a deeper one gets a context
    // from which the run takes its nesting depth, as the 12 below shows.
    EXPECT_EQ(CMasqueLanguage::TextDepthContext(0), nullptr);
    TextFixture f;
    CMasqueLanguageContext context;
    CMasqueLanguage language(f.saisie.get(), -1, -1, &context, nullptr);
    CompiledCode code;
    int error = 0, start = 0, length = 0, runError = 0;
    ASSERT_TRUE(language.CompileScript(u"1", &code.Code(), &error, &start, &length, 1));
    CToken* result = nullptr;
    ASSERT_TRUE(language.Execute(&code.Code(), &result, &runError, CMasqueLanguage::TextDepthContext(12)));
    EXPECT_EQ(language.NestingDepth(), 12);
}

TEST(TextPasses, DepthGuard) {
    // One piece of work for each of the three passes: a template, an inline expression and a
    // marker.
    const char16_t text[] = u"{%=1%} !!2!! ??SEED??";
    {
        TextFixture f;
        f.WithHost();
        // The limit itself is still allowed. Only one level deeper does each pass leave the text
        // alone and report it, so the comparison must stay "greater than".
        EXPECT_EQ(f.Expand(text, -1, true, CMasqueSaisie::kMaxTextDepth), "1 2 1");
        EXPECT_TRUE(f.host.received.empty());
    }
    TextFixture f;
    f.WithHost();
    EXPECT_EQ(f.Expand(text, -1, true, CMasqueSaisie::kMaxTextDepth + 1), U8(text));
    const auto loops = f.host.Of(WM_INFINITE_LOOP);
    ASSERT_EQ(loops.size(), 3u); // one per pass
    for (const ReceivedMessage* r : loops) EXPECT_EQ(U8(r->second), U8(text));
    // Without a host the guard holds silently.
    f.saisie->m_pHost = nullptr;
    EXPECT_EQ(f.Expand(text, -1, true, 51), U8(text));
}

// A content whose template asks for its own text: each level one deeper,
// until the passes at depth 51 leave it as it is.
TEST(TextPasses, AContentAskingForItsOwnTextStopsAtTheDepthGuard) {
    TextFixture f;
    f.WithHost();
    auto* resource = dynamic_cast<CMediaResource*>(f.survey.Resources[size_t(f.packageResource)]);
    ASSERT_NE(resource, nullptr);
    auto* package = dynamic_cast<CKelControl*>(resource->Package);
    ASSERT_NE(package, nullptr);
    auto* output = new CKelControlOutput();
    auto* content = new CKelControlContent();
    content->m_type = kelContentHtml;
    content->m_mode = kelModeDynamic;
    content->m_fileName = u"page.html";
    output->m_contents = {content};
    package->m_outputs = {output};
    // Index 0 is the single output just put into the package, the one whose content CurrentKEL has
    // to find.
    f.element.OutputIndex = 0;
    const char16_t page[] = u"x{%:=CurrentKEL.GetContent(\"dynamic/page.html\").ToText()%}";
    package->m_dynamicTexts[u"page.html"] = page;
    InstallInterviewLayer();
    // Depths 0 to 50 are 51 levels, and each leaves its x before asking for the next. The text at
    // depth 51 comes back unexpanded, so the page itself follows the 51 letters.
    EXPECT_EQ(f.Expand(page), std::string(51, 'x') + U8(page));
    const auto loops = f.host.Of(WM_INFINITE_LOOP);
    ASSERT_EQ(loops.size(), 3u); // the three passes of the innermost text
    for (const ReceivedMessage* r : loops) EXPECT_EQ(U8(r->second), U8(page));
    EXPECT_TRUE(f.host.Of(WM_SCRIPT_ERROR).empty());
}

// Counts occurrences that do not overlap. part must not be empty: the search moves on by its
// length and would otherwise stay at the same place forever.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A caption that asks for the labels of its own question, after another
// marker: the rest of each text is expanded at that text's depth, so the
// nesting ends above depth 50 with the innermost list left as it is.
TEST(TextPasses, ATextLeadingBackToItselfEndsAtTheDepthGuard) {
    TextFixture f;
    f.WithHost();
    // Option 0 now leads back to the list that contains it, with a marker in front that has to be
    // expanded at the same depth as the list.
    f.Option(u"Q1", 0).SetCaption(f.survey.DefaultLanguage, u"??NROREPONSE?? ??LabelsAsXml??");
    const int q1 = f.Record(u"Q1");
    const std::string expanded = f.Expand(u"??LabelsAsXml??", q1);
    EXPECT_EQ(Count(expanded, "<labels>"), 51u);
    EXPECT_EQ(Count(expanded, "??LabelsAsXml??"), 1u);
    EXPECT_EQ(Count(expanded, "??NROREPONSE??"), 1u);
    EXPECT_EQ(f.host.Of(WM_INFINITE_LOOP).size(), 1u);
}

// Two captions that lead back to their list would nest in 2^50 ways: one
// expansion stops at its budget of pass entries.
TEST(TextPasses, ABranchingLoopStopsAtTheBudget) {
    TextFixture f;
    f.WithHost();
    f.Option(u"Q1", 0).SetCaption(f.survey.DefaultLanguage, u"??LabelsAsXml??");
    f.Option(u"Q1", 1).SetCaption(f.survey.DefaultLanguage, u"??LabelsAsXml??");
    const std::string expanded = f.Expand(u"??LabelsAsXml??", f.Record(u"Q1"));
    // More than 50 lists show that the budget allows at least one full descent and does not stop
    // the expansion early. The exact number is left open, as it depends on the size of the budget.
    EXPECT_GT(Count(expanded, "<labels>"), 50u);
    const auto loops = f.host.Of(WM_INFINITE_LOOP);
    EXPECT_GE(loops.size(), 1u);
    EXPECT_LE(loops.size(), size_t(CMasqueSaisie::kMaxTextPassEntries));
    // The next expansion has a budget of its own.
    f.host.received.clear();
    EXPECT_EQ(f.Expand(u"!!1!!"), "1");
    EXPECT_TRUE(f.host.received.empty());
}

// Wraps each value it sees as [kind:value].
class Bracketing : public TextInsertionHook {
public:
    // The returned text takes the place of the value, so the brackets show in the result exactly
    // where the hook was asked.
    CString Insert(InsertedValue kind, const CString& value) override {
        seen.push_back(std::to_string(static_cast<int>(kind)) + ":" + value.ToUtf8());
        return u"[" + value + u"]";
    }
    // Calls in the order they were made, which is not the order of the values in the text.
    std::vector<std::string> seen;
};

TEST(TextPasses, TheHookSeesEachValueInsertedIntoTheText) {
    TextFixture f;
    Answer(*f.saisie, u"Q1", 0, u"10");
    Answer(*f.saisie, u"WHY", 0, u"because");
    // The caption holds marks of its own, to show that values nested inside an inserted value are
    // not given to the hook separately.
    f.Option(u"Q1", 0).SetCaption(f.survey.DefaultLanguage, u"Yes!!1+1!!??SEED??");
    Bracketing hook;
    f.saisie->m_pInsertionHook = &hook;
    // The empty pair inserts nothing and so never reaches the hook. Q1 arrives once, as the
    // finished "Yes21", without brackets around the inner 2 and 1.
    EXPECT_EQ(f.Expand(u"a{%=1%}b !!!! !!2!! ??SEED?? ??Q1?? ??WHY??"), "a[1]b !!!! [2] [1] [Yes21] [because]");
    // The template value comes first, then the inline one, then the markers. Among those the
    // answers precede the seed, and WHY precedes Q1 although it stands last in the text.
    const std::vector<std::string> seen = {"0:1", "1:2", "2:because", "2:Yes21", "3:1"};
    EXPECT_EQ(hook.seen, seen);
}

TEST(TextPasses, TheInstalledExpanderRunsThePasses) {
    TextFixture f;
    // Has to come before the calls below, which reach the passes through the installed expander
    // and not through ProcessText directly.
    InstallInterviewLayer();
    CKelControl package;
    package.m_dynamicTexts[u"page.html"] = u"{%=1+1%} !!3!! ??ITEMNO??";
    // The element's Response of 7 supplies ITEMNO; without an element it is -1, and without an
    // interview the stored text is returned unexpanded.
    EXPECT_EQ(U8(CKelControl::GetDynamicText(package, u"page.html", f.saisie.get(), -1, &f.element, 0)), "2 3 7");
    EXPECT_EQ(U8(CKelControl::GetDynamicText(package, u"page.html", f.saisie.get(), -1, nullptr, 0)), "2 3 -1");
    EXPECT_EQ(U8(CKelControl::GetDynamicText(package, u"page.html", nullptr, -1, nullptr, 0)),
              "{%=1+1%} !!3!! ??ITEMNO??");
}

} // namespace
