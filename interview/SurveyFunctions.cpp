// Survey functions (slot 19): CDate and IsDate in the interview's locale, the
// core's functions, then the functions of the survey keyword table: random
// numbers, the current loop item, responses by number, display orders and the
// time spent between questions. Each writes its result into the call token;
// wrong run-time types give None and nothing fails the run.
#include <algorithm>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/SparsePositionPool.h"
#include "interview/SurveyFunctions.h"
#include "interview/SurveyKeywords.h"
#include "language/EvalHelpers.h"
#include "language/RunMeter.h"
#include "language/TextUtils.h"
#include "platform/CDWordArray.h"
#include "platform/CObArray.h"
#include "platform/CStringArray.h"
#include "platform/CrtRand.h"
#include "platform/Format.h"
#include "platform/IntMath.h"
#include "platform/OleDate.h"
#include "survey/CListe.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

// Random({a;b}) draws at most this many numbers, as Range makes at most as many.
constexpr int32_t kMaxRandomDraws = 10000000;

bool IsNumberScalar(const CToken* t) { return t && t->IsNumber(); }
bool IsStringScalar(const CToken* t) { return t && t->IsString(); }

// Returns a reference in both cases, so the empty string must be static to outlive the call. A
// missing argument therefore reads as empty text.
const CString& TextOf(const CToken* t) {
    static const CString empty;
    return t ? t->m_text : empty;
}

// The numbers become the token's compact array without a copy.
void SetNumbers(CToken* token, std::vector<double>&& numbers) {
    // Clearing comes first because it would wipe the fields set below. An empty vector is a valid
    // result, an array of no numbers, which Random and OrderOf give when they have nothing to
    // return.
    token->Clear();
    token->m_type = VT_Number;
    token->m_arrayDepth = 1;
    token->m_inVector = 1;
    token->m_numbers = std::move(numbers);
}

// Option copies deleted with the scope.
struct CopiedOptions {
    CObArray copies;
    ~CopiedOptions() { CObjet::DeleteAll(copies); }
};

// One call of a survey function: the language, the call token and its arguments.
class SurveyCall {
public:
    // The arguments are looked up once, here; one that the call does not have is null, which the
    // methods test or pass through TextOf.
    SurveyCall(CMasqueLanguage& language, CToken* call, CodeVector& code)
        : m_language(language),
          m_saisie(language.m_pSaisie),
          m_survey(language.m_pQuestionnaire),
          m_call(call),
          m_a1(CTazmoLanguage::GetOperand(code, call, 0)),
          m_a2(CTazmoLanguage::GetOperand(code, call, 1)),
          m_a3(CTazmoLanguage::GetOperand(code, call, 2)) {}

    void Random();
    void CurrentItem(bool order);
    void Response(int id);
    void ResponseCount();
    void OrderOf();
    void InterviewTime();

private:
    // The question of the shortcut (case-sensitive) with its index; null, with
    // WM_UNKNOWN_QUESTION, when the survey has none.
    const CQuestion* FindQuestion(const CString& shortcut, const CString& argument, int* index = nullptr) const;
    void DrawDistinct(int32_t count, int32_t upTo, std::vector<double>* drawn) const;
    double CurrentItemValue(int k, bool order) const;
    double InterviewTimeValue() const;
    // The first record in first..last whose question has the ID, -1 when none.
    int FindBetween(int questionId, int first, int last) const;
    double TimeBetween(int first, int last) const;

    CMasqueLanguage& m_language;
    // Null when the language has no interview, so a method checks it before reading records.
    CMasqueSaisie* m_saisie;
    CQuestionnaire* m_survey;
    CToken* m_call;
    CToken* m_a1;
    CToken* m_a2;
    CToken* m_a3;
};

// The index is written only on success, so a caller's initial -1 survives a failed search. The
// argument is the text as the script gave it, passed along with the shortcut to the notification.
const CQuestion* SurveyCall::FindQuestion(const CString& shortcut, const CString& argument, int* index) const {
    int at = -1;
    if (m_survey && m_survey->FindQuestionByShortcut(shortcut, &at))
        if (const CQuestion* q = CMasqueLanguage::QuestionIn(m_survey, at)) {
            if (index) *index = at;
            return q;
        }
    if (m_saisie) m_saisie->NotifyUnknownQuestion(shortcut, argument);
    return nullptr;
}

