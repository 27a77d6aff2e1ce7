// Tests of the lexer: tokens, errors, folds, DIM, letters-only mode, the echo
// and ConvertScriptText, against a language whose hooks mimic a small survey.
#include <gtest/gtest.h>

#include <string>

#include "language/CCoreLanguage.h"
#include "language/CTazmoLanguage.h"
#include "language/CompiledCode.h"
#include "tests/language/TestSupport.h"
#include "tests/support/U8.h"

namespace {

// Questions Q1 (ID 17), Q2 (ID 18, outside its loop) and q3 (ID 19, by name only). References follow the
// survey's rules: the typed form (mode 1) echoes IDs, the stored form shortcuts;
// an unknown name is inert with error 4, and a hook returns the no-error flag.
// "Silent" is accepted without any echo, "Chap" is kept inert with error 5 and
// accepted, "Refuse" is refused without a code.
class TestLanguage : public CTazmoLanguage {
public:
    // One recorded hook call. The slot number tells the hooks apart: 8 is the set literal, 9 to 11
    // are the marked references, 12 is the name lookup and 13 the caret name.
    struct Call {
        int slot;
        std::string name;
        int echoMode;
        int presetKind; // slots 9-11; the caret form for slot 13
    };
    // Grows with each hook call and is never cleared, so tests that inspect it use a fresh
    // language for each text.
    std::vector<Call> calls;

    bool ResolveValueRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                         BYTE* noErrorYet, int* errorCode, CString* echo) override {
        return Reference(9, u"??", name, echoMode, kind, refIndex, text, noErrorYet, errorCode, echo);
    }
    bool ResolveFactorRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                          BYTE* noErrorYet, int* errorCode, CString* echo) override {
        return Reference(10, u"$$", name, echoMode, kind, refIndex, text, noErrorYet, errorCode, echo);
    }
    bool ResolveCodesRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                         BYTE* noErrorYet, int* errorCode, CString* echo) override {
        return Reference(11, u"%%", name, echoMode, kind, refIndex, text, noErrorYet, errorCode, echo);
    }
    // Hands out pointers to keywords that are members of this object, so they stay valid only as
    // long as the language does. The comparison ignores case, unlike the one for question names.
    bool LookupName(const CString& name, CKeyword** keyword) override {
        calls.push_back({12, U8(name), 0, 0});
        if (name.CompareNoCase(u"Ecrire") == 0) *keyword = &m_statement;
        else if (name.CompareNoCase(u"Libelle") == 0) *keyword = &m_property;
        else if (name.CompareNoCase(u"Reponses") == 0) *keyword = &m_method;
        else return false;
        return true;
    }
    // Mode 1 takes typed names with or without carets and echoes the ID form. Any other mode takes
    // IDs, and only inside carets. Q2 also raises the flag that marks it as outside its loop.
    bool ResolveCaretName(const CString& name, BYTE echoMode, BYTE caretForm, int* refIndex, BYTE* flag,
                          CString* echo) override {
        calls.push_back({13, U8(name), echoMode, caretForm});
        int index = -1;
        if (echoMode == 1) {
            // The comparison is exact, so q1 is not a question although Q1 is.
            index = name == u"Q1" ? 0 : name == u"Q2" ? 1 : name == u"q3" ? 2 : -1;
            if (index < 0) return false;
            if (echo) *echo += index == 0 ? u"^17^" : index == 1 ? u"^18^" : u"^19^";
        } else {
            // Without carets a stored 17 would be a plain number, so a bare name is never a
            // question in this mode.
            if (!caretForm) return false;
            index = name == u"17" ? 0 : name == u"18" ? 1 : -1;
            // The echo is written before the refusal below, so an unknown ID still comes back with
            // its carets.
            if (echo) *echo += index == 0 ? CString(u"Q1") : index == 1 ? CString(u"Q2") : u"^" + name + u"^";
            if (index < 0) return false;
        }
        *refIndex = index;
        *flag = index == 1 ? 1 : 0;
        return true;
    }
    void StaticTypeOfRef(CToken*, int* depth, int* type) override {
        *depth = 0;
        *type = VT_Number;
    }
    void EvaluateValueRef(CToken* token) override { token->m_type = VT_None; }

    // Only the text "swap" is handled here, to show that a derived class can supply both the items
    // and the echo. Everything else goes to the base class, so the real literal parser is what the
    // other tests exercise.
    bool ParseSetLiteral(const CString& inside, int* kind, double* value, std::vector<int>* items, CString* text,
                         BYTE* noErrorYet, int* errorCode, BYTE echoMode, CString* echoOut) override {
        calls.push_back({8, U8(inside), echoMode, 0});
        if (inside == u"swap") { // a derived literal with its own echo
            *kind = TK_NumberSet;
            *value = 0;
            items->assign({9});
            text->Empty();
            *echoOut = u"9";
            return true;
        }
        return CTazmoLanguage::ParseSetLiteral(inside, kind, value, items, text, noErrorYet, errorCode, echoMode,
                                               echoOut);
    }

