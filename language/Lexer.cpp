// The lexer of TazmoScript: script text to tokens in one pass, with the echo
// that rebuilds the text (question references in the form the hooks write).
#include <unordered_set>

#include "language/CTazmoLanguage.h"
#include "language/TextUtils.h"
#include "platform/OleDate.h"

namespace {

// Fixed, so that a script means the same whatever the user's settings: #03/04/2001# is 3 April.
constexpr LCID kDateLiteralLocale = 0x809; // day before month

// Characters that end a name (everything else, non-ASCII included, belongs to it).
bool IsNameSeparator(char16_t c) {
    // Characters missing here, such as '_', '!', ';' and the backslash, are part of names.
    switch (c) {
    case u'\t': case u'\n': case u'\r': case u' ': case u'"': case u'#': case u'$': case u'%':
    case u'&': case u'\'': case u'(': case u')': case u'*': case u'+': case u',': case u'-':
    case u'.': case u'/': case u':': case u'<': case u'=': case u'>': case u'?': case u'[':
    case u']': case u'^': case u'{': case u'|': case u'}':
        return true;
    default:
        return false;
    }
}

// Length of the name that starts at pos.
int NameLength(const char16_t* s, int length, int pos, bool lettersOnly) {
    // With lettersOnly the name stops at the first character that is no ASCII letter: "Q1" gives
    // 1, otherwise 2. The result is 0 when the first character already fails the test.
    int end = pos;
    if (lettersOnly) {
        while (end < length && IsAsciiLetter(s[end])) ++end;
    } else {
        while (end < length && !IsNameSeparator(s[end])) ++end;
    }
    return end - pos;
}

// s is a slice without a terminator, while word ends with 0. Both ends are tested, so neither "DI"
// nor "DIMX" equals "DIM".
bool EqualsNoCase(const char16_t* s, int length, const char16_t* word) {
    int i = 0;
    for (; i < length; ++i) {
        if (word[i] == 0 || FoldAsciiLower(s[i]) != FoldAsciiLower(word[i])) return false;
    }
    return word[i] == 0;
}

CString UpperCopy(const CString& s) {
    CString upper(s);
    upper.MakeUpper();
    return upper;
}

using ReferenceHook = bool (CTazmoLanguage::*)(const CString&, BYTE, int*, int*, CString*, BYTE*, int*, CString*);

// State of one Tokenize call.
class Lexer {
public:
    // Keeps references and pointers to the caller's objects, which must outlive the Lexer. The
    // vector may already hold tokens; m_firstToken marks where this pass begins.
    Lexer(CTazmoLanguage& language, const CString& text, TokenVector* tokens, int* errorCode, int* errorStart,
          int* errorLength, BYTE echoMode, BYTE lettersOnly, CString* echo)
        : m_language(language), m_text(text), m_s(text.GetString()), m_length(text.GetLength()), m_tokens(*tokens),
          m_firstToken(tokens->size()), m_errorCode(errorCode), m_errorStart(errorStart),
          m_errorLength(errorLength), m_echoMode(echoMode), m_lettersOnly(lettersOnly != 0), m_echo(echo) {}

    bool Run();
    // No error stopped the pass before the end of the text.
    bool ReadWholeText() const { return m_readWholeText; }

private:
    // Each step consumes m_n characters from m_pos; false ends the lexing.
    bool Step();
    bool LexNumber();
    bool LexString();
    bool LexDate();
    bool LexSet();
    bool LexReference(char16_t mark, int unclosedCode, int kind, ReferenceHook hook);
    bool LexCaretName();
    // Returns nothing because an unknown name is recorded as an error but does not stop the pass.
    void LexName();
    void LexDim(CToken* dim);