// A number n gives one draw from 1 to n; an array {count;upTo} gives count different numbers from
// 1 to upTo.
void SurveyCall::Random() {
    const CToken* x = m_a1;
    if (!x || x->m_type != VT_Number) {
        CTazmoLanguage::SetNone(m_call);
        return;
    }
    if (x->m_arrayDepth == 0) {
        const double n = x->m_number;
        double result = 1;
        // For n = 6 a raw value of 16384 gives 16384 / 32768 * 6 = 3, so the result is 4. An n of
        // 1 or less gives 1 without using up a random number.
        if (n > 1) result = AddWrap(1, DoubleToInt32(CrtRand() / 32768.0 * n));
        CTazmoLanguage::SetNumber(m_call, result);
        return;
    }
    if (x->m_arrayDepth != 1) return;
    std::vector<double> drawn;
    std::vector<double> bounds;
    // An array that does not hold exactly two numbers leaves bounds short, and the result is an
    // empty array.
    if (x->GetCount() == 2) x->GetNumberVector(&bounds);
    if (bounds.size() == 2) {
        const int32_t count = DoubleToInt32(bounds[0]);
        const int32_t upTo = DoubleToInt32(bounds[1]);
        // The first test ensures the pool never runs dry, since Take needs a free position; the
        // second caps the size of the result. A request failing either gives an empty array.
        if (count <= upTo && count <= kMaxRandomDraws) DrawDistinct(count, upTo, &drawn);
    }
    SetNumbers(m_call, std::move(drawn));
}

// As drawing from the list 1..upTo and removing each number drawn, without the
// list: the j-th number left is found in the pool of free positions.
void SurveyCall::DrawDistinct(int32_t count, int32_t upTo, std::vector<double>* drawn) const {
    // Moves the random sequence on by one, even when nothing is drawn after it; without this call
    // every later number of the sequence would fall to a different draw.
    CrtRand(); // dropped
    // Past this test count is positive, and as the caller ensured count <= upTo, upTo is positive
    // too and the unsigned conversions below are exact.
    if (count <= 0) return;
    // A draw costs about what a walk over an element does; both checks come
    // before the work.
    RunMeter::Walk(static_cast<uint64_t>(count) * RunMeter::kElementUnits);
    // The product is taken in 64 bits: the largest count, 10000000, needs 80000000 bytes.
    RunMeter::Require(static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(double)));
    drawn->reserve(static_cast<size_t>(count));
    SparsePositionPool pool(static_cast<uint32_t>(upTo));
    for (int32_t k = 0; k < count; ++k) {
        const int r = CrtRand();
        // The scale shrinks with the pool. With upTo = 4 and raw values 16384, 0, 16384, j is 2,
        // 0, 1: the draws are 3, then 1 from {1, 2, 4}, then 4 from {2, 4}. Positions are 0-based,
        // hence the added 1.
        const auto j = static_cast<uint32_t>(DoubleToInt32(r / 32768.0 * pool.Free()));
        drawn->push_back(static_cast<double>(pool.Take(j)) + 1.0);
    }
}

void SurveyCall::CurrentItem(bool order) {
    if (!IsNumberScalar(m_a1)) {
        CTazmoLanguage::SetNone(m_call);
        return;
    }
    CTazmoLanguage::SetNumber(m_call, CurrentItemValue(DoubleToInt32(m_a1->m_number), order));
}