private:
    // Shared by the three marked reference hooks, which differ only in slot and mark. An error is
    // recorded only while noErrorYet is set, so the first error of a pass is the one kept.
    bool Reference(int slot, const char16_t* mark, const CString& name, BYTE echoMode, int* kind, int* refIndex,
                   CString* text, BYTE* noErrorYet, int* errorCode, CString* echo) {
        // The kind is recorded before anything below overwrites it, so this is the value the lexer
        // preset.
        calls.push_back({slot, U8(name), echoMode, *kind});
        // Leaves every output as the lexer preset it and writes no echo, which tests that the
        // lexer then copies the reference as written.
        if (name == u"Silent") return true;
        if (name == u"Refuse") return false;
        if (name == u"Chap") {
            *kind = TK_Inert;
            if (*noErrorYet) {
                *errorCode = SE_ChapterReference;
                *noErrorYet = 0;
            }
            // Accepts the token although an error has just been recorded. Lexing goes on until the
            // next reference, which sees the cleared flag.
            return true;
        }
        const char16_t* other = nullptr;
        // Mode 1 turns names into IDs and the other mode turns IDs back into names, so a name in
        // the wrong form for its mode counts as unknown.
        if (echoMode == 1) other = name == u"Q1" ? u"17" : name == u"Q2" ? u"18" : nullptr;
        else other = name == u"17" ? u"Q1" : name == u"18" ? u"Q2" : nullptr;
        if (other) {
            *refIndex = name == u"Q1" || name == u"17" ? 0 : 1;
            *text = name;
            if (echo) *echo += CString(mark) + other + mark;
        } else {
            *refIndex = -1;
            *kind = TK_Inert;
            if (*noErrorYet) {
                *errorCode = SE_UnknownQuestion;
                *noErrorYet = 0;
            }
            if (echo) *echo += CString(mark) + name + mark;
        }
        return *noErrorYet != 0;
    }

    // The ids 3, 40 and 41 reappear in the expected token texts as Statement:3, Property:40 and
    // Method:41.
    CKeyword m_statement{TK_Statement, 3, 0};
    CKeyword m_property{TK_Property, 40, TM_Question};
    CKeyword m_method{TK_Method, 41, TM_Question};
};

// Owns the tokens of one pass and deletes them at the end of the scope, whether the lexing
// succeeded or not. It is filled through a pointer and not copied, since a copy would delete the
// same tokens again. The numbers start at -1 so that an unset one stands out.
struct Lexed {
    bool ok = false;
    int code = -1, start = -1, length = -1;
    TokenVector tokens;
    CString echo;
    ~Lexed() { DeleteTokens(&tokens); }
};

// The default mode 1 is the typed form, in which Q1 is a question and 17 is not.
void Lex(TestLanguage& language, const CString& text, Lexed* out, BYTE echoMode = 1, BYTE lettersOnly = 0) {
    out->ok = language.Tokenize(text, &out->tokens, &out->code, &out->start, &out->length, echoMode, lettersOnly,
                                &out->echo);
}

// Expected tokens are written as Kind:value@start+length, with starts counted from 1. A final "!"
// marks the second word of a folded pair such as END IF.
struct TokenCase {
    const char16_t* text;
    const char* tokens;
};

