// Value types, type masks, token kinds, argument codes and error codes of TazmoScript.
#pragma once

#include <cstdint>
#include <vector>

class CTazmoLanguage;
class CToken;

// Values of CToken::m_type and m_staticType. Arrays are marked by depth, not type.
enum ValueType : int {
    VT_Number = 0,
    VT_String = 1,
    VT_Date = 2, // OLE date in m_number
    VT_Question = 3,
    VT_Response = 4,
    VT_Browser = 5,
    VT_Kel = 6,
    VT_KelContent = 7,
    VT_KelProperty = 8,
    VT_Unknown = 9, // no value yet
    VT_None = 10,   // no value
};

// 16-bit type sets of receivers, results and arguments.
enum TypeMask : int {
    TM_Number = 0x1,
    TM_String = 0x2,
    TM_Date = 0x4,
    TM_Question = 0x8,
    TM_Response = 0x10,
    TM_NumberArray = 0x20,
    TM_StringArray = 0x40,
    TM_DateArray = 0x80,
    TM_ResponseArray = 0x100,
    TM_SizeArgument = 0x200,
    TM_Browser = 0x400,
    TM_Kel = 0x800,
    TM_KelContent = 0x1000,
    TM_KelContentArray = 0x2000,
    TM_KelProperty = 0x4000,
    TM_KelPropertyArray = 0x8000,
    TM_Any = -1,
    TM_AllButSize = 0xFDFF,
};

// One character of CKeyword::m_signature per argument.
enum ArgumentCode : char16_t {
    AC_Number = 1,
    AC_OptionalNumber = 2,
    AC_String = 3,
    AC_OptionalString = 4,
    AC_Date = 5,
    AC_SizeArgument = 6,
    AC_NumberArray = 7,
};

// Values of CKeyword::m_kind.
enum TokenKind : int {
    TK_Paren = 0,
    TK_Comparison = 1,
    TK_Arithmetic = 2,
    TK_Number = 3,
    TK_ValueRef = 4,
    TK_Inert = 5,
    TK_Reserved6 = 6,
    TK_DateLiteral = 7,
    TK_NumberSet = 8,
    TK_Bracket = 9,
    TK_String = 10,
    TK_Function = 11,
    TK_Logical = 12,
    TK_InterviewNumber = 13,
    TK_InterviewDate = 14,
    TK_InterviewText = 15,
    TK_Comma = 16,
    TK_LoopWord = 17,
    TK_Variable = 18,
    TK_AggregateInit = 19,
    TK_Control = 20,
    TK_Reserved21 = 21,
    TK_FactorRef = 23,
    TK_CodesRef = 24,
    TK_Comment = 25,
    TK_Dot = 26,
    TK_QuestionName = 27,
    TK_Property = 28,
    TK_Dim = 29,
    TK_Assign = 30,
    TK_IfWord = 31,
    TK_Method = 32,
    TK_Newline = 33,
    TK_MethodOrFunction = 34,
    TK_DatePart = 35,
    TK_StringList = 36,
    TK_DateList = 37,
    TK_Colon = 38,
    TK_Statement = 39,
    TK_BrowserObject = 40,
    TK_KelObject = 41,
};

// The value (m_value) of a token, by kind: what the evaluators and the compiler
// switch on. The keyword ids of functions, methods and properties are in
// KeywordIds.h.

// TK_Paren and TK_Bracket.
enum PairSide : int {
    PS_Open = 0,  // ( or [
    PS_Close = 1, // ) or ]
};

// TK_Arithmetic.
enum ArithmeticOp : int {
    AO_Add = 0,       // +, Union
    AO_Subtract = 1,  // -
    AO_Multiply = 2,  // *
    AO_Divide = 3,    // /
    AO_Intersect = 4, // |, Intersection
    AO_Mod = 5,       // Mod
};

// TK_Comparison: the comparisons and the set tests.
enum ComparisonOp : int {
    CO_Equal = 0,              // =
    CO_NotEqual = 1,           // <>
    CO_Less = 2,               // <, In: for sets, L within R
    CO_LessOrEqual = 3,        // <=
    CO_Greater = 4,            // >: for sets, R within L
    CO_GreaterOrEqual = 5,     // >=
    CO_Has = 6,                // Has, A: L and R share a value
    CO_HasNone = 7,            // HasNone, AAucun: no shared value
    CO_HasAllAndNoOther = 8,   // HasAllAndNoOther: the same set
    CO_HasAll = 9,             // HasAll, AToutes: R within L
    CO_HasAndNoOther = 10,     // HasAndNoOther: L not empty and within R
};

// TK_Logical.
enum LogicalOp : int {
    LO_And = 0, // And, Et
    LO_Or = 1,  // Or, Ou
};

// TK_LoopWord: the aggregates (the only loop words left in compiled code) and
// the words of FOR loops.
enum LoopWordCode : int {
    LW_ForSum = 0, // ForSum("i", n, x): sum, text or union of x
    LW_ForSet = 1, // ForSet: union of x as a number set
    LW_ForMax = 2, // ForMax: largest number x
    LW_ForMin = 3, // ForMin: smallest number x
    LW_For = 4,    // FOR v = a To b
    LW_Next = 5,   // NEXT [v]
    LW_To = 6,     // To of a FOR line
    LW_Exit = 7,   // EXIT alone: no statement
    LW_Break = 8,  // BREAK, or EXIT FOR folded by the lexer
};

