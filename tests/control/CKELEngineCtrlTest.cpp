// The control end to end: loads of surveys and packages (folder and zip),
// Compile through every result code, each content type and mode, the output
// choice, the variables' life cycle, the KEL members, the start position, and
// the error record with its first-error rule and GetErrorInfo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/CKELEngineCtrl.h"
#include "control/EngineErrorCode.h"
#include "generation/KelGenerateResult.h"
#include "kel/CKelControl.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/U8.h"

namespace {

using namespace std::string_literals;

// Drives one control per test as a host would: load a survey, load a package written to a
// temporary folder, set variables, browser or active question, then Compile and compare what comes
// back. Small builders join strings into the descriptor's XML, Load writes and loads the package,
// and RunCompile turns the out-parameters into a CompileRun. Most tests run a table of cases on
// the same control, so what one row leaves behind can matter to the next. Tests that look at the
// text passes read the calls recorded by ExpressionPasses and clear that list before the Compile
// they examine.
CString U(const std::string& s) { return CString::FromUtf8(s); }

const PackageForm kForms[] = {PackageForm::Folder, PackageForm::Zip};

// One Compile's outcome; fields the control did not write keep "(unset)".
struct CompileRun {
    int result = 0;
    std::string message = "(unset)", outputId = "(unset)", head = "(unset)", placeholder = "(unset)",
                foot = "(unset)";
};

// Each out-text starts as "(unset)", so a text the control left alone can be told from one it
// wrote as empty. The output ID cannot start that way, because it also carries the requested ID
// into Compile.
CompileRun RunCompile(CKELEngineCtrl& control, const std::string& requestedId = "") {
    CString message = u"(unset)", outputId = U(requestedId), head = u"(unset)", placeholder = u"(unset)",
            foot = u"(unset)";
    CompileRun run;
    run.result = control.Compile(message, outputId, head, placeholder, foot);
    run.message = U8(message);
    // An unchanged ID is ambiguous, so the result decides: after a failure it counts as not
    // written, while after result 0 it is the chosen ID. Requesting "b" and getting "b" with
    // result 0 therefore gives "b", not "(unset)".
    run.outputId = outputId == U(requestedId) && run.result != 0 ? "(unset)" : U8(outputId);
    run.head = U8(head);
    run.placeholder = U8(placeholder);
    run.foot = U8(foot);
    return run;
}

// The values are joined in without escaping, so callers pass text that is already valid inside
// XML. The last argument takes child elements such as a yield or the result of Attribute.
std::string Content(const std::string& file, const std::string& mode, const std::string& position,
                    const std::string& type, const std::string& inside = "") {
    return "<content fileName=\"" + file + "\" mode=\"" + mode + "\" position=\"" + position + "\" type=\"" + type +
           "\">" + inside + "</content>";
}
std::string Attribute(const std::string& name, const std::string& value) {
    return "<attribute name=\"" + name + "\"><value>" + value + "</value></attribute>";
}
// An empty condition leaves the condition element out altogether instead of writing an empty one.
std::string Output(const std::string& id, const std::string& contents, const std::string& condition = "") {
    return "<output id=\"" + id + "\">" + (condition.empty() ? "" : "<condition>" + condition + "</condition>") +
           contents + "</output>";
}
// A dynamic text content of the placeholder whose text is `text`.
PackageSpec TextPackage(const std::string& text, const std::string& properties = "") {
    // The content's mode is also the folder of its file: mode "dynamic" with file name "t.txt"
    // needs the entry "dynamic/t.txt". The output has no condition, so it is chosen by being the
    // default.
    return {Descriptor(Output("o", Content("t.txt", "dynamic", "placeholder", "text")), properties, "o"),
            {{"dynamic/t.txt", text}}};
}

class ControlTest : public ::testing::Test {
protected:
    // Loads the test survey and the package in the form; both must load.
    void Load(const PackageSpec& spec, PackageForm form = PackageForm::Folder) {
        // An ASSERT macro returns only from the function it stands in, so a failed load ends Load
        // and the calling test still goes on to its own checks.
        ASSERT_EQ(m_control.LoadSurveyXML(kControlSurvey), 0);
        // The counter gives each package of a test its own name, so a later load does not write
        // over a package loaded earlier.
        ASSERT_EQ(m_control.LoadKELFile(U(WritePackage(m_temp, "pkg" + std::to_string(m_count++), spec, form))), 0);
    }

