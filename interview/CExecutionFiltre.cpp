// CExecutionFiltre: the routing test of one record, and CompactMarkers.
#include "interview/CExecutionFiltre.h"

#include <algorithm>

#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/RoutingScripts.h"
#include "language/TextUtils.h"
#include "survey/CFiltre.h"
#include "survey/CQuestion.h"
#include "survey/CReponse.h"

namespace {

// Record states as the routing test reads them: these give the value text's
// codes or number; the states without an answer give the code -2.
bool TestsValue(int16_t state) {
    return state == CMasqueSaisie::StateAnswered || (state > CMasqueSaisie::StateLaterIteration &&
                                                     state <= CMasqueSaisie::StateLastAnswered);
}
// With TestsValue this sorts the states into two groups that do not overlap; a state in neither
// leaves GetAnswerCodes with an empty list.
bool IsUnanswered(int16_t state) { return state == 0 || state == 1 || state == CMasqueSaisie::StateLaterIteration; }

// The list holds unsigned DWORDs, so a code of -3 is stored as 4294967293. Without the cast back
// to signed, the comparison with CodeMarker would go wrong for negative and positive codes alike.
int32_t At(const CDWordArray& list, int i) { return static_cast<int32_t>(list[i]); }

// The value text's codes, markers merged.
void CodesOfValue(const CReponse& response, CListe& codes) {
    SplitToDWordArray(response.Value, &codes);
    CompactMarkers(codes);
}

} // namespace

// Runs from the end so that RemoveAt shifts only entries already examined, and so that the first
// marker met is the last in the list. For 5, -3, 7, -4 the -4 becomes -3 and the earlier -3 is
// removed, leaving 5, 7, -3. Codes -2 and -1 lie above the marker and stay.
void CompactMarkers(CListe& codes) {
    bool kept = false;
    for (int i = codes.GetSize() - 1; i >= 0; --i) {
        if (At(codes, i) > CExecutionFiltre::CodeMarker) continue;
        if (!kept) {
            codes[i] = static_cast<DWORD>(CExecutionFiltre::CodeMarker);
            kept = true;
        } else {
            codes.RemoveAt(i);
        }
    }
}

void CExecutionFiltre::GetAnswerCodes(const CReponse& response, CListe& codes) {
    codes.RemoveAll();
    if (IsUnanswered(response.State)) {
        codes.Add(static_cast<DWORD>(CodeNotAnswered));
    } else if (TestsValue(response.State)) {
        CodesOfValue(response, codes);
        // Keeps "answered, but without a code" apart from "not answered": a routing can list -1 or
        // -2 to ask for either one.
        if (codes.GetSize() == 0) codes.Add(static_cast<DWORD>(CodeNoCode));
    }
}

bool CExecutionFiltre::Execute(int record) {
    // Comes before the question lookup, so a position outside the tree raises here instead of
    // being taken for a record without a question.
    const CReponse& response = *m_pSaisie->GetResponseAt(record);
    const CQuestion* question = m_pSaisie->GetQuestionOfResponse(record);
    if (!question) return false;
    // ConditionType is one number read on two scales, and the element decides which: the
    // response-set test or the numeric test. Chapters and question types without a test of their
    // own use the response-set scale, where only the script type can hold.
    const bool script = m_pFiltre->ConditionType == CFiltre::ResponseScript;
    switch (question->ElementType) {
    case CQuestion::Chapter: return script && EvaluateScriptCondition(record);
    case CQuestion::Question:
        switch (question->QuestionType) {
        case CQuestion::QuestionClosed:
        case CQuestion::QuestionClosed6:
        case CQuestion::QuestionClosed7: {
            CListe codes;
            GetAnswerCodes(response, codes);
            return EvaluateResponseCondition(codes, record);
        }
        case CQuestion::QuestionNumeric: return EvaluateNumericCondition(response, record);
        default: return script && EvaluateScriptCondition(record);
        }
    case CQuestion::Loop:
        if (question->HasModalities()) {
            CListe codes;
            // Unlike a closed question, a loop's state is not consulted and neither -2 nor -1 is
            // added: an empty value gives an empty set of codes.
            CodesOfValue(response, codes);
            return EvaluateResponseCondition(codes, record);
        }
        return EvaluateNumericCondition(response, record);
    default: return false;
    }
}

