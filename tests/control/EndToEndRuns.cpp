/*
 * Runs the control through a fixed table of packages, surveys and browser settings and turns the
 * results into a text that can be compared byte for byte. EndToEndScenarios writes the packages
 * and returns the cases, RunDirect takes one case through a new control, and OutcomesText prints
 * the collected results one field per line. WithoutClockFields drops lines by the label and field
 * name that OutcomesText puts at their start, so the two must agree on the line format. The
 * packages live in the caller's temporary folder, which has to outlast the runs.
 */
#include "tests/control/EndToEndRuns.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "control/CKELEngineCtrl.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/RepoFiles.h"
#include "tests/support/U8.h"

namespace {

CString U(const std::string& s) { return CString::FromUtf8(s); }

std::string Descriptor2(const std::string& outputs, const std::string& defaultOutput) {
    return "<control version=\"2\"><info><name>P</name></info><outputs" +
           (defaultOutput.empty() ? std::string() : " defaultOutput=\"" + defaultOutput + "\"") + ">" + outputs +
           "</outputs></control>";
}
std::string TextOutput(const std::string& id, const std::string& file, const std::string& condition = "") {
    // Arguments go into the XML unescaped. The quotes around Edge in a condition are fine inside
    // an element, but a less-than sign or an ampersand would have to arrive already escaped.
    return "<output id=\"" + id + "\">" + (condition.empty() ? "" : "<condition>" + condition + "</condition>") +
           "<content fileName=\"" + file + "\" mode=\"dynamic\" position=\"placeholder\" type=\"text\"/></output>";
}

// An output of one content.
std::string OneContent(const std::string& file, const std::string& mode, const std::string& position,
                       const std::string& type) {
    return "<output id=\"o\"><content fileName=\"" + file + "\" mode=\"" + mode + "\" position=\"" + position +
           "\" type=\"" + type + "\"/></output>";
}

// A package of two dynamic texts, the placeholder's and the foot's, with an
// author and the text property "label", for the text passes.
PackageSpec Passes(const std::string& placeholder, const std::string& foot) {
    // The default output holds both contents, so a case reaches them without requesting an output
    // id.
    return {"<control version=\"2\"><info><name>P</name><author>A</author></info><outputs defaultOutput=\"o\">"
            "<output id=\"o\"><content fileName=\"t.txt\" mode=\"dynamic\" position=\"placeholder\" type=\"text\"/>"
            "<content fileName=\"u.txt\" mode=\"dynamic\" position=\"foot\" type=\"text\"/></output></outputs>"
            "<properties><property id=\"label\" type=\"text\"><value>none</value></property></properties></control>",
            {{"dynamic/t.txt", placeholder}, {"dynamic/u.txt", foot}}};
}

const char kSurvey[] = R"(<Survey>
  <Questions>
    <Question ID="1" Shortcut="INTRO" ElementType="chapter">
      <Questions><Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="closed"/></Questions>
    </Question>
  </Questions>
</Survey>)";

} // namespace

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{survey " << o.loadSurvey << ", kel " << o.loadKel << ", compile " << o.compile << ", message '"
               << o.message << "', output '" << o.outputId << "', head '" << o.head << "', placeholder '"
               << o.placeholder << "', foot '" << o.foot << "', error " << o.errorCode << " " << o.errorStart << " "
               << o.errorLength << " '" << o.errorScript << "', question '" << o.activeQuestion << "'}";
}