// TK_Newline.
enum NewlineCode : int {
    NL_LineEnd = 0, // a line's end, or a ' comment, which runs to it
};

// TK_Assign: made by the compiler from the '=' of an assignment.
enum AssignCode : int {
    AS_Store = 0, // variable, value: the value stored in the variable
};

// TK_IfWord.
enum IfWordCode : int {
    IW_If = 0,     // IF
    IW_EndIf = 1,  // ENDIF, or END IF folded by the lexer
    IW_Then = 2,   // THEN
    IW_Else = 3,   // ELSE
    IW_ElseIf = 4, // ELSEIF
    IW_End = 5,    // END alone
};

// TK_Control: the instructions the compiler makes for loops, branches and RETURN.
// Operands as listed.
enum ControlCode : int {
    CC_AggregateStep = 0, // counter, bound, exit: count up, leave past the bound
    CC_ForTest = 1,       // counter, end, exit: leave when end < counter
    CC_Next = 2,          // counter: count up
    CC_Jump = 3,          // target
    CC_JumpIfFalse = 4,   // condition, target: jump when the condition is 0.0
    CC_Return = 5,        // value: copied to the last token, which ends the run
    CC_ResultHolder = 6,  // none: the last token, holding what RETURN gave
};

// TK_Dim.
enum DimCode : int {
    DM_Declared = 0,         // DIM name: a variable's storage
    DM_AggregateCounter = 1, // the counter an aggregate declares by its string
};

// TK_AggregateInit: its value is the counter's first value.
enum AggregateInitCode : int {
    AI_FirstCount = 1, // the counter starts one below, the step makes it 1
};

// Numeric error codes of the interpreter (the language has no message texts).
enum ScriptErrorCode : int {
    SE_None = 0,
    SE_BadNumber = 1,
    SE_SingleMarker = 2,        // a single ? $ % not doubled
    SE_UnclosedValueRef = 3,    // ?? without ??
    SE_UnknownQuestion = 4,
    SE_ChapterReference = 5,
    SE_UnclosedDate = 6,
    SE_BadDate = 7,
    SE_UnclosedString = 10,
    SE_UnclosedSet = 11,
    SE_BadSetLiteral = 12,
    SE_UnknownName = 13,
    SE_UnclosedFactorRef = 14,
    SE_UnclosedCodesRef = 15,
    SE_OperandExpected = 101,      // an operator, [, . or Assign where an operand is expected
    SE_UnexpectedParen = 102,
    SE_UnclosedParen = 103,
    SE_NotOneValue = 104,
    SE_SecondPendingCall = 105,
    SE_OperatorExpected = 106,
    SE_UnexpectedBracket = 107,
    SE_UnclosedBracket = 108,
    SE_MissingOperands = 109,
    SE_NumberExpected = 110,
    SE_StringExpected = 111,
    SE_DateExpected = 112,
    SE_BadAddOperands = 113,
    SE_BadSubtractOperands = 114,
    SE_BadIntersectOperands = 115,
    SE_BadMultiplyOperands = 116,
    SE_BadDivideOperands = 117,
    SE_BadModOperands = 118,
    SE_BadComparisonOperands = 119,
    SE_BadLogicalOperands = 120,
    SE_BadIndex = 121,
    SE_IndexOfScalar = 122,
    SE_BadArguments = 124,
    SE_BadElementType = 125,
    SE_MissingName = 126,
    SE_InvalidName = 127,
    SE_DeclaredTwice = 128,
    SE_UndeclaredVariable = 129,
    SE_NumberArrayExpected = 130,
    SE_ShuffleOfScalar = 131,
    SE_BadArgumentCount = 132,
    SE_NoFactors = 133,
    SE_DotWithoutReceiver = 134,
    SE_MemberWithoutDot = 135,
    SE_MemberRefused = 136,
    SE_UnclosedCaret = 137,
    SE_DimPosition = 138,
    SE_AssignPosition = 139,
    SE_VariableWithoutType = 140,
    SE_TypeChange = 141,
    SE_ForSyntax = 143,
    SE_IfSyntax = 144,
    SE_UnclosedIf = 145,
    SE_SecondElse = 146,
    SE_ReturnType = 147,
    SE_SurveyMember148 = 148,
    SE_SurveyMember149 = 149,
    SE_SurveyMember150 = 150,
    SE_SurveyMember151 = 151,
    SE_SurveyMember152 = 152,
    SE_SurveyMember153 = 153,
    SE_NoKelAttached = 154,
    // Run errors of the host's limits, apart from the codes above.
    SE_StepLimitReached = 1001,     // more steps than CTazmoLanguage::m_stepLimit
    SE_MemoryBudgetExceeded = 1002, // more value memory than CTazmoLanguage::m_memoryLimit
};

// Missing-value markers, compared with ==.
constexpr double NR = -999999.99;
constexpr double NotAsked = -888888.88;

// Limits that keep a host alive on hostile scripts.
namespace script_limits {
constexpr long long kMaxSetLiteralItems = 10000000; // {a To b}: error 12 beyond
constexpr int kMaxNesting = 200;                    // brackets, IF and FOR
constexpr int kMaxExpandedItems = 100000;           // element tokens made from one compact array
} // namespace script_limits

// Per-keyword evaluator of properties and methods.
typedef bool (*KeywordHandler)(CTazmoLanguage* language, CToken* member, std::vector<CToken*>& code, int* runError);
