// The Compile road with the interview layer's own text passes: package texts
// with templates, inline expressions and answer markers drive every engine
// error code (-3 to -6) through the control, with the error record, its
// first-error rule and the red error block, over folder and zip packages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/CKELEngineCtrl.h"
#include "control/EngineErrorCode.h"
#include "interview/InterviewLayer.h"
#include "kel/CKelControl.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/U8.h"

namespace {

// Sends packages of two dynamic texts through the whole Compile with the real text passes and
// compares the fragments, the message and the error record. TwoTexts builds the package, Run loads
// and compiles it and gathers everything in an Outcome, and Matches compares a fragment with a
// pattern that may hold the red error block. Each Run loads survey and package anew, but the
// control lives for the whole test, so browser, active question and error record carry over from
// one Run to the next.
CString U(const std::string& s) { return CString::FromUtf8(s); }

const PackageForm kForms[] = {PackageForm::Folder, PackageForm::Zip};

// The red block of package "P" by author "A" with the error code.
std::string RedBlock(int code) {
    // Name and author are fixed to those of the test package; only the code varies, and it has to
    // be the one in the error record for a "{B}" pattern to match.
    return "<div style=\"color:red;display:block;font-weight:bold\">Error in KEL P\r\nThe TazmoScript produced the "
           "following error code:" +
           std::to_string(code) + "\r\nPlease fix the KEL or contact the KEL creator\r\nA\r\n</div>";
}

// Two dynamic texts, one.txt in the placeholder and two.txt in the foot, of
// the output "o" (chosen when its condition holds or by default), with a
// property "size" of default 1 and "label" of default "none".
PackageSpec TwoTexts(const std::string& one, const std::string& two, const std::string& condition = "") {
    // Both outputs get the same two contents, so the fragments do not tell which output was
    // chosen; only the output ID does.
    const std::string contents =
        "<content fileName=\"one.txt\" mode=\"dynamic\" position=\"placeholder\" type=\"text\"/>"
        "<content fileName=\"two.txt\" mode=\"dynamic\" position=\"foot\" type=\"text\"/>";
    const std::string output = "<output id=\"o\">" +
                               (condition.empty() ? "" : "<condition>" + condition + "</condition>") + contents +
                               "</output><output id=\"other\">" + contents + "</output>";
    const std::string properties = "<property id=\"size\" type=\"number\"><value>1</value></property>"
                                   "<property id=\"label\" type=\"text\"><value>none</value></property>";
    // With a condition the default is "other", so that "o" comes back only if its condition holds.
    // Without one, "o" is itself the default.
    return {Descriptor(output, properties, condition.empty() ? "o" : "other"),
            {{"dynamic/one.txt", one}, {"dynamic/two.txt", two}}};
}

struct Outcome {
    int result = 0;
    std::string message = "(unset)", outputId, placeholder, foot;
    // The odd starting values make it visible when GetErrorInfo has not written a field.
    int32_t code = -99, start = -99, length = -99;
    std::string script;
};

class CompileRoadTest : public ::testing::Test {
protected:
    // The text expander is set through the class and not on one control, so it is put in place
    // before each test.
    void SetUp() override {
        // The real passes, whatever an earlier test installed in their place.
        InstallInterviewLayer();
        CKelControl::SetTextExpander(&ExpandKelText);
    }

    Outcome Run(const PackageSpec& spec, PackageForm form) {
        Outcome out;
        EXPECT_EQ(m_control.LoadSurveyXML(kControlSurvey), 0);
        const std::string path = WritePackage(m_temp, "pkg" + std::to_string(m_count++), spec, form);
        EXPECT_EQ(m_control.LoadKELFile(U(path)), 0);
        // The variables go in after the package load, which empties them, and before the first
        // Compile, which takes them over.
        for (const auto& [name, value] : m_variables) m_control.SetVariable(U(name), U(value));
        // The output ID goes in empty, so no output is requested and the choice falls to the
        // condition or the default.
        CString message = u"(unset)", outputId, head, placeholder, foot;
        // The head has to be passed but is not kept, as neither content is placed there.
        out.result = m_control.Compile(message, outputId, head, placeholder, foot);
        out.message = U8(message);
        out.outputId = U8(outputId);
        out.placeholder = U8(placeholder);
        out.foot = U8(foot);
        CString script;
        // The record is read after each Compile, successful or not, because some tests check that
        // it shows code 0.
        m_control.GetErrorInfo(&out.code, &out.start, &out.length, &script);
        out.script = U8(script);
        return out;
    }