// A minus directly before a digit belongs to the number, whatever stands before it: x-1 is a
// variable and -1, while x - 1 has an operator. A dot not followed by a digit ends the number, so
// 5.ToString is a member call. END and EXIT change their value when the matching word follows on
// the same line; a line break keeps them apart.
const TokenCase kTokenCases[] = {
    {u"", ""},
    {u"( ) [ ] , : + * / | =", "Paren:0@1+1 Paren:1@3+1 Bracket:0@5+1 Bracket:1@7+1 Comma:0@9+1 Colon:0@11+1 "
                               "Arithmetic:0@13+1 Arithmetic:2@15+1 Arithmetic:3@17+1 Arithmetic:4@19+1 "
                               "Comparison:0@21+1"},
    {u"<<=<>>>=", "Comparison:2@1+1 Comparison:3@2+2 Comparison:1@4+2 Comparison:4@6+1 Comparison:5@7+2"},
    {u"\"x\" x-1 x - 1", "String:0@1+3 Variable:0@5+1 Number:-1@6+2 Variable:0@9+1 Arithmetic:1@11+1 Number:1@13+1"},
    {u"1-1", "Number:1@1+1 Number:-1@2+2"},
    {u"1 - 1", "Number:1@1+1 Arithmetic:1@3+1 Number:1@5+1"},
    {u"-.5", "Arithmetic:1@1+1 Number:0.5@2+2"},
    {u".5 1.25 007", "Number:0.5@1+2 Number:1.25@4+4 Number:7@9+3"},
    {u"5.ToString", "Number:5@1+1 Dot:0@2+1 Method:0@3+8"},
    {u"5. .", "Number:5@1+1 Dot:0@2+1 Dot:0@4+1"},
    {u"-5.5.", "Number:-5.5@1+4 Dot:0@5+1"},
    {u"\"a\\\"b\"", "String:0@1+6"},
    {u"\"\" \"\\\"\"", "String:0@1+2 String:0@4+4"},
    {u"#12/08/2015#", "DateLiteral:42228@1+12"},
    {u"' comment\n1", "Newline:0@1+1 Number:1@11+1"},
    {u"1 ' to the end", "Number:1@1+1 Newline:0@3+1"},
    {u"\t\r \n", "Newline:0@4+1"},
    {u"END IF", "IfWord:1@1+3 IfWord:0@5+2!"},
    {u"end\tif", "IfWord:1@1+3 IfWord:0@5+2!"},
    {u"END\nIF", "IfWord:5@1+3 Newline:0@4+1 IfWord:0@5+2"},
    {u"END ' c\nIF", "IfWord:5@1+3 Newline:0@5+1 IfWord:0@9+2"},
    {u"IF END", "IfWord:0@1+2 IfWord:5@4+3"},
    {u"END IF IF", "IfWord:1@1+3 IfWord:0@5+2! IfWord:0@8+2"},
    {u"EXIT FOR", "LoopWord:8@1+4 LoopWord:4@6+3!"},
    {u"Exit  For", "LoopWord:8@1+4 LoopWord:4@7+3!"},
    {u"EXIT IF", "LoopWord:7@1+4 IfWord:0@6+2"},
    {u"ENDIF BREAK", "IfWord:1@1+5 LoopWord:8@7+5"},
    {u"CrLf crlf", "String:0@1+4 String:0@6+4"},
    {u"Et ET et Ou", "Logical:0@1+2 Logical:0@4+2 Logical:0@7+2 Logical:1@10+2"},
    {u"dk NR True Faux", "Number:-999999.99@1+2 Number:-999999.99@4+2 Number:1@7+4 Number:0@12+4"},
    {u"Mod Union Intersection In Has",
     "Arithmetic:5@1+3 Arithmetic:0@5+5 Arithmetic:4@11+12 Comparison:2@24+2 Comparison:6@27+3"},
    {u"RETURN Count Month Abs", "Control:5@1+6 Property:8@8+5 DatePart:401@14+5 MethodOrFunction:201@20+3"},
    {u"{1;2} {\"a\"} {#01/02/2015#}", "NumberSet:0@1+5 StringList:0@7+5 DateList:0@13+14"},
    {u"Ecrire libelle", "Statement:3@1+6 Property:40@8+7"},
    {u"^Q1^ Q2", "QuestionName:0@1+4 QuestionName:1@6+2"},
    {u"??Q1?? $$Q1$$ %%Q2%%", "ValueRef:0@1+6 FactorRef:0@8+6 CodesRef:0@15+6"},
};

TEST(Lexer, TokensOfEveryForm) {
    for (const TokenCase& c : kTokenCases) {
        TestLanguage language;
        Lexed lexed;
        Lex(language, c.text, &lexed);
        EXPECT_EQ(DescribeTokens(lexed.tokens), c.tokens) << U8(c.text);
    }
}

// Strings are kept without their quotes, and only an escaped quote is unescaped, so \c stays.
// Variables and question names are kept in upper case. Keywords keep their spelling, except after
// DIM, where Count becomes COUNT. Text and date literals keep what stood between the braces, while
// {1} keeps none.
TEST(Lexer, KeptTexts) {
    struct Case {
        const char16_t* text;
        int index;
        const char16_t* sourceText;
    } const cases[] = {
        {u"\"a\\\"b\\c\"", 0, u"a\"b\\c"},
        {u"\"x\" \"\"", 1, u""},
        {u"crlf", 0, u"\r\n"},
        {u"count", 0, u"count"}, // a keyword keeps its name as written
        {u"ecrire", 0, u"ecrire"},
        {u"q3", 0, u"Q3"},
        {u"^Q1^", 0, u"Q1"},
        {u"\"total\" Total", 1, u"TOTAL"},
        {u"dim Count", 0, u"COUNT"},
        {u"DIM x\nx", 1, u"X"},
        {u"??Q1??", 0, u"Q1"},
        {u"{\"a\";\"b\"}", 0, u"\"a\";\"b\""},
        {u"{ #01/02/2015# }", 0, u" #01/02/2015# "},
        {u"{1}", 0, u""},
        {u"2.50", 0, u"2.50"},
    };
    for (const Case& c : cases) {
        TestLanguage language;
        Lexed lexed;
        Lex(language, c.text, &lexed);
        // Stops the test when the token is missing, because the next line would otherwise index
        // past the end.
        ASSERT_GT(lexed.tokens.size(), size_t(c.index)) << U8(c.text);
        EXPECT_EQ(U8(lexed.tokens[c.index]->m_sourceText), U8(c.sourceText)) << U8(c.text);
    }
}

