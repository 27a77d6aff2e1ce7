// Question references: ??Q?? (value), $$Q$$ (factor), %%Q%% (codes) and
// question names (^Q^ or bare). The typed form names a question by its
// shortcut and echoes its ID; the stored form names it by ID and echoes its
// shortcut, so renaming a shortcut never breaks a stored script.
#include "interview/CMasqueLanguage.h"

#include "interview/SurveyKeywords.h"
#include "language/TextUtils.h"
#include "platform/CDWordArray.h"
#include "survey/CListe.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

namespace {

constexpr BYTE kTypedForm = 1;
constexpr BYTE kStoredForm = 0;

// What the typed form refuses once the question is found.
enum class TypedCheck { Chapter, Factors };

// The question's index for a shortcut; -1 when no question has it.
int FindByShortcut(const CQuestionnaire* questionnaire, const CString& shortcut) {
    int index = -1;
    if (!questionnaire || !questionnaire->FindQuestionByShortcut(shortcut, &index)) return -1;
    return CMasqueLanguage::QuestionIn(questionnaire, index) ? index : -1;
}

// The question's index for a text holding its ID; -1 when the text is no
// integer or no question has that ID.
int FindByIdText(const CQuestionnaire* questionnaire, const CString& text) {
    int id = 0;
    int index = -1;
    if (!questionnaire || !ParseInt(text.view(), &id) || !questionnaire->FindQuestionIndexByID(id, &index)) return -1;
    return CMasqueLanguage::QuestionIn(questionnaire, index) ? index : -1;
}

void AppendDelimited(CString* echo, const char16_t* delimiter, const CString& inside) {
    *echo += delimiter;
    *echo += inside;
    *echo += delimiter;
}

CString IdText(const CQuestion& question) {
    CString text;
    text.Format(u"%d", question.ID);
    return text;
}

// Only closed questions whose factor flag is set have factors to read.
bool HasFactors(const CQuestion& question) {
    return question.ElementType == CQuestion::Question && question.HasModalities() && question.FactorFlag != 0;
}

// Records the code while no error is recorded yet; the lexer places it on the token.
void Refuse(int code, int* kind, BYTE* noErrorYet, int* errorCode) {
    *kind = TK_Inert;
    if (*noErrorYet) {
        *errorCode = code;
        *noErrorYet = 0;
    }
}

// The three delimited references share one reading: the form is always
// handled (true), a refusal makes the token inert and is reported through the
// no-error-yet flag, and the echo gets the reference in the other form (as
// written when the question is not found).
bool ResolveReference(const CQuestionnaire* questionnaire, const CString& name, BYTE echoMode,
                      const char16_t* delimiter, TypedCheck check, int* kind, int* refIndex, BYTE* noErrorYet,
                      int* errorCode, CString* echo) {
    const bool typed = echoMode == kTypedForm;
    const int index = typed ? FindByShortcut(questionnaire, name) : FindByIdText(questionnaire, name);
    *refIndex = index;
    if (index < 0) {
        Refuse(SE_UnknownQuestion, kind, noErrorYet, errorCode);
        if (echo) AppendDelimited(echo, delimiter, name);
        return true;
    }
    const CQuestion& question = *CMasqueLanguage::QuestionIn(questionnaire, index);
    if (typed) {
        if (check == TypedCheck::Chapter && question.ElementType == CQuestion::Chapter)
            Refuse(SE_ChapterReference, kind, noErrorYet, errorCode);
        else if (check == TypedCheck::Factors && !HasFactors(question))
            Refuse(SE_NoFactors, kind, noErrorYet, errorCode);
    }
    if (echo) AppendDelimited(echo, delimiter, typed ? IdText(question) : question.Shortcut);
    return true;
}

// A shortcut written bare comes back as this question only when the lexer
// would read the whole name as a name that no keyword table claims.
bool ReadsBackBare(CTazmoLanguage& language, const CString& shortcut) {
    if (shortcut.IsEmpty() || !IsPlainName(shortcut) || IsAsciiDigit(shortcut[0])) return false;
    if (shortcut.CompareNoCase(u"DIM") == 0 || shortcut.CompareNoCase(u"CrLf") == 0) return false;
    const KeywordTable* core = CTazmoLanguage::GetKeywordTable();
    if (core && core->count(shortcut)) return false;
    CKeyword* keyword = nullptr;
    return !language.LookupName(shortcut, &keyword);
}

} // namespace