    // Members are destroyed in reverse order, so the control is gone before the temporary folder
    // that its packages were loaded from.
    TempFolder m_temp;
    int m_count = 0;
    CKELEngineCtrl m_control;
    // The recorded calls are reached through the type, as ExpressionPasses::Calls(), so they pile
    // up over several Compiles until a test clears them.
    ExpressionPasses m_passes;
};

// One control is taken through its states in order, and each step starts from what the step before
// left loaded. Moving a step changes the codes that the later ones expect.
TEST_F(ControlTest, LoadsAndTheCodesBeforeGeneration) {
    // Nothing loaded, then a survey without package: nothing is written.
    CompileRun run = RunCompile(m_control);
    EXPECT_EQ(run.result, engineNoSurvey);
    EXPECT_EQ(run.message, "(unset)");
    EXPECT_EQ(run.head, "(unset)");
    struct SurveyCase {
        const char* what;
        const char16_t* xml;
        int result;
    };
    // The valid survey has to stay last, because the package step after the loop needs a loaded
    // survey to get past engineNoSurvey.
    const SurveyCase surveys[] = {
        {"an empty text", u"", -1},
        {"not well formed", u"<Survey>", -1},
        {"no Survey root", u"<Questionnaire/>", -2},
        {"a survey", kControlSurvey, 0},
    };
    for (const SurveyCase& c : surveys) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_control.LoadSurveyXML(c.xml), c.result);
        // Both failure results of the survey load, -1 and -2, look the same to Compile: there is
        // no survey. Only the last row gets as far as asking for a package.
        EXPECT_EQ(RunCompile(m_control).result, c.result == 0 ? engineNoPackage : engineNoSurvey);
    }
    // A failed package load leaves a package: Compile runs over it (no output: 7).
    EXPECT_EQ(m_control.LoadKELFile(U(m_temp / "missing.zip")), kelArchiveNotOpened);
    run = RunCompile(m_control);
    EXPECT_EQ(run.result, kelNoOutput);
    // From here on a failing Compile writes its message, unlike the checks for a survey and a
    // package, which leave it untouched.
    EXPECT_EQ(run.message, "Error 7 while running content");
    // A failed survey load after a package: -1 again.
    EXPECT_EQ(m_control.LoadSurveyXML(u"<"), -1);
    EXPECT_EQ(RunCompile(m_control).result, engineNoSurvey);
    // The zip loader's message goes to the error script.
    PackageSpec spec{Descriptor(Output("o", Content("gone.txt", "dynamic", "placeholder", "text"))), {}};
    // The failed load just above left the control without a survey, so a good one is loaded again.
    ASSERT_EQ(m_control.LoadSurveyXML(kControlSurvey), 0);
    // The descriptor names gone.txt while the package's file list is empty, which is what makes
    // the load fail with kelFileMissing.
    EXPECT_EQ(m_control.LoadKELFile(U(WritePackage(m_temp, "gone", spec, PackageForm::Zip))), kelFileMissing);
    int32_t code = -9, start = -9, length = -9;
    CString script;
    m_control.GetErrorInfo(&code, &start, &length, &script);
    EXPECT_EQ(U8(script), "'resources/dynamic/gone.txt' is missing");
    m_control.AboutBox(); // does nothing here
}

