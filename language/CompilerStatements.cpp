// The statement side of the compiler: variables, DIM, assignment, FOR, IF, RETURN,
// BREAK and the aggregates, turned into Assign, Control and aggregate tokens.
#include "language/Compiler.h"

#include "platform/IntMath.h"

namespace {

using namespace compile_helpers;

// A token the compiler makes, placed where `from` was written.
CToken* MakeToken(const CToken* from, int kind, int value) {
    // The source position is copied so that an error reported at the made token still points into
    // the script. The token is in no code vector yet: the caller has to place it.
    CToken* t = new CToken();
    t->m_kind = kind;
    t->m_value = value;
    t->m_start = from->m_start;
    t->m_length = from->m_length;
    return t;
}

// The empty test must come first, since name[0] is read right after it. The first character has to
// be an ASCII letter, whatever else IsPlainName accepts.
bool IsCounterName(const CString& name) {
    if (name.IsEmpty()) return false;
    char16_t c = name[0];
    return ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) && IsPlainName(name);
}

// A negative m_index means the token was never placed in the code: it sits on the operand stack as
// a divider between values, not as a value.
bool IsCommaMarker(const CToken* t) {
    return (t->m_kind == TK_Comma || t->m_kind == TK_Colon) && t->m_index < 0;
}

} // namespace

// Operand 0 is the declaration's index in the code, as CompileVariable stores it. On false, *index
// is left untouched.
bool CTazmoLanguage::GetVariableIndex(const CToken* token, int* index) {
    if (token->m_kind != TK_Variable || token->m_operands.IsEmpty()) return false;
    *index = OperandAt(token, 0);
    return true;
}

// The spelling as written is tried first, then its upper-case form, because DIM and the aggregates
// enter names in upper case. "Total" misses and is found as "TOTAL"; a name already in upper case
// ends after the first miss.
int CTazmoLanguage::Compiler::FindVariable(const CString& name) const {
    auto it = m_variables.find(name);
    if (it == m_variables.end()) {
        CString upper(name);
        upper.MakeUpper();
        if (upper == name) return -1;
        it = m_variables.find(upper);
        if (it == m_variables.end()) return -1;
    }
    return it->second;
}

// *index moves even when the answer is false, and may then equal end, so a caller must not read
// the token there without a test of its own.
bool CTazmoLanguage::Compiler::SkipNewlinesTo(int* index, int end, int kind) const {
    while (*index < end && m_tokens[static_cast<size_t>(*index)]->m_kind == TK_Newline) ++*index;
    return *index < end && m_tokens[static_cast<size_t>(*index)]->m_kind == kind;
}

// The part is compiled with equalsCompares set, so '=' inside it compares and cannot assign. It
// gets no branch and no break list, and *value is written only on success.
bool CTazmoLanguage::Compiler::CompileOneValue(int first, int end, BYTE coerceResult, const CToken* at,
                                               int notOneCode, CToken** value) {
    // A value part that starts another one (DIM a = DIM b = ..., RETURN RETURN ...) takes
    // the rest of it and leaves no value, so a chain deeper than the block nesting allows
    // can only fail: refuse it before it exhausts the stack.
    if (m_valueNesting > script_limits::kMaxNesting) return Fail(notOneCode, at);
    // Taken after the limit test and given back on every way out. The test lets a depth equal to
    // kMaxNesting through, so at most kMaxNesting + 1 value parts are open at once.
    Level depth(m_valueNesting);
    OperandStack inner;
    // A counter that an aggregate declares inside the value goes out of the map with this scope,
    // so the next value can use the same counter name.
    VariableScope scope(*this);
    if (!CompilePart(first, end, inner, coerceResult, 1, nullptr, nullptr)) return false;
    // An empty part leaves no value and a part with a divider leaves several. A single unplaced
    // token is refused as well, because the callers store the value's m_index as an operand.
    if (inner.size() != 1 || inner.back()->m_index < 0) return Fail(notOneCode, at);
    *value = inner.back();
    return true;
}

