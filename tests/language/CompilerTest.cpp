// Tests of the compiler: code order, operand links, static types and the error triple
// of expressions, statements, blocks and aggregates.
#include "language/CCoreLanguage.h"
#include "language/CTazmoLanguage.h"
#include "language/CompiledCode.h"
#include "language/KeywordIds.h"
#include "tests/language/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

namespace {

// A language with the hooks the compiler reaches, each switchable by a test.
class TestLanguage : public CTazmoLanguage {
public:
    // These four lookups find nothing and fill in none of their out parameters, so a name in a
    // test script can only mean what MakeWord made of it or what the script itself declares.
    bool ResolveValueRef(const CString&, BYTE, int*, int*, CString*, BYTE*, int*, CString*) override { return false; }
    bool ResolveFactorRef(const CString&, BYTE, int*, int*, CString*, BYTE*, int*, CString*) override { return false; }
    bool ResolveCodesRef(const CString&, BYTE, int*, int*, CString*, BYTE*, int*, CString*) override { return false; }
    bool LookupName(const CString&, CKeyword**) override { return false; }
    // Whatever reference is asked about is typed as a list of strings. That differs on purpose in
    // both type and depth from the single number CoerceOperand produces, so the StaticTypes cases
    // with ^Q1^ tell a coerced question from one left as it was.
    void StaticTypeOfRef(CToken*, int* depth, int* type) override {
        *depth = 1;
        *type = VT_String;
    }
    void EvaluateValueRef(CToken*) override {}
    // With the flag off the word Kel is refused with 154 at its own place;
    // SlotRefusalsAlwaysCarryACode turns it on and expects the same script to compile.
    bool HasCurrentKel() override { return kel; }
    // A survey-like Write statement: takes one argument, leaves nothing.
    bool ReduceWrite(CToken*& call, CodeVector&, OperandStack& operands, VariableMap&, int*, int*,
                     int*) override {
        // The error pointers are unnamed, so a refusal here carries no code. The slot test relies
        // on that: for Write "a" it expects the compiler itself to supply 136 at the Write word,
        // "136 1 5".
        if (!writeAccepts || operands.empty()) return false;
        // The argument is linked by its index in the code, and then popped. Nothing is pushed in
        // its place, which is what makes the call a statement: Write ( "a" ) followed by 1 gives
        // "a Write(0) 1" with 1 as the only value.
        call->m_operands.Add(static_cast<DWORD>(operands.back()->m_index));
        operands.pop_back();
        return true;
    }
    // A question becomes its number (a default member placed in the code).
    CToken* CoerceOperand(CToken* operand, CodeVector& code, int* errorCode) override {
        // coerceCode may be 0, so a test can refuse with or without a code of its own. With 0 the
        // expected error is 136 at the question; with SE_SurveyMember150 that code has to come
        // through unchanged.
        if (coerceRefuses) {
            *errorCode = coerceCode;
            return nullptr;
        }
        // The member is a new token, and appending it hands it to the code, which frees it. The
        // question stays in the code as well, because the member's operand link is the question's
        // index. The caller uses the returned member as the operand from here on, so its static
        // type is the one that later operators see.
        CToken* member = new CToken();
        member->m_kind = TK_Property;
        member->m_value = 99;
        member->m_staticType = VT_Number;
        member->m_operands.Add(static_cast<DWORD>(operand->m_index));
        AppendToCode(code, member);
        return member;
    }

    // The defaults are those of a host that accepts Write and coerces questions but has no current
    // kel. A test that needs another setting must change it before Run, since the hooks read the
    // flags during the compile.
    bool kel = false;
    bool writeAccepts = true;
    bool coerceRefuses = false;
    int coerceCode = 0;
};

// Tokens as the lexer makes them, from words separated by blanks or line feeds:
// the start and length of each word are its place in the text.
struct Word {
    const char* text;
    // A ready-made keyword that MakeWord copies into a fresh token, so tokens made from the same
    // word share nothing.
    CKeyword keyword;
};

// The table is built at the first call and kept for the whole run, and the reference handed out
// stays valid. The type masks and argument text on Len, Not, Length and Sort are what the argument
// checks work with, so changing one changes which scripts are refused, as with "1 . Length" giving
// 136.
const std::vector<Word>& Words() {
    static const std::vector<Word> words = {
        {"(", CKeyword(TK_Paren, PS_Open)}, {")", CKeyword(TK_Paren, PS_Close)}, {"[", CKeyword(TK_Bracket, PS_Open)},
        {"]", CKeyword(TK_Bracket, PS_Close)}, {",", CKeyword(TK_Comma, 0)}, {":", CKeyword(TK_Colon, 0)},
        {".", CKeyword(TK_Dot, 0)}, {"+", CKeyword(TK_Arithmetic, AO_Add)}, {"-", CKeyword(TK_Arithmetic, AO_Subtract)},
        {"*", CKeyword(TK_Arithmetic, AO_Multiply)}, {"/", CKeyword(TK_Arithmetic, AO_Divide)},
        {"|", CKeyword(TK_Arithmetic, AO_Intersect)}, {"Mod", CKeyword(TK_Arithmetic, AO_Mod)},
        {"=", CKeyword(TK_Comparison, CO_Equal)}, {"<>", CKeyword(TK_Comparison, CO_NotEqual)},
        {"<", CKeyword(TK_Comparison, CO_Less)}, {"<=", CKeyword(TK_Comparison, CO_LessOrEqual)},
        {">", CKeyword(TK_Comparison, CO_Greater)}, {">=", CKeyword(TK_Comparison, CO_GreaterOrEqual)},
        {"Has", CKeyword(TK_Comparison, CO_Has)}, {"And", CKeyword(TK_Logical, LO_And)},
        {"Or", CKeyword(TK_Logical, LO_Or)}, {"NR", CKeyword(TK_Number, NR)},
        {"ForSum", CKeyword(TK_LoopWord, LW_ForSum)}, {"ForSet", CKeyword(TK_LoopWord, LW_ForSet)},
        {"ForMax", CKeyword(TK_LoopWord, LW_ForMax)}, {"ForMin", CKeyword(TK_LoopWord, LW_ForMin)},
        {"FOR", CKeyword(TK_LoopWord, LW_For)}, {"NEXT", CKeyword(TK_LoopWord, LW_Next)},
        {"To", CKeyword(TK_LoopWord, LW_To)}, {"EXIT", CKeyword(TK_LoopWord, LW_Exit)},
        {"BREAK", CKeyword(TK_LoopWord, LW_Break)}, {"RETURN", CKeyword(TK_Control, CC_Return)},
        {"IF", CKeyword(TK_IfWord, IW_If)}, {"ENDIF", CKeyword(TK_IfWord, IW_EndIf)},
        {"THEN", CKeyword(TK_IfWord, IW_Then)}, {"ELSE", CKeyword(TK_IfWord, IW_Else)},
        {"ELSEIF", CKeyword(TK_IfWord, IW_ElseIf)}, {"END", CKeyword(TK_IfWord, IW_End)},
        {"Len", CKeyword(TK_Function, FN_Len, 0, CString(u"\x03"), TM_Number)},
        {"Not", CKeyword(TK_Function, FN_Not, 0, CString(u"\x01"), TM_Number)},
        {"Count", CKeyword(TK_Property, PR_Count)},
        {"Length", CKeyword(TK_Property, PR_Length, TM_String, CString(), TM_Number)},
        {"Sort", CKeyword(TK_Method, MT_Sort, TM_NumberArray, CString(), TM_NumberArray)},
        {"Write", CKeyword(TK_Statement, 0)}, {"Kel", CKeyword(TK_KelObject, 0)}, {"Inert", CKeyword(TK_Inert, 0)},
    };
    return words;
}

// The table is searched before the first character is looked at, and this order matters: a lone
// "-" is found there as an operator, while "-5" falls through and becomes one number token. A
// subtraction written "A -5" thus reaches the compiler as two values, which it has to take apart
// itself. The returned token belongs to the caller.
CToken* MakeWord(const std::string& w) {
    CString text = CString::FromUtf8(w);
    for (const Word& word : Words()) {
        // The match is exact in case. "Count" is the member word but "count" is an ordinary
        // variable, a difference the NEXT count case in DeclaredMemberNamesAreVariables makes use
        // of.
        if (w != word.text) continue;
        CToken* t = new CToken(word.keyword);
        t->m_sourceText = text;
        return t;
    }
    CToken* t = new CToken();
    char c = w[0];
    if ((c >= '0' && c <= '9') || (c == '-' && w.size() > 1)) {
        t->m_kind = TK_Number;
        t->m_value = std::stod(w);
    } else if (c == '"') {
        t->m_kind = TK_String;
        // Drops the quote at each end: the word "ab" with its quotes is four characters long, and
        // Mid(1, 2) leaves ab.
        t->m_sourceText = text.Mid(1, text.GetLength() - 2);
    } else if (c == '#') {
        t->m_kind = TK_DateLiteral;
        // Date literals all get the same value whatever their text. The tests that go through Lex
        // check types and places only, so #1# and #2# need not differ.
        t->m_value = 40000;
    } else if (w.rfind("{\"", 0) == 0) {
        // The search from position 0 is a starts-with test, and it has to stand before the plain
        // brace test below, which would otherwise take a list of strings for a set of numbers.
        t->m_kind = TK_StringList;
        t->m_sourceText = text.Mid(1, text.GetLength() - 2);
    } else if (c == '{') {
        t->m_kind = TK_NumberSet;
        // The items are fixed and do not follow the text: {1}, {3;1} and {2} all hold 1 and 2
        // here. Tests that depend on the real items use RunScript.
        t->m_literalItems = {1, 2};
    } else if (c == '^') {
        t->m_kind = TK_QuestionName;
        t->m_sourceText = text.Mid(1, text.GetLength() - 2);
    } else if (w == "DIM") {
        t->m_kind = TK_Dim;
    } else {
        t->m_kind = TK_Variable;
        t->m_sourceText = text;
        t->m_sourceText.MakeUpper();
    }
    // Kinds that set no text above, such as numbers, dates and sets of numbers, take the word as
    // written. An empty string literal ends up here too, and its text becomes the two quotes.
    t->m_sourceText = t->m_sourceText.IsEmpty() ? text : t->m_sourceText;
    return t;
}

// Splits at blanks and line feeds only, so the scripts for this lexer need a blank around each
// bracket, comma and operator, and a string literal cannot hold a blank. The returned vector holds
// raw pointers that the caller must free; Compiled does so in its destructor.
TokenVector Lex(const std::string& script) {
    TokenVector tokens;
    size_t p = 0;
    while (p < script.size()) {
        if (script[p] == ' ') {
            ++p;
            continue;
        }
        // A line feed is a token of its own even without blanks around it, because it ends a
        // statement. Other words run up to the next blank or line feed, or to the end of the text
        // when there is none.
        size_t end = script[p] == '\n' ? p + 1 : script.find_first_of(" \n", p);
        if (end == std::string::npos) end = script.size();
        std::string w = script.substr(p, end - p);
        CToken* t;
        if (w == "\n") {
            t = new CToken();
            t->m_kind = TK_Newline;
        } else {
            t = MakeWord(w);
        }
        // Places count from 1, as the error triples do. In "1 2" the second number is at offset 2
        // and gets start 3, which gives the expected "106 3 1".
        t->m_start = static_cast<int>(p) + 1;
        t->m_length = static_cast<int>(end - p);
        if (!tokens.empty()) {
            CToken* before = tokens.back();
            // EXIT FOR is two words for one jump. EXIT turns into BREAK, and the FOR stays in the
            // vector but disabled, so that it does not open a loop that would need a NEXT.
            if (t->m_kind == TK_LoopWord && t->HasValue(LW_For) && before->m_kind == TK_LoopWord &&
                before->HasValue(LW_Exit)) {
                before->m_value = LW_Break; // EXIT FOR
                t->m_enabled = 0;
            }
            // DIM carries the name it declares in its own text, taken from the very next word
            // whatever that is. This is where the label "DIM:X" comes from, and "DIM:COUNT" when
            // the name is also a member word.
            if (before->m_kind == TK_Dim) before->m_sourceText = CString::FromUtf8(w).MakeUpper();
        }
        tokens.push_back(t);
        p = end;
    }
    return tokens;
}

// One compile, as the top-level callers run it; frees every token once.
struct Compiled {
    TestLanguage language;
    TokenVector tokens;
    CompiledCode compiled;
    // Bound to the compiled member of the same object, which therefore must be declared before it.
    // A copy of a Compiled would still refer to the first object's code, and both would free the
    // same tokens, so the tests build each one in place.
    CodeVector& code = compiled.Code();
    OperandStack operands;
    VariableMap variables;
    int errorCode = 0, errorStart = 0, errorLength = 0;
    bool ok = false;