// These codes come back with a message but without an output ID or placeholder, even when a text
// of the output was listed ahead of the faulty content.
TEST_F(ControlTest, GenerationCodesComeAloneWithTheirMessage) {
    struct Case {
        const char* what;
        std::string outputs;
        std::string defaultOutput;
        int result;
    };
    const std::string failing = Content("t.txt", "dynamic", "placeholder", "text"); // a text before the fault
    const Case cases[] = {
        {"no output and no default", "", "", kelNoOutput},
        {"a condition that does not compile", Output("o", failing, "1 +"), "o", kelConditionFailed},
        {"a condition that does not run", Output("o", failing, "{1;2}[3] + \"a\" * 2"), "o", kelConditionFailed},
        {"a dynamic image", Output("o", failing + Content("i.png", "dynamic", "head", "image")), "o", kelMediaDynamic},
        {"a dynamic flash movie", Output("o", failing + Content("m.swf", "dynamic", "head", "flash")), "o",
         kelMediaDynamic},
        {"a placed binary without yield", Output("o", failing + Content("b.bin", "static", "head", "binary")), "o",
         kelBinaryPlaced},
        {"a static text, even with a yield",
         Output("o", failing + Content("s.txt", "static", "foot", "text", "<yield>y</yield>")), "o",
         kelTextNotDynamic},
    };
    for (const Case& c : cases) {
        for (PackageForm form : kForms) {
            SCOPED_TRACE(std::string(c.what) + ", " + FormName(form));
            // All rows share the same files and differ only in the descriptor. The script in t.txt
            // asks for a property the package lacks, which alone would give
            // enginePropertyNotFound, so the rows with a faulty content also show that the
            // generation code wins over it.
            Load({Descriptor(c.outputs, "", c.defaultOutput),
                  {{"dynamic/t.txt", "=CurrentKEL.PropValue(\"none\")"}, {"dynamic/i.png", "x"},
                   {"dynamic/m.swf", "x"}, {"static/b.bin", "x"}, {"static/s.txt", "x"}}},
                 form);
            const CompileRun run = RunCompile(m_control);
            EXPECT_EQ(run.result, c.result);
            // The number in the message is the result itself, for example "Error 9 while running
            // content" for kelMediaDynamic.
            EXPECT_EQ(run.message, "Error " + std::to_string(c.result) + " while running content");
            EXPECT_EQ(run.outputId, "(unset)");
            // The text content stands before the faulty one in the placeholder, yet no partial
            // text is handed out.
            EXPECT_EQ(run.placeholder, "(unset)");
        }
    }
}