// Level k = 1 is the innermost loop around the current position and higher levels lie further out.
// The result is 0 when there is no interview, no valid position or no such level.
double SurveyCall::CurrentItemValue(int k, bool order) const {
    const int position = m_language.m_position;
    if (!m_saisie || k < 1 || position < 0 || position >= m_saisie->GetResponseCount()) return 0;
    CDWordArray iterations; // the position's record and its parents, innermost first
    m_saisie->CollectLoopIterations(position, iterations);
    if (k > iterations.GetSize()) return 0;
    const int record = static_cast<int>(iterations[k - 1]);
    const CQuestion* loop = m_saisie->GetQuestionOfResponse(record);
    const CReponse& iteration = *m_saisie->GetResponseAt(record);
    const int32_t code = iteration.GetIntValue();
    // The range test relies on the loop types from LoopModality to LoopType3 having consecutive
    // values.
    if (loop->QuestionType >= CMasqueSaisie::LoopModality && loop->QuestionType <= CMasqueSaisie::LoopType3) {
        if (!order) {
            int place = -1;
            // Without order the result is the item's place in the loop's own list, from 1, or -1
            // when the recorded code is not in that list.
            return m_saisie->IsCodeOfQuestion(loop, code, &place) ? place + 1 : -1;
        }
        int counted = 0;
        // The order is the number of this loop's iterations met so far under the same parent. With
        // the parent at record 4, iterations at 5, 8 and 11 and the position at 12, the result is
        // 3; records with a RecordRef are not counted.
        for (int i = m_saisie->GetParentOf(record) + 1; i <= position; ++i) {
            const CReponse& r = *m_saisie->GetResponseAt(i);
            if (r.QuestionIndex == iteration.QuestionIndex && r.RecordRef == -1) ++counted;
        }
        return counted;
    }
    // A counter loop's value is itself the item number, so order makes no difference; a value
    // below 1 gives 0.
    if (loop->QuestionType == CMasqueSaisie::LoopCounter) return code > 0 ? code : 0;
    return 0;
}

void SurveyCall::Response(int id) {
    // The fallback result is written first, so each early return below leaves 0 or an empty string
    // of the right type.
    if (id == SF_ResponseCodeN) CTazmoLanguage::SetNumber(m_call, 0);
    else SetText(m_call, CString());
    const CString& argument = TextOf(m_a1);
    CString shortcut;
    int n = 0;
    // Two spellings are accepted: shortcut and number as separate arguments, or both in one text
    // such as "Q1:2". The single text must split into exactly two parts, the second a number.
    if (m_a2) {
        shortcut = argument;
        n = DoubleToInt32(m_a2->m_number);
    } else {
        CStringArray parts;
        SplitToStringArray(argument, u':', &parts);
        if (parts.GetSize() != 2 || !ParseInt(parts[1].view(), &n)) return;
        shortcut = parts[0];
    }
    const CQuestion* q = FindQuestion(shortcut, argument);
    if (!q) return;
    std::vector<CModalite*> options;
    q->GetModalities(options);
    if (n < 1 || static_cast<size_t>(n) > options.size()) return;
    const CModalite& option = *options[static_cast<size_t>(n) - 1];
    switch (id) {
    case SF_ResponseText: SetText(m_call, option.GetCaption()); break;
    // A response without an entry code is known by its number: the third one gives "3" here and 3
    // in the numeric variant below.
    case SF_ResponseCode: SetText(m_call, option.EC.IsEmpty() ? FormatText(u"%d", n) : option.EC); break;
    default:
        CTazmoLanguage::SetNumber(m_call, option.EC.IsEmpty() ? n : ParseIntOrZero(option.EC.GetString()));
        break;
    }
}

// An unknown question counts 0 responses, after FindQuestion has notified the interview.
void SurveyCall::ResponseCount() {
    double count = 0;
    if (const CQuestion* q = FindQuestion(TextOf(m_a1), TextOf(m_a1))) {
        CDWordArray ids;
        q->GetModalityIDs(ids);
        count = ids.GetSize();
    }
    CTazmoLanguage::SetNumber(m_call, count);
}