std::vector<Scenario> EndToEndScenarios(const TempFolder& temp) {
    const PackageSpec helloSpec{Descriptor2(TextOutput("o", "t.txt"), "o"), {{"dynamic/t.txt", "hello"}}};
    const std::string hello = WritePackage(temp, "hello", helloSpec, PackageForm::Folder);
    const std::string helloZip = WritePackage(temp, "hello", helloSpec, PackageForm::Zip);
    // Three outputs for the selection cases: one bound to the browser name, one to a test on
    // question 17, and the default without a condition. Each has its own letter as content, so the
    // placeholder shows which was taken.
    const std::string choice = WritePackage(
        temp, "choice",
        {Descriptor2(TextOutput("edge", "a.txt", "Browser.Name = \"Edge\"") +
                         TextOutput("unanswered", "b.txt", "??17?? = NR") + TextOutput("last", "c.txt"),
                     "last"),
         {{"dynamic/a.txt", "A"}, {"dynamic/b.txt", "B"}, {"dynamic/c.txt", "C"}}},
        PackageForm::Folder);
    const std::string noDefault =
        WritePackage(temp, "nodefault", {Descriptor2("", ""), {{"dynamic/t.txt", "x"}}}, PackageForm::Zip);
    const std::string badCondition = WritePackage(
        temp, "badcondition", {Descriptor2(TextOutput("o", "t.txt", "1 +"), "o"), {{"dynamic/t.txt", "x"}}},
        PackageForm::Folder);
    const std::string missing =
        WritePackage(temp, "missing", {Descriptor2(TextOutput("o", "gone.txt"), "o"), {}}, PackageForm::Zip);
    // A UTF-8 text needs its byte-order mark (without one it is read as Windows-1252).
    const std::string quoted = WritePackage(
        temp, "quoted", {Descriptor2(TextOutput("o", "t.txt"), "o"), {{"dynamic/t.txt", "\xEF\xBB\xBF" "a\"b\\c\r\nd\t\xC3\xA9"}}},
        PackageForm::Folder);
    const std::string image = WritePackage(
        temp, "image", {Descriptor2(OneContent("i.png", "dynamic", "head", "image"), "o"), {{"dynamic/i.png", "x"}}},
        PackageForm::Zip);
    const std::string binary = WritePackage(
        temp, "binary", {Descriptor2(OneContent("b.bin", "static", "foot", "binary"), "o"), {{"static/b.bin", "x"}}},
        PackageForm::Folder);
    const std::string staticText = WritePackage(
        temp, "statictext", {Descriptor2(OneContent("s.txt", "static", "foot", "text"), "o"), {{"static/s.txt", "x"}}},
        PackageForm::Zip);
    const PackageSpec expandSpec = Passes(
        "{%=CurrentKEL.PropValue(\"label\")%}|!!Browser.Name!!|??RESPATH??|{% Write(1/4) %}",
        "!!CurrentKEL.PropValue(\"label\")!!");
    const std::string expand = WritePackage(temp, "expand", expandSpec, PackageForm::Folder);
    const std::string expandZip = WritePackage(temp, "expand", expandSpec, PackageForm::Zip);
    const std::string scriptError =
        WritePackage(temp, "scripterror", Passes("a{% x = %}b", "!!CurrentKEL.PropValue(\"gone\")!!"), PackageForm::Zip);
    const std::string property =
        WritePackage(temp, "property", Passes("[!!CurrentKEL.PropValue(\"gone\")!!]", "a{% x = %}b"), PackageForm::Folder);
    const std::string content =
        WritePackage(temp, "content", Passes("!!CurrentKEL.GetContent(\"dynamic/none.txt\").Mode!!", ""), PackageForm::Zip);
    // The placeholder's file asks for its own text, so expanding it calls for the same expansion
    // again without end.
    const std::string loop = WritePackage(
        temp, "loop", Passes("{%:=CurrentKEL.GetContent(\"dynamic/t.txt\").ToText()%}", ""), PackageForm::Zip);
    const std::string bundledSurvey = ReadFileBytes(RepoPath("examples/survey.xml"));
    // RunDirect skips the load for an empty survey text, so without this check an unreadable
    // example would run as a case with no survey.
    if (bundledSurvey.empty()) throw std::runtime_error("examples/survey.xml cannot be read");
    const std::string bundled = PathUtf8(RepoPath("examples/kel/RatingStars"));

    // Fields in order: label, survey XML, package path, browser identity, browser capabilities,
    // variables, active question, requested output id, and the fields that depend on the clock.
    // Labels must be unique, since FindScenario returns the first match and the outcome lines
    // start with them.
    return {
        {"nothing loaded", "", "", "", "", {}, "", ""},
        {"no package", kSurvey, "", "", "", {}, "", ""},
        {"broken survey", "<Survey>", hello, "", "", {}, "", ""},
        {"not a survey", "<Questionnaire/>", hello, "", "", {}, "", ""},
        {"folder", kSurvey, hello, "", "", {{"a", "b=c"}, {"empty", ""}}, "Q1", ""},
        {"zip", kSurvey, helloZip, "", "", {}, "", ""},
        {"output by id", kSurvey, choice, "name: Edge", "", {}, "", "last"},
        {"output by browser", kSurvey, choice, "NAME: Edge", "", {}, "", ""},
        {"output by answer", kSurvey, choice, "name: Opera", "", {}, "", ""},
        {"unknown output id", kSurvey, choice, "", "", {}, "", "nosuch"},
        {"no default output", kSurvey, noDefault, "", "", {}, "", ""},
        {"bad condition", kSurvey, badCondition, "", "", {}, "NOSUCH", ""},
        {"missing resource", kSurvey, missing, "", "", {}, "", ""},
        {"no package file", kSurvey, temp / "nothing.zip", "", "", {}, "", ""},
        {"quoted text", kSurvey, quoted, "", "", {}, "", ""},
        {"image content", kSurvey, image, "", "", {}, "", ""},
        {"binary content", kSurvey, binary, "", "", {}, "", ""},
        {"static text content", kSurvey, staticText, "", "", {}, "", ""},
        {"text passes", kSurvey, expand, "name: Edge", "", {{"label", "<b>"}}, "", ""},
        {"text passes zip", kSurvey, expandZip, "name: Edge", "", {{"label", "<b>"}}, "", ""},
        {"script error", kSurvey, scriptError, "", "", {}, "", ""},
        {"unknown property", kSurvey, property, "", "", {}, "", ""},
        {"unknown content", kSurvey, content, "", "", {}, "", ""},
        {"infinite loop", kSurvey, loop, "", "", {}, "", ""},
        {"bundled with javascript", bundledSurvey, bundled, "", "javascript: 1", {}, "", "", {"placeholder"}},
        {"bundled plain", bundledSurvey, bundled, "", "", {}, "", ""},
    };
}

