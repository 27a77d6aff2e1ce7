// The statement side of the compiler: variables, DIM, assignment, FOR, IF, RETURN,
// BREAK and the aggregates, turned into Assign, Control and aggregate tokens.
#include "language/CompileHelpers.h"
#include "language/CTazmoLanguage.h"
#include "platform/IntMath.h"

namespace {

using namespace compile_helpers;

// Turns a token into a Control without operands; callers then add them in a fixed order. The ids
// used here are 0 aggregate test, 1 FOR test, 2 NEXT, 3 jump, 4 conditional branch, 5 RETURN and 6
// holder of the returned value.
void MakeControl(CToken* t, int id) {
    t->m_kind = TK_Control;
    t->m_value = id;
    t->m_operands.RemoveAll();
}

// A token the compiler makes, placed where `from` was written.
CToken* MakeToken(const CToken* from, int kind, int value) {
    CToken* t = new CToken();
    t->m_kind = kind;
    t->m_value = value;
    t->m_start = from->m_start;
    t->m_length = from->m_length;
    return t;
}

// The first character must be an ASCII letter, so `1x` and `_x` are refused. An empty name is
// turned away before name[0] is read.
bool IsCounterName(const CString& name) {
    if (name.IsEmpty()) return false;
    char16_t c = name[0];
    return ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) && IsPlainName(name);
}

bool IsCommaMarker(const CToken* t) {
    return (t->m_kind == TK_Comma || t->m_kind == TK_Colon) && t->m_index < 0;
}

struct NestingLevel {
    int& nesting;
    explicit NestingLevel(int& n) : nesting(n) { ++nesting; }
    ~NestingLevel() { --nesting; }
};

} // namespace

// Looks for the exact spelling and then for the upper-case one, because CompileDim and the
// aggregates upper-case a name they take from the source: `Total` finds a variable stored as
// TOTAL. The result is the code index of the declaration, or -1.
int CTazmoLanguage::FindVariable(const VariableMap& variables, const CString& name) {
    auto it = variables.find(name);
    if (it == variables.end()) {
        CString upper(name);
        upper.MakeUpper();
        if (upper == name) return -1;
        it = variables.find(upper);
        if (it == variables.end()) return -1;
    }
    return it->second;
}

bool CTazmoLanguage::SkipNewlinesTo(TokenVector& tokens, int* index, int kind) {
    int n = static_cast<int>(tokens.size());
    while (*index < n && tokens[*index]->m_kind == TK_Newline) ++*index;
    return *index < n && tokens[*index]->m_kind == kind;
}

bool CTazmoLanguage::GetVariableIndex(const CToken* token, int* index) {
    if (token->m_kind != TK_Variable || token->m_operands.IsEmpty()) return false;
    *index = OperandAt(token, 0);
    return true;
}

// The first value a variable gets fixes its type and depth, and later ones must match both. After
// `DIM x` and `x = 5`, the line `x = "a"` fails with SE_TypeChange.
bool CTazmoLanguage::CheckAssignType(CToken* declaration, CToken* value, CToken* at, int* errorCode,
                                     int* errorStart, int* errorLength) {
    if (declaration->m_staticType == VT_Unknown) {
        declaration->m_staticType = value->m_staticType;
        declaration->m_staticDepth = value->m_staticDepth;
        return true;
    }
    if (declaration->m_staticType == value->m_staticType && declaration->m_staticDepth == value->m_staticDepth)
        return true;
    return CompileError(SE_TypeChange, at, errorCode, errorStart, errorLength);
}