// A chapter gives the order of its children, any other question the order of its responses at the
// record found from the current position. Both list original numbers in display order, so 3, 1, 2
// means the third comes first.
void SurveyCall::OrderOf() {
    std::vector<double> order;
    int index = -1;
    const CQuestion* q = FindQuestion(TextOf(m_a1), TextOf(m_a1), &index);
    if (q && m_saisie && q->ElementType == CQuestion::Chapter) {
        // The chapter's direct children, numbered from 1, in display order.
        CDWordArray children;
        // A chapter's descendants directly follow it in Questions. Only those one level below it
        // are numbered: levels 2, 3, 3, 2 under a level 1 chapter give children 1 and 2.
        const int last = index + m_survey->CountDescendants(index);
        for (int i = index + 1, number = 0; i <= last; ++i)
            if (m_survey->Questions[static_cast<size_t>(i)]->Level == q->Level + 1)
                children.Add(static_cast<DWORD>(++number));
        m_saisie->RotateOrder(q->RotationType, q->RotationKey, q->ID, children);
        for (DWORD child : children) order.push_back(child);
    } else if (q && m_saisie) {
        // The question may have no record in this context, and the result is then an empty array.
        const int record = m_saisie->FindResponseInContext(q, m_language.m_position, false);
        if (record >= 0 && record < m_saisie->GetResponseCount()) {
            CopiedOptions options;
            q->CopyModalities(options.copies);
            CDWordArray positions;
            int answeredFirst = 0;
            m_saisie->GetDisplayOrder(q, record, options.copies, positions, &answeredFirst);
            for (DWORD place : positions) order.push_back(static_cast<double>(place) + 1.0);
        }
    }
    SetNumbers(m_call, std::move(order));
}

// Reads the interview without a null test, so callers check m_saisie first. An empty range, first
// past last, gives -1.
int SurveyCall::FindBetween(int questionId, int first, int last) const {
    for (int i = first; i <= last; ++i) {
        const CQuestion* q = m_saisie->GetQuestionOfResponse(i);
        if (q && q->ID == questionId) return i;
    }
    return -1;
}

// Both ends count. Times of 0 or less are skipped, so 12, -1, 0, 8 add up to 20.
double SurveyCall::TimeBetween(int first, int last) const {
    double sum = 0;
    for (int i = first; i <= last; ++i) {
        const int32_t time = m_saisie->GetResponseAt(i)->Time;
        if (time > 0) sum += time;
    }
    return sum;
}

void SurveyCall::InterviewTime() { CTazmoLanguage::SetNumber(m_call, InterviewTimeValue()); }

double SurveyCall::InterviewTimeValue() const {
    const CString& s1 = TextOf(m_a1);
    // With one shortcut both ends are the same question, and the result is the time spent on it
    // alone.
    const CString& s2 = m_a2 ? TextOf(m_a2) : s1;
    const bool everyIteration = m_a3 && m_a3->m_number != 0;
    int i1 = -1, i2 = -1;
    const CQuestion* q1 = FindQuestion(s1, s1, &i1);
    if (!q1) return 0;
    const CQuestion* q2 = FindQuestion(s2, s2, &i2);
    if (!q2 || !m_saisie) return 0;
    const int count = m_saisie->GetResponseCount();
    CDWordArray loops1, loops2;
    m_survey->GetEnclosingLoops(i1, loops1);
    m_survey->GetEnclosingLoops(i2, loops2);
    // Outside loops the first record of each question marks the span. Taking the smaller and the
    // larger record makes the order of the two arguments irrelevant.
    if (loops1.IsEmpty() && loops2.IsEmpty()) {
        const int r1 = FindBetween(q1->ID, 0, count - 1);
        const int r2 = FindBetween(q2->ID, 0, count - 1);
        if (r1 < 0 || r2 < 0) return 0;
        return TimeBetween(std::min(r1, r2), std::max(r1, r2));
    }
    // Pairs can only be matched up when both questions lie in the same loops; otherwise the result
    // is 0.
    if (!CListe::IsEqual(loops1, loops2)) return 0;

    int first = 0, last = count - 1;
    const int position = m_language.m_position;
    CDWordArray iterations;
    // Narrows the search to the current iteration of a loop that encloses the questions. With a
    // nonzero third argument, or when no such iteration is found, the whole interview is searched
    // and every pair is added up.
    if (!everyIteration && position >= 0 && position < count && m_saisie->GetLoopIterations(position, iterations))
        for (DWORD iteration : iterations) {
            const int record = static_cast<int>(iteration);
            const int loop = m_saisie->GetResponseAt(record)->QuestionIndex;
            if (!CListe::Contains(loops1, static_cast<DWORD>(loop))) continue;
            m_saisie->GetSubtree(record, &first, &last);
            ++first; // its descendants only
            break;
        }
    double sum = 0;
    // Each round takes the next record of both questions, adds the span and resumes after the
    // later one. With the first question at records 3 and 8 and the second at 5 and 10, it adds 3
    // to 5 and 8 to 10 and leaves out 6 and 7. A round without both records ends the sum.
    for (int from = first; from <= last;) {
        const int r1 = FindBetween(q1->ID, from, last);
        const int r2 = FindBetween(q2->ID, from, last);
        if (r1 < 0 || r2 < 0) break;
        sum += TimeBetween(std::min(r1, r2), std::max(r1, r2));
        from = std::max(r1, r2) + 1;
    }
    return sum;
}

} // namespace