TEST_F(ControlTest, EveryContentTypeAndMode) {
    // Contents of one position come out in the order listed here, and the expected fragments below
    // depend on it. Those with position "none" add nothing to the head, placeholder or foot.
    const std::string contents =
        Content("s.css", "dynamic", "head", "css", Attribute("media", "screen")) +
        Content("c.css", "share", "head", "css") + Content("lib.js", "static", "head", "javascript") +
        Content("p.html", "dynamic", "placeholder", "html") +
        Content("s.html", "static", "placeholder", "html", "<yield>ignored</yield>") +
        Content("i.png", "static", "placeholder", "image", Attribute("alt", "=1+1")) +
        Content("t.txt", "dynamic", "placeholder", "text") + Content("m.swf", "share", "placeholder", "flash") +
        Content("a.js", "dynamic", "foot", "javascript", Attribute("Type", "module") + Attribute("defer", "defer")) +
        Content("v.mp4", "share", "foot", "video") +
        Content("y.png", "share", "foot", "image", "<yield>=1+1</yield>") +
        Content("t.txt", "dynamic", "foot", "text", "<yield>=2*3</yield>") +
        Content("a.mp3", "static", "none", "audio") + Content("b.bin", "static", "none", "binary") +
        Content("x.txt", "dynamic", "none", "text");
    const PackageSpec spec{Descriptor(Output("all", contents), "", "all"),
                           {{"dynamic/s.css", "body{}"},
                            {"share/c.css", "x"},
                            {"static/lib.js", "x"},
                            {"dynamic/p.html", "<p>=not expanded</p>"},
                            {"static/s.html", "<i>s</i>"},
                            {"static/i.png", "x"},
                            {"dynamic/t.txt", "=CurrentKEL.OutputId"},
                            {"share/m.swf", "x"},
                            {"dynamic/a.js", "go()"},
                            {"share/v.mp4", "x"},
                            {"share/y.png", "x"},
                            {"static/a.mp3", "x"},
                            {"static/b.bin", "x"},
                            {"dynamic/x.txt", "=CurrentKEL.PropValue(\"dropped\")"}}};
    // Shared files are linked directly below the survey's resource folder, while static ones get
    // the package's own subfolder, as in "../Resources/Survey/P/lib.js".
    const std::string movie = "../Resources/Survey/m.swf";
    const std::string flash =
        "<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" width=\"800\" height=\"1200\">\r\n"
        "\t<param name=\"movie\" value=\"" + movie + "\"/>\r\n\t<!--[if !IE]>-->\r\n"
        "\t\t<object type=\"application/x-shockwave-flash\" data=\"" + movie +
        "\" width=\"800\" height=\"1200\">\r\n\t\t<param name=\"movie\" value=\"" + movie + "\"/>\r\n"
        "\t<!--<![endif]-->\r\n";
    for (PackageForm form : kForms) {
        SCOPED_TRACE(FormName(form));
        Load(spec, form);
        const CompileRun run = RunCompile(m_control);
        // The dropped text content still ran: its missing property is the engine error.
        EXPECT_EQ(run.result, enginePropertyNotFound);
        EXPECT_EQ(run.message, "Unkown property 'dropped'");
        EXPECT_EQ(run.outputId, "all");
        EXPECT_EQ(run.head, "<style type=\"text/css\" media=\"screen\">body{}</style>\r\n"
                            "<link rel=\"stylesheet\" type=\"text/css\" href=\"../Resources/Survey/c.css\" />\r\n"
                            "<script type=\"text/javascript\" src=\"../Resources/Survey/P/lib.js\"></script>\r\n");
        // The placeholder is compared in two parts, cut where the flash object begins. The first
        // part ends in "all", the output ID that t.txt asked for, and shows that the alt attribute
        // "=1+1" was expanded to "2".
        EXPECT_EQ(run.placeholder.substr(0, run.placeholder.find("<object")),
                  "<p>=not expanded</p><i>s</i><img src=\"../Resources/Survey/P/i.png\" alt=\"2\"></img>\r\nall");
        // Only as many characters as the expected block has are compared, so whatever follows it
        // in the placeholder is not checked.
        EXPECT_EQ(run.placeholder.substr(run.placeholder.find("<object"), flash.size()), flash);
        // The tail "=1+16" is two results side by side: the image's yield "=1+1" is put out as it
        // stands, and the text's yield "=2*3" is evaluated to 6.
        EXPECT_EQ(run.foot, "<script type=\"module\" defer=\"defer\">go()</script>\r\n"
                            "<video src=\"../Resources/Survey/v.mp4\"></video>\r\n=1+16");
    }
}

