// CMasqueSaisie: construction, the start of an interview and the searches in
// the response tree. The tree may come from an interview file, so every walk
// keeps to the tree: parents must lie before their children, descendant
// counts are clamped, and a record's question is read only when its index is
// one of the survey's.
#include "interview/CMasqueSaisie.h"

#include "interview/InterviewKey.h"
#include "language/TextUtils.h"
#include "platform/CInvalidArgException.h"
#include "survey/CInternetOptions.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "survey/GuidSource.h"

KET_IMPLEMENT_CREATABLE(CMasqueSaisie, CObjet, 1)

namespace {

// The value text as ParseInt reads it, 0 when it is no integer.
int CodeOrZero(const CString& text) {
    int value = 0;
    return ParseInt(text.view(), &value) ? value : 0;
}

} // namespace

CMasqueSaisie::CMasqueSaisie(CQuestionnaire* questionnaire) : m_pQuestionnaire(questionnaire) {
    if (!questionnaire) return;
    questionnaire->ResolveLinks();
    m_lcid = questionnaire->DefaultLanguage;
    m_languageFamily = static_cast<int16_t>(CQuestionnaire::GetLanguageFamily(m_lcid));
    m_dataFolder = questionnaire->DataFolder;
    if (questionnaire->InternetOptions) m_resourcePath = questionnaire->InternetOptions->ResPathLive;
    m_interviewSetting = questionnaire->InterviewSetting;
}

CMasqueSaisie::~CMasqueSaisie() {
    try {
        DeleteAll(m_responses);
    } catch (...) {
    }
    try {
        DeleteAll(m_semiOpens);
    } catch (...) {
    }
}

bool CMasqueSaisie::StartInterview() {
    m_nSeed = 1;
    m_started = 1;
    m_startTime = COleDateTime::GetCurrentTime();
    m_guid = CreateGuid();
    ClearResponses();
    if (!m_pQuestionnaire) return false;
    CDWordArray top;
    const auto& questions = m_pQuestionnaire->Questions;
    for (size_t i = 0; i < questions.size(); ++i)
        if (questions[i] && questions[i]->Level == 1) top.Add(static_cast<DWORD>(i));
    return BuildResponses(top, -1, true, true);
}

void CMasqueSaisie::ClearResponses() { DeleteAll(m_responses); }

const CReponse& CMasqueSaisie::RecordAt(int record) const {
    return *static_cast<const CReponse*>(m_responses.GetAt(record)); // GetAt raises outside the tree
}

CReponse* CMasqueSaisie::GetResponseAt(int record) const {
    return static_cast<CReponse*>(m_responses.GetAt(record));
}

const CQuestion* CMasqueSaisie::QuestionOfRecord(const CReponse& record) const {
    if (!m_pQuestionnaire || record.QuestionIndex < 0) return nullptr;
    const auto& questions = m_pQuestionnaire->Questions;
    if (static_cast<size_t>(record.QuestionIndex) >= questions.size()) return nullptr;
    return questions[static_cast<size_t>(record.QuestionIndex)];
}

CQuestion* CMasqueSaisie::GetQuestionOfResponse(int record) const {
    if (record < 0 || record >= GetResponseCount()) return nullptr;
    return const_cast<CQuestion*>(QuestionOfRecord(RecordAt(record)));
}

int CMasqueSaisie::GetParentOf(int record) const {
    if (record < 0 || record >= GetResponseCount()) return -1;
    const int parent = RecordAt(record).Parent;
    return parent >= 0 && parent < record ? parent : -1;
}

bool CMasqueSaisie::GetSubtree(int record, int* first, int* last) const {
    *first = *last = -1;
    if (record < 0 || record >= GetResponseCount()) return false;
    const int descendants = RecordAt(record).DescendantCount;
    const int64_t end = int64_t(record) + (descendants > 0 ? descendants : 0);
    *first = record;
    *last = static_cast<int>(end < GetResponseCount() ? end : GetResponseCount() - 1);
    return true;
}

int CMasqueSaisie::FindResponse(int16_t direction, int start, int questionId) const {
    const int count = GetResponseCount();
    int from = 0, to = 0, step = 1;
    switch (direction) {
    case SearchBackward:
        if (start != -1 && start >= count) ThrowInvalidArgException();
        from = start == -1 ? count - 1 : (start < 0 ? 0 : start);
        if (from >= count) from = count - 1; // a start below -1 over an empty tree
        to = -1;
        step = -1;
        break;
    case SearchForward:
    case SearchFromFirst:
        if (start > count) ThrowInvalidArgException();
        from = direction == SearchFromFirst || start < 0 ? 0 : start;
        to = count;
        break;
    default:
        return -1;
    }
    for (int i = from; i != to; i += step) {
        const CQuestion* q = QuestionOfRecord(RecordAt(i));
        if (q && q->ID == questionId) return i;
    }
    return -1;
}