// The range 3 To 5 is expanded and True counts as 1, so the items are 1, 3, 4, 5, 1. A token that
// is no reference keeps the index -1, which cannot be mistaken for question 0.
TEST(Lexer, ReferenceIndexesAndSetItems) {
    TestLanguage language;
    Lexed lexed;
    Lex(language, u"??Q2?? ^Q1^ {1;3 To 5;True} 1", &lexed);
    ASSERT_TRUE(lexed.ok);
    ASSERT_EQ(lexed.tokens.size(), 4u);
    EXPECT_EQ(lexed.tokens[0]->m_refIndex, 1);
    EXPECT_EQ(lexed.tokens[1]->m_refIndex, 0);
    EXPECT_EQ(lexed.tokens[2]->m_literalItems, (std::vector<int>{1, 3, 4, 5, 1}));
    EXPECT_EQ(lexed.tokens[3]->m_refIndex, -1);
    EXPECT_EQ(lexed.tokens[3]->m_appliesTo, 0);
}

// In rows with code 0 the start and length are fillers, since they are compared only after a
// failure.
struct ErrorCase {
    const char16_t* text;
    int code, start, length; // code 0: accepted
    const char* tokens;      // what was made before or after the error
};

// The tokens are compared after failures too: what was made before an error stays in the vector,
// and the caller still has to delete it.
void ExpectLexing(const ErrorCase& c, BYTE lettersOnly) {
    TestLanguage language;
    Lexed lexed;
    Lex(language, c.text, &lexed, 1, lettersOnly);
    EXPECT_EQ(lexed.ok, c.code == 0) << U8(c.text);
    if (c.code) {
        EXPECT_EQ(lexed.code, c.code) << U8(c.text);
        EXPECT_EQ(lexed.start, c.start) << U8(c.text);
        EXPECT_EQ(lexed.length, c.length) << U8(c.text);
    }
    EXPECT_EQ(DescribeTokens(lexed.tokens), c.tokens) << U8(c.text);
}

// The first error is the one reported, even when lexing goes on. A bad number covers its whole run
// of digits and dots but not a final dot, so -1.2.3. has length 6. Two literals of 6,000,000 items
// each pass alone and fail together. In the last row the quotes take 2 units, the accented letter
// 1 and the emoji 2, which puts foo at 9.
const ErrorCase kErrorCases[] = {
    // Errors that end the lexing at once.
    {u"1.2.3 1", SE_BadNumber, 1, 5, ""},
    {u"1 .0", SE_BadNumber, 3, 2, "Number:1@1+1"},
    {u"-1.2.3.", SE_BadNumber, 1, 6, ""},
    {u"?a", SE_SingleMarker, 1, 1, ""},
    {u"1 ?", SE_SingleMarker, 3, 1, "Number:1@1+1"},
    {u"$ $", SE_SingleMarker, 1, 1, ""},
    {u"%a%", SE_SingleMarker, 1, 1, ""},
    {u"1 ??abc", SE_UnclosedValueRef, 3, 2, "Number:1@1+1"},
    {u"$$abc$", SE_UnclosedFactorRef, 1, 2, ""},
    {u"%%abc", SE_UnclosedCodesRef, 1, 2, ""},
    {u"^abc", SE_UnclosedCaret, 1, 1, ""},
    {u"#12/08/2015", SE_UnclosedDate, 1, 1, ""},
    {u"1 #abc# 2", SE_BadDate, 3, 1, "Number:1@1+1"},
    {u"\"abc", SE_UnclosedString, 1, 1, ""},
    {u"\"abc\\\"", SE_UnclosedString, 1, 1, ""},
    {u"{1;2", SE_UnclosedSet, 1, 1, ""},
    {u"??Nope?? 1", SE_UnknownQuestion, 1, 8, ""},
    {u"1 %%Refuse%% 2", SE_UnknownQuestion, 3, 10, "Number:1@1+1"}, // a refusal always carries a code
    // An earlier error makes every later reference stop the lexing.
    {u"foo ??Q1?? 1", SE_UnknownName, 1, 3, ""},
    // Errors after which lexing goes on.
    {u"1 ^Nope^ 2", SE_UnknownQuestion, 3, 6, "Number:1@1+1 Number:2@10+1"}, // no token for the refused name
    {u"foo 1", SE_UnknownName, 1, 3, "Number:1@5+1"},
    {u"x y", SE_UnknownName, 1, 1, ""},
    {u"1 & 2", SE_UnknownName, 3, 1, "Number:1@1+1 Number:2@5+1"},
    {u"} 1", SE_UnknownName, 1, 1, "Number:1@3+1"},
    {u"x\nDIM x", SE_UnknownName, 1, 1, "Newline:0@2+1 Dim:0@3+3 Variable:0@7+1"},
    {u"{0} 1", SE_BadSetLiteral, 1, 3, "Number:1@5+1"},
    {u"1 + {5 to 3} + {\"a\" \"b\"}", SE_BadSetLiteral, 5, 8, "Number:1@1+1 Arithmetic:0@3+1 Arithmetic:0@14+1"},
    {u"{\"a}b\"}", SE_BadSetLiteral, 1, 4, ""}, // the literal ends at the first brace
    // The item limit of a literal also bounds all the literals of one pass.
    {u"{1 To 6000000} 1 {1 To 6000000} 2", SE_BadSetLiteral, 18, 14, "NumberSet:0@1+14 Number:1@16+1 Number:2@33+1"},
    {u"??Chap?? 1 ??Q1??", SE_ChapterReference, 1, 8, "Inert:0@1+8 Number:1@10+1"}, // accepted, then stopped
    {u"DIM", SE_InvalidName, 4, 1, "Dim:0@1+3"},
    {u"DIM 1x", SE_InvalidName, 4, 2, "Dim:0@1+3 Number:1@5+1"},
    // Positions count UTF-16 units.
    {u"\"\u00e9\U0001F600\" + foo", SE_UnknownName, 9, 3, "String:0@1+5 Arithmetic:0@7+1"},
};