bool CTazmoLanguage::CompileVariable(TokenVector& tokens, int& i, CodeVector& code, OperandStack& operands,
                                     VariableMap& variables, BYTE equalsCompares, bool& expectOperand,
                                     int* errorCode, int* errorStart, int* errorLength) {
    CToken* var = tokens[i];
    int index = FindVariable(variables, var->m_sourceText);
    // An aggregate counter is registered before its Dim is placed, so an index can equal the code
    // size for a moment; code[index] would then read past the end.
    if (index < 0 || index >= static_cast<int>(code.size()))
        return CompileError(SE_UndeclaredVariable, var, errorCode, errorStart, errorLength);
    CToken* declaration = code[index];
    var->m_operands.RemoveAll();
    AddOperand(var, index);
    const int count = static_cast<int>(tokens.size());
    // An `=` right after the name assigns only in passes with equalsCompares 0, such as IF and FOR
    // bodies. In conditions, parentheses and values it is left for the main loop to compare.
    if (!equalsCompares && i + 1 < count && IsAssignOperator(tokens[i + 1])) {
        if (!operands.empty()) return CompileError(SE_AssignPosition, var, errorCode, errorStart, errorLength);
        CToken* equals = tokens[i + 1];
        TokenVector part;
        // The value is the rest of the line. The result is ignored because the end of the tokens
        // closes it just as well.
        CollectUntil(part, i + 2, TK_Newline, 0, tokens);
        CToken* value = nullptr;
        if (!CompileOneValue(part, code, variables, 0, equals, SE_NotOneValue, &value, errorCode, errorStart,
                             errorLength) ||
            !CheckAssignType(declaration, value, equals, errorCode, errorStart, errorLength))
            return false;
        // The `=` token becomes the assignment, with the declaration's index as operand 0 and the
        // value's as operand 1. The name on the left is disabled and does not enter the code.
        equals->m_kind = TK_Assign;
        equals->m_value = 0;
        equals->m_operands.RemoveAll();
        AddOperand(equals, index);
        AddOperand(equals, value->m_index);
        AppendToCode(code, equals);
        var->m_enabled = 0;
        // For `x = 1 + 2` with x at 0, the part has three tokens and i becomes 4, the last of
        // them. The line end is left for the main loop.
        i += 1 + static_cast<int>(part.size());
        return true;
    }
    // Reading a variable needs a type from an earlier assignment. This also refuses `DIM x = x`,
    // where the name is registered before its value is compiled.
    if (declaration->m_staticType == VT_Unknown)
        return CompileError(SE_VariableWithoutType, var, errorCode, errorStart, errorLength);
    var->m_staticType = declaration->m_staticType;
    var->m_staticDepth = declaration->m_staticDepth;
    AppendToCode(code, var);
    operands.push_back(var);
    expectOperand = false;
    return true;
}

bool CTazmoLanguage::CompileDim(TokenVector& tokens, int& i, CodeVector& code, OperandStack& operands,
                                VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    CToken* dim = tokens[i];
    // CompileAggregateDeclaration has already typed and registered the counter, so it just takes
    // its place in the code. It leaves no operand, and the bound may follow at once.
    if (dim->m_value == 1) { // an aggregate counter
        AppendToCode(code, dim);
        return true;
    }
    if (!operands.empty()) return CompileError(SE_DimPosition, dim, errorCode, errorStart, errorLength);
    const int count = static_cast<int>(tokens.size());
    if (i + 1 >= count) return CompileError(SE_MissingName, dim, errorCode, errorStart, errorLength);
    CToken* name = tokens[i + 1];
    if (name->m_kind != TK_Variable && name->m_kind != TK_Property && name->m_kind != TK_Method)
        return CompileError(SE_MissingName, name, errorCode, errorStart, errorLength);
    if (dim->m_sourceText.IsEmpty()) {
        dim->m_sourceText = name->m_sourceText;
        dim->m_sourceText.MakeUpper();
    }
    // Nested scopes share one map, so a name from an enclosing scope counts as declared and cannot
    // be shadowed.
    if (variables.count(dim->m_sourceText))
        return CompileError(SE_DeclaredTwice, name, errorCode, errorStart, errorLength);
    dim->m_staticType = VT_Unknown;
    dim->m_staticDepth = 0;
    AppendToCode(code, dim);
    DeclareVariable(variables, dim->m_sourceText, dim->m_index);
    name->m_enabled = 0;
    if (i + 2 < count && IsAssignOperator(tokens[i + 2])) {
        CToken* equals = tokens[i + 2];
        equals->m_kind = TK_Assign;
        equals->m_value = 0;
        TokenVector part;
        CollectUntil(part, i + 3, TK_Newline, 0, tokens);
        CToken* value = nullptr;
        if (!CompileOneValue(part, code, variables, 0, equals, SE_NotOneValue, &value, errorCode, errorStart,
                             errorLength))
            return false;
        // The declaration takes its type from the value; without one it stays VT_Unknown until
        // CheckAssignType meets the first assignment.
        dim->m_staticType = value->m_staticType;
        dim->m_staticDepth = value->m_staticDepth;
        equals->m_operands.RemoveAll();
        AddOperand(equals, dim->m_index);
        AddOperand(equals, value->m_index);
        AppendToCode(code, equals);
        i += 2 + static_cast<int>(part.size());
    } else {
        i += 1;
    }
    return true;
}

