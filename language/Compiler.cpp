// The expression side of the compiler: the main loop over the lexer's tokens, the two
// dispatch tables, operator reductions and the operations on the code vector.
#include "language/CompileHelpers.h"
#include "language/CTazmoLanguage.h"
#include "platform/IntMath.h"

namespace {

using namespace compile_helpers;

// The four pending-operator slots, tightest first.
enum Slot { SlotMultiplicative, SlotAdditive, SlotComparison, SlotLogical, SlotCount };

// The range test relies on the survey-object types being contiguous in the enum, from VT_Question
// through VT_KelContent; a type added between them would count as one too.
bool IsSurveyObjectType(int type) { return type >= VT_Question && type <= VT_KelContent; }

// Markers sit on the operand stack but never enter the code.
bool IsMarker(const CToken* t) { return t->m_index < 0; }

bool IsDotMarker(const CToken* t) { return t->m_kind == TK_Dot && IsMarker(t); }

bool IsMutatingCall(const CToken* t) {
    return (t->m_kind == TK_Method || t->m_kind == TK_MethodOrFunction) && IsMutatingMethod(DoubleToInt32(t->m_value));
}

// Reduces the slots from the tightest up to and including `last`.
bool ReduceSlots(CTazmoLanguage& language, CToken* (&slots)[SlotCount], int last, CodeVector& code,
                 OperandStack& operands, int* errorCode, int* errorStart, int* errorLength) {
    // Going from the tightest slot outwards makes each result an operand of the next looser
    // operator. When the `=` in `2 + 3 * 4 = 14` arrives, `*` takes 3 and 4 first and `+` then
    // takes 2 and that product. An empty slot counts as success.
    for (int s = SlotMultiplicative; s <= last; ++s) {
        bool ok;
        if (s == SlotComparison)
            ok = language.ReduceComparison(slots[s], code, operands, errorCode, errorStart, errorLength);
        else if (s == SlotLogical)
            ok = language.ReduceLogical(slots[s], code, operands, errorCode, errorStart, errorLength);
        else
            ok = language.ReduceArithmetic(slots[s], code, operands, errorCode, errorStart, errorLength);
        if (!ok) return false;
    }
    return true;
}

// Pops right then left; a marker in an operand place counts as a missing operand.
bool PopTwo(const CToken* op, OperandStack& operands, CToken** left, CToken** right, int* errorCode,
            int* errorStart, int* errorLength) {
    // The checks come before the first pop, so a refused operator leaves the stack as it was. The
    // size test stands first because the marker tests read the two top entries.
    if (operands.size() < 2 || IsMarker(operands[operands.size() - 1]) || IsMarker(operands[operands.size() - 2])) {
        *errorCode = SE_MissingOperands;
        *errorStart = op->m_start;
        *errorLength = op->m_length;
        return false;
    }
    *right = operands.back();
    operands.pop_back();
    *left = operands.back();
    operands.pop_back();
    return true;
}

// The split '-' of a negative literal exists only in the code; freed when a
// failed pass leaves it unplaced.
struct PassGuard {
    // Holding the latest minus is enough: Compile reduces the additive slot, which places an
    // earlier minus in the code, before it stores a new one here.
    CToken* splitMinus = nullptr;
    ~PassGuard() {
        if (splitMinus && splitMinus->m_index < 0) delete splitMinus;
    }
};

struct NestingLevel {
    int& nesting;
    explicit NestingLevel(int& n) : nesting(n) { ++nesting; }
    ~NestingLevel() { --nesting; }
};

} // namespace

bool CTazmoLanguage::CompileError(int code, const CToken* at, int* errorCode, int* errorStart, int* errorLength) {
    *errorCode = code;
    *errorStart = at->m_start;
    *errorLength = at->m_length;
    return false;
}

// Keeps the rule the code vector depends on: a token's m_index equals its position. Operators and
// jumps name other tokens by that number, so an operand has to be placed before its m_index is
// stored in an operator.
void CTazmoLanguage::AppendToCode(CodeVector& code, CToken* token) {
    token->m_index = static_cast<int>(code.size());
    code.push_back(token);
}

// Makes room in the middle of existing code and renumbers what follows. With position 3, the token
// that stood at 3 becomes 4, and an operand of 3 in a later token becomes 4 while an operand of 2
// stays. The inserted token's own operands are left alone and must already be right for the new
// numbering.
void CTazmoLanguage::InsertIntoCode(CodeVector& code, CToken* token, int position) {
    token->m_index = position;
    code.insert(code.begin() + position, token);
    // Tokens before the insertion point are not visited, nor is the variable map, so neither may
    // hold an index at or beyond `position` when this is called.
    for (size_t k = static_cast<size_t>(position) + 1; k < code.size(); ++k) {
        CToken* t = code[k];
        if (t->m_index >= position) ++t->m_index;
        // Absent operands are -1 (0xFFFFFFFF): compare signed.
        for (DWORD& operand : t->m_operands) {
            int v = static_cast<int>(operand);
            if (v >= position) operand = static_cast<DWORD>(v + 1);
        }
        // The write-back target of a mutating method is a code index too.
        if (t->m_varIndex >= position) ++t->m_varIndex;
    }
}

