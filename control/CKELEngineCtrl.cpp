// CKELEngineCtrl: the operations of the dispatch interface and the Compile road.
#include "control/CKELEngineCtrl.h"

#include <memory>

#include "control/EngineErrorCode.h"
#include "generation/KelGenerator.h"
#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/InterviewLayer.h"
#include "kel/CKelControl.h"
#include "platform/Format.h"
#include "platform/PathUtils.h"
#include "survey/CElement.h"
#include "survey/CMarkup.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

namespace {

// The folder of the package resource below the resource root, and the
// interview's resource base that generation builds URLs on.
constexpr char16_t kPackageBasePath[] = u"Survey/";
constexpr char16_t kResourceBase[] = u"../Resources/Survey/";

// The variables as the element carries them: a "control" root with one
// "property" of "name" and "value" per variable, in the map's order.
CString VariablesText(const std::map<CString, CString>& variables) {
    // Each IntoElem makes the elements added next children of the one just added, and OutOfElem
    // returns so that the next property becomes a sibling. Variable a with value 1 gives one
    // property holding name a and value 1; an empty map gives a bare control root.
    CMarkup xml;
    xml.AddElem(u"control");
    xml.IntoElem();
    for (const auto& [name, value] : variables) {
        xml.AddElem(u"property");
        xml.IntoElem();
        xml.AddElem(u"name", name);
        xml.AddElem(u"value", value);
        xml.OutOfElem();
    }
    xml.OutOfElem();
    return xml.GetDoc();
}

} // namespace

CKELEngineCtrl::CKELEngineCtrl() {
    InstallInterviewLayer();
    CreateSink();
}

CKELEngineCtrl::~CKELEngineCtrl() {
    // No notification may reach a half-destroyed control.
    DestroyWindow();
    delete m_pQuestionnaire;
    delete m_pPackage;
    delete m_pElement;
}

void CKELEngineCtrl::AboutBox() {}

int16_t CKELEngineCtrl::LoadSurveyXML(const CString& strXML) {
    delete std::exchange(m_pQuestionnaire, nullptr);
    // The element goes with the survey because its Resource is an index into that survey's
    // resources and would mean nothing in another one.
    delete std::exchange(m_pElement, nullptr);
    // The new survey stays local until it has loaded. On either failure it is destroyed on return
    // and the member remains null, so the next Compile answers engineNoSurvey.
    auto survey = std::make_unique<CQuestionnaire>();
    switch (survey->LoadFromText(strXML)) {
    case SurveyTextResult::NotWellFormed: return -1;
    case SurveyTextResult::NotASurvey: return -2;
    case SurveyTextResult::Loaded: break;
    }
    m_pQuestionnaire = survey.release();
    return 0;
}

int16_t CKELEngineCtrl::LoadKELFile(const CString& strFile) {
    // Dropping the element makes the next Compile build one from the new package. Variables are
    // emptied below, so a host must set them after this call, not before it.
    delete std::exchange(m_pElement, nullptr);
    delete m_pPackage;
    m_pPackage = new CKelControl();
    m_variables.clear();
    const KelLoadResult result = PathIsDirectory(strFile) ? m_pPackage->LoadFromFolder(strFile)
                                                          : m_pPackage->LoadFromZip(strFile, m_errorScript);
    return static_cast<int16_t>(result);
}

void CKELEngineCtrl::SetBrowser(const CString& strIdentity, const CString& strResolution,
                                const CString& strCapabilities) {
    m_browserIdentity = strIdentity;
    m_browserResolution = strResolution;
    m_browserCapabilities = strCapabilities;
}

int16_t CKELEngineCtrl::SetVariable(const CString& strName, const CString& strValue) {
    m_variables[strName] = strValue;
    return 0;
}

void CKELEngineCtrl::SetActiveQuestion(const CString& shortcut) {
    // The shortcut is not checked here; it is looked up in the survey at each Compile, so it can
    // be set before a survey is loaded.
    m_activeQuestion = shortcut;
    m_modified = true;
}

void CKELEngineCtrl::GetErrorInfo(int32_t* pErrorCode, int32_t* pErrorStart, int32_t* pErrorLength,
                                  CString* pErrorScript) const {
    // Each pointer may be null, which lets a caller ask for just the values it needs.
    if (pErrorCode) *pErrorCode = m_errorCode;
    if (pErrorStart) *pErrorStart = m_errorStart;
    if (pErrorLength) *pErrorLength = m_errorLength;
    if (pErrorScript) *pErrorScript = m_errorScript;
}

