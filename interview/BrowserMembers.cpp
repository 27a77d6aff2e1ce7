// The members of the Browser object: each reads one of the three texts the
// host gave (identity, resolution, capabilities), parsed afresh as a
// "name: value" list whose names compare without regard to case.
#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/SurveyKeywordHandlers.h"
#include "interview/SurveyKeywords.h"
#include "language/EvalHelpers.h"
#include "survey/CPropertyList.h"

namespace {

// Answers script members from "name: value" texts held by the interview. An evaluator selects one
// of the texts, ReadBrowserList builds a new list from it, and the value found is written into the
// member's own token, which carries the result back to the script. Without an interview the list
// is empty, so members give an empty text or 0 instead of a run error.
enum class BrowserText { Identity, Resolution, Capabilities };

// The text as a list; empty without an interview.
CPropertyList ReadBrowserList(CTazmoLanguage* language, BrowserText which) {
    CPropertyList list;
    list.SetCaseInsensitive(true);
    // The cast gives null for a null language and for one that is not a CMasqueLanguage, so both
    // end up with the same empty list as a survey language without an interview.
    const auto* survey = dynamic_cast<CMasqueLanguage*>(language);
    const CMasqueSaisie* saisie = survey ? survey->m_pSaisie : nullptr;
    if (!saisie) return list;
    switch (which) {
    case BrowserText::Identity: list.SetList(saisie->m_browserIdentity); break;
    case BrowserText::Resolution: list.SetList(saisie->m_browserResolution); break;
    case BrowserText::Capabilities: list.SetList(saisie->m_browserCapabilities); break;
    }
    return list;
}

CString ValueOf(const CPropertyList& list, const char16_t* name) {
    CString value;
    // The result is not checked: unless GetValue writes to it, the text stays empty, and callers
    // cannot tell that from an entry with an empty value.
    list.GetValue(CString(name), &value);
    return value;
}

bool IsKelReceiver(CTazmoLanguage*, CToken* member, CodeVector& code) {
    // Operand 0 is the object the member is applied to; arguments start at 1, as
    // EvaluateBrowserCapability reads them. Without a receiver the answer is false and the member
    // is read as the browser's.
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    return receiver && receiver->m_type == VT_Kel;
}

} // namespace

bool EvaluateBrowserIdentity(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError) {
    // Name is shared with CurrentKEL.
    if (IsKelReceiver(language, member, code)) return EvaluateKelProperty(language, member, code, runError);
    const CPropertyList identity = ReadBrowserList(language, BrowserText::Identity);
    switch (IdOf(member)) {
    case SP_Name: SetText(member, ValueOf(identity, u"name")); return true;
    case SP_Version: SetText(member, ValueOf(identity, u"version")); return true;
    case SP_OS: SetText(member, ValueOf(identity, u"os")); return true;
    case SP_Mobile:
        // Which identity name marks a mobile browser is open: "os" set to true.
        CTazmoLanguage::SetNumber(member, ValueOf(identity, u"os").CompareNoCase(CString(u"true")) == 0 ? 1 : 0);
        return true;
    // An ID without a case leaves the member without a value, yet returns true, so it does not
    // count as a run failure.
    default: CTazmoLanguage::SetNone(member); return true;
    }
}

bool EvaluateBrowserResolution(CTazmoLanguage* language, CToken* member, CodeVector&, int*) {
    const char16_t* name = nullptr;
    switch (IdOf(member)) {
    case SP_ScreenAvailWidth: name = u"screen-availWidth"; break;
    case SP_ScreenAvailHeight: name = u"screen-availHeight"; break;
    case SP_ScreenWidth: name = u"screen-width"; break;
    case SP_ScreenHeight: name = u"screen-height"; break;
    case SP_ScreenColorDepth: name = u"screen-colorDepth"; break;
    case SP_WindowWidth: name = u"window-width"; break;
    case SP_WindowHeight: name = u"window-height"; break;
    default: CTazmoLanguage::SetNone(member); return true;
    }
    double value = 0.0;
    // Set back to 0 on failure, whatever the conversion may have left in it. A script thus sees 0
    // both for an entry that gives no number and for one that really says 0.
    if (!ReadBrowserList(language, BrowserText::Resolution).GetDouble(CString(name), &value)) value = 0.0;
    CTazmoLanguage::SetNumber(member, value);
    return true;
}

bool EvaluateBrowserCapability(CTazmoLanguage* language, CToken* member, CodeVector& code, int*) {
    const CToken* argument = CTazmoLanguage::GetOperand(code, member, 1);
    CString value;
    // Without an argument nothing is looked up and the text stays empty: Support then gives 0 and
    // PluginVersion an empty text.
    if (argument) ReadBrowserList(language, BrowserText::Capabilities).GetValue(argument->ToString(0), &value);
    switch (IdOf(member)) {
    // Tests that there is a value, not what it says: a capability listed with the text "false"
    // still gives 1.
    case SM_Support: CTazmoLanguage::SetNumber(member, value.IsEmpty() ? 0 : 1); return true;
    case SM_PluginVersion: SetText(member, value); return true;
    default: CTazmoLanguage::SetNone(member); return true;
    }
}
