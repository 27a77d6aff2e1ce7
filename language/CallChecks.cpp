// Compile-time checks of calls and members: argument counts and types, receivers,
// and the static result type of every built-in function and core method.
#include <algorithm>

#include "language/CompileHelpers.h"
#include "language/CTazmoLanguage.h"
#include "language/EvalHelpers.h"
#include "language/KeywordIds.h"
#include "platform/IntMath.h"

namespace {

using namespace compile_helpers;

// A colon separates arguments just as a comma does, so every check built on this accepts either
// between two arguments.
bool IsCommaMarker(const CToken* t) { return t->m_kind == TK_Comma || t->m_kind == TK_Colon; }
// Markers live only on the operand stack: they never reach the code.
bool IsMarker(const CToken* t) { return IsCommaMarker(t) || t->m_kind == TK_Dot; }

// Compares the type known at compile time, so an array of the right element type fails here, as
// does a value whose static type is still VT_Unknown.
bool IsScalar(const CToken* t, int type) { return t->m_staticDepth == 0 && t->m_staticType == type; }
bool IsNumberArray(const CToken* t) { return t->m_staticDepth == 1 && t->m_staticType == VT_Number; }

// The marker reads back as -1 through OperandAt. It fills the place of an omitted argument, so the
// operand count does not depend on how the call was written.
void AddAbsentOperand(CToken* t) { t->m_operands.Add(0xFFFFFFFFu); }

// The arguments IndexOf takes, by receiver: a text's, a number array's, a date array's.
constexpr char16_t kTextIndexOfSignature[] = {AC_String, AC_OptionalNumber, 0};
// One code per argument, in source order, ended by a zero so that the array converts to the
// CString CheckArguments takes. An optional code belongs at the end, since CheckArguments stops at
// the first optional argument that is absent.
constexpr char16_t kNumberIndexOfSignature[] = {AC_Number, 0};
constexpr char16_t kDateIndexOfSignature[] = {AC_Date, 0};

// The receiver bit of a static type in m_appliesTo; 0 for types the table lacks.
int ReceiverTypeBit(const CToken* t) {
    // Scalars and one-level arrays have separate bits, so a member can apply to a Number without
    // applying to a Number array. A type added here has to be matched by the tables that fill
    // m_appliesTo.
    if (t->m_staticDepth == 0) {
        switch (t->m_staticType) {
        case VT_Number: return TM_Number;
        case VT_String: return TM_String;
        case VT_Date: return TM_Date;
        case VT_Question: return TM_Question;
        case VT_Response: return TM_Response;
        case VT_Browser: return TM_Browser;
        case VT_Kel: return TM_Kel;
        case VT_KelContent: return TM_KelContent;
        case VT_KelProperty: return TM_KelProperty;
        default: return 0;
        }
    }
    if (t->m_staticDepth == 1) {
        switch (t->m_staticType) {
        case VT_Number: return TM_NumberArray;
        case VT_String: return TM_StringArray;
        case VT_Date: return TM_DateArray;
        case VT_Response: return TM_ResponseArray;
        case VT_KelContent: return TM_KelContentArray;
        case VT_KelProperty: return TM_KelPropertyArray;
        default: return 0;
        }
    }
    // Arrays nested two levels or deeper have no bit, whatever their elements are.
    return 0;
}

// A receiver must be a value already in the code, never a stack marker.
bool IsCodeValue(const CToken* t) { return t && !IsMarker(t) && t->m_index >= 0; }

// Pops count - 1 further arguments from the right, each behind a comma marker;
// args receives all count arguments in source order.
bool TakeArguments(OperandStack& operands, CToken* call, CToken* last, size_t count, std::vector<CToken*>& args,
                   const ErrorPlace& error) {
    // The count must be at least 1, because the last argument is stored before the loop. With
    // count 3, args[2] is the argument already popped, then k runs 1, 0, and each round pops one
    // separator and one argument. Entries deeper than that are neither popped nor looked at.
    args.assign(count, nullptr);
    args[count - 1] = last;
    for (size_t k = count - 1; k-- > 0;) {
        if (operands.empty()) return error.Fail(SE_BadArguments, call);
        CToken* separator = operands.back();
        if (!IsCommaMarker(separator)) return error.Fail(SE_BadArguments, separator);
        operands.pop_back();
        if (operands.empty()) return error.Fail(SE_BadArguments, call);
        CToken* arg = operands.back();
        // A marker where a value belongs means an argument was left out, as between two commas in
        // a row.
        if (IsMarker(arg)) return error.Fail(SE_BadArguments, arg);
        operands.pop_back();
        args[k] = arg;
    }
    return true;
}

// Pops every remaining entry as arguments alternating with comma markers. On a
// separator that is not a comma marker, *badSeparator names it.
bool TakeAllArguments(OperandStack& operands, CToken* last, std::vector<CToken*>& args, CToken** badSeparator) {
    // Consumes the whole stack, so the operands must hold nothing but the arguments of this call.
    // The list starts with the argument already popped and is therefore never empty, which lets
    // callers read args[0] without a check.
    args.assign(1, last);
    while (!operands.empty()) {
        CToken* separator = operands.back();
        operands.pop_back();
        // The order of the tests matters: the separator is already popped, so the emptiness test
        // must come before the look at the next entry. A comma with nothing before it fails here,
        // and the error is then placed on that comma; for two commas in a row it is placed on the
        // left one.
        if (!IsCommaMarker(separator) || operands.empty() || IsMarker(operands.back())) {
            *badSeparator = IsCommaMarker(separator) && !operands.empty() ? operands.back() : separator;
            return false;
        }
        args.push_back(operands.back());
        operands.pop_back();
    }
    // The arguments were collected from right to left; the rules index them in source order.
    std::reverse(args.begin(), args.end());
    return true;
}

// Operands are recorded in source order, so operand k of the call is argument k.
void SetOperands(CToken* call, const std::vector<CToken*>& args) {
    for (const CToken* a : args) AddOperand(call, a);
}

// The function table by id. The last argument is already off the stack; the call
// is pushed and appended by the caller once this succeeds.
bool CheckFunction(int id, CToken* call, CToken* last, OperandStack& operands, const ErrorPlace& error) {
    // Each case checks the arguments, records them as operands of the call and sets its static
    // result type. On failure the arguments may already be off the stack, so the caller must give
    // up the compilation of this call rather than try another rule.
    std::vector<CToken*> args;
    CToken* bad = nullptr;
    // For functions of one argument giving a scalar. It uses only the argument already popped and
    // does not look at the stack below it. The error is placed on the call, not on the argument.
    auto one = [&](bool fits, int code, int type) {
        if (!fits) return error.Fail(code, call);
        AddOperand(call, last);
        SetStatic(call, type, 0);
        return true;
    };
    // Both fixed and all fill args, which each and done then read, so one of them has to succeed
    // before either of those is used.
    auto fixed = [&](size_t count) { return TakeArguments(operands, call, last, count, args, error); };
    auto all = [&]() {
        if (TakeAllArguments(operands, last, args, &bad)) return true;
        return error.Fail(SE_BadArguments, bad);
    };
    // These two ignore the depth, so an array of numbers passes where IsScalar would refuse it.
    // Choosing between the two forms decides whether a function accepts arrays.
    auto numberTyped = [](const CToken* t) { return t->m_staticType == VT_Number; };
    auto stringTyped = [](const CToken* t) { return t->m_staticType == VT_String; };
    // Every argument checked in order: pred false gives code at it.
    auto each = [&](size_t from, auto pred, int code) {
        for (size_t k = from; k < args.size(); ++k)
            if (!pred(args[k])) return error.Fail(code, args[k]);
        return true;
    };
    // Called last in a rule: it records the arguments without checking them.
    auto done = [&](int type, int depth) {
        SetOperands(call, args);
        SetStatic(call, type, depth);
        return true;
    };

    switch (id) {
    case FN_Size:
        // Takes a value of any type and depth; as the test is constant, the code SE_None is never
        // reported.
        return one(true, SE_None, VT_Number);
    case FN_Random:
        return one(numberTyped(last), SE_NumberExpected, VT_Number);
    case FN_Not: case FN_CurrentItem: case FN_Int: case FN_Normal: case FN_NormalInv: case FN_CurrentItemOrder:
    case FN_Abs:
        return one(IsScalar(last, VT_Number), SE_NumberExpected, VT_Number);
    case FN_WeekDay:
        return one(IsScalar(last, VT_Date), SE_DateExpected, VT_Number);
    case FN_IsQuotaFullFor: case FN_Len: case FN_Val: case FN_QuotaToDo: case FN_ResponseCount:
    case FN_AvailableQuota: case FN_IsDate: case FN_IsEmail: case FN_IsUKPostcode:
        return one(IsScalar(last, VT_String), SE_StringExpected, VT_Number);
    case FN_WeekDayAsString: case FN_MonthAsString:
        return one(IsScalar(last, VT_Date), SE_DateExpected, VT_String);
    // Takes one or two scalar numbers. A wrong type is reported at the call in the one-argument
    // form and at the argument itself in the two-argument form.
    case FN_CvNrNi:
        if (!all()) return false;
        if (args.size() == 1) {
            if (!IsScalar(args[0], VT_Number)) return error.Fail(SE_NumberExpected, call);
        } else if (args.size() == 2) {
            if (!each(0, [](const CToken* t) { return IsScalar(t, VT_Number); }, SE_NumberExpected)) return false;
        } else {
            return error.Fail(SE_BadArgumentCount, call);
        }
        return done(VT_Number, 0);
    case FN_ResponseText: case FN_ResponseCode: case FN_ResponseCodeN:
        if (!all()) return false;
        if (args.size() == 1) {
            if (!IsScalar(args[0], VT_String)) return error.Fail(SE_StringExpected, call);
        } else if (args.size() == 2) {
            // The second argument is checked before the first, so when both are wrong the error
            // reported is SE_NumberExpected.
            if (!IsScalar(args[1], VT_Number)) return error.Fail(SE_NumberExpected, call);
            if (!IsScalar(args[0], VT_String)) return error.Fail(SE_StringExpected, call);
        } else {
            return error.Fail(SE_BadArgumentCount, call);
        }
        // The three functions share their argument rules; only FN_ResponseCodeN yields a number.
        return done(id == FN_ResponseCodeN ? VT_Number : VT_String, 0);
    case FN_GetParameter:
        if (!all()) return false;
        // The third argument is optional and no absent operand is added for it, so the call
        // carries two or three operands as written.
        if (args.size() != 2 && args.size() != 3) return error.Fail(SE_BadArguments, call);
        if (!stringTyped(args[0])) return error.Fail(SE_StringExpected, args[0]);
        if (!numberTyped(args[1])) return error.Fail(SE_NumberExpected, args[1]);
        if (args.size() == 3 && !stringTyped(args[2])) return error.Fail(SE_StringExpected, args[2]);
        return done(VT_Number, 0);
    case FN_On: {
        // The first argument is a number and the others must all agree in type and depth with the
        // last one, because the call has a single static type whichever of them it yields. With
        // four arguments, args[1] and args[2] are compared with args[3]; with two there is nothing
        // to compare. These comparisons come before the check of args[0], so a mismatch among them
        // is reported first.
        if (!TakeAllArguments(operands, last, args, &bad) || args.size() < 2) return error.Fail(SE_BadArguments, call);
        const CToken* model = args.back();
        for (size_t k = 1; k + 1 < args.size(); ++k)
            if (args[k]->m_staticType != model->m_staticType || args[k]->m_staticDepth != model->m_staticDepth)
                return error.Fail(SE_BadElementType, args[k]);
        if (!numberTyped(args[0])) return error.Fail(SE_NumberExpected, args[0]);
        return done(model->m_staticType, model->m_staticDepth);
    }
    case FN_Mid:
        if (!fixed(3)) return false;
        if (!stringTyped(args[0])) return error.Fail(SE_StringExpected, args[0]);
        if (!each(1, numberTyped, SE_NumberExpected)) return false;
        return done(VT_String, 0);
    case FN_InStr:
        if (!fixed(2) || !each(0, stringTyped, SE_StringExpected)) return false;
        return done(VT_Number, 0);
    case FN_UCase: case FN_LCase: case FN_ReadBinaryFile: case FN_ReadTextFile:
        return one(IsScalar(last, VT_String), SE_StringExpected, VT_String);
    case FN_Range:
        if (!fixed(2) || !each(0, numberTyped, SE_NumberExpected)) return false;
        return done(VT_Number, 1);
    case FN_CDate:
        return one(IsScalar(last, VT_String), SE_StringExpected, VT_Date);
    // Written out because the helper for one argument always sets depth 0, while this result is an
    // array of numbers.
    case FN_OrderOf:
        if (!IsScalar(last, VT_String)) return error.Fail(SE_StringExpected, call);
        AddOperand(call, last);
        SetStatic(call, VT_Number, 1);
        return true;
    case FN_Khi2: case FN_Student: case FN_Pow:
        if (!fixed(2) || !each(0, [](const CToken* t) { return IsScalar(t, VT_Number); }, SE_NumberExpected))
            return false;
        return done(VT_Number, 0);
    // One text, two texts, or two texts followed by a number. In the longer forms the error is
    // placed on the argument that does not fit.
    case FN_InterviewTime:
        if (!all()) return false;
        if (args.size() == 1) {
            if (!IsScalar(args[0], VT_String)) return error.Fail(SE_StringExpected, call);
        } else if (args.size() == 2 || args.size() == 3) {
            for (size_t k = 0; k < 2; ++k)
                if (!IsScalar(args[k], VT_String)) return error.Fail(SE_StringExpected, args[k]);
            if (args.size() == 3 && !IsScalar(args[2], VT_Number)) return error.Fail(SE_NumberExpected, args[2]);
        } else {
            return error.Fail(SE_BadArgumentCount, call);
        }
        return done(VT_Number, 0);
    case FN_FindIndexIn:
        if (!fixed(2)) return false;
        // The scalar is the second argument and is checked first, so it decides the error when
        // both arguments are wrong.
        if (!IsScalar(args[1], VT_Number)) return error.Fail(SE_NumberExpected, args[1]);
        if (!IsNumberArray(args[0])) return error.Fail(SE_NumberArrayExpected, args[0]);
        return done(VT_Number, 0);
    case FN_MaxQuotaToDo:
    case FN_IndexOfMin: case FN_IndexOfMax: {
        // The argument count is at least 1 here, so only the upper bound needs a test. The three
        // functions differ in the first argument: a text for FN_MaxQuotaToDo, a one-level number
        // array for the other two.
        if (!all()) return false;
        if (args.size() > 2) return error.Fail(SE_BadArgumentCount, call);
        if (id == FN_MaxQuotaToDo) {
            if (!IsScalar(args[0], VT_String)) return error.Fail(SE_StringExpected, args[0]);
        } else if (!IsNumberArray(args[0])) {
            return error.Fail(SE_NumberArrayExpected, args[0]);
        }
        if (args.size() == 2 && !IsScalar(args[1], VT_Number)) return error.Fail(SE_NumberExpected, args[1]);
        SetOperands(call, args);
        // Pads the short form, so the call has two operands in either form and the second one
        // reads as -1 when it was omitted.
        if (args.size() == 1) AddAbsentOperand(call);
        SetStatic(call, VT_Number, 0);
        return true;
    }
    case FN_Format:
        if (!fixed(2) || !each(0, numberTyped, SE_NumberExpected)) return false;
        return done(VT_String, 0);
    // Accepts a single number or an array of numbers, since the depth is not checked.
    case FN_Avg: case FN_Sum:
        return one(numberTyped(last), SE_NumberExpected, VT_Number);
    case FN_Min: case FN_Max:
        // Any number of arguments from one up, each a number or an array of numbers, in any
        // mixture.
        if (!TakeAllArguments(operands, last, args, &bad)) return error.Fail(SE_BadArguments, call);
        if (!each(0, numberTyped, SE_NumberExpected)) return false;
        return done(VT_Number, 0);
    case FN_Replace:
        if (!fixed(3) || !each(0, stringTyped, SE_StringExpected)) return false;
        return done(VT_String, 0);
    case FN_Shuffle:
        // The depth must be exactly 1, so nested arrays are refused along with scalars. The result
        // keeps the type of the argument.
        if (last->m_staticDepth != 1) return error.Fail(SE_ShuffleOfScalar, call);
        AddOperand(call, last);
        SetStatic(call, last->m_staticType, last->m_staticDepth);
        return true;
    case FN_SelectRandom:
        if (!fixed(2)) return false;
        // Only the second argument is constrained. The first may be of any type and depth, and the
        // result takes both from it.
        if (!numberTyped(args[1])) return error.Fail(SE_NumberExpected, args[1]);
        return done(args[0]->m_staticType, args[0]->m_staticDepth);
    case FN_Month: case FN_Year: case FN_Day: case FN_Hour: case FN_Minute: case FN_Second:
        return one(IsScalar(last, VT_Date), SE_DateExpected, VT_Number);
    default:
        // Ids of no rule (survey functions the table does not name): no check.
        return true;
    }
}

// Insert, Remove, Merge and the value of InsertAt and SetAt: an element of the
// receiver's type, at most one level deep.
bool CheckElement(const CToken* receiver, const CToken* value, CToken* method, const ErrorPlace& error) {
    // Types are compared without their depths, so a number array accepts both a number and another
    // number array as the value.
    if (value->m_staticType != receiver->m_staticType) return error.Fail(SE_BadElementType, method);
    if (value->m_staticDepth > 1) return error.Fail(SE_BadAddOperands, method);
    return true;
}

} // namespace