// Copies the tokens between an opening at `start` and its matching close, leaving out both. The
// level begins at 1 for that opening, so in `( a ( b ) c )` it goes to 2, 1 and 0, and the last
// parenthesis ends the search. IF and FOR bodies are cut out the same way, with their own kind and
// values.
bool CTazmoLanguage::CollectBracketed(TokenVector& out, int kind, TokenVector& tokens, int start, int openValue,
                                      int closeValue) {
    int level = 1;
    size_t first = static_cast<size_t>(start) + 1, k = first;
    for (; k < tokens.size(); ++k) {
        const CToken* t = tokens[k];
        // Disabled tokens do not count towards the level but are still copied with the rest,
        // because callers advance by the size of the part and need it to equal the distance in
        // `tokens`.
        if (!t->m_enabled || t->m_kind != kind) continue;
        if (t->m_value == openValue) {
            ++level;
        } else if (t->m_value == closeValue && --level == 0) {
            out.insert(out.end(), tokens.begin() + static_cast<long>(first), tokens.begin() + static_cast<long>(k));
            return true;
        }
    }
    if (first < tokens.size()) out.insert(out.end(), tokens.begin() + static_cast<long>(first), tokens.end());
    return false;
}

// Copies tokens from `start` up to the first one of the given kind and value, without that one,
// and does not look past the line end. A false result means the line or the tokens ended first;
// what was read is still in `out`.
bool CTazmoLanguage::CollectUntil(TokenVector& out, int start, int kind, int value, TokenVector& tokens) {
    if (start < 0) start = 0;
    size_t first = static_cast<size_t>(start), k = first;
    bool found = false;
    for (; k < tokens.size(); ++k) {
        const CToken* t = tokens[k];
        // Tested before the line-end break below, so that a search for a newline itself reports it
        // as found.
        if (t->m_kind == kind && t->m_value == value) {
            found = true;
            break;
        }
        if (t->m_kind == TK_Newline) break;
    }
    // When `start` lies past the last token the loop does not run and `k` equals `first`, so
    // nothing is copied and no iterator beyond the end is formed.
    if (k > first) out.insert(out.end(), tokens.begin() + static_cast<long>(first), tokens.begin() + static_cast<long>(k));
    return found;
}

bool CTazmoLanguage::IsAssignOperator(const CToken* token) {
    return (token->m_kind == TK_Comparison && token->m_value == 0) || token->m_kind == TK_Assign;
}

// Remembers how many scoped names exist at entry. Whatever DeclareVariable records after that mark
// belongs to this scope, so scopes must close in the reverse order of opening for the marks to
// stay valid.
CTazmoLanguage::VariableScope::VariableScope(CTazmoLanguage& language, VariableMap& variables)
    : m_language(language), m_variables(variables), m_mark(language.m_scopedNames.size()) {
    ++m_language.m_openScopes;
}

CTazmoLanguage::VariableScope::~VariableScope() {
    std::vector<CString>& names = m_language.m_scopedNames;
    for (size_t k = m_mark; k < names.size(); ++k) m_variables.erase(names[k]);
    names.erase(names.begin() + static_cast<long>(m_mark), names.end());
    --m_language.m_openScopes;
}

// A name is recorded for removal only when it was really added and a scope is open. One declared
// outside any scope therefore stays in the map after the pass.
void CTazmoLanguage::DeclareVariable(VariableMap& variables, const CString& name, int index) {
    // Callers refuse a name already declared, so nothing is overwritten.
    if (variables.emplace(name, index).second && m_openScopes > 0) m_scopedNames.push_back(name);
}