TEST_F(ControlTest, OutputChoice) {
    // Each output yields its own letter, so the text tells which one ran even where two share the
    // ID "b": the first gives "B", the second "B2".
    const std::string outputs = Output("a", Content("t.txt", "dynamic", "placeholder", "text", "<yield>A</yield>"),
                                       "Browser.Name = \"Edge\"") +
                                Output("b", Content("t.txt", "dynamic", "placeholder", "text", "<yield>B</yield>"),
                                       "??17?? = NR") +
                                Output("b", Content("t.txt", "dynamic", "placeholder", "text", "<yield>B2</yield>")) +
                                Output("c", Content("t.txt", "dynamic", "placeholder", "text", "<yield>C</yield>"),
                                       "??19?? = 42");
    struct Case {
        const char* what;
        const char* identity;
        std::string requested;
        const char* chosen;
        const char* text;
    };
    // Conditions count only when no ID is requested. The unknown ID "zzz" goes straight to the
    // default "c", although the browser is Edge and the condition of "a" would hold.
    const Case cases[] = {
        {"by id, conditions not looked at", "name: Edge", "c", "c", "C"},
        {"the first of two with the id", "", "b", "b", "B"},
        {"an id no output has: the default", "name: Edge", "zzz", "c", "C"},
        {"ids compare with case", "", "A", "c", "C"},
        {"by a browser condition", "NAME: Edge", "", "a", "A"},
        {"by a condition on a question ID", "name: Firefox", "", "b", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file's text "x" never appears in the expected results, because the yield of each
        // content is used in its place.
        Load({Descriptor(outputs, "", "c"), {{"dynamic/t.txt", "x"}}});
        // The identity is set for every row, the empty one included, so that the browser of an
        // earlier row cannot satisfy a condition here.
        m_control.SetBrowser(U(c.identity), u"", u"");
        const CompileRun run = RunCompile(m_control, c.requested);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.outputId, c.chosen);
        EXPECT_EQ(run.placeholder, c.text);
        EXPECT_EQ(run.message, "(unset)");
    }
    // Every condition empty: the default.
    Load({Descriptor(Output("x", "") + Output("y", Content("t.txt", "dynamic", "head", "text")), "", "y"),
          {{"dynamic/t.txt", "Y"}}});
    const CompileRun run = RunCompile(m_control);
    // The default is listed second, so this also shows that position in the descriptor does not
    // decide when no output has a condition.
    EXPECT_EQ(run.outputId, "y");
    EXPECT_EQ(run.head, "Y");
}