TEST(Lexer, ErrorsWithStartAndLength) {
    for (const ErrorCase& c : kErrorCases) ExpectLexing(c, 0);
}

// The three values are arbitrary and must come back unchanged, so a caller learns of success from
// the return value and not from a code of 0.
TEST(Lexer, SuccessLeavesTheTripleUntouched) {
    TestLanguage language;
    TokenVector tokens;
    int code = 77, start = 88, length = 99;
    EXPECT_TRUE(language.Tokenize(u"1 + 2", &tokens, &code, &start, &length, 0, 0, nullptr));
    EXPECT_EQ(code, 77);
    EXPECT_EQ(start, 88);
    EXPECT_EQ(length, 99);
    EXPECT_EQ(tokens.size(), 3u);
    DeleteTokens(&tokens);
}

// END is already in the vector when IF is lexed. A fold that looked back past the start of its own
// call would turn END from 5 into 1. Positions also restart at 1 with each call.
TEST(Lexer, AppendsToTheVectorAndFoldsOnlyItsOwnTokens) {
    TestLanguage language;
    TokenVector tokens;
    int code = 0, start = 0, length = 0;
    ASSERT_TRUE(language.Tokenize(u"END", &tokens, &code, &start, &length, 0, 0, nullptr));
    ASSERT_TRUE(language.Tokenize(u"IF", &tokens, &code, &start, &length, 0, 0, nullptr));
    EXPECT_EQ(DescribeTokens(tokens), "IfWord:5@1+3 IfWord:0@1+2");
    DeleteTokens(&tokens);
}

// An invalid name is reported at 4, directly after DIM, and not at the name itself. The length is
// that of the name, or 1 when there is none. A declared property or method keeps its keyword kind
// in later uses, while a statement word is refused. DIM needs white space after it, so DIMx is one
// unknown name.
const ErrorCase kDimCases[] = {
    {u"DIM x", 0, 0, 0, "Dim:0@1+3 Variable:0@5+1"},
    {u"dim\tx", 0, 0, 0, "Dim:0@1+3 Variable:0@5+1"},
    {u"DIM  \t x\nx", 0, 0, 0, "Dim:0@1+3 Variable:0@8+1 Newline:0@9+1 Variable:0@10+1"},
    {u"DIM x_1!", 0, 0, 0, "Dim:0@1+3 Variable:0@5+4"},
    {u"DIM Libelle", 0, 0, 0, "Dim:0@1+3 Property:40@5+7"},    // a survey property may be shadowed
    {u"DIM Reponses", 0, 0, 0, "Dim:0@1+3 Method:41@5+8"},   // so may a method
    {u"DIM Count\nCount", 0, 0, 0, "Dim:0@1+3 Property:8@5+5 Newline:0@10+1 Property:8@11+5"},
    {u"DIM", SE_InvalidName, 4, 1, "Dim:0@1+3"},
    {u"DIM ", SE_InvalidName, 4, 1, "Dim:0@1+3"},
    {u"DIM +", SE_InvalidName, 4, 1, "Dim:0@1+3 Arithmetic:0@5+1"},
    {u"DIM _a", SE_InvalidName, 4, 2, "Dim:0@1+3"},
    {u"DIM \u00e9", SE_InvalidName, 4, 1, "Dim:0@1+3"},
    {u"DIM 1x", SE_InvalidName, 4, 2, "Dim:0@1+3 Number:1@5+1"},
    {u"DIM Ecrire", SE_InvalidName, 4, 6, "Dim:0@1+3 Statement:3@5+6"},
    {u"DIM ecrire\necrire", SE_InvalidName, 4, 6, "Dim:0@1+3 Statement:3@5+6 Newline:0@11+1 Statement:3@12+6"},
    {u"DIMx", SE_UnknownName, 1, 4, ""},
};

TEST(Lexer, DimRules) {
    for (const ErrorCase& c : kDimCases) ExpectLexing(c, 0);
}

// This lets ForSum name its loop variable in a string and use it in a later argument. The string
// must come first and be a valid name as a whole: "z.b" does not declare z. Case is ignored, as
// Total_2 shows.
TEST(Lexer, StringThatIsANameDeclaresIt) {
    struct Case {
        const char16_t* text;
        bool ok;
    } const cases[] = {
        {u"ForSum(\"total\", 3, total)", true},
        {u"\"Total_2\" total_2", true},
        {u"total \"total\"", false},
        {u"\"to tal\" to", true}, // To is a keyword
        {u"\"to tal\" tal", false},
        {u"\"1z\" 1z", false},
        {u"\"z.b\" z", false},
    };
    for (const Case& c : cases) {
        TestLanguage language;
        Lexed lexed;
        Lex(language, c.text, &lexed);
        EXPECT_EQ(lexed.ok, c.ok) << U8(c.text);
    }
}

