// The expression side of the compiler: the pass over the tokens with its two dispatch
// tables (operand and operator position), the operator reductions and the operations on
// the code vector.
#include "language/Compiler.h"

#include "platform/IntMath.h"

namespace {

using namespace compile_helpers;

// Relies on VT_Question to VT_KelContent being one unbroken run in the enum: a type placed between
// them also becomes subject to coercion in EndPass and CoerceForOperator.
bool IsSurveyObjectType(int type) { return type >= VT_Question && type <= VT_KelContent; }

// Markers sit on the operand stack but never enter the code.
bool IsMarker(const CToken* t) { return t->m_index < 0; }

bool IsDotMarker(const CToken* t) { return t->m_kind == TK_Dot && IsMarker(t); }

// The kind is tested first because m_value means something else on other kinds: a number literal
// whose value equals a method id must not count as a call.
bool IsMutatingCall(const CToken* t) {
    return (t->m_kind == TK_Method || t->m_kind == TK_MethodOrFunction) && IsMutatingMethod(DoubleToInt32(t->m_value));
}

int ArithmeticErrorCode(int id) {
    switch (id) {
    case AO_Subtract: return SE_BadSubtractOperands;
    case AO_Multiply: return SE_BadMultiplyOperands;
    case AO_Divide: return SE_BadDivideOperands;
    case AO_Intersect: return SE_BadIntersectOperands;
    case AO_Mod: return SE_BadModOperands;
    default: return SE_BadAddOperands; // AO_Add
    }
}

// The result type of an arithmetic operator, or false when the operands do not fit.
bool ArithmeticResult(int id, const CToken* l, const CToken* r, int* type, int* depth) {
    // The operands arrive here after coercion, so these are the types of the values the operator
    // will work on. Depth 0 is a single value and depth 1 a list.
    int lt = l->m_staticType, rt = r->m_staticType, ld = l->m_staticDepth, rd = r->m_staticDepth;
    *depth = 0;
    // This test stands before the depth checks, so a single string on the left accepts + with a
    // right operand of whatever type or depth. Other operators on it are refused.
    if (lt == VT_String && ld == 0) {
        *type = VT_String;
        return id == AO_Add;
    }
    if (ld >= 2 || rd >= 2 || ld < 0 || rd < 0) return false;
    // One list is enough to make the result a list of numbers: a number list plus a single number
    // gives VT_Number at depth 1. Intersect is accepted here but not below, so it needs at least
    // one list.
    if (ld == 1 || rd == 1) {
        *type = VT_Number;
        *depth = 1;
        return lt == VT_Number && rt == VT_Number && (id == AO_Add || id == AO_Subtract || id == AO_Intersect);
    }
    switch (id) {
    // A string on the right turns the sum into a string, so number + string fits. Date + number
    // gives a date in either order, while date + date is refused.
    case AO_Add:
        if (lt == VT_Number && rt == VT_Number) *type = VT_Number;
        else if (rt == VT_String) *type = VT_String;
        else if ((lt == VT_Date && rt == VT_Number) || (lt == VT_Number && rt == VT_Date)) *type = VT_Date;
        else return false;
        return true;
    // Unlike addition, the order counts: date - number is a date and date - date is a number, but
    // number - date is refused.
    case AO_Subtract:
        if (lt == VT_Number && rt == VT_Number) *type = VT_Number;
        else if (lt == VT_Date && rt == VT_Number) *type = VT_Date;
        else if (lt == VT_Date && rt == VT_Date) *type = VT_Number;
        else return false;
        return true;
    case AO_Multiply:
    case AO_Divide:
    case AO_Mod:
        *type = VT_Number;
        return lt == VT_Number && rt == VT_Number;
    default:
        return false;
    }
}

} // namespace

// Keeps the rule that m_index is the token's position in the code. Operands are stored as such
// positions, so a token must be appended before another one can link to it.
void CTazmoLanguage::AppendToCode(CodeVector& code, CToken* token) {
    token->m_index = static_cast<int>(code.size());
    code.push_back(token);
}

