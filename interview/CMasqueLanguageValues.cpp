// Answer values: how the interview's response records become the numbers,
// texts, dates and arrays that references give, and the interview's own
// numbers, texts and dates. Every slot writes its value into its token.
#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueLanguageContext.h"
#include "interview/CMasqueSaisie.h"
#include "interview/SurveyKeywords.h"
#include "language/TextUtils.h"
#include "platform/CDWordArray.h"
#include "platform/CStringArray.h"
#include "platform/IntMath.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

// Turns the interview's flat list of response records into script values. A value reference goes
// to the context's cache first, then to ComputeQuestionValue, which scans the records, finds the
// array element for each record's loop iterations and turns stored codes into 1-based indexes.
// Entry codes and quota tests start from that same value, while a factor is read from the record
// nearest to the script's position. The interview's own numbers, texts and dates are offered to
// the core first and then read from the interview, with fixed fallbacks when there is none.
bool IsClosedQuestion(const CQuestion& q) {
    return q.ElementType == CQuestion::Question &&
           (q.QuestionType == 1 || (q.QuestionType >= 6 && q.QuestionType <= 8));
}

bool IsListedLoop(const CQuestion& q) {
    return q.ElementType == CQuestion::Loop && q.QuestionType >= 1 && q.QuestionType <= 3;
}

// A fresh scalar in place of whatever the token held.
void SetScalar(CToken* token, int type, double number) {
    token->Clear();
    token->m_type = type;
    token->m_number = number;
}

void SetText(CToken* token, const CString& text) {
    token->Clear();
    token->SetString(text);
}

// Text that does not parse gives NR, not 0, so a script can tell it from a real zero.
double NumberOrNR(const CString& text) {
    double value = 0.0;
    return ParseDouble(text, &value) ? value : NR;
}

// What an unanswered question gives when its value is not an array.
bool UnansweredIsNR(const CQuestion& q) {
    // A question that passes none of these tests keeps the type given by GetVariableInfo and gets
    // no NR.
    if (q.ElementType == CQuestion::Loop) return q.QuestionType >= 1 && q.QuestionType <= 4;
    return IsClosedQuestion(q) || q.IsNumeric() || q.IsDate();
}

} // namespace

// The return value tells whether this kind of question has codes, not whether the code was found.
// With option IDs 10, 20, 30, code 20 gives true and position 1, while code 25 gives true and
// position -1. Callers must therefore check both.
bool CMasqueLanguage::FindModalityIndexDirect(const CQuestionnaire& questionnaire, int questionIndex, int code,
                                              int* position) {
    const CQuestion* q = CMasqueLanguage::QuestionIn(&questionnaire, questionIndex);
    if (!q) return false;
    const bool closed = IsClosedQuestion(*q);
    if (closed || IsListedLoop(*q)) {
        // Only closed questions fold low codes together: -5 is looked up as -3 there, but stays -5
        // in a loop.
        const int sought = closed && code <= -3 ? -3 : code;
        CDWordArray ids;
        q->GetModalityIDs(ids);
        *position = -1;
        for (int k = 0; k < ids.GetSize(); ++k)
            if (static_cast<int>(ids[k]) == sought) {
                *position = k;
                // The first match wins if an ID occurs twice.
                break;
            }
        return true;
    }
    // A counter loop has no list to search, so code 1 gives position 0 and no upper limit is
    // checked. Code 0 gives -1, the same as an absent code.
    if (q->ElementType != CQuestion::Loop) return false;
    *position = q->QuestionType == CMasqueSaisie::LoopCounter ? SubWrap(code, 1) : -1;
    return true;
}

bool CMasqueLanguage::FindModalityIndex(int questionIndex, int code, int* position) {
    if (!m_pQuestionnaire) return false;
    // The memo is keyed by question index without the survey, so one context must serve one survey
    // only.
    if (m_pContext && m_pContext->m_pQuestionnaireContext)
        return m_pContext->m_pQuestionnaireContext->FindModalityIndex(*m_pQuestionnaire, questionIndex, code,
                                                                      position);
    return FindModalityIndexDirect(*m_pQuestionnaire, questionIndex, code, position);
}