// Needs a survey and a package, since both are dereferenced; Compile tests for them before
// calling.
void CKELEngineCtrl::BuildElement() {
    auto resource = std::make_unique<CMediaResource>();
    resource->Type = CMediaResource::kPackageType;
    resource->BasePath = kPackageBasePath;
    // The resource gets a CKelControl of its own, so it is not left with a dangling pointer when
    // LoadKELFile deletes m_pPackage.
    resource->SetPackage(new CKelControl(*m_pPackage));
    const int index = m_pQuestionnaire->AddResource(resource.get());
    // Released only after AddResource has returned: if that call throws, the resource is still
    // freed here, and afterwards it belongs to the survey.
    resource.release();
    auto element = std::make_unique<CElement>();
    element->Resource = index;
    element->InstanceId = 1;
    element->MMInCtrl = VariablesText(m_variables);
    m_pElement = element.release();
}

int CKELEngineCtrl::StartPosition(const CMasqueSaisie& interview) const {
    // A survey without records has no position to start at.
    if (interview.GetResponseCount() == 0) return -1;
    int index = -1;
    // Without a shortcut, or with one the survey does not know, the interview starts at position
    // 0. The index is used only when the lookup succeeds.
    if (m_activeQuestion.IsEmpty() || !m_pQuestionnaire->FindQuestionByShortcut(m_activeQuestion, &index)) return 0;
    const CQuestion* question = m_pQuestionnaire->Questions[static_cast<size_t>(index)];
    // Records are searched by the question's ID, not by its index in the survey, hence the step
    // through the question.
    return interview.FindResponse(CMasqueSaisie::SearchFromFirst, 0, question->ID);
}

int16_t CKELEngineCtrl::Compile(CString& errorMessage, CString& outputID, CString& head, CString& placeholder,
                                CString& foot) {
    if (!m_pQuestionnaire) return engineNoSurvey;
    if (!m_pPackage) return engineNoPackage;
    // Built once and kept for later calls, so the variables are fixed in it as XML text until a
    // load drops it.
    if (!m_pElement) BuildElement();

    // outputID carries the request in and the chosen id out, so the request is copied before
    // anything is written.
    const CString requestedId = outputID;
    m_errorCode = 0;
    // Cleared for each call, because the first error recorded wins and one left from an earlier
    // Compile would block the new ones.
    m_compileError = engineNoError;

    // The interview is local to this call, so nothing in it carries over to the next Compile.
    CMasqueSaisie interview(m_pQuestionnaire);
    interview.StartInterview();
    interview.m_browserIdentity = m_browserIdentity;
    interview.m_browserResolution = m_browserResolution;
    interview.m_browserCapabilities = m_browserCapabilities;
    interview.m_resourcePath = kResourceBase;
    // Must be set before generation, whose notifications come back to this object through
    // WindowProc.
    interview.m_pHost = this;
    SendMessageW(GetSafeHwnd(), WM_INTERVIEW_STARTED, 0, 0);

    const int startPosition = StartPosition(interview);
    // Generation writes into locals, so a failure leaves the caller's four output texts as they
    // were.
    CString chosenId, headText, placeholderText, footText;
    bool defaultGeneration = false;
    const KelGenerateResult result =
        KelGenerator::Generate(*m_pPackage, m_pElement, requestedId, &interview, startPosition,
                               interview.m_resourcePath, chosenId, headText, placeholderText, footText,
                               defaultGeneration);
    // A generation failure takes precedence over a recorded engine error: with result 7 the caller
    // gets 7 and "Error 7 while running content", whatever m_compileError holds.
    if (result != kelGenerated) {
        errorMessage = FormatText(u"Error %d while running content", static_cast<int>(result));
        return static_cast<int16_t>(result);
    }
    outputID = chosenId;
    head = headText;
    placeholder = placeholderText;
    foot = footText;
    // The outputs are already written at this point, so a recorded engine error comes together
    // with usable texts. Without an error, errorMessage keeps whatever the caller had in it.
    if (m_compileError == engineNoError) return engineNoError;
    errorMessage = m_errorMessage;
    return static_cast<int16_t>(m_compileError);
}

// Notifications arrive here while Compile is still inside Generate, and what the handlers record
// is what Compile reads once Generate returns. Messages without a case, WM_INTERVIEW_STARTED among
// them, go to the base class.
LRESULT CKELEngineCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SCRIPT_ERROR: return OnScriptError(wParam, lParam);
    case WM_UNKNOWN_PROPERTY: return OnUnknownProperty(wParam, lParam);
    case WM_UNKNOWN_CONTENT: return OnUnknownContent(wParam, lParam);
    case WM_INFINITE_LOOP: return OnInfiniteLoop(wParam, lParam);
    case WM_UNKNOWN_MARKER:
    case WM_UNKNOWN_QUESTION: return OnIgnoredNotification(wParam, lParam);
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