// Compiles `part` as an expression that must leave exactly one value and hands its token back
// through `value`. The code goes into the shared vector, but the operand stack is fresh, so
// operands waiting in the caller are out of its reach.
bool CTazmoLanguage::CompileOneValue(TokenVector& part, CodeVector& code, VariableMap& variables,
                                     BYTE coerceResult, const CToken* at, int notOneCode, CToken** value,
                                     int* errorCode, int* errorStart, int* errorLength) {
    // A value part that starts another one (DIM a = DIM b = ..., RETURN RETURN ...) takes
    // the rest of it and leaves no value, so a chain deeper than the block nesting allows
    // can only fail: refuse it before it exhausts the stack.
    if (m_valueNesting > kMaxNesting) return CompileError(notOneCode, at, errorCode, errorStart, errorLength);
    NestingLevel depth(m_valueNesting);
    OperandStack inner;
    VariableScope scope(*this, variables);
    if (!Compile(part, code, inner, variables, coerceResult, 1, errorCode, errorStart, errorLength, nullptr,
                 nullptr))
        return false;
    // An empty part arrives here with no operand, and `1, 2` with three entries counting the comma
    // marker; both give the caller's notOneCode.
    if (inner.size() != 1 || IsMarker(inner.back())) return CompileError(notOneCode, at, errorCode, errorStart, errorLength);
    *value = inner.back();
    return true;
}

// Completes the waiting function or method with the operands given. With none waiting it succeeds
// and changes nothing, so callers need not test first.
bool CTazmoLanguage::ReduceCall(CToken*& pendingCall, OperandStack& operands, CodeVector& code,
                                VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    if (!pendingCall) return true;
    CToken* call = pendingCall;
    *errorCode = SE_None;
    if (!ReduceFunctionCall(pendingCall, operands, code, variables, errorCode, errorStart, errorLength)) {
        // A refusal always carries a code.
        if (*errorCode == SE_None) CompileError(SE_MemberRefused, call, errorCode, errorStart, errorLength);
        return false;
    }
    pendingCall = nullptr;
    return true;
}