// In this mode a name ends at the first character that is not a letter, so abc1 is abc followed by
// 1, and Not1 is the operator and a number. An underscore ends it too, which leaves an unknown x.
TEST(Lexer, LettersOnly) {
    const ErrorCase cases[] = {
        {u"\"abc\" abc1", 0, 0, 0, "String:0@1+5 Variable:0@7+3 Number:1@10+1"},
        {u"Not1", 0, 0, 0, "Function:2@1+3 Number:1@4+1"},
        {u"x_y", SE_UnknownName, 1, 1, ""},
        // The name after DIM is read whole, so X1 is declared and x is not.
        {u"DIM x1\nx1", SE_UnknownName, 5, 1, "Dim:0@1+3 Number:1@6+1 Newline:0@7+1 Number:1@9+1"},
    };
    for (const ErrorCase& c : cases) ExpectLexing(c, 1);
}

TEST(Lexer, HooksReceiveNamesModesAndForms) {
    const struct {
        const char16_t* text;
        BYTE mode;
        int slot;
        const char* name;
        int preset; // the preset kind, or the caret form
    } cases[] = {
        {u"??Q???", 0, 9, "Q?", TK_ValueRef},    {u"??17??", 1, 9, "17", TK_ValueRef},
        {u"$$a b$$", 0, 10, "a b", TK_FactorRef}, {u"%%c%%", 1, 11, "c", TK_CodesRef},
        {u"^d e^", 0, 13, "d e", 1},              {u"Q1", 1, 13, "Q1", 0},
        {u"{ 1 ; 2 }", 1, 8, " 1 ; 2 ", 0},       {u"{}", 0, 8, "", 0},
    };
    for (const auto& c : cases) {
        TestLanguage language;
        Lexed lexed;
        Lex(language, c.text, &lexed, c.mode);
        bool seen = false;
        for (const auto& call : language.calls) {
            // One text may reach several hooks, so the others are skipped; the seen flag then
            // catches a hook that was never called.
            if (call.slot != c.slot) continue;
            seen = true;
            EXPECT_EQ(call.name, c.name) << U8(c.text);
            EXPECT_EQ(call.echoMode, c.mode) << U8(c.text);
            EXPECT_EQ(call.presetKind, c.preset) << U8(c.text);
        }
        EXPECT_TRUE(seen) << U8(c.text);
    }
}

// A null echo means that the text must come back exactly as written.
struct EchoCase {
    const char16_t* text;
    BYTE echoMode;
    const char16_t* echo;
};

// The forms are not symmetric: in mode 1 a bare Q1 gains carets around its ID, and in mode 0 ^17^
// loses them and becomes Q1.
const EchoCase kEchoCases[] = {
    // Every token form is echoed as written.
    {u"( ) [ ] , : + - * / | = <> <= >= < > .", 1, nullptr},
    {u"1 -1 .5 2.50 5.ToString", 1, nullptr},
    {u"\"a\\\"b\\c\" \"\"", 1, nullptr},
    {u"#12/08/2015# CrLf crLF", 1, nullptr},
    {u"{ 1 To 3 ; True } {\"a\" ;\"b\"} {#01/02/2015#; #03/04/2015#} {}", 1, nullptr},
    {u"' a comment\r\n\tDIM x = 1 ' another\nx", 0, nullptr},
    {u"end if exit for ENDIF", 1, nullptr},
    {u"Et ou Count ecrire Libelle \u00e9t\u00e9", 1, nullptr}, // an unknown name too
    {u"{0} & {\"a}\"}", 1, nullptr},                           // refused literals stay as written
    {u"??Silent?? $$Silent$$", 1, nullptr},                    // a hook that writes nothing
    // The hooks rewrite references.
    {u"??Q1?? + 1", 1, u"??17?? + 1"},
    {u"??17?? + 1", 0, u"??Q1?? + 1"},
    {u"$$Q1$$ = %%Q2%%", 1, u"$$17$$ = %%18%%"},
    {u"^Q1^ + Q1 + q1", 1, u"^17^ + ^17^ + q1"},
    {u"^17^ + ^18^", 0, u"Q1 + Q2"},
    {u"{swap}", 1, u"{9}"},
};

TEST(Lexer, Echo) {
    for (const EchoCase& c : kEchoCases) {
        TestLanguage language;
        Lexed lexed;
        Lex(language, c.text, &lexed, c.echoMode);
        // Whether the lexing succeeded is not checked, because several rows hold errors on purpose
        // and their echo must still be complete.
        EXPECT_EQ(U8(lexed.echo), U8(c.echo ? c.echo : c.text)) << U8(c.text);
    }
}

