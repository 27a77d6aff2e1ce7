// CTazmoLanguage: the TazmoScript interpreter object. It owns no script; the
// token vector, the code and the variables belong to the caller. Derived
// layers extend it through the 34 virtual operations, kept in slot order.
// A host calls the public pipeline; a derived language also reaches the
// protected code builders and call checks; each stage keeps its own helpers.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "language/CToken.h"
#include "platform/Types.h"

class RunMeter;

using TokenVector = std::vector<CToken*>;
using CodeVector = std::vector<CToken*>;
using OperandStack = std::deque<CToken*>;
using VariableMap = std::map<CString, int>;
using KeywordTable = std::map<CString, CKeyword, CStringNoCaseLess>;

class CTazmoLanguage {
public:
    CTazmoLanguage();
    virtual ~CTazmoLanguage(); // slot 0

    // --- Virtual operations, in slot order -------------------------------
    // 1
    virtual bool ReduceMethodCall(CToken*& pendingCall, CodeVector& code, OperandStack& operands,
                                  VariableMap& variables, int* errorCode, int* errorStart, int* errorLength);
    // 2: Property and DatePart members
    virtual bool CheckReceiverType(CToken* receiver, CToken* member, int* errorCode);
    // 3: Method members
    virtual bool CheckMutableReceiver(CToken* receiver, CToken* member, int* errorCode);
    // 4: the default member of a survey object; the core returns the operand
    virtual CToken* CoerceOperand(CToken* operand, CodeVector& code, int* errorCode);
    // 5: the pending call is a Statement token
    virtual bool ReduceWrite(CToken*& pendingCall, CodeVector& code, OperandStack& operands, VariableMap& variables,
                             int* errorCode, int* errorStart, int* errorLength);
    // 6
    virtual void ResolveQuestionToken(CToken* token);
    // 7
    virtual bool HasCurrentKel();
    // 8
    virtual bool ParseSetLiteral(const CString& inside, int* kind, double* value, std::vector<int>* items,
                                 CString* text, BYTE* noErrorYet, int* errorCode, BYTE echoMode, CString* echoOut);
    // 9, 10, 11: ??name??, $$name$$, %%name%%
    virtual bool ResolveValueRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                                 BYTE* noErrorYet, int* errorCode, CString* echo) = 0;
    virtual bool ResolveFactorRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                                  BYTE* noErrorYet, int* errorCode, CString* echo) = 0;
    virtual bool ResolveCodesRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                                 BYTE* noErrorYet, int* errorCode, CString* echo) = 0;
    // 12: the derived layer's keyword table
    virtual bool LookupName(const CString& name, CKeyword** keyword) = 0;
    // 13: ^name^ (caretForm 1) or a bare name (0)
    virtual bool ResolveCaretName(const CString& name, BYTE echoMode, BYTE caretForm, int* refIndex, BYTE* flag,
                                  CString* echo);
    // 14: the depth first, then the type
    virtual void StaticTypeOfRef(CToken* token, int* depth, int* type) = 0;
    // 15
    virtual void EvaluateValueRef(CToken* token) = 0;
    // 16, 17, 18
    virtual bool EvaluateInterviewNumber(CToken* token);
    virtual bool EvaluateInterviewText(CToken* token);
    virtual bool EvaluateInterviewDate(CToken* token);
    // 19
    virtual bool EvaluateFunction(CToken* token, CodeVector& code);
    // 20, 21, 22, 23
    virtual void EvaluateReserved6(CToken* token);
    virtual void EvaluateReserved21(CToken* token);
    virtual void EvaluateFactorRef(CToken* token);
    virtual void EvaluateCodesRef(CToken* token);
    // 24
    virtual bool EvaluateQuestionObject(CToken* token);
    // 25, 26
    virtual bool EvaluateProperty(CToken* token, CodeVector& code, int* runError);
    virtual bool EvaluateMethod(CToken* token, CodeVector& code, int* runError);
    // 27
    virtual bool EvaluateWrite(CToken* token, CodeVector& code);
    // 28
    virtual CString ValueToString(CToken* value);
    // 29
    virtual void AssignValue(CToken* target, CToken* source);
    // 30
    virtual LCID GetLocaleId();
    // 31, 32
    virtual int GetRandomSeed();
    virtual int GetRandomSeedOffset();
    // 33
    virtual bool Execute(CodeVector* code, CToken** result, int* runError, void* context);

    // --- Pipeline ---------------------------------------------------------
    bool Tokenize(const CString& text, TokenVector* tokens, int* errorCode, int* errorStart, int* errorLength,
                  BYTE echoMode, BYTE lettersOnly, CString* echo);
    bool ConvertScriptText(CString* text);
    bool Compile(TokenVector& tokens, CodeVector& code, OperandStack& operands, VariableMap& variables,
                 BYTE coerceResult, BYTE equalsCompares, int* errorCode, int* errorStart, int* errorLength,
                 CToken* enclosingBranch, std::vector<CToken*>* breakJumps);
    bool CheckReturnTypes(CodeVector& code, OperandStack& operands, int* errorCode, int* errorStart,
                          int* errorLength);
    // Tokenize (with the letters-only retry), Compile, CheckReturnTypes and the
    // freeing of unused lexer tokens: the steps every driver runs. Tokens already in
    // code are freed first. On success the code owns its tokens; on refusal every
    // token is freed once, code is empty and the error code is never 0. With
    // operandCount, a success reports how many values the operand stack holds
    // at the end (1 when the script is, or ends with, one value).
    bool CompileScript(const CString& text, CodeVector* code, int* errorCode, int* errorStart, int* errorLength,
                       BYTE echoMode = 0, size_t* operandCount = nullptr);

    static void BuildKeywordTable();
    static void FreeKeywordTable();
    static const KeywordTable* GetKeywordTable();

    // --- Value cells -------------------------------------------------------
    // Public because the core's evaluators outside the class (keyword handlers and the
    // helpers of the method, function and array evaluators) fill tokens through them;
    // a derived language's evaluators use them as well.
    // Operand k of a token, or null when it is absent or outside the code.
    static CToken* GetOperand(const CodeVector& code, const CToken* token, int k);
    // Scalar results written into a token in place.
    static void SetNone(CToken* token);
    static void SetNumber(CToken* token, double number);

    // Steps one Execute may take before it stops with SE_StepLimitReached (0: no
    // bound): each token run, and each 64 elements or text units a built-in walks;
    // for hosts that run untrusted scripts under a deadline.
    int64_t m_stepLimit = 0;
    // Bytes of text and array data one Execute may hold before it stops with
    // SE_MemoryBudgetExceeded (0: no bound).
    int64_t m_memoryLimit = int64_t{1} << 30;

