// CMasqueSaisie: the building of the response tree. The builder holds one
// build's state: the survey's children table, the rotated orders already
// drawn, the last record of each question ID, and an explicit stack in place
// of recursion, so that neither deep nesting nor many loop iterations can
// exhaust the call stack, and the work stays in step with the records made.
#include <unordered_map>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "platform/CInvalidArgException.h"
#include "platform/Format.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

// Surveys of this format or older show the first iteration of counter loops.
constexpr int64_t kLastVisibleCounterFormat = 305;

class ResponseTreeBuilder {
public:
    explicit ResponseTreeBuilder(CMasqueSaisie& saisie);

    // False when the tree would pass its bounds.
    bool Build(const CDWordArray& questions, int parent, bool visible, bool rotate);

private:
    // One list of questions built under a parent, or the iterations of one loop.
    struct Frame {
        bool isLoop = false;
        const std::vector<int>* list = nullptr; // the questions, for a list
        size_t next = 0;                        // next question, or next iteration
        int parent = -1;
        bool visible = true;
        bool rotate = false;
        int loop = -1;                   // the loop's question index
        std::vector<int> iterations;     // the loop's iteration records so far
    };

    const CQuestion& Question(int index) const;
    void ComputeChildren();
    // Each appends its records and may push the frame that builds below them.
    bool Visit(int index, int parent, bool visible, bool rotate);
    bool NextIteration(Frame& frame);
    void FinishLoop(const Frame& frame);
    // A record of the question under the parent, or null at the bound; its
    // index in at. With link set, the question's link goes to the last record
    // of its source before it.
    CReponse* Append(int index, int parent, bool visible, bool link, int* at);
    // The last record so far whose question has the ID, -1 when none.
    int LastRecordOf(int32_t id) const;
    void PushList(const std::vector<int>* list, int parent, bool visible, bool rotate);
    const std::vector<int>& RotatedChildren(int index);
    // A modality loop's iteration codes, rotated or not; each kind drawn once a build.
    const std::vector<int>& ModalityLoopCodes(int index, bool rotated);

    CMasqueSaisie& m_saisie;
    const std::vector<CQuestion*>& m_questions;
    std::vector<std::vector<int>> m_children;
    std::unordered_map<int, std::vector<int>> m_rotatedChildren;
    std::unordered_map<int64_t, std::vector<int>> m_loopCodes;
    std::unordered_map<int32_t, int> m_lastOfId;
    std::vector<int> m_top;
    std::vector<Frame> m_stack;
    int64_t m_visits = 0;
};

const std::vector<CQuestion*>& QuestionsOf(const CMasqueSaisie& saisie) {
    static const std::vector<CQuestion*> kNone;
    return saisie.m_pQuestionnaire ? saisie.m_pQuestionnaire->Questions : kNone;
}

ResponseTreeBuilder::ResponseTreeBuilder(CMasqueSaisie& saisie)
    : m_saisie(saisie), m_questions(QuestionsOf(saisie)) {
    ComputeChildren();
    for (int i = 0; i < saisie.GetResponseCount(); ++i)
        if (const CQuestion* q = saisie.GetQuestionOfResponse(i)) m_lastOfId[q->ID] = i;
}

const CQuestion& ResponseTreeBuilder::Question(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_questions.size() || !m_questions[size_t(index)])
        ThrowInvalidArgException();
    return *m_questions[size_t(index)];
}

// A question's children are the questions after it one level deeper, up to
// the first that is not deeper than it; deeper ones in between belong to a
// child. One pass with a stack of the questions still open finds them all.
void ResponseTreeBuilder::ComputeChildren() {
    m_children.assign(m_questions.size(), {});
    std::vector<int> open;
    for (size_t i = 0; i < m_questions.size(); ++i) {
        if (!m_questions[i]) continue;
        const int level = m_questions[i]->Level;
        while (!open.empty() && m_questions[size_t(open.back())]->Level >= level) open.pop_back();
        if (!open.empty() && level == m_questions[size_t(open.back())]->Level + 1)
            m_children[size_t(open.back())].push_back(static_cast<int>(i));
        open.push_back(static_cast<int>(i));
    }
}