// Order matters: CDate and IsDate are caught before the core sees them, so that they use the
// interview's locale, and the survey functions are tried only after the core has declined the
// token.
bool CMasqueLanguage::EvaluateFunction(CToken* token, CodeVector& code) {
    // Survey functions are plain function tokens; the ids of other kinds mean
    // other things.
    if (token->m_kind != TK_Function || token->m_handler) return CTazmoLanguage::EvaluateFunction(token, code);
    const int id = IdOf(token);
    const CToken* a1 = GetOperand(code, token, 0);
    if (id == FN_CDate) {
        double date = 0;
        // VAR_DATEVALUEONLY drops any time of day in the text. Text that is not a date gives NR.
        if (VarDateFromStr(TextOf(a1), GetLocaleId(), VAR_DATEVALUEONLY, &date)) SetDate(token, date);
        else SetNumber(token, NR);
        return true;
    }
    if (id == FN_IsDate) {
        double date = 0;
        // The flags are 0 here, so a time in the text is allowed. Unlike CDate, an argument that
        // is not a string gives None.
        if (IsStringScalar(a1)) SetNumber(token, VarDateFromStr(a1->m_text, GetLocaleId(), 0, &date) ? 1 : 0);
        else SetNone(token);
        return true;
    }
    if (CTazmoLanguage::EvaluateFunction(token, code)) return true;

    SurveyCall call(*this, token, code);
    switch (id) {
    case SF_Random: call.Random(); break;
    case SF_CurrentItem: call.CurrentItem(false); break;
    case SF_CurrentItemOrder: call.CurrentItem(true); break;
    case SF_ResponseText:
    case SF_ResponseCode:
    case SF_ResponseCodeN: call.Response(id); break;
    case SF_ResponseCount: call.ResponseCount(); break;
    case SF_OrderOf: call.OrderOf(); break;
    case SF_InterviewTime: call.InterviewTime(); break;
    case SF_ReadBinaryFile: SetText(token, ReadScriptBinaryFile(TextOf(a1))); break;
    case SF_ReadTextFile: SetText(token, ReadScriptTextFile(TextOf(a1))); break;
    case SF_IsQuotaFullFor: EvaluateIsQuotaFullFor(*this, token, a1); break;
    case SF_QuotaToDo: EvaluateQuotaToDo(*this, token, a1); break;
    case SF_AvailableQuota: EvaluateAvailableQuota(*this, token, a1); break;
    case SF_MaxQuotaToDo: {
        const CToken* a2 = GetOperand(code, token, 1);
        // The rank is optional and defaults to 1. Adding 0.5 rounds it to the nearest whole
        // number, so 2.6 becomes 3.1 and then 3; anything lower than 1 is raised to 1.
        int rank = a2 ? DoubleToInt32(a2->m_number + 0.5) : 1;
        if (rank < 1) rank = 1;
        SetNumber(token, ParseShortcutCodeList(TextOf(a1), rank));
        break;
    }
    default: break; // no function of this layer: the token stays as it is
    }
    return true;
}