    explicit Compiled(const std::string& script, bool checkReturns = true) { Run(script, checkReturns); }
    // For tests that have to set the language's flags first, or that only want tokens with an
    // owner; they call Run, or fill tokens, themselves.
    Compiled() = default;
    void Run(const std::string& script, bool checkReturns = true) {
        tokens = Lex(script);
        ok = language.Compile(tokens, code, operands, variables, 1, 0, &errorCode, &errorStart, &errorLength,
                              nullptr, nullptr);
        // The RETURN check runs only after a successful compile. Otherwise it could overwrite the
        // triple of the first error, and it would read code that was never finished.
        if (ok && checkReturns) ok = language.CheckReturnTypes(code, operands, &errorCode, &errorStart, &errorLength);
    }
    // The code may hold tokens moved from the lexer's: those go with the code.
    ~Compiled() { DeleteTokensExcept(&tokens, &code); }

    std::string Label(const CToken* t) const {
        switch (t->m_kind) {
        // std::to_string writes six decimals: 7 becomes "7.000000", is cut to "7." and then to
        // "7". The cut stops at the point, so 100 keeps its zeros.
        case TK_Number: {
            std::string s = std::to_string(t->m_value);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        }
        case TK_Dim: return "DIM:" + t->m_sourceText.ToUtf8();
        case TK_Assign: return ":=";
        // Control codes print as C and their number. The expected shapes show their links. C1
        // heads a FOR with counter, end value and the index after the loop; C2 steps the counter;
        // C3 jumps to its operand. C4 holds a condition and the index to go to when it fails, C5
        // links a returned value, C6 closes a script with RETURN, and C0 heads an aggregate's
        // rounds.
        case TK_Control: return "C" + std::to_string(static_cast<int>(t->m_value));
        case TK_AggregateInit: return "INIT";
        // The operator's value indexes the string, so the order of its characters must follow the
        // AO_ values: add, subtract, multiply, divide, intersect, Mod. The comparison names below
        // depend on the CO_ values in the same way.
        case TK_Arithmetic: return std::string(1, "+-*/|%"[static_cast<int>(t->m_value)]);
        case TK_Comparison: {
            static const char* names[] = {"=", "<>", "<", "<=", ">", ">=", "Has"};
            return names[static_cast<int>(t->m_value)];
        }
        case TK_Logical: return t->HasValue(LO_And) ? "And" : "Or";
        case TK_Bracket: return "[";
        case TK_NumberSet: return "{}";
        case TK_LoopWord: {
            static const char* names[] = {"ForSum", "ForSet", "ForMax", "ForMin"};
            // The mask keeps the index inside the four names. It gives a true label only for the
            // aggregate words; another loop word would wrap round to one of them.
            return names[static_cast<int>(t->m_value) & 3];
        }
        default: return t->m_sourceText.ToUtf8();
        }
    }
    // The code as labels with their operand links: "2 3 +(0,1)".
    std::string Shape() const {
        std::string out;
        for (size_t k = 0; k < code.size(); ++k) {
            const CToken* t = code[k];
            // The links are indexes, so they mean something only if each token's m_index is its
            // real position. Every shape comparison checks this on the way, which catches an
            // insertion that forgot to renumber.
            EXPECT_EQ(t->m_index, static_cast<int>(k)) << "index of " << Label(t);
            if (!out.empty()) out += ' ';
            out += Label(t);
            // A set of numbers prints as a bare "{}" even if it has operands, so the expected
            // shapes do not depend on how its items are held.
            if (t->m_operands.GetSize() > 0 && t->m_kind != TK_NumberSet) {
                out += '(';
                for (int o = 0; o < t->m_operands.GetSize(); ++o) {
                    if (o) out += ',';
                    out += std::to_string(OperandAt(t, o));
                }
                out += ')';
            }
        }
        return out;
    }
};

// The triple in the form the tables use: code, start, length. A Compiled starts with zeros, so "0
// 0 0" in a failure message means that no error was reported.
std::string Triple(const Compiled& c) {
    return std::to_string(c.errorCode) + " " + std::to_string(c.errorStart) + " " + std::to_string(c.errorLength);
}

// The second text is whatever the test at hand compares: the whole shape, the label of the last
// operand, or, with RunScript, the printed value or error.
struct ShapeCase {
    const char* script;
    const char* shape;
};

// Operands come before their operator, and the numbers in brackets are indexes into the code. In
// "2 + 3 * 4" the tokens 2, 3 and 4 are at 0, 1 and 2, the product at 3 links 1 and 2, and the sum
// at 4 links 0 and 3. A use of a variable links the index of its DIM.
TEST(CompilerTest, CodeOrderAndOperandLinks) {
    // In the FOR case that sums into S, C1 is at 7 with links 0, 5 and 14: the counter I, the end
    // value 3 and the final S just after the loop. C2(0) steps I, and C3(7) goes back to the test.
    // In the ForSum case INIT at 2 links the counter and the aggregate at 7, C0 at 3 links
    // counter, count and index 8, one past the aggregate, and ForSum(6,3) links the value and the
    // loop head.
    const ShapeCase cases[] = {
        {"2 + 3 * 4", "2 3 4 *(1,2) +(0,3)"},
        {"2 * 3 + 4", "2 3 *(0,1) 4 +(2,3)"},
        {"8 - 4 - 2", "8 4 -(0,1) 2 -(2,3)"},
        {"2 * ( 3 + 4 )", "2 3 4 +(1,2) *(0,3)"},
        {"1 < 2 And 3 > 4", "1 2 <(0,1) 3 4 >(3,4) And(2,5)"},
        {"1 And 0 Or 1", "1 0 And(0,1) 1 Or(2,3)"},
        {"1 + 2 = 3 * 1", "1 2 +(0,1) 3 1 *(3,4) =(2,5)"},
        {"-5", "-5"},
        {"DIM A = 7\nA -5", "DIM:A 7 :=(0,1) A(0) 5 -(3,4)"},
        {"{1;2} [ 2 ] + 1", "{} 2 [(0,1) 1 +(2,3)"},
        {"Len ( \"ab\" ) + 1", "ab Len(0) 1 +(1,2)"},
        {"Len \"ab\" + 1", "ab Len(0) 1 +(1,2)"},
        {"( )\n1", "1"},
        {"\"ab\" . Length", "ab Length(0)"},
        {"DIM X = {3;1}\nX . Sort ( )\nX", "DIM:X {} :=(0,1) X(0) Sort(3) X(0)"},
        {"DIM X\nX = 1\nDIM Y = X\nY", "DIM:X 1 :=(0,1) DIM:Y X(0) :=(3,4) Y(3)"},
        {"DIM I\nDIM S = 0\nFOR I = 1 To 3\nS = S + I\nNEXT I\nS",
         "DIM:I DIM:S 0 :=(1,2) 1 3 :=(0,4) C1(0,5,14) S(1) I(0) +(8,9) :=(1,10) C2(0) C3(7) S(1)"},
        {"DIM I\nFOR I = 1 To 3\nEXIT FOR\nNEXT\nI", "DIM:I 1 3 :=(0,1) C1(0,2,8) C3(8) C2(0) C3(4) I(0)"},
        {"DIM I\nFOR I = 1 To 3\nIF I = 2 THEN\nBREAK\nENDIF\nNEXT\nI",
         "DIM:I 1 3 :=(0,1) C1(0,2,12) I(0) 2 =(5,6) C4(7,10) C3(12) C2(0) C3(4) I(0)"},
        {"DIM X = 0\nIF X = 0 THEN\nX = 1\nENDIF\nX", "DIM:X 0 :=(0,1) X(0) 0 =(3,4) C4(5,9) 1 :=(0,7) X(0)"},
        {"DIM X = 0\nIF 1 THEN\nX = 1\nELSEIF 2 THEN\nX = 2\nELSE\nX = 3\nENDIF\nX",
         "DIM:X 0 :=(0,1) 1 C4(3,8) 1 :=(0,5) C3(15) 2 C4(8,13) 2 :=(0,10) C3(15) 3 :=(0,13) X(0)"},
        {"ForSum ( \"i\" , 3 , i * 2 )", "DIM:I 3 INIT(0,7) C0(0,1,8) I(0) 2 *(4,5) ForSum(6,3)"},
        {"RETURN 1\nRETURN 2", "1 C5(0) 2 C5(2) C6"},
        {"Write ( \"a\" )\n1", "a Write(0) 1"},
    };
    for (const ShapeCase& c : cases) {
        Compiled compiled(c.script);
        // The assertion ends the whole test at the first script that does not compile, since its
        // shape would say nothing; a wrong shape is only recorded and the remaining cases still
        // run.
        ASSERT_TRUE(compiled.ok) << c.script << " -> " << Triple(compiled);
        EXPECT_EQ(compiled.Shape(), c.shape) << c.script;
    }
}

// What remains on the operand stack is the value of the script. Assignments and a Sort on a line
// of its own must leave nothing there, or the line after them would count as a second value and
// give 106.
TEST(CompilerTest, StatementsLeaveOnlyTheLastValue) {
    const ShapeCase cases[] = {
        {"DIM X = 1\nX = 2\nX + 1", "+"},
        {"DIM X = {3;1}\nX . Sort ( )\nX", "X"},
        {"RETURN 1\nRETURN 2", "C6"},
        {"DIM X = 1", ""},
    };
    for (const ShapeCase& c : cases) {
        Compiled compiled(c.script);
        ASSERT_TRUE(compiled.ok) << c.script << " -> " << Triple(compiled);
        // An empty label stands for a script without a value, such as a lone declaration; the
        // stack must then be empty, not hold a token with empty text.
        if (*c.shape == 0) {
            EXPECT_TRUE(compiled.operands.empty()) << c.script;
        } else {
            ASSERT_EQ(compiled.operands.size(), 1u) << c.script;
            EXPECT_EQ(compiled.Label(compiled.operands.back()), c.shape) << c.script;
        }
    }
}

// Depth 0 is a single value and depth 1 a list of such values, so {1;2} + 1 is VT_Number at depth
// 1 and an index into it brings the depth back to 0.
struct TypeCase {
    const char* script;
    int type;
    int depth;
};

// The cases fix the mixing rules of the operators. Text wins in an addition from either side, even
// against a set. The difference of two dates is a number, while a date and a number give a date.
// Comparisons yield a single number whatever they compare.
TEST(CompilerTest, StaticTypes) {
    const TypeCase cases[] = {
        {"\"a\" + 1", VT_String, 0},
        {"1 + \"a\"", VT_String, 0},
        {"\"a\" + {1;2}", VT_String, 0},
        {"#1# - #2#", VT_Number, 0},
        {"#1# - 1", VT_Date, 0},
        {"1 + #1#", VT_Date, 0},
        {"{1;2} + 1", VT_Number, 1},
        {"{1;2} | {2}", VT_Number, 1},
        {"{1;2} = {1;2}", VT_Number, 0},
        {"{1;2} Has 1", VT_Number, 0},
        {"#1# < #2#", VT_Number, 0},
        {"{\"a\";\"b\"} [ 1 ]", VT_String, 0},
        {"DIM X = \"s\"\nX", VT_String, 0},
        {"DIM X = {1}\nX [ 1 ]", VT_Number, 0},
        {"ForSet ( \"i\" , 3 , i )", VT_Number, 1},
        {"ForSum ( \"i\" , 3 , \"a\" )", VT_String, 0},
        {"ForMax ( \"i\" , 3 , i * 2 )", VT_Number, 0},
        {"\"ab\" . Length", VT_Number, 0},
        {"^Q1^", VT_Number, 0},       // coerced at the end of the pass
        {"^Q1^ + 1", VT_Number, 0},   // coerced by the operator
        {"RETURN \"a\"", VT_String, 0},
    };
    for (const TypeCase& c : cases) {
        Compiled compiled(c.script);
        ASSERT_TRUE(compiled.ok) << c.script << " -> " << Triple(compiled);
        // Guards the back() calls below, which are undefined on an empty stack.
        ASSERT_FALSE(compiled.operands.empty()) << c.script;
        EXPECT_EQ(compiled.operands.back()->m_staticType, c.type) << c.script;
        EXPECT_EQ(compiled.operands.back()->m_staticDepth, c.depth) << c.script;
    }
}

struct ErrorCase {
    const char* script;
    const char* triple; // code, start, length
};

// Takes pointer and count so that tables of different lengths can share it. The outcome and the
// triple are both checked without stopping, so one run shows all the cases that changed.
void ExpectErrors(const ErrorCase* cases, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        Compiled compiled(cases[k].script);
        EXPECT_FALSE(compiled.ok) << cases[k].script;
        EXPECT_EQ(Triple(compiled), cases[k].triple) << cases[k].script;
    }
}