    TempFolder m_temp;
    int m_count = 0;
    CKELEngineCtrl m_control;
    // Names and values that Run sets for each package; a test fills the list before calling it.
    std::vector<std::pair<std::string, std::string>> m_variables;
};

// The quotation of a script error's message: from the 1-based start.
std::string Quoted(const Outcome& out) {
    // Needs a start of at least 1: with 0 the offset would wrap to a huge number and substr would
    // throw. The table test therefore asserts the start first.
    return out.script.substr(static_cast<size_t>(out.start - 1), static_cast<size_t>(out.length));
}

// The expected text: "{B}" stands for the red block of the recorded script
// error's code (0 without one); "{B?}" for a red block of any code.
bool Matches(const std::string& got, const std::string& pattern, int code) {
    const size_t any = pattern.find("{B?}");
    // A pattern with "{B?}" is handled here alone and returns, so a "{B}" in the same pattern
    // would not be replaced.
    if (any != std::string::npos) {
        const std::string before = pattern.substr(0, any), after = pattern.substr(any + 4);
        const std::string block = RedBlock(0).substr(0, RedBlock(0).find(':') + 1);
        // The length check comes first: it keeps the two compare calls within the text and stops
        // the part before and the part after from overlapping. The last condition requires the
        // block to begin right after the part before it.
        return got.size() >= before.size() + after.size() && got.compare(0, before.size(), before) == 0 &&
               got.compare(got.size() - after.size(), after.size(), after) == 0 &&
               got.find(block) == before.size();
    }
    std::string want = pattern;
    // The inserted block holds no "{B}" itself, so the loop ends once the last mark is replaced.
    for (size_t at; (at = want.find("{B}")) != std::string::npos;) want.replace(at, 3, RedBlock(code));
    return got == want;
}

TEST_F(CompileRoadTest, EngineErrorsFromPackageTexts) {
    // The path must name the content that holds this very text, one.txt of TwoTexts; only then
    // does the text ask for itself.
    const std::string selfTemplate = "{%:=CurrentKEL.GetContent(\"dynamic/one.txt\").ToText()%}";
    // The angle brackets around the expression make the depth countable: 51 expanded levels leave
    // 51 pairs around the innermost text, which stays unexpanded and brings its own pair.
    const std::string selfInline = "<!!CurrentKEL.GetContent(\"dynamic/one.txt\").ToText()!!>";
    struct Case {
        const char* what;
        std::string one, two;
        int result;
        std::string message;     // "" for a script error: built from the record
        // For a template this is the code of its block with a line end added: "{% x = %}" is
        // recorded as " x = " and a line end. An inline expression is recorded without its marks
        // and without a line end.
        std::string script;      // the recorded script of a script error
        std::string placeholder; // patterns of Matches
        std::string foot;
    };
    // In most rows two.txt is the plain "ok", which must come through unchanged: an error in the
    // first text does not stop the second from being put out.
    const Case cases[] = {
        {"a template that does not compile: the red block and the whole generated script", "a{% x = %}b", "ok",
         engineScriptError, "", " x = \r\n", "a{B}b", "ok"},
        {"an inline expression that does not compile is removed", "x!!1 + CurrentKEL.Nope!!y", "ok",
         engineScriptError, "Error in script near 'Nope'", "1 + CurrentKEL.Nope", "xy", "ok"},
        {"a property no package has, in an inline expression", "[!!CurrentKEL.PropValue(\"gone\")!!]", "ok",
         enginePropertyNotFound, "Unkown property 'gone'", "", "[]", "ok"},
        {"a property by another case, in a template", "{% Write(CurrentKEL.GetProperty(\"Size\").Type) %}|", "ok",
         enginePropertyNotFound, "Unkown property 'Size'", "", "|", "ok"},
        {"a content the output lacks, in a template", "<{% Write(CurrentKEL.GetContent(\"dynamic/none.txt\").Mode) %}>",
         "ok", engineContentNotFound, "Unkown content 'dynamic/none.txt'", "", "<>", "ok"},
        {"a template asking for its own text stops unexpanded at depth 51", selfTemplate, "ok", engineInfiniteLoop,
         "Infinite loop '" + selfTemplate + "'", "", selfTemplate, "ok"},
        {"an inline expression asking for its own text", selfInline, "ok", engineInfiniteLoop,
         "Infinite loop '" + selfInline + "'", "", std::string(51, '<') + selfInline + std::string(51, '>'), "ok"},
        {"a template error inside a content read through ToText",
         "[!!CurrentKEL.GetContent(\"dynamic/two.txt\").ToText()!!]", "a{% x = %}b", engineScriptError, "", " x = \r\n", "[a{B}b]", "a{B}b"},
        {"a script error, then a missing property: the first wins", "a{% 1 +* 2 %}b",
         "!!CurrentKEL.PropValue(\"gone\")!!", engineScriptError, "", " 1 +* 2 \r\n", "a{B}b", ""},
        {"a missing property, then a script error: the first wins", "!!CurrentKEL.PropValue(\"gone\")!!",
         "a{% 1 +* 2 %}b", enginePropertyNotFound, "Unkown property 'gone'", "", "", "a{B?}b"},
        {"a template runs before the inline expressions of its text", "!!CurrentKEL.PropValue(\"gone\")!!{% ) %}",
         "", engineScriptError, "", " ) \r\n", "{B}", ""},
        {"of two inline expressions the later is expanded first", "!!1 +* 2!!!!CurrentKEL.PropValue(\"gone\")!!",
         "", enginePropertyNotFound, "Unkown property 'gone'", "", "", ""},
        {"a run failure is not recorded, but an empty template shows code 0", "a{% %}b",
         "!!CurrentKEL.GetContent(\"x\").Mode!!", engineContentNotFound, "Unkown content 'x'", "", "a{B}b", ""},
    };
    for (const Case& c : cases) {
        for (PackageForm form : kForms) {
            SCOPED_TRACE(std::string(c.what) + ", " + FormName(form));
            const Outcome out = Run(TwoTexts(c.one, c.two), form);
            EXPECT_EQ(out.result, c.result);
            EXPECT_EQ(out.outputId, "o"); // the fragments come back with the error
            // A script error counts here only if it came first. When a missing property came
            // before it, the result is the property's code and the other branch applies.
            if (c.result == engineScriptError) {
                EXPECT_NE(out.code, 0);
                EXPECT_EQ(out.script, c.script);
                // Stops the test body before Quoted would be called with a start it cannot use.
                ASSERT_GE(out.start, 1);
                EXPECT_NE(Quoted(out), "");
                // An empty message in the row means that the quoted part is taken from the record,
                // so the message and the record are checked against each other.
                EXPECT_EQ(out.message, c.message.empty() ? "Error in script near '" + Quoted(out) + "'" : c.message);
            } else {
                // The record shows code 0 even in the row where a script error follows the missing
                // property. That row's pattern is "{B?}" because the record cannot supply the code
                // for its red block.
                EXPECT_EQ(out.code, 0);
                EXPECT_EQ(out.message, c.message);
            }
            // The recorded code fills the "{B}" marks, which ties the number shown in the text to
            // the one GetErrorInfo gives.
            EXPECT_TRUE(Matches(out.placeholder, c.placeholder, out.code)) << out.placeholder;
            EXPECT_TRUE(Matches(out.foot, c.foot, out.code)) << out.foot;
        }
    }
}

TEST_F(CompileRoadTest, TheScriptErrorRecordAcrossCompiles) {
    // Leaves a record with the script "1 + CurrentKEL.Nope" in the control, which the second Run
    // must keep in part.
    const Outcome failed = Run(TwoTexts("!!1 + CurrentKEL.Nope!!", ""), PackageForm::Zip);
    ASSERT_EQ(failed.result, engineScriptError);
    EXPECT_EQ(Quoted(failed), "Nope");
    // A Compile without script error gives code 0 and keeps the rest of the record.
    const Outcome clean = Run(TwoTexts("!!1+1!!", "!!CurrentKEL.PropValue(\"gone\")!!"), PackageForm::Folder);
    // This Compile does fail, but with a missing property, and that counts as no script error: the
    // code goes to 0 while start, length and script stay.
    EXPECT_EQ(clean.result, enginePropertyNotFound);
    EXPECT_EQ(clean.placeholder, "2");
    EXPECT_EQ(clean.code, 0);
    EXPECT_EQ(clean.start, failed.start);
    EXPECT_EQ(clean.length, failed.length);
    EXPECT_EQ(clean.script, failed.script);
}

TEST_F(CompileRoadTest, TextsExpandThroughTheThreePasses) {
    struct Case {
        const char* what;
        std::string text;
        std::string label; // the host's variable "label" ("" unset)
        std::string expanded;
    };
    // In a template "=" writes with encoding and ":=" writes as is, so "<b>" becomes "&lt;b&gt;"
    // while "<i>" stays.
    const Case cases[] = {
        {"encoded and plain writes", "a{%=\"<b>\"%}b{%:=\"<i>\"%}c{% Write(1+1) %}d", "",
         "a&lt;b&gt;b<i>c2d"},
        {"WriteEncoded and Write statements", "{% WriteEncoded(\"x&y\")\r\nWrite(\"&\") %}", "", "x&amp;y&"},
        {"literal stretches between blocks go through Write", "x{% Write(1) %} \"y\" {% Write(2) %}z", "",
         "x1 \"y\" 2z"},
        {"a literal stretch ending in a backslash", "{% Write(1) %}ab\\{% Write(2) %}", "", "1ab\\2"},
        {"a loop and a variable in a template", "{% DIM i\r\nFOR i = 1 To 3\r\nWrite(i)\r\nNEXT i %}", "", "123"},
        {"inline expressions with a point", "!!1+2!! and !!3!!, !!1/4!!", "", "3 and 3, 0.25"},
        {"an empty inline expression stays", "a!!!!b", "", "a!!!!b"},
        {"a template writes an inline expression for pass 2", "{%:=\"!!\" + \"2*4!!\"%}", "", "8"},
        {"a template writes an answer marker for pass 3", "{%:=\"??\" + \"RESPATH??\"%}", "",
         "../Resources/Survey/"},
        {"an unknown marker gives the empty text and no error", "[??NOSUCH??]", "", "[]"},
        {"the response number marker at the start position", "??NROREPONSE??", "", "0"},
        {"host variables in a template and an expression",
         "{%=CurrentKEL.PropValue(\"label\")%}/!!CurrentKEL.PropValue(\"size\") + \"px\"!!", "<b>", "&lt;b&gt;/48px"},
        {"an unset variable gives the property's default", "!!CurrentKEL.PropValue(\"label\")!!", "", "none"},
        {"browser members in texts", "!!Browser.Name!! !!Browser.ScreenWidth!! !!Browser.Support(\"javascript\")!!",
         "", "Edge 1280 1"},
        {"a browser member in a template condition",
         "{% IF Browser.Support(\"flash\") THEN\r\nWrite(\"f\")\r\nELSE\r\nWrite(\"n\")\r\nENDIF %}", "", "n"},
        {"the text of another content, expanded", "!!CurrentKEL.GetContent(\"dynamic/two.txt\").ToText()!!", "",
         "48"},
    };
    for (const Case& c : cases) {
        for (PackageForm form : kForms) {
            SCOPED_TRACE(std::string(c.what) + ", " + FormName(form));
            // The list is replaced for each run, so a label from an earlier row does not reach
            // this one.
            m_variables = {{"size", "48"}};
            // An empty label is left out instead of being set to the empty text, so the property
            // gives its default "none".
            if (!c.label.empty()) m_variables.push_back({"label", c.label});
            // The browser is set before Run loads the survey and the package and is still in force
            // at Compile, so unlike the variables it survives a package load.
            m_control.SetBrowser(u"name: Edge", u"screen-width: 1280", u"javascript: 1");
            // two.txt is the same in each row. It must give "48" whatever one.txt holds, and it is
            // also the text that the last row reads through ToText.
            const Outcome out = Run(TwoTexts(c.text, "!!CurrentKEL.PropValue(\"size\")!!"), form);
            EXPECT_EQ(out.result, 0) << out.message;
            EXPECT_EQ(out.placeholder, c.expanded);
            EXPECT_EQ(out.foot, "48");
            EXPECT_EQ(out.message, "(unset)");
        }
    }
}

TEST_F(CompileRoadTest, BrowserConditionsAndTheStartPosition) {
    struct Case {
        const char* what;
        const char16_t* identity;
        const char16_t* question;
        const char* outputId;
        const char* placeholder;
    };
    // The output "o" holds when the browser is Edge; the text shows the start position.
    const Case cases[] = {
        {"a browser condition without regard to case", u"NAME: Edge", u"", "o", "0"},
        {"a condition that fails: the default", u"name: Opera", u"", "other", "0"},
        {"the active question's first record", u"name: Edge", u"AGE", "o", "2"},
        {"a question without record: no position", u"name: Edge", u"RATE", "o", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are made for each row, since the control would otherwise keep those of the
        // row before.
        m_control.SetBrowser(c.identity, u"", u"");
        m_control.SetActiveQuestion(c.question);
        const Outcome out =
            Run(TwoTexts("??NROREPONSE??", "!!Browser.Name!!", "Browser.Name = \"Edge\""), PackageForm::Folder);
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(out.outputId, c.outputId);
        // The marker gives the start position as text: 2 for the first record of AGE, -1 for RATE,
        // which has none.
        EXPECT_EQ(out.placeholder, c.placeholder);
    }
}

} // namespace