    CToken* Add(int kind, double value) { return Add(new CToken(), kind, value); }
    CToken* Add(CToken* token, int kind, double value) {
        token->m_kind = kind;
        token->m_value = value;
        return Add(token);
    }
    // Takes the place from m_pos and m_n, so a step must set m_n before it adds its token. Starts
    // are 1-based. The vector holds raw pointers, which the caller of Tokenize has to delete.
    CToken* Add(CToken* token) {
        token->m_start = m_pos + 1;
        token->m_length = m_n;
        m_tokens.push_back(token);
        return token;
    }
    // The token before the one just added. Tokens that were in the vector before this pass are not
    // considered.
    CToken* Previous() const { return m_tokens.size() > m_firstToken + 1 ? m_tokens[m_tokens.size() - 2] : nullptr; }

    // Records the first error of the pass; start is 0-based.
    void Fail(int code, int start, int length) {
        // Later errors are dropped, so the reported place is that of the first one.
        if (!m_noErrorYet) return;
        *m_errorCode = code;
        SetPlace(start, length);
        m_noErrorYet = 0;
    }
    // The closer of the one-character construct at m_pos; -1, failing with the
    // code on the opener, when the text has none.
    int FindCloser(char16_t closer, int unclosedCode) {
        const int close = m_text.Find(closer, m_pos + 1);
        if (close < 0) Fail(unclosedCode, m_pos, 1);
        return close;
    }
    void SetPlace(int start, int length) {
        *m_errorStart = start + 1;
        *m_errorLength = length;
    }

    // The echo copies the text lazily: only the hooks rewrite anything.
    void FlushEcho() {
        // Appends the source between m_echoed and m_pos. Without an echo m_echoed still moves on,
        // so callers need no test of their own.
        if (m_echo && m_pos > m_echoed) m_echo->Append(m_s + m_echoed, m_pos - m_echoed);
        m_echoed = m_pos;
    }
    int EchoLength() const { return m_echo ? m_echo->GetLength() : 0; }
    // A hook that wrote something replaced the token in the echo; one that wrote
    // nothing leaves it as written.
    void HookEchoed(int lengthBefore) {
        // Whether a hook wrote is seen from the length alone. Moving m_echoed past the token keeps
        // its source text from being copied as well.
        if (EchoLength() != lengthBefore) m_echoed = m_pos + m_n;
    }
    CString Slice(int start, int count) const { return CString(m_s + start, count); }

    CTazmoLanguage& m_language;
    // A reference, so the text must not change during the pass; Tokenize makes a copy when the
    // echo is the same string.
    const CString& m_text;
    const char16_t* m_s;
    int m_length;
    TokenVector& m_tokens;
    size_t m_firstToken;
    int* m_errorCode;
    int* m_errorStart;
    int* m_errorLength;
    BYTE m_echoMode;
    bool m_lettersOnly;
    CString* m_echo;

