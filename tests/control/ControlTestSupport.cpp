/*
 * Builds test packages on disk and swaps the control's text expander for a small evaluator that
 * logs its calls. EvaluateText compiles and runs a text beginning with '=' as one script over the
 * interview and puts the result back into the same string. ExpressionPasses installs it on
 * construction and puts the earlier expander back on destruction; the call log is static, so a
 * test can read it without the object.
 */
#include "tests/control/ControlTestSupport.h"

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/InterviewLayer.h"
#include "language/CompiledCode.h"
#include "language/CToken.h"
#include "survey/CElement.h"
#include "tests/support/ZipTestWriter.h"

const char16_t kControlSurvey[] = uR"(<Survey>
  <Languages><Language ID="1033" Default="1"/></Languages>
  <Questions>
    <Question ID="1" Shortcut="INTRO" ElementType="chapter">
      <Questions>
        <Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="closed">
          <Modalities><Modality ID="10" EC="1"/><Modality ID="12" EC="2"/></Modalities>
        </Question>
        <Question ID="19" Shortcut="AGE" ElementType="question" QuestionType="numeric"/>
      </Questions>
    </Question>
    <Question ID="30" Shortcut="NOBRANDS" ElementType="loop" QuestionType="table">
      <Questions>
        <Question ID="31" Shortcut="RATE" ElementType="question" QuestionType="numeric"/>
      </Questions>
    </Question>
  </Questions>
</Survey>)";

const char* FormName(PackageForm form) { return form == PackageForm::Folder ? "folder" : "zip"; }

// Each file name already starts with its mode directory, so dynamic/t.txt lands in
// Resources/dynamic/t.txt of a folder, or in resources/dynamic/t.txt of an archive.
std::string WritePackage(const TempFolder& temp, const std::string& name, const PackageSpec& spec,
                         PackageForm form) {
    if (form == PackageForm::Folder) {
        temp.Write(name + "/Config.xml", spec.descriptor);
        for (const auto& [file, bytes] : spec.files) temp.Write(name + "/Resources/" + file, bytes);
        return temp / name;
    }
    ZipTestWriter zip;
    zip.Add("Config.xml", spec.descriptor);
    for (const auto& [file, bytes] : spec.files) zip.Add("resources/" + file, bytes);
    temp.Write(name + ".zip", zip.Build());
    return temp / (name + ".zip");
}

std::string Descriptor(const std::string& outputs, const std::string& properties, const std::string& defaultOutput) {
    // The attribute is left out entirely when no default is given, rather than written empty.
    const std::string defaultAttribute = defaultOutput.empty() ? "" : " defaultOutput=\"" + defaultOutput + "\"";
    return "<control version=\"2\"><info><name>P</name><author>A</author></info><outputs" + defaultAttribute + ">" +
           outputs + "</outputs><properties>" + properties + "</properties></control>";
}

namespace {

constexpr int kMaxDepth = 50;

void EvaluateText(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element, int depth) {
    // Logged before the text is looked at, so plain texts and calls refused for their depth appear
    // in the log too.
    ExpressionPasses::Calls().push_back(
        {text.ToUtf8(), startPosition, element ? element->MMInCtrl.ToUtf8() : std::string(), depth});
    if (text.IsEmpty() || text[0] != u'=') return;
    // Depth 50 still runs and 51 is reported; the text then stays as it was, while the two script
    // failures below empty it.
    if (depth > kMaxDepth) {
        if (interview) interview->SendToHost(WM_INFINITE_LOOP, 0, reinterpret_cast<LPARAM>(text.GetString()));
        return;
    }
    const CString script = text.Mid(1);
    CMasqueLanguage language(interview, startPosition, startPosition, nullptr, element);
    CompiledCode code;
    int error = 0, start = 0, length = 0;
    if (!language.CompileScript(script, &code.Code(), &error, &start, &length, 1)) {
        if (interview) interview->ReportScriptError(script, error, start, length);
        text.Empty();
        return;
    }
    CToken* result = nullptr;
    int runError = 0;
    // The depth travels as an integer inside the pointer argument and must not be dereferenced.
    void* runDepth = reinterpret_cast<void*>(static_cast<intptr_t>(depth + 1));
    if (!language.Execute(&code.Code(), &result, &runError, runDepth)) {
        if (interview) interview->NotifyEvaluationFailed(runError, script);
        text.Empty();
        return;
    }
    text = result ? result->ToString(0) : CString();
}

} // namespace

std::vector<PassCall>& ExpressionPasses::Calls() {
    static std::vector<PassCall> calls;
    return calls;
}

ExpressionPasses::ExpressionPasses() {
    // The layer's own passes would replace these if it were installed later.
    InstallInterviewLayer();
    // Read after the install above, so the destructor puts back the expander in force at that
    // point and not an earlier one.
    m_before = CKelControl::GetTextExpander();
    Calls().clear();
    CKelControl::SetTextExpander(&EvaluateText);
}

ExpressionPasses::~ExpressionPasses() { CKelControl::SetTextExpander(m_before); }