// The optional codes give the same bit as the required ones: the mask tells the type, not whether
// the argument may be omitted. An unlisted code gives 0.
int CTazmoLanguage::ArgumentCodeToMask(char16_t code) {
    switch (code) {
    case AC_Number: case AC_OptionalNumber: return TM_Number;
    case AC_String: case AC_OptionalString: return TM_String;
    case AC_Date: return TM_Date;
    case AC_NumberArray: return TM_NumberArray;
    case AC_SizeArgument: return TM_SizeArgument;
    default: return 0;
    }
}

// The mask is compared as a whole, not bit by bit. A mask with several bits set, or one not listed
// here, leaves the static type of the token as it was.
void CTazmoLanguage::SetStaticTypeFromMask(int mask, CToken* token) {
    switch (mask) {
    case TM_Number: SetStatic(token, VT_Number, 0); break;
    case TM_String: SetStatic(token, VT_String, 0); break;
    case TM_Date: SetStatic(token, VT_Date, 0); break;
    case TM_Question: SetStatic(token, VT_Question, 0); break;
    case TM_KelContent: SetStatic(token, VT_KelContent, 0); break;
    case TM_KelProperty: SetStatic(token, VT_KelProperty, 0); break;
    case TM_NumberArray: SetStatic(token, VT_Number, 1); break;
    case TM_StringArray: SetStatic(token, VT_String, 1); break;
    case TM_KelContentArray: SetStatic(token, VT_KelContent, 1); break;
    case TM_KelPropertyArray: SetStatic(token, VT_KelProperty, 1); break;
    default: break;
    }
}