int CMasqueSaisie::FindResponseInContext(const CQuestion* question, int context, bool strict) const {
    if (!question || !m_pQuestionnaire) return -1;
    int index = -1;
    if (!m_pQuestionnaire->FindQuestionIndexByID(question->ID, &index)) return -1;
    // The question's loops, innermost first, with itself first when it is one.
    CDWordArray targets;
    if (question->ElementType == CQuestion::Loop) targets.Add(static_cast<DWORD>(index));
    m_pQuestionnaire->GetEnclosingLoops(index, targets);

    int first = 0, last = GetResponseCount() - 1;
    bool confined = context == -1 || targets.IsEmpty();
    if (!confined && context >= 0 && context < GetResponseCount()) {
        const CReponse& at = RecordAt(context);
        CDWordArray loops;
        if (const CQuestion* contextQuestion = QuestionOfRecord(at)) {
            if (contextQuestion->ElementType == CQuestion::Loop) loops.Add(static_cast<DWORD>(at.QuestionIndex));
            m_pQuestionnaire->GetEnclosingLoops(at.QuestionIndex, loops);
        }
        const DWORD innermost = targets[0];
        bool shared = false;
        for (DWORD loop : loops) shared = shared || loop == innermost;
        if (shared)
            for (int r = context; r != -1; r = GetParentOf(r))
                if (RecordAt(r).QuestionIndex == static_cast<int>(innermost)) {
                    GetSubtree(r, &first, &last);
                    confined = true;
                    break;
                }
    }
    if (strict && !confined) return -1;
    for (int i = first; i <= last; ++i)
        if (RecordAt(i).QuestionIndex == index) return i;
    return -1;
}

int CMasqueSaisie::FindResponseInIterations(int questionIndex, const CDWordArray& codes,
                                            const CDWordArray& loops) const {
    if (codes.GetSize() != loops.GetSize() || questionIndex < 0) return -1;
    int first = 0, last = GetResponseCount() - 1;
    for (int k = loops.GetSize() - 1; k >= 0; --k) {
        const int loop = static_cast<int>(loops[k]);
        const int code = static_cast<int>(codes[k]);
        int found = -1;
        for (int i = first; i <= last && found == -1; ++i) {
            const CReponse& r = RecordAt(i);
            if (r.QuestionIndex == loop && CodeOrZero(r.Value) == code) found = i;
        }
        if (found == -1) return -1;
        GetSubtree(found, &first, &last);
        ++first; // its descendants only
    }
    for (int i = first; i <= last; ++i)
        if (RecordAt(i).QuestionIndex == questionIndex) return i;
    return -1;
}

bool CMasqueSaisie::CollectFrom(int record, CDWordArray& iterations) const {
    iterations.RemoveAll();
    for (int r = record; r != -1; r = GetParentOf(r)) {
        const CQuestion* q = QuestionOfRecord(RecordAt(r));
        if (q && q->ElementType == CQuestion::Loop) iterations.Add(static_cast<DWORD>(r));
    }
    return !iterations.IsEmpty();
}

bool CMasqueSaisie::CollectLoopIterations(int record, CDWordArray& iterations) const {
    if (record == -1) {
        iterations.RemoveAll();
        return false;
    }
    RecordAt(record); // raises outside the tree
    return CollectFrom(record, iterations);
}

bool CMasqueSaisie::GetLoopIterations(int record, CDWordArray& iterations) const {
    if (record == -1) {
        iterations.RemoveAll();
        return false;
    }
    RecordAt(record);
    const int parent = GetParentOf(record);
    if (parent == -1) {
        iterations.RemoveAll();
        return false;
    }
    return CollectFrom(parent, iterations);
}

void CMasqueSaisie::GetAnsweredCodes(int record, CDWordArray& codes) const {
    codes.RemoveAll();
    const CReponse& given = RecordAt(record);
    if (!QuestionOfRecord(given)) return;
    // Records of the same parent lie in the parent's subtree; at the top, or
    // when the record lies outside what its parent counts, anywhere.
    int first = 0, last = GetResponseCount() - 1;
    const int parent = GetParentOf(record);
    if (parent != -1) {
        int subFirst = 0, subLast = 0;
        GetSubtree(parent, &subFirst, &subLast);
        if (record <= subLast) first = subFirst + 1, last = subLast;
    }
    for (int i = first; i <= last; ++i) {
        const CReponse& r = RecordAt(i);
        if (r.QuestionIndex != given.QuestionIndex || r.Parent != given.Parent) continue;
        if (!HoldsAnswer(r.State) || r.RecordRef != -1) continue;
        int code = 0;
        if (ParseInt(r.Value.view(), &code) && code != -2) codes.Add(static_cast<DWORD>(code));
    }
}

int32_t CMasqueSaisie::GetInterviewId() const {
    int32_t number = -1;
    return DecodeInterviewKey(m_password, &number) ? number : -1;
}