// The first assignment fixes the type and depth of a variable declared without a value; later ones
// must match both. After DIM A, A = 1 makes A a number, and a text assigned to it afterwards fails
// with SE_TypeChange.
bool CTazmoLanguage::Compiler::CheckAssignType(CToken* declaration, CToken* value, CToken* at) {
    if (declaration->m_staticType == VT_Unknown) {
        declaration->m_staticType = value->m_staticType;
        declaration->m_staticDepth = value->m_staticDepth;
        return true;
    }
    if (declaration->m_staticType == value->m_staticType && declaration->m_staticDepth == value->m_staticDepth)
        return true;
    return Fail(SE_TypeChange, at);
}

// A read of a variable, or an assignment to it that takes the rest of the line.
bool CTazmoLanguage::Compiler::CompileVariable(Pass& p, int& i) {
    CToken* var = m_tokens[static_cast<size_t>(i)];
    const int index = FindVariable(var->m_sourceText);
    // The index is checked against the code because it is about to be used to fetch the
    // declaration. A counter whose Dim is not placed yet has an index equal to the code size and
    // is refused here too.
    if (index < 0 || index >= static_cast<int>(m_code.size())) return Fail(SE_UndeclaredVariable, var);
    CToken* declaration = m_code[static_cast<size_t>(index)];
    var->m_operands.RemoveAll();
    AddOperand(var, index);
    // In a pass where '=' assigns, A = B = 2 stores into A the result of comparing B with 2: the
    // first '=' is taken here, and the rest of the line is compiled as a value, where '='
    // compares.
    if (!p.equalsCompares && i + 1 < p.end && IsAssignOperator(m_tokens[static_cast<size_t>(i) + 1])) {
        if (!p.operands.empty()) return Fail(SE_AssignPosition, var);
        CToken* equals = m_tokens[static_cast<size_t>(i) + 1];
        bool found;
        const int lineEnd = FindUntil(i + 2, p.end, TK_Newline, NL_LineEnd, &found);
        CToken* value = nullptr;
        // The value is compiled before the type is settled and before the Assign is appended. So
        // its code comes ahead of the Assign, and A = A + 1 fails while A has no type yet.
        if (!CompileOneValue(i + 2, lineEnd, 0, equals, SE_NotOneValue, &value) ||
            !CheckAssignType(declaration, value, equals))
            return false;
        equals->m_kind = TK_Assign;
        equals->m_value = AS_Store;
        equals->m_operands.RemoveAll();
        AddOperand(equals, index);
        AddOperand(equals, value->m_index);
        AppendToCode(m_code, equals);
        // The Assign refers to the declaration by index, so the written name itself does not enter
        // the code.
        var->m_enabled = 0;
        // i is left on the last token consumed, and the pass goes on at the line end. With A at 0,
        // '=' at 1, 5 at 2 and the line end at 3, i becomes 2.
        i = lineEnd - 1;
        return true;
    }
    if (declaration->m_staticType == VT_Unknown) return Fail(SE_VariableWithoutType, var);
    var->m_staticType = declaration->m_staticType;
    var->m_staticDepth = declaration->m_staticDepth;
    AppendToCode(m_code, var);
    p.operands.push_back(var);
    p.expectOperand = false;
    return true;
}