bool CMasqueLanguage::ResolveValueRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString*,
                                      BYTE* noErrorYet, int* errorCode, CString* echo) {
    return ResolveReference(m_pQuestionnaire, name, echoMode, u"??", TypedCheck::Chapter, kind, refIndex, noErrorYet,
                            errorCode, echo);
}

bool CMasqueLanguage::ResolveFactorRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString*,
                                       BYTE* noErrorYet, int* errorCode, CString* echo) {
    return ResolveReference(m_pQuestionnaire, name, echoMode, u"$$", TypedCheck::Factors, kind, refIndex, noErrorYet,
                            errorCode, echo);
}

bool CMasqueLanguage::ResolveCodesRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString*,
                                      BYTE* noErrorYet, int* errorCode, CString* echo) {
    return ResolveReference(m_pQuestionnaire, name, echoMode, u"%%", TypedCheck::Chapter, kind, refIndex, noErrorYet,
                            errorCode, echo);
}

bool CMasqueLanguage::ResolveCaretName(const CString& name, BYTE echoMode, BYTE caretForm, int* refIndex, BYTE* flag,
                                       CString* echo) {
    if (CTazmoLanguage::ResolveCaretName(name, echoMode, caretForm, refIndex, flag, echo)) return true;
    if (echoMode == kTypedForm) {
        const int index = FindByShortcut(m_pQuestionnaire, name);
        *refIndex = index;
        if (index < 0) return false; // the lexer keeps the name as written
        *flag = IsOutsideItsLoop(index) ? 1 : 0;
        if (echo) AppendDelimited(echo, u"^", IdText(*QuestionIn(m_pQuestionnaire, index)));
        return true;
    }
    if (echoMode != kStoredForm || !caretForm) return false;
    const int index = FindByIdText(m_pQuestionnaire, name);
    *refIndex = index;
    if (index < 0) {
        if (echo) AppendDelimited(echo, u"^", name);
        return false;
    }
    *flag = IsOutsideItsLoop(index) ? 1 : 0;
    if (echo) {
        const CString& shortcut = QuestionIn(m_pQuestionnaire, index)->Shortcut;
        if (ReadsBackBare(*this, shortcut)) *echo += shortcut;
        else AppendDelimited(echo, u"^", shortcut);
    }
    return true;
}

void CMasqueLanguage::StaticTypeOfRef(CToken* token, int* depth, int* type) {
    *depth = 0;
    *type = VT_None;
    if (!QuestionIn(m_pQuestionnaire, token->m_refIndex)) return;
    VariableKind kind = VariableNumber;
    int dimensions = 0;
    m_pQuestionnaire->GetVariableInfo(token->m_refIndex, true, &kind, &dimensions);
    *depth = dimensions;
    *type = kind; // VariableKind numbers are those of ValueType
}

void CMasqueLanguage::ResolveQuestionToken(CToken* token) {
    CTazmoLanguage::ResolveQuestionToken(token);
    if (token->m_value == kCurrentQuestionValue) {
        token->m_refIndex = m_currentQuestion;
        token->m_outsideLoop = IsOutsideItsLoop(m_currentQuestion) ? 1 : 0;
    } else {
        token->m_outsideLoop = token->m_value != 0 ? 1 : 0;
    }
}

bool CMasqueLanguage::IsOutsideItsLoop(int questionIndex) const {
    if (questionIndex == -1 || !m_pQuestionnaire) return false;
    CDWordArray loops;
    if (!m_pQuestionnaire->GetEnclosingLoops(questionIndex, loops)) return false;
    if (m_currentQuestion == -1) return true;
    CDWordArray currentLoops;
    if (!m_pQuestionnaire->GetEnclosingLoops(m_currentQuestion, currentLoops)) return true;
    return !CListe::Contains(currentLoops, loops[0]);
}