// One pass over a token list that writes operands before their operators. expectOperand chooses
// the dispatch table: either a value may start here or one has just ended. Simple operands are
// placed in the code at once and pushed; operators wait in their slot until one of equal or looser
// binding, a separator or the end arrives. For `2 + 3 * 4` the code becomes 2, 3, 4, `*`, `+`.
// Parentheses, indexes, bodies and assigned values run as nested passes with their own stack and
// slots.
bool CTazmoLanguage::Compile(TokenVector& tokens, CodeVector& code, OperandStack& operands, VariableMap& variables,
                             BYTE coerceResult, BYTE equalsCompares, int* errorCode, int* errorStart,
                             int* errorLength, CToken* enclosingBranch, std::vector<CToken*>* breakJumps) {
    int* const e = errorCode;
    int* const s = errorStart;
    int* const l = errorLength;
    PassGuard guard;
    CToken* slots[SlotCount] = {};
    CToken* pendingCall = nullptr;
    CToken* branch = enclosingBranch; // moves to the THEN of each ELSEIF
    CToken* elseToken = nullptr;
    std::vector<CToken*> elseIfJumps;
    bool expectOperand = true;
    const int count = static_cast<int>(tokens.size());
    int lastContent = count - 1;

    for (int i = 0; i < count; ++i) {
        CToken* t = tokens[i];
        if (!t->m_enabled) continue;
        // A line end reduces nothing, so an expression that stops at `1 +` can continue on the
        // next line of the same token list.
        if (t->m_kind == TK_Newline) {
            if (!operands.empty()) {
                const CToken* top = operands.back();
                // A mutating call followed by further content is a statement, and its result is
                // dropped. When it is the last content, its result stays on the stack for the end
                // of the pass to deal with.
                if (IsMutatingCall(top)) {
                    // The last statement token only moves back, so runs of line ends stay linear.
                    while (lastContent >= 0 &&
                           (!tokens[lastContent]->m_enabled || tokens[lastContent]->m_kind == TK_Newline))
                        --lastContent;
                    if (lastContent > i) {
                        operands.pop_back(); // the call stands as a statement
                        expectOperand = true;
                    }
                }
            }
            t->m_enabled = 0;
            continue;
        }

        for (bool again = true; again;) {
            again = false;
            if (expectOperand) {
                switch (t->m_kind) {
                case TK_Paren: {
                    if (t->m_value != 0) return CompileError(SE_UnexpectedParen, t, e, s, l);
                    // Parentheses, indexes, IF and FOR share this counter. The limit is tested
                    // before the nested pass starts, so deep input is refused instead of recursing
                    // further.
                    if (m_nesting >= kMaxNesting) return CompileError(SE_UnclosedParen, t, e, s, l);
                    TokenVector part;
                    if (!CollectBracketed(part, TK_Paren, tokens, i, 0, 1))
                        return CompileError(SE_UnclosedParen, t, e, s, l);
                    OperandStack inner;
                    {
                        // The scope and level close before the waiting call is reduced, so names
                        // declared inside the parentheses are gone by then.
                        VariableScope scope(*this, variables);
                        NestingLevel level(m_nesting);
                        if (!Compile(part, code, inner, variables, 0, 1, e, s, l, nullptr, nullptr)) return false;
                    }
                    expectOperand = false;
                    if (!ReduceCall(pendingCall, inner, code, variables, e, s, l)) return false;
                    if (inner.empty()) {
                        expectOperand = true;
                    } else if (inner.size() == 1 && !IsMarker(inner.back())) {
                        operands.push_back(inner.back());
                    } else {
                        // Reached by `(1, 2)` with no call waiting: two values and a comma marker
                        // make three entries.
                        return CompileError(SE_NotOneValue, t, e, s, l);
                    }
                    // Skips the part and its closing parenthesis. With the opening at 4 and three
                    // tokens inside, i becomes 8, the closing one, and the loop's ++i moves past
                    // it.
                    i += static_cast<int>(part.size()) + 1;
                    break;
                }
                case TK_Comparison:
                case TK_Arithmetic:
                case TK_Bracket:
                case TK_Logical:
                case TK_Dot:
                case TK_Assign:
                    return CompileError(SE_OperandExpected, t, e, s, l);
                case TK_Number:
                case TK_Reserved6:
                case TK_InterviewNumber:
                case TK_Reserved21:
                case TK_FactorRef:
                case TK_DateLiteral:
                case TK_InterviewDate:
                case TK_NumberSet:
                case TK_String:
                case TK_InterviewText:
                case TK_StringList:
                case TK_DateList:
                case TK_BrowserObject:
                case TK_KelObject:
                case TK_ValueRef:
                case TK_CodesRef: {
                    switch (t->m_kind) {
                    case TK_DateLiteral: case TK_InterviewDate: SetStatic(t, VT_Date, 0); break;
                    case TK_NumberSet: SetStatic(t, VT_Number, 1); break;
                    case TK_String: case TK_InterviewText: SetStatic(t, VT_String, 0); break;
                    case TK_StringList: SetStatic(t, VT_String, 1); break;
                    case TK_DateList: SetStatic(t, VT_Date, 1); break;
                    case TK_BrowserObject: SetStatic(t, VT_Browser, 0); break;
                    case TK_KelObject:
                        if (!HasCurrentKel()) return CompileError(SE_NoKelAttached, t, e, s, l);
                        SetStatic(t, VT_Kel, 0);
                        break;
                    case TK_ValueRef:
                    case TK_CodesRef: {
                        int depth = 0, type = VT_Unknown;
                        StaticTypeOfRef(t, &depth, &type);
                        SetStatic(t, type, depth);
                        break;
                    }
                    default: SetStatic(t, VT_Number, 0); break;
                    }
                    AppendToCode(code, t);
                    operands.push_back(t);
                    expectOperand = false;
                    // A call written without parentheses takes the literal that follows.
                    if (!ReduceCall(pendingCall, operands, code, variables, e, s, l)) return false;
                    break;
                }
                case TK_QuestionName:
                    ResolveQuestionToken(t);
                    SetStatic(t, VT_Question, 0);
                    AppendToCode(code, t);
                    operands.push_back(t);
                    expectOperand = false;
                    break;
                case TK_Variable:
                    // Handles both an assignment and a read. It moves i past an assigned value,
                    // and clears expectOperand only for a read.
                    if (!CompileVariable(tokens, i, code, operands, variables, equalsCompares, expectOperand, e, s, l))
                        return false;
                    break;
                case TK_Function:
                case TK_Statement:
                    // One pass holds a single waiting call. `f(g(1))` still works because g is met
                    // in the nested pass for the parentheses.
                    if (pendingCall) return CompileError(SE_SecondPendingCall, t, e, s, l);
                    pendingCall = t;
                    break;
                case TK_MethodOrFunction:
                case TK_DatePart:
                    if (pendingCall) return CompileError(SE_SecondPendingCall, t, e, s, l);
                    // Without a receiver before it, a name that could be either is a function;
                    // after a dot the other table turns the same kinds into a method or a
                    // property.
                    t->m_kind = TK_Function;
                    pendingCall = t;
                    break;
                case TK_Property:
                case TK_Method: {
                    // A declared name spelled like a member is the variable.
                    if (FindVariable(variables, t->m_sourceText) < 0) return CompileError(SE_MemberWithoutDot, t, e, s, l);
                    t->m_kind = TK_Variable;
                    again = true;
                    break;
                }
                case TK_Comma:
                case TK_Colon:
                    return CompileError(SE_OperatorExpected, t, e, s, l);
                case TK_LoopWord: {
                    int id = DoubleToInt32(t->m_value);
                    // Ids 0 to 3 are the aggregates. The code size is passed on because the
                    // counter's Dim will be the next token placed, when the parenthesised part is
                    // compiled.
                    if (id <= 3 && id >= 0) {
                        if (pendingCall) return CompileError(SE_SecondPendingCall, t, e, s, l);
                        if (!CompileAggregateDeclaration(i, tokens, static_cast<int>(code.size()), variables, e, s, l))
                            return false;
                        pendingCall = t;
                    } else if (id == 4) {
                        if (pendingCall) return CompileError(SE_SecondPendingCall, t, e, s, l);
                        if (!CompileFor(code, i, tokens, variables, e, s, l)) return false;
                    } else if (id == 8) {
                        if (pendingCall) return CompileError(SE_SecondPendingCall, t, e, s, l);
                        // breakJumps is set for a FOR body and handed on to the IF bodies in it.
                        // Passes for parentheses and values get null, so a BREAK there is refused.
                        if (!breakJumps) return CompileError(SE_ForSyntax, t, e, s, l);
                        t->m_kind = TK_Control;
                        t->m_value = 3;
                        // The jump goes in without a target; CompileFor adds the exit as its first
                        // operand once the end of the loop is known.
                        t->m_operands.RemoveAll();
                        AppendToCode(code, t);
                        breakJumps->push_back(t);
                    } else {
                        return CompileError(SE_ForSyntax, t, e, s, l); // NEXT, To, a lone EXIT
                    }
                    break;
                }
                case TK_IfWord: {
                    int id = DoubleToInt32(t->m_value);
                    if (id == 0) {
                        if (pendingCall) return CompileError(SE_SecondPendingCall, t, e, s, l);
                        if (!CompileIf(code, i, tokens, variables, e, s, l, breakJumps)) return false;
                    } else if (id == 3 || id == 4) {
                        if (!CompileElse(tokens, i, code, operands, variables, branch, elseToken, elseIfJumps, e, s, l))
                            return false;
                    } else {
                        return CompileError(SE_IfSyntax, t, e, s, l); // ENDIF, THEN, END
                    }
                    break;
                }
                case TK_Dim:
                    if (!CompileDim(tokens, i, code, operands, variables, e, s, l)) return false;
                    break;
                case TK_Control:
                    if (t->m_value != 5) return CompileError(SE_OperatorExpected, t, e, s, l);
                    if (!CompileReturn(tokens, i, code, operands, variables, e, s, l)) return false;
                    break;
                default: // Inert, AggregateInit, Comment
                    break;
                }
            } else {
                switch (t->m_kind) {
                case TK_Paren:
                    return CompileError(SE_UnexpectedParen, t, e, s, l);
                case TK_Comparison:
                    // Earlier arithmetic is finished first, and so is an earlier comparison: `1 <
                    // 2 < 3` compares the result of `1 < 2` with 3.
                    if (!ReduceSlots(*this, slots, SlotComparison, code, operands, e, s, l)) return false;
                    slots[SlotComparison] = t;
                    expectOperand = true;
                    break;
                case TK_Arithmetic: {
                    int id = DoubleToInt32(t->m_value);
                    // Multiply (2), divide (3) and modulo (5) bind tighter; add (0), subtract (1)
                    // and intersect (4) share the looser slot.
                    Slot slot = (id == 2 || id == 3 || id == 5) ? SlotMultiplicative : SlotAdditive;
                    // Including the operator's own slot makes equal operators group from the left:
                    // in `10 - 4 - 3` the second minus first reduces 10 - 4, which leads to 6 - 3
                    // and not 10 - 1.
                    if (!ReduceSlots(*this, slots, slot, code, operands, e, s, l)) return false;
                    slots[slot] = t;
                    expectOperand = true;
                    break;
                }
                case TK_Logical:
                    if (!ReduceSlots(*this, slots, SlotLogical, code, operands, e, s, l)) return false;
                    slots[SlotLogical] = t;
                    expectOperand = true;
                    break;
                case TK_Comma:
                case TK_Colon:
                    // Finishes the argument before the separator. The marker pushed next has no
                    // place in the code, and PopTwo refuses it as an operand, which keeps the
                    // arguments apart.
                    if (!ReduceSlots(*this, slots, SlotLogical, code, operands, e, s, l)) return false;
                    SetStatic(t, VT_None, 1);
                    t->m_index = -1;
                    operands.push_back(t);
                    expectOperand = true;
                    break;
                // No slot is reduced here, so a member binds tighter than the operators: in `a +
                // b.c` the receiver is b. expectOperand stays false, which sends the member name
                // to this same table.
                case TK_Dot:
                    if (operands.empty()) return CompileError(SE_DotWithoutReceiver, t, e, s, l);
                    SetStatic(t, VT_None, 0);
                    t->m_index = -1;
                    operands.push_back(t);
                    break;
                case TK_Property:
                case TK_DatePart:
                case TK_Method:
                case TK_MethodOrFunction: {
                    // The stack must end with a receiver and then the dot marker. A marker in the
                    // receiver's place is refused, so a comma or another dot cannot be taken for a
                    // value.
                    if (operands.size() < 2 || IsMarker(operands[operands.size() - 2]))
                        return CompileError(SE_DotWithoutReceiver, t, e, s, l);
                    if (!IsDotMarker(operands.back())) return CompileError(SE_MemberWithoutDot, t, e, s, l);
                    operands.pop_back();
                    CToken* receiver = operands.back();
                    operands.pop_back();
                    int code1 = SE_None;
                    if (t->m_kind == TK_Property || t->m_kind == TK_DatePart) {
                        if (!CheckReceiverType(receiver, t, &code1))
                            return CompileError(code1 ? code1 : SE_MemberRefused, t, e, s, l);
                        t->m_kind = TK_Property;
                        operands.push_back(t);
                        AppendToCode(code, t);
                    } else {
                        t->m_kind = TK_Method;
                        if (!CheckMutableReceiver(receiver, t, &code1))
                            return CompileError(code1 ? code1 : SE_MemberRefused, t, e, s, l);
                        if (pendingCall) return CompileError(SE_SecondPendingCall, t, e, s, l);
                        // A method has to wait for its arguments. Setting expectOperand lets the
                        // parenthesis after its name be read as an operand part, which ends in
                        // ReduceCall.
                        pendingCall = t;
                        expectOperand = true;
                    }
                    break;
                }
                case TK_Bracket: {
                    if (t->m_value != 0) return CompileError(SE_UnexpectedBracket, t, e, s, l);
                    if (m_nesting >= kMaxNesting) return CompileError(SE_UnclosedBracket, t, e, s, l);
                    TokenVector part;
                    if (!CollectBracketed(part, TK_Bracket, tokens, i, 0, 1))
                        return CompileError(SE_UnclosedBracket, t, e, s, l);
                    CToken* index = nullptr;
                    {
                        NestingLevel level(m_nesting);
                        if (!CompileOneValue(part, code, variables, 1, t, SE_NotOneValue, &index, e, s, l))
                            return false;
                    }
                    operands.push_back(index);
                    // The index now lies above the array on the stack, the order ReduceIndex
                    // expects. expectOperand stays false, so `a[1][2]` indexes the result of
                    // `a[1]`.
                    if (!ReduceIndex(t, code, operands, e, s, l)) return false;
                    i += static_cast<int>(part.size()) + 1;
                    break;
                }
                case TK_Number: {
                    if (!(t->m_value < 0)) return CompileError(SE_OperatorExpected, t, e, s, l);
                    // The lexer read "a -5" as an operand and a signed literal: a - 5.
                    if (!ReduceSlots(*this, slots, SlotAdditive, code, operands, e, s, l)) return false;
                    CToken* minus = new CToken();
                    minus->m_kind = TK_Arithmetic;
                    minus->m_value = 1;
                    minus->m_start = t->m_start;
                    minus->m_length = 1;
                    guard.splitMinus = minus;
                    slots[SlotAdditive] = minus;
                    // In `7 -5 * 2` the literal becomes 5 and the minus waits in the additive
                    // slot, so `*` takes 5 and 2 first and the result is 7 - 10 = -3.
                    t->m_value = -t->m_value;
                    // Moves the sign out of the literal's source range, since the new minus token
                    // covers it. The test keeps a one-character token from ending up with length
                    // 0.
                    if (t->m_length > 1) {
                        ++t->m_start;
                        --t->m_length;
                    }
                    SetStatic(t, VT_Number, 0);
                    AppendToCode(code, t);
                    operands.push_back(t);
                    if (!ReduceCall(pendingCall, operands, code, variables, e, s, l)) return false;
                    break;
                }
                case TK_Dim:
                    return CompileError(SE_DimPosition, t, e, s, l);
                case TK_ValueRef:
                case TK_Reserved6:
                case TK_DateLiteral:
                case TK_NumberSet:
                case TK_String:
                case TK_Function:
                case TK_InterviewNumber:
                case TK_InterviewDate:
                case TK_LoopWord:
                case TK_Variable:
                case TK_Control:
                case TK_CodesRef:
                case TK_Assign:
                case TK_IfWord:
                case TK_Statement:
                // A misplaced operand of these kinds is refused too, not dropped.
                case TK_InterviewText:
                case TK_Reserved21:
                case TK_FactorRef:
                case TK_QuestionName:
                case TK_StringList:
                case TK_DateList:
                case TK_BrowserObject:
                case TK_KelObject:
                    // A token may carry another reading in m_next, which is then tried in this
                    // same place; with none left, two values stand side by side and the pass
                    // fails.
                    if (!t->m_next) return CompileError(SE_OperatorExpected, t, e, s, l);
                    t->ShiftNext();
                    again = true;
                    break;
                default: // Inert, AggregateInit, Comment
                    break;
                }
            }
        }
    }

    // End of the pass.
    if (pendingCall) return CompileError(SE_MissingOperands, pendingCall, e, s, l);
    // Operators still waiting are placed only now. This must come before the branch targets are
    // filled, because a reduction adds tokens and the end index would otherwise be too low.
    if (!ReduceSlots(*this, slots, SlotLogical, code, operands, e, s, l)) return false;
    if (enclosingBranch) {
        // An IF body may end with a mutating call: it stands as a statement, as it would before any other line.
        if (!operands.empty() && IsMutatingCall(operands.back())) operands.pop_back();
        // `branch` is passed rather than the parameter: after an ELSEIF it is the latest THEN,
        // whose false target may still be missing.
        FillBranchTargets(code, branch, elseToken, elseIfJumps);
    }
    // Only the top value is coerced, for callers that need a plain value such as a condition, an
    // index or a RETURN.
    if (coerceResult && !operands.empty() && IsSurveyObjectType(operands.back()->m_staticType) &&
        !IsMarker(operands.back())) {
        CToken* top = operands.back();
        operands.pop_back();
        int code1 = SE_None;
        CToken* coerced = CoerceOperand(top, code, &code1);
        if (!coerced) return CompileError(code1 ? code1 : SE_MemberRefused, top, e, s, l);
        operands.push_back(coerced);
    }
    return true;
}