bool CTazmoLanguage::Compiler::CompileDim(Pass& p, int& i) {
    CToken* dim = m_tokens[static_cast<size_t>(i)];
    // This Dim was a string token until CompileAggregateDeclaration rewrote it. Its name, type and
    // index are already noted, so it only has to be placed, as the next token of the code, to
    // match that index.
    if (dim->HasValue(DM_AggregateCounter)) {
        AppendToCode(m_code, dim);
        return true;
    }
    if (!p.operands.empty()) return Fail(SE_DimPosition, dim);
    if (i + 1 >= p.end) return Fail(SE_MissingName, dim);
    CToken* name = m_tokens[static_cast<size_t>(i) + 1];
    // A name spelled like a property or method is accepted; once declared, it is the variable.
    if (name->m_kind != TK_Variable && name->m_kind != TK_Property && name->m_kind != TK_Method)
        return Fail(SE_MissingName, name);
    if (dim->m_sourceText.IsEmpty()) {
        dim->m_sourceText = name->m_sourceText;
        dim->m_sourceText.MakeUpper();
    }
    // The map also holds the names of the enclosing scopes, so an inner block cannot redeclare an
    // outer name. Two blocks side by side can use the same one, since the first scope has removed
    // it by then.
    if (m_variables.count(dim->m_sourceText)) return Fail(SE_DeclaredTwice, name);
    dim->m_staticType = VT_Unknown;
    dim->m_staticDepth = 0;
    // Placing the Dim gives it the index that DeclareVariable notes, so the two cannot be swapped.
    // The name is known before its value is compiled, but still without a type: DIM A = A fails
    // with SE_VariableWithoutType.
    AppendToCode(m_code, dim);
    DeclareVariable(dim->m_sourceText, dim->m_index);
    name->m_enabled = 0;
    if (i + 2 < p.end && IsAssignOperator(m_tokens[static_cast<size_t>(i) + 2])) {
        CToken* equals = m_tokens[static_cast<size_t>(i) + 2];
        equals->m_kind = TK_Assign;
        equals->m_value = AS_Store;
        bool found;
        const int lineEnd = FindUntil(i + 3, p.end, TK_Newline, NL_LineEnd, &found);
        CToken* value = nullptr;
        if (!CompileOneValue(i + 3, lineEnd, 0, equals, SE_NotOneValue, &value)) return false;
        // Copied straight from the value with no check, as a fresh declaration has no earlier type
        // to agree with.
        dim->m_staticType = value->m_staticType;
        dim->m_staticDepth = value->m_staticDepth;
        equals->m_operands.RemoveAll();
        AddOperand(equals, dim->m_index);
        AddOperand(equals, value->m_index);
        AppendToCode(m_code, equals);
        i = lineEnd - 1;
    } else {
        // Only the name is skipped. The type stays VT_Unknown until CheckAssignType sees the first
        // assignment.
        i += 1;
    }
    return true;
}

bool CTazmoLanguage::Compiler::CompileReturn(Pass& p, int& i) {
    CToken* ret = m_tokens[static_cast<size_t>(i)];
    if (!p.operands.empty()) return Fail(SE_OperatorExpected, ret);
    bool found;
    const int lineEnd = FindUntil(i + 1, p.end, TK_Newline, NL_LineEnd, &found);
    CToken* value = nullptr;
    if (!CompileOneValue(i + 1, lineEnd, 1, ret, SE_NotOneValue, &value)) return false;
    ret->m_operands.RemoveAll();
    // CheckReturnTypes later finds the returned value through this operand.
    AddOperand(ret, value->m_index);
    AppendToCode(m_code, ret);
    i = lineEnd - 1;
    return true;
}