int ResponseTreeBuilder::LastRecordOf(int32_t id) const {
    auto it = m_lastOfId.find(id);
    return it == m_lastOfId.end() ? -1 : it->second;
}

CReponse* ResponseTreeBuilder::Append(int index, int parent, bool visible, bool link, int* at) {
    if (m_saisie.GetResponseCount() >= CMasqueSaisie::kMaxResponses) return nullptr;
    const CQuestion& q = Question(index);
    auto* record = new CReponse;
    record->QuestionIndex = index;
    record->Parent = parent;
    record->Visible = visible;
    if (link && q.LinkType != 0) {
        record->LinkType = q.LinkType;
        record->LinkTarget = LastRecordOf(q.LinkSource);
    }
    *at = m_saisie.m_responses.Add(record);
    m_lastOfId[q.ID] = *at;
    return record;
}

void ResponseTreeBuilder::PushList(const std::vector<int>* list, int parent, bool visible, bool rotate) {
    Frame frame;
    frame.list = list;
    frame.parent = parent;
    frame.visible = visible;
    frame.rotate = rotate;
    m_stack.push_back(std::move(frame));
}

const std::vector<int>& ResponseTreeBuilder::RotatedChildren(int index) {
    // Every draw reseeds from the interview number and the key, so a chapter
    // met again (inside a loop) gets the order it got before.
    auto [it, added] = m_rotatedChildren.try_emplace(index);
    if (added) {
        const CQuestion& q = Question(index);
        CDWordArray order;
        for (int child : m_children[size_t(index)]) order.Add(static_cast<DWORD>(child));
        m_saisie.RotateOrder(q.RotationType, q.RotationKey, q.ID, order);
        for (DWORD child : order) it->second.push_back(static_cast<int>(child));
    }
    return it->second;
}

const std::vector<int>& ResponseTreeBuilder::ModalityLoopCodes(int index, bool rotated) {
    auto [it, added] = m_loopCodes.try_emplace(int64_t(index) * 2 + rotated);
    if (added) {
        const CQuestion& q = Question(index);
        std::vector<CModalite*> options;
        q.GetModalities(options); // in the order of the option IDs
        CObArray order;           // the options themselves: rotation only reads them
        for (CModalite* option : options) order.Add(option);
        if (rotated) {
            CDWordArray positions;
            m_saisie.RotateModalities(&q, order, positions);
        }
        for (CObject* option : order) it->second.push_back(static_cast<CModalite*>(option)->ID);
    }
    return it->second;
}

bool ResponseTreeBuilder::Visit(int index, int parent, bool visible, bool rotate) {
    const CQuestion& q = Question(index);
    const bool shown = visible && q.Visible != 0;
    const std::vector<int>& children = m_children[size_t(index)];
    switch (q.ElementType) {
    case CQuestion::Chapter: {
        int at = -1;
        CReponse* record = Append(index, parent, shown, false, &at);
        if (!record) return false;
        if (q.Pause == 0) record->State = CMasqueSaisie::StateAnswered;
        if (!children.empty()) PushList(rotate ? &RotatedChildren(index) : &children, at, shown, rotate);
        return true;
    }
    case CQuestion::Question: {
        int at = -1;
        if (!Append(index, parent, shown, true, &at)) return false;
        // Sub-questions keep their order and build unrotated.
        if (!children.empty()) PushList(&children, at, shown, false);
        return true;
    }
    case CQuestion::Loop:
        if (q.MaxResponse > 0) {
            Frame frame;
            frame.isLoop = true;
            frame.loop = index;
            frame.parent = parent;
            frame.visible = shown;
            frame.rotate = rotate;
            frame.iterations.reserve(size_t(q.MaxResponse));
            m_stack.push_back(std::move(frame));
        }
        return true;
    default:
        return true; // other elements add nothing
    }
}