// The values a package sees are taken over at the first Compile after a load and then stay as they
// are. A survey load keeps the variables and has them taken over anew; a package load empties
// them, and the properties go back to their defaults.
TEST_F(ControlTest, VariablesLifeCycle) {
    const std::string properties = "<property id=\"color\" type=\"color\"><value>red</value></property>";
    const PackageSpec spec = TextPackage("=CurrentKEL.PropValue(\"color\")", properties);
    const std::string path = WritePackage(m_temp, "vars", spec, PackageForm::Zip);
    ASSERT_EQ(m_control.LoadSurveyXML(kControlSurvey), 0);
    // This value must not survive the package load on the next line; the first row checks that by
    // expecting the default "red".
    ASSERT_EQ(m_control.SetVariable(u"color", u"before load"), 0);
    ASSERT_EQ(m_control.LoadKELFile(U(path)), 0);
    struct Step {
        const char* what;
        // A list of pairs, not a map, keeps the order and allows a name twice: "green" then "teal"
        // for "color" must end as "teal".
        std::vector<std::pair<const char16_t*, const char16_t*>> set; // before the Compile
        int reload;                                                    // before them: 0 none, 1 survey, 2 package
        const char* value;
    };
    // The rows build on one another and cannot be reordered. "blue" is set in the second row,
    // where it is not yet seen, and appears only in the third, which sets nothing but reloads the
    // survey.
    const Step steps[] = {
        {"the load emptied the variables: the default", {}, 0, "red"},
        {"set after the first Compile: not seen", {{u"color", u"blue"}}, 0, "red"},
        {"a survey load rebuilds the element with them", {}, 1, "blue"},
        {"replaced, then the survey reloaded", {{u"color", u"green"}, {u"color", u"teal"}}, 1, "teal"},
        {"a name differing in case is another variable", {{u"Color", u"pink"}}, 1, "teal"},
        {"a package load empties them", {}, 2, "red"},
        {"set after the package load, before its first Compile", {{u"color", u"navy"}}, 2, "navy"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The reload comes before the row's variables are set. A value set after the load but
        // before the Compile still counts, as "teal" shows, so it is the Compile that takes the
        // values over, not the load.
        if (s.reload == 1) {
            ASSERT_EQ(m_control.LoadSurveyXML(kControlSurvey), 0);
        }
        if (s.reload == 2) {
            ASSERT_EQ(m_control.LoadKELFile(U(path)), 0);
        }
        for (const auto& [name, value] : s.set) EXPECT_EQ(m_control.SetVariable(name, value), 0);
        const CompileRun run = RunCompile(m_control);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.placeholder, s.value);
    }
    // The element's text: variables in ascending name order; none gives the empty control element.
    ExpressionPasses::Calls().clear();
    // "b" is set before "a" on purpose of the check: the order found in the element's text cannot
    // then be the order of setting.
    ASSERT_EQ(m_control.SetVariable(u"b", u"<2>"), 0);
    ASSERT_EQ(m_control.SetVariable(u"a", u"1"), 0);
    // Without this load the element of the last Compile would stay in use and the two new
    // variables would not show.
    ASSERT_EQ(m_control.LoadSurveyXML(kControlSurvey), 0);
    RunCompile(m_control);
    ASSERT_FALSE(ExpressionPasses::Calls().empty());
    // The list was cleared above, so entry 0 is the first call of this Compile.
    const std::string text = ExpressionPasses::Calls()[0].elementText;
    // By code unit: "a" < "b" < "color".
    const size_t a = text.find("<name>a</name>"), b = text.find("<name>b</name>");
    // "color" is still held from the last row, where it was set to "navy" after the package load,
    // so the element has three variables.
    const size_t color = text.find("<name>color</name>");
    // npos is the largest size_t, so once "color" is known to be found, the two comparisons below
    // also fail if "a" or "b" is missing.
    ASSERT_NE(color, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, color);
    // The value was set as "<2>" and has to be escaped, or the element's text would not be
    // well-formed XML.
    EXPECT_NE(text.find("<value>&lt;2&gt;</value>"), std::string::npos);
    ASSERT_EQ(m_control.LoadKELFile(U(path)), 0);
    ExpressionPasses::Calls().clear();
    RunCompile(m_control);
    ASSERT_FALSE(ExpressionPasses::Calls().empty());
    // Position 0 means that the text begins with the empty control element: the package load
    // dropped all three variables.
    EXPECT_EQ(ExpressionPasses::Calls()[0].elementText.find("<control/>"), 0u);
}

TEST_F(ControlTest, KelMembersThroughCompile) {
    const std::string properties = "<property id=\"size\" type=\"number\"><value>24</value></property>";
    // Two of the three contents have position "none". They add nothing to a fragment, but scripts
    // can still reach them through GetContent, and Contents.Count includes them.
    const std::string contents = Content("t.txt", "dynamic", "placeholder", "text") +
                                 Content("lib.js", "static", "none", "javascript") +
                                 Content("page.html", "dynamic", "none", "html");
    struct Case {
        const char* what;
        const char* script;
        const char* text;
    };
    // The two URL rows name the same file but differ in their base: URLTo gives "Survey/P/lib.js",
    // ToURL gives "../Resources/Survey/P/lib.js".
    const Case cases[] = {
        {"package name and instance", "=CurrentKEL.Name + CurrentKEL.InstanceId", "P1"},
        {"the chosen output", "=CurrentKEL.OutputId", "main"},
        {"a host variable", "=CurrentKEL.PropValue(\"size\")", "48"},
        {"URLTo uses the element's base", "=CurrentKEL.URLTo(\"static/lib.js\")", "Survey/P/lib.js"},
        {"ToURL uses the interview's base", "=CurrentKEL.GetContent(\"static/lib.js\").ToURL()",
         "../Resources/Survey/P/lib.js"},
        {"ToText runs the passes over the content", "=CurrentKEL.GetContent(\"dynamic/page.html\").ToText()", "2"},
        {"the contents of the chosen output", "=CurrentKEL.Contents.Count", "3"},
        {"a property's type", "=CurrentKEL.GetProperty(\"size\").Type", "number"},
        {"the browser", "=Browser.ScreenWidth * 2", "2560"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({Descriptor(Output("main", contents), properties, "main"),
              {{"dynamic/t.txt", c.script}, {"static/lib.js", "x"}, {"dynamic/page.html", "=1+1"}}});
        // This must stand between Load and Compile: the package load empties the variables, and
        // the first Compile takes them over. The expected "48" shows that the variable goes before
        // the property's default of 24.
        m_control.SetVariable(u"size", u"48");
        m_control.SetBrowser(u"", u"screen-width: 1280", u"");
        const CompileRun run = RunCompile(m_control);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.placeholder, c.text);
    }
}