// ELSE and ELSEIF inside an IF body: the pass's branch state moves on.
bool CTazmoLanguage::Compiler::CompileElse(Pass& p, int& i) {
    CToken* word = m_tokens[static_cast<size_t>(i)];
    const bool isElseIf = word->HasValue(IW_ElseIf);
    // branch is null in a FOR body and in a value part, so an ELSE there is refused even when an
    // IF surrounds the loop.
    if (!p.branch || !p.operands.empty()) return Fail(SE_OperatorExpected, word);
    if (p.elseToken) return Fail(SE_SecondElse, word);
    if (!isElseIf) {
        // The jump appended next takes index size(), so the false path starts one further on. With
        // 7 tokens in the code, the jump that ends the previous body lands at 7 and the open test
        // gets 8 as its target.
        AddOperand(p.branch, static_cast<int>(m_code.size()) + 1);
        MakeControl(word, CC_Jump);
        AppendToCode(m_code, word);
        p.elseToken = word;
        return true;
    }
    bool found;
    const int thenIndex = FindUntil(i + 1, p.end, TK_IfWord, IW_Then, &found);
    if (!found) return Fail(SE_IfSyntax, p.branch);
    CToken* then = m_tokens[static_cast<size_t>(thenIndex)];
    // A false test goes to the code of this ELSEIF's condition, just after the jump. The target
    // must therefore be taken before the jump is appended and before the condition is compiled.
    AddOperand(p.branch, static_cast<int>(m_code.size()) + 1);
    MakeControl(word, CC_Jump);
    AppendToCode(m_code, word);
    // The end of the whole IF is not known yet; FillBranchTargets gives these jumps their target.
    p.elseIfJumps.push_back(word);
    CToken* condition = nullptr;
    if (!CompileOneValue(i + 1, thenIndex, 1, then, SE_NotOneValue, &condition)) return false;
    if (!IsStaticNumber(condition)) return Fail(SE_NumberExpected, condition);
    MakeControl(then, CC_JumpIfFalse);
    AddOperand(then, condition->m_index);
    AppendToCode(m_code, then);
    // From here on, the next ELSEIF, ELSE or the end of the body completes this test instead of
    // the earlier one, which has its target already.
    p.branch = then;
    i = thenIndex;
    return true;
}

// Must run once the body's code is complete, because the current code size is taken as the end.
// With an ELSE, the last test already has its target and only the ELSE jump is open. For a test at
// 1, a body at 2-4, the ELSE jump at 5 and its body at 6-7, the test holds 6 and the jump gets 8.
void CTazmoLanguage::Compiler::FillBranchTargets(Pass& p) {
    const int end = static_cast<int>(m_code.size());
    AddOperand(p.elseToken ? p.elseToken : p.branch, end);
    for (CToken* jump : p.elseIfJumps) AddOperand(jump, end);
}

bool CTazmoLanguage::Compiler::CompileIf(Pass& p, int& i) {
    CToken* ifToken = m_tokens[static_cast<size_t>(i)];
    // The limit bounds the recursion through CompilePart. FOR blocks count on the same m_nesting,
    // so mixed blocks share one limit.
    if (m_nesting >= script_limits::kMaxNesting) return Fail(SE_UnclosedIf, ifToken);
    Level level(m_nesting);
    bool found;
    const int thenIndex = FindUntil(i + 1, p.end, TK_IfWord, IW_Then, &found);
    if (!found) return Fail(SE_IfSyntax, ifToken);
    CToken* condition = nullptr;
    if (!CompileOneValue(i + 1, thenIndex, 1, ifToken, SE_NotOneValue, &condition)) return false;
    if (!IsStaticNumber(condition)) return Fail(SE_NumberExpected, condition);
    MakeControl(ifToken, CC_JumpIfFalse);
    // Operand 0 is the condition; the target for a false one follows while the body is compiled,
    // from CompileElse or FillBranchTargets.
    AddOperand(ifToken, condition->m_index);
    AppendToCode(m_code, ifToken);
    const int endIf = FindCloser(thenIndex, p.end, kIfBodies);
    if (endIf < 0) return Fail(SE_UnclosedIf, ifToken);
    OperandStack inner;
    {
        VariableScope scope(*this);
        // The loop's break list is handed on, so a BREAK inside an IF still leaves the FOR around
        // it. '=' assigns again here, unlike in the condition.
        if (!CompilePart(thenIndex + 1, endIf, inner, 0, 0, ifToken, p.breakJumps)) return false;
    }
    // The body holds statements, so a value left over is an expression that nothing uses.
    if (!inner.empty()) return Fail(SE_OperatorExpected, inner.back());
    i = endIf;
    return true;
}

