// The survey keyword table's numbered ids, named by the kind of token they
// belong to (ids repeat across kinds), and the table's rows.
#pragma once

#include <span>

#include "language/LanguageTypes.h"

// Functions (TK_Function); the compiler checks their arguments by id.
enum SurveyFunctionId : int {
    SF_Random = 1,
    SF_CurrentItem = 3,
    SF_IsQuotaFullFor = 14,
    SF_ResponseText = 22,
    SF_QuotaToDo = 32,
    SF_ResponseCount = 40,
    SF_ReadBinaryFile = 43,
    SF_ReadTextFile = 44,
    SF_OrderOf = 45,
    SF_ResponseCode = 47,
    SF_ResponseCodeN = 48,
    SF_AvailableQuota = 49,
    SF_InterviewTime = 55,
    SF_MaxQuotaToDo = 59,
    SF_CurrentItemOrder = 60,
    SF_SelectRandom = 215, // the core's SelectRandom under another name
};

// Interview numbers (TK_InterviewNumber).
enum InterviewNumberId : int {
    IVN_IsQuotaReached = 0,
    IVN_PrctDone = 1,
    IVN_IntvwID = 2,
    IVN_CallId = 3,
    IVN_Seed = 4,
    IVN_ResolutionX = 5,
    IVN_ResolutionY = 6,
    IVN_Mode = 7,
    IVN_LastResult = 8,
    IVN_LastSubResult = 9,
    IVN_CallCount = 10,
};

// Interview dates (TK_InterviewDate).
enum InterviewDateId : int {
    IVD_Now = 0,
    IVD_StartInterview = 1,
    IVD_EndInterview = 2,
};

// Interview texts (TK_InterviewText); no keyword carries IVT_Unnamed.
enum InterviewTextId : int {
    IVT_Password = 0,
    IVT_Unnamed = 1,
    IVT_IpAddress = 2,
    IVT_AgentName = 3,
    IVT_Guid = 4,
};

// CURRENTQUESTION is a question name (TK_QuestionName) with this value.
constexpr int kCurrentQuestionValue = -2;

// Statements (TK_Statement).
enum SurveyStatementId : int {
    ST_Write = 0,
    ST_WriteEncoded = 1,
};

// Properties (TK_Property) of questions, responses, the browser, the KEL and
// its contents. They sit beside the core's property ids 8 to 11.
enum SurveyPropertyId : int {
    SP_Shortcut = 0,
    SP_Value = 1,
    SP_AllValues = 2,
    SP_Responses = 3,
    SP_AvailableResponses = 4,
    SP_Caption = 5,
    SP_EntryCode = 6,
    SP_EntryCodeStr = 7,
    SP_Type = 12,
    SP_ParentLoop = 13,
    SP_LongCaption = 14,
    SP_ShortCaption = 15,
    SP_CurrentIteration = 16,
    SP_IsLastIteration = 17,
    SP_Answers = 18,
    SP_ResourceURL = 19,
    SP_Index = 20,
    SP_IsExclusive = 21,
    SP_IsIgnored = 22,
    SP_Order = 23,
    SP_HasDK = 24,
    SP_HasNA = 25,
    SP_Factor = 26,
    SP_Name = 27,
    SP_Version = 28,
    SP_OS = 29,
    SP_Mobile = 30,
    SP_ScreenAvailWidth = 31,
    SP_ScreenAvailHeight = 32,
    SP_ScreenWidth = 33,
    SP_ScreenHeight = 34,
    SP_ScreenColorDepth = 35,
    SP_WindowWidth = 36,
    SP_WindowHeight = 37,
    SP_Id = 38,
    SP_Decimals = 39,
    SP_MinDate = 40,
    SP_MaxDate = 41,
    SP_IsDateOnly = 42,
    SP_IsTimeOnly = 43,
    SP_IsAllowDK = 44,
    SP_DKEntry = 45,
    SP_IsOrdered = 46,
    SP_HasParentLoop = 47,
    SP_IsSelected = 48,
    SP_MinValue = 49,
    SP_MaxValue = 50,
    SP_InstanceId = 51,
    SP_OutputId = 52,
    SP_Properties = 53,
    SP_Contents = 54,
    SP_FileName = 55,
    SP_Mode = 56, // the alternative definition of Mode
    SP_Position = 57,
    SP_Rank = 58,
};

// Methods (TK_Method), in the gaps between the core's method ids.
enum SurveyMethodId : int {
    SM_EntryCodetoIndex = 2,
    SM_IndexToEntryCode = 3,
    SM_IndexToEntryCodeStr = 4,
    SM_Iteration = 28,
    SM_Support = 35,
    SM_PluginVersion = 36,
    SM_GetValue = 37,
    SM_URLTo = 43,
    SM_PropValue = 44,
    SM_GetProperty = 45,
    SM_ToText = 46,
    SM_ToURL = 47,
    SM_GetContent = 48,
    SM_InputName = 49,
    SM_InputValue = 50,
};

// The browser object (TK_BrowserObject) and the KEL object (TK_KelObject) are
// each one keyword of id 0.
constexpr int kBrowserObjectId = 0;
constexpr int kKelObjectId = 0;

// One definition of the table under one name; aliases are rows of their own.
struct SurveyKeywordRow {
    const char16_t* name;
    int kind;
    int id;
    int appliesTo;
    const char16_t* signature; // ArgumentCode characters
    int resultMask;
    KeywordHandler handler;
};

// Every row in insertion order; a name met again adds an alternative.
std::span<const SurveyKeywordRow> SurveyKeywordRows();