bool ResponseTreeBuilder::NextIteration(Frame& frame) {
    int at = -1;
    if (!Append(frame.loop, frame.parent, frame.visible, true, &at)) return false;
    frame.iterations.push_back(at);
    ++frame.next;
    const std::vector<int>& children = m_children[size_t(frame.loop)];
    // frame may move when the stack grows: copy what the new frame needs first.
    const bool visible = frame.visible, rotate = frame.rotate;
    if (!children.empty()) PushList(&children, at, visible, rotate);
    return true;
}

void ResponseTreeBuilder::FinishLoop(const Frame& frame) {
    const CQuestion& q = Question(frame.loop);
    const std::vector<int>& records = frame.iterations;
    auto recordAt = [&](size_t i) { return m_saisie.GetResponseAt(records[i]); };
    switch (q.QuestionType) {
    case CMasqueSaisie::LoopModality: {
        const std::vector<int>& codes =
            ModalityLoopCodes(frame.loop, frame.rotate && q.RotationType != CMasqueSaisie::RotationNone);
        // Iterations beyond the options are answered with no value.
        for (size_t i = 0; i < records.size(); ++i) {
            CReponse* record = recordAt(i);
            record->State = CMasqueSaisie::StateAnswered;
            if (i < codes.size()) record->Value = FormatText(u"%d", codes[i]);
        }
        break;
    }
    case CMasqueSaisie::LoopLinkedIterations:
        for (size_t i = 1; i < records.size(); ++i) {
            recordAt(i)->LinkType = CMasqueSaisie::LinkPreviousIteration;
            recordAt(i)->LinkTarget = records[i - 1];
        }
        break;
    case CMasqueSaisie::LoopType3:
    case CMasqueSaisie::LoopCounter: {
        const CQuestionnaire& survey = *m_saisie.m_pQuestionnaire;
        const int64_t format = int64_t(survey.MajorVersion) * 100 + survey.MinorVersion;
        if (q.Pause == 0 && format > kLastVisibleCounterFormat && !records.empty()) recordAt(0)->Visible = false;
        for (size_t i = 1; i < records.size(); ++i) recordAt(i)->State = CMasqueSaisie::StateLaterIteration;
        break;
    }
    default:
        break;
    }
}

bool ResponseTreeBuilder::Build(const CDWordArray& questions, int parent, bool visible, bool rotate) {
    for (DWORD index : questions) m_top.push_back(static_cast<int32_t>(index));
    PushList(&m_top, parent, visible, rotate);
    while (!m_stack.empty()) {
        Frame& frame = m_stack.back();
        if (frame.isLoop) {
            if (frame.next < size_t(Question(frame.loop).MaxResponse)) {
                if (!NextIteration(frame)) return false;
                continue;
            }
            FinishLoop(frame);
            m_stack.pop_back();
            continue;
        }
        if (frame.next == frame.list->size()) {
            if (frame.parent != -1)
                m_saisie.GetResponseAt(frame.parent)->DescendantCount =
                    m_saisie.GetResponseCount() - frame.parent - 1;
            m_stack.pop_back();
            continue;
        }
        const int index = (*frame.list)[frame.next++];
        const int parentOfIt = frame.parent;
        const bool visibleIt = frame.visible, rotateIt = frame.rotate;
        if (++m_visits > CMasqueSaisie::kMaxBuildVisits) return false;
        if (!Visit(index, parentOfIt, visibleIt, rotateIt)) return false;
    }
    return true;
}

} // namespace

bool CMasqueSaisie::BuildResponses(const CDWordArray& questions, int parent, bool visible, bool rotate) {
    if (parent != -1) GetResponseAt(parent); // raises outside the tree
    bool built = false;
    try {
        ResponseTreeBuilder builder(*this);
        built = builder.Build(questions, parent, visible, rotate);
    } catch (...) {
        ClearResponses();
        throw;
    }
    if (!built) ClearResponses();
    return built;
}