// Dispatches on the kind of the pending call. The call is cleared only on success; after a failure
// pendingCall still points at it and the error fields tell the reason. Having no pending call
// counts as success, so callers need not test for it.
bool CTazmoLanguage::ReduceFunctionCall(CToken*& pendingCall, OperandStack& operands, CodeVector& code,
                                        VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    if (!pendingCall) return true;
    // Kept in a local because ReduceMethodCall sets pendingCall to null itself, while the code
    // below still needs the token.
    CToken* call = pendingCall;
    const ErrorPlace error{errorCode, errorStart, errorLength};
    bool ok;
    switch (call->m_kind) {
    case TK_LoopWord:
        ok = ReduceAggregate(pendingCall, code, operands, variables, errorCode, errorStart, errorLength);
        break;
    case TK_Method:
    case TK_Statement:
        // A slot that refuses without a code of its own still fails with one.
        *errorCode = SE_None;
        // A method appends itself to the code inside ReduceMethodCall, whereas a statement is
        // appended here, once its write was accepted.
        if (call->m_kind == TK_Method)
            ok = ReduceMethodCall(pendingCall, code, operands, variables, errorCode, errorStart, errorLength);
        else if ((ok = ReduceWrite(pendingCall, code, operands, variables, errorCode, errorStart, errorLength)))
            AppendToCode(code, call);
        if (!ok && *errorCode == SE_None) error.Fail(SE_MemberRefused, call);
        break;
    default: {
        // The functions checked here need at least one argument, so an empty stack is refused
        // before the table is consulted.
        if (operands.empty()) return error.Fail(SE_MissingOperands, call);
        CToken* last = operands.back();
        if (IsMarker(last)) return error.Fail(SE_BadArguments, last);
        operands.pop_back();
        ok = CheckFunction(IdOf(call), call, last, operands, error);
        // The call replaces its arguments on the stack, so an enclosing expression can take its
        // result as an operand. It enters the code after them, since they must have been evaluated
        // when it runs.
        if (ok) {
            operands.push_back(call);
            AppendToCode(code, call);
        }
        break;
    }
    }
    if (ok) pendingCall = nullptr;
    return ok;
}