bool CTazmoLanguage::CompileReturn(TokenVector& tokens, int& i, CodeVector& code, OperandStack& operands,
                                   VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    CToken* ret = tokens[i];
    if (!operands.empty()) return CompileError(SE_OperatorExpected, ret, errorCode, errorStart, errorLength);
    TokenVector part;
    CollectUntil(part, i + 1, TK_Newline, 0, tokens);
    CToken* value = nullptr;
    // A bare RETURN fails here, because an empty part leaves no value. A returned survey object is
    // coerced first.
    if (!CompileOneValue(part, code, variables, 1, ret, SE_NotOneValue, &value, errorCode, errorStart, errorLength))
        return false;
    ret->m_operands.RemoveAll();
    AddOperand(ret, value->m_index);
    // The token keeps value 5, which CheckReturnTypes looks for; operand 0 names the returned
    // value.
    AppendToCode(code, ret);
    i += static_cast<int>(part.size());
    return true;
}

bool CTazmoLanguage::CompileElse(TokenVector& tokens, int& i, CodeVector& code, OperandStack& operands,
                                 VariableMap& variables, CToken*& enclosingBranch, CToken*& elseToken,
                                 std::vector<CToken*>& elseIfJumps, int* errorCode, int* errorStart,
                                 int* errorLength) {
    CToken* word = tokens[i];
    bool isElseIf = word->m_value == 4;
    if (!enclosingBranch || !operands.empty())
        return CompileError(SE_OperatorExpected, word, errorCode, errorStart, errorLength);
    // elseToken is set once an ELSE was seen, so neither another ELSE nor an ELSEIF may follow it.
    if (elseToken) return CompileError(SE_SecondElse, word, errorCode, errorStart, errorLength);
    if (!isElseIf) {
        // The word becomes a jump that carries the taken body past the rest of the IF. It will sit
        // at code.size(), so the false branch has to go one further: with 10 tokens placed, the
        // jump is token 10 and the target 11.
        AddOperand(enclosingBranch, static_cast<int>(code.size()) + 1);
        MakeControl(word, 3);
        AppendToCode(code, word);
        elseToken = word;
        return true;
    }
    TokenVector part;
    if (!CollectUntil(part, i + 1, TK_IfWord, 2, tokens))
        return CompileError(SE_IfSyntax, enclosingBranch, errorCode, errorStart, errorLength);
    CToken* then = tokens[i + 1 + static_cast<int>(part.size())];
    // The false target is the first token of this ELSEIF's condition, just behind the jump. It has
    // to be set before enclosingBranch moves on to the new THEN.
    AddOperand(enclosingBranch, static_cast<int>(code.size()) + 1);
    MakeControl(word, 3);
    AppendToCode(code, word);
    elseIfJumps.push_back(word);
    CToken* condition = nullptr;
    if (!CompileOneValue(part, code, variables, 1, then, SE_NotOneValue, &condition, errorCode, errorStart,
                         errorLength))
        return false;
    if (!IsStaticNumber(condition))
        return CompileError(SE_NumberExpected, condition, errorCode, errorStart, errorLength);
    // Operand 0 of a branch is its condition and operand 1 its false target, which a later ELSE,
    // ELSEIF or FillBranchTargets adds. The branch made by CompileIf keeps the same order.
    MakeControl(then, 4);
    AddOperand(then, condition->m_index);
    AppendToCode(code, then);
    enclosingBranch = then;
    i += 1 + static_cast<int>(part.size());
    return true;
}

// Runs at the end of an IF body and points the open ends one past the last token. With an ELSE,
// the latest branch already has its target and the ELSE jump lacks one; without it, the branch
// itself does.
void CTazmoLanguage::FillBranchTargets(CodeVector& code, CToken* enclosingBranch, CToken* elseToken,
                                       const std::vector<CToken*>& elseIfJumps) {
    int end = static_cast<int>(code.size());
    AddOperand(elseToken ? elseToken : enclosingBranch, end);
    for (CToken* jump : elseIfJumps) AddOperand(jump, end);
}

