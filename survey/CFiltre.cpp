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

// Turns the Routing elements of a question into routings, prepares them once the survey is read,
// and archives them. Reading picks attributes and children by RoutingType and fits the condition
// to the kind of question. PrepareAll then converts the scripts and builds the code lists and
// bounds from the texts, so those derived fields are not ready before it has run. The archive
// holds the targets of every type as two texts, which GetTargetTexts and SetTargetTexts map to the
// fields in use.
KET_IMPLEMENT_CREATABLE(CFiltre, CObjet, 1)

namespace {

// One converter for the whole process. It is atomic, so it can be installed on one thread while
// another one reads it.
std::atomic<CFiltre::ScriptConverter> g_converter{nullptr};

// ConditionType as the survey XML writes it.
enum XmlCondition : int {
    XmlResponsesFirst = 100, // 100 to 104: a response-set test, stored as the value - 100
    XmlResponsesLast = 104,
    XmlNumericFirst = 200, // 200 to 208: a numeric test, stored as the value - 200
    XmlNumericLast = 208,
    XmlScript = 300, // the Condition text is a script; also a missing or malformed value
};

// Gui of the Ignored child: what its text is.
enum IgnoredText : int16_t {
    IgnoredFixedList = 1, // the IDs of the options to hide
    IgnoredScript = 2,    // a script
};

// Gives null for an ID that is not found, and also for an index outside the list, so callers need
// only the null test.
const CQuestion* QuestionByID(const CQuestionnaire& questionnaire, int32_t id) {
    int index;
    if (!questionnaire.FindQuestionIndexByID(id, &index)) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= questionnaire.Questions.size()) return nullptr;
    return questionnaire.Questions[static_cast<size_t>(index)];
}

// For a type that is not listed here the TargetQuestion attribute is not read, and the field keeps
// its -1. A new type with a target question must be added.
bool HasTargetQuestion(int16_t type) {
    switch (type) {
    case CFiltre::RoutingTarget0:
    case CFiltre::RoutingTarget1:
    case CFiltre::RoutingNumbers3:
    case CFiltre::RoutingIgnore:
    case CFiltre::RoutingIfScripts5:
    case CFiltre::RoutingQuestionOrder:
    case CFiltre::RoutingTarget13:
    case CFiltre::RoutingTarget15:
    case CFiltre::RoutingTarget17:
    case CFiltre::RoutingIfScripts18:
    case CFiltre::RoutingNumbers22: return true;
    default: return false;
    }
}

// The field that a type's first target text holds as a number, if any.
int32_t CFiltre::*NumberTarget(int16_t type) {
    // GetTargetTexts and SetTargetTexts both use this mapping, which keeps the two directions in
    // step.
    switch (type) {
    case CFiltre::RoutingLanguage: return &CFiltre::LanguageID;
    case CFiltre::RoutingCharset: return &CFiltre::Charset;
    case CFiltre::RoutingVersion: return &CFiltre::VersionID;
    default: return nullptr;
    }
}

} // namespace

void CFiltre::SetScriptConverter(ScriptConverter converter) { g_converter.store(converter); }

CFiltre::ScriptConverter CFiltre::GetScriptConverter() { return g_converter.load(); }

CString CFiltre::ConvertScriptText(CQuestionnaire& questionnaire, const CString& script, int32_t questionID) {
    // Loaded once into a local, so that the pointer tested is the pointer called even if the
    // converter is replaced in between.
    ScriptConverter converter = g_converter.load();
    return converter ? converter(questionnaire, script, questionID) : script;
}

CFiltre::~CFiltre() { ClearScriptCaches(); }

void CFiltre::ClearScriptCaches() {
    for (ScriptCache& cache : Caches) {
        // The flag and the code are reset together, so no slot is marked compiled while its code
        // is empty.
        cache.compiled = false;
        cache.code.Clear();
    }
}

