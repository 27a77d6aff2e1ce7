// InterviewTestSupport: survey builder and tree text.
#include "tests/interview/InterviewTestSupport.h"

#include "interview/CMasqueSaisie.h"
#include "survey/CFiltre.h"
#include "survey/CModalite.h"
#include "survey/CReponse.h"

// Each question, chapter and loop of a built survey is made here, and joins the survey in call
// order. The shortcut comes from the ID, so ID 12 gives Q12, and the reference returned lets a
// test set further fields afterwards.
CQuestion& SurveyBuilder::Add(int id, int16_t element, int16_t level, int16_t type) {
    auto* q = new CQuestion;
    q->ID = id;
    q->Shortcut = CString::FromUtf8("Q" + std::to_string(id));
    q->ElementType = element;
    q->Level = level;
    q->QuestionType = type;
    m_survey.AddQuestion(q);
    return *q;
}

CQuestion& SurveyBuilder::Chapter(int id, int16_t level) { return Add(id, CQuestion::Chapter, level, -1); }

CQuestion& SurveyBuilder::Question(int id, int16_t level, int16_t type) {
    return Add(id, CQuestion::Question, level, type);
}

CQuestion& SurveyBuilder::Loop(int id, int16_t level, int16_t type, int16_t iterations) {
    CQuestion& q = Add(id, CQuestion::Loop, level, type);
    q.MaxResponse = iterations;
    return q;
}

// The option goes to the end of the question's list, so call order sets its position, whatever its
// ID.
CModalite& SurveyBuilder::Option(CQuestion& question, int id, int16_t behaviour, const char16_t* caption) {
    auto* option = new CModalite;
    option->ID = id;
    option->Behaviour = behaviour;
    option->Owner = &question;
    option->SetCaption(0, caption);
    question.Modalities.Add(option);
    return *option;
}

// A visible record of question 2 under parent 0, with no descendants, state 1 and value 3, reads
// "2^0+0 s1 v3".
std::string TreeText(const CMasqueSaisie& saisie) {
    std::string text;
    for (int i = 0; i < saisie.GetResponseCount(); ++i) {
        const CReponse& r = *saisie.GetResponseAt(i);
        const CQuestion* q = saisie.GetQuestionOfResponse(i);
        if (i) text += ", ";
        text += (q ? std::to_string(q->ID) : std::string("-")) + "^" + std::to_string(r.Parent) + "+" +
                std::to_string(r.DescendantCount);
        if (r.State) text += " s" + std::to_string(r.State);
        if (!r.Value.IsEmpty()) text += " v" + r.Value.ToUtf8();
        if (!r.Visible) text += " hidden";
        if (r.LinkType) text += " L" + std::to_string(r.LinkType) + ">" + std::to_string(r.LinkTarget);
    }
    return text;
}

// The numbers are stored as given: no ancestor's descendant count is raised, so a test that wants
// a sound tree must pass matching counts itself, and one that wants a damaged tree can pass
// others.
int AddRecord(CMasqueSaisie& saisie, int questionIndex, int parent, int descendants, int16_t state,
              const char16_t* value, int recordRef) {
    auto* r = new CReponse;
    r->QuestionIndex = questionIndex;
    r->Parent = parent;
    r->DescendantCount = descendants;
    r->State = state;
    r->Value = value;
    r->RecordRef = recordRef;
    r->Visible = true;
    return saisie.m_responses.Add(r);
}

// BuildResponseLists comes after the fields are filled: it is handed the survey alone and has to
// work from what the routing already holds. Each routing made here has ID 1.
CFiltre* NewRouting(CQuestionnaire& survey, int questionID, int target, int16_t condition, const char16_t* responses,
                    const char16_t* fixed) {
    auto* routing = new CFiltre;
    routing->ID = 1;
    routing->Owner = &survey;
    routing->RoutingType = CFiltre::RoutingIgnore;
    routing->QuestionID = questionID;
    routing->TargetQuestion = target;
    routing->ConditionType = condition;
    routing->Responses = responses;
    routing->FixedListText = fixed;
    routing->BuildResponseLists(survey);
    survey.Routings.push_back(routing);
    return routing;
}