bool CExecutionFiltre::EvaluateResponseCondition(const CListe& codes, int record) {
    const CDWordArray& listed = m_pFiltre->ResponseList;
    int found = 0;
    switch (m_pFiltre->ConditionType) {
    case CFiltre::ResponseAnyOf: return CListe::ContainsAny(listed, codes, &found);
    case CFiltre::ResponseNoneOf: return !CListe::ContainsAny(listed, codes, &found);
    case CFiltre::ResponseAllOf:
        // True for an empty routing list, as all_of holds over an empty range.
        return std::all_of(listed.begin(), listed.end(), [&codes](DWORD v) { return CListe::Contains(codes, v); });
    case CFiltre::ResponseOnlyOf:
        // The size test is needed because all_of would accept an empty set of codes. With 1, 2
        // answered and 1, 2, 3 listed this case holds, while ResponseAllOf fails for want of 3.
        return codes.GetSize() > 0 &&
               std::all_of(codes.begin(), codes.end(), [&listed](DWORD v) { return CListe::Contains(listed, v); });
    case CFiltre::ResponseSameAs: return CListe::IsEqual(codes, listed);
    case CFiltre::ResponseScript: return EvaluateScriptCondition(record);
    default: return false;
    }
}

bool CExecutionFiltre::EvaluateNumericCondition(const CReponse& response, int record) {
    const int16_t type = m_pFiltre->ConditionType;
    // Placed before the state test, so a script also runs for records that have no answer yet.
    if (type == CFiltre::NumericScript) return EvaluateScriptCondition(record);
    if (!TestsValue(response.State)) return false;
    double v = NR;
    // An answer that does not parse is carried on as NR, which NumericNoValue looks for. A record
    // stopped by the state test above never gets that far, so being unanswered does not satisfy
    // NumericNoValue.
    if (!ParseDouble(response.Value, &v)) v = NR;
    const double v1 = m_pFiltre->Value1, v2 = m_pFiltre->Value2;
    // A limit equal to NR counts as not set, and a comparison that needs it is then false,
    // whatever the answer.
    const bool hasV1 = v1 != NR, hasBoth = hasV1 && v2 != NR;
    switch (type) {
    case CFiltre::NumericBelow: return hasV1 && v < v1;
    case CFiltre::NumericAtMost: return hasV1 && v <= v1;
    case CFiltre::NumericAbove: return hasV1 && v > v1;
    case CFiltre::NumericAtLeast: return hasV1 && v >= v1;
    case CFiltre::NumericEqual: return hasV1 && v == v1;
    case CFiltre::NumericOther: return hasV1 && v != v1;
    case CFiltre::NumericWithin: return hasBoth && v1 <= v && v <= v2;
    // The exact complement of NumericWithin for ordinary numbers: with limits 1 and 5, an answer
    // of 5 is within and not outside.
    case CFiltre::NumericOutside: return hasBoth && (v < v1 || v > v2);
    case CFiltre::NumericNoValue: return v == NR;
    default: return false;
    }
}

bool CExecutionFiltre::EvaluateScriptCondition(int record) {
    if (m_pSaisie->HasHostWindow() && m_pFiltre->TraceFlag) {
        RoutingTraceWords words;
        words.Routing = m_pFiltre;
        // Sent before the script runs, so the host is told even when the script is then refused or
        // fails. The words are on the stack: the pointer is valid only until this block ends.
        m_pSaisie->SendToHost(WM_ROUTING_TRACE, reinterpret_cast<WPARAM>(&words),
                              reinterpret_cast<LPARAM>(m_pSaisie));
    }
    CToken value;
    int runError = 0;
    switch (RunRoutingScript(*m_pFiltre, CFiltre::CacheCondition, *m_pSaisie, record, m_pContext, &value,
                             &runError)) {
    case RoutingRun::Refused: return false;
    case RoutingRun::Failed:
        if (m_pSaisie->HasHostWindow()) m_pSaisie->NotifyEvaluationFailed(runError, CString());
        return false;
    case RoutingRun::Ran: break;
    }
    // A text or an array gives false. A NaN compares unequal to 0 and so gives true, in line with
    // KelOutputConditions::ChoosesOutput.
    return value.IsNumber() && value.m_number != 0.0;
}
