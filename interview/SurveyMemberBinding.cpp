// Compile-time binding of the survey members that the survey keyword table
// leaves unbound: their receivers, static types and argument lists, and the
// default member that stands for a question, response or browser object.
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/SurveyKeywords.h"
#include "language/CompileHelpers.h"
#include "language/EvalHelpers.h"
#include "platform/CDWordArray.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

namespace {

using namespace compile_helpers;

// The survey-member errors by what they mean.
constexpr int kNotAnEnclosingLoop = SE_SurveyMember148;  // a named loop that does not enclose the question
constexpr int kNoEnclosingLoop = SE_SurveyMember149;     // ParentLoop or Iteration outside every loop
constexpr int kLoopValueTwice = SE_SurveyMember150;      // two Iteration values for one loop
constexpr int kNotALoopHere = SE_SurveyMember151;        // AllValues outside loops; iteration members of non-loops
constexpr int kNoResponseOptions = SE_SurveyMember152;   // response lists of a question without options
constexpr int kOutsideItsLoop = SE_SurveyMember153;      // a value read from outside the question's loop

// Markers sit on the operand stack and never enter the code.
bool IsMarker(const CToken* t) { return t->m_index < 0; }
bool IsComma(const CToken* t) { return t->m_kind == TK_Comma && IsMarker(t); }
bool IsColon(const CToken* t) { return t->m_kind == TK_Colon && IsMarker(t); }

// A range test: it relies on the object types standing side by side from VT_Question to
// VT_KelContent, so a new object type belongs between those two and a plain value type must stay
// out.
bool IsObjectType(int type) { return type >= VT_Question && type <= VT_KelContent; }

// A member the survey table defines without receivers, result or handler:
// its binding is worked out here.
bool IsUnboundMember(const CToken* member, int kind) {
    return member->m_kind == kind && member->m_handler == nullptr && member->m_appliesTo == TM_Any;
}

// Depth 0 means a single question rather than a list. The question members below bind to nothing
// else.
bool IsQuestionScalar(const CToken* t) { return t->m_staticType == VT_Question && t->m_staticDepth == 0; }

bool IsCurrentQuestion(const CToken* t) {
    return t->m_kind == TK_QuestionName && t->m_value == kCurrentQuestionValue;
}

// A false result has two meanings in the binding methods: with a code set the member is refused,
// with SE_None left in place it was merely not recognised. This gives the first kind in one step.
bool Refuse(int* errorCode, int code) {
    *errorCode = code;
    return false;
}

// Leaves m_refIndex alone, so a member whose result still refers to a question, such as ParentLoop
// or CurrentIteration, must set it after this call.
void Bind(CToken* member, const CToken* receiver, int type, int depth) {
    AddOperand(member, receiver);
    SetStatic(member, type, depth);
}

// Type and depth of a question's value at the current iteration (its loops not counted).
void ValueTypeOf(const CQuestionnaire& survey, int question, int* type, int* depth) {
    VariableKind kind = VariableNumber;
    survey.GetVariableInfo(question, false, &kind, depth);
    *type = kind; // VariableKind numbers are those of ValueType
}

} // namespace