protected:
    // --- For derived languages: building code and the checks their slots extend ---
    static void AppendToCode(CodeVector& code, CToken* token);
    // Renumbers the tokens after position and every operand that points at or past it.
    static void InsertIntoCode(CodeVector& code, CToken* token, int position);
    bool ReduceFunctionCall(CToken*& pendingCall, OperandStack& operands, CodeVector& code, VariableMap& variables,
                            int* errorCode, int* errorStart, int* errorLength);
    bool CheckArguments(const CString& signature, int resultMask, CToken* method, OperandStack& operands,
                        int* errorCode, int* errorStart, int* errorLength);
    static int ArgumentCodeToMask(char16_t code);
    static void SetStaticTypeFromMask(int mask, CToken* token);
    static bool GetVariableIndex(const CToken* token, int* index);
    // The tokens after start up to its closer (levels counted on the enabled tokens of
    // kind), and the tokens from start up to a token of kind and value or a line end.
    static bool CollectBracketed(TokenVector& out, int kind, TokenVector& tokens, int start, int openValue,
                                 int closeValue);
    static bool CollectUntil(TokenVector& out, int start, int kind, int value, TokenVector& tokens);

    // A mutating method's result into the variable its receiver was read from,
    // only when the result has the variable's type and depth.
    void StoreMethodResult(CToken* method, CodeVector& code);
    // The list of a string or date set literal, read at run time.
    void EvaluateStringList(CToken* token);
    void EvaluateDateList(CToken* token);

    void* m_runContext = nullptr; // the context of the last Execute; not owned

private:
    // The array evaluator writes a mutating method's result back through StoreMethodResult.
    friend bool EvaluateArrayMethod(CTazmoLanguage* language, CToken* method, CodeVector& code, int* runError,
                                    bool* handled);
    class Compiler; // the state of one Compile call (language/Compiler.h)

    // Tokenize, and when that fails Tokenize again with letters-only names: the second
    // pass decides, with the error triple reset before it.
    bool TokenizeWithRetry(const CString& text, TokenVector* tokens, int* errorCode, int* errorStart,
                           int* errorLength, BYTE echoMode, CString* echo);
    // The pending aggregate's call, from ReduceFunctionCall.
    bool ReduceAggregate(CToken*& pendingCall, CodeVector& code, OperandStack& operands, VariableMap& variables,
                         int* errorCode, int* errorStart, int* errorLength);

    // --- Execution helpers --------------------------------------------------
    void EvaluateIndex(CToken* token, CodeVector& code);
    void EvaluateArithmetic(CToken* token, CodeVector& code);
    void EvaluateComparison(CToken* token, CodeVector& code);
    void InitAggregate(CToken* token, CodeVector& code);
    void EvaluateControl(CToken* token, CodeVector& code, int* position);
    void EvaluateAggregate(CToken* token, CodeVector& code, int* position);
    // Execute's loop over the code, under the meter of the run.
    bool Run(CodeVector& code, CToken** result, int* runError, RunMeter& meter);
};

// True when the name holds none of the identifier separators.
bool IsPlainName(const CString& name);
// The list readers of set literals, used at lexing and at run time.
bool ParseStringList(const CString& text, CStringArray* out);
bool ParseDateList(const CString& text, std::vector<double>* out);
// Reads the string literal whose opening quote is at quote (a backslash before a
// quote escapes it); close gets the closing quote. False when it is not closed.
bool ReadStringLiteral(const CString& text, int quote, CString* value, int* close);
// The inside of a date literal, read day before month.
bool ParseDateLiteral(const CString& inside, double* date);
