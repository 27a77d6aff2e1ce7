/*
 * Builds a table of host scenarios over small packages written to a temporary folder, and plays
 * one scenario on a control living in this process. EndToEndScenarios assembles descriptor texts,
 * has them written in folder or zip form and keeps only the resulting paths, so the TempFolder
 * must outlive the runs. RunDirect takes one scenario, makes the host's calls in their fixed order
 * on a new control and collects what came back in an Outcome. Outcomes compare with == and print
 * through the operator here, so a mismatch between two runs can be read field by field.
 */
#include "tests/control/com/EndToEndRuns.h"

#include <stdexcept>

#include "control/CKELEngineCtrl.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/RepoFiles.h"
#include "tests/support/U8.h"

namespace {

CString U(const std::string& s) { return CString::FromUtf8(s); }

// An empty defaultOutput drops the attribute altogether instead of writing an empty one: two empty
// arguments give a bare <outputs></outputs>.
std::string Descriptor2(const std::string& outputs, const std::string& defaultOutput) {
    return "<control version=\"2\"><info><name>P</name></info><outputs" +
           (defaultOutput.empty() ? std::string() : " defaultOutput=\"" + defaultOutput + "\"") + ">" + outputs +
           "</outputs></control>";
}
// The arguments are pasted in unescaped, so they must already be valid XML. The quotes in
// Browser.Name = "Edge" are fine in element text; a < or & would have to be written as an entity.
std::string TextOutput(const std::string& id, const std::string& file, const std::string& condition = "") {
    return "<output id=\"" + id + "\">" + (condition.empty() ? "" : "<condition>" + condition + "</condition>") +
           "<content fileName=\"" + file + "\" mode=\"dynamic\" position=\"placeholder\" type=\"text\"/></output>";
}

const char kSurvey[] = R"(<Survey>
  <Questions>
    <Question ID="1" Shortcut="INTRO" ElementType="chapter">
      <Questions><Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="closed"/></Questions>
    </Question>
  </Questions>
</Survey>)";

} // namespace

// Texts are put in quotes so that an empty one can be told from a missing one in a failure
// message.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{survey " << o.loadSurvey << ", kel " << o.loadKel << ", compile " << o.compile << ", message '"
               << o.message << "', output '" << o.outputId << "', head '" << o.head << "', placeholder '"
               << o.placeholder << "', foot '" << o.foot << "', error " << o.errorCode << " " << o.errorStart << " "
               << o.errorLength << " '" << o.errorScript << "', question '" << o.activeQuestion << "'}";
}

std::vector<Scenario> EndToEndScenarios(const TempFolder& temp) {
    // One spec written twice, so the "folder" and "zip" scenarios differ only in the form of the
    // package.
    const PackageSpec helloSpec{Descriptor2(TextOutput("o", "t.txt"), "o"), {{"dynamic/t.txt", "hello"}}};
    const std::string hello = WritePackage(temp, "hello", helloSpec, PackageForm::Folder);
    const std::string helloZip = WritePackage(temp, "hello", helloSpec, PackageForm::Zip);
    // Each output has its own one-letter file, so the text delivered shows which output was
    // chosen. The last has no condition and is also the default.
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
    // The descriptor names gone.txt while the file list is empty, so the reference leads nowhere.
    const std::string missing =
        WritePackage(temp, "missing", {Descriptor2(TextOutput("o", "gone.txt"), "o"), {}}, PackageForm::Zip);
    const std::string bundledSurvey = ReadFileBytes(RepoPath("examples/survey.xml"));
    // An empty survey text makes RunDirect skip LoadSurveyXML, so an unreadable file would
    // silently turn the bundled scenarios into runs without a survey.
    if (bundledSurvey.empty()) throw std::runtime_error("examples/survey.xml cannot be read");
    const std::string bundled = PathUtf8(RepoPath("examples/kel/RatingStars"));

    // The values follow Scenario's member order: label, survey, kel, identity, capabilities,
    // variables, question, requestedId. "output by id" asks for "last" while its identity names
    // Edge, so the requested id competes with a condition on the browser.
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
        {"bundled with javascript", bundledSurvey, bundled, "", "javascript: 1", {}, "", ""},
        {"bundled plain", bundledSurvey, bundled, "", "", {}, "", ""},
    };
}

// The result refers into the given vector and lives only as long as that does. A misspelt label
// throws instead of yielding an empty scenario that would still run.
const Scenario& FindScenario(const std::vector<Scenario>& scenarios, const std::string& label) {
    for (const Scenario& s : scenarios)
        if (s.label == label) return s;
    throw std::invalid_argument("no scenario " + label);
}

Outcome RunDirect(const Scenario& s) {
    CKELEngineCtrl control;
    Outcome o;
    // A skipped load leaves its result at the 0 the Outcome starts with.
    if (!s.survey.empty()) o.loadSurvey = control.LoadSurveyXML(U(s.survey));
    if (!s.kel.empty()) o.loadKel = control.LoadKELFile(U(s.kel));
    control.SetBrowser(U(s.identity), U(kBrowserResolution), U(s.capabilities));
    for (const auto& [name, value] : s.variables) control.SetVariable(U(name), U(value));
    control.SetActiveQuestion(U(s.question));
    // outputId goes in as the request and comes back as Compile leaves it. The "(unset)" start
    // values show whether Compile wrote an empty text or left the variable alone.
    CString message = u"(unset)", outputId = U(s.requestedId), head = u"(unset)", placeholder = u"(unset)",
            foot = u"(unset)";
    o.compile = control.Compile(message, outputId, head, placeholder, foot);
    o.message = U8(message), o.outputId = U8(outputId), o.head = U8(head), o.placeholder = U8(placeholder);
    o.foot = U8(foot);
    int32_t code = 0, start = 0, length = 0;
    CString script = u"(unset)";
    // Asked after Compile, so that it reports the state Compile left behind.
    control.GetErrorInfo(&code, &start, &length, &script);
    o.errorCode = code, o.errorStart = start, o.errorLength = length, o.errorScript = U8(script);
    o.activeQuestion = U8(control.GetActiveQuestion());
    return o;
}