bool CTazmoLanguage::CompileIf(CodeVector& code, int& i, TokenVector& tokens, VariableMap& variables,
                               int* errorCode, int* errorStart, int* errorLength,
                               std::vector<CToken*>* breakJumps) {
    CToken* ifToken = tokens[i];
    if (m_nesting >= kMaxNesting) return CompileError(SE_UnclosedIf, ifToken, errorCode, errorStart, errorLength);
    NestingLevel level(m_nesting);
    TokenVector part;
    if (!CollectUntil(part, i + 1, TK_IfWord, 2, tokens))
        return CompileError(SE_IfSyntax, ifToken, errorCode, errorStart, errorLength);
    int thenIndex = i + 1 + static_cast<int>(part.size());
    CToken* condition = nullptr;
    if (!CompileOneValue(part, code, variables, 1, ifToken, SE_NotOneValue, &condition, errorCode, errorStart,
                         errorLength))
        return false;
    if (!IsStaticNumber(condition))
        return CompileError(SE_NumberExpected, condition, errorCode, errorStart, errorLength);
    MakeControl(ifToken, 4);
    AddOperand(ifToken, condition->m_index);
    AppendToCode(code, ifToken);
    part.clear();
    if (!CollectBracketed(part, TK_IfWord, tokens, thenIndex, 0, 1))
        return CompileError(SE_UnclosedIf, ifToken, errorCode, errorStart, errorLength);
    OperandStack inner;
    {
        VariableScope scope(*this, variables);
        // The IF token goes in as the enclosing branch, which lets the pass accept ELSE and fill
        // the targets at its end. breakJumps is handed on so that a BREAK in the body leaves the
        // surrounding loop.
        if (!Compile(part, code, inner, variables, 0, 0, errorCode, errorStart, errorLength, ifToken, breakJumps))
            return false;
    }
    // A body has no result, so a value left in it is an error. A mutating call at its end has been
    // popped by then.
    if (!inner.empty()) return CompileError(SE_OperatorExpected, inner.back(), errorCode, errorStart, errorLength);
    i = thenIndex + 1 + static_cast<int>(part.size());
    return true;
}

// Lays the loop out as start value, end value, assignment, test, body, NEXT and a jump back to the
// test. The end value stands before the test, so it is computed once and not on every round. With
// the Dim at 0 and `FOR x = 1 To 3` around an empty body, the values take places 1 and 2, the
// assignment 3, the test 4, NEXT 5 and the jump 6, and the exit is 7.
bool CTazmoLanguage::CompileFor(CodeVector& code, int& i, TokenVector& tokens, VariableMap& variables,
                                int* errorCode, int* errorStart, int* errorLength) {
    CToken* forToken = tokens[i];
    auto syntax = [&]() { return CompileError(SE_ForSyntax, forToken, errorCode, errorStart, errorLength); };
    if (m_nesting >= kMaxNesting) return syntax();
    NestingLevel level(m_nesting);
    const int count = static_cast<int>(tokens.size());
    int j = i + 1;
    if (j >= count) return syntax();
    CToken* var = tokens[j];
    // A declared name spelled like a member is the variable, as in expressions.
    if ((var->m_kind == TK_Property || var->m_kind == TK_Method) && FindVariable(variables, var->m_sourceText) >= 0)
        var->m_kind = TK_Variable;
    if (var->m_kind != TK_Variable) return syntax();
    int index = FindVariable(variables, var->m_sourceText);
    if (index < 0 || index >= static_cast<int>(code.size()))
        return CompileError(SE_UndeclaredVariable, forToken, errorCode, errorStart, errorLength);
    CToken* declaration = code[index];
    if (j + 2 >= count || !IsAssignOperator(tokens[j + 1])) return syntax();

    TokenVector part;
    if (!CollectUntil(part, j + 2, TK_LoopWord, 6, tokens) || part.empty()) return syntax();
    int toIndex = j + 2 + static_cast<int>(part.size());
    CToken* startValue = nullptr;
    if (!CompileOneValue(part, code, variables, 1, forToken, SE_NotOneValue, &startValue, errorCode, errorStart,
                         errorLength))
        return false;
    if (!IsStaticNumber(startValue))
        return CompileError(SE_NumberExpected, startValue, errorCode, errorStart, errorLength);

    part.clear();
    // The end value must be closed by a line end, so a loop written on one line is refused.
    if (!CollectUntil(part, toIndex + 1, TK_Newline, 0, tokens)) return syntax();
    int lineEnd = toIndex + 1 + static_cast<int>(part.size());
    CToken* endValue = nullptr;
    if (!CompileOneValue(part, code, variables, 1, forToken, SE_ForSyntax, &endValue, errorCode, errorStart,
                         errorLength))
        return false;
    if (!IsStaticNumber(endValue)) return CompileError(SE_NumberExpected, endValue, errorCode, errorStart, errorLength);

    part.clear();
    // Value 4 opens a nested FOR and 5 is the NEXT that closes one. The line end stands in for the
    // opening, as the FOR itself lies before it.
    if (!CollectBracketed(part, TK_LoopWord, tokens, lineEnd, 4, 5)) return syntax();
    int nextIndex = lineEnd + 1 + static_cast<int>(part.size());
    CToken* next = tokens[nextIndex];
    int last = nextIndex;
    if (nextIndex + 1 < count && tokens[nextIndex + 1]->m_kind != TK_Newline) {
        CToken* nextVar = tokens[nextIndex + 1];
        bool named = nextVar->m_kind == TK_Variable || nextVar->m_kind == TK_Property || nextVar->m_kind == TK_Method;
        if (!named || nextVar->m_sourceText.CompareNoCase(var->m_sourceText) != 0) return syntax();
        if (nextIndex + 2 < count && tokens[nextIndex + 2]->m_kind != TK_Newline) return syntax();
        nextVar->m_enabled = 0;
        last = nextIndex + 1;
    }

    CToken* assign = new CToken(*forToken);
    assign->m_kind = TK_Assign;
    assign->m_value = 0;
    AddOperand(assign, index);
    AddOperand(assign, startValue->m_index);
    AppendToCode(code, assign);
    // Gives a variable that has no type yet the type of the start value, so the body can read it,
    // and refuses one that already has another type.
    if (!CheckAssignType(declaration, startValue, forToken, errorCode, errorStart, errorLength)) return false;
    CToken* test = new CToken(*forToken);
    MakeControl(test, 1);
    AddOperand(test, index);
    AddOperand(test, endValue->m_index);
    AppendToCode(code, test);

    // Each loop collects its own jumps, so a BREAK leaves the innermost FOR.
    std::vector<CToken*> breaks;
    OperandStack inner;
    {
        VariableScope scope(*this, variables);
        if (!Compile(part, code, inner, variables, 0, 0, errorCode, errorStart, errorLength, nullptr, &breaks))
            return false;
    }

    MakeControl(next, 2);
    AddOperand(next, index);
    AppendToCode(code, next);
    CToken* back = new CToken(*next);
    MakeControl(back, 3);
    AddOperand(back, test->m_index);
    AppendToCode(code, back);
    // One past the jump back. The test gets it as its third operand, after the variable and the
    // end value, and each BREAK as its first.
    int exit = static_cast<int>(code.size());
    AddOperand(test, exit);
    for (CToken* jump : breaks) AddOperand(jump, exit);
    i = last;
    return true;
}