// An operator with a wrong operand is reported at the operator, and a bracket with no partner or
// the wrong number of values at its opener. In the case "A -5" style of subtraction, the operator
// made from the sign gets a place one character long: "a" + 1 -5 gives "114 9 1" although the word
// -5 has two.
TEST(CompilerTest, ExpressionErrors) {
    // For -0 no subtraction is made: after DIM A = 1 the word is at 13, two long, and the expected
    // 106 treats it as a second value next to A.
    const ErrorCase cases[] = {
        {"+ 1", "101 1 1"},
        {". Count", "101 1 1"},
        {"[ 1 ]", "101 1 1"},
        {")", "102 1 1"},
        {"1 ( 2 )", "102 3 1"},
        {"( 1", "103 1 1"},
        {"( 1 , 2 )", "104 1 1"},
        {"{1} [ ]", "104 5 1"},
        {"{1} [ 1 , 2 ]", "104 5 1"},
        {"Len Len", "105 5 3"},
        {"1 2", "106 3 1"},
        {"1 \"a\"", "106 3 3"},
        {", 1", "106 1 1"},
        {"1 ^Q1^", "106 3 4"},
        {"1 {\"a\"}", "106 3 5"},
        {"DIM A = 1\nA -0", "106 13 2"},
        {"Write \"a\"\n1", "106 11 1"},
        {"1 ]", "107 3 1"},
        {"{1} [ 1", "108 5 1"},
        {"1 +", "109 3 1"},
        {"DIM X = 1\nNot X", "109 11 3"},
        {"Not", "109 1 3"},
        {"\"a\" + 1 -5", "114 9 1"},
        {"\"a\" - 1", "114 5 1"},
        {"1 - #1#", "114 3 1"},
        {"1 | 2", "115 3 1"},
        {"{1;2} * 2", "116 7 1"},
        {"1 / \"a\"", "117 3 1"},
        {"1 Mod \"a\"", "118 3 3"},
        {"#1# + #2#", "113 5 1"},
        {"\"a\" < 1", "119 5 1"},
        {"{\"a\"} = {1}", "119 7 1"},
        {"\"a\" And 1", "120 5 3"},
        {"{1} [ \"a\" ]", "121 5 1"},
        {"1 [ 1 ]", "122 3 1"},
        {"1 Count", "134 3 5"},
        {"{1} + {2} Count", "135 11 5"},
        {"Length", "135 1 6"},
        {"1 . Length", "136 5 6"},
        {"Kel", "154 1 3"},
        {"1 Inert 2", "106 9 1"},
    };
    ExpectErrors(cases, std::size(cases));
}

