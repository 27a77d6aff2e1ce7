// CReponse: the integer value and the record with its question and routing
// references.
#include "survey/CReponse.h"

#include "language/TextUtils.h"
#include "survey/ArchiveFields.h"
#include "survey/CFiltre.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

// Stores and loads one response record, turning its question index into the question's ID on the
// way out and back into an index on the way in. Records below format 502 name the routing by a
// 16-bit position, which two helpers convert against the questionnaire's routings. The
// questionnaire must therefore already hold its questions and routings when a record is read.
KET_IMPLEMENT_CREATABLE(CReponse, CObjet, 1)

namespace {

const CFiltre* RoutingAt(const CQuestionnaire& questionnaire, size_t position) {
    return dynamic_cast<const CFiltre*>(questionnaire.Routings[position]);
}

// Older formats name the routing by its position when a routing has the ID.
int16_t StoredRoutingPosition(const CQuestionnaire& questionnaire, int32_t id) {
    if (id >= 0)
        for (size_t i = 0; i < questionnaire.Routings.size(); ++i) {
            const CFiltre* r = RoutingAt(questionnaire, i);
            if (r && r->ID == id) return static_cast<int16_t>(i);
        }
    // Without a match the ID itself goes out, cut to 16 bits.
    return static_cast<int16_t>(id);
}

int32_t LoadedRoutingID(const CQuestionnaire& questionnaire, int16_t stored) {
    // A value outside the routings stays as it is: with 3 routings, 70 loads as ID 70, while 2
    // loads as the ID of the third routing.
    if (stored >= 0 && static_cast<size_t>(stored) < questionnaire.Routings.size())
        if (const CFiltre* r = RoutingAt(questionnaire, static_cast<size_t>(stored))) return r->ID;
    return stored;
}

} // namespace

int32_t CReponse::GetIntValue() const {
    int value;
    return ParseInt(Value.view(), &value) ? value : -2;
}

void CReponse::Serialize(CArchiveVersion& ar, const CQuestionnaire& questionnaire) {
    const bool storing = ar.IsStoring();
    // Stays -1 when the index lies outside the questions, so a record without a question can still
    // be stored.
    int32_t questionID = -1;
    if (storing && QuestionIndex >= 0 && static_cast<size_t>(QuestionIndex) < questionnaire.Questions.size())
        questionID = questionnaire.Questions[static_cast<size_t>(QuestionIndex)]->ID;
    SerializeFields(ar, questionID);
    if (!storing) {
        int index;
        QuestionIndex = questionnaire.FindQuestionIndexByID(questionID, &index) ? index : -1;
    }
    SerializeFields(ar, State, Value, LinkType, LinkTarget, Parent, DescendantCount, Flag, Visible);
    if (ar.AtLeast(502)) {
        SerializeFields(ar, RecordRef, RoutingID);
    } else {
        // The locals give the older record its 16-bit width, while the members stay 32-bit.
        int16_t recordRef = static_cast<int16_t>(RecordRef);
        int16_t routing = storing ? StoredRoutingPosition(questionnaire, RoutingID) : 0;
        SerializeFields(ar, recordRef, routing);
        if (!storing) {
            RecordRef = recordRef;
            RoutingID = LoadedRoutingID(questionnaire, routing);
        }
    }
    SerializeFields(ar, ExtraText);
    if (ar.AtLeast(311)) SerializeFields(ar, Time);
}
