// CFiltre: the routing reader, its preparation and its archive record.
#include "survey/CFiltre.h"

#include <atomic>
#include <memory>

#include "language/TextUtils.h"
#include "survey/ArchiveFields.h"
#include "survey/CArchiveVersion.h"
#include "survey/CMarkup.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/SurveyXmlFields.h"
#include "survey/XmlReading.h"

KET_IMPLEMENT_CREATABLE(CFiltre, CObjet, 1)

namespace {

std::atomic<CFiltre::ScriptConverter> g_converter{nullptr};

// The XML's condition kinds and where the stored ones start.
constexpr int kResponseSetFirst = 100, kResponseSetLast = 104;
constexpr int kNumericFirst = 200, kNumericLast = 208;
constexpr int kScriptCondition = 300;
constexpr int16_t kScriptStored = 5, kNumericScriptStored = 9;

const CQuestion* QuestionByID(const CQuestionnaire& questionnaire, int32_t id) {
    int index;
    if (!questionnaire.FindQuestionIndexByID(id, &index)) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= questionnaire.Questions.size()) return nullptr;
    return questionnaire.Questions[static_cast<size_t>(index)];
}

bool HasTargetQuestion(int16_t type) {
    switch (type) {
    case 0: case 1: case 3: case 4: case 5: case 11: case 13: case 15: case 17: case 18: case 22: return true;
    default: return false;
    }
}

// The field that a type's first target text holds as a number, if any.
int32_t CFiltre::*NumberTarget(int16_t type) {
    switch (type) {
    case 8: return &CFiltre::LanguageID;
    case 9: return &CFiltre::Charset;
    case 12: return &CFiltre::VersionID;
    default: return nullptr;
    }
}

} // namespace

void CFiltre::SetScriptConverter(ScriptConverter converter) { g_converter.store(converter); }

CFiltre::ScriptConverter CFiltre::GetScriptConverter() { return g_converter.load(); }

CString CFiltre::ConvertScriptText(CQuestionnaire& questionnaire, const CString& script, int32_t questionID) {
    ScriptConverter converter = g_converter.load();
    return converter ? converter(questionnaire, script, questionID) : script;
}

CFiltre::~CFiltre() { ClearScriptCaches(); }

void CFiltre::ClearScriptCaches() {
    for (ScriptCache& cache : Caches) {
        cache.compiled = false;
        cache.code.Clear();
    }
}

void CFiltre::LoadRoutingsFromXml(CMarkup& xml, const CQuestion& question, CQuestionnaire& questionnaire) {
    if (!xml.FindChildElem(u"Routings")) return;
    xml.IntoElem();
    int32_t position = 1;
    while (xml.FindChildElem(u"Routing")) {
        xml.IntoElem();
        auto routing = std::make_unique<CFiltre>();
        routing->Owner = &questionnaire;
        routing->Position = position++;
        routing->QuestionID = question.ID;
        GetAttribInt(xml, u"ID", 0, &routing->ID);
        GetAttribShort(xml, u"Type", 0, &routing->RoutingType);
        routing->ReadTypeAttributes(xml);
        GetAttribBool(xml, u"Before", false, &routing->Before);
        GetAttribBool(xml, u"After", true, &routing->After);
        GetAttribBool(xml, u"During", false, &routing->During);
        GetAttribBool(xml, u"WhenSkipped", false, &routing->WhenSkipped);
        ReadVersionsAttribute(xml, &routing->Versions);
        LoadConditionFromXml(*routing, xml, question);
        routing->ReadTypeChildren(xml, questionnaire.DefaultLanguage);
        questionnaire.Routings.push_back(routing.get());
        routing.release();
        xml.OutOfElem();
    }
    xml.OutOfElem();
}