TEST(CompilerTest, StatementErrors) {
    // The Len cases followed by BREAK, FOR, IF or ForSum make sure that a function's argument
    // cannot start with a control word; they report 105 at that word and do not start a block.
    const ErrorCase cases[] = {
        {"X", "129 1 1"},
        {"X = 1", "129 1 1"},
        {"DIM X\nX", "140 7 1"},
        {"DIM X = 1\nX = \"a\"", "141 13 1"},
        {"DIM X = 1\nDIM X", "128 15 1"},
        {"DIM", "126 1 3"},
        {"DIM 1", "126 5 1"},
        {"1 DIM X", "138 3 3"},
        {"1 , DIM X", "138 5 3"},
        {"DIM X\n1 , X = 2", "139 11 1"},
        {"DIM X = 1 , 2", "104 7 1"},
        {"DIM X =", "104 7 1"},
        {"FOR 1", "143 1 3"},
        {"FOR J = 1 To 3\nNEXT", "129 1 3"},
        {"DIM I\nFOR I = 1\nNEXT", "143 7 3"},
        {"DIM I\nFOR I To 1\nNEXT", "143 7 3"},
        {"DIM I\nFOR I = \"a\" To 3\nNEXT", "110 15 3"},
        {"DIM I\nFOR I = 1 To \"b\"\nNEXT", "110 20 3"},
        {"DIM I\nFOR I = 1 , 2 To 3\nNEXT", "104 7 3"},
        {"DIM I\nFOR I = 1 To 3 , 4\nNEXT", "143 7 3"},
        {"DIM I\nFOR I = 1 To 3\n1", "143 7 3"},
        {"DIM I\nDIM J\nFOR I = 1 To 3\nNEXT J", "143 13 3"},
        {"DIM I\nFOR I = 1 To 3\nNEXT I 1", "143 7 3"},
        {"DIM S = \"a\"\nFOR S = 1 To 2\nNEXT", "141 13 3"},
        {"NEXT", "143 1 4"},
        {"To", "143 1 2"},
        {"EXIT", "143 1 4"},
        {"BREAK", "143 1 5"},
        {"IF 1 THEN\nBREAK\nENDIF", "143 11 5"},
        {"Len BREAK", "105 5 5"},
        {"Len FOR", "105 5 3"},
        {"Len IF", "105 5 2"},
        {"Len ForSum", "105 5 6"},
        {"IF 1\nENDIF", "144 1 2"},
        {"IF 1 THEN\n1", "145 1 2"},
        {"IF \"a\" THEN\nENDIF", "110 4 3"},
        {"IF THEN\nENDIF", "104 1 2"},
        {"IF 1 THEN\n5\nENDIF", "106 11 1"},
        {"IF 1 THEN\nELSE\nELSE\nENDIF", "146 16 4"},
        {"IF 1 THEN\nELSE\nELSEIF 1 THEN\nENDIF", "146 16 6"},
        {"IF 1 THEN\nELSEIF 1\nENDIF", "144 1 2"},
        {"IF 1 THEN\nELSEIF 1 , 2 THEN\nENDIF", "104 24 4"},
        {"IF 1 THEN\nELSEIF \"a\" THEN\nENDIF", "110 18 3"},
        {"IF 1 THEN\n1 ELSE\nENDIF", "106 13 4"},
        {"ELSE", "106 1 4"},
        {"ELSEIF 1 THEN", "106 1 6"},
        {"ENDIF", "144 1 5"},
        {"THEN", "144 1 4"},
        {"END", "144 1 3"},
        {"IF 1 THEN\nDIM X = 1\nENDIF\nX", "129 27 1"},
        {"1 , RETURN 1", "106 5 6"},
        {"RETURN 1 , 2", "104 1 6"},
        {"RETURN 1\nRETURN \"a\"", "147 10 6"},
        {"DIM X = 1\nIF X THEN\nRETURN \"a\"\nENDIF\nX", "147 21 6"},
        {"ForSum ( i , 3 , i )", "126 1 6"},
        {"ForSum 1", "126 1 6"},
        {"ForSum ( \"1x\" , 3 , 1 )", "127 10 4"},
        {"ForSum ( \"i\" , 3 , i ) + ForSum ( \"i\" , 3 , i )", "128 35 3"},
        {"ForSum ( \"i\" 3 )", "124 10 3"},
        {"ForSum ( \"i\" , 3 )", "124 1 6"},
        {"ForSum ( \"i\" , \"a\" , i )", "110 20 1"},
        {"ForSum ( \"i\" , 3 , #1# )", "113 1 6"},
        {"ForSet ( \"i\" , 3 , \"a\" )", "113 1 6"},
        {"ForMax ( \"i\" , 3 , {1} )", "119 1 6"},
    };
    ExpectErrors(cases, std::size(cases));
}

TEST(CompilerTest, SlotRefusalsAlwaysCarryACode) {
    // Each row sets the hooks and then compiles one script. The point is that a refusal never ends
    // with code 0, which callers could mistake for success.
    struct SlotCase {
        bool writeAccepts, coerceRefuses, kel;
        int coerceCode;
        const char* script;
        const char* triple; // "ok" when the compile succeeds
    };
    const SlotCase cases[] = {
        {false, false, false, 0, "Write \"a\"", "136 1 5"},
        {true, true, false, 0, "1 + ^Q1^", "136 5 4"},
        {true, true, false, SE_SurveyMember150, "^Q1^", "150 1 4"},
        {true, true, false, SE_SurveyMember150, "^Q1^ = 1", "150 1 4"},
        {true, false, true, 0, "Kel", "ok"},
    };
    for (const SlotCase& c : cases) {
        // Built empty, because the constructor taking a script would compile it before the flags
        // are set.
        Compiled compiled;
        compiled.language.writeAccepts = c.writeAccepts;
        compiled.language.coerceRefuses = c.coerceRefuses;
        compiled.language.coerceCode = c.coerceCode;
        compiled.language.kel = c.kel;
        compiled.Run(c.script);
        EXPECT_EQ(compiled.ok ? "ok" : Triple(compiled), c.triple) << c.script;
    }
}