    int m_pos = 0;
    int m_n = 0;
    int m_echoed = 0;
    BYTE m_noErrorYet = 1;
    bool m_readWholeText = true;
    long long m_setItems = 0;
    std::unordered_set<CString> m_declared; // upper-cased
};

bool Lexer::Run() {
    if (m_echo) m_echo->Empty();
    while (m_pos < m_length) {
        m_n = 1;
        if (!Step()) {
            m_readWholeText = false;
            break;
        }
        m_pos += m_n;
    }
    // After an early stop the unread rest follows as written.
    m_pos = m_length;
    FlushEcho();
    return m_noErrorYet != 0;
}

bool Lexer::Step() {
    const char16_t c = m_s[m_pos];
    const char16_t next = m_pos + 1 < m_length ? m_s[m_pos + 1] : 0;
    switch (c) {
    case u'\t':
    case u'\r':
    case u' ':
        return true;
    case u'\n':
        Add(TK_Newline, 0);
        return true;
    case u'\'': {
        const int lf = m_text.Find(u'\n', m_pos);
        m_n = (lf < 0 ? m_length : lf + 1) - m_pos;
        CToken* newline = Add(TK_Newline, 0);
        newline->m_length = 1;
        return true;
    }
    case u'(': Add(TK_Paren, PS_Open)->m_sourceText = c; return true;
    case u')': Add(TK_Paren, PS_Close)->m_sourceText = c; return true;
    case u'[': Add(TK_Bracket, PS_Open)->m_sourceText = c; return true;
    case u']': Add(TK_Bracket, PS_Close)->m_sourceText = c; return true;
    case u',': Add(TK_Comma, 0)->m_sourceText = c; return true;
    case u':': Add(TK_Colon, 0)->m_sourceText = c; return true;
    case u'+': Add(TK_Arithmetic, AO_Add)->m_sourceText = c; return true;
    case u'*': Add(TK_Arithmetic, AO_Multiply)->m_sourceText = c; return true;
    case u'/': Add(TK_Arithmetic, AO_Divide)->m_sourceText = c; return true;
    case u'|': Add(TK_Arithmetic, AO_Intersect)->m_sourceText = c; return true;
    case u'=': Add(TK_Comparison, CO_Equal)->m_sourceText = c; return true;
    case u'<':
        if (next == u'=' || next == u'>') m_n = 2;
        Add(TK_Comparison, next == u'=' ? CO_LessOrEqual : next == u'>' ? CO_NotEqual : CO_Less)->m_sourceText =
            Slice(m_pos, m_n);
        return true;
    case u'>':
        if (next == u'=') m_n = 2;
        Add(TK_Comparison, next == u'=' ? CO_GreaterOrEqual : CO_Greater)->m_sourceText = Slice(m_pos, m_n);
        return true;
    case u'-':
        if (IsAsciiDigit(next)) break;
        Add(TK_Arithmetic, AO_Subtract)->m_sourceText = c;
        return true;
    case u'.':
        if (IsAsciiDigit(next)) break;
        Add(TK_Dot, 0)->m_sourceText = c;
        return true;
    case u'"': return LexString();
    case u'#': return LexDate();
    case u'{': return LexSet();
    case u'?': return LexReference(u'?', SE_UnclosedValueRef, TK_ValueRef, &CTazmoLanguage::ResolveValueRef);
    case u'$': return LexReference(u'$', SE_UnclosedFactorRef, TK_FactorRef, &CTazmoLanguage::ResolveFactorRef);
    case u'%': return LexReference(u'%', SE_UnclosedCodesRef, TK_CodesRef, &CTazmoLanguage::ResolveCodesRef);
    case u'^': return LexCaretName();
    default:
        if (!IsAsciiDigit(c)) {
            LexName();
            return true;
        }
    }
    return LexNumber();
}

// A number literal; its sign is the compiler's business.
bool Lexer::LexNumber() {
    int end = m_pos + (m_s[m_pos] == u'-' ? 1 : 0);
    while (end < m_length && (IsAsciiDigit(m_s[end]) || m_s[end] == u'.')) ++end;
    m_n = end - m_pos;
    // 5.ToString: the last point is the member's dot.
    if (m_n > 1 && m_s[end - 1] == u'.') --m_n;
    CString number = Slice(m_pos, m_n);
    double value = 0.0;
    if (!ParseDouble(number, &value)) {
        Fail(SE_BadNumber, m_pos, m_n);
        return false;
    }
    Add(TK_Number, value)->m_sourceText = std::move(number);
    return true;
}

bool Lexer::LexString() {
    CString value;
    int close = 0;
    if (!ReadStringLiteral(m_text, m_pos, &value, &close)) {
        Fail(SE_UnclosedString, m_pos, 1);
        return false;
    }
    // Counted in the source and not in the value: "a\"b" takes 6 characters but has a value of 3.
    m_n = close + 1 - m_pos;
    // A string that is a name declares it (the counter of ForSum and its like).
    if (!value.IsEmpty() && IsAsciiLetter(value[0]) &&
        NameLength(value.GetString(), value.GetLength(), 0, m_lettersOnly) == value.GetLength())
        m_declared.insert(UpperCopy(value));
    Add(TK_String, 0)->m_sourceText = std::move(value);
    return true;
}

bool Lexer::LexDate() {
    const int close = FindCloser(u'#', SE_UnclosedDate);
    if (close < 0) return false;
    double date = 0.0;
    if (!ParseDateLiteral(Slice(m_pos + 1, close - m_pos - 1), &date)) {
        Fail(SE_BadDate, m_pos, 1);
        return false;
    }
    m_n = close + 1 - m_pos;
    Add(TK_DateLiteral, date)->m_sourceText = Slice(m_pos, m_n);
    return true;
}

// The literal ends at the first '}' (no nesting, even inside quotes).
bool Lexer::LexSet() {
    const int close = FindCloser(u'}', SE_UnclosedSet);
    if (close < 0) return false;
    m_n = close + 1 - m_pos;
    const CString inside = Slice(m_pos + 1, m_n - 2);
    int kind = TK_NumberSet;
    double value = 0.0;
    std::vector<int> items;
    CString text;
    CString echoText;
    const BYTE wasClear = m_noErrorYet;
    bool accepted = m_language.ParseSetLiteral(inside, &kind, &value, &items, &text, &m_noErrorYet, m_errorCode,
                                               m_echoMode, &echoText);
    // The item limit of one literal also holds for all the literals of a pass.
    if (accepted) {
        m_setItems += static_cast<long long>(items.size());
        if (m_setItems > script_limits::kMaxSetLiteralItems) {
            accepted = false;
            items = std::vector<int>();
        }
    }
    if (!accepted) {
        // Refused: no token, the literal stays in the echo as written, lexing goes on.
        if (wasClear) {
            if (m_noErrorYet) Fail(SE_BadSetLiteral, m_pos, m_n);
            else SetPlace(m_pos, m_n);
        }
        return true;
    }
    CToken* token = Add(kind, value);
    token->m_literalItems = std::move(items);
    token->m_sourceText = std::move(text);
    if (m_echo && echoText != inside) {
        FlushEcho();
        *m_echo += u'{';
        *m_echo += echoText;
        *m_echo += u'}';
        m_echoed = m_pos + m_n;
    }
    return true;
}

// ??name?? $$name$$ %%name%%: the derived layer resolves and echoes them.
bool Lexer::LexReference(char16_t mark, int unclosedCode, int kind, ReferenceHook hook) {
    if (m_pos + 1 >= m_length || m_s[m_pos + 1] != mark) {
        Fail(SE_SingleMarker, m_pos, 1);
        return false;
    }
    const char16_t closer[3] = {mark, mark, 0};
    const int close = m_text.Find(closer, m_pos + 2);
    if (close < 0) {
        Fail(unclosedCode, m_pos, 2);
        return false;
    }
    // ??Q??? names Q?.
    int nameEnd = close;
    if (mark == u'?' && close + 2 < m_length && m_s[close + 2] == u'?') ++nameEnd;
    const CString name = Slice(m_pos + 2, nameEnd - m_pos - 2);
    m_n = name.GetLength() + 4;

    // The hook gets these by address and can replace them, so the token may end with another kind
    // or text than the mark suggests.
    int tokenKind = kind;
    int refIndex = -1;
    CString tokenText = name;
    const BYTE wasClear = m_noErrorYet;
    // The hook may append to the echo, so everything before the reference must be there first.
    FlushEcho();
    const int echoBefore = EchoLength();
    const bool accepted =
        (m_language.*hook)(name, m_echoMode, &tokenKind, &refIndex, &tokenText, &m_noErrorYet, m_errorCode, m_echo);
    HookEchoed(echoBefore);
    if (wasClear) {
        // A refusal always carries a code.
        if (!accepted && m_noErrorYet) Fail(SE_UnknownQuestion, m_pos, m_n);
        else if (!m_noErrorYet) SetPlace(m_pos, m_n);
    }
    // Unlike a refused set, a refused reference ends the pass; Run then echoes the rest.
    if (!accepted) return false;
    CToken* token = Add(tokenKind, 0);
    token->m_refIndex = refIndex;
    token->m_sourceText = std::move(tokenText);
    return true;
}

bool Lexer::LexCaretName() {
    const int close = FindCloser(u'^', SE_UnclosedCaret);
    if (close < 0) return false;
    m_n = close + 1 - m_pos;
    CString name = Slice(m_pos + 1, m_n - 2);
    int refIndex = -1;
    BYTE flag = 0;
    FlushEcho();
    const int echoBefore = EchoLength();
    const bool accepted = m_language.ResolveCaretName(name, m_echoMode, 1, &refIndex, &flag, m_echo);
    HookEchoed(echoBefore);
    if (!accepted) {
        // No token; lexing goes on, so a conversion rewrites the references after it.
        Fail(SE_UnknownQuestion, m_pos, m_n);
        return true;
    }
    CToken* token = Add(TK_QuestionName, flag);
    token->m_refIndex = refIndex;
    token->m_sourceText = std::move(name);
    return true;
}

void Lexer::LexName() {
    m_n = NameLength(m_s, m_length, m_pos, m_lettersOnly);
    if (m_n == 0) {
        // A separator no step takes, such as '&' or '}'.
        m_n = 1;
        Fail(SE_UnknownName, m_pos, 1);
        return;
    }
    CString name = Slice(m_pos, m_n);

    const KeywordTable* table = CTazmoLanguage::GetKeywordTable();
    if (table) {
        auto found = table->find(name);
        if (found != table->end()) {
            CToken* token = Add(new CToken(found->second));
            token->m_sourceText = std::move(name);
            // END IF and EXIT FOR fold into one word.
            CToken* previous = Previous();
            if (previous && previous->m_kind == token->m_kind) {
                if (token->m_kind == TK_IfWord && previous->HasValue(IW_End) && token->HasValue(IW_If)) {
                    previous->m_value = IW_EndIf;
                    token->m_enabled = 0;
                } else if (token->m_kind == TK_LoopWord && previous->HasValue(LW_Exit) && token->HasValue(LW_For)) {
                    previous->m_value = LW_Break;
                    token->m_enabled = 0;
                }
            }
            return;
        }
    }
    if (EqualsNoCase(m_s + m_pos, m_n, u"DIM")) {
        CToken* dim = Add(TK_Dim, DM_Declared);
        LexDim(dim);
        return;
    }
    if (EqualsNoCase(m_s + m_pos, m_n, u"CRLF")) {
        Add(TK_String, 0)->m_sourceText = u"\r\n";
        return;
    }
    CKeyword* keyword = nullptr;
    if (m_language.LookupName(name, &keyword) && keyword) {
        CToken* token = Add(new CToken(*keyword));
        token->m_sourceText = std::move(name);
        return;
    }
    int refIndex = -1;
    BYTE flag = 0;
    FlushEcho();
    const int echoBefore = EchoLength();
    const bool question = m_language.ResolveCaretName(name, m_echoMode, 0, &refIndex, &flag, m_echo);
    HookEchoed(echoBefore);
    if (question) {
        CToken* token = Add(TK_QuestionName, flag);
        token->m_refIndex = refIndex;
        token->m_sourceText = UpperCopy(name);
        return;
    }
    CString upper = UpperCopy(name);
    if (m_declared.count(upper)) {
        Add(TK_Variable, 0)->m_sourceText = std::move(upper);
        return;
    }
    Fail(SE_UnknownName, m_pos, m_n);
}

// The name after DIM is declared here and lexed again as a Variable.
void Lexer::LexDim(CToken* dim) {
    const int place = m_pos + 3; // the character after DIM
    // Skips one character after DIM without looking at it, then blanks and tabs. In "DIM x" at
    // position 0, place is 3 and start is 4.
    int start = place + 1;
    while (start < m_length && (m_s[start] == u' ' || m_s[start] == u'\t')) ++start;
    const int length = start < m_length ? NameLength(m_s, m_length, start, false) : 0;
    // When nothing follows DIM, the start is held at the end of the text and the name is empty.
    CString name = Slice(start < m_length ? start : m_length, length);
    name.MakeUpper();
    if (length == 0 || !IsAsciiLetter(name[0])) {
        Fail(SE_InvalidName, place, length > 0 ? length : 1);
    } else {
        CKeyword* keyword = nullptr;
        // Names that LookupName knows are refused, except properties and methods.
        if (m_language.LookupName(name, &keyword) && keyword && keyword->m_kind != TK_Property &&
            keyword->m_kind != TK_Method)
            Fail(SE_InvalidName, place, length);
        // Declared even after a refusal, so later uses can still be lexed as variables.
        m_declared.insert(name);
    }
    dim->m_sourceText = std::move(name);
}

} // namespace

