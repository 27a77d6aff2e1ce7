// CMasqueLanguage: the TazmoScript interpreter bound to a survey. Scripts name
// questions by shortcut (typed form) or ID (stored form), read their answers,
// factors and codes, and the interview's own values, through the slots below.
// It lives on its caller's stack for one compilation or one evaluation and
// owns only its Write buffer.
#pragma once

#include <vector>

#include "language/CTazmoLanguage.h"
#include "language/RunMeter.h"
#include "platform/CObArray.h"
#include "platform/CString.h"

class CElement;
class CKelControl;
class CMasqueLanguageContext;
class CMasqueSaisie;
class CObject;
class CQuestion;
class CQuestionnaire;

class CMasqueLanguage : public CTazmoLanguage {
public:
    // Interview form: at a record of the interview (position), with a second
    // position that only seeds (the routing's ID in routing tests), the
    // evaluation's context and the screen element of the script (each may be
    // null). Reseeds the C runtime generator from the interview number and
    // both positions.
    CMasqueLanguage(CMasqueSaisie* saisie, int position, int secondPosition, CMasqueLanguageContext* context,
                    CElement* element);
    // Survey-only form, to compile scripts of the question with the ID (none
    // when no question has it); never to run them.
    CMasqueLanguage(CQuestionnaire* questionnaire, int questionID);
    CMasqueLanguage(const CMasqueLanguage&) = delete;
    CMasqueLanguage& operator=(const CMasqueLanguage&) = delete;
    ~CMasqueLanguage() override; // 0