namespace {

// Slot 4 for an operand of a survey-object type; a refusal fails at the operand.
bool CoerceForOperator(CTazmoLanguage& language, CToken** operand, CodeVector& code, int* errorCode,
                       int* errorStart, int* errorLength) {
    if (!IsSurveyObjectType((*operand)->m_staticType)) return true;
    int code1 = SE_None;
    // Coercion can hand back a different token, so the caller's pointer is replaced. The original
    // is kept until that succeeds, because a refusal is reported at its position.
    CToken* coerced = language.CoerceOperand(*operand, code, &code1);
    if (!coerced) {
        *errorCode = code1 ? code1 : SE_MemberRefused;
        *errorStart = (*operand)->m_start;
        *errorLength = (*operand)->m_length;
        return false;
    }
    *operand = coerced;
    return true;
}

// Pops, coerces (when asked), links and places a binary operator.
bool PlaceBinary(CTazmoLanguage& language, CToken* op, bool coerce, CodeVector& code, OperandStack& operands,
                 CToken** left, CToken** right, int* errorCode, int* errorStart, int* errorLength) {
    if (!PopTwo(op, operands, left, right, errorCode, errorStart, errorLength)) return false;
    // Coercion comes before linking, because it can change which token stands for an operand, and
    // the indices stored below must be those of the coerced ones.
    if (coerce && (!CoerceForOperator(language, left, code, errorCode, errorStart, errorLength) ||
                   !CoerceForOperator(language, right, code, errorCode, errorStart, errorLength)))
        return false;
    op->m_operands.RemoveAll();
    AddOperand(op, (*left)->m_index);
    AddOperand(op, (*right)->m_index);
    operands.push_back(op);
    CTazmoLanguage::AppendToCode(code, op);
    return true;
}

int ArithmeticErrorCode(int id) {
    switch (id) {
    case 1: return SE_BadSubtractOperands;
    case 2: return SE_BadMultiplyOperands;
    case 3: return SE_BadDivideOperands;
    case 4: return SE_BadIntersectOperands;
    case 5: return SE_BadModOperands;
    default: return SE_BadAddOperands;
    }
}

// The result type of an arithmetic operator, or false when the operands do not fit.
bool ArithmeticResult(int id, const CToken* l, const CToken* r, int* type, int* depth) {
    int lt = l->m_staticType, rt = r->m_staticType, ld = l->m_staticDepth, rd = r->m_staticDepth;
    *depth = 0;
    // A single string on the left accepts `+` with a right side of any type or depth, since this
    // returns before the depth tests.
    if (lt == VT_String && ld == 0) {
        *type = VT_String;
        return id == 0;
    }
    if (ld >= 2 || rd >= 2 || ld < 0 || rd < 0) return false;
    // With a list on either side both must be numbers, and the result is a number list. `list - 3`
    // fits; multiply, divide and modulo with a list do not.
    if (ld == 1 || rd == 1) {
        *type = VT_Number;
        *depth = 1;
        return lt == VT_Number && rt == VT_Number && (id == 0 || id == 1 || id == 4);
    }
    switch (id) {
    case 0:
        // Two numbers give a number, a single string on the right makes the result a string, and a
        // date with a number, in either order, gives a date.
        if (lt == VT_Number && rt == VT_Number) *type = VT_Number;
        else if (rt == VT_String) *type = VT_String;
        else if ((lt == VT_Date && rt == VT_Number) || (lt == VT_Number && rt == VT_Date)) *type = VT_Date;
        else return false;
        return true;
    case 1:
        // Here the order counts: a date minus a number is a date and two dates give a number, but
        // a number minus a date is refused.
        if (lt == VT_Number && rt == VT_Number) *type = VT_Number;
        else if (lt == VT_Date && rt == VT_Number) *type = VT_Date;
        else if (lt == VT_Date && rt == VT_Date) *type = VT_Number;
        else return false;
        return true;
    case 2:
    case 3:
    case 5:
        *type = VT_Number;
        return lt == VT_Number && rt == VT_Number;
    default:
        return false;
    }
}

} // namespace