bool CTazmoLanguage::Compiler::CompileFor(Pass& p, int& i) {
    CToken* forToken = m_tokens[static_cast<size_t>(i)];
    auto syntax = [&]() { return Fail(SE_ForSyntax, forToken); };
    if (m_nesting >= script_limits::kMaxNesting) return syntax();
    Level level(m_nesting);
    const int end = p.end;
    const int j = i + 1;
    if (j >= end) return syntax();
    CToken* var = m_tokens[static_cast<size_t>(j)];
    // A declared name spelled like a member is the variable, as in expressions.
    if ((var->m_kind == TK_Property || var->m_kind == TK_Method) && FindVariable(var->m_sourceText) >= 0)
        var->m_kind = TK_Variable;
    if (var->m_kind != TK_Variable) return syntax();
    const int index = FindVariable(var->m_sourceText);
    if (index < 0 || index >= static_cast<int>(m_code.size())) return Fail(SE_UndeclaredVariable, forToken);
    CToken* declaration = m_code[static_cast<size_t>(index)];
    // Asks for at least one token after the '=', so the search for TO starts inside the range.
    if (j + 2 >= end || !IsAssignOperator(m_tokens[static_cast<size_t>(j) + 1])) return syntax();

    bool found;
    const int toIndex = FindUntil(j + 2, end, TK_LoopWord, LW_To, &found);
    if (!found || toIndex == j + 2) return syntax();
    CToken* startValue = nullptr;
    // Both bounds are compiled ahead of the loop's own tokens. The jump back goes to the test,
    // past the code of the end value, so that value is not computed again on each turn.
    if (!CompileOneValue(j + 2, toIndex, 1, forToken, SE_NotOneValue, &startValue)) return false;
    if (!IsStaticNumber(startValue)) return Fail(SE_NumberExpected, startValue);

    // The line end is required, not just the end of the range, since the body and the search for
    // NEXT begin there.
    const int lineEnd = FindUntil(toIndex + 1, end, TK_Newline, NL_LineEnd, &found);
    if (!found) return syntax();
    CToken* endValue = nullptr;
    if (!CompileOneValue(toIndex + 1, lineEnd, 1, forToken, SE_ForSyntax, &endValue)) return false;
    if (!IsStaticNumber(endValue)) return Fail(SE_NumberExpected, endValue);

    const int nextIndex = FindCloser(lineEnd, end, kForBodies);
    if (nextIndex < 0) return syntax();
    CToken* next = m_tokens[static_cast<size_t>(nextIndex)];
    int last = nextIndex;
    // NEXT can stand alone or repeat the loop variable, in any case, with nothing after it on the
    // line. The repeated name is disabled and last moves over it, so that it is not compiled as a
    // read.
    if (nextIndex + 1 < end && m_tokens[static_cast<size_t>(nextIndex) + 1]->m_kind != TK_Newline) {
        CToken* nextVar = m_tokens[static_cast<size_t>(nextIndex) + 1];
        const bool named =
            nextVar->m_kind == TK_Variable || nextVar->m_kind == TK_Property || nextVar->m_kind == TK_Method;
        if (!named || nextVar->m_sourceText.CompareNoCase(var->m_sourceText) != 0) return syntax();
        if (nextIndex + 2 < end && m_tokens[static_cast<size_t>(nextIndex) + 2]->m_kind != TK_Newline) return syntax();
        nextVar->m_enabled = 0;
        last = nextIndex + 1;
    }

    // The Assign and the test are copies of the FOR token, so they keep its place in the script
    // for errors.
    CToken* assign = new CToken(*forToken);
    assign->m_kind = TK_Assign;
    assign->m_value = AS_Store;
    AddOperand(assign, index);
    AddOperand(assign, startValue->m_index);
    AppendToCode(m_code, assign);
    // A loop variable without a type becomes a number here; one of another type or depth fails.
    if (!CheckAssignType(declaration, startValue, forToken)) return false;
    CToken* test = new CToken(*forToken);
    MakeControl(test, CC_ForTest);
    AddOperand(test, index);
    AddOperand(test, endValue->m_index);
    AppendToCode(m_code, test);

    std::vector<CToken*> breaks;
    OperandStack inner;
    {
        VariableScope scope(*this);
        // The body gets its own break list, so a BREAK leaves just the innermost loop. The null
        // branch keeps an ELSE in the body from reaching an IF outside the loop.
        if (!CompilePart(lineEnd + 1, nextIndex, inner, 0, 0, nullptr, &breaks)) return false;
    }

    MakeControl(next, CC_Next);
    AddOperand(next, index);
    AppendToCode(m_code, next);
    CToken* back = new CToken(*next);
    MakeControl(back, CC_Jump);
    AddOperand(back, test->m_index);
    AppendToCode(m_code, back);
    // The first index after the loop, known only once the jump back is placed. With the Assign at
    // 10, the test at 11, a body at 12-14, NEXT at 15 and the jump at 16, the jump goes to 11, and
    // the test and the breaks go to 17.
    const int exit = static_cast<int>(m_code.size());
    AddOperand(test, exit);
    for (CToken* jump : breaks) AddOperand(jump, exit);
    i = last;
    return true;
}