// Rewrites the tokens of an aggregate before its parentheses are compiled: the quoted counter name
// becomes a Dim in place. The position i is not moved, so the main loop then meets the parenthesis
// as usual.
bool CTazmoLanguage::CompileAggregateDeclaration(int& i, TokenVector& tokens, int codeSize, VariableMap& variables,
                                                 int* errorCode, int* errorStart, int* errorLength) {
    CToken* aggregate = tokens[i];
    int k = i + 1;
    if (!SkipNewlinesTo(tokens, &k, TK_Paren) || tokens[k]->m_value != 0)
        return CompileError(SE_MissingName, aggregate, errorCode, errorStart, errorLength);
    ++k;
    if (!SkipNewlinesTo(tokens, &k, TK_String))
        return CompileError(SE_MissingName, aggregate, errorCode, errorStart, errorLength);
    CToken* counter = tokens[k];
    if (!IsCounterName(counter->m_sourceText))
        return CompileError(SE_InvalidName, counter, errorCode, errorStart, errorLength);
    CString name(counter->m_sourceText);
    name.MakeUpper();
    if (variables.count(name)) return CompileError(SE_DeclaredTwice, counter, errorCode, errorStart, errorLength);
    ++k;
    if (!SkipNewlinesTo(tokens, &k, TK_Comma))
        return CompileError(SE_BadArguments, counter, errorCode, errorStart, errorLength);
    counter->m_kind = TK_Dim;
    counter->m_value = 1;
    counter->m_staticType = VT_Number;
    counter->m_staticDepth = 0;
    counter->m_sourceText = name;
    // The comma after the counter has no value before it, because a Dim leaves none, and Compile
    // would refuse it.
    tokens[k]->m_enabled = 0;
    // ReduceAggregate finds the counter again through this name. It is registered before the scope
    // of the parentheses opens, so it is still in the map after that scope has closed.
    aggregate->m_sourceText = name;
    // The Dim takes this index: it is the first token of the parenthesised part.
    DeclareVariable(variables, name, codeSize);
    return true;
}