void CFiltre::ReadTypeAttributes(CMarkup& xml) {
    if (HasTargetQuestion(RoutingType)) GetAttribInt(xml, u"TargetQuestion", 0, &TargetQuestion);
    int value;
    switch (RoutingType) {
    case 2: GetAttribBool(xml, u"Blocking", false, &Blocking); break;
    case 3:
    case 22:
        GetAttribInt(xml, u"Primary", 0, &value);
        TargetText1 = FormatText(u"%ld", value);
        GetAttribInt(xml, u"Secondary", 0, &value);
        TargetText2 = FormatText(u"%ld", value);
        break;
    case 8: GetAttribInt(xml, u"LanguageID", 0, &LanguageID); break;
    case 9: GetAttribInt(xml, u"Charset", 0, &Charset); break;
    case 12: GetAttribInt(xml, u"VersionID", 0, &VersionID); break;
    default: break;
    }
}

void CFiltre::ReadTypeChildren(CMarkup& xml, LCID defaultLcid) {
    const CString none;
    switch (RoutingType) {
    case 2: ReadTranslatedText(xml, u"Message", &Message, defaultLcid); break;
    case 4:
        if (xml.FindChildElem(u"Ignored")) {
            const CString text = xml.GetChildData();
            int16_t gui = 0;
            xml.IntoElem();
            GetAttribShort(xml, u"Gui", 0, &gui);
            xml.OutOfElem();
            if (gui == 1) {
                FixedListText = text;
                IsFixedList = true;
            } else if (gui == 2) {
                TargetText1 = text;
                IsFixedList = false;
            }
        }
        break;
    case 5:
    case 18:
        ReadChildText(xml, u"IfTrue", none, &TargetText1);
        ReadChildText(xml, u"IfFalse", none, &TargetText2);
        break;
    case 6:
        ReadChildText(xml, u"DB", none, &TargetText1);
        ReadChildText(xml, u"Query", none, &TargetText2);
        break;
    case 7:
        ReadChildText(xml, u"Program", none, &TargetText1);
        ReadChildText(xml, u"Parameters", none, &TargetText2);
        break;
    case 10: ReadChildText(xml, u"EmailInfo", none, &TargetText1); break;
    case 11: ReadChildText(xml, u"QuestionOrder", none, &TargetText1); break;
    case 16: ReadChildText(xml, u"ConjointInfo", none, &TargetText1); break;
    case 19:
    case 20: ReadChildText(xml, u"Recording", none, &TargetText1); break;
    default: break;
    }
}

void CFiltre::LoadConditionFromXml(CFiltre& routing, CMarkup& xml, const CQuestion& question) {
    // Without a Condition child the attributes are all missing: an empty script.
    const bool hasCondition = xml.FindChildElem(u"Condition");
    CString text;
    int kind = kScriptCondition;
    if (hasCondition) {
        text = xml.GetChildData();
        xml.IntoElem();
        GetAttribInt(xml, u"ConditionType", kScriptCondition, &kind);
    }
    if (kind >= kResponseSetFirst && kind <= kResponseSetLast) {
        if (hasCondition) GetAttribString(xml, u"Responses", &routing.Responses);
        routing.ConditionType = question.HasModalities() ? static_cast<int16_t>(kind - kResponseSetFirst) : -1;
    } else if (kind >= kNumericFirst && kind <= kNumericLast) {
        routing.Value1 = routing.Value2 = NR;
        if (hasCondition) {
            GetAttribDouble(xml, u"Value1", NR, &routing.Value1);
            GetAttribDouble(xml, u"Value2", NR, &routing.Value2);
        }
        routing.Responses = FormatText(u"%s@%s", FormatNumber(routing.Value1), FormatNumber(routing.Value2));
        routing.ConditionType = question.IsNumeric() ? static_cast<int16_t>(kind - kNumericFirst) : -1;
    } else if (kind == kScriptCondition) {
        routing.ConditionScript = text;
        routing.ConditionType = question.IsNumeric() ? kNumericScriptStored : kScriptStored;
    } else {
        routing.ConditionType = -1;
    }
    if (hasCondition) xml.OutOfElem();
}