// The base class goes first, and the survey rules apply only if it declined without an error. In
// the cases added here, true means the receiver is already an operand of the member and the
// member's static type is set.
bool CMasqueLanguage::CheckReceiverType(CToken* receiver, CToken* member, int* errorCode) {
    if (CTazmoLanguage::CheckReceiverType(receiver, member, errorCode)) return true;
    if (*errorCode != SE_None || !IsUnboundMember(member, TK_Property) || IsMarker(receiver)) return false;
    const int id = IdOf(member);

    // The receiver's depth is passed on, so a member of a response list yields a list: Responses
    // has depth 1, and Caption on it becomes VT_String of depth 1.
    if (receiver->m_staticType == VT_Response) {
        switch (id) {
        case SP_Caption: case SP_EntryCodeStr: case SP_ResourceURL:
            Bind(member, receiver, VT_String, receiver->m_staticDepth);
            return true;
        case SP_EntryCode: case SP_Index:
            Bind(member, receiver, VT_Number, receiver->m_staticDepth);
            return true;
        default: return false;
        }
    }
    if (receiver->m_staticType == VT_KelProperty) {
        if (id != SP_Value) return false;
        Bind(member, receiver, VT_String, receiver->m_staticDepth);
        return true;
    }
    if (!IsQuestionScalar(receiver)) return false;

    // The response lists of CURRENTQUESTION compile whatever the current question is.
    const bool list = id == SP_Responses || id == SP_AvailableResponses || id == SP_Answers;
    // Must come before the question lookup: CURRENTQUESTION names no fixed question at compile
    // time, so its response options cannot be checked here.
    if (list && IsCurrentQuestion(receiver)) {
        Bind(member, receiver, VT_Response, 1);
        return true;
    }
    const int index = receiver->m_refIndex;
    const CQuestion* q = QuestionIn(m_pQuestionnaire, index);
    if (!q) return Refuse(errorCode, SE_MemberRefused); // nothing to look up
    CDWordArray loops;
    // The loops are listed innermost first. For a question in loop 7, itself inside loop 3, the
    // list is {7, 3}; ParentLoop takes the first entry and Iteration counts along the same order.
    const bool inLoop = m_pQuestionnaire->GetEnclosingLoops(index, loops);
    int type = VT_Number, depth = 0;
    switch (id) {
    case SP_Value:
        if (receiver->m_outsideLoop) return Refuse(errorCode, kOutsideItsLoop);
        ValueTypeOf(*m_pQuestionnaire, index, &type, &depth);
        Bind(member, receiver, type, depth);
        return true;
    case SP_AllValues:
        if (!inLoop) return Refuse(errorCode, kNotALoopHere);
        // Only the type is used. The depth found here is that of one iteration's value, while the
        // result is bound as a list of depth 1.
        ValueTypeOf(*m_pQuestionnaire, index, &type, &depth);
        Bind(member, receiver, type, 1);
        return true;
    case SP_Responses: case SP_AvailableResponses: case SP_Answers:
        if (!q->HasModalities()) return Refuse(errorCode, kNoResponseOptions);
        Bind(member, receiver, VT_Response, 1);
        return true;
    case SP_ParentLoop:
        if (!inLoop) return Refuse(errorCode, kNoEnclosingLoop);
        Bind(member, receiver, VT_Question, 0);
        // The result is itself a question, so ParentLoop can be applied again to step one loop
        // further out. Carrying m_outsideLoop along keeps Value and the iteration members refused
        // on the loop when they would be on the receiver.
        member->m_refIndex = static_cast<int>(loops[0]);
        member->m_outsideLoop = receiver->m_outsideLoop;
        return true;
    case SP_CurrentIteration: case SP_IsLastIteration:
        if (q->ElementType != CQuestion::Loop) return Refuse(errorCode, kNotALoopHere);
        if (receiver->m_outsideLoop) return Refuse(errorCode, kOutsideItsLoop);
        // The current iteration is typed as a response, so Caption, EntryCode or Index can follow
        // it.
        Bind(member, receiver, id == SP_CurrentIteration ? VT_Response : VT_Number, 0);
        member->m_refIndex = index;
        return true;
    default:
        return false;
    }
}

// Records only the receiver, as operand 0. The arguments are not known yet, so ReduceMethodCall
// checks them and sets the result type.
bool CMasqueLanguage::CheckMutableReceiver(CToken* receiver, CToken* member, int* errorCode) {
    if (CTazmoLanguage::CheckMutableReceiver(receiver, member, errorCode)) return true;
    if (*errorCode != SE_None || !IsUnboundMember(member, TK_Method) || IsMarker(receiver)) return false;
    switch (IdOf(member)) {
    case SM_EntryCodetoIndex: case SM_IndexToEntryCode: case SM_IndexToEntryCodeStr: case SM_Iteration:
        break;
    default:
        return false;
    }
    if (!IsQuestionScalar(receiver)) return false;
    if (!QuestionIn(m_pQuestionnaire, receiver->m_refIndex)) return Refuse(errorCode, SE_MemberRefused);
    AddOperand(member, receiver);
    return true;
}

// Returns the operand unchanged if its type has no default member, a new member token wrapped
// around it if it has one, or null if that member cannot be bound. A null result may leave the
// error code at SE_None, so callers need a code of their own to fall back on.
CToken* CMasqueLanguage::CoerceOperand(CToken* operand, CodeVector& code, int* errorCode) {
    CToken* member = nullptr;
    switch (operand->m_staticType) {
    case VT_Question:
    case VT_Response: {
        const CKeyword& definition = GetSurveyKeywordTable()->at(
            CString(operand->m_staticType == VT_Question ? u"Value" : u"Index"));
        member = new CToken(definition);
        member->m_sourceText = operand->m_sourceText;
        break;
    }
    case VT_Browser:
        member = new CToken(GetSurveyKeywordTable()->at(CString(u"Name")));
        break;
    default:
        return operand;
    }
    member->m_start = operand->m_start;
    member->m_length = operand->m_length;
    // Until it is appended, the new token belongs to this method alone, so a refused one has to be
    // deleted here.
    if (!CheckReceiverType(operand, member, errorCode)) {
        delete member;
        return nullptr;
    }
    AppendToCode(code, member);
    return member;
}

