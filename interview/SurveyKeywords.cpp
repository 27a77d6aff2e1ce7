// The rows of the survey keyword table: every word of the survey layer, with
// its kind, id, receivers, arguments, result and handler.
#include "interview/SurveyKeywords.h"

#include <iterator>

#include "interview/SurveyKeywordHandlers.h"

namespace {

// Holds one constant table of keyword definitions and hands it out through a single accessor as a
// read-only span. A row is filled by position, so its seven values must keep the field order of
// SurveyKeywordRow. An id means something only together with its kind: 1 is SF_Random among
// functions and SP_Value among properties. Property and method rows with this mask and a null
// handler are the ones IsUnboundMember in SurveyMemberBinding.cpp accepts, so giving such a row a
// narrower mask or a handler takes it out of that path. HasDK and HasNA have no handler but name a
// receiver, so they stay outside it.
constexpr int kAny = TM_Any;

// Argument codes, one character each.
#define A_N u"\x01"
// The codes are macros because a signature is built by writing them side by side, and the compiler
// joins only adjacent literals, not named constants. ResponseText's A_S A_ON becomes one text
// holding the characters 3 and 2. The escapes are read before the joining, so the second code
// cannot run into the first and the text keeps one character for each argument. The order of the
// macros in a row is therefore the order of the arguments, and swapping two of them changes what
// the keyword accepts without any complaint from the compiler.
#define A_ON u"\x02"
// The number must agree with the ArgumentCode values of the language layer, since a row stores the
// bare character and nothing here converts it. A code must also fit one char16_t and must not be
// zero: the signature field is a plain pointer without a length, so a zero character would end the
// text early and hide the arguments after it. This code stands alone in rows such as QuotaToDo and
// GetValue, and comes first in the longer signatures of ResponseText, InterviewTime and
// MaxQuotaToDo.
#define A_S u"\x03"
// InterviewTime shows the codes together: A_S A_OS A_ON gives the characters 3, 4 and 2, one for
// each of three arguments, while InputName and InputValue carry this code alone. The four macros
// are needed only while the rows are written and are undefined right after the table, so their
// short names cannot clash with later code. A new code needs its own #undef there as well.
#define A_OS u"\x04"

// Aliases repeat their definition; Mode is listed twice, the second time as
// the member of a KEL content.
const SurveyKeywordRow kRows[] = {
    // Functions: receiver 0 unless they take any, evaluated by id.
    {u"Random", TK_Function, SF_Random, kAny, u"", 0, nullptr},
    {u"Alea", TK_Function, SF_Random, kAny, u"", 0, nullptr},
    {u"CurrentItem", TK_Function, SF_CurrentItem, 0, A_N, TM_Number, nullptr},
    {u"CI", TK_Function, SF_CurrentItem, 0, A_N, TM_Number, nullptr},
    {u"EC", TK_Function, SF_CurrentItem, 0, A_N, TM_Number, nullptr},
    {u"ElementCourant", TK_Function, SF_CurrentItem, 0, A_N, TM_Number, nullptr},
    {u"IsQuotaFullFor", TK_Function, SF_IsQuotaFullFor, 0, A_S, TM_Number, nullptr},
    {u"EstQuotaPleinPour", TK_Function, SF_IsQuotaFullFor, 0, A_S, TM_Number, nullptr},
    {u"ResponseText", TK_Function, SF_ResponseText, 0, A_S A_ON, TM_String, nullptr},
    {u"RT", TK_Function, SF_ResponseText, 0, A_S A_ON, TM_String, nullptr},
    {u"QuotaToDo", TK_Function, SF_QuotaToDo, 0, A_S, TM_Number, nullptr},
    {u"ResponseCount", TK_Function, SF_ResponseCount, 0, A_S, TM_Number, nullptr},
    {u"ReadBinaryFile", TK_Function, SF_ReadBinaryFile, 0, A_S, TM_String, nullptr},
    {u"ReadTextFile", TK_Function, SF_ReadTextFile, 0, A_S, TM_String, nullptr},
    {u"OrderOf", TK_Function, SF_OrderOf, 0, A_S, TM_NumberArray, nullptr},
    {u"ResponseCode", TK_Function, SF_ResponseCode, 0, A_S A_ON, TM_String, nullptr},
    {u"RC", TK_Function, SF_ResponseCode, 0, A_S A_ON, TM_String, nullptr},
    {u"ResponseCodeN", TK_Function, SF_ResponseCodeN, 0, A_S A_ON, TM_Number, nullptr},
    {u"RCN", TK_Function, SF_ResponseCodeN, 0, A_S A_ON, TM_Number, nullptr},
    {u"AvailableQuota", TK_Function, SF_AvailableQuota, 0, A_S, TM_Number, nullptr},
    {u"InterviewTime", TK_Function, SF_InterviewTime, 0, A_S A_OS A_ON, TM_Number, nullptr},
    {u"MaxQuotaToDo", TK_Function, SF_MaxQuotaToDo, 0, A_S A_ON, TM_Number, nullptr},
    {u"CurrentItemOrder", TK_Function, SF_CurrentItemOrder, 0, A_N, TM_Number, nullptr},
    {u"SelectAlea", TK_Function, SF_SelectRandom, kAny, u"", 0, nullptr},

    // Interview values.
    {u"IsQuotaReached", TK_InterviewNumber, IVN_IsQuotaReached, kAny, u"", 0, nullptr},
    {u"EstQuotaAtteint", TK_InterviewNumber, IVN_IsQuotaReached, kAny, u"", 0, nullptr},
    {u"PrctDone", TK_InterviewNumber, IVN_PrctDone, kAny, u"", 0, nullptr},
    {u"PrctFait", TK_InterviewNumber, IVN_PrctDone, kAny, u"", 0, nullptr},
    {u"IntvwID", TK_InterviewNumber, IVN_IntvwID, kAny, u"", 0, nullptr},
    {u"CallId", TK_InterviewNumber, IVN_CallId, kAny, u"", 0, nullptr},
    {u"Seed", TK_InterviewNumber, IVN_Seed, kAny, u"", 0, nullptr},
    {u"ResolutionX", TK_InterviewNumber, IVN_ResolutionX, kAny, u"", 0, nullptr},
    {u"ResolutionY", TK_InterviewNumber, IVN_ResolutionY, kAny, u"", 0, nullptr},
    {u"Mode", TK_InterviewNumber, IVN_Mode, kAny, u"", 0, nullptr},
    {u"LastResult", TK_InterviewNumber, IVN_LastResult, kAny, u"", 0, nullptr},
    {u"LastSubResult", TK_InterviewNumber, IVN_LastSubResult, kAny, u"", 0, nullptr},
    {u"CallCount", TK_InterviewNumber, IVN_CallCount, kAny, u"", 0, nullptr},
    {u"Now", TK_InterviewDate, IVD_Now, kAny, u"", 0, nullptr},
    {u"Date", TK_InterviewDate, IVD_Now, kAny, u"", 0, nullptr},
    {u"StartInterview", TK_InterviewDate, IVD_StartInterview, kAny, u"", 0, nullptr},
    {u"DebutInterview", TK_InterviewDate, IVD_StartInterview, kAny, u"", 0, nullptr},
    {u"EndInterview", TK_InterviewDate, IVD_EndInterview, kAny, u"", 0, nullptr},
    {u"Password", TK_InterviewText, IVT_Password, kAny, u"", 0, nullptr},
    {u"IpAddress", TK_InterviewText, IVT_IpAddress, kAny, u"", 0, nullptr},
    {u"AgentName", TK_InterviewText, IVT_AgentName, kAny, u"", 0, nullptr},
    {u"NomEnqueteur", TK_InterviewText, IVT_AgentName, kAny, u"", 0, nullptr},
    {u"GUID", TK_InterviewText, IVT_Guid, kAny, u"", 0, nullptr},

    // The current question, the statements and the two objects.
    {u"CURRENTQUESTION", TK_QuestionName, kCurrentQuestionValue, kAny, u"", 0, nullptr},
    {u"Write", TK_Statement, ST_Write, kAny, u"", 0, nullptr},
    {u"WriteEncoded", TK_Statement, ST_WriteEncoded, kAny, u"", 0, nullptr},
    {u"Browser", TK_BrowserObject, kBrowserObjectId, kAny, u"", 0, nullptr},
    {u"CurrentKEL", TK_KelObject, kKelObjectId, kAny, u"", 0, nullptr},

    // Members bound at compile time and computed by the language object.
    {u"Value", TK_Property, SP_Value, kAny, u"", 0, nullptr},
    {u"AllValues", TK_Property, SP_AllValues, kAny, u"", 0, nullptr},
    {u"Responses", TK_Property, SP_Responses, kAny, u"", 0, nullptr},
    {u"AvailableResponses", TK_Property, SP_AvailableResponses, kAny, u"", 0, nullptr},
    {u"Caption", TK_Property, SP_Caption, kAny, u"", 0, nullptr},
    {u"EntryCode", TK_Property, SP_EntryCode, kAny, u"", 0, nullptr},
    {u"EntryCodeStr", TK_Property, SP_EntryCodeStr, kAny, u"", 0, nullptr},
    {u"ParentLoop", TK_Property, SP_ParentLoop, kAny, u"", 0, nullptr},
    {u"CurrentIteration", TK_Property, SP_CurrentIteration, kAny, u"", 0, nullptr},
    {u"IsLastIteration", TK_Property, SP_IsLastIteration, kAny, u"", 0, nullptr},
    {u"Answers", TK_Property, SP_Answers, kAny, u"", 0, nullptr},
    {u"ResourceURL", TK_Property, SP_ResourceURL, kAny, u"", 0, nullptr},
    {u"Index", TK_Property, SP_Index, kAny, u"", 0, nullptr},
    {u"EntryCodetoIndex", TK_Method, SM_EntryCodetoIndex, kAny, u"", 0, nullptr},
    {u"IndexToEntryCode", TK_Method, SM_IndexToEntryCode, kAny, u"", 0, nullptr},
    {u"IndexToEntryCodeStr", TK_Method, SM_IndexToEntryCodeStr, kAny, u"", 0, nullptr},
    {u"Iteration", TK_Method, SM_Iteration, kAny, u"", 0, nullptr},
    {u"HasDK", TK_Property, SP_HasDK, TM_Question, u"", TM_Number, nullptr},
    {u"HasNA", TK_Property, SP_HasNA, TM_Question, u"", TM_Number, nullptr},

    // Members of questions.
    {u"Shortcut", TK_Property, SP_Shortcut, TM_Question, u"", TM_String, EvaluateQuestionProperty},
    {u"LongCaption", TK_Property, SP_LongCaption, TM_Question, u"", TM_String, EvaluateQuestionProperty},
    {u"ShortCaption", TK_Property, SP_ShortCaption, TM_Question, u"", TM_String, EvaluateQuestionProperty},
    {u"Type", TK_Property, SP_Type, TM_Question | TM_KelContent | TM_KelProperty, u"", TM_String,
     EvaluateQuestionProperty},
    {u"id", TK_Property, SP_Id, TM_Question | TM_Response | TM_KelProperty, u"", TM_Number,
     EvaluateQuestionProperty},
    {u"Decimals", TK_Property, SP_Decimals, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"MinValue", TK_Property, SP_MinValue, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"MaxValue", TK_Property, SP_MaxValue, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"IsDateOnly", TK_Property, SP_IsDateOnly, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"IsTimeOnly", TK_Property, SP_IsTimeOnly, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"IsAllowDK", TK_Property, SP_IsAllowDK, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"IsOrdered", TK_Property, SP_IsOrdered, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"HasParentLoop", TK_Property, SP_HasParentLoop, TM_Question, u"", TM_Number, EvaluateQuestionProperty},
    {u"MinDate", TK_Property, SP_MinDate, TM_Question, u"", TM_Date, EvaluateQuestionProperty},
    {u"MaxDate", TK_Property, SP_MaxDate, TM_Question, u"", TM_Date, EvaluateQuestionProperty},
    {u"DKEntry", TK_Property, SP_DKEntry, TM_Question, u"", TM_String, EvaluateQuestionProperty},
    {u"InputName", TK_Method, SM_InputName, TM_Question | TM_Response, A_OS, TM_String, EvaluateInputNameValue},
    {u"InputValue", TK_Method, SM_InputValue, TM_Question | TM_Response, A_OS, TM_String, EvaluateInputNameValue},

    // Members of responses.
    {u"IsExclusive", TK_Property, SP_IsExclusive, TM_Response, u"", TM_Number, EvaluateResponseProperty},
    {u"IsIgnored", TK_Property, SP_IsIgnored, TM_Response, u"", TM_Number, EvaluateResponseProperty},
    {u"Order", TK_Property, SP_Order, TM_Response, u"", TM_Number, EvaluateResponseProperty},
    {u"Factor", TK_Property, SP_Factor, TM_Response, u"", TM_Number, EvaluateResponseProperty},
    {u"IsSelected", TK_Property, SP_IsSelected, TM_Response, u"", TM_Number, EvaluateResponseProperty},
    {u"Rank", TK_Property, SP_Rank, TM_Response, u"", TM_Number, EvaluateResponseProperty},

    // Members of the browser.
    {u"Name", TK_Property, SP_Name, TM_Browser | TM_Kel, u"", TM_String, EvaluateBrowserIdentity},
    {u"Version", TK_Property, SP_Version, TM_Browser, u"", TM_String, EvaluateBrowserIdentity},
    {u"OS", TK_Property, SP_OS, TM_Browser, u"", TM_String, EvaluateBrowserIdentity},
    {u"Mobile", TK_Property, SP_Mobile, TM_Browser, u"", TM_Number, EvaluateBrowserIdentity},
    {u"ScreenAvailWidth", TK_Property, SP_ScreenAvailWidth, TM_Browser, u"", TM_Number, EvaluateBrowserResolution},
    {u"ScreenAvailHeight", TK_Property, SP_ScreenAvailHeight, TM_Browser, u"", TM_Number, EvaluateBrowserResolution},
    {u"ScreenWidth", TK_Property, SP_ScreenWidth, TM_Browser, u"", TM_Number, EvaluateBrowserResolution},
    {u"ScreenHeight", TK_Property, SP_ScreenHeight, TM_Browser, u"", TM_Number, EvaluateBrowserResolution},
    {u"ScreenColorDepth", TK_Property, SP_ScreenColorDepth, TM_Browser, u"", TM_Number, EvaluateBrowserResolution},
    {u"WindowWidth", TK_Property, SP_WindowWidth, TM_Browser, u"", TM_Number, EvaluateBrowserResolution},
    {u"WindowHeight", TK_Property, SP_WindowHeight, TM_Browser, u"", TM_Number, EvaluateBrowserResolution},
    {u"Support", TK_Method, SM_Support, TM_Browser, A_S, TM_Number, EvaluateBrowserCapability},
    {u"PluginVersion", TK_Method, SM_PluginVersion, TM_Browser, A_S, TM_String, EvaluateBrowserCapability},

    // Members of the KEL and of its contents.
    {u"InstanceId", TK_Property, SP_InstanceId, TM_Kel, u"", TM_Number, EvaluateKelProperty},
    {u"OutputId", TK_Property, SP_OutputId, TM_Kel, u"", TM_String, EvaluateKelProperty},
    {u"Properties", TK_Property, SP_Properties, TM_Kel, u"", TM_KelPropertyArray, EvaluateKelProperty},
    {u"Contents", TK_Property, SP_Contents, TM_Kel, u"", TM_KelContentArray, EvaluateKelProperty},
    {u"GetValue", TK_Method, SM_GetValue, TM_Kel, A_S, TM_String, EvaluateKelMethod},
    {u"URLTo", TK_Method, SM_URLTo, TM_Kel, A_S, TM_String, EvaluateKelMethod},
    {u"PropValue", TK_Method, SM_PropValue, TM_Kel, A_S, TM_String, EvaluateKelMethod},
    {u"GetProperty", TK_Method, SM_GetProperty, TM_Kel, A_S, TM_KelProperty, EvaluateKelMethod},
    {u"GetContent", TK_Method, SM_GetContent, TM_Kel, A_S, TM_KelContent, EvaluateKelMethod},
    {u"FileName", TK_Property, SP_FileName, TM_KelContent, u"", TM_String, EvaluateKelContentProperty},
    {u"Mode", TK_Property, SP_Mode, TM_KelContent, u"", TM_String, EvaluateKelContentProperty},
    {u"Position", TK_Property, SP_Position, TM_KelContent, u"", TM_String, EvaluateKelContentProperty},
    {u"ToText", TK_Method, SM_ToText, TM_KelContent, u"", TM_String, EvaluateKelContentMethod},
    {u"ToURL", TK_Method, SM_ToURL, TM_KelContent, u"", TM_String, EvaluateKelContentMethod},
};

#undef A_N
#undef A_ON
#undef A_S
#undef A_OS

} // namespace

// The rows have internal linkage, so other source files reach them only through this call. Both
// the array and the literals its names point to live as long as the program, so a caller may keep
// the span or a name pointer without copying. The bounds come from the array itself, so a new row
// needs no count changed. Order matters where a name repeats: Mode comes first as the interview
// number and later as the KEL content property, which becomes the alternative. CoerceOperand looks
// up Value, Index and Name by their text, so renaming or removing those rows breaks the default
// members of questions, responses and browsers.
std::span<const SurveyKeywordRow> SurveyKeywordRows() { return {std::begin(kRows), std::end(kRows)}; }