TEST(Lexer, EchoIsEmptiedFirstAndOptional) {
    TestLanguage language;
    TokenVector tokens;
    int code = 0, start = 0, length = 0;
    CString echo = u"old";
    EXPECT_TRUE(language.Tokenize(u"??Q1??", &tokens, &code, &start, &length, 1, 0, &echo));
    EXPECT_EQ(U8(echo), "??17??");
    DeleteTokens(&tokens);
    EXPECT_TRUE(language.Tokenize(u"??Q1??", &tokens, &code, &start, &length, 1, 0, nullptr));
    // From here the text and the echo are one object, so the lexer must not empty the echo while
    // it still has to read the text.
    DeleteTokens(&tokens);    CString same = u"??Q1?? + 1"; // the echo may be the text itself
    EXPECT_TRUE(language.Tokenize(same, &tokens, &code, &start, &length, 1, 0, &same));
    EXPECT_EQ(U8(same), "??17?? + 1");
    EXPECT_EQ(tokens.size(), 3u);
    DeleteTokens(&tokens);
}

// A failed conversion still changes the text: references read before the stop are rewritten and
// the rest is appended as it was, so nothing typed is lost. The reference at which an earlier
// error stops the pass is still rewritten, which is why Q1 after foo becomes 17 and Q2 stays.
TEST(Lexer, ConvertScriptText) {
    const struct {
        const char16_t* text;
        bool ok;
        const char16_t* converted;
    } cases[] = {
        {u"", true, u""},
        {u"??Q1?? = 1 And ^Q2^", true, u"??17?? = 1 And ^18^"},
        {u"Not1 + ??Q1??", true, u"Not1 + ??17??"}, // the letters-only pass succeeds
        {u"foo + Q1", false, u"foo + ^17^"}, // the first pass read it all: letters only would split Q1
        // Early stops: the unread rest follows as written.
        {u"??Q1?? + 1.2.3 + ??Q1??", false, u"??17?? + 1.2.3 + ??Q1??"},
        {u"??Nope?? + ??Q1??", false, u"??Nope?? + ??Q1??"},
        {u"foo + ??Q1?? + ??Q2??", false, u"foo + ??17?? + ??Q2??"},
        {u"{0} + ??Q1?? + ??Q2??", false, u"{0} + ??17?? + ??Q2??"},
        {u"^Nope^ + ??Q1??", false, u"^Nope^ + ??17??"}, // the refused name does not stop the pass
        {u"??Q1?? + \"abc", false, u"??17?? + \"abc"},
        {u"??Q1?? + #1/1/2015", false, u"??17?? + #1/1/2015"},
        {u"??Q1?? ? ??Q2??", false, u"??17?? ? ??Q2??"},
        {u"{1;2 + ??Q1??", false, u"{1;2 + ??Q1??"},
    };
    for (const auto& c : cases) {
        TestLanguage language;
        CString text = c.text;
        EXPECT_EQ(language.ConvertScriptText(&text), c.ok) << U8(c.text);
        EXPECT_EQ(U8(text), U8(c.converted)) << U8(c.text);
    }
}

// The way back is not an exact mirror: ^Q2^ is stored as ^18^ and returns as a bare Q2. Comments,
// line breaks and spacing survive both passes.
TEST(Lexer, ConvertRoundTrip) {
    TestLanguage language;
    CString text = u"IF ??Q1?? > 2 THEN\n  RETURN ^Q2^.Libelle ' done\nEND IF";
    const CString typed = text;
    ASSERT_TRUE(language.ConvertScriptText(&text));
    EXPECT_EQ(U8(text), "IF ??17?? > 2 THEN\n  RETURN ^18^.Libelle ' done\nEND IF");
    TokenVector tokens;
    int code = 0, start = 0, length = 0;
    CString back;
    ASSERT_TRUE(language.Tokenize(text, &tokens, &code, &start, &length, 0, 0, &back));
    DeleteTokens(&tokens);
    EXPECT_EQ(U8(back), "IF ??Q1?? > 2 THEN\n  RETURN Q2.Libelle ' done\nEND IF");
}

// Blanks, quotes, braces, dots, operators and reference marks make a name not plain, while signs
// such as ! ; @ and accented letters do not. The empty name counts as plain.
TEST(Lexer, IsPlainName) {
    const struct {
        const char16_t* name;
        bool plain;
    } cases[] = {
        {u"", true},       {u"Q1", true},    {u"a_b!;@\\~\u00e9", true}, {u"Q 1", false}, {u"a.b", false},
        {u"a&b", false},   {u"a}b", false},  {u"a'b", false},            {u"a\tb", false}, {u"Q?", false},
        {u"a-b", false},   {u"x^", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainName(c.name), c.plain) << U8(c.name);
}

// Each line gives 9 tokens: DIM, v, =, 1, +, 2, *, 3 and one Newline that stands for the comment
// and the line break together. Declaring v again on every line is no error.
TEST(Lexer, LongScriptLexesInOnePass) {
    CString text;
    for (int i = 0; i < 2000; ++i) text += u"DIM v = 1 + 2 * 3 ' note\n";
    TestLanguage language;
    Lexed lexed;
    Lex(language, text, &lexed);
    EXPECT_TRUE(lexed.ok);
    EXPECT_EQ(lexed.tokens.size(), 2000u * 9);
    EXPECT_EQ(U8(lexed.echo), U8(text));
}

} // namespace