// Matches the whole operand stack against a signature of one code per argument and, on success,
// gives the method its static result type. The receiver must already be the method's first
// operand, as the arguments are appended behind it.
bool CTazmoLanguage::CheckArguments(const CString& signature, int resultMask, CToken* method,
                                    OperandStack& operands, int* errorCode, int* errorStart, int* errorLength) {
    const ErrorPlace error{errorCode, errorStart, errorLength};
    if (signature.IsEmpty()) {
        if (!operands.empty()) return error.Fail(SE_BadArgumentCount, method);
        SetStaticTypeFromMask(resultMask, method);
        return true;
    }
    std::vector<CToken*> args;
    bool expectArgument = true;
    while (!operands.empty()) {
        CToken* t = operands.back();
        operands.pop_back();
        // Values and separators must alternate from the right, starting with a value. For two
        // arguments the pops are value, comma, value; a trailing comma or two commas in a row
        // break the pattern.
        if (expectArgument ? IsMarker(t) : !IsCommaMarker(t)) return error.Fail(SE_BadArguments, method);
        if (expectArgument) args.push_back(t);
        expectArgument = !expectArgument;
    }
    if (!args.empty() && expectArgument) return error.Fail(SE_BadArguments, method); // a leading comma
    std::reverse(args.begin(), args.end());
    const size_t count = static_cast<size_t>(signature.GetLength());
    if (args.size() > count) return error.Fail(SE_BadArgumentCount, method);
    for (size_t k = 0; k < count; ++k) {
        const char16_t argumentCode = signature[static_cast<int>(k)];
        if (k >= args.size()) {
            // An omitted optional argument ends the matching without an absent operand, so the
            // operand count shows whether it was given. For the text signature of IndexOf the
            // method ends with two operands, or three when the number is present.
            if (argumentCode == AC_OptionalNumber || argumentCode == AC_OptionalString) break;
            return error.Fail(SE_BadArguments, method);
        }
        const CToken* a = args[k];
        switch (argumentCode) {
        case AC_Number: case AC_OptionalNumber:
            if (!IsScalar(a, VT_Number)) return error.Fail(SE_NumberExpected, a);
            break;
        case AC_String: case AC_OptionalString:
            if (!IsScalar(a, VT_String)) return error.Fail(SE_StringExpected, a);
            break;
        case AC_Date:
            if (!IsScalar(a, VT_Date)) return error.Fail(SE_DateExpected, a);
            break;
        default:
            break;
        }
        // Operands are added as each argument passes, so a failure at a later argument leaves the
        // earlier ones on the method.
        AddOperand(method, a);
    }
    SetStaticTypeFromMask(resultMask, method);
    return true;
}