TEST_F(ControlTest, StartPosition) {
    struct Case {
        const char* what;
        const char16_t* question;
        int position;
    };
    // Two kinds of miss are kept apart: a shortcut that matches no question starts at 0 like no
    // question at all, while a known question without a record gives -1.
    const Case cases[] = {
        {"no active question", u"", 0},
        {"a shortcut of no question", u"NOPE", 0},
        {"shortcuts compare with case", u"age", 0},
        {"the question's first record", u"AGE", 2},
        {"a question without record", u"RATE", -1},
    };
    // One load serves all rows, since a change of the active question is seen by the next Compile
    // without a reload, unlike a change of a variable.
    Load(TextPackage("=1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_control.SetActiveQuestion(c.question);
        // The control gives the shortcut back as it was set, even when no question of the survey
        // matches it.
        EXPECT_EQ(U8(m_control.GetActiveQuestion()), U8(c.question));
        // Clearing in each row makes the count of 1 and the entry 0 below belong to this row's
        // Compile alone.
        ExpressionPasses::Calls().clear();
        EXPECT_EQ(RunCompile(m_control).result, 0);
        ASSERT_EQ(ExpressionPasses::Calls().size(), 1u);
        EXPECT_EQ(ExpressionPasses::Calls()[0].startPosition, c.position);
    }
    EXPECT_TRUE(m_control.IsModified());
    // A survey without records starts at -1 rather than raising.
    ASSERT_EQ(m_control.LoadSurveyXML(u"<Survey/>"), 0);
    // The empty shortcut gave 0 with the test survey; here the same setting must give -1, as the
    // survey has no records.
    m_control.SetActiveQuestion(u"");
    ExpressionPasses::Calls().clear();
    EXPECT_EQ(RunCompile(m_control).result, 0);
    ASSERT_EQ(ExpressionPasses::Calls().size(), 1u);
    EXPECT_EQ(ExpressionPasses::Calls()[0].startPosition, -1);
}

TEST_F(ControlTest, EngineErrorsAndTheirPrecedence) {
    // one.txt is listed first and so runs first. The rows about the first error rely on this
    // order.
    const std::string twoTexts = Output("o", Content("one.txt", "dynamic", "placeholder", "text") +
                                                 Content("two.txt", "dynamic", "foot", "text"));
    struct Case {
        const char* what;
        std::string one, two;
        int result;
        // Empty where the quoted text is not spelled out in the row; the message is then checked
        // against the error record instead.
        std::string message;
    };
    const Case cases[] = {
        {"a script error quotes the offending text", "=1 + CurrentKEL.Nope", "=2", engineScriptError,
         "Error in script near 'Nope'"},
        {"a missing property", "=CurrentKEL.PropValue(\"gone\")", "=2", enginePropertyNotFound,
         "Unkown property 'gone'"},
        {"GetProperty names it", "=CurrentKEL.GetProperty(\"Size\").Type", "=2", enginePropertyNotFound,
         "Unkown property 'Size'"},
        {"a missing content", "=CurrentKEL.GetContent(\"dynamic/none.txt\").Mode", "=2", engineContentNotFound,
         "Unkown content 'dynamic/none.txt'"},
        {"an infinite loop", "=CurrentKEL.GetContent(\"dynamic/one.txt\").ToText()", "=2", engineInfiniteLoop,
         "Infinite loop '=CurrentKEL.GetContent(\"dynamic/one.txt\").ToText()'"},
        {"a script error, then a missing property: the first wins", "=1 +* 2",
         "=CurrentKEL.PropValue(\"gone\")", engineScriptError, ""},
        {"a missing property, then a script error: the first wins", "=CurrentKEL.PropValue(\"gone\")", "=1 +* 2",
         enginePropertyNotFound, "Unkown property 'gone'"},
        {"a run failure is not recorded", "= ", "=CurrentKEL.PropValue(\"gone\")", enginePropertyNotFound,
         "Unkown property 'gone'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The property is "size" in lower case, so the row asking for "Size" also shows that
        // property names compare with case.
        Load({Descriptor(twoTexts, "<property id=\"size\" type=\"number\"><value>1</value></property>", "o"),
              {{"dynamic/one.txt", c.one}, {"dynamic/two.txt", c.two}}});
        const CompileRun run = RunCompile(m_control);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.outputId, "o"); // the fragments come back with the error
        if (!c.message.empty()) {
            EXPECT_EQ(run.message, c.message);
        }
        // Only a script error fills the record with a position, so the other codes are not looked
        // up there. In these rows the faulty script is the one in one.txt.
        if (c.result == engineScriptError) {
            int32_t code = 0, start = 0, length = 0;
            CString script;
            m_control.GetErrorInfo(&code, &start, &length, &script);
            EXPECT_NE(code, 0);
            // The recorded script lacks the leading "=" of the content's text, hence substr(1)
            // here and in the line below.
            EXPECT_EQ(U8(script), c.one.substr(1));
            // The start counts from 1. In "1 + CurrentKEL.Nope" the quoted "Nope" has start 16 and
            // length 4, which is offset 15 in the string.
            EXPECT_EQ(run.message, "Error in script near '" + c.one.substr(1).substr(start - 1, length) + "'");
        }
    }
}

// The same control goes through two packages, because the record has to outlive both the loads and
// the next Compile.
TEST_F(ControlTest, TheErrorRecordAcrossCompiles) {
    Load({Descriptor(Output("o", Content("t.txt", "dynamic", "placeholder", "text") +
                                     Content("i.png", "dynamic", "head", "image")),
                     "", "o"),
          {{"dynamic/t.txt", "=1 + CurrentKEL.Nope"}, {"dynamic/i.png", "x"}}});
    // A failed generation takes precedence over the recorded script error.
    CompileRun run = RunCompile(m_control);
    // The text runs before the image and records its script error, but the image's generation
    // failure decides the result and the message.
    EXPECT_EQ(run.result, kelMediaDynamic);
    EXPECT_EQ(run.message, "Error 9 while running content");
    int32_t code = 0, start = 0, length = 0;
    CString script;
    m_control.GetErrorInfo(&code, &start, &length, &script);
    // The script error is still recorded although Compile returned another code, so a host can ask
    // for it after a generation failure.
    EXPECT_NE(code, 0);
    EXPECT_EQ(U8(script), "1 + CurrentKEL.Nope");
    EXPECT_EQ(U8(script.Mid(start - 1, length)), "Nope");
    // A Compile without script error: code 0, the rest of the earlier error kept.
    Load(TextPackage("=3"));
    run = RunCompile(m_control);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.placeholder, "3");
    // The starting values differ from the expected ones (0 for the code, the earlier start and
    // length), so the checks below also show that GetErrorInfo wrote all of them.
    int32_t code2 = -1, start2 = 0, length2 = 0;
    CString script2;
    m_control.GetErrorInfo(&code2, &start2, &length2, &script2);
    EXPECT_EQ(code2, 0);
    EXPECT_EQ(start2, start);
    EXPECT_EQ(length2, length);
    EXPECT_EQ(script2, script);
}

} // namespace