void CMasqueLanguage::MapCodesToIndexes(CMasqueLanguage* language, const CQuestionnaire& questionnaire,
                                        int questionIndex, std::vector<int>& codes) {
    // Compacts the list in place: kept never passes the code being read, so no unread code is
    // overwritten. With option IDs 10, 20, 30, the codes 30 and 99 become 3 and 0.
    size_t kept = 0;
    for (int code : codes) {
        int position = -1;
        // The language's memo holds positions for its own survey; for another survey the same
        // index could mean another question, so the direct search is used.
        const bool listed = language && language->m_pQuestionnaire == &questionnaire
                                ? language->FindModalityIndex(questionIndex, code, &position)
                                : FindModalityIndexDirect(questionnaire, questionIndex, code, &position);
        if (listed) codes[kept++] = AddWrap(position, 1);
    }
    codes.resize(kept);
}

// Scans all records once and does not use m_position, which lets language objects at different
// positions share the cached result. When several records lead to the same element, the last one
// in tree order stays, except for loops, where the first iteration of a parent writes for its
// siblings.
void CMasqueLanguage::ComputeQuestionValue(CMasqueLanguage* language, CToken* token) {
    token->Clear();
    const CQuestionnaire* questionnaire = language->m_pQuestionnaire;
    // Read after Clear, which must therefore leave the reference index in place.
    const int questionIndex = token->m_refIndex;
    const CQuestion* q = CMasqueLanguage::QuestionIn(questionnaire, questionIndex);
    if (!q) {
        token->m_type = VT_None;
        return;
    }
    VariableKind kind = VariableNumber;
    int depth = 0;
    questionnaire->GetVariableInfo(questionIndex, true, &kind, &depth);
    const int type = kind; // VariableKind numbers are those of ValueType
    // Type and depth are set before any record is read, so an array question without answers still
    // gives a typed array.
    token->m_type = type;
    token->m_arrayDepth = static_cast<short>(depth);

    // Stays false when there is no interview or no record holds an answer; the last step then
    // decides whether a scalar gets NR.
    bool answered = false;
    const bool isLoop = q->ElementType == CQuestion::Loop;
    int loopParent = -2; // the parent whose iterations were written last
    const CMasqueSaisie* saisie = language->m_pSaisie;
    const int count = saisie ? saisie->GetResponseCount() : 0;
    CDWordArray iterations;
    CDWordArray answeredCodes;
    std::vector<int> codes;
    std::vector<int> keys;
    for (int i = 0; i < count; ++i) {
        const CReponse& record = *saisie->GetResponseAt(i);
        if (record.QuestionIndex != questionIndex || !CMasqueSaisie::HoldsAnswer(record.State)) continue;
        answered = true;
        // Every iteration of one parent writes the same codes at the same place:
        // the first one does it for all (the others follow it within the parent).
        if (isLoop) {
            if (record.Parent == loopParent) continue;
            loopParent = record.Parent;
        }

        // The element of the record's loop iterations, innermost loop first.
        CToken* target = token;
        if (saisie->GetLoopIterations(i, iterations)) {
            keys.clear();
            // More iterations than the value has dimensions cannot be addressed, so such a record
            // counts as invalid.
            bool valid = iterations.GetSize() <= depth;
            for (int k = 0; valid && k < iterations.GetSize(); ++k) {
                const CReponse& iteration = *saisie->GetResponseAt(static_cast<int>(iterations[k]));
                const int code = iteration.GetIntValue();
                int key = 0;
                valid = CMasqueSaisie::HoldsAnswer(iteration.State) && code != -2;
                // An iteration whose question has no codes uses element 0. A code that is merely
                // missing from the list gives -1 and makes the record invalid.
                if (valid && !language->FindModalityIndex(iteration.QuestionIndex, code, &key)) key = 0;
                valid = valid && key >= 0;
                keys.push_back(key);
            }
            // A record outside any valid iteration has no element of its own:
            // an array value skips it, a scalar one takes it as it is.
            if (!valid && depth > 0) continue;
            if (valid) {
                // Innermost loop first: at depth 2, with inner position 2 and outer position 0,
                // the answer lands in item 2, then item 0, and the depths written are 1 and 0.
                // Reversing the order would swap the dimensions scripts index by.
                for (size_t j = 0; j < keys.size(); ++j) {
                    target = target->GetItem(keys[j]);
                    target->m_type = type;
                    target->m_arrayDepth = static_cast<short>(depth - static_cast<int>(j) - 1);
                }
            }
        }

        // A loop's value is the list of its answered codes, as indexes, not the code of a single
        // iteration.
        if (isLoop) {
            saisie->GetAnsweredCodes(i, answeredCodes);
            DWordArrayToIntVector(answeredCodes, &codes);
            MapCodesToIndexes(language, *questionnaire, questionIndex, codes);
            target->SetNumberArrayFromInts(codes);
        } else if (q->HasModalities()) {
            // With option IDs 10, 20, 30, the stored text 30;10 becomes 3 and 1. A multiple
            // question keeps both in that order; a single one takes the first, or NR when there is
            // no code.
            SplitToIntVector(record.Value, u';', &codes);
            MapCodesToIndexes(language, *questionnaire, questionIndex, codes);
            if (q->Multiple != 0) target->SetNumberArrayFromInts(codes);
            else SetScalar(target, VT_Number, codes.empty() ? NR : codes[0]);
        } else if (q->IsNumeric()) {
            SetScalar(target, VT_Number, NumberOrNR(record.Value));
        } else if (q->IsOpen()) {
            if (q->UseAsArray) target->SetStringArrayFromList(record.Value);
            else SetText(target, record.Value);
        } else if (q->IsDate()) {
            // An answered date that does not parse keeps the type Date with NR as its number,
            // unlike the unanswered case below.
            SetScalar(target, VT_Date, NumberOrNR(record.Value));
        }
    }
    // A date question too gives the Number NR (scripts test ??D?? = NR).
    if (!answered && depth == 0 && UnansweredIsNR(*q)) SetScalar(token, VT_Number, NR);
}