// There are two routes. A method with a result mask is described entirely by its signature and
// mask; one without is checked by the rule for its id, because its result or argument types depend
// on the receiver. A false without an error code becomes SE_MemberRefused in ReduceFunctionCall.
bool CTazmoLanguage::ReduceMethodCall(CToken*& pendingCall, CodeVector& code, OperandStack& operands,
                                      VariableMap& /*variables*/, int* errorCode, int* errorStart,
                                      int* errorLength) {
    CToken* method = pendingCall;
    const ErrorPlace error{errorCode, errorStart, errorLength};
    // The receiver was stored as operand 0 when it was checked, so that step has to come before
    // this one.
    const CToken* receiver = GetOperand(code, method, 0);
    if (!receiver) return false;
    auto pushAndAppend = [&]() {
        operands.push_back(method);
        AppendToCode(code, method);
        pendingCall = nullptr;
        return true;
    };
    if (method->m_resultMask != 0) {
        if (!CheckArguments(method->m_signature, method->m_resultMask, method, operands, errorCode, errorStart,
                            errorLength))
            return false;
        return pushAndAppend();
    }
    // The result is a one-level array of the receiver's element type, even if the receiver is
    // nested deeper.
    auto arrayOfReceiver = [&]() { SetStatic(method, receiver->m_staticType, 1); };
    switch (IdOf(method)) {
    case MT_Push: { // a statement, nothing stays on the stack
        if (operands.empty()) return error.Fail(SE_MissingOperands, method);
        CToken* value = operands.back();
        if (IsMarker(value)) return error.Fail(SE_BadArguments, value);
        operands.pop_back();
        // A range test over the enumeration: it depends on the types to be coerced lying between
        // VT_Question and VT_KelContent, so reordering or inserting value types changes what is
        // coerced.
        if (value->m_staticType >= VT_Question && value->m_staticType <= VT_KelContent) {
            *errorCode = SE_None;
            // The coercion may hand back a different token, and that token must become the
            // operand. A null result is a refusal, reported with the code the coercion set or else
            // with SE_MemberRefused.
            CToken* coerced = CoerceOperand(value, code, errorCode);
            if (!coerced) return error.Fail(*errorCode != SE_None ? *errorCode : SE_MemberRefused, value);
            value = coerced;
        }
        AddOperand(method, value);
        AppendToCode(code, method);
        pendingCall = nullptr;
        return true;
    }
    case MT_IndexOf: {
        // The signature follows the receiver's type. The receivers accepted here are the same as
        // those in CheckMutableReceiver, and the two lists must be changed together.
        const char16_t* signature = nullptr;
        if (IsScalar(receiver, VT_String)) {
            signature = kTextIndexOfSignature;
        } else if (receiver->m_staticDepth >= 1) {
            switch (receiver->m_staticType) {
            case VT_Number: signature = kNumberIndexOfSignature; break;
            case VT_String: signature = kTextIndexOfSignature; break;
            case VT_Date: signature = kDateIndexOfSignature; break;
            default: break;
            }
        }
        if (!signature) return false;
        if (!CheckArguments(signature, TM_Number, method, operands, errorCode, errorStart, errorLength)) return false;
        return pushAndAppend();
    }
    case MT_Insert: case MT_Remove: case MT_Merge: {
        if (operands.empty()) return error.Fail(SE_MissingOperands, method);
        CToken* value = operands.back();
        if (IsMarker(value)) return error.Fail(SE_BadArguments, value);
        // The receiver's type decides what may be put in, so the value is checked against it and
        // not against a fixed signature.
        if (!CheckElement(receiver, value, method, error)) return false;
        operands.pop_back();
        AddOperand(method, value);
        arrayOfReceiver();
        return pushAndAppend();
    }
    case MT_InsertAt: case MT_SetAt: {
        // Position, separator and value make three entries; this one test covers all the pops
        // below.
        if (operands.size() < 3) return error.Fail(SE_BadArguments, method);
        CToken* value = operands.back();
        if (IsMarker(value)) return error.Fail(SE_BadArguments, value);
        if (!CheckElement(receiver, value, method, error)) return false;
        operands.pop_back();
        CToken* separator = operands.back();
        if (!IsCommaMarker(separator)) return error.Fail(SE_BadArguments, separator);
        operands.pop_back();
        CToken* position = operands.back();
        if (!IsScalar(position, VT_Number) || IsMarker(position)) return error.Fail(SE_NumberExpected, position);
        operands.pop_back();
        // The position is popped after the value but recorded before it, so the operands are
        // receiver, position, value, as in the source.
        AddOperand(method, position);
        AddOperand(method, value);
        arrayOfReceiver();
        return pushAndAppend();
    }
    case MT_RemoveAt: {
        // A separator just below the top means a second argument was written. For two arguments
        // the stack holds value, comma, value, and the entry at size - 2 is the comma.
        if (operands.empty() || (operands.size() >= 2 && IsCommaMarker(operands[operands.size() - 2])))
            return error.Fail(SE_BadArguments, method);
        CToken* position = operands.back();
        if (!IsScalar(position, VT_Number) || IsMarker(position)) return error.Fail(SE_NumberExpected, position);
        operands.pop_back();
        AddOperand(method, position);
        arrayOfReceiver();
        return pushAndAppend();
    }
    case MT_Shuffle: case MT_SelectRandom:
        // The count is optional. When it is omitted, the method has the receiver as its only
        // operand.
        if (operands.size() == 1) {
            CToken* count = operands.back();
            if (!IsScalar(count, VT_Number) || IsMarker(count)) return error.Fail(SE_NumberExpected, count);
            operands.pop_back();
            AddOperand(method, count);
        }
        arrayOfReceiver();
        return pushAndAppend();
    default:
        return false; // the survey layer's own methods
    }
}

