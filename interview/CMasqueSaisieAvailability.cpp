// CMasqueSaisie: response availability. Which options of a question are
// offered at a record follows its link to an earlier record, the type-4
// routings aimed at the question, and the interview's version. One request's
// state is a small class: the IDs, the flags and how many of them count.
#include <algorithm>
#include <cmath>
#include <vector>

#include "interview/CExecutionFiltre.h"
#include "interview/CMasqueLanguageContext.h"
#include "interview/CMasqueSaisie.h"
#include "interview/RoutingScripts.h"
#include "language/TextUtils.h"
#include "survey/CFiltre.h"
#include "survey/CListe.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

// Link types whose target's own availability applies first.
bool AppliesTargetFirst(int16_t linkType) {
    return linkType == CMasqueSaisie::LinkSameOptions || linkType == CMasqueSaisie::LinkAnsweredOnly ||
           linkType == CMasqueSaisie::LinkUnanswered || linkType == CMasqueSaisie::LinkPreviousIteration;
}

// The record's link target when it lies before the record, else -1.
int EarlierTarget(const CReponse& record, int index) {
    return record.LinkTarget >= 0 && record.LinkTarget < index ? record.LinkTarget : -1;
}

class Availability {
public:
    Availability(CMasqueSaisie& saisie, const CDWordArray& ids, std::vector<BYTE>& hidden, int count)
        : m_saisie(saisie), m_ids(ids), m_hidden(hidden),
          m_count(std::max(0, std::min({count, ids.GetSize(), static_cast<int>(hidden.size())}))) {}

    // The link's steps at the record (its target's availability applied before).
    void ApplyLink(int record);
    // The version rule at the record.
    void ApplyVersion(int record);
    // Sets (hide) or clears the flag of every option whose ID is listed.
    void Mark(const CDWordArray& listed, bool hide);
    void MarkAll(bool hide) { std::fill_n(m_hidden.begin(), m_count, static_cast<BYTE>(hide)); }

private:
    // The codes answered at the record: its loop's answered codes, else its value's codes.
    void AnsweredAt(int record, CDWordArray& codes) const;
    // Clears the flags of the record's question's own options.
    void ShowOwn(int record);
    // Record k reaches, through the link chain of its questions, t's question.
    bool IsLinkedTo(int k, int t) const;

    CMasqueSaisie& m_saisie;
    const CDWordArray& m_ids;
    std::vector<BYTE>& m_hidden;
    const int m_count;
};

void Availability::Mark(const CDWordArray& listed, bool hide) {
    for (int j = 0; j < m_count; ++j)
        if (CListe::Contains(listed, m_ids[j])) m_hidden[static_cast<size_t>(j)] = hide;
}

void Availability::AnsweredAt(int record, CDWordArray& codes) const {
    const CQuestion* question = m_saisie.GetQuestionOfResponse(record);
    if (question && question->ElementType == CQuestion::Loop) m_saisie.GetAnsweredCodes(record, codes);
    else SplitToDWordArray(m_saisie.GetResponseAt(record)->Value, &codes);
}

void Availability::ShowOwn(int record) {
    const CQuestion* question = m_saisie.GetQuestionOfResponse(record);
    if (!question) return;
    CDWordArray own;
    for (int i = 0; i < question->Modalities.GetSize(); ++i)
        if (const auto* option = dynamic_cast<const CModalite*>(question->Modalities[i]))
            own.Add(static_cast<DWORD>(option->ID));
    Mark(own, false);
}

bool Availability::IsLinkedTo(int k, int t) const {
    const CQuestion* target = m_saisie.GetQuestionOfResponse(t);
    if (!target) return false;
    std::vector<const CQuestion*> visited;
    for (int current = k; current >= t && current < m_saisie.GetResponseCount();) {
        const CQuestion* question = m_saisie.GetQuestionOfResponse(current);
        if (!question || std::find(visited.begin(), visited.end(), question) != visited.end()) return false;
        visited.push_back(question);
        if (question->LinkType == CQuestion::LinkNone) return false;
        if (question->LinkSource == target->ID) return true;
        current = m_saisie.GetResponseAt(current)->LinkTarget;
    }
    return false;
}

void Availability::ApplyLink(int record) {
    const CReponse& response = *m_saisie.GetResponseAt(record);
    const int t = EarlierTarget(response, record);
    if (t == -1) return;
    CDWordArray codes;
    switch (response.LinkType) {
    case CMasqueSaisie::LinkAnsweredOnly:
        AnsweredAt(t, codes);
        for (int j = 0; j < m_count; ++j)
            if (!CListe::Contains(codes, m_ids[j])) m_hidden[static_cast<size_t>(j)] = 1;
        ShowOwn(record);
        break;
    case CMasqueSaisie::LinkUnanswered:
        AnsweredAt(t, codes);
        Mark(codes, true);
        ShowOwn(record);
        break;
    case CMasqueSaisie::LinkAnsweredSoFar:
        MarkAll(true);
        AnsweredAt(t, codes);
        Mark(codes, false);
        for (int k = t + 1; k < record; ++k) {
            if (!IsLinkedTo(k, t)) continue;
            AnsweredAt(k, codes);
            Mark(codes, false);
        }
        ShowOwn(record);
        break;
    case CMasqueSaisie::LinkPreviousIteration:
        SplitToDWordArray(m_saisie.GetResponseAt(t)->Value, &codes);
        Mark(codes, true);
        break;
    default: break; // LinkSameOptions and unknown types add nothing of their own
    }
}

