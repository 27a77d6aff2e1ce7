#include "tests/control/ControlTestSupport.h"

#include "interview/InterviewLayer.h"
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
    const std::string defaultAttribute = defaultOutput.empty() ? "" : " defaultOutput=\"" + defaultOutput + "\"";
    return "<control version=\"2\"><info><name>P</name><author>A</author></info><outputs" + defaultAttribute + ">" +
           outputs + "</outputs><properties>" + properties + "</properties></control>";
}

namespace {

void RecordText(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element, int depth) {
    RecordedPasses::Calls().push_back(
        {text.ToUtf8(), startPosition, element ? element->MMInCtrl.ToUtf8() : std::string(), depth});
    ExpandKelText(text, interview, startPosition, element, depth);
}

} // namespace

std::vector<PassCall>& RecordedPasses::Calls() {
    static std::vector<PassCall> calls;
    return calls;
}

RecordedPasses::RecordedPasses() {
    InstallInterviewLayer();
    m_before = CKelControl::GetTextExpander();
    Calls().clear();
    CKelControl::SetTextExpander(&RecordText);
}

RecordedPasses::~RecordedPasses() { CKelControl::SetTextExpander(m_before); }