// Makes room at position and renumbers what moved. Inserting at 3 into five tokens moves old 3 and
// 4 to 4 and 5; in those moved tokens an operand 3 becomes 4 and an operand 2 stays. Operands of
// the inserted token and of tokens before it are left as they are.
void CTazmoLanguage::InsertIntoCode(CodeVector& code, CToken* token, int position) {
    token->m_index = position;
    code.insert(code.begin() + position, token);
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

// Copies the token pointers between the opener at start and its closer, both left out. Without a
// closer, everything up to the end is still copied and the result is false, so the caller must
// test it before using out.
bool CTazmoLanguage::CollectBracketed(TokenVector& out, int kind, TokenVector& tokens, int start, int openValue,
                                      int closeValue) {
    const int end = static_cast<int>(tokens.size());
    const int close = Compiler::ScanCloser(tokens, start, end, kind, openValue, closeValue);
    const int first = start + 1;
    const int last = close >= 0 ? close : end;
    // For an empty pair such as "()" first equals last and nothing is added.
    if (first < last) out.insert(out.end(), tokens.begin() + first, tokens.begin() + last);
    return close >= 0;
}

// Copies the tokens from start up to the one looked for, which is itself left out. A line end met
// earlier stops the copy and gives false. A start beyond the end copies nothing, because ScanUntil
// then returns start unchanged.
bool CTazmoLanguage::CollectUntil(TokenVector& out, int start, int kind, int value, TokenVector& tokens) {
    if (start < 0) start = 0;
    bool found = false;
    const int stop = Compiler::ScanUntil(tokens, start, static_cast<int>(tokens.size()), kind, value, &found);
    if (stop > start) out.insert(out.end(), tokens.begin() + start, tokens.begin() + stop);
    return found;
}

// Each call builds its own Compiler, so cached scan results, open scopes and nesting depth never
// pass from one token vector to another.
bool CTazmoLanguage::Compile(TokenVector& tokens, CodeVector& code, OperandStack& operands, VariableMap& variables,
                             BYTE coerceResult, BYTE equalsCompares, int* errorCode, int* errorStart,
                             int* errorLength, CToken* enclosingBranch, std::vector<CToken*>* breakJumps) {
    Compiler compiler(*this, tokens, code, variables, errorCode, errorStart, errorLength);
    return compiler.Run(operands, coerceResult, equalsCompares, enclosingBranch, breakJumps);
}

CTazmoLanguage::Compiler::Compiler(CTazmoLanguage& language, const TokenVector& tokens, CodeVector& code,
                                   VariableMap& variables, int* errorCode, int* errorStart, int* errorLength)
    : m_language(language), m_tokens(tokens), m_code(code), m_variables(variables),
      m_error{errorCode, errorStart, errorLength} {}

bool CTazmoLanguage::Compiler::Run(OperandStack& operands, BYTE coerceResult, BYTE equalsCompares,
                                   CToken* enclosingBranch, std::vector<CToken*>* breakJumps) {
    // The cache is indexed by token position, so it has to match the size of m_tokens, and tokens
    // must not be inserted or removed while the pass runs.
    m_reach.assign(m_tokens.size(), Reach{kUnscanned, kUnscanned});
    return CompilePart(0, static_cast<int>(m_tokens.size()), operands, coerceResult, equalsCompares,
                       enclosingBranch, breakJumps);
}

// The opener at from counts as level 1. In "( a ( b ) c )" the level rises to 2 at token 2, falls
// to 1 at token 4 and reaches 0 at token 6, which is returned. Disabled tokens and other kinds do
// not count; -1 means no closer before end.
int CTazmoLanguage::Compiler::ScanCloser(const TokenVector& tokens, int from, int end, int kind, int openValue,
                                         int closeValue) {
    int level = 1;
    for (int k = from + 1; k < end; ++k) {
        const CToken* t = tokens[static_cast<size_t>(k)];
        if (!t->m_enabled || t->m_kind != kind) continue;
        if (t->HasValue(openValue)) {
            ++level;
        } else if (t->HasValue(closeValue) && --level == 0) {
            return k;
        }
    }
    return -1;
}

// Returns where the scan stopped: at the match, at the first line end, or at end. Only found tells
// a match from the other two. The m_enabled flag plays no part here.
int CTazmoLanguage::Compiler::ScanUntil(const TokenVector& tokens, int start, int end, int kind, int value,
                                        bool* found) {
    *found = false;
    int k = start;
    for (; k < end; ++k) {
        const CToken* t = tokens[static_cast<size_t>(k)];
        // The value test comes first, so asking for a line end finds it.
        if (t->m_kind == kind && t->HasValue(value)) {
            *found = true;
            break;
        }
        if (t->m_kind == TK_Newline) break;
    }
    return k;
}

// For parentheses and brackets the token that starts a part is also the one that raises the level,
// so the same kind and value are given twice.
const CTazmoLanguage::Compiler::PartFamily CTazmoLanguage::Compiler::kParenParts{TK_Paren, PS_Open, TK_Paren, PS_Open,
                                                                                  PS_Close};
const CTazmoLanguage::Compiler::PartFamily CTazmoLanguage::Compiler::kBracketParts{TK_Bracket, PS_Open, TK_Bracket,
                                                                                    PS_Open, PS_Close};
// A body starts at its THEN, but the nesting runs from IF to ENDIF. The THEN of an IF and that of
// its ELSEIF thus wait at one level and find the same ENDIF.
const CTazmoLanguage::Compiler::PartFamily CTazmoLanguage::Compiler::kIfBodies{TK_IfWord, IW_Then, TK_IfWord, IW_If,
                                                                                IW_EndIf};
// The search starts at a line end, while FOR and NEXT do the counting. Line ends at one level of a
// loop share the same NEXT.
const CTazmoLanguage::Compiler::PartFamily CTazmoLanguage::Compiler::kForBodies{TK_Newline, NL_LineEnd, TK_LoopWord, LW_For,
                                                                                 LW_Next};

// The cached closer is the one found in the whole token vector, whatever part is being compiled.
// It is therefore checked against end here: a closer outside the current part counts as none. One
// cache field serves all four families because their start tokens differ.
int CTazmoLanguage::Compiler::FindCloser(int from, int end, const PartFamily& family) {
    if (m_reach[static_cast<size_t>(from)].closer == kUnscanned) ScanParts(from, family);
    const int closer = m_reach[static_cast<size_t>(from)].closer;
    return closer >= 0 && closer < end ? closer : -1;
}

// Levels are counted from the part at from (level 1). Every start passed waits at the
// level it was met on, for the first closer at that level: what a scan from it finds.
void CTazmoLanguage::Compiler::ScanParts(int from, const PartFamily& family) {
    // The buffer is a member so that its memory is reused between scans; it holds nothing of value
    // once a scan is over.
    std::vector<Waiting>& waiting = m_waiting;
    waiting.clear();
    waiting.push_back({from, 1});
    int level = 1;
    const int count = static_cast<int>(m_tokens.size());
    for (int k = from + 1; k < count; ++k) {
        const CToken* t = m_tokens[static_cast<size_t>(k)];
        if (t->m_kind == family.kind && t->m_enabled) {
            if (t->HasValue(family.openValue)) {
                ++level;
            } else if (t->HasValue(family.closeValue)) {
                // Starts are pushed with levels that never fall towards the back, so those waiting
                // at the current level are all on top. In "( a ( b ) c )" token 4 settles the
                // start at 2, then token 6 settles the start at 0.
                while (!waiting.empty() && waiting.back().level == level) {
                    m_reach[static_cast<size_t>(waiting.back().at)].closer = k;
                    waiting.pop_back();
                }
                // The start at from lies at the bottom of the stack, so an empty stack means that
                // its own closer has been found.
                if (waiting.empty()) return;
                --level;
                continue;
            }
        }
        // An opener falls through to this test after raising the level, so a nested parenthesis
        // waits at its own new level. Closers never get here because of the continue above.
        if (t->m_kind == family.startKind && t->HasValue(family.startValue)) waiting.push_back({k, level});
    }
    // What still waits has no closer up to the end of the tokens. Storing -1 records that answer,
    // which FindCloser returns as it is.
    for (const Waiting& w : waiting) m_reach[static_cast<size_t>(w.at)].closer = -1;
}

// Finds the next line end, or the token count if there is none, and stores it for each position
// walked over. With a line end at 5, a call from 2 fills 2 to 5, and a later call from 4 is
// answered at once.
int CTazmoLanguage::Compiler::LineEnd(int start) {
    const int count = static_cast<int>(m_tokens.size());
    int lineEnd = count;
    int k = start;
    for (; k < count; ++k) {
        const int known = m_reach[static_cast<size_t>(k)].lineEnd;
        if (known != kUnscanned) {
            lineEnd = known;
            break;
        }
        if (m_tokens[static_cast<size_t>(k)]->m_kind == TK_Newline) {
            lineEnd = k;
            break;
        }
    }
    // After a loop that ran out, k equals count, so the second condition keeps the write inside
    // m_reach.
    for (int j = start; j <= k && j < count; ++j) m_reach[static_cast<size_t>(j)].lineEnd = lineEnd;
    return lineEnd;
}

int CTazmoLanguage::Compiler::FindUntil(int start, int end, int kind, int value, bool* found) {
    // The cache knows line ends only, so other kinds are scanned for. A range with no tokens goes
    // to ScanUntil as well, which returns start without reading a token.
    if (kind != TK_Newline || start >= end) return ScanUntil(m_tokens, start, end, kind, value, found);
    const int lineEnd = LineEnd(start);
    *found = lineEnd < end && m_tokens[static_cast<size_t>(lineEnd)]->HasValue(value);
    // LineEnd looks past end and may even return the token count, so its answer is cut back to
    // end. The same comparison guards the token access for found.
    return lineEnd < end ? lineEnd : end;
}

// An equals sign arrives as a comparison token, so it passes here as well as TK_Assign; whether it
// compares or assigns is for the caller to decide.
bool CTazmoLanguage::Compiler::IsAssignOperator(const CToken* token) {
    return (token->m_kind == TK_Comparison && token->HasValue(CO_Equal)) || token->m_kind == TK_Assign;
}

CTazmoLanguage::Compiler::VariableScope::VariableScope(Compiler& compiler)
    : m_compiler(compiler), m_mark(compiler.m_scopedNames.size()) {
    ++m_compiler.m_openScopes;
}

// Takes back the names declared since the scope opened, leaving those of outer scopes. With two
// names noted at the start and three more declared inside, entries 2 to 4 are erased from the map.
// Scopes must close in reverse order of opening for the mark to hold.
CTazmoLanguage::Compiler::VariableScope::~VariableScope() {
    std::vector<CString>& names = m_compiler.m_scopedNames;
    for (size_t k = m_mark; k < names.size(); ++k) m_compiler.m_variables.erase(names[k]);
    names.erase(names.begin() + static_cast<long>(m_mark), names.end());
    --m_compiler.m_openScopes;
}

// Outside a scope the name is put in the map but not noted, so no scope removes it. Inside one it
// is noted for the destructor of VariableScope.
void CTazmoLanguage::Compiler::DeclareVariable(const CString& name, int index) {
    // Callers refuse a name already declared, so nothing is overwritten.
    if (m_variables.emplace(name, index).second && m_openScopes > 0) m_scopedNames.push_back(name);
}

// Compiles the tokens from first up to but not including end. Nested parts call this again with
// their own Pass, so waiting operators and a pending call of the outer part are not touched, while
// code, variables and the scan cache are shared.
bool CTazmoLanguage::Compiler::CompilePart(int first, int end, OperandStack& operands, BYTE coerceResult,
                                           BYTE equalsCompares, CToken* enclosingBranch,
                                           std::vector<CToken*>* breakJumps) {
    Pass pass(first, end, operands, coerceResult, equalsCompares, enclosingBranch, breakJumps);
    return CompilePass(pass);
}

// Alternates between two states: expectOperand chooses which table reads the next token. The steps
// get i by reference and leave it on the last token they used up, so the loop's own increment
// moves on to the one after it.
bool CTazmoLanguage::Compiler::CompilePass(Pass& p) {
    for (int i = p.first; i < p.end; ++i) {
        CToken* t = m_tokens[static_cast<size_t>(i)];
        if (!t->m_enabled) continue;
        if (t->m_kind == TK_Newline) {
            EndOfLine(p, i);
            t->m_enabled = 0;
            continue;
        }
        // A step sets again when it has given the token another meaning without using it up. The
        // same token is then read once more under its new kind, through the table that
        // expectOperand selects.
        for (bool again = true; again;) {
            again = false;
            if (!(p.expectOperand ? OperandStep(p, i, again) : OperatorStep(p, i, again))) return false;
        }
    }
    return EndPass(p);
}

// A mutating call on top of the stack stands as a statement when more follows.
void CTazmoLanguage::Compiler::EndOfLine(Pass& p, int i) {
    if (p.operands.empty() || !IsMutatingCall(p.operands.back())) return;
    // lastContent moves back over trailing line ends and disabled tokens and stays in the pass, so
    // later line ends do not walk the same tail again.
    while (p.lastContent >= p.first) {
        const CToken* t = m_tokens[static_cast<size_t>(p.lastContent)];
        if (t->m_enabled && t->m_kind != TK_Newline) break;
        --p.lastContent;
    }
    // With more content to come, the call's result is dropped from the stack and the next line
    // starts with an operand. The call itself stays in the code. If nothing follows, its result
    // remains as the value of the part.
    if (p.lastContent > i) {
        p.operands.pop_back();
        p.expectOperand = true;
    }
}

// Reads a token where a value must start. Binary operators, dots and opening brackets are refused
// here, because each needs a left operand.
bool CTazmoLanguage::Compiler::OperandStep(Pass& p, int& i, bool& again) {
    CToken* t = m_tokens[static_cast<size_t>(i)];
    switch (t->m_kind) {
    case TK_Paren:
        return CompileParenthesised(p, i);
    case TK_Comparison:
    case TK_Arithmetic:
    case TK_Bracket:
    case TK_Logical:
    case TK_Dot:
    case TK_Assign:
        return Fail(SE_OperandExpected, t);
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
    case TK_CodesRef:
        return CompileLiteral(p, t);
    case TK_QuestionName:
        m_language.ResolveQuestionToken(t);
        SetStatic(t, VT_Question, 0);
        AppendToCode(m_code, t);
        p.operands.push_back(t);
        p.expectOperand = false;
        return true;
    case TK_Variable:
        return CompileVariable(p, i);
    case TK_Function:
    case TK_Statement:
        // A pass holds one waiting call. In f(g(1)) this is no limit: g waits in the pass opened
        // for the parentheses of f.
        if (p.pendingCall) return Fail(SE_SecondPendingCall, t);
        p.pendingCall = t;
        return true;
    case TK_MethodOrFunction:
    case TK_DatePart:
        if (p.pendingCall) return Fail(SE_SecondPendingCall, t);
        // With no receiver before it, such a word can only be a function here. After a dot the
        // same word is read by OperatorStep and bound as a member.
        t->m_kind = TK_Function;
        p.pendingCall = t;
        return true;
    case TK_Property:
    case TK_Method:
        // A declared name spelled like a member is the variable.
        if (FindVariable(t->m_sourceText) < 0) return Fail(SE_MemberWithoutDot, t);
        t->m_kind = TK_Variable;
        again = true;
        return true;
    case TK_Comma:
    case TK_Colon:
        return Fail(SE_OperatorExpected, t);
    case TK_LoopWord:
        return CompileLoopWord(p, i);
    case TK_IfWord:
        return CompileIfWord(p, i);
    case TK_Dim:
        return CompileDim(p, i);
    case TK_Control:
        if (!t->HasValue(CC_Return)) return Fail(SE_OperatorExpected, t);
        return CompileReturn(p, i);
    default: // Inert, AggregateInit, Comment
        return true;
    }
}

// Reads a token that follows a complete value. An operator first reduces the waiting operators
// that bind at least as tightly, then waits in its own slot until its right operand is known.
bool CTazmoLanguage::Compiler::OperatorStep(Pass& p, int& i, bool& again) {
    CToken* t = m_tokens[static_cast<size_t>(i)];
    switch (t->m_kind) {
    case TK_Paren:
        return Fail(SE_UnexpectedParen, t);
    case TK_Comparison:
        if (!ReduceSlots(p, SlotComparison)) return false;
        p.slots[SlotComparison] = t;
        p.expectOperand = true;
        return true;
    case TK_Arithmetic: {
        const int id = DoubleToInt32(t->m_value);
        const Slot slot = (id == AO_Multiply || id == AO_Divide || id == AO_Mod) ? SlotMultiplicative : SlotAdditive;
        // Reducing the same slot too makes operators of one rank group from the left: a - b - c
        // becomes (a - b) - c. In a + b * c the star reduces just the multiplicative slot, so the
        // plus waits for the product.
        if (!ReduceSlots(p, slot)) return false;
        p.slots[slot] = t;
        p.expectOperand = true;
        return true;
    }
    case TK_Logical:
        if (!ReduceSlots(p, SlotLogical)) return false;
        p.slots[SlotLogical] = t;
        p.expectOperand = true;
        return true;
    case TK_Comma:
    case TK_Colon:
        // A separator closes the whole expression before it, so all slots are reduced. The token
        // then goes on the stack as a marker with index -1, which keeps the neighbouring values
        // apart until the call is reduced.
        if (!ReduceSlots(p, SlotLogical)) return false;
        SetStatic(t, VT_None, 1);
        t->m_index = -1;
        p.operands.push_back(t);
        p.expectOperand = true;
        return true;
    // No slot is reduced, so the dot binds to the value just read: in a + b.c the receiver is b.
    // expectOperand stays false, because the member name is read by this same table.
    case TK_Dot:
        if (p.operands.empty()) return Fail(SE_DotWithoutReceiver, t);
        SetStatic(t, VT_None, 0);
        t->m_index = -1;
        p.operands.push_back(t);
        return true;
    case TK_Property:
    case TK_DatePart:
    case TK_Method:
    case TK_MethodOrFunction:
        return BindMember(p, t);
    case TK_Bracket:
        return CompileIndex(p, i);
    case TK_Number:
        return SplitNegativeLiteral(p, t);
    case TK_Dim:
        return Fail(SE_DimPosition, t);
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
        // A word with a further definition is read again as that one.
        if (!t->m_next) return Fail(SE_OperatorExpected, t);
        // The token takes on its next definition and is tried again as an operator or member. Once
        // no definition is left, the word is refused with SE_OperatorExpected.
        t->ShiftNext();
        again = true;
        return true;
    default: // Inert, AggregateInit, Comment
        return true;
    }
}

bool CTazmoLanguage::Compiler::EndPass(Pass& p) {
    if (p.pendingCall) return Fail(SE_MissingOperands, p.pendingCall);
    // This still appends operators to the code, so it has to come before the branch targets are
    // filled and before the result on top of the stack is looked at.
    if (!ReduceSlots(p, SlotLogical)) return false;
    if (p.enclosingBranch) {
        // An IF body may end with a mutating call: it stands as a statement, as it would before any other line.
        if (!p.operands.empty() && IsMutatingCall(p.operands.back())) p.operands.pop_back();
        FillBranchTargets(p);
    }
    // Replaces a survey object left as the result by its coerced value, if the caller asked for
    // it. A marker on top is left alone, as it stands for no value.
    if (p.coerceResult && !p.operands.empty() && IsSurveyObjectType(p.operands.back()->m_staticType) &&
        !IsMarker(p.operands.back())) {
        CToken* top = p.operands.back();
        p.operands.pop_back();
        int code = SE_None;
        CToken* coerced = m_language.CoerceOperand(top, m_code, &code);
        // The fallback keeps a failure from being reported with SE_None when CoerceOperand refuses
        // without giving a code.
        if (!coerced) return Fail(code ? code : SE_MemberRefused, top);
        p.operands.push_back(coerced);
    }
    return true;
}

bool CTazmoLanguage::Compiler::CompileParenthesised(Pass& p, int& i) {
    CToken* t = m_tokens[static_cast<size_t>(i)];
    if (!t->HasValue(PS_Open)) return Fail(SE_UnexpectedParen, t);
    // Limits the recursion through CompilePart before another level is entered. Nesting that is
    // too deep is reported with the same code as a missing closer.
    if (m_nesting >= script_limits::kMaxNesting) return Fail(SE_UnclosedParen, t);
    const int close = FindCloser(i, p.end, kParenParts);
    if (close < 0) return Fail(SE_UnclosedParen, t);
    // The inner part gets its own stack, so the call sees just its own arguments and separators,
    // not values waiting outside the parentheses.
    OperandStack inner;
    {
        VariableScope scope(*this);
        Level level(m_nesting);
        // The result is not coerced, so a survey object can reach the call as an object. With no
        // list of break jumps, a BREAK inside parentheses is refused.
        if (!CompilePart(i + 1, close, inner, 0, 1, nullptr, nullptr)) return false;
    }
    p.expectOperand = false;
    if (!ReduceCall(p.pendingCall, inner)) return false;
    // An empty stack means that no value came out, so an operand is still expected. Plain "(1, 2)"
    // without a call leaves 1, a marker and 2, which fails as not one value.
    if (inner.empty()) {
        p.expectOperand = true;
    } else if (inner.size() == 1 && !IsMarker(inner.back())) {
        p.operands.push_back(inner.back());
    } else {
        return Fail(SE_NotOneValue, t);
    }
    // i is left on the closer, and the loop in CompilePass steps past it.
    i = close;
    return true;
}

bool CTazmoLanguage::Compiler::CompileLiteral(Pass& p, CToken* t) {
    switch (t->m_kind) {
    case TK_DateLiteral: case TK_InterviewDate: SetStatic(t, VT_Date, 0); break;
    case TK_NumberSet: SetStatic(t, VT_Number, 1); break;
    case TK_String: case TK_InterviewText: SetStatic(t, VT_String, 0); break;
    case TK_StringList: SetStatic(t, VT_String, 1); break;
    case TK_DateList: SetStatic(t, VT_Date, 1); break;
    case TK_BrowserObject: SetStatic(t, VT_Browser, 0); break;
    case TK_KelObject:
        // Checked while compiling, so code that names this object is not produced when none is
        // attached.
        if (!m_language.HasCurrentKel()) return Fail(SE_NoKelAttached, t);
        SetStatic(t, VT_Kel, 0);
        break;
    case TK_ValueRef:
    case TK_CodesRef: {
        int depth = 0, type = VT_Unknown;
        m_language.StaticTypeOfRef(t, &depth, &type);
        SetStatic(t, type, depth);
        break;
    }
    // Takes the kinds not named above, such as TK_Number, TK_InterviewNumber and TK_FactorRef, as
    // single numbers.
    default: SetStatic(t, VT_Number, 0); break;
    }
    // The literal must be in the code and on the stack before ReduceCall runs, since a waiting
    // call takes it from there as its argument.
    AppendToCode(m_code, t);
    p.operands.push_back(t);
    p.expectOperand = false;
    // A call written without parentheses takes the literal that follows.
    return ReduceCall(p.pendingCall, p.operands);
}

bool CTazmoLanguage::Compiler::CompileLoopWord(Pass& p, int& i) {
    CToken* t = m_tokens[static_cast<size_t>(i)];
    const int id = DoubleToInt32(t->m_value);
    // Relies on the aggregates lying together in the enum between LW_ForSum and LW_ForMin.
    if (id >= LW_ForSum && id <= LW_ForMin) { // the aggregates
        if (p.pendingCall) return Fail(SE_SecondPendingCall, t);
        // The declaration is compiled first. The aggregate then waits like a function call for the
        // operands that follow.
        if (!CompileAggregateDeclaration(p, i)) return false;
        p.pendingCall = t;
        return true;
    }
    if (id == LW_For) {
        if (p.pendingCall) return Fail(SE_SecondPendingCall, t);
        return CompileFor(p, i);
    }
    if (id == LW_Break) { // BREAK: a jump the enclosing loop fills in
        if (p.pendingCall) return Fail(SE_SecondPendingCall, t);
        // A null list means that no enclosing loop accepts a BREAK here, so the word is refused
        // instead of leaving a jump without a target.
        if (!p.breakJumps) return Fail(SE_ForSyntax, t);
        MakeControl(t, CC_Jump);
        AppendToCode(m_code, t);
        p.breakJumps->push_back(t);
        return true;
    }
    return Fail(SE_ForSyntax, t); // NEXT, To, a lone EXIT
}

bool CTazmoLanguage::Compiler::CompileIfWord(Pass& p, int& i) {
    CToken* t = m_tokens[static_cast<size_t>(i)];
    const int id = DoubleToInt32(t->m_value);
    if (id == IW_If) {
        if (p.pendingCall) return Fail(SE_SecondPendingCall, t);
        return CompileIf(p, i);
    }
    if (id == IW_Else || id == IW_ElseIf) return CompileElse(p, i);
    return Fail(SE_IfSyntax, t); // ENDIF, THEN, END
}

// After the dot marker: slot 2 binds a property, slot 3 a method, which then waits
// for its arguments as the pending call.
bool CTazmoLanguage::Compiler::BindMember(Pass& p, CToken* member) {
    OperandStack& operands = p.operands;
    // The stack must end with a receiver and the dot marker. For "a..b" the entry below the top is
    // the first dot's marker, so the second dot has no receiver.
    if (operands.size() < 2 || IsMarker(operands[operands.size() - 2])) return Fail(SE_DotWithoutReceiver, member);
    if (!IsDotMarker(operands.back())) return Fail(SE_MemberWithoutDot, member);
    operands.pop_back();
    CToken* receiver = operands.back();
    operands.pop_back();
    int code = SE_None;
    if (member->m_kind == TK_Property || member->m_kind == TK_DatePart) {
        if (!m_language.CheckReceiverType(receiver, member, &code)) return Fail(code ? code : SE_MemberRefused, member);
        // A date part after a dot is a property from here on. expectOperand remains false, so a
        // further dot can take this result as its receiver, as in a.b.c.
        member->m_kind = TK_Property;
        operands.push_back(member);
        AppendToCode(m_code, member);
        return true;
    }
    member->m_kind = TK_Method;
    if (!m_language.CheckMutableReceiver(receiver, member, &code)) return Fail(code ? code : SE_MemberRefused, member);
    if (p.pendingCall) return Fail(SE_SecondPendingCall, member);
    p.pendingCall = member;
    // The parenthesis with the arguments has to be read by OperandStep; OperatorStep would refuse
    // it as SE_UnexpectedParen.
    p.expectOperand = true;
    return true;
}

bool CTazmoLanguage::Compiler::CompileIndex(Pass& p, int& i) {
    CToken* t = m_tokens[static_cast<size_t>(i)];
    if (!t->HasValue(PS_Open)) return Fail(SE_UnexpectedBracket, t);
    if (m_nesting >= script_limits::kMaxNesting) return Fail(SE_UnclosedBracket, t);
    const int close = FindCloser(i, p.end, kBracketParts);
    if (close < 0) return Fail(SE_UnclosedBracket, t);
    CToken* index = nullptr;
    {
        Level level(m_nesting);
        if (!CompileOneValue(i + 1, close, 1, t, SE_NotOneValue, &index)) return false;
    }
    // The array is already on the stack, so pushing the index above it gives ReduceIndex its left
    // and right operands. The result is again a complete value, which lets a[1][2] index the
    // result of a[1].
    p.operands.push_back(index);
    if (!ReduceIndex(t, p.operands)) return false;
    i = close;
    return true;
}

// The lexer read "a -5" as an operand and a signed literal: a - 5.
bool CTazmoLanguage::Compiler::SplitNegativeLiteral(Pass& p, CToken* literal) {
    // Two values side by side, such as "a 5", are an error; just a negative literal can be split
    // into an operator and an operand.
    if (!(literal->m_value < 0)) return Fail(SE_OperatorExpected, literal);
    // Does what a written minus would do: a * b -5 first reduces the product. It also places an
    // earlier split minus in the code before splitMinus is overwritten below.
    if (!ReduceSlots(p, SlotAdditive)) return false;
    CToken* minus = new CToken();
    minus->m_kind = TK_Arithmetic;
    minus->m_value = AO_Subtract;
    minus->m_start = literal->m_start;
    minus->m_length = 1;
    // The new token is not among m_tokens and enters the code only when its slot is reduced; until
    // then the pass keeps hold of it here.
    p.splitMinus = minus;
    p.slots[SlotAdditive] = minus;
    literal->m_value = -literal->m_value;
    // Gives the sign's place to the minus, for error reports: "-5" at start 7 with length 2
    // becomes a minus at 7 and a literal at 8 with length 1.
    if (literal->m_length > 1) {
        ++literal->m_start;
        --literal->m_length;
    }
    SetStatic(literal, VT_Number, 0);
    AppendToCode(m_code, literal);
    p.operands.push_back(literal);
    return ReduceCall(p.pendingCall, p.operands);
}

// Reduces the slots from the tightest up to and including `last`.
bool CTazmoLanguage::Compiler::ReduceSlots(Pass& p, int last) {
    // The order of the slot values is the precedence. For 1 + 2 * 3 = 7 the equals sign first
    // reduces the star to a product, then the plus with 1 and that product. Empty slots pass
    // through, as each reduction returns true on null.
    for (int s = SlotMultiplicative; s <= last; ++s) {
        bool ok;
        if (s == SlotComparison) ok = ReduceComparison(p.slots[s], p.operands);
        else if (s == SlotLogical) ok = ReduceLogical(p.slots[s], p.operands);
        else ok = ReduceArithmetic(p.slots[s], p.operands);
        if (!ok) return false;
    }
    return true;
}

bool CTazmoLanguage::Compiler::ReduceCall(CToken*& pendingCall, OperandStack& operands) {
    if (!pendingCall) return true;
    // Keeps the call token for the error place, separate from the reference handed on for
    // reduction. The error code is cleared next, so that an old code is not taken for one set by
    // this call.
    CToken* call = pendingCall;
    *m_error.code = SE_None;
    if (!m_language.ReduceFunctionCall(pendingCall, operands, m_code, m_variables, m_error.code, m_error.start,
                                       m_error.length)) {
        // A refusal always carries a code.
        if (*m_error.code == SE_None) Fail(SE_MemberRefused, call);
        return false;
    }
    pendingCall = nullptr;
    return true;
}

// Pops right then left; a marker in an operand place counts as a missing operand.
bool CTazmoLanguage::Compiler::PopTwo(const CToken* op, OperandStack& operands, CToken** left,
                                      CToken** right) {
    // In "a. + b" the dot marker lies below b when the plus is reduced, so the operand counts as
    // missing. Both places are tested before anything is popped.
    if (operands.size() < 2 || IsMarker(operands[operands.size() - 1]) || IsMarker(operands[operands.size() - 2]))
        return Fail(SE_MissingOperands, op);
    *right = operands.back();
    operands.pop_back();
    *left = operands.back();
    operands.pop_back();
    return true;
}

// Slot 4 for an operand of a survey-object type; a refusal fails at the operand.
bool CTazmoLanguage::Compiler::CoerceForOperator(CToken** operand) {
    // Other types pass unchanged. For a survey object the caller's pointer is replaced, so that
    // the link and the type checks use the coerced token and not the object.
    if (!IsSurveyObjectType((*operand)->m_staticType)) return true;
    int code = SE_None;
    CToken* coerced = m_language.CoerceOperand(*operand, m_code, &code);
    if (!coerced) return Fail(code ? code : SE_MemberRefused, *operand);
    *operand = coerced;
    return true;
}

// Pops, coerces (when asked), links and places a binary operator.
bool CTazmoLanguage::Compiler::PlaceBinary(CToken* op, bool coerce, OperandStack& operands, CToken** left,
                                           CToken** right) {
    if (!PopTwo(op, operands, left, right)) return false;
    // Coercion is given the code vector, so it has to be finished before the operator is appended:
    // an operator stands behind the operands it links to.
    if (coerce && (!CoerceForOperator(left) || !CoerceForOperator(right))) return false;
    // Leaves exactly two operands, left then right, as code positions. The order matters for
    // operators such as subtraction and for indexing.
    op->m_operands.RemoveAll();
    AddOperand(op, (*left)->m_index);
    AddOperand(op, (*right)->m_index);
    operands.push_back(op);
    AppendToCode(m_code, op);
    return true;
}

bool CTazmoLanguage::Compiler::ReduceArithmetic(CToken*& pending, OperandStack& operands) {
    if (!pending) return true;
    CToken* op = pending;
    CToken *left, *right;
    if (!PlaceBinary(op, true, operands, &left, &right)) return false;
    int type, depth;
    const int id = DoubleToInt32(op->m_value);
    // The types are read after PlaceBinary, so they are those of the coerced operands. The failure
    // is placed at the operator, with a code that names the operation.
    if (!ArithmeticResult(id, left, right, &type, &depth)) return Fail(ArithmeticErrorCode(id), op);
    SetStatic(op, type, depth);
    pending = nullptr;
    return true;
}

bool CTazmoLanguage::Compiler::ReduceComparison(CToken*& pending, OperandStack& operands) {
    if (!pending) return true;
    CToken* op = pending;
    CToken *left, *right;
    if (!PlaceBinary(op, true, operands, &left, &right)) return false;
    int ld = left->m_staticDepth, rd = right->m_staticDepth;
    bool fits;
    // As soon as one side is a list, both sides must hold numbers; two single values need the same
    // type. A date against a string is therefore refused. The result is a single number in either
    // case.
    if (ld >= 2 || rd >= 2 || ld < 0 || rd < 0) fits = false;
    else if (ld == 1 || rd == 1) fits = left->m_staticType == VT_Number && right->m_staticType == VT_Number;
    else fits = left->m_staticType == right->m_staticType;
    if (!fits) return Fail(SE_BadComparisonOperands, op);
    SetStatic(op, VT_Number, 0);
    pending = nullptr;
    return true;
}

bool CTazmoLanguage::Compiler::ReduceLogical(CToken*& pending, OperandStack& operands) {
    if (!pending) return true;
    CToken* op = pending;
    CToken *left, *right;
    // Operands are not coerced here, so a survey object standing alone is refused. In a = 1 And b
    // = 2 both sides are comparison results, which are single numbers and fit.
    if (!PlaceBinary(op, false, operands, &left, &right)) return false;
    if (!IsStaticNumber(left) || !IsStaticNumber(right)) return Fail(SE_BadLogicalOperands, op);
    SetStatic(op, VT_Number, 0);
    pending = nullptr;
    return true;
}

bool CTazmoLanguage::Compiler::ReduceIndex(CToken* bracket, OperandStack& operands) {
    CToken *array, *index;
    // The opening bracket token itself becomes the index operator in the code, with the array as
    // left and the index as right operand.
    if (!PlaceBinary(bracket, false, operands, &array, &index)) return false;
    if (!IsStaticNumber(index)) return Fail(SE_BadIndex, bracket);
    if (array->m_staticDepth < 1) return Fail(SE_IndexOfScalar, bracket);
    // Indexing removes one level: a list of depth 1 gives a single value, depth 2 gives a list.
    // The check above keeps the depth from falling below 0.
    SetStatic(bracket, array->m_staticType, array->m_staticDepth - 1);
    return true;
}
