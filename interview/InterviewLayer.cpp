// InterviewLayer: the upward hooks of the interview layer and their removal.
#include "interview/InterviewLayer.h"

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/InterviewClasses.h"
#include "kel/CKelControl.h"
#include "survey/CElement.h"
#include "survey/CFiltre.h"

namespace {

bool g_installed = false;

// A test program or a host that never uninstalls still frees the tables.
struct LayerOwner {
    ~LayerOwner() {
        CMasqueLanguage::FreeKeywordTable();
        CTazmoLanguage::FreeKeywordTable();
    }
} g_owner;

} // namespace

void InstallInterviewLayer() {
    if (g_installed) return;
    RegisterInterviewClasses();
    CFiltre::SetScriptConverter(&ConvertRoutingScript);
    CKelControl::SetTextExpander(&ExpandKelText);
    g_installed = true;
}

bool IsInterviewLayerInstalled() { return g_installed; }

void UninstallInterviewLayer() {
    CKelControl::SetTextExpander(nullptr);
    CFiltre::SetScriptConverter(nullptr);
    CMasqueLanguage::FreeKeywordTable();
    CTazmoLanguage::FreeKeywordTable();
    g_installed = false;
}

CString ConvertRoutingScript(CQuestionnaire& questionnaire, const CString& script, int32_t questionID) {
    CMasqueLanguage language(&questionnaire, questionID);
    CString converted = script;
    language.ConvertScriptText(&converted);
    return converted;
}

void ExpandKelText(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element, int depth) {
    if (!interview) return;
    interview->ProcessText(text, startPosition, element ? element->Response : -1, element, depth);
}