// Accepts a member on a receiver and makes the receiver its first operand. No argument is looked
// at here, and a refusal is a plain false: the error code is left to the caller.
bool CTazmoLanguage::CheckReceiverType(CToken* receiver, CToken* member, int* /*errorCode*/) {
    if (!IsCodeValue(receiver)) return false;
    // Arrays, members marked TM_Any and receivers without a known type all end in this branch,
    // where only PR_Count on an array is accepted. Past it the receiver is a scalar, so the array
    // bits of ReceiverTypeBit play no part in the test below.
    if (receiver->m_staticDepth > 0 || member->m_appliesTo == TM_Any || receiver->m_staticType == VT_Unknown ||
        receiver->m_staticType == VT_None) {
        if (IdOf(member) != PR_Count || receiver->m_staticDepth < 1) return false; // only Count, only on arrays
        AddOperand(member, receiver);
        SetStatic(member, VT_Number, 0);
        return true;
    }
    const int bit = ReceiverTypeBit(receiver);
    // A type without a bit is refused explicitly; the mask then has to contain the bit of the
    // receiver.
    if (bit == 0 || (member->m_appliesTo & bit) == 0) return false;
    AddOperand(member, receiver);
    SetStaticTypeFromMask(member->m_resultMask, member);
    return true;
}

