// libFuzzer target: a dynamic text through the three text passes (templates,
// inline expressions, answer markers) over a small answered interview, with a
// host and a KEL element, at a position the first byte picks. A text without
// marks stays as it is, and the same text expands the same way twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/InterviewLayer.h"
#include "kel/CKelControl.h"
#include "platform/CWnd.h"
#include "platform/Clock.h"
#include "survey/CElement.h"
#include "survey/CMarkup.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Captions and answers that hold marks of their own.
const char16_t kSurvey[] = uR"(<Survey>
  <Languages><Language ID="1033" Default="1"/></Languages>
  <Questions>
    <Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="closed" MaxResponse="3">
      <Modalities>
        <Modality ID="10">Yes ??SEED??</Modality><Modality ID="12">No !!1+1!!</Modality>
        <Modality ID="15">??LabelsAsXml??</Modality>
      </Modalities>
    </Question>
    <Question ID="19" Shortcut="AGE" ElementType="question" QuestionType="numeric"/>
    <Question ID="20" Shortcut="WHY" ElementType="question" QuestionType="open"/>
    <Question ID="30" Shortcut="BRANDS" ElementType="loop" QuestionType="table">
      <Modalities><Modality ID="41">A</Modality><Modality ID="42">B ??Q1??</Modality></Modalities>
      <Questions>
        <Question ID="31" Shortcut="RATE" ElementType="question" QuestionType="numeric"/>
      </Questions>
    </Question>
  </Questions>
</Survey>)";

// Takes over the script error records it receives.
class Host : public CWnd {
public:
    Host() { CreateSink(); }
    ~Host() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
        if (message == WM_SCRIPT_ERROR) delete reinterpret_cast<ScriptErrorRecord*>(lParam);
        return 1;
    }
};

struct Fixture {
    Fixture() {
        InstallInterviewLayer();
        CMarkup xml;
        xml.SetDoc(kSurvey);
        Require(survey.LoadFromXml(xml));
        auto* package = new CKelControl;
        package->m_name = u"P";
        auto* resource = new CMediaResource;
        resource->Type = CMediaResource::kPackageType;
        resource->SetPackage(package);
        element.Resource = survey.AddResource(resource);
        saisie = std::make_unique<CMasqueSaisie>(&survey);
        Require(saisie->StartInterview());
        const char16_t* answers[] = {u"10;12;15", u"41.5", u"typed ??WHY?? !!2!! {%=3%}"};
        for (int i = 0; i < 3; ++i) {
            CReponse* record = saisie->GetResponseAt(i);
            record->State = CMasqueSaisie::StateAnswered;
            record->Value = answers[i];
        }
        saisie->m_pHost = &host;
        saisie->m_textStepLimit = 20000;
        saisie->m_textMemoryLimit = 16 << 20;
    }
    CQuestionnaire survey;
    Host host;
    CElement element;
    std::unique_ptr<CMasqueSaisie> saisie;
};

bool HasMarks(const CString& text) {
    return text.Find(u"{%") >= 0 || text.Find(u"!!") >= 0 || text.Find(u"??") >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 2048) return 0;
    // The clock stays fixed, so DATE and TIME read the same in both expansions.
    SetFixedClock(1700000000);
    static Fixture f;
    const int count = f.saisie->GetResponseCount();
    const int position = data[0] % (count + 1) - 1; // -1 or a record
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    CString first = text, second = text;
    f.saisie->ProcessText(first, position, 7, &f.element, 0);
    f.saisie->ProcessText(second, position, 7, &f.element, 0);
    Require(first == second);
    if (!HasMarks(text)) Require(first == text);
    return 0;
}