void CMasqueLanguage::EvaluateValueRef(CToken* token) {
    if (!m_pContext) {
        ComputeQuestionValue(this, token);
        return;
    }
    // A hit skips the record scan completely, even if the records have changed since the value was
    // kept.
    if (const CToken* kept = m_pContext->FindToken(token->m_refIndex)) {
        token->CopyValue(*kept);
        return;
    }
    ComputeQuestionValue(this, token);
    // Stored even when the type is VT_None, so a reference without a question is not computed
    // again.
    m_pContext->SetToken(token->m_refIndex, token);
}

void CMasqueLanguage::EvaluateCodesRef(CToken* token) {
    EvaluateValueRef(token);
    const CQuestion* q = QuestionIn(m_pQuestionnaire, token->m_refIndex);
    // Without options there are no indexes to translate, and the plain value stands. The same
    // happens when the codes cannot be obtained.
    if (!q || !q->HasModalities()) return;
    CStringArray codes;
    int width = 0;
    if (!CQuestion::GetResponseCodes(*q, codes, width, q->DKEntry, CString())) return;
    std::vector<int> table;
    table.reserve(static_cast<size_t>(codes.GetSize()));
    // An entry code that is not an integer becomes 0 in the table but keeps its place, so the
    // later codes stay aligned with their options.
    for (const CString& code : codes) table.push_back(ParseIntOrZero(code.GetString()));
    token->MapIndices(table);
}