void CFiltre::LoadRoutingsFromXml(CMarkup& xml, const CQuestion& question, CQuestionnaire& questionnaire) {
    // Counts within this question only, although the routings of all questions share one list: the
    // first Routing of each question gets 1.
    int32_t position = 1;
    IntoChild(xml, u"Routings", [&] {
        ForEachChild(xml, u"Routing", [&] {
            auto routing = std::make_unique<CFiltre>();
            routing->Owner = &questionnaire;
            routing->Position = position++;
            routing->QuestionID = question.ID;
            GetAttribInt(xml, u"ID", 0, &routing->ID);
            GetAttribShort(xml, u"Type", 0, &routing->RoutingType);
            // Must follow the reading of RoutingType, which selects the attributes.
            routing->ReadTypeAttributes(xml);
            GetAttribBool(xml, u"Before", false, &routing->Before);
            GetAttribBool(xml, u"After", true, &routing->After);
            GetAttribBool(xml, u"During", false, &routing->During);
            GetAttribBool(xml, u"WhenSkipped", false, &routing->WhenSkipped);
            ReadVersionsAttribute(xml, &routing->Versions);
            // Child searches move forward only, so the Condition is looked up before the children
            // that belong to the type.
            LoadConditionFromXml(*routing, xml, question);
            routing->ReadTypeChildren(xml, questionnaire.DefaultLanguage);
            // The pointer is released only after push_back has succeeded; if the list fails to
            // grow, the unique_ptr still frees the routing.
            questionnaire.Routings.push_back(routing.get());
            routing.release();
        });
    });
}

void CFiltre::ReadTypeAttributes(CMarkup& xml) {
    if (HasTargetQuestion(RoutingType)) GetAttribInt(xml, u"TargetQuestion", 0, &TargetQuestion);
    int value;
    switch (RoutingType) {
    case RoutingMessage: GetAttribBool(xml, u"Blocking", false, &Blocking); break;
    case RoutingNumbers3:
    case RoutingNumbers22:
        GetAttribInt(xml, u"Primary", 0, &value);
        // The numbers are kept as text because they share the target texts with the scripts of
        // other types: Primary="5" gives "5", and a missing attribute gives "0".
        TargetText1 = FormatText(u"%ld", value);
        GetAttribInt(xml, u"Secondary", 0, &value);
        TargetText2 = FormatText(u"%ld", value);
        break;
    case RoutingLanguage: GetAttribInt(xml, u"LanguageID", 0, &LanguageID); break;
    case RoutingCharset: GetAttribInt(xml, u"Charset", 0, &Charset); break;
    case RoutingVersion: GetAttribInt(xml, u"VersionID", 0, &VersionID); break;
    default: break;
    }
}

void CFiltre::ReadTypeChildren(CMarkup& xml, LCID defaultLcid) {
    const CString none;
    switch (RoutingType) {
    case RoutingMessage: ReadTranslatedText(xml, u"Message", &Message, defaultLcid); break;
    case RoutingIgnore:
        IntoChild(xml, u"Ignored", [&] {
            // With any other Gui value neither branch runs, and the routing keeps its defaults: a
            // fixed list with an empty text.
            int16_t gui = 0;
            GetAttribShort(xml, u"Gui", 0, &gui);
            if (gui == IgnoredFixedList) {
                FixedListText = xml.GetData();
                IsFixedList = true;
            } else if (gui == IgnoredScript) {
                TargetText1 = xml.GetData();
                IsFixedList = false;
            }
        });
        break;
    case RoutingIfScripts5:
    case RoutingIfScripts18:
        ReadChildText(xml, u"IfTrue", none, &TargetText1);
        ReadChildText(xml, u"IfFalse", none, &TargetText2);
        break;
    case RoutingDatabase:
        ReadChildText(xml, u"DB", none, &TargetText1);
        ReadChildText(xml, u"Query", none, &TargetText2);
        break;
    // For this type and the ones below, the texts are kept as read; PrepareAll converts only the
    // target texts of the ignore, if-script and question-order types.
    case RoutingProgram:
        ReadChildText(xml, u"Program", none, &TargetText1);
        ReadChildText(xml, u"Parameters", none, &TargetText2);
        break;
    case RoutingEmail: ReadChildText(xml, u"EmailInfo", none, &TargetText1); break;
    case RoutingQuestionOrder: ReadChildText(xml, u"QuestionOrder", none, &TargetText1); break;
    case RoutingConjoint: ReadChildText(xml, u"ConjointInfo", none, &TargetText1); break;
    case RoutingRecording19:
    case RoutingRecording20: ReadChildText(xml, u"Recording", none, &TargetText1); break;
    default: break;
    }
}