// name("counter", ...: the counter is declared here, in the scope the aggregate is
// written in; the aggregate waits as the pending call for its parenthesised part.
bool CTazmoLanguage::Compiler::CompileAggregateDeclaration(Pass& p, int& i) {
    CToken* aggregate = m_tokens[static_cast<size_t>(i)];
    // Taken before anything of the parenthesised part is compiled, as it has to be the index the
    // counter's Dim will get.
    const int codeSize = static_cast<int>(m_code.size());
    int k = i + 1;
    if (!SkipNewlinesTo(&k, p.end, TK_Paren) || !m_tokens[static_cast<size_t>(k)]->HasValue(PS_Open))
        return Fail(SE_MissingName, aggregate);
    ++k;
    if (!SkipNewlinesTo(&k, p.end, TK_String)) return Fail(SE_MissingName, aggregate);
    CToken* counter = m_tokens[static_cast<size_t>(k)];
    if (!IsCounterName(counter->m_sourceText)) return Fail(SE_InvalidName, counter);
    CString name(counter->m_sourceText);
    name.MakeUpper();
    if (m_variables.count(name)) return Fail(SE_DeclaredTwice, counter);
    ++k;
    if (!SkipNewlinesTo(&k, p.end, TK_Comma)) return Fail(SE_BadArguments, counter);
    // The string becomes the counter's declaration in place. Its number type is set at once,
    // because no assignment comes to give it one and reads in the expression would otherwise fail.
    counter->m_kind = TK_Dim;
    counter->m_value = DM_AggregateCounter;
    counter->m_staticType = VT_Number;
    counter->m_staticDepth = 0;
    counter->m_sourceText = name;
    // This comma belongs to the declaration; left enabled, it would stand as a divider before the
    // bound.
    m_tokens[static_cast<size_t>(k)]->m_enabled = 0;
    // ReduceAggregate looks the counter up by this text, so it must be the same upper-case key
    // that goes into the map.
    aggregate->m_sourceText = name;
    // The Dim takes this index: it is the first token of the parenthesised part.
    DeclareVariable(name, codeSize);
    return true;
}