void CMasqueLanguage::EvaluateFactorRef(CToken* token) {
    // Stays the result whenever no factor is found: no question, no record, no answer, or a code
    // that matches no option.
    double factor = NotAsked;
    const CQuestion* q = QuestionIn(m_pQuestionnaire, token->m_refIndex);
    const int count = m_pSaisie ? m_pSaisie->GetResponseCount() : 0;
    // An empty tree has no record to read.
    if (q && count > 0) {
        // Backward from the record before the position (from the last one at
        // position 0), then forward from the position; a position past the
        // tree searches it all.
        const int before = m_position == 0 || m_position > count ? -1 : m_position < 0 ? 0 : m_position - 1;
        // With 10 records and position 4, the backward search starts at record 3; only if it finds
        // nothing does the forward search start at record 4.
        int record = m_pSaisie->FindResponse(CMasqueSaisie::SearchBackward, before, q->ID);
        if (record == -1)
            record = m_pSaisie->FindResponse(CMasqueSaisie::SearchForward, m_position > count ? count : m_position,
                                             q->ID);
        if (record != -1) {
            const CReponse& answer = *m_pSaisie->GetResponseAt(record);
            // Only the record found is considered: if it holds no answer, the search is not
            // resumed for another one.
            if (CMasqueSaisie::HoldsAnswer(answer.State) && q->HasModalities()) {
                const int code = answer.GetIntValue();
                std::vector<CModalite*> options;
                q->GetModalities(options);
                for (const CModalite* option : options)
                    if (option->ID == code) {
                        factor = option->Factor;
                        break;
                    }
            }
        }
    }
    SetScalar(token, VT_Number, factor);
}

bool CMasqueLanguage::EvaluateQuestionObject(CToken* token) {
    if (CTazmoLanguage::EvaluateQuestionObject(token)) return true;
    const CQuestion* q = QuestionIn(m_pQuestionnaire, token->m_refIndex);
    if (!q) return false;
    const int record = m_pSaisie ? m_pSaisie->FindResponseInContext(q, m_position, true) : -1;
    // The number of a question object is a record, not a question index; RecordOfValue reads it
    // back.
    SetScalar(token, VT_Question, record);
    return true;
}

