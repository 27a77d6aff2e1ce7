// CMasqueSaisie: response availability. Which options of a question are
// offered at a record follows its link to an earlier record, the type-4
// routings aimed at the question, and the interview's version. One request's
// state is a small class: the IDs, the flags and how many of them count.
// Every walk along links goes to earlier records only, so it ends; none
// recurses, and each is linear in the records it passes (hostile files may
// hold chains as long as the tree).
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_set>
#include <utility>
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

using IdSet = std::unordered_set<DWORD>;

IdSet ToSet(const CDWordArray& ids) { return IdSet(ids.begin(), ids.end()); }

// Link types whose target's own availability applies first.
bool AppliesTargetFirst(int16_t linkType) {
    return linkType == CMasqueSaisie::LinkSameOptions || linkType == CMasqueSaisie::LinkAnsweredOnly ||
           linkType == CMasqueSaisie::LinkUnanswered || linkType == CMasqueSaisie::LinkPreviousIteration;
}

// The record's link target when it lies before the record, else -1.
int EarlierTarget(const CReponse& record, int index) {
    return record.LinkTarget >= 0 && record.LinkTarget < index ? record.LinkTarget : -1;
}

// Whether a routing hides options of its target question.
bool IsResponseFilter(const CFiltre& routing) {
    return !routing.ExtraFlag2 && routing.RoutingType == CFiltre::RoutingIgnore;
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
    void Mark(const IdSet& listed, bool hide);
    void MarkAll(bool hide) { std::fill_n(m_hidden.begin(), m_count, static_cast<BYTE>(hide)); }

private:
    // The codes answered at the record. Those of a loop's records are the
    // same for every record of its question under one parent: kept once.
    const IdSet& AnsweredAt(int record);
    // Clears the flags of the record's question's own options.
    void ShowOwn(int record);
    // For each record from t to before r, whether its walk reaches t's question.
    std::vector<char> LinkedToTarget(int t, int r) const;

    CMasqueSaisie& m_saisie;
    const CDWordArray& m_ids;
    std::vector<BYTE>& m_hidden;
    const int m_count;
    IdSet m_answered; // the last answer read of a record that is no loop's
    // Loop answers by question index, parent and whether the parent bounds the search.
    std::map<std::tuple<int, int, bool>, IdSet> m_loopAnswers;
};

void Availability::Mark(const IdSet& listed, bool hide) {
    for (int j = 0; j < m_count; ++j)
        if (listed.count(m_ids[j]) != 0) m_hidden[static_cast<size_t>(j)] = hide;
}

const IdSet& Availability::AnsweredAt(int record) {
    const CReponse& response = *m_saisie.GetResponseAt(record);
    const CQuestion* question = m_saisie.GetQuestionOfResponse(record);
    CDWordArray codes;
    if (!question || question->ElementType != CQuestion::Loop) {
        m_saisie.GetCodesAnsweredAt(record, codes);
        m_answered = ToSet(codes);
        return m_answered;
    }
    // GetAnsweredCodes searches the parent's subtree when it holds the record, else the tree.
    const int parent = m_saisie.GetParentOf(record);
    int first = -1, last = -1;
    const bool bounded = parent != -1 && m_saisie.GetSubtree(parent, &first, &last) && record <= last;
    const auto key = std::make_tuple(response.QuestionIndex, response.Parent, bounded);
    auto found = m_loopAnswers.find(key);
    if (found == m_loopAnswers.end()) {
        m_saisie.GetCodesAnsweredAt(record, codes);
        found = m_loopAnswers.emplace(key, ToSet(codes)).first;
    }
    return found->second;
}

void Availability::ShowOwn(int record) {
    const CQuestion* question = m_saisie.GetQuestionOfResponse(record);
    if (!question) return;
    IdSet own;
    for (int i = 0; i < question->Modalities.GetSize(); ++i)
        if (const auto* option = dynamic_cast<const CModalite*>(question->Modalities[i]))
            own.insert(static_cast<DWORD>(option->ID));
    Mark(own, false);
}

// The walk from a record k: at each record, no when it has no question, its
// question was visited already on this walk, or has no link; yes when its
// question's LinkSource is t's question; else on to its link target while
// that lies before it and not before t (else no). Walks share their tails:
// they form a forest whose roots are the records where a walk ends, and a
// walk says yes when its root does and no question repeats on its way. One
// depth-first pass from the yes roots answers every record.
std::vector<char> Availability::LinkedToTarget(int t, int r) const {
    const int n = r - t;
    std::vector<char> linked(static_cast<size_t>(n), 0);
    const CQuestion* target = m_saisie.GetQuestionOfResponse(t);
    if (!target || n <= 0) return linked;
    std::vector<int> question(static_cast<size_t>(n), -1); // -1: the walk ends here with no
    std::vector<int> next(static_cast<size_t>(n), -1);     // where the walk goes on, -1 where it ends
    std::vector<int> childCount(static_cast<size_t>(n) + 1, 0);
    std::vector<int> roots;
    for (int i = 0; i < n; ++i) {
        const CQuestion* q = m_saisie.GetQuestionOfResponse(t + i);
        if (!q || q->LinkType == CQuestion::LinkNone) continue;
        question[size_t(i)] = m_saisie.GetResponseAt(t + i)->QuestionIndex;
        if (q->LinkSource == target->ID) {
            roots.push_back(i);
            continue;
        }
        const int to = m_saisie.GetResponseAt(t + i)->LinkTarget;
        if (to >= t && to < t + i) {
            next[size_t(i)] = to - t;
            ++childCount[size_t(to - t) + 1];
        }
    }
    if (roots.empty()) return linked;
    // Children of each record, grouped (counting sort).
    for (int i = 0; i < n; ++i) childCount[size_t(i) + 1] += childCount[size_t(i)];
    std::vector<int> children(static_cast<size_t>(childCount[size_t(n)]));
    std::vector<int> fill(childCount.begin(), childCount.end() - 1);
    for (int i = 0; i < n; ++i)
        if (next[size_t(i)] != -1) children[size_t(fill[size_t(next[size_t(i)])]++)] = i;
    // The questions on the path from the current record to its root.
    std::vector<char> onPath(m_saisie.m_pQuestionnaire->Questions.size(), 0);
    std::vector<std::pair<int, int>> stack; // record, its next child
    for (int root : roots) {
        linked[size_t(root)] = 1;
        onPath[size_t(question[size_t(root)])] = 1;
        stack.emplace_back(root, childCount[size_t(root)]);
        while (!stack.empty()) {
            auto& [at, child] = stack.back();
            if (child == childCount[size_t(at) + 1]) {
                onPath[size_t(question[size_t(at)])] = 0;
                stack.pop_back();
                continue;
            }
            const int k = children[size_t(child++)];
            // A repeated question ends the walk with no, for it and every walk through it.
            if (onPath[size_t(question[size_t(k)])]) continue;
            linked[size_t(k)] = 1;
            onPath[size_t(question[size_t(k)])] = 1;
            stack.emplace_back(k, childCount[size_t(k)]);
        }
    }
    return linked;
}