// Decides whether a method may be called on the receiver, and records for methods that change it
// which variable is concerned. The arguments are checked later, in ReduceMethodCall.
bool CTazmoLanguage::CheckMutableReceiver(CToken* receiver, CToken* member, int* errorCode) {
    if (!IsCodeValue(receiver)) return false;
    const int id = IdOf(member);
    // A member limited to certain types is decided by its mask. If the receiver's type has no bit,
    // the decision falls through to the rules by id below.
    if (member->m_appliesTo != TM_Any) {
        const int bit = ReceiverTypeBit(receiver);
        if (bit != 0) {
            // The variable index comes from the first operand of a variable token that has
            // operands, otherwise from the index the receiver itself carries.
            if (IsMutatingMethod(id))
                member->m_varIndex = receiver->m_kind == TK_Variable && receiver->m_operands.GetSize() > 0
                                         ? OperandAt(receiver, 0)
                                         : receiver->m_varIndex;
            if ((member->m_appliesTo & bit) == 0) return false;
            AddOperand(member, receiver);
            return true;
        }
    }
    const bool isArray = receiver->m_staticDepth >= 1;
    // Gives -1 when no variable stands behind the value. The array edits below still accept such a
    // receiver, and -1 then tells that there is no variable to refer to.
    auto variableOf = [](const CToken* t) {
        int index = -1;
        return GetVariableIndex(t, &index) ? index : -1;
    };
    switch (id) {
    case MT_Push:
        // The receiver has to be a variable token itself, of a one-level number array; the result
        // of an expression is refused.
        if (receiver->m_kind != TK_Variable || !IsNumberArray(receiver)) return false;
        break;
    case MT_IndexOf: {
        const int type = receiver->m_staticType;
        if (!IsScalar(receiver, VT_String) &&
            !(isArray && (type == VT_Number || type == VT_String || type == VT_Date)))
            return false;
        break;
    }
    case MT_Insert: case MT_InsertAt: case MT_Remove: case MT_RemoveAt: case MT_Merge: case MT_SetAt:
        if (!isArray) return false;
        member->m_varIndex = variableOf(receiver);
        break;
    case MT_Shuffle:
    case MT_SelectRandom:
        if (!isArray) {
            *errorCode = SE_MemberRefused;
            return false;
        }
        // Only Shuffle records the variable; for SelectRandom the member's index stays as it was.
        if (id == MT_Shuffle) member->m_varIndex = variableOf(receiver);
        break;
    default:
        return false;
    }
    // Makes the receiver operand 0, where ReduceMethodCall looks for it; the arguments follow it.
    AddOperand(member, receiver);
    return true;
}

// The base behaviour accepts every operand unchanged. A replacement returns the token to use
// instead, or null to refuse, as the Push rule expects.
CToken* CTazmoLanguage::CoerceOperand(CToken* operand, CodeVector& /*code*/, int* /*errorCode*/) { return operand; }

bool CTazmoLanguage::ReduceWrite(CToken*& /*pendingCall*/, CodeVector& /*code*/, OperandStack& /*operands*/,
                                 VariableMap& /*variables*/, int* /*errorCode*/, int* /*errorStart*/,
                                 int* /*errorLength*/) {
    // Refuses every write and sets no error code, which ReduceFunctionCall reports as
    // SE_MemberRefused at the statement.
    return false;
}
