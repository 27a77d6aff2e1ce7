// Keyword ids (CKeyword::m_value) of the built-in words, one enum per token kind:
// the keyword table's rows, the call checks and the evaluators all name them here.
// Ids repeat across kinds (method 8 Ceil, property 8 Count); a word of kind
// MethodOrFunction keeps its method id when it is compiled as a function.
#pragma once

// TK_Function: the core functions, and the survey layer's that the call checks know.
enum FunctionId : int {
    FN_Size = 0,               // Size(a), Taille: element count
    FN_Random = 1,             // Random(n), Alea (survey)
    FN_Not = 2,                // Not(x), Non
    FN_CurrentItem = 3,        // CurrentItem(n), CI, EC, ElementCourant (survey)
    FN_Int = 5,                // Int(x), Entier: truncated
    FN_WeekDay = 7,            // WeekDay(d): 1 Sunday .. 7
    FN_IsQuotaFullFor = 14,    // IsQuotaFullFor(s), EstQuotaPleinPour (survey)
    FN_WeekDayAsString = 15,   // WeekDayAsString(d): English day name
    FN_MonthAsString = 16,     // MonthAsString(d): English month name
    FN_CvNrNi = 19,            // CvNrNi(x[, y]), CvDkNa: a missing value as y or 0
    FN_Len = 21,               // Len(s)
    FN_ResponseText = 22,      // ResponseText(s[, n]), RT (survey)
    FN_GetParameter = 24,      // GetParameter(s, n[, sep])
    FN_Val = 25,               // Val(s)
    FN_On = 26,                // On(n, a, b, ...): the n-th alternative, else the last
    FN_Mid = 28,               // Mid(s, from, count)
    FN_InStr = 31,             // InStr(what, in): 1-based, ASCII case ignored
    FN_QuotaToDo = 32,         // QuotaToDo(s) (survey)
    FN_UCase = 33,             // UCase(s)
    FN_LCase = 34,             // LCase(s)
    FN_Range = 35,             // Range(a, b): the number array a..b
    FN_CDate = 37,             // CDate(s)
    FN_ResponseCount = 40,     // ResponseCount(s) (survey)
    FN_ReadBinaryFile = 43,    // ReadBinaryFile(s) (survey)
    FN_ReadTextFile = 44,      // ReadTextFile(s) (survey)
    FN_OrderOf = 45,           // OrderOf(s): number array (survey)
    FN_ResponseCode = 47,      // ResponseCode(s[, n]), RC (survey)
    FN_ResponseCodeN = 48,     // ResponseCodeN(s[, n]), RCN (survey)
    FN_AvailableQuota = 49,    // AvailableQuota(s) (survey)
    FN_Khi2 = 50,              // Khi2(x, degrees)
    FN_Normal = 51,            // Normal(x)
    FN_NormalInv = 52,         // NormalInv(p)
    FN_Student = 53,           // Student(x, degrees)
    FN_InterviewTime = 55,     // InterviewTime(s[, s[, n]]) (survey)
    FN_FindIndexIn = 57,       // FindIndexIn(a, x): 1-based, 0 when absent
    FN_MaxQuotaToDo = 59,      // MaxQuotaToDo(s[, n]) (survey)
    FN_CurrentItemOrder = 60,  // CurrentItemOrder(n) (survey)
    FN_Abs = 201,              // the methods that are functions without a '.'
    FN_Pow = 202,
    FN_Replace = 203,
    FN_IsDate = 204,
    FN_IsEmail = 205,
    FN_IsUKPostcode = 206,
    FN_Format = 207,           // Format(x, decimals): fixed-point text
    FN_Avg = 208,              // Avg(a), Moy: mean of the answered numbers
    FN_Sum = 209,              // Sum(a), Somme: total of the answered numbers
    FN_Min = 210,              // Min(a, ...): over every argument
    FN_Max = 211,              // Max(a, ...)
    FN_IndexOfMin = 212,       // IndexOfMin(a[, n]): 1-based place of the n-th smallest
    FN_IndexOfMax = 213,       // IndexOfMax(a[, n])
    FN_Shuffle = 214,          // Shuffle(a)
    FN_SelectRandom = 215,     // SelectRandom(a, n), SelectAlea
    FN_Month = 401,            // Month(d), Mois: the date parts as functions
    FN_Year = 402,             // Year(d), Annee
    FN_Day = 403,              // Day(d), Jour
    FN_Hour = 404,             // Hour(d), Heure
    FN_Minute = 405,           // Minute(d)
    FN_Second = 406,           // Second(d), Seconde
};