void CFiltre::LoadConditionFromXml(CFiltre& routing, CMarkup& xml, const CQuestion& question) {
    // Without a Condition child the attributes are all missing: an empty script.
    if (!IntoChild(xml, u"Condition", [&] { routing.ReadCondition(&xml, question); }))
        routing.ReadCondition(nullptr, question);
}

// Maps the XML kind to the stored ConditionType, which has a meaning only together with the
// question: 103 becomes 3 (ResponseOnlyOf) on a question with options, and 206 becomes 6
// (NumericWithin) on a numeric one. The stored value 5 is ResponseScript on the first and
// NumericOther on the second.
void CFiltre::ReadCondition(const CMarkup* condition, const CQuestion& question) {
    int kind = XmlScript;
    if (condition) GetAttribInt(*condition, u"ConditionType", XmlScript, &kind);
    // This value stays when the kind lies outside the known ranges, such as 150, or does not suit
    // the question, such as 102 on a question without options.
    ConditionType = ConditionNever; // unless the kind fits the question
    if (kind >= XmlResponsesFirst && kind <= XmlResponsesLast) {
        if (condition) GetAttribString(*condition, u"Responses", &Responses);
        if (question.HasModalities()) ConditionType = static_cast<int16_t>(kind - XmlResponsesFirst);
    } else if (kind >= XmlNumericFirst && kind <= XmlNumericLast) {
        Value1 = Value2 = NR;
        if (condition) {
            GetAttribDouble(*condition, u"Value1", NR, &Value1);
            GetAttribDouble(*condition, u"Value2", NR, &Value2);
        }
        // The bounds are also written as text, for example "5@10", because Responses is what the
        // archive keeps and what BuildResponseLists reads Value1 and Value2 back from.
        Responses = FormatText(u"%s@%s", FormatNumber(Value1), FormatNumber(Value2));
        if (question.IsNumeric()) ConditionType = static_cast<int16_t>(kind - XmlNumericFirst);
    } else if (kind == XmlScript) {
        ConditionScript = condition ? condition->GetData() : CString();
        // A script is possible on every question; only its stored number differs, 9 on a numeric
        // question and 5 on any other.
        ConditionType = question.IsNumeric() ? int16_t{NumericScript} : int16_t{ResponseScript};
    }
}

void CFiltre::PrepareAll(CQuestionnaire& questionnaire) {
    for (CObjet* ob : questionnaire.Routings) {
        auto* r = dynamic_cast<CFiltre*>(ob);
        // Entries of another class are passed over.
        if (!r) continue;
        r->Owner = &questionnaire;
        if (r->ConditionType == ResponseScript || r->ConditionType == NumericScript)
            r->ConditionScript = ConvertScriptText(questionnaire, r->ConditionScript, r->QuestionID);
        switch (r->RoutingType) {
        case RoutingIgnore:
            // With a fixed list the options come from FixedListText, so TargetText1 is not treated
            // as a script.
            if (!r->IsFixedList) r->TargetText1 = ConvertScriptText(questionnaire, r->TargetText1, r->QuestionID);
            break;
        case RoutingIfScripts5:
        case RoutingIfScripts18:
            r->TargetText1 = ConvertScriptText(questionnaire, r->TargetText1, r->QuestionID);
            if (!r->TargetText2.IsEmpty())
                r->TargetText2 = ConvertScriptText(questionnaire, r->TargetText2, r->QuestionID);
            break;
        case RoutingQuestionOrder:
            r->TargetText1 = ConvertScriptText(questionnaire, r->TargetText1, r->QuestionID);
            break;
        default: break;
        }
        // Comes after the conversions because it also empties the caches: code compiled from an
        // earlier script text must not outlive that text.
        r->BuildResponseLists(questionnaire);
    }
}