// Needs an interview, which the caller checks. With four visible records in states 4, 5, 0, 0 and
// the position at 2, two of four are done, giving 50.
double CMasqueLanguage::PercentDone() const {
    const int count = m_pSaisie->GetResponseCount();
    int total = 0;
    int done = 0;
    for (int i = 0; i < count; ++i) {
        const CQuestion* q = m_pSaisie->GetQuestionOfResponse(i);
        if (!q) continue;
        if (q->Visible == 0) {
            // Both bounds start at the record itself, so if GetSubtree leaves them alone just this
            // record is skipped and the scan still moves forward.
            int first = i, last = i;
            m_pSaisie->GetSubtree(i, &first, &last);
            i = last; // and its descendants
            continue;
        }
        // Records in other states count neither as done nor in the total.
        const int16_t state = m_pSaisie->GetResponseAt(i)->State;
        if (state == 0) {
            ++total;
        } else if (state == 4 || state == 5) {
            ++total;
            // Answers at or after the position count in the total only, so going back in the
            // interview lowers the percentage.
            if (i < m_position) ++done;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(done) / total * 100.0;
}

bool CMasqueLanguage::EvaluateInterviewNumber(CToken* token) {
    if (CTazmoLanguage::EvaluateInterviewNumber(token)) return true;
    double value = 0.0;
    // The identifier is taken from the token before SetScalar replaces its content.
    const int id = DoubleToInt32(token->m_value);
    if (!m_pSaisie) {
        // Without an interview the ID is -1, while the other numbers are 0.
        value = id == IVN_IntvwID ? -1 : 0;
    } else {
        switch (id) {
        case IVN_IsQuotaReached: value = IsQuotaReached(this, *m_pSaisie) ? 1 : 0; break;
        case IVN_PrctDone: value = PercentDone(); break;
        case IVN_IntvwID: value = m_pSaisie->GetInterviewId(); break;
        case IVN_CallId: value = m_pSaisie->m_callId; break;
        case IVN_Seed: value = m_pSaisie->m_nSeed; break;
        case IVN_ResolutionX: value = m_pSaisie->m_resolutionX; break;
        case IVN_ResolutionY: value = m_pSaisie->m_resolutionY; break;
        case IVN_Mode: value = m_pSaisie->m_mode; break;
        case IVN_LastResult: value = m_pSaisie->m_lastResult; break;
        case IVN_LastSubResult: value = m_pSaisie->m_lastSubResult; break;
        case IVN_CallCount: value = m_pSaisie->m_callCount; break;
        default: break;
        }
    }
    SetScalar(token, VT_Number, value);
    return true;
}

bool CMasqueLanguage::EvaluateInterviewText(CToken* token) {
    if (CTazmoLanguage::EvaluateInterviewText(token)) return true;
    CString text;
    if (m_pSaisie) {
        switch (DoubleToInt32(token->m_value)) {
        case IVT_Password: text = m_pSaisie->m_password; break;
        case IVT_Unnamed: text = m_pSaisie->m_interviewText1; break;
        case IVT_IpAddress: text = m_pSaisie->m_ipAddress; break;
        case IVT_AgentName: text = m_pSaisie->m_agentName; break;
        case IVT_Guid: text = m_pSaisie->m_guid.ToString(); break;
        default: break;
        }
    }
    // Runs for an unknown identifier or a missing interview too, so the token becomes an empty
    // text instead of keeping its old content.
    SetText(token, text);
    return true;
}

bool CMasqueLanguage::EvaluateInterviewDate(CToken* token) {
    if (CTazmoLanguage::EvaluateInterviewDate(token)) return true;
    double date = 0.0;
    switch (DoubleToInt32(token->m_value)) {
    // The current time needs no interview; the other two dates stay 0 without one.
    case IVD_Now: date = COleDateTime::GetCurrentTime().m_dt; break;
    case IVD_StartInterview:
        if (m_pSaisie) date = m_pSaisie->m_startTime.m_dt;
        break;
    // An end time of 0 is replaced by the start time.
    case IVD_EndInterview:
        if (m_pSaisie)
            date = m_pSaisie->m_endTime.m_dt == 0.0 ? m_pSaisie->m_startTime.m_dt : m_pSaisie->m_endTime.m_dt;
        break;
    default: break;
    }
    SetScalar(token, VT_Date, date);
    return true;
}

// Quotas are separated by semicolons and are alternatives; the conditions inside one are separated
// by bars and must hold together. For example, 12:2|15:1;20:3 holds when question ID 12 has value
// 2 and ID 15 has value 1, or when ID 20 has value 3. For a closed question the expected number is
// the 1-based index, not the stored code.
bool CMasqueLanguage::IsQuotaReached(CMasqueLanguage* language, const CMasqueSaisie& saisie) {
    const CQuestionnaire* questionnaire = language->m_pQuestionnaire;
    if (!questionnaire) return false;
    CStringArray quotas;
    SplitToStringArray(saisie.m_quotas, u';', &quotas);
    CStringArray conditions;
    CStringArray parts;
    std::vector<double> numbers;
    for (const CString& quota : quotas) {
        SplitToStringArray(quota, u'|', &conditions);
        bool holds = !conditions.IsEmpty();
        for (int c = 0; holds && c < conditions.GetSize(); ++c) {
            SplitToStringArray(conditions[c], u':', &parts);
            int id = 0;
            int expected = 0;
            // A condition that lacks two integers fails its whole quota; parts after the second
            // are ignored.
            if (parts.GetSize() < 2 || !ParseInt(parts[0].view(), &id) || !ParseInt(parts[1].view(), &expected)) {
                holds = false;
                break;
            }
            int index = -1;
            // A condition on an ID that no question has is passed over, and the quota's other
            // conditions decide.
            if (!questionnaire->FindQuestionIndexByID(id, &index) || !QuestionIn(questionnaire, index)) continue;
            CToken answer;
            answer.m_kind = TK_ValueRef;
            answer.m_refIndex = index;
            // Uses the context's cache, so testing many quotas on one question computes its value
            // once when there is a context.
            language->EvaluateValueRef(&answer);
            if (answer.m_type == VT_None) {
                holds = false;
                break;
            }
            answer.GetNumberVector(&numbers);
            // Every number must match: an array of 2 and 2 meets an expected 2, while 2 and 3 does
            // not. The break leaves only this inner loop; the cleared flag ends the outer one.
            for (double number : numbers)
                if (DoubleToInt32(number) != expected) {
                    holds = false;
                    break;
                }
        }
        // The first quota that holds settles the answer, and later ones are not evaluated.
        if (holds) return true;
    }
    return false;
}