void Availability::ApplyVersion(int record) {
    const int32_t version = m_saisie.m_versionId;
    const CQuestion* question = m_saisie.GetQuestionOfResponse(record);
    if (version == -1 || !question) return;
    std::vector<CModalite*> options;
    question->GetModalities(options);
    CDWordArray excluded;
    for (const CModalite* option : options)
        if (option->Versions.GetSize() > 0 && !CListe::Contains(option->Versions, static_cast<DWORD>(version)))
            excluded.Add(static_cast<DWORD>(option->ID));
    Mark(excluded, true);
}

// Marks the record while its filters are applied.
class FilteringMark {
public:
    explicit FilteringMark(std::vector<int>& records, int record) : m_records(records) { records.push_back(record); }
    ~FilteringMark() { m_records.pop_back(); }
    FilteringMark(const FilteringMark&) = delete;
    FilteringMark& operator=(const FilteringMark&) = delete;

private:
    std::vector<int>& m_records;
};

} // namespace

void CMasqueSaisie::GetLinkedAvailability(int record, const CDWordArray& ids, std::vector<BYTE>& hidden, int count) {
    RecordAt(record);
    // The chain of earlier targets whose availability applies first, walked
    // without recursion: each link goes to an earlier record, so it ends.
    std::vector<int> chain{record};
    for (;;) {
        const int last = chain.back();
        const CReponse& response = RecordAt(last);
        const int t = EarlierTarget(response, last);
        if (t == -1 || !AppliesTargetFirst(response.LinkType)) break;
        chain.push_back(t);
    }
    Availability availability(*this, ids, hidden, count);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        availability.ApplyLink(*it);
        ApplyResponseFilters(*it, ids, hidden, count);
        availability.ApplyVersion(*it);
    }
}

void CMasqueSaisie::ApplyResponseFilters(int record, const CDWordArray& ids, std::vector<BYTE>& hidden, int count) {
    const CReponse& response = RecordAt(record);
    const CQuestion* question = GetQuestionOfResponse(record);
    if (!question || !m_pQuestionnaire) return;
    if (m_filteringRecords.size() >= static_cast<size_t>(kMaxNestedFilters) ||
        std::find(m_filteringRecords.begin(), m_filteringRecords.end(), record) != m_filteringRecords.end())
        return;
    const FilteringMark mark(m_filteringRecords, record);
    // A record that stands for another answers for that record's question only.
    const int ref = response.RecordRef;
    const bool refersToOwnQuestion =
        ref == -1 || (ref >= 0 && ref < GetResponseCount() && RecordAt(ref).QuestionIndex == response.QuestionIndex);
    Availability availability(*this, ids, hidden, count);
    CMasqueLanguageContext context;
    CListe codes;
    for (CObjet* item : m_pQuestionnaire->Routings) {
        auto* routing = dynamic_cast<CFiltre*>(item);
        if (!routing || routing->ExtraFlag2 || routing->RoutingType != CFiltre::RoutingIgnore ||
            routing->TargetQuestion != question->ID)
            continue;
        const int own = FindResponse(SearchBackward, record, routing->QuestionID);
        if (own == -1 || (!routing->WhenSkipped && !refersToOwnQuestion)) continue;
        CExecutionFiltre test(routing, this, &context);
        if (!test.Execute(own)) continue;
        GetFilterCodes(*routing, ids, own, &context, codes);
        availability.Mark(codes, true);
    }
}

void CMasqueSaisie::GetFilterCodes(CFiltre& routing, const CDWordArray& ids, int record,
                                   CMasqueLanguageContext* context, CListe& codes) {
    codes.RemoveAll();
    if (routing.IsFixedList) {
        codes.Copy(routing.TargetCodes);
        return;
    }
    CToken value;
    int runError = 0;
    if (RunRoutingScript(routing, CFiltre::CacheTargetScript, *this, record, context, &value, &runError) !=
        RoutingRun::Ran)
        return;
    if (value.m_type != VT_Number || value.m_arrayDepth > 1) return;
    std::vector<double> numbers;
    value.GetNumberVector(&numbers);
    for (double n : numbers)
        if (n >= 1 && n <= ids.GetSize() && std::floor(n) == n) codes.Add(ids[static_cast<int>(n) - 1]);
}

bool CMasqueSaisie::IsCodeOfQuestion(const CQuestion* question, int code, int* position) const {
    *position = -1;
    if (!question) return false;
    CDWordArray ids;
    question->GetModalityIDs(ids);
    int found = 0;
    if (!CListe::Find(ids, static_cast<DWORD>(code), &found)) return false;
    *position = found;
    return true;
}