// Builds a loop around an expression that is already compiled, by inserting an init and a test
// between the bound and it. With the counter at 0, the bound at 1 and the expression at 2, the
// init becomes 2, the test 3, the expression 4 and the aggregate 5, and the test's exit is 6.
bool CTazmoLanguage::ReduceAggregate(CToken*& pendingCall, CodeVector& code, OperandStack& operands,
                                     VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    CToken* aggregate = pendingCall;
    int id = DoubleToInt32(aggregate->m_value);
    if (operands.size() < 3 || operands.back()->m_index < 0)
        return CompileError(SE_BadArguments, aggregate, errorCode, errorStart, errorLength);
    CToken* expression = operands.back();
    operands.pop_back();
    int type = expression->m_staticType, depth = expression->m_staticDepth;
    bool fits;
    // Id 0 takes single values other than dates, or number lists; id 1 takes numbers or number
    // lists; the others take single numbers.
    if (id == 0) fits = (depth == 0 && type != VT_Date) || (depth == 1 && type == VT_Number);
    else if (id == 1) fits = type == VT_Number && (depth == 0 || depth == 1);
    else fits = type == VT_Number && depth == 0;
    if (!fits)
        return CompileError(id <= 1 ? SE_BadAddOperands : SE_BadComparisonOperands, aggregate, errorCode, errorStart,
                            errorLength);
    CToken* separator = operands.back();
    operands.pop_back();
    if (!IsCommaMarker(separator)) return CompileError(SE_BadArguments, separator, errorCode, errorStart, errorLength);
    CToken* bound = operands.back();
    operands.pop_back();
    if (bound->m_index < 0 || !IsStaticNumber(bound))
        return CompileError(SE_NumberExpected, separator, errorCode, errorStart, errorLength);
    auto counter = variables.find(aggregate->m_sourceText);
    // The counter has to lie before the bound, since the insertions below renumber what follows
    // the bound and the map would keep the old index.
    if (counter == variables.end() || counter->second < 0 || counter->second >= bound->m_index)
        return CompileError(SE_BadArguments, aggregate, errorCode, errorStart, errorLength);
    int declaration = counter->second;

    int position = bound->m_index + 1;
    CToken* init = MakeToken(aggregate, TK_AggregateInit, 1);
    AddOperand(init, declaration);
    InsertIntoCode(code, init, position);
    CToken* test = MakeToken(aggregate, TK_Control, 0);
    AddOperand(test, declaration);
    AddOperand(test, bound->m_index);
    InsertIntoCode(code, test, position + 1);

    aggregate->m_staticType = type;
    // Id 1 yields a list even from single numbers; the others keep the depth of the expression.
    aggregate->m_staticDepth = static_cast<short>(id == 1 ? 1 : depth);
    aggregate->m_operands.RemoveAll();
    // Read after both insertions, which have moved the expression up by two.
    AddOperand(aggregate, expression->m_index);
    AddOperand(aggregate, test->m_index);
    operands.push_back(aggregate);
    AppendToCode(code, aggregate);
    // The index of the aggregate and the end of its code are known only after it is placed.
    AddOperand(init, aggregate->m_index);
    AddOperand(test, static_cast<int>(code.size()));
    return true;
}

// Makes the RETURNs agree in type and depth with the script's final value or, without one, with
// the first RETURN. In that second case `RETURN "a"` fails after `RETURN 5`.
bool CTazmoLanguage::CheckReturnTypes(CodeVector& code, OperandStack& operands, int* errorCode, int* errorStart,
                                      int* errorLength) {
    const CToken* reference = operands.empty() ? nullptr : operands.back();
    // The count is taken before the loop, so a holder appended inside it is not visited.
    const size_t count = code.size();
    for (size_t k = 0; k < count; ++k) {
        CToken* ret = code[k];
        if (ret->m_kind != TK_Control || ret->m_value != 5 || ret->m_operands.IsEmpty()) continue;
        int at = OperandAt(ret, 0);
        if (at < 0 || at >= static_cast<int>(count)) continue;
        const CToken* value = code[at];
        if (!reference) {
            // The holder of the returned value becomes the script's last token.
            CToken* holder = new CToken(*ret);
            MakeControl(holder, 6);
            holder->m_staticType = value->m_staticType;
            holder->m_staticDepth = value->m_staticDepth;
            AppendToCode(code, holder);
            operands.push_back(holder);
            reference = holder;
            continue;
        }
        if (value->m_staticType != reference->m_staticType || value->m_staticDepth != reference->m_staticDepth)
            return CompileError(SE_ReturnType, ret, errorCode, errorStart, errorLength);
    }
    return true;
}