// Each form is built once at the limit, where it must compile, and once a single level deeper,
// where the error must name the innermost opener with the code that form gives when it is left
// unclosed.
TEST(CompilerTest, NestingIsBoundedAtTheOpeningToken) {
    struct Nest {
        const char* open;
        const char* close;
        const char* prefix;
        int code;
    };
    const Nest nests[] = {
        {"( ", " )", "", SE_UnclosedParen},
        {"{1} [ ", " ]", "", SE_UnclosedBracket},
        {"IF 1 THEN\n", "\nENDIF", "", SE_UnclosedIf},
        {"FOR I = 1 To 2\n", "\nNEXT", "DIM I\n", SE_ForSyntax},
    };
    for (const Nest& n : nests) {
        for (int depth : {script_limits::kMaxNesting, script_limits::kMaxNesting + 1}) {
            std::string script = n.prefix, tail;
            std::vector<int> opens;
            for (int k = 0; k < depth; ++k) {
                // The place of the word that opens the level, not of the opener text: in "{1} [ "
                // the bracket is at offset 4, so its start is 5 more than the text written so far;
                // the other forms begin with their opening word.
                opens.push_back(static_cast<int>(script.size()) + (n.code == SE_UnclosedBracket ? 5 : 1));
                script += n.open;
                tail += n.close;
            }
            // The innermost part has to suit its form. Parentheses and brackets need a value,
            // while a value inside an IF is refused with 106, so the blocks get a declaration,
            // which leaves nothing behind.
            std::string inner = n.code == SE_UnclosedIf || n.code == SE_ForSyntax ? "DIM Z = 1" : "1";
            Compiled compiled(script + inner + tail);
            if (depth == script_limits::kMaxNesting) {
                EXPECT_TRUE(compiled.ok) << n.open << " " << Triple(compiled);
            } else {
                EXPECT_FALSE(compiled.ok) << n.open;
                EXPECT_EQ(compiled.errorCode, n.code) << n.open;
                EXPECT_EQ(compiled.errorStart, opens.back()) << n.open;
            }
        }
    }
}

TEST(CompilerTest, LineEndsAfterAMutatingCallStayLinear) {
    // Each line end asks whether a statement follows; a long tail of them must not rescan.
    Compiled c("{1} . Sort ( )" + std::string(200000, '\n'));
    ASSERT_TRUE(c.ok) << Triple(c);
    // Only line ends follow the Sort, so it is the value of the script and must stay on the stack;
    // had one of them been taken for a following statement, the stack would be empty.
    ASSERT_EQ(c.operands.size(), 1u);
    EXPECT_EQ(c.Label(c.operands.back()), "Sort");
}