// The reference points into the vector passed in, so that vector must outlive it; a temporary
// would leave it dangling. An unknown label throws, so a mistyped name cannot go unnoticed.
const Scenario& FindScenario(const std::vector<Scenario>& scenarios, const std::string& label) {
    for (const Scenario& s : scenarios)
        if (s.label == label) return s;
    throw std::invalid_argument("no scenario " + label);
}

// A failed load does not end the run: the remaining calls are made all the same, so Compile is
// also recorded for a broken survey or an absent package.
Outcome RunDirect(const Scenario& s) {
    CKELEngineCtrl control;
    Outcome o;
    // An empty survey or path means the load is not called at all, and the outcome keeps its
    // initial value for it.
    if (!s.survey.empty()) o.loadSurvey = control.LoadSurveyXML(U(s.survey));
    if (!s.kel.empty()) o.loadKel = control.LoadKELFile(U(s.kel));
    control.SetBrowser(U(s.identity), U(kBrowserResolution), U(s.capabilities));
    for (const auto& [name, value] : s.variables) control.SetVariable(U(name), U(value));
    control.SetActiveQuestion(U(s.question));
    // The marker text tells a result that Compile left alone from one it set to empty. outputId
    // goes in with the requested id and is recorded as whatever Compile leaves there.
    CString message = u"(unset)", outputId = U(s.requestedId), head = u"(unset)", placeholder = u"(unset)",
            foot = u"(unset)";
    o.compile = control.Compile(message, outputId, head, placeholder, foot);
    o.message = U8(message), o.outputId = U8(outputId), o.head = U8(head), o.placeholder = U8(placeholder);
    o.foot = U8(foot);
    int32_t code = 0, start = 0, length = 0;
    CString script = u"(unset)";
    control.GetErrorInfo(&code, &start, &length, &script);
    o.errorCode = code, o.errorStart = start, o.errorLength = length, o.errorScript = U8(script);
    o.activeQuestion = U8(control.GetActiveQuestion());
    return o;
}

namespace {

// Keeps a value on one line of printable ASCII, which filtering by line depends on. For example,
// the bytes of a"b, CR, LF, tab and é give "a\"b\x0D\n\x09\xC3\xA9", outer quotes included.
std::string Quoted(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    // Unsigned, because a byte such as 0xC3 could be negative as plain char, and c >> 4 would then
    // index outside kHex instead of giving 12, the digit C.
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out += '"';
    return out;
}

} // namespace

std::string OutcomesText(const std::vector<std::pair<std::string, Outcome>>& outcomes) {
    std::string out;
    for (const auto& [label, o] : outcomes) {
        // These field names are the ones a scenario's clockFields must use, spelled exactly.
        const auto line = [&](const char* field, const std::string& value) {
            out += label + "." + field + ": " + value + "\n";
        };
        line("LoadSurveyXML", std::to_string(o.loadSurvey));
        line("LoadKELFile", std::to_string(o.loadKel));
        line("Compile", std::to_string(o.compile));
        line("errorMessage", Quoted(o.message));
        line("outputID", Quoted(o.outputId));
        line("head", Quoted(o.head));
        line("placeholder", Quoted(o.placeholder));
        line("foot", Quoted(o.foot));
        line("GetErrorInfo", std::to_string(o.errorCode) + " " + std::to_string(o.errorStart) + " " +
                                 std::to_string(o.errorLength) + " " + Quoted(o.errorScript));
        line("ActiveQuestion", Quoted(o.activeQuestion));
    }
    return out;
}

std::string WithoutClockFields(const std::string& text, const std::vector<Scenario>& scenarios) {
    // Each prefix runs from the label to the colon and space, so bundled with
    // javascript.placeholder is dropped while bundled plain.placeholder stays.
    std::vector<std::string> prefixes;
    for (const Scenario& s : scenarios)
        for (const std::string& field : s.clockFields) prefixes.push_back(s.label + "." + field + ": ");
    std::string out;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline gives npos, which min cuts to the last index: for a,
        // newline, b the ends are 2 and 3. Empty text never enters the loop, so size() - 1 does
        // not wrap.
        const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        // The view includes the newline, so a dropped line leaves no blank one behind.
        const std::string_view line(text.data() + start, end - start);
        bool clock = false;
        for (const std::string& p : prefixes) clock = clock || line.starts_with(p);
        if (!clock) out += line;
        start = end;
    }
    return out;
}

std::string ExpectedOutcomesPath() { return PathUtf8(RepoPath("tests/control/end_to_end.expected")); }

// Read afresh at each call, so a run that has just written the file compares against the new
// bytes.
std::string ExpectedOutcomesText() { return ReadFileBytes(Utf8Path(ExpectedOutcomesPath())); }
