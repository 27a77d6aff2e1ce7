// Response objects and their members: the objects of a closed question at a
// record (codes, resources, display order, hidden, selected and rank), the
// members computed here and the handlers of the survey table.
#include <unordered_map>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueModality.h"
#include "interview/CMasqueSaisie.h"
#include "interview/SurveyKeywordHandlers.h"
#include "interview/SurveyKeywords.h"
#include "language/EvalHelpers.h"
#include "language/TextUtils.h"
#include "platform/CDWordArray.h"
#include "platform/CStringArray.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

namespace {

// A dynamic_cast of a null pointer gives null, so a token with no object and one holding another
// kind of object both come out as null; the callers test for that.
const CMasqueModality* ModalityOf(const CToken& value) { return dynamic_cast<const CMasqueModality*>(value.m_object); }

// The caption of a response in the language, else in the survey's default one.
CString CaptionOf(const CModalite& option, LCID lcid, const CQuestionnaire* survey) {
    CString caption = option.GetCaptionForLanguage(lcid);
    // The second lookup runs only when the default language differs from the one asked for, as it
    // would otherwise repeat the lookup that just came back empty.
    if (caption.IsEmpty() && survey && survey->DefaultLanguage != lcid)
        caption = option.GetCaptionForLanguage(survey->DefaultLanguage);
    return caption;
}

// A member of a response or, element by element, of an array of them.
template <class Scalar>
void PerResponse(CToken* result, const CToken& value, int type, Scalar scalar) {
    // The result is cleared before the value is read, so the two must be different tokens.
    if (value.m_arrayDepth == 0) {
        result->Clear();
        scalar(result, ModalityOf(value));
        return;
    }
    result->Clear();
    result->m_type = type;
    result->m_arrayDepth = value.m_arrayDepth;
    // The result mirrors the receiver: same depth, same keys. An array of arrays is handled by the
    // recursion, and an empty array gives an empty array that still carries the type.
    for (const auto& [key, item] : value.m_items.Get()) {
        CToken* element = result->GetItem(key);
        PerResponse(element, *item, type, scalar);
    }
}

void SetNumber(CToken* t, double number) {
    t->m_type = VT_Number;
    t->m_number = number;
}

} // namespace

// Works in two passes: the objects are made in the survey's order, then, for a valid record,
// marked and handed over in display order. False means no such question or one without responses,
// and out is then untouched. Objects are added to what out already holds.
bool CMasqueLanguage::BuildResponseObjects(int questionIndex, int record, CObArray& out, bool availableOnly) {
    CQuestion* q = QuestionIn(m_pQuestionnaire, questionIndex);
    if (!q || !q->HasModalities()) return false;
    std::vector<CModalite*> options;
    q->GetModalities(options);
    CStringArray codes;
    int width = 0;
    CQuestion::GetResponseCodes(*q, codes, width, q->DKEntry, CString());
    const bool single = !q->IsMultiple();
    const int resources = static_cast<int>(m_pQuestionnaire->Resources.size());
    CObArray objects;
    for (size_t i = 0; i < options.size(); ++i) {
        auto* object = new CMasqueModality(*options[i], q);
        // Numbered from 1 in the survey's order before any reordering, so the third response keeps
        // index 3 even when it is displayed first.
        object->m_index = static_cast<int>(i) + 1;
        object->m_responsePosition = record;
        // The code list may be shorter than the options; an option past its end keeps the EC it
        // was constructed with.
        if (static_cast<int>(i) < codes.GetSize()) object->EC = codes[static_cast<int>(i)];
        if (object->ResourceRef >= 0 && object->ResourceRef < resources)
            object->m_resourceUrl = m_pQuestionnaire->GetResourcePath(object->ResourceRef);
        if (single) object->Exclusive = true;
        objects.Add(object);
    }
    // Without a valid record there is nothing to order or mark, so every object goes out in the
    // survey's order and availableOnly has no effect.
    if (record < 0 || !m_pSaisie || record >= m_pSaisie->GetResponseCount()) {
        out.Append(objects);
        return true;
    }

    CDWordArray ids;
    q->GetModalityIDs(ids);
    std::vector<BYTE> hidden(size_t(ids.GetSize()), 0);
    m_pSaisie->GetLinkedAvailability(record, ids, hidden, ids.GetSize());
    CDWordArray answered;
    m_pSaisie->GetCodesAnsweredAt(record, answered);
    // emplace ignores a key already present, so a repeated code keeps its earliest place: answers
    // 5, 3, 5 give place 0 to 5 and place 1 to 3, hence ranks 1 and 2.
    std::unordered_map<DWORD, int> firstPlace; // each answered code's first place among them
    for (int k = 0; k < answered.GetSize(); ++k) firstPlace.emplace(answered[k], k);
    CDWordArray positions;
    int answeredFirst = 0;
    m_pSaisie->GetDisplayOrder(q, record, objects, positions, &answeredFirst);
    int order = 0;
    for (int place = 0; place < objects.GetSize(); ++place) {
        auto* object = static_cast<CMasqueModality*>(objects[place]);
        // The hidden flags follow the survey's order while objects is now in display order, so
        // positions translates between them. With positions 2, 0, 1 and only the third response
        // hidden, the first object shown is the hidden one and the other two get orders 1 and 2.
        const size_t given = positions[place];
        const bool isHidden = given < hidden.size() && hidden[given];
        if (isHidden) object->m_isIgnored = true;
        else object->m_order = ++order;
        const auto rank = firstPlace.find(static_cast<DWORD>(object->ID));
        // Selection and rank are set for hidden responses too, since an answered code may belong
        // to a response that is hidden now.
        if (rank != firstPlace.end()) {
            object->m_isSelected = true;
            object->m_rank = rank->second + 1;
        }
        // A hidden object left out has no other owner, so it is deleted here; the others pass to
        // out.
        if (availableOnly && isHidden) delete object;
        else out.Add(object);
    }
    return true;
}