void CFiltre::PrepareAll(CQuestionnaire& questionnaire) {
    for (CObjet* ob : questionnaire.Routings) {
        auto* r = dynamic_cast<CFiltre*>(ob);
        if (!r) continue;
        r->Owner = &questionnaire;
        if (r->ConditionType == kScriptStored || r->ConditionType == kNumericScriptStored)
            r->ConditionScript = ConvertScriptText(questionnaire, r->ConditionScript, r->QuestionID);
        switch (r->RoutingType) {
        case 4:
            if (!r->IsFixedList) r->TargetText1 = ConvertScriptText(questionnaire, r->TargetText1, r->QuestionID);
            break;
        case 5:
        case 18:
            r->TargetText1 = ConvertScriptText(questionnaire, r->TargetText1, r->QuestionID);
            if (!r->TargetText2.IsEmpty())
                r->TargetText2 = ConvertScriptText(questionnaire, r->TargetText2, r->QuestionID);
            break;
        case 11: r->TargetText1 = ConvertScriptText(questionnaire, r->TargetText1, r->QuestionID); break;
        default: break;
        }
        r->BuildResponseLists(questionnaire);
    }
}

void CFiltre::BuildResponseLists(const CQuestionnaire& questionnaire) {
    ClearScriptCaches();
    // Rebuilt from scratch, so that a second preparation gives the same lists.
    ResponseList.RemoveAll();
    TargetCodes.RemoveAll();
    Value1 = Value2 = NR;
    if (const CQuestion* question = QuestionByID(questionnaire, QuestionID)) {
        if (question->HasModalities()) {
            SplitToDWordArray(Responses, &ResponseList);
        } else if (question->IsNumeric()) {
            CArray<double> bounds;
            SplitToDoubleArray(Responses, &bounds);
            if (bounds.GetSize() > 0) Value1 = bounds[0];
            if (bounds.GetSize() > 1) Value2 = bounds[1];
        }
    }
    if (const CQuestion* target = QuestionByID(questionnaire, TargetQuestion))
        if (target->HasModalities()) SplitToDWordArray(FixedListText, &TargetCodes);
}

void CFiltre::GetTargetTexts(CString* first, CString* second) const {
    if (RoutingType == 4) {
        *first = IsFixedList ? CString() : TargetText1;
        second->Empty();
    } else if (int32_t CFiltre::*number = NumberTarget(RoutingType)) {
        *first = FormatText(u"%d", this->*number);
        second->Empty();
    } else {
        *first = TargetText1;
        *second = TargetText2;
    }
}

void CFiltre::SetTargetTexts(const CString& first, const CString& second) {
    if (RoutingType == 4) {
        if (first.IsEmpty()) {
            IsFixedList = true;
        } else {
            TargetText1 = first;
            IsFixedList = false;
        }
    } else if (int32_t CFiltre::*number = NumberTarget(RoutingType)) {
        this->*number = ParseIntOrZero(first);
    } else {
        TargetText1 = first;
        TargetText2 = second;
    }
}

void CFiltre::Serialize(CArchiveVersion& ar) {
    CString first, second;
    if (ar.IsStoring()) GetTargetTexts(&first, &second);
    SerializeFields(ar, ID, RoutingType, QuestionID, TargetQuestion, ConditionType, ConditionScript, Blocking,
                    Responses, FixedListText, first, second, Before, During, After, LanguageID, ExtraFlag2);
    if (ar.AtLeast(408)) SerializeFields(ar, ExtraFlag, Versions);
    if (ar.AtLeast(501)) SerializeFields(ar, ExtraText, WhenSkipped);
    else if (ar.IsLoading()) WhenSkipped = true;
    if (ar.AtLeast(502)) SerializeFields(ar, Position);
    else if (ar.IsLoading()) Position = 0;
    ar.SerializeTranslations(Message);
    if (ar.IsLoading()) SetTargetTexts(first, second);
}
