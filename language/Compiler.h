// Compiler: the state of one Compile call, shared by the expression side (Compiler.cpp)
// and the statement side (CompilerStatements.cpp). Every part of a script (a bracketed
// part, a value, a block body) is compiled by a pass over a range of the one token
// vector: nothing is copied, and a fault anywhere goes out through Fail.
#pragma once

#include <vector>

#include "language/CTazmoLanguage.h"
#include "language/CompileHelpers.h"

class CTazmoLanguage::Compiler {
public:
    Compiler(CTazmoLanguage& language, const TokenVector& tokens, CodeVector& code, VariableMap& variables,
             int* errorCode, int* errorStart, int* errorLength);
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    // Compile over every token, with Compile's parameters.
    bool Run(OperandStack& operands, BYTE coerceResult, BYTE equalsCompares, CToken* enclosingBranch,
             std::vector<CToken*>* breakJumps);

    // The closer of the opener (or the level-1 context) at from: the first enabled token of
    // kind before end that brings the level, counted on enabled tokens of kind, to 0; -1 when
    // none does.
    static int ScanCloser(const TokenVector& tokens, int from, int end, int kind, int openValue, int closeValue);
    // The first token from start on, before end, that is of kind and value (*found true) or
    // a line end (*found false); end when neither comes.
    static int ScanUntil(const TokenVector& tokens, int start, int end, int kind, int value, bool* found);

private:
    // The four pending-operator slots, tightest first.
    enum Slot { SlotMultiplicative, SlotAdditive, SlotComparison, SlotLogical, SlotCount };

    // One pass over the tokens [first, end): its operand stack, its pending operators and
    // call, and the branch state of an IF body.
    struct Pass {
        Pass(int first, int end, OperandStack& operands, BYTE coerceResult, BYTE equalsCompares,
             CToken* enclosingBranch, std::vector<CToken*>* breakJumps)
            : first(first), end(end), lastContent(end - 1), operands(operands), coerceResult(coerceResult),
              equalsCompares(equalsCompares), enclosingBranch(enclosingBranch), branch(enclosingBranch),
              breakJumps(breakJumps) {}
        // The split '-' of a negative literal exists only in the code: a failed pass
        // that did not place it frees it.
        ~Pass() {
            if (splitMinus && splitMinus->m_index < 0) delete splitMinus;
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        const int first;
        const int end;
        int lastContent; // moves back only, so runs of line ends stay linear
        OperandStack& operands;
        const BYTE coerceResult;
        const BYTE equalsCompares;
        CToken* const enclosingBranch;
        CToken* branch; // moves to the THEN of each ELSEIF
        CToken* elseToken = nullptr;
        std::vector<CToken*> elseIfJumps;
        std::vector<CToken*>* const breakJumps;
        CToken* slots[SlotCount] = {};
        CToken* pendingCall = nullptr;
        bool expectOperand = true;
        CToken* splitMinus = nullptr;
    };

    // Nested parts share the caller's variables map: a scope takes the names declared
    // within it out again when it ends, whatever the outcome.
    class VariableScope {
    public:
        explicit VariableScope(Compiler& compiler);
        ~VariableScope();
        VariableScope(const VariableScope&) = delete;
        VariableScope& operator=(const VariableScope&) = delete;

    private:
        Compiler& m_compiler;
        size_t m_mark;
    };

    // One level of a nesting counter while it is open.
    class Level {
    public:
        explicit Level(int& depth) : m_depth(depth) { ++m_depth; }
        ~Level() { --m_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        int& m_depth;
    };

    bool Fail(int code, const CToken* at) { return m_error.Fail(code, at); }

    // --- Passes (Compiler.cpp) -------------------------------------------
    bool CompilePart(int first, int end, OperandStack& operands, BYTE coerceResult, BYTE equalsCompares,
                     CToken* enclosingBranch, std::vector<CToken*>* breakJumps);
    bool CompilePass(Pass& p);
    void EndOfLine(Pass& p, int i);
    // A token where an operand is expected, and where an operator is expected. Either may
    // move i past what it consumed, or ask for the same token again.
    bool OperandStep(Pass& p, int& i, bool& again);
    bool OperatorStep(Pass& p, int& i, bool& again);
    bool EndPass(Pass& p);