// Takes the expression, the divider and the bound off the stack, in that order, and puts the init
// and step tokens between the code of the bound and that of the expression. The counter has to be
// in the variables map still.
bool CTazmoLanguage::ReduceAggregate(CToken*& pendingCall, CodeVector& code, OperandStack& operands,
                                     VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    const ErrorPlace error{errorCode, errorStart, errorLength};
    CToken* aggregate = pendingCall;
    int id = DoubleToInt32(aggregate->m_value);
    // Three entries are popped below without a further size test.
    if (operands.size() < 3 || operands.back()->m_index < 0)
        return error.Fail(SE_BadArguments, aggregate);
    CToken* expression = operands.back();
    operands.pop_back();
    int type = expression->m_staticType, depth = expression->m_staticDepth;
    bool fits;
    // LW_ForSum takes any single value but a date, or a depth-1 number; LW_ForSet takes numbers of
    // depth 0 or 1; the other kinds take a single number.
    if (id == LW_ForSum) fits = (depth == 0 && type != VT_Date) || (depth == 1 && type == VT_Number);
    else if (id == LW_ForSet) fits = type == VT_Number && (depth == 0 || depth == 1);
    else fits = type == VT_Number && depth == 0;
    if (!fits)
        return error.Fail(id == LW_ForSum || id == LW_ForSet ? SE_BadAddOperands : SE_BadComparisonOperands, aggregate);
    CToken* separator = operands.back();
    operands.pop_back();
    if (!IsCommaMarker(separator)) return error.Fail(SE_BadArguments, separator);
    CToken* bound = operands.back();
    operands.pop_back();
    if (bound->m_index < 0 || !IsStaticNumber(bound))
        return error.Fail(SE_NumberExpected, separator);
    auto counter = variables.find(aggregate->m_sourceText);
    // The counter's Dim has to lie before the bound in the code, which also keeps its index
    // unchanged by the insertions after the bound.
    if (counter == variables.end() || counter->second < 0 || counter->second >= bound->m_index)
        return error.Fail(SE_BadArguments, aggregate);
    int declaration = counter->second;

    // With the Dim at 5, the bound at 6 and the expression at 7-9, the init goes to 7 and the step
    // to 8, which moves the expression to 9-11. The aggregate is then appended at 12, and the
    // step's last operand becomes 13, the index after it.
    int position = bound->m_index + 1;
    CToken* init = MakeToken(aggregate, TK_AggregateInit, AI_FirstCount);
    AddOperand(init, declaration);
    InsertIntoCode(code, init, position);
    CToken* test = MakeToken(aggregate, TK_Control, CC_AggregateStep);
    AddOperand(test, declaration);
    AddOperand(test, bound->m_index);
    InsertIntoCode(code, test, position + 1);

    aggregate->m_staticType = type;
    // LW_ForSet gives depth 1 even when its expression is a single value; the others keep the
    // expression's depth.
    aggregate->m_staticDepth = static_cast<short>(id == LW_ForSet ? 1 : depth);
    aggregate->m_operands.RemoveAll();
    // Read only now, because the two insertions have moved the expression.
    AddOperand(aggregate, expression->m_index);
    AddOperand(aggregate, test->m_index);
    operands.push_back(aggregate);
    AppendToCode(code, aggregate);
    AddOperand(init, aggregate->m_index);
    AddOperand(test, static_cast<int>(code.size()));
    return true;
}

bool CTazmoLanguage::CheckReturnTypes(CodeVector& code, OperandStack& operands, int* errorCode, int* errorStart,
                                      int* errorLength) {
    const ErrorPlace error{errorCode, errorStart, errorLength};
    // The value the script leaves at its end sets the type for each RETURN. Without one, the first
    // RETURN that has a usable value sets it, so RETURN 1 followed by a RETURN of a text fails at
    // the second.
    const CToken* reference = operands.empty() ? nullptr : operands.back();
    // Fixed before the loop, so a holder appended on the way is not visited itself.
    const size_t count = code.size();
    for (size_t k = 0; k < count; ++k) {
        CToken* ret = code[k];
        if (ret->m_kind != TK_Control || !ret->HasValue(CC_Return) || ret->m_operands.IsEmpty()) continue;
        int at = OperandAt(ret, 0);
        if (at < 0 || at >= static_cast<int>(count)) continue;
        const CToken* value = code[at];
        if (!reference) {
            // The holder of the returned value becomes the script's last token.
            CToken* holder = new CToken(*ret);
            MakeControl(holder, CC_ResultHolder);
            holder->m_staticType = value->m_staticType;
            holder->m_staticDepth = value->m_staticDepth;
            AppendToCode(code, holder);
            operands.push_back(holder);
            reference = holder;
            continue;
        }
        // Type and depth must both agree; the error is placed at the RETURN, not at its value.
        if (value->m_staticType != reference->m_staticType || value->m_staticDepth != reference->m_staticDepth)
            return error.Fail(SE_ReturnType, ret);
    }
    return true;
}