    // --- Slots, in slot order ----------------------------------------------
    // 1: the question methods EntryCodetoIndex, IndexToEntryCode,
    // IndexToEntryCodeStr and Iteration take their arguments (core first).
    bool ReduceMethodCall(CToken*& pendingCall, CodeVector& code, OperandStack& operands, VariableMap& variables,
                          int* errorCode, int* errorStart, int* errorLength) override;
    // 2: the members of questions, responses and KEL properties that the
    // survey table leaves unbound (core first).
    bool CheckReceiverType(CToken* receiver, CToken* member, int* errorCode) override;
    // 3: the question methods above get their receiver (core first).
    bool CheckMutableReceiver(CToken* receiver, CToken* member, int* errorCode) override;
    // 4: a question stands for its Value, a response for its Index, the
    // browser for its Name; other operands stand for themselves.
    CToken* CoerceOperand(CToken* operand, CodeVector& code, int* errorCode) override;
    // 5: Write and WriteEncoded take exactly one argument (132 at the statement).
    bool ReduceWrite(CToken*& pendingCall, CodeVector& code, OperandStack& operands, VariableMap& variables,
                     int* errorCode, int* errorStart, int* errorLength) override;
    // 6: CURRENTQUESTION, and the outside-its-loop flag of question names.
    void ResolveQuestionToken(CToken* token) override;
    // 7
    bool HasCurrentKel() override;
    // 9, 10, 11: echo mode 1 reads shortcuts and echoes IDs, any other reads
    // IDs and echoes shortcuts. Each returns true: a reference that names no
    // question (or may not be used) becomes an inert token and records its
    // code while no error is recorded, so a conversion reads the whole text.
    bool ResolveValueRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                         BYTE* noErrorYet, int* errorCode, CString* echo) override;
    bool ResolveFactorRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                          BYTE* noErrorYet, int* errorCode, CString* echo) override;
    bool ResolveCodesRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                         BYTE* noErrorYet, int* errorCode, CString* echo) override;
    // 12: the survey keyword table, names compared without case.
    bool LookupName(const CString& name, CKeyword** keyword) override;
    // 13: echo modes 0 and 1 only; a bare name in the stored form is never a question.
    bool ResolveCaretName(const CString& name, BYTE echoMode, BYTE caretForm, int* refIndex, BYTE* flag,
                          CString* echo) override;
    // 14: depth and type of the question's value, one level per enclosing loop.
    void StaticTypeOfRef(CToken* token, int* depth, int* type) override;
    // 15: the answer value, through the context's cache when there is one.
    void EvaluateValueRef(CToken* token) override;
    // 16, 17, 18
    bool EvaluateInterviewNumber(CToken* token) override;
    bool EvaluateInterviewText(CToken* token) override;
    bool EvaluateInterviewDate(CToken* token) override;
    // 19: CDate and IsDate in the interview's locale, then the core's
    // functions, then the survey functions; true for every function token.
    bool EvaluateFunction(CToken* token, CodeVector& code) override;
    // 22: the factor of the chosen response; 23: the answer as entry codes.
    void EvaluateFactorRef(CToken* token) override;
    void EvaluateCodesRef(CToken* token) override;
    // 24: the question as an object whose number is its record in the current
    // loop context (-1 when none).
    bool EvaluateQuestionObject(CToken* token) override;
    // 25, 26: the core's members first, then the survey members without a
    // handler: of questions, responses and KEL properties (run error 152 when
    // a question without options is asked for its responses).
    bool EvaluateProperty(CToken* token, CodeVector& code, int* runError) override;
    bool EvaluateMethod(CToken* token, CodeVector& code, int* runError) override;
    // 27: Write appends the text of its argument (slot 28) to the Write
    // buffer, WriteEncoded its HTML encoding; the buffer counts in the run's
    // memory budget.
    bool EvaluateWrite(CToken* token, CodeVector& code) override;
    // 28: questions, responses and arrays of responses as their JSON
    // description (JsonDescription.h); other values as the core writes them.
    CString ValueToString(CToken* value) override;
    // 29: Question values are not copied; Response values get cloned objects.
    void AssignValue(CToken* target, CToken* source) override;
    // 30: the interview's LCID, else the survey's current language.
    LCID GetLocaleId() override;
    // 31: the interview number (0 without an interview); 32: both positions added.
    int GetRandomSeed() override;
    int GetRandomSeedOffset() override;
    // 33: empties the Write buffer, then runs the code.
    bool Execute(CodeVector* code, CToken** result, int* runError, void* context) override;
    // The nesting depth the running script was given as its run context (0 when none).
    int NestingDepth() const;

    // The core's pipeline stays in reach beside the typed-form compiler below.
    using CTazmoLanguage::CompileScript;
    // Compiles a typed-form script (questions by shortcut: templates, inline
    // expressions) with the language; with singleExpression the script must
    // be one value. Defined with the other compilers (RoutingScripts).
    static bool CompileScript(CMasqueLanguage& language, const CString& script, CodeVector* code,
                              bool singleExpression, int* errorCode, int* errorStart, int* errorLength);

    // The run context of a script that a text pass runs at the depth, which
    // NestingDepth reads back.
    static void* TextDepthContext(int depth);

    // The question at the index, or null outside the survey's questions (or without one).
    static CQuestion* QuestionIn(const CQuestionnaire* questionnaire, int index);

    // --- Question references ------------------------------------------------
    // The question lies in a loop that does not also enclose the current question.
    bool IsOutsideItsLoop(int questionIndex) const;

    // --- Answer values --------------------------------------------------------
    // The answer value of the token's question, without the cache.
    static void ComputeQuestionValue(CMasqueLanguage* language, CToken* token);
    // Each code becomes its position among the question's codes plus 1 (0 when
    // absent); codes of a question that has no code list are removed.
    static void MapCodesToIndexes(CMasqueLanguage* language, const CQuestionnaire& questionnaire, int questionIndex,
                                  std::vector<int>& codes);
    // The 0-based position of a code among the question's codes: its option
    // IDs for closed questions and loops of types 1 to 3 (-1 when absent;
    // closed questions look codes of -3 and below up as -3), code - 1 for
    // counter loops, -1 for other loops; false for any other question.
    static bool FindModalityIndexDirect(const CQuestionnaire& questionnaire, int questionIndex, int code,
                                        int* position);
    // MaxQuotaToDo: "shortcut:code;...;Q" ranks Q's responses by the numbers
    // the quota-to-do lines give them; the response of the rank-th largest
    // number (rank from 1), or 1 when there is none.
    int ParseShortcutCodeList(const CString& argument, int rank);
    // One of the quotas of the interview's quota text holds.
    static bool IsQuotaReached(CMasqueLanguage* language, const CMasqueSaisie& saisie);

    // --- Members of questions and responses -------------------------------------
    // The response objects of a closed question at the record (-1: none),
    // appended to out, which the caller then owns: in the given order without
    // a record, else in display order with their order, hidden, selected and
    // rank; availableOnly keeps the objects not hidden. False for a question
    // that is not closed.
    bool BuildResponseObjects(int questionIndex, int record, CObArray& out, bool availableOnly);
    // The record of a question value: its number when it lies in the tree, else -1.
    int RecordOfValue(const CToken& value) const;

    // A new copy of a response object with its owner question; null for
    // anything else.
    static CObject* CloneModality(const CObject* source);

    // The survey keyword table: built once by the first object of the survey
    // layer that needs it, without a lock (the system runs on one thread),
    // freed at module exit before the core table.
    static void BuildKeywordTable();
    static void FreeKeywordTable();
    static const KeywordTable* GetSurveyKeywordTable();
    // Attaches a deep copy of the alternative at the end of the definition's chain.
    static void AppendAlternative(CKeyword& first, const CKeyword& alternative);

    // --- Fields -------------------------------------------------------------------
    CQuestionnaire* m_pQuestionnaire = nullptr; // not owned
    CMasqueSaisie* m_pSaisie = nullptr;         // null in the survey-only form
    CMasqueLanguageContext* m_pContext = nullptr;
    CElement* m_pElement = nullptr;
    CKelControl* m_pKelControl = nullptr; // the element's package; not owned
    int m_position = 0;                   // the record the script runs at
    int m_secondPosition = 0;             // a seed term only
    int m_currentQuestion = -1;           // question index of CURRENTQUESTION
    CString m_writeBuffer;                // what Write and WriteEncoded collect in one run
    MemoryCharge m_writeCharge;           // the buffer's bytes in the run's budget

private:
    // The members without a handler, by receiver: of a question value (the
    // question and its record), of a response or an array of responses.
    bool EvaluateQuestionMember(CToken* token, const CToken& receiver, int* runError);
    void EvaluateResponseMember(CToken* token, const CToken& receiver);
    bool EvaluateQuestionMethod(CToken* token, CodeVector& code);
    // The position of a code, through the context's memo when there is one.
    bool FindModalityIndex(int questionIndex, int code, int* position);
    // Records in states 4 and 5 before the position, of those in states 0, 4 and 5.
    double PercentDone() const;
};