bool CTazmoLanguage::Tokenize(const CString& text, TokenVector* tokens, int* errorCode, int* errorStart,
                              int* errorLength, BYTE echoMode, BYTE lettersOnly, CString* echo) {
    // Run empties the echo before it reads, which would wipe the source if both were one string.
    // The copy lives until the inner call returns.
    if (echo == &text) { // the echo is emptied first
        const CString copy(text);
        return Tokenize(copy, tokens, errorCode, errorStart, errorLength, echoMode, lettersOnly, echo);
    }
    Lexer lexer(*this, text, tokens, errorCode, errorStart, errorLength, echoMode, lettersOnly, echo);
    return lexer.Run();
}

bool CTazmoLanguage::TokenizeWithRetry(const CString& text, TokenVector* tokens, int* errorCode, int* errorStart,
                                       int* errorLength, BYTE echoMode, CString* echo) {
    if (echo == &text) { // the echo is emptied first
        const CString copy(text);
        return TokenizeWithRetry(copy, tokens, errorCode, errorStart, errorLength, echoMode, echo);
    }
    Lexer first(*this, text, tokens, errorCode, errorStart, errorLength, echoMode, 0, echo);
    if (first.Run()) return true;
    // Names that run into digits or punctuation may read as letters only.
    DeleteTokens(tokens);
    *errorCode = SE_None;
    *errorStart = 0;
    *errorLength = 0;
    // A first pass that read the whole text rewrote every reference it could:
    // its echo is kept (letters-only names would split shortcuts).
    CString second;
    const bool ok = Tokenize(text, tokens, errorCode, errorStart, errorLength, echoMode, 1, echo ? &second : nullptr);
    if (echo && !first.ReadWholeText()) *echo = std::move(second);
    return ok;
}

