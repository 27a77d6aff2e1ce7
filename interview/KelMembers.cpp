// The members of CurrentKEL, of its properties and of the contents of the
// chosen output, read straight from the package model.
#include "interview/KelMembers.h"

#include <map>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/SurveyKeywordHandlers.h"
#include "interview/SurveyKeywords.h"
#include "kel/CKelControl.h"
#include "language/EvalHelpers.h"
#include "survey/CElement.h"
#include "survey/CMarkup.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestionnaire.h"

namespace {

// What a KEL member reads: the script's interview, position, element and package.
struct KelScope {
    CMasqueLanguage* language = nullptr;
    CMasqueSaisie* saisie = nullptr;
    CElement* element = nullptr;
    CKelControl* package = nullptr;

    explicit KelScope(CTazmoLanguage* base) : language(dynamic_cast<CMasqueLanguage*>(base)) {
        if (!language) return;
        saisie = language->m_pSaisie;
        element = language->m_pElement;
        package = language->m_pKelControl;
    }

    // The chosen output; null without element or package, or for an index outside the outputs.
    const CKelControlOutput* Output() const {
        if (!element || !package) return nullptr;
        const int index = element->OutputIndex;
        if (index < 0 || static_cast<size_t>(index) >= package->m_outputs.size()) return nullptr;
        return package->m_outputs[static_cast<size_t>(index)];
    }
    // The property or content at a 1-based position; null outside.
    const CKelControlProperty* PropertyAt(double position) const {
        if (!package) return nullptr;
        const size_t count = package->m_properties.size();
        if (!(position >= 1 && position <= static_cast<double>(count))) return nullptr;
        return package->m_properties[static_cast<size_t>(position) - 1];
    }
    const CKelControlContent* ContentAt(double position) const {
        const CKelControlOutput* output = Output();
        if (!output) return nullptr;
        const size_t count = output->m_contents.size();
        if (!(position >= 1 && position <= static_cast<double>(count))) return nullptr;
        return output->m_contents[static_cast<size_t>(position) - 1];
    }
    // The content a single receiver names; null for none or an array.
    const CKelControlContent* ContentOf(const CToken* receiver) const {
        return receiver && receiver->m_arrayDepth == 0 ? ContentAt(receiver->m_number) : nullptr;
    }
};

void SetObject(CToken* token, int type, int position) {
    token->Clear();
    token->m_type = type;
    token->m_number = position;
}

// The positions 1 to count as an array of the object type.
void SetPositions(CToken* token, int type, size_t count) {
    std::vector<double> positions(count);
    for (size_t i = 0; i < count; ++i) positions[i] = static_cast<double>(i + 1);
    token->Clear();
    token->SetNumberArray(positions);
    token->m_type = type;
}

LPARAM TextParam(const CString& text) { return reinterpret_cast<LPARAM>(text.GetString()); }

void Notify(const CMasqueSaisie* saisie, UINT message, const CString& name) {
    if (saisie) saisie->SendToHost(message, 0, TextParam(name));
}

CString ArgumentText(const CodeVector& code, const CToken* member) {
    const CToken* argument = CTazmoLanguage::GetOperand(code, member, 1);
    return argument ? argument->ToString(0) : CString();
}

// The text before the first '/' and the text after it; without '/', an empty
// mode and the whole text.
void SplitModePath(const CString& text, CString* mode, CString* file, bool* hasSlash) {
    const int slash = text.Find(u'/');
    *hasSlash = slash >= 0;
    *mode = slash >= 0 ? text.Left(slash) : CString();
    *file = slash >= 0 ? text.Mid(slash + 1) : text;
}

// The 1-based position of the chosen output's content of that mode and file
// name (both without case); 0 when none.
int FindContent(const CKelControlOutput& output, const CString& text) {
    CString mode, file;
    bool hasSlash = false;
    SplitModePath(text, &mode, &file, &hasSlash);
    for (size_t i = 0; i < output.m_contents.size(); ++i) {
        const CKelControlContent& content = *output.m_contents[i];
        if (content.m_fileName.CompareNoCase(file) == 0 && KelResourceModeName(content.m_mode).CompareNoCase(mode) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// The base path of the element's package resource ("Survey/" for the control's element).
CString ElementBasePath(const KelScope& scope) {
    const CQuestionnaire* survey = scope.language->m_pQuestionnaire;
    const int index = scope.element->Resource;
    if (!survey || index < 0 || static_cast<size_t>(index) >= survey->Resources.size()) return CString();
    const auto* resource = dynamic_cast<const CMediaResource*>(survey->Resources[static_cast<size_t>(index)]);
    return resource ? resource->BasePath : CString();
}

CString UrlTo(const KelScope& scope, const CString& text) {
    CString mode, file;
    bool hasSlash = false;
    SplitModePath(text, &mode, &file, &hasSlash);
    if (!hasSlash || mode.CompareNoCase(KelResourceModeName(kelModeDynamic)) == 0) return CString();
    const bool share = mode.CompareNoCase(KelResourceModeName(kelModeShare)) == 0;
    const bool isStatic = mode.CompareNoCase(KelResourceModeName(kelModeStatic)) == 0;
    if (!share && !isStatic) return text;
    if (!scope.package || !scope.element) return CString();
    return CKelControl::GetResourceURL(share ? kelModeShare : kelModeStatic, ElementBasePath(scope), *scope.package,
                                       file);
}

int PropertyPosition(const CKelControl& package, const CString& name) {
    for (size_t i = 0; i < package.m_properties.size(); ++i)
        if (package.m_properties[i]->m_id.Compare(name) == 0) return static_cast<int>(i) + 1;
    return 0;
}

CString PropertyMember(const KelScope& scope, int id, double position) {
    const CKelControlProperty* property = scope.PropertyAt(position);
    if (!property) return CString();
    switch (id) {
    case SP_Type: return KelPropertyTypeName(property->m_type);
    case SP_Id: return property->m_id;
    default: return GetKelPropertyValue(property->m_id, scope.element, scope.package, scope.saisie);
    }
}

// The receiver's object type: its value's, or for an element of an array of
// objects (which reads as a number) the type the compiler gave it.
int ObjectTypeOf(const CToken& receiver) {
    if (receiver.m_type == VT_KelProperty || receiver.m_type == VT_KelContent) return receiver.m_type;
    if (receiver.m_type == VT_Number &&
        (receiver.m_staticType == VT_KelProperty || receiver.m_staticType == VT_KelContent))
        return receiver.m_staticType;
    return receiver.m_type;
}

} // namespace

int CMasqueLanguage::NestingDepth() const {
    return static_cast<int>(reinterpret_cast<intptr_t>(m_runContext));
}

CString GetKelPropertyValue(const CString& name, const CElement* element, const CKelControl* package,
                            const CMasqueSaisie* interview) {
    if (element && !element->MMInCtrl.IsEmpty()) {
        CMarkup xml;
        std::map<CString, CString> values; // names with case; a later entry replaces
        if (xml.SetDoc(element->MMInCtrl) && xml.FindElem(u"control") && xml.IntoElem()) {
            while (xml.FindElem(u"property")) {
                CString key, value;
                if (xml.FindChildElem(u"name")) key = xml.GetChildData();
                if (xml.FindChildElem(u"value")) value = xml.GetChildData();
                values[key] = value;
            }
        }
        const auto found = values.find(name);
        if (found != values.end()) return found->second;
    }
    CKelControlProperty* property = nullptr;
    if (package && package->FindProperty(name, property)) return property->m_value;
    Notify(interview, WM_UNKNOWN_PROPERTY, name);
    return CString();
}

bool EvaluateKelProperty(CTazmoLanguage* language, CToken* member, CodeVector&, int*) {
    const KelScope scope(language);
    switch (IdOf(member)) {
    case SP_Name: SetText(member, scope.package ? scope.package->m_name : CString()); return true;
    case SP_InstanceId: CTazmoLanguage::SetNumber(member, scope.element ? scope.element->InstanceId : 0); return true;
    case SP_OutputId: {
        const CKelControlOutput* output = scope.Output();
        SetText(member, output ? output->m_id : CString());
        return true;
    }
    case SP_Properties:
        SetPositions(member, VT_KelProperty,
                     scope.element && scope.package ? scope.package->m_properties.size() : 0);
        return true;
    case SP_Contents: {
        const CKelControlOutput* output = scope.Output();
        SetPositions(member, VT_KelContent, output ? output->m_contents.size() : 0);
        return true;
    }
    default: CTazmoLanguage::SetNone(member); return true;
    }
}

bool EvaluateKelMethod(CTazmoLanguage* language, CToken* member, CodeVector& code, int*) {
    const KelScope scope(language);
    const CString argument = ArgumentText(code, member);
    switch (IdOf(member)) {
    case SM_GetValue: SetText(member, CString()); return true;
    case SM_PropValue:
        SetText(member, GetKelPropertyValue(argument, scope.element, scope.package, scope.saisie));
        return true;
    case SM_GetProperty: {
        const int position = scope.package ? PropertyPosition(*scope.package, argument) : 0;
        if (scope.package && position == 0) Notify(scope.saisie, WM_UNKNOWN_PROPERTY, argument);
        SetObject(member, VT_KelProperty, position);
        return true;
    }
    case SM_GetContent: {
        const CKelControlOutput* output = scope.Output();
        const int position = output ? FindContent(*output, argument) : 0;
        if (scope.package && position == 0) Notify(scope.saisie, WM_UNKNOWN_CONTENT, argument);
        SetObject(member, VT_KelContent, position);
        return true;
    }
    case SM_URLTo: SetText(member, UrlTo(scope, argument)); return true;
    default: CTazmoLanguage::SetNone(member); return true;
    }
}

bool EvaluateKelPropertyObject(CTazmoLanguage* language, CToken* member, CodeVector& code, int*) {
    const KelScope scope(language);
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    const int id = IdOf(member);
    if (!receiver || (id != SP_Type && id != SP_Id && id != SP_Value)) {
        CTazmoLanguage::SetNone(member);
        return true;
    }
    if (receiver->m_arrayDepth == 0) {
        SetText(member, PropertyMember(scope, id, receiver->m_number));
        return true;
    }
    std::vector<double> positions;
    receiver->FlattenNumbers(&positions);
    CStringArray values;
    for (double position : positions) values.Add(PropertyMember(scope, id, position));
    member->Clear();
    member->SetStringArray(values);
    return true;
}

bool EvaluateKelContentProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int*) {
    const KelScope scope(language);
    const CKelControlContent* content = scope.ContentOf(CTazmoLanguage::GetOperand(code, member, 0));
    const int id = IdOf(member);
    if (id != SP_Type && id != SP_FileName && id != SP_Mode && id != SP_Position) {
        CTazmoLanguage::SetNone(member);
        return true;
    }
    CString text;
    if (content) {
        switch (id) {
        case SP_Type: text = KelContentTypeName(content->m_type); break;
        case SP_FileName: text = content->m_fileName; break;
        case SP_Mode: text = KelResourceModeName(content->m_mode); break;
        default: text = KelContentPositionName(content->m_position); break;
        }
    }
    SetText(member, text);
    return true;
}

bool EvaluateKelContentMethod(CTazmoLanguage* language, CToken* member, CodeVector& code, int*) {
    const KelScope scope(language);
    const CKelControlContent* content = scope.ContentOf(CTazmoLanguage::GetOperand(code, member, 0));
    switch (IdOf(member)) {
    case SM_ToText:
        // One level deeper than the script that asks.
        SetText(member, content ? CKelControl::GetDynamicText(*scope.package, content->m_fileName, scope.saisie,
                                                               scope.language->m_position, scope.element,
                                                               scope.language->NestingDepth())
                                : CString());
        return true;
    case SM_ToURL: {
        CString url;
        if (content && content->m_mode != kelModeDynamic && scope.saisie)
            url = CKelControl::GetResourceURL(content->m_mode, scope.saisie->m_resourcePath, *scope.package,
                                              content->m_fileName);
        SetText(member, url);
        return true;
    }
    default: CTazmoLanguage::SetNone(member); return true;
    }
}

bool EvaluateKelReceiverMember(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    if (!receiver) return false;
    switch (ObjectTypeOf(*receiver)) {
    case VT_KelProperty: return EvaluateKelPropertyObject(language, member, code, runError);
    case VT_KelContent: return EvaluateKelContentProperty(language, member, code, runError);
    default: return false;
    }
}