void CMasqueLanguage::EvaluateResponseMember(CToken* token, const CToken& receiver) {
    const LCID lcid = GetLocaleId();
    const CQuestionnaire* survey = m_pQuestionnaire;
    switch (IdOf(token)) {
    case SP_Caption:
        // A receiver, or an element of it, that is not a response still gets a value: an empty
        // string for the texts, 0 for the entry code and NR for the index.
        PerResponse(token, receiver, VT_String, [&](CToken* t, const CMasqueModality* m) {
            t->SetString(m ? CaptionOf(*m, lcid, survey) : CString());
        });
        break;
    case SP_EntryCode:
        PerResponse(token, receiver, VT_Number,
                    [](CToken* t, const CMasqueModality* m) { SetNumber(t, m ? ParseIntOrZero(m->EC) : 0); });
        break;
    case SP_EntryCodeStr:
        PerResponse(token, receiver, VT_String,
                    [](CToken* t, const CMasqueModality* m) { t->SetString(m ? m->EC : CString()); });
        break;
    case SP_ResourceURL:
        PerResponse(token, receiver, VT_String,
                    [](CToken* t, const CMasqueModality* m) { t->SetString(m ? m->m_resourceUrl : CString()); });
        break;
    case SP_Index:
        PerResponse(token, receiver, VT_Number,
                    [](CToken* t, const CMasqueModality* m) { SetNumber(t, m ? m->m_index : NR); });
        break;
    default:
        token->Clear();
        token->m_type = VT_None;
        break;
    }
}

// Serves the numeric members of one response. The value is worked out before the token is cleared,
// because the member's id is read from that same token; anything but a response gives NR.
bool EvaluateResponseProperty(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    const CMasqueModality* m = receiver && receiver != member ? ModalityOf(*receiver) : nullptr;
    double value = NR;
    if (m) {
        switch (IdOf(member)) {
        case SP_IsExclusive: value = m->Exclusive ? 1 : 0; break;
        case SP_IsIgnored: value = m->m_isIgnored ? 1 : 0; break;
        // An order of -1 marks a response without a display number and becomes NR, whereas the
        // rank below goes out as stored.
        case SP_Order: value = m->m_order == -1 ? NR : m->m_order; break;
        case SP_Factor: value = m->Factor; break;
        case SP_Id: value = m->ID; break;
        case SP_IsSelected: value = m->m_isSelected ? 1 : 0; break;
        case SP_Rank: value = m->m_rank; break;
        default: break;
        }
    }
    member->Clear();
    SetNumber(member, value);
    return true;
}

// Handles two members: the input's name for SM_InputName, the input's value for any other id. The
// optional argument "ranking", in any letter case, selects the ranking form of either; without a
// response or its owner the text is empty.
bool ResponseInputName(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    const CMasqueModality* m = receiver && receiver != member ? ModalityOf(*receiver) : nullptr;
    const CToken* argument = CTazmoLanguage::GetOperand(code, member, 1);
    const CString type = argument && argument != member ? argument->ToString(0) : CString();
    const bool ranking = type.CompareNoCase(u"ranking") == 0;
    CString text;
    if (m && m->Owner) {
        if (IdOf(member) == SM_InputName) {
            // For record 4 and response ID 12 the names are "R4 12" for ranking, "M4 12" for a
            // multiple question and "U4" for a single one, where all the responses share one name.
            if (ranking) text.Format(u"R%d %d", m->m_responsePosition, m->ID);
            else if (m->Owner->IsMultiple()) text.Format(u"M%d %d", m->m_responsePosition, m->ID);
            else text.Format(u"U%d", m->m_responsePosition);
        } else if (ranking) {
            // Rank 0 means the response is not ranked, so the value stays empty instead of showing
            // 0.
            if (m->m_rank != 0) text.Format(u"%d", m->m_rank);
        } else {
            text.Format(u"%d", m->ID);
        }
    }
    member->Clear();
    member->SetString(text);
    return true;
}