bool CTazmoLanguage::ConvertScriptText(CString* text) {
    TokenVector tokens;
    int code = 0, start = 0, length = 0;
    CString echo;
    const bool ok = TokenizeWithRetry(*text, &tokens, &code, &start, &length, 1, &echo);
    DeleteTokens(&tokens);
    *text = std::move(echo);
    return ok;
}

// An empty name passes, so callers that need a name must test for that themselves.
bool IsPlainName(const CString& name) {
    for (int i = 0; i < name.GetLength(); ++i) {
        if (IsNameSeparator(name[i])) return false;
    }
    return true;
}

// quote is the index of the opening quote. On failure close is not set and value may hold a part
// of the text.
bool ReadStringLiteral(const CString& text, int quote, CString* value, int* close) {
    value->Empty();
    int from = quote + 1;
    int q = text.Find(u'"', from);
    // A backslash before a quote escapes it.
    while (q >= 0 && text[q - 1] == u'\\') {
        // Copies up to the backslash and leaves it out. For "a\"b" the first quote is found at 3,
        // so one character is copied, a quote is added and the search goes on from 4.
        value->Append(text.GetString() + from, q - 1 - from);
        *value += u'"';
        from = q + 1;
        q = text.Find(u'"', from);
    }
    if (q < 0) return false;
    value->Append(text.GetString() + from, q - from);
    *close = q;
    return true;
}

bool ParseDateLiteral(const CString& inside, double* date) {
    return VarDateFromStr(inside, kDateLiteralLocale, 0, date);
}