    bool CompileParenthesised(Pass& p, int& i);
    bool CompileLiteral(Pass& p, CToken* t);
    bool CompileLoopWord(Pass& p, int& i);
    bool CompileIfWord(Pass& p, int& i);
    bool BindMember(Pass& p, CToken* member);
    bool CompileIndex(Pass& p, int& i);
    bool SplitNegativeLiteral(Pass& p, CToken* literal);

    // --- Reductions (Compiler.cpp) ----------------------------------------
    bool ReduceSlots(Pass& p, int last);
    bool ReduceArithmetic(CToken*& pending, OperandStack& operands);
    bool ReduceComparison(CToken*& pending, OperandStack& operands);
    bool ReduceLogical(CToken*& pending, OperandStack& operands);
    bool ReduceIndex(CToken* bracket, OperandStack& operands);
    bool ReduceCall(CToken*& pendingCall, OperandStack& operands);
    bool PopTwo(const CToken* op, OperandStack& operands, CToken** left, CToken** right);
    bool CoerceForOperator(CToken** operand);
    bool PlaceBinary(CToken* op, bool coerce, OperandStack& operands, CToken** left, CToken** right);

    // --- Statements (CompilerStatements.cpp) ------------------------------
    // Compiles [first, end) as a part that must leave one value (notOneCode at `at` when not).
    bool CompileOneValue(int first, int end, BYTE coerceResult, const CToken* at, int notOneCode, CToken** value);
    bool CompileVariable(Pass& p, int& i);
    bool CompileDim(Pass& p, int& i);
    bool CompileReturn(Pass& p, int& i);
    bool CompileElse(Pass& p, int& i);
    bool CompileIf(Pass& p, int& i);
    bool CompileFor(Pass& p, int& i);
    bool CompileAggregateDeclaration(Pass& p, int& i);
    bool CheckAssignType(CToken* declaration, CToken* value, CToken* at);
    void FillBranchTargets(Pass& p);
    // Adds a new name, noted for removal when an open scope ends.
    void DeclareVariable(const CString& name, int index);
    // The declaration index of a name as written (any case), or -1.
    int FindVariable(const CString& name) const;

    // --- Finders over the tokens ---------------------------------------------
    // A family of parts: a part begins after a start token and ends at the first closer
    // that brings the level, counted on the enabled words of one kind from there, below
    // its own.
    struct PartFamily {
        int startKind;
        int startValue;
        int kind;
        int openValue;
        int closeValue;
    };
    static const PartFamily kParenParts;   // after '(' up to its ')'
    static const PartFamily kBracketParts; // after '[' up to its ']'
    static const PartFamily kIfBodies;     // after THEN up to its ENDIF
    static const PartFamily kForBodies;    // after the FOR line's end up to its NEXT
    // What the finders learnt about a token; kUnscanned until a scan passes it.
    struct Reach {
        int closer;  // the closer of the part the token starts, or -1 when none comes
        int lineEnd; // the line end of the token's line, or the token count
    };
    static constexpr int kUnscanned = -2;
    // The closer of the part of the family that begins after from, when it comes before
    // end; else -1. One scan notes the closer of every part of the family that begins
    // on its way, so nested parts cost one scan in all.
    int FindCloser(int from, int end, const PartFamily& family);
    void ScanParts(int from, const PartFamily& family);
    // The line end of start's line, or the token count, noted for every token passed.
    int LineEnd(int start);
    // ScanUntil over the pass's range; a line end is found through LineEnd.
    int FindUntil(int start, int end, int kind, int value, bool* found);
    // The first token at *index or after it that is not a line end: true when it is of kind.
    bool SkipNewlinesTo(int* index, int end, int kind) const;
    static bool IsAssignOperator(const CToken* token);

    CTazmoLanguage& m_language;
    const TokenVector& m_tokens;
    CodeVector& m_code;
    VariableMap& m_variables;
    const compile_helpers::ErrorPlace m_error;
    // The finders rely on this: the tokens ahead of the pass are never edited in a way
    // that moves a part's start or closer (no bracket, block word or line end changes).
    std::vector<Reach> m_reach; // one per token
    struct Waiting {
        int at;
        int level;
    };
    std::vector<Waiting> m_waiting; // ScanParts' open parts, kept for its next call

    int m_nesting = 0;      // open brackets, IF and FOR blocks, bounded by script_limits::kMaxNesting
    int m_valueNesting = 0; // open right-hand sides, conditions and RETURN values
    std::vector<CString> m_scopedNames; // declared inside open scopes, innermost last
    int m_openScopes = 0;
};