// TK_Method, and TK_MethodOrFunction from 201 on.
enum MethodId : int {
    MT_ToString = 0,        // the value's text (slot 28)
    MT_TypeOf = 1,          // "number", "string", "array", ...
    MT_Push = 5,            // v.Push(x): appends to the variable, a statement
    MT_ToInt = 6,           // truncated
    MT_Round = 7,           // Round([decimals])
    MT_Ceil = 8,            // Ceil([decimals])
    MT_Floor = 9,           // Floor([decimals])
    MT_ToSeconds = 10,      // days as seconds
    MT_ToMinutes = 11,      // days as minutes
    MT_ToHours = 12,        // days as hours
    MT_ToDays = 13,         // the number itself
    MT_ToUpperCase = 14,
    MT_ToLowerCase = 15,
    MT_IndexOf = 16,        // 1-based place in a text or an array
    MT_SubString = 17,      // SubString(from[, count])
    MT_Left = 18,           // Left(n)
    MT_Right = 19,          // Right(n)
    MT_Split = 20,          // Split([separator]): string array
    MT_Trim = 21,
    MT_IsMatch = 22,        // IsMatch(pattern)
    MT_ToNumber = 23,       // of a text or a date
    MT_IsNumber = 24,
    MT_StdDev = 25,         // population standard deviation
    MT_Sort = 26,           // ascending, in place
    MT_SortDesc = 27,       // descending, in place
    MT_Insert = 29,         // Insert(x): appended, in place
    MT_InsertAt = 30,       // InsertAt(p, x), in place
    MT_Remove = 31,         // Remove(x): every occurrence, in place
    MT_RemoveAt = 32,       // RemoveAt(p), in place
    MT_ToDate = 33,         // ToDate([picture])
    MT_Merge = 34,          // Merge(a): union, in place
    MT_ToRGB = 38,          // a colour text as "r,g,b"
    MT_ToRGBA = 39,         // as "r,g,b,a"
    MT_ToHexa = 40,         // as "#rrggbb"
    MT_SetAt = 41,          // SetAt(p, x), in place
    MT_Join = 42,           // Join([separator])
    MT_SplitToNumbers = 51, // SplitToNumbers([separator]): number array
    MT_Abs = 201,           // from here on, also functions
    MT_Pow = 202,           // Pow(e)
    MT_Replace = 203,       // Replace(search, by[, exactCase])
    MT_IsDate = 204,        // IsDate([picture])
    MT_IsEmail = 205,
    MT_IsUKPostcode = 206,
    MT_Format = 207,        // Format(picture[, decimal[, thousands]])
    MT_Avg = 208,
    MT_Sum = 209,
    MT_Min = 210,           // Min([n]): the n-th smallest
    MT_Max = 211,           // Max([n]): the n-th largest
    MT_IndexOfMin = 212,
    MT_IndexOfMax = 213,
    MT_Shuffle = 214,       // Shuffle([offset]), in place
    MT_SelectRandom = 215,  // SelectRandom([n])
};

// TK_Property.
enum PropertyId : int {
    PR_Count = 8,      // element count of an array
    PR_Length = 9,     // length of a text
    PR_DayOfWeek = 10, // 1 Sunday .. 7
    PR_DayOfYear = 11, // 1 .. 366
};

// TK_DatePart: members of a date, also written as functions (FN_Month ...).
enum DatePartId : int {
    DP_Month = 401,
    DP_Year = 402,
    DP_Day = 403,
    DP_Hour = 404,
    DP_Minute = 405,
    DP_Second = 406,
};