// The operator is placed first and typed afterwards, from operands that have been coerced by then.
// The slot is cleared only on success.
bool CTazmoLanguage::ReduceArithmetic(CToken*& pending, CodeVector& code, OperandStack& operands, int* errorCode,
                                      int* errorStart, int* errorLength) {
    if (!pending) return true;
    CToken* op = pending;
    CToken *left, *right;
    if (!PlaceBinary(*this, op, true, code, operands, &left, &right, errorCode, errorStart, errorLength)) return false;
    int type, depth;
    if (!ArithmeticResult(DoubleToInt32(op->m_value), left, right, &type, &depth))
        return CompileError(ArithmeticErrorCode(DoubleToInt32(op->m_value)), op, errorCode, errorStart, errorLength);
    SetStatic(op, type, depth);
    pending = nullptr;
    return true;
}

bool CTazmoLanguage::ReduceComparison(CToken*& pending, CodeVector& code, OperandStack& operands, int* errorCode,
                                      int* errorStart, int* errorLength) {
    if (!pending) return true;
    CToken* op = pending;
    CToken *left, *right;
    if (!PlaceBinary(*this, op, true, code, operands, &left, &right, errorCode, errorStart, errorLength)) return false;
    int ld = left->m_staticDepth, rd = right->m_staticDepth;
    bool fits;
    // A number list can be compared with a number or another number list. Two single values need
    // the same type, so a string against a number fails.
    if (ld >= 2 || rd >= 2 || ld < 0 || rd < 0) fits = false;
    else if (ld == 1 || rd == 1) fits = left->m_staticType == VT_Number && right->m_staticType == VT_Number;
    else fits = left->m_staticType == right->m_staticType;
    if (!fits) return CompileError(SE_BadComparisonOperands, op, errorCode, errorStart, errorLength);
    SetStatic(op, VT_Number, 0);
    pending = nullptr;
    return true;
}