namespace {

// Random texts of the characters that matter: the core language echoes every
// reference as written, so the echo must give back the text exactly, and every
// token must lie inside the text in order.
TEST(Lexer, EchoGivesBackAnyText) {
    const char16_t alphabet[] = u"?$%^#{}\"\\'\n\r\t .-+=<>&;_1a0Zé\u00a0:";
    // A fixed seed makes every run produce the same texts, so a failure can be repeated.
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 214013u + 2531011u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. The multiplication wraps, which is well defined for unsigned numbers.
        return (state >> 16) % n;
    };
    for (int round = 0; round < 3000; ++round) {
        CString text;
        const uint32_t length = next(24);
        // The length is 0 to 23, so empty texts occur too. One is taken off the array size to
        // leave out the terminating null of the literal.
        for (uint32_t i = 0; i < length; ++i) text += alphabet[next(std::size(alphabet) - 1)];
        CCoreLanguage language;
        for (BYTE lettersOnly = 0; lettersOnly < 2; ++lettersOnly) {
            TokenVector tokens;
            int code = 0, start = 0, length2 = 0;
            CString echo;
            const bool ok = language.Tokenize(text, &tokens, &code, &start, &length2, 1, lettersOnly, &echo);
            EXPECT_EQ(U8(echo), U8(text));
            // Most random texts are refused, and a refusal must still name a code and mark at
            // least one character, counted from 1.
            if (!ok) {
                EXPECT_NE(code, 0) << U8(text);
                EXPECT_GE(start, 1) << U8(text);
                EXPECT_GE(length2, 1) << U8(text);
            }
            // Holds the lowest start allowed for the next token, one past the previous start. The
            // starts must therefore rise strictly, while the lengths are checked only against the
            // end of the text.
            int end = 1;
            for (const CToken* t : tokens) {
                EXPECT_GE(t->m_start, end) << U8(text);
                EXPECT_LE(t->m_start + t->m_length - 1, text.GetLength()) << U8(text);
                end = t->m_start + 1;
            }
            DeleteTokens(&tokens);
        }
        CString converted = text;
        // The result is ignored, since the text must come back unchanged whether the conversion
        // succeeds or fails.
        language.ConvertScriptText(&converted);
        EXPECT_EQ(U8(converted), U8(text));
    }
}

// Lexer rules seen through the whole pipeline of the core language.
TEST(Lexer, Pipeline) {
    const struct {
        const char16_t* script;
        int code, start, length; // 0: runs
        const char* value;
    } cases[] = {
        {u"DIM Count\nCount = 1\nCount + 1", 0, 0, 0, "2"},
        {u"ForSum(\"i\", 3, i)", 0, 0, 0, "6"},
        {u"DIM s = 0\nDIM i\nFOR i = 1 To 5\n  IF i = 3 THEN\n    EXIT FOR\n  END IF\n  s = s + i\nNEXT\ns", 0, 0, 0,
         "3"},
        {u"\"x\" + CrLf", 0, 0, 0, "x\r\n"},
        {u"1 - -1", 0, 0, 0, "2"},
        {u"7 Mod2", 0, 0, 0, "1"}, // the letters-only pass
        {u"1 + foo", SE_UnknownName, 5, 3, nullptr},
        {u"{0} + 1", SE_BadSetLiteral, 1, 3, nullptr},
        {u"\"abc", SE_UnclosedString, 1, 1, nullptr},
        {u"??Q1??", SE_UnknownQuestion, 1, 6, nullptr},
        {u"x\nDIM x", SE_UnknownName, 1, 1, nullptr},
        {u"DIM 1", SE_InvalidName, 4, 1, nullptr},
    };
    for (const auto& c : cases) {
        CCoreLanguage language;
        CompiledCode compiled;
        CodeVector& code = compiled.Code();
        int errorCode = 0, start = 0, length = 0, runError = 0;
        const bool ok = language.CompileScript(c.script, &code, &errorCode, &start, &length);
        EXPECT_EQ(ok, c.code == 0) << U8(c.script);
        if (!ok) {
            EXPECT_EQ(errorCode, c.code) << U8(c.script);
            EXPECT_EQ(start, c.start) << U8(c.script);
            EXPECT_EQ(length, c.length) << U8(c.script);
            // A refused script leaves nothing to run, so the loop goes on to the next case.
            continue;
        }
        // Execute sets this to a token of the compiled code, so it is not deleted here and is read
        // before the code goes out of scope.
        CToken* result = nullptr;
        ASSERT_TRUE(language.Execute(&code, &result, &runError, nullptr)) << U8(c.script);
        EXPECT_EQ(U8(language.ValueToString(result)), c.value) << U8(c.script);
    }
}

} // namespace