void CFiltre::BuildResponseLists(const CQuestionnaire& questionnaire) {
    ClearScriptCaches();
    // Rebuilt from scratch, so that a second preparation gives the same lists.
    ResponseList.RemoveAll();
    TargetCodes.RemoveAll();
    // NR marks a bound that is not given; it stays when the question is not found or is not
    // numeric.
    Value1 = Value2 = NR;
    // Responses is read according to the question: "1;2;3" gives three codes for a question with
    // options, "5@10" gives Value1 = 5 and Value2 = 10 for a numeric one. Any other question
    // leaves both forms empty.
    if (const CQuestion* question = QuestionByID(questionnaire, QuestionID)) {
        if (question->HasModalities()) {
            SplitToDWordArray(Responses, &ResponseList);
        } else if (question->IsNumeric()) {
            CArray<double> bounds;
            SplitToDoubleArray(Responses, &bounds);
            // A text with a single number sets Value1 and leaves Value2 at NR.
            if (bounds.GetSize() > 0) Value1 = bounds[0];
            if (bounds.GetSize() > 1) Value2 = bounds[1];
        }
    }
    // Depends on the target question, not on RoutingType, and on its own options rather than those
    // of the question that carries the routing.
    if (const CQuestion* target = QuestionByID(questionnaire, TargetQuestion))
        if (target->HasModalities()) SplitToDWordArray(FixedListText, &TargetCodes);
}

void CFiltre::GetTargetTexts(CString* first, CString* second) const {
    if (RoutingType == RoutingIgnore) {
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
    if (RoutingType == RoutingIgnore) {
        // The reverse of GetTargetTexts: an empty text switches to the fixed list and leaves
        // TargetText1 alone.
        if (first.IsEmpty()) {
            IsFixedList = true;
        } else {
            TargetText1 = first;
            IsFixedList = false;
        }
    } else if (int32_t CFiltre::*number = NumberTarget(RoutingType)) {
        // A text that does not parse gives 0, not the -1 that Charset and VersionID start with.
        this->*number = ParseIntOrZero(first);
    } else {
        TargetText1 = first;
        TargetText2 = second;
    }
}

void CFiltre::Serialize(CArchiveVersion& ar) {
    CString first, second;
    // On loading both texts stay empty until the record fills them.
    if (ar.IsStoring()) GetTargetTexts(&first, &second);
    SerializeFields(ar, ID, RoutingType, QuestionID, TargetQuestion, ConditionType, ConditionScript, Blocking,
                    Responses, FixedListText, first, second, Before, During, After, LanguageID, ExtraFlag2);
    if (ar.AtLeast(408)) SerializeFields(ar, ExtraFlag, Versions);
    // An older record has no WhenSkipped, and loading it sets true, unlike the false of a new
    // routing or of a missing XML attribute.
    if (ar.AtLeast(501)) SerializeFields(ar, ExtraText, WhenSkipped);
    else if (ar.IsLoading()) WhenSkipped = true;
    // Position 0 marks a routing from an older record, since positions read from XML start at 1.
    if (ar.AtLeast(502)) SerializeFields(ar, Position);
    else if (ar.IsLoading()) Position = 0;
    ar.SerializeTranslations(Message);
    // Runs after the fields are read because the meaning of the texts depends on RoutingType. For
    // a language routing it also sets LanguageID again, so the text wins over the separate slot.
    if (ar.IsLoading()) SetTargetTexts(first, second);
}