bool CTazmoLanguage::ReduceLogical(CToken*& pending, CodeVector& code, OperandStack& operands, int* errorCode,
                                   int* errorStart, int* errorLength) {
    if (!pending) return true;
    CToken* op = pending;
    CToken *left, *right;
    // Unlike the other two reductions this one does not coerce, so a survey object as a direct
    // operand fails the number test below.
    if (!PlaceBinary(*this, op, false, code, operands, &left, &right, errorCode, errorStart, errorLength)) return false;
    if (!IsStaticNumber(left) || !IsStaticNumber(right))
        return CompileError(SE_BadLogicalOperands, op, errorCode, errorStart, errorLength);
    SetStatic(op, VT_Number, 0);
    pending = nullptr;
    return true;
}

bool CTazmoLanguage::ReduceIndex(CToken* bracket, CodeVector& code, OperandStack& operands, int* errorCode,
                                 int* errorStart, int* errorLength) {
    CToken *array, *index;
    // The bracket token itself serves as the indexing operator, with the array as operand 0 and
    // the index as operand 1.
    if (!PlaceBinary(*this, bracket, false, code, operands, &array, &index, errorCode, errorStart, errorLength))
        return false;
    if (!IsStaticNumber(index)) return CompileError(SE_BadIndex, bracket, errorCode, errorStart, errorLength);
    if (array->m_staticDepth < 1) return CompileError(SE_IndexOfScalar, bracket, errorCode, errorStart, errorLength);
    // Each index takes off one level: depth 1 gives a single value, depth 2 a list that can be
    // indexed again.
    SetStatic(bracket, array->m_staticType, array->m_staticDepth - 1);
    return true;
}
