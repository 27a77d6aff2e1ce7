// The names of the token kinds, in the order of their numbers.
#include "language/LanguageNames.h"

#include "language/LanguageTypes.h"

namespace {

// Turns the number of a token kind into its name by searching a list of pairs. Each pair carries
// its own kind, so the lookup relies neither on the order of the rows nor on numbers without gaps.
// A new kind needs a row here to get a name.
struct KindName {
    int kind;
    const char16_t* name;
};

// The search stops at the first match, so if a kind were listed twice the earlier name would be
// returned.
const KindName kKindNames[] = {
    {TK_Paren, u"Paren"},
    {TK_Comparison, u"Comparison"},
    {TK_Arithmetic, u"Arithmetic"},
    {TK_Number, u"Number"},
    {TK_ValueRef, u"ValueRef"},
    {TK_Inert, u"Inert"},
    {TK_Reserved6, u"Reserved6"},
    {TK_DateLiteral, u"DateLiteral"},
    {TK_NumberSet, u"NumberSet"},
    {TK_Bracket, u"Bracket"},
    {TK_String, u"String"},
    {TK_Function, u"Function"},
    {TK_Logical, u"Logical"},
    {TK_InterviewNumber, u"InterviewNumber"},
    {TK_InterviewDate, u"InterviewDate"},
    {TK_InterviewText, u"InterviewText"},
    {TK_Comma, u"Comma"},
    {TK_LoopWord, u"LoopWord"},
    {TK_Variable, u"Variable"},
    {TK_AggregateInit, u"AggregateInit"},
    {TK_Control, u"Control"},
    {TK_Reserved21, u"Reserved21"},
    {TK_FactorRef, u"FactorRef"},
    {TK_CodesRef, u"CodesRef"},
    {TK_Comment, u"Comment"},
    {TK_Dot, u"Dot"},
    {TK_QuestionName, u"QuestionName"},
    {TK_Property, u"Property"},
    {TK_Dim, u"Dim"},
    {TK_Assign, u"Assign"},
    {TK_IfWord, u"IfWord"},
    {TK_Method, u"Method"},
    {TK_Newline, u"Newline"},
    {TK_MethodOrFunction, u"MethodOrFunction"},
    {TK_DatePart, u"DatePart"},
    {TK_StringList, u"StringList"},
    {TK_DateList, u"DateList"},
    {TK_Colon, u"Colon"},
    {TK_Statement, u"Statement"},
    {TK_BrowserObject, u"BrowserObject"},
    {TK_KelObject, u"KelObject"},
};

} // namespace

CString TokenKindName(int kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return CString(k.name);
    // A kind without a row is not an error: it gives an empty text, which no row uses as a name.
    return CString();
}