// Inserting a token moves all later ones up by one, so each stored index at or after the insertion
// point has to move too, while an absent operand must stay absent.
TEST(CompilerTest, InsertIntoCodeKeepsAbsentOperands) {
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    for (int k = 0; k < 3; ++k) TestCoreLanguage::AppendToCode(code, new CToken());
    code[2]->m_operands.Add(0);
    code[2]->m_operands.Add(1);
    code[2]->m_operands.Add(0xFFFFFFFF); // an absent optional argument
    code[2]->m_varIndex = 1;
    // The new token goes in at 1. The old token 2 moves to 3; its link to 0 stays, its link to 1
    // becomes 2, and its m_varIndex goes from 1 to 2.
    TestCoreLanguage::InsertIntoCode(code, new CToken(), 1);
    ASSERT_EQ(code.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(code[k]->m_index, k);
    EXPECT_EQ(OperandAt(code[3], 0), 0);
    EXPECT_EQ(OperandAt(code[3], 1), 2);
    // The absent mark is the largest DWORD, so adding one would wrap it to 0 and turn it into a
    // link to the first token. OperandAt has to read it as -1 still.
    EXPECT_EQ(OperandAt(code[3], 2), -1);
    EXPECT_EQ(code[3]->m_varIndex, 2);
}

TEST(CompilerTest, CollectorsStopWhereTheyShould) {
    Compiled c;
    // The tokens are ( 1 ( 2 ) ) 3, a line feed and 4, at indexes 0 to 8. They are stored in c so
    // that its destructor frees them; out only borrows the pointers.
    c.tokens = Lex("( 1 ( 2 ) ) 3\n4");
    TokenVector out;
    // Starting behind the opener at 0, the inner pair has to be counted, so the collector stops at
    // the second closer and gathers 1 ( 2 ), four tokens without the outer pair.
    EXPECT_TRUE(TestCoreLanguage::CollectBracketed(out, TK_Paren, c.tokens, 0, 0, 1));
    EXPECT_EQ(out.size(), 4u);
    out.clear();
    c.tokens[2]->m_enabled = 0; // a disabled opener does not count
    // With the inner opener disabled, the first closer already ends the part. The check only
    // demands that the result is no longer the same success with four tokens.
    EXPECT_FALSE(TestCoreLanguage::CollectBracketed(out, TK_Paren, c.tokens, 0, 0, 1) && out.size() == 4u);
    out.clear();
    EXPECT_TRUE(TestCoreLanguage::CollectUntil(out, 0, TK_Newline, 0, c.tokens));
    EXPECT_EQ(out.size(), 7u);
    out.clear();
    // There is no THEN, and the search gives up at the line feed with the seven tokens before it.
    // A keyword has to be on the same line, so the 4 on the next line is not reached.
    EXPECT_FALSE(TestCoreLanguage::CollectUntil(out, 0, TK_IfWord, IW_Then, c.tokens));
    EXPECT_EQ(out.size(), 7u);
}

TEST(CompilerTest, DeclaredMemberNamesAreVariables) {
    // DIM Count keeps the member token; later uses are the variable.
    Compiled c("DIM Count = {1}\nCount . Count + 1");
    ASSERT_TRUE(c.ok) << Triple(c);
    // After DIM, the first Count at index 3 is the variable and links the DIM at 0. The one behind
    // the dot is still the member and links the variable at 3, and the sum links the member at 4.
    EXPECT_EQ(c.Shape(), "DIM:COUNT {} :=(0,1) Count(0) Count(3) 1 +(4,5)");
    // The loop's counter is a member word in the FOR and a plain variable in "NEXT count", so the
    // names must match in spite of the different kind and case.
    Compiled loop("DIM Count\nFOR Count = 1 To 2\nNEXT count\nCount");
    ASSERT_TRUE(loop.ok) << Triple(loop);
}

TEST(CompilerTest, FailedPassesFreeWhatTheyMade) {
    // Each fails after the compiler made tokens of its own; ASan checks the frees.
    const char* scripts[] = {"1 -5 )", "DIM A = 1\nA -5 + \"a\" )", "DIM I\nFOR I = 1 To 2\n1 +\nNEXT",
                             "ForSum ( \"i\" , 3 , i ) +"};
    for (const char* s : scripts) {
        // Leaving the loop body runs the destructor, which frees the code and the remaining
        // tokens. A token that the failed pass freed but left in either vector would be freed a
        // second time here.
        Compiled c(s);
        EXPECT_FALSE(c.ok) << s;
        EXPECT_NE(c.errorCode, 0) << s;
    }
}

// Source text through the whole pipeline: the value's text, or "error CODE START LENGTH".
std::string RunScript(const std::string& script) {
    // This uses the real language and its own lexer, so scripts may be written without blanks and
    // set items have their real values, unlike those made by Lex.
    CCoreLanguage language;
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    int code1 = 0, start = 0, length = 0;
    // Compiling must succeed before Execute is called; a failed compile returns its triple at
    // once, with the places counted from 1 in the text as given.
    if (!language.CompileScript(CString::FromUtf8(script), &code, &code1, &start, &length))
        return "error " + std::to_string(code1) + " " + std::to_string(start) + " " + std::to_string(length);
    CToken* result = nullptr;
    int runError = 0;
    std::string out = language.Execute(&code, &result, &runError, nullptr) ? language.ValueToString(result).ToUtf8()
                                                                           : "run error";
    return out;
}

// The values show what the shapes mean when run. A counter ends one past its end value, so FOR i =
// 1 To 3 leaves 4 and 1 To 0 leaves 1 without a round, whereas BREAK and EXIT FOR leave it where
// it was. A script stops at its first RETURN.
TEST(CompilerTest, ScriptsRunAsCompiled) {
    // Two of the sums by hand: ForSum over i to 3 of ForSum over j to i is 1 + 3 + 6 = 10. In the
    // case with two loops and EXIT FOR, each of the three outer rounds adds 1 for j = 1 and leaves
    // at j = 2, so n is 3.
    const ShapeCase cases[] = {
        {"2 + 3 * 4", "14"},
        {"8 - 4 - 2", "2"},
        {"1 < 2 And 3 > 4", "0"},
        {"1 And 0 Or 1", "1"},
        {"DIM b = 7\nb -5", "2"},
        {"-5 + 1", "-4"},
        {"\"a\" + 1", "a1"},
        {"{10;20;30}[2] + 1", "21"},
        {"Len(\"abc\") + 1", "4"},
        {"DIM x = 1\nx = x + 1\nx", "2"},
        {"DIM x = {3;1;2}\nx.Sort()\nx", "1;2;3"},
        // A mutating call that ends an IF body or its ELSE branch stands as a statement too.
        {"DIM x = {3;1;2}\nIF 1 THEN\nx.Sort()\nENDIF\nx", "1;2;3"},
        {"DIM x = {3;1;2}\nIF 0 THEN\nx.Sort()\nELSE\nx.SortDesc()\nENDIF\nx", "3;2;1"},
        {"DIM x = {3;1;2}\nIF 1 THEN\nIF 1 THEN\nx.Shuffle()\nx.Sort() ' in place\nENDIF\nENDIF\nx", "1;2;3"},
        {"DIM x = {3;1;2}\nIF 1 THEN x.Sort() ENDIF\nx", "1;2;3"},
        {"DIM x = {3;1;2}\nIF 1 THEN\nx.Count\nENDIF\nx", "error 106 29 5"},
        {"DIM Count\nCount = 1\nCount + 1", "2"},
        {"DIM Count\nFOR Count = 1 To 2\nNEXT Count\nCount", "3"},
        {"DIM s = 0\nDIM i\nFOR i = 1 To 4\ns = s + i\nNEXT i\ns", "10"},
        {"DIM i\nFOR i = 1 To 0\nNEXT\ni", "1"},
        {"DIM i\nFOR i = 1 To 3\nNEXT I\ni", "4"},
        {"DIM i\nFOR i = 1 To 10\nIF i = 3 THEN\nBREAK\nENDIF\nNEXT\ni", "3"},
        {"DIM i\nFOR i = 1 To 3\nEXIT FOR\nNEXT\ni", "1"},
        // EXIT FOR leaves a disabled FOR inside the outer body: NEXT matching must skip it.
        {"DIM n = 0\nDIM i\nDIM j\nFOR i = 1 To 3\nFOR j = 1 To 3\nIF j = 2 THEN\nEXIT FOR\nENDIF\nn = n + 1\n"
         "NEXT j\nNEXT i\nn",
         "3"},
        {"DIM x = 0\nIF x = 1 THEN\nx = 10\nELSEIF x = 0 THEN\nx = 20\nELSE\nx = 30\nEND IF\nx", "20"},
        {"DIM x = 5\nIF x = 1 THEN\nx = 10\nELSEIF x = 0 THEN\nx = 20\nELSE\nx = 30\nENDIF\nx", "30"},
        {"DIM x = 0\nIF NR THEN\nx = 1\nENDIF\nx", "1"},
        {"RETURN 1\n2", "1"},
        {"RETURN 1\nRETURN 2", "1"},
        {"ForSum(\"i\", 3, i * 2)", "12"},
        {"ForMax(\"i\", 3, i)", "3"},
        {"ForMin(\"i\", 0, i)", "-999999.99"},
        {"ForSet(\"i\", 3, i)", "1;2;3"},
        {"ForSum(\"i\", 3, ForSum(\"j\", i, j))", "10"},
        {"ForSum(\"i\", ForSum(\"j\", 2, j), i)", "6"},
        // The write-back target of a mutating method moves with the aggregate's inserted tokens.
        {"ForSum(\"i\", 3, (DIM y = {1}\ny.Insert(i)\ny.Count))", "6"},
        {"(1, 2)", "error 104 1 1"},
        {"DIM x\nx", "error 140 7 1"},
        {"DIM x = 1\nx = \"a\"", "error 141 13 1"},
        {"DIM x = 1\nNot x", "error 109 11 3"},
        {"1 -0", "error 106 3 2"},
        {"Length", "error 135 1 6"},
        {"{1;2}.Length", "error 136 7 6"},
        {"DIM i\nDIM j\nFOR i = 1 To 3\nNEXT j", "error 143 13 3"},
        {"IF 1 THEN\nELSE\nELSE\nENDIF", "error 146 16 4"},
        {"IF 1 THEN\nDIM y = 1\nENDIF\ny", "error 129 27 1"},
        {"RETURN 1\nRETURN \"a\"", "error 147 10 6"},
        {"DIM i\nForSum(i, 3, i)", "error 126 7 6"},
        {"ForSum(\"i\", 3, i) + ForSum(\"i\", 3, i)", "error 128 28 3"},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(RunScript(c.script), c.shape) << c.script;
}

// Each block or nested part sees the names outside it but takes its own names away at its end. A
// later use is then an undeclared name, 129, and the same name may be declared again, even with
// another type.
TEST(CompilerTest, DeclarationsLiveInTheirScope) {
    // The branches of one IF share a scope: a DIM y under ELSE after one under THEN is refused
    // with 128 at 30. An aggregate's counter outlives the aggregate within its scope, which is why
    // ForSum("i", 3, i) + i is 6 + 4 = 10.
    const ShapeCase cases[] = {
        // A name declared in a block, a parenthesised part, an index, a right-hand side,
        // a condition or a RETURN value is gone after it.
        {"IF 1 THEN\nDIM y = 1\nENDIF\ny", "error 129 27 1"},
        {"DIM i\nFOR i = 1 To 2\nDIM y = i\nNEXT\ny", "error 129 37 1"},
        {"(DIM y = 2\ny) + y", "error 129 17 1"},
        {"{1;2}[DIM k = 1\nk] + k", "error 129 22 1"},
        {"DIM v = DIM b 1\nb", "error 129 17 1"},
        {"IF DIM c 1 THEN\nENDIF\nc", "error 129 23 1"},
        {"IF 0 THEN\nELSEIF DIM q 1 THEN\nq\nENDIF\n1", "error 129 31 1"},
        {"RETURN DIM r 1\nr", "error 129 16 1"},
        // ... so the name is free again, and sibling blocks each have their own.
        {"IF 1 THEN\nDIM y = 1\nENDIF\nDIM y = \"s\"\ny", "s"},
        {"DIM i\nFOR i = 1 To 2\nDIM y = i\nNEXT\nDIM y = \"k\"\ny", "k"},
        {"(DIM y = 1\ny) + (DIM y = 2\ny)", "3"},
        // Outer names are seen at every depth and cannot be declared again inside.
        {"DIM x = 1\nIF 1 THEN\nIF 1 THEN\nx = x + 1\nENDIF\nENDIF\nx", "2"},
        {"DIM n = 0\nDIM i\nFOR i = 1 To 3\nIF i > 1 THEN\nDIM t = i\nn = n + t\nENDIF\nNEXT\nn", "5"},
        {"DIM y = 1\nIF 1 THEN\nDIM y = 2\nENDIF", "error 128 25 1"},
        {"IF 1 THEN\nDIM y = 1\nELSE\nDIM y = 2\nENDIF\n1", "error 128 30 1"},
        // An aggregate counter belongs to the scope the aggregate is written in.
        {"ForSum(\"i\", 3, i) + i", "10"},
        {"(ForSum(\"i\", 3, i)) + i", "error 129 23 1"},
        {"ForSum(\"i\", 3, (DIM y = i\ny)) + y", "error 129 33 1"},
        {"ForSum(\"i\", 3, ForSum(\"i\", 2, i))", "error 128 23 3"},
        {"IF 1 THEN\nDIM s = ForSum(\"i\", 3, i)\nENDIF\nForSum(\"i\", 2, i)", "3"},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(RunScript(c.script), c.shape) << c.script;
}

// The caller's map has to be right after a failure as well. Names from nested parts must be gone
// however deep the fault was, while names declared at the top level before the fault remain.
TEST(CompilerTest, AFailedNestedCompileLeavesTheCallersNames) {
    struct NamesCase {
        const char* script;
        bool ok;
        const char* names; // the top-level map's keys after the pass
    };
    // In the chain of three declarations only A is left, since B belongs to A's right-hand side
    // and C to B's. In the last case K is left, because the counter of an aggregate written at the
    // top level is a top-level name.
    const NamesCase cases[] = {
        {"DIM A = 1\nIF 1 THEN\nDIM B = 1\nENDIF", true, "A"},
        {"DIM A = 1\nIF 1 THEN\nDIM B = 1\nDIM C = B +\nENDIF", false, "A"},
        {"DIM A = 1\nDIM I\nFOR I = 1 To 2\nIF 1 THEN\nDIM B = 1\nB = \"x\"\nENDIF\nNEXT", false, "A I"},
        {"DIM A = 1\n( DIM B = 1\nForSum ( \"k\" , 3 , k * \"x\" ) )", false, "A"},
        {"DIM A = ( DIM B = 1\nB ) +", false, "A"},
        {"DIM A = DIM B = DIM C = 1", false, "A"},
        {"ForSum ( \"k\" , 3 , ( DIM B = k\nB ) ) + ForSum ( \"k\" , 1 , 1 )", false, "K"},
    };
    for (const NamesCase& c : cases) {
        Compiled compiled(c.script);
        EXPECT_EQ(compiled.ok, c.ok) << c.script << " -> " << Triple(compiled);
        std::string names;
        for (const auto& entry : compiled.variables) names += (names.empty() ? "" : " ") + entry.first.ToUtf8();
        EXPECT_EQ(names, c.names) << c.script;
        // The same object compiles the next script as if new.
        TokenVector tokens = Lex("DIM B = 2\nIF 1 THEN\nDIM C = B\nENDIF\nB");
        // Separate code, operands and variables with the same language object: if the failed pass
        // had left any state in the language, such as an open scope or a nesting count, it would
        // show in this second compile.
        CompiledCode next;
        CodeVector& code = next.Code();
        OperandStack operands;
        VariableMap variables;
        int e = 0, s = 0, l = 0;
        EXPECT_TRUE(compiled.language.Compile(tokens, code, operands, variables, 1, 0, &e, &s, &l, nullptr, nullptr))
            << c.script;
        // B is the only name at the top level; C was declared in the IF and must be gone.
        EXPECT_EQ(variables.size(), 1u) << c.script;
        // These tokens are not in a Compiled, so they are freed by hand, leaving out the ones the
        // code owns.
        DeleteTokensExcept(&tokens, &code);
    }
}

// A nest written out: the prefix, the opener `opens` times ('#' in it becomes the number
// of openers before it), the middle, the closer `closes` times, the suffix.
struct NestCase {
    const char* label;
    const char* prefix;
    const char* open;
    // Kept apart from the number of closers, so a case can leave levels open or close too many.
    int opens;
    const char* middle;
    const char* close;
    int closes;
    const char* suffix;
    const char* outcome; // the value's text, or "error CODE START LENGTH"
};

std::string WriteNest(const NestCase& c) {
    std::string text = c.prefix;
    for (int k = 0; k < c.opens; ++k) {
        std::string open = c.open;
        const size_t mark = open.find('#');
        // The number gives each nested aggregate a counter of its own, k0, k1 and so on, as a
        // repeated name would stop at 128 before the depth matters. It also sets the places: 10
        // openers of 16 characters, 90 of 17 and 100 of 18 make 3490, so the bracket of the 201st
        // is at 3497.
        if (mark != std::string::npos) open.replace(mark, 1, std::to_string(k));
        text += open;
    }
    text += c.middle;
    for (int k = 0; k < c.closes; ++k) text += c.close;
    return text + c.suffix;
}

TEST(CompilerTest, NestsReportTheFaultMetFirst) {
    // What scripts of deep or broken nests give: a lexer fault anywhere comes first, then
    // the first compile fault in script order, the bound at the 201st open level with the
    // code of its unclosed form, and an opener closed only outside its part is unclosed.
    const NestCase cases[] = {
        {"parens closed, one too deep", "", "( ", 201, "1", " )", 201, "", "error 103 401 1"},
        {"parens closed, at the bound", "", "( ", 200, "1", " )", 200, "", "1"},
        {"parens unclosed", "", "(", 300, "", "", 0, "", "error 103 1 1"},
        {"parens, the outer one unclosed", "(", "(", 250, "1", ")", 250, "", "error 103 1 1"},
        {"parens, one closer short", "", "(", 300, "1", ")", 299, "", "error 103 1 1"},
        {"parens, one closer too many", "", "(", 300, "1", ")", 301, "", "error 103 201 1"},
        {"an earlier line's fault", "1 2\n", "(", 300, "1", ")", 300, "", "error 106 3 1"},
        {"a fault inside, above the bound", "", "(", 100, "+ 1", ")", 100, "", "error 101 101 1"},
        {"a fault past the bound", "", "(", 250, "1 2", ")", 250, "", "error 103 201 1"},
        {"a fault after closed nests", "", "(", 150, "1", ")", 150, " +", "error 109 303 1"},
        {"a stray bracket inside", "", "(", 150, "1 ]", ")", 150, "", "error 107 153 1"},
        {"a lexer fault after the nest", "", "(", 300, "1", ")", 300, " ?", "error 2 603 1"},
        {"a lexer fault before the nest", "\"a\n", "(", 300, "1", ")", 300, "", "error 10 1 1"},
        {"an unknown name inside", "", "(", 300, "zz", ")", 300, "", "error 13 301 2"},
        {"Not calls", "", "Not(", 250, "1", ")", 250, "", "error 103 804 1"},
        {"Not calls at the bound", "", "Not(", 200, "1", ")", 200, "", "1"},
        {"Not calls unclosed", "", "Not(", 300, "1", "", 0, "", "error 103 4 1"},
        {"indexes", "DIM d = {1}\n", "d[", 250, "1", "]", 250, "", "error 108 414 1"},
        {"indexes at the bound", "DIM d = {1}\n", "d[", 200, "1", "]", 200, "", "1"},
        {"indexes unclosed", "DIM d = {1}\n", "d[", 300, "1", "", 0, "", "error 108 14 1"},
        {"indexes in parens", "DIM d = {1}\n", "(d[", 120, "1", "])", 120, "", "error 103 313 1"},
        {"method calls", "DIM v = {1}\n", "v.Insert(", 250, "1", ")", 250, "", "error 103 1821 1"},
        {"IF blocks", "DIM z = 1\n", "IF 1 THEN\n", 201, "z = 2\n", "ENDIF\n", 201, "", "error 145 2011 2"},
        {"IF blocks at the bound", "DIM z = 1\n", "IF 1 THEN\n", 200, "z = 2\n", "ENDIF\n", 200, "z", "2"},
        {"IF blocks, one ENDIF short", "DIM z = 1\n", "IF 1 THEN\n", 250, "z = 2\n", "ENDIF\n", 249, "", "error 145 11 2"},
        {"IF blocks with END IF", "DIM z = 1\n", "IF 1 THEN\n", 201, "z = 2\n", "END IF\n", 201, "", "error 145 2011 2"},
        {"FOR loops", "DIM i\n", "FOR i = 1 To 2\n", 201, "1\n", "NEXT\n", 201, "", "error 143 3007 3"},
        {"FOR loops at the bound", "DIM i\n", "FOR i = 1 To 2\n", 200, "1\n", "NEXT\n", 200, "i", "202"},
        {"FOR loops, one NEXT short", "DIM i\n", "FOR i = 1 To 2\n", 250, "1\n", "NEXT\n", 249, "", "error 143 7 3"},
        {"FOR loops with EXIT FOR", "DIM i\n", "FOR i = 1 To 2\nEXIT FOR\n", 201, "1\n", "NEXT\n", 201, "", "error 143 4807 3"},
        {"FOR and IF", "DIM i\nDIM z = 1\n", "FOR i = 1 To 2\nIF 1 THEN\n", 101, "z = 2\n", "ENDIF\nNEXT\n", 101, "", "error 143 2517 3"},
        {"paren, index, paren, IF, FOR", "DIM i\nDIM d = {1}\n", "( d[ (IF 1 THEN\nFOR i = 1 To 2\n", 41, "1\n", "NEXT\nENDIF\n1) ] )", 41, "", "error 103 1259 1"},
        {"a value part cut by its line end", "DIM w = ", "(", 250, "\n1", ")", 250, "", "error 103 9 1"},
        {"a right-hand side", "DIM w = ", "(", 250, "1", ")", 250, "", "error 103 209 1"},
        {"IF, then a right-hand side", "DIM d = {1}\n", "IF 1 THEN\nDIM z = (d[", 70, "1", "])\nENDIF\n", 70, "", "error 103 31 1"},
        {"a RETURN value", "RETURN ", "(", 250, "1", ")", 250, "", "error 103 208 1"},
        {"a RETURN chain", "", "RETURN ", 300, "1", "", 0, "", "error 104 1408 6"},
        {"an aggregate over a nest", "ForSum(\"k\", 3, ", "(", 250, "k", ")", 250, ")", "error 103 215 1"},
        {"aggregates", "", "ForSum(\"k#\", 1, ", 201, "1", ")", 201, "", "error 103 3497 1"},
        {"aggregates at the bound", "", "ForSum(\"k#\", 1, ", 200, "1", ")", 200, "", "1"},
        {"a set literal holding parens", "{", "(", 300, "1", ")", 300, "}", "error 12 1 603"},
        {"an IF condition", "IF ", "(", 250, "1", ")", 250, " THEN\nENDIF", "error 103 203 1"},
        {"a FOR end value", "DIM i\nFOR i = 1 To ", "(", 250, "1", ")", 250, "\nNEXT", "error 103 219 1"},
        {"an ENDIF beyond its paren", "( IF 1 THEN\n", "(", 250, "1", ")", 250, "\n) ENDIF", "error 145 3 2"},
        {"a NEXT beyond its paren", "DIM i\n( FOR i = 1 To 2\n", "(", 250, "1", ")", 250, "\n) NEXT", "error 143 9 3"},
        {"parens over line ends", "", "(\n", 250, "1", "\n)", 250, "", "error 103 401 1"},
    };
    // The value 202 of the FOR nest at the bound comes from all the loops sharing i: the innermost
    // leaves 3, and each of the 199 around it steps i once more, finds it above 2 and ends.
    for (const NestCase& c : cases) EXPECT_EQ(RunScript(WriteNest(c)), c.outcome) << c.label;
}

// Seconds one refusal of the script takes.
double RefusalSeconds(const CString& text, int code) {
    CCoreLanguage language;
    CompiledCode compiled;
    int e = 0, s = 0, l = 0;
    // Only CompileScript is between the two clock readings; the language and the text are ready
    // before. A steady clock is needed because the system time may be set back during a run.
    const auto start = std::chrono::steady_clock::now();
    const bool ok = language.CompileScript(text, &compiled.Code(), &e, &s, &l);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(ok);
    // A refusal for another reason could come much earlier or later and make the time meaningless,
    // so the code is checked along with it.
    EXPECT_EQ(e, code);
    return took.count();
}

TEST(CompilerTest, RefusingADeepNestCostsWhatLexingItCosts) {
    // Each open level once copied and scanned the rest of the tokens, so refusing a long
    // nest took several times what reading it takes. The same text refused at its first
    // token costs the lexing and the freeing alone.
    struct Form {
        const char* label;
        const char* prefix;
        const char* open;
        const char* close;
        // Far above the nesting limit, so work repeated at each open level would outweigh the
        // lexing. The counts are smaller for the longer openers, which keeps the texts of similar
        // size.
        int opens;
        int code;
    };
    const Form forms[] = {
        {"parens", "", "(", ")", 100000, SE_UnclosedParen},
        {"Not calls", "", "Not(", ")", 50000, SE_UnclosedParen},
        {"indexes", "DIM d = {1}\n", "d[", "]", 50000, SE_UnclosedBracket},
        {"IF blocks", "DIM z = 1\n", "IF 1 THEN\n", "ENDIF\n", 15000, SE_UnclosedIf},
        {"FOR loops", "DIM i\n", "FOR i = 1 To 2\n", "NEXT\n", 15000, SE_ForSyntax},
        {"a RETURN chain", "", "RETURN ", "", 50000, SE_NotOneValue},
    };
    for (const Form& f : forms) {
        std::string nest;
        for (int k = 0; k < f.opens; ++k) nest += f.open;
        nest += "1\n";
        for (int k = 0; k < f.opens; ++k) nest += f.close;
        const CString deep = CString::FromUtf8(f.prefix + nest);
        // A stray closer behind the prefix is refused before any level opens. The rest of the text
        // is the same, so the lexer reads as much as for the deep nest.
        const CString atOnce = CString::FromUtf8(f.prefix + std::string(") ") + nest);
        // A start value larger than any real time, so that the first run replaces it.
        double refused = 1e9, lexed = 1e9;
        for (int run = 0; run < 2; ++run) { // in turns, so a busy machine slows both alike
            refused = std::min(refused, RefusalSeconds(deep, f.code));
            lexed = std::min(lexed, RefusalSeconds(atOnce, SE_UnexpectedParen));
        }
        // The bound is relative to the lexing, which makes it hold on slow and fast machines; the
        // constant covers noise when both times are tiny. The fixed limit below catches the case
        // where both have become slow.
        EXPECT_LT(refused, 2.0 * lexed + 0.05) << f.label << ": " << refused << " s against " << lexed << " s";
        EXPECT_LT(refused, 4.0) << f.label;
    }
}

TEST(CompilerTest, ChainsOfValuePartsAreRefusedWithoutDeepRecursion) {
    // Each DIM = or RETURN takes the rest of the line as its value and leaves none, so a
    // chain never compiles; a hostile one must be refused, not exhaust the stack.
    for (int depth : {2, 5000}) {
        std::string dims, returns;
        for (int k = 0; k < depth; ++k) {
            dims += "DIM v" + std::to_string(k) + " = ";
            returns += "RETURN ";
        }
        // Nine characters are just "error 104". The place is left out because it depends on the
        // length: a short RETURN chain is reported at its first word, but one of 300 in the nest
        // table at 1408.
        EXPECT_EQ(RunScript(dims + "1").substr(0, 9), "error 104") << depth;
        EXPECT_EQ(RunScript(returns + "1").substr(0, 9), "error 104") << depth;
    }
    EXPECT_EQ(RunScript("DIM v = DIM w = 1"), "error 104 7 1");
    EXPECT_EQ(RunScript("RETURN RETURN 1"), "error 104 1 6");
}

// Seconds one compile of the script takes, the best of a few runs.
double CompileSeconds(const CString& text) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        CCoreLanguage language;
        CompiledCode code;
        int e = 0, s = 0, l = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = language.CompileScript(text, &code.Code(), &e, &s, &l);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The clock has been read already, so freeing the code does not count towards the compile
        // time.
        code.Clear();
        EXPECT_TRUE(ok) << "error " << e << " at " << s;
        // The fastest run is the one least disturbed by other work, so it comes closest to the
        // real cost.
        best = std::min(best, took.count());
    }
    return best;
}

// Both scripts make the number of declared names and the number of nested compiles grow together,
// so any work per nested compile that depends on the number of names shows up as a square.
TEST(CompilerTest, CompileTimeGrowsWithTheScriptNotItsSquare) {
    // Declarations each read back in parentheses, and aggregates chained on one line, each
    // declaring a counter: every nested compile once copied all names declared so far.
    auto declarations = [](int n) {
        // For n = 2 the text declares x0 and x1 and then has x0 = (x0) and x1 = (x1). Each
        // parenthesised part is compiled while all n names are visible. The 1 added at the end
        // gives the script a value.
        std::u16string text;
        for (int k = 0; k < n; ++k) text += u"DIM x" + CString::FromUtf8(std::to_string(k)).str() + u" = 1\n";
        for (int k = 0; k < n; ++k) {
            const std::u16string name = u"x" + CString::FromUtf8(std::to_string(k)).str();
            text += name + u" = (" + name + u")\n";
        }
        return CString(text) + u"1";
    };
    // For n = 2 this gives ForSum("i0", 1, i0) + ForSum("i1", 1, i1). The counters share the scope
    // of the line, so they have to be numbered to avoid the duplicate name error.
    auto aggregates = [](int n) {
        std::u16string text;
        for (int k = 0; k < n; ++k) {
            const std::u16string i = CString::FromUtf8(std::to_string(k)).str();
            text += (k ? u" + ForSum(\"i" : u"ForSum(\"i") + i + u"\", 1, i" + i + u")";
        }
        return CString(text);
    };
    // Each lambda has a type of its own, and a braced list needs a single one. The unary plus
    // turns both into plain function pointers, which works because they capture nothing.
    for (auto make : {+declarations, +aggregates}) {
        const double once = CompileSeconds(make(3000));
        const double twice = CompileSeconds(make(6000));
        // Linear growth doubles; a square would quadruple. Slack for a loaded machine.
        EXPECT_LT(twice, 3.0 * once + 0.05) << once << " s, then " << twice << " s";
        EXPECT_LT(twice, 2.5);
    }
}

} // namespace