// Finishes a call whose receiver CheckMutableReceiver recorded. On success the method goes both to
// the operand stack, as a value for the surrounding expression, and to the code behind its
// arguments, and pendingCall is cleared.
bool CMasqueLanguage::ReduceMethodCall(CToken*& pendingCall, CodeVector& code, OperandStack& operands,
                                       VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    if (CTazmoLanguage::ReduceMethodCall(pendingCall, code, operands, variables, errorCode, errorStart,
                                         errorLength))
        return true;
    if (*errorCode != SE_None) return false;
    CToken* method = pendingCall;
    const CToken* receiver = GetOperand(code, method, 0);
    if (!receiver || !IsUnboundMember(method, TK_Method) || !IsQuestionScalar(receiver)) return false;
    const ErrorPlace error{errorCode, errorStart, errorLength};
    const int id = IdOf(method);
    auto pushAndAppend = [&]() {
        operands.push_back(method);
        AppendToCode(code, method);
        pendingCall = nullptr;
        return true;
    };
    // Slot 4 for an object argument; a refusal fails at the argument.
    auto coerce = [&](CToken** value) {
        if (!IsObjectType((*value)->m_staticType)) return true;
        *errorCode = SE_None;
        CToken* coerced = CoerceOperand(*value, code, errorCode);
        if (!coerced) return error.Fail(*errorCode != SE_None ? *errorCode : SE_MemberRefused, *value);
        *value = coerced;
        return true;
    };

    switch (id) {
    case SM_EntryCodetoIndex:
    case SM_IndexToEntryCode:
    case SM_IndexToEntryCodeStr: {
        if (operands.empty()) return error.Fail(SE_MissingOperands, method);
        CToken* argument = operands.back();
        if (IsMarker(argument)) return error.Fail(SE_BadArguments, argument);
        operands.pop_back();
        if (!coerce(&argument)) return false;
        // Read after the coercion, so a question passed as argument is judged by the type of its
        // Value. A list of depth 1 is accepted and gives a list of results; depth 2 and more is
        // refused.
        const int type = argument->m_staticType;
        const bool fits = id == SM_EntryCodetoIndex ? (type == VT_Number || type == VT_String) : type == VT_Number;
        if (argument->m_staticDepth >= 2 || !fits) return error.Fail(SE_NumberExpected, argument);
        AddOperand(method, argument);
        SetStatic(method, id == SM_IndexToEntryCodeStr ? VT_String : VT_Number, argument->m_staticDepth);
        return pushAndAppend();
    }
    case SM_Iteration:
        break;
    default:
        return false;
    }

    // Iteration: the arguments come off the stack last first; a value may
    // name its loop before a colon, else it belongs to the k-th enclosing loop
    // counted from the innermost.
    if (operands.empty()) return error.Fail(SE_MissingOperands, method);
    if (!QuestionIn(m_pQuestionnaire, receiver->m_refIndex)) return error.Fail(SE_MemberRefused, method);
    CDWordArray loops;
    if (!m_pQuestionnaire->GetEnclosingLoops(receiver->m_refIndex, loops))
        return error.Fail(kNoEnclosingLoop, method);
    std::vector<CToken*> valueOf(static_cast<size_t>(loops.GetSize()), nullptr);
    // With loops {7, 3}, Iteration(2, 5) pops 5 first (k = 0, loop 7), then 2 (k = 1, loop 3). A
    // named value uses up a position too: in Iteration(5, x:2) with x being loop 3, the 2 fills
    // that slot and the 5, at k = 1, meets it again and is refused.
    for (int k = 0; !operands.empty(); ++k) {
        CToken* value = operands.back();
        if (IsMarker(value)) return error.Fail(SE_BadArguments, value);
        operands.pop_back();
        int loop = -1; // the place in loops of the loop the value names
        // A named value lies on the stack as name, colon, value, so the colon shows up only once
        // the value has been popped.
        if (!operands.empty() && IsColon(operands.back())) {
            operands.pop_back();
            if (operands.empty()) return error.Fail(SE_BadArguments, value);
            CToken* name = operands.back();
            operands.pop_back();
            if (name->m_kind == TK_QuestionName && !IsMarker(name))
                for (int j = 0; j < loops.GetSize(); ++j)
                    if (static_cast<int>(loops[j]) == name->m_refIndex) loop = j;
            if (loop < 0) return error.Fail(kNotAnEnclosingLoop, name);
        } else if (!operands.empty() && !IsComma(operands.back())) {
            return error.Fail(SE_BadArguments, value);
        }
        if (!coerce(&value)) return false;
        if (!IsStaticNumber(value)) return error.Fail(SE_NumberExpected, method);
        if (!operands.empty()) {
            if (!IsComma(operands.back())) return error.Fail(SE_BadArguments, value);
            operands.pop_back();
        }
        if (loop < 0) {
            if (k >= loops.GetSize()) return error.Fail(SE_BadArgumentCount, method); // more values than loops
            loop = k;
        }
        CToken*& slot = valueOf[static_cast<size_t>(loop)];
        if (slot) return error.Fail(kLoopValueTwice, method);
        slot = value;
    }
    // One operand for each enclosing loop follows the receiver, so operand i + 1 belongs to
    // loops[i]. A loop without a value still needs its -1 to keep that order: with three loops and
    // only the middle one given, the operands are receiver, -1, value, -1.
    for (const CToken* value : valueOf) AddOperand(method, value ? value->m_index : -1);
    SetStatic(method, VT_Question, 0);
    // The result refers to the same question, so its members bind as they do on the receiver. The
    // receiver's m_outsideLoop is not copied, unlike in ParentLoop.
    method->m_refIndex = receiver->m_refIndex;
    return pushAndAppend();
}