void Availability::ApplyLink(int record) {
    const CReponse& response = *m_saisie.GetResponseAt(record);
    const int t = EarlierTarget(response, record);
    if (t == -1) return;
    switch (response.LinkType) {
    case CMasqueSaisie::LinkAnsweredOnly: {
        const IdSet& codes = AnsweredAt(t);
        for (int j = 0; j < m_count; ++j)
            if (codes.count(m_ids[j]) == 0) m_hidden[static_cast<size_t>(j)] = 1;
        ShowOwn(record);
        break;
    }
    case CMasqueSaisie::LinkUnanswered:
        Mark(AnsweredAt(t), true);
        ShowOwn(record);
        break;
    case CMasqueSaisie::LinkAnsweredSoFar: {
        MarkAll(true);
        Mark(AnsweredAt(t), false);
        const std::vector<char> linked = LinkedToTarget(t, record);
        for (int k = t + 1; k < record; ++k)
            if (linked[size_t(k - t)]) Mark(AnsweredAt(k), false);
        ShowOwn(record);
        break;
    }
    case CMasqueSaisie::LinkPreviousIteration: {
        CDWordArray codes;
        SplitToDWordArray(m_saisie.GetResponseAt(t)->Value, &codes);
        Mark(ToSet(codes), true);
        break;
    }
    default: break; // LinkSameOptions and unknown types add nothing of their own
    }
}

void Availability::ApplyVersion(int record) {
    const int32_t version = m_saisie.m_versionId;
    const CQuestion* question = m_saisie.GetQuestionOfResponse(record);
    if (version == -1 || !question) return;
    std::vector<CModalite*> options;
    question->GetModalities(options);
    IdSet excluded;
    for (const CModalite* option : options)
        if (option->Versions.GetSize() > 0 && !CListe::Contains(option->Versions, static_cast<DWORD>(version)))
            excluded.insert(static_cast<DWORD>(option->ID));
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

void CMasqueSaisie::GetCodesAnsweredAt(int record, CDWordArray& codes) const {
    const CQuestion* question = GetQuestionOfResponse(record);
    if (question && question->ElementType == CQuestion::Loop) {
        GetAnsweredCodes(record, codes);
        return;
    }
    codes.RemoveAll();
    SplitToDWordArray(RecordAt(record).Value, &codes);
}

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
    // The questions some response filter aims at: the others have none to apply.
    std::unordered_set<int32_t> filtered;
    if (m_pQuestionnaire)
        for (CObjet* item : m_pQuestionnaire->Routings)
            if (const auto* routing = dynamic_cast<const CFiltre*>(item); routing && IsResponseFilter(*routing))
                filtered.insert(routing->TargetQuestion);
    Availability availability(*this, ids, hidden, count);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        availability.ApplyLink(*it);
        const CQuestion* question = GetQuestionOfResponse(*it);
        if (question && filtered.count(question->ID) != 0) ApplyResponseFilters(*it, ids, hidden, count);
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
    if (m_filteringRecords.empty()) m_filterTests = 0;
    const FilteringMark mark(m_filteringRecords, record);
    // A record that stands for another answers for that record's question only.
    const int ref = response.RecordRef;
    const bool refersToOwnQuestion =
        ref == -1 || (ref >= 0 && ref < GetResponseCount() && RecordAt(ref).QuestionIndex == response.QuestionIndex);
    Availability availability(*this, ids, hidden, count);
    std::optional<CMasqueLanguageContext> context; // shared by the routings of this call, made for the first
    CListe codes;
    for (CObjet* item : m_pQuestionnaire->Routings) {
        auto* routing = dynamic_cast<CFiltre*>(item);
        if (!routing || !IsResponseFilter(*routing) || routing->TargetQuestion != question->ID) continue;
        const int own = FindResponse(SearchBackward, record, routing->QuestionID);
        if (own == -1 || (!routing->WhenSkipped && !refersToOwnQuestion)) continue;
        if (m_filterTests >= kMaxFilterTests) break;
        ++m_filterTests;
        if (!context) context.emplace();
        CExecutionFiltre test(routing, this, &*context);
        if (!test.Execute(own)) continue;
        GetFilterCodes(*routing, ids, own, &*context, codes);
        availability.Mark(ToSet(codes), true);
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
