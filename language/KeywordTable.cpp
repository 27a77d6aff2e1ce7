// The core keyword table: every TazmoScript word that is not the survey layer's,
// built once per process and read without a lock afterwards.
#include "language/CTazmoLanguage.h"
#include "language/KeywordHandlers.h"
#include "language/KeywordIds.h"

namespace {

// Holds the built-in words as constant rows and turns them into one map from name to CKeyword,
// shared by the whole process. BuildKeywordTable fills a new map from the rows and then publishes
// it through g_table; GetKeywordTable lends that pointer out, and FreeKeywordTable deletes the
// map. A static owner object calls the free at exit. Since no lock guards the pointer, the build
// has to be finished before other threads read the table, and the free has to wait until they are
// done.
struct KeywordRow {
    // The key in the map. An alias has a row of its own with the same kind and value, as Size and
    // Taille do, so a change to one must be repeated in the other.
    const char16_t* name;
    // The value can be understood only together with the kind: 7 is WeekDay under TK_Function but
    // Round under TK_Method.
    int kind;
    // A double because TK_Number rows keep the constant itself here, such as NR, 0 or 1. For other
    // kinds it is an id, which the handlers turn back into an integer before their switch.
    double value;
    // Receiver types the word accepts, as TM_ bits that can be combined: ToNumber takes TM_String
    // | TM_Date. Rows with 0 are functions, which have no receiver.
    int appliesTo;
    // One code per argument, in call order. An empty text does not prove that the word takes no
    // argument: Push, Insert and On have arguments and yet no codes here.
    const char16_t* signature;
    // The type of the result, as a TM_ bit. It is 0 where the row states none, as for On, IndexOf
    // and the operators.
    int resultMask;
    // Null leaves the word to the evaluators' own switch on the id. A handler can stand in several
    // rows, since it tells the words apart by value: EvaluateDatePart answers both DayOfWeek and
    // Month. An id added to such a row therefore needs a case in that handler as well.
    KeywordHandler handler;
};

constexpr int kAny = TM_Any;
// Serves in both mask columns: as the receiver of Sort and as the result of Range.
constexpr int kNumberArray = TM_NumberArray;

// Argument codes, one character each.
#define A_N u"\x01"
// Marks a number that may be left out, as in Round([decimals]); Pow(e), which needs its number,
// has A_N.
#define A_ON u"\x02"
// The codes are separate string literals so that neighbours join into one signature: A_S A_N A_OS
// becomes the three characters 3, 1, 4. A hex escape ends with its own literal, so joining cannot
// merge two codes.
#define A_S u"\x03"
// The text counterpart of A_ON: the separator of Split may be left out, the pattern of IsMatch,
// with A_S, may not.
#define A_OS u"\x04"
#define A_D u"\x05"
// Used by Size and its alias Taille alone.
#define A_SZ u"\x06"
// For functions that get the array as an argument, such as Moy and Somme. Avg and Sum have it as
// their receiver, so their rows name the array in appliesTo and leave the signature empty.
#define A_NA u"\x07"

// Rows of one definition under several names repeat it; ForSum is inserted twice.
const KeywordRow kRows[] = {
    // Operators, constants and logical words.
    {u"In", TK_Comparison, CO_Less, kAny, u"", 0, nullptr},
    {u"IsIncludedIn", TK_Comparison, CO_Less, kAny, u"", 0, nullptr},
    {u"EstInclusDans", TK_Comparison, CO_Less, kAny, u"", 0, nullptr},
    {u"Has", TK_Comparison, CO_Has, kAny, u"", 0, nullptr},
    {u"A", TK_Comparison, CO_Has, kAny, u"", 0, nullptr},
    {u"HasNone", TK_Comparison, CO_HasNone, kAny, u"", 0, nullptr},
    {u"AAucun", TK_Comparison, CO_HasNone, kAny, u"", 0, nullptr},
    {u"HasAllAndNoOther", TK_Comparison, CO_HasAllAndNoOther, kAny, u"", 0, nullptr},
    {u"AToutesEtAucuneAutre", TK_Comparison, CO_HasAllAndNoOther, kAny, u"", 0, nullptr},
    {u"HasAll", TK_Comparison, CO_HasAll, kAny, u"", 0, nullptr},
    {u"AToutes", TK_Comparison, CO_HasAll, kAny, u"", 0, nullptr},
    {u"HasAndNoOther", TK_Comparison, CO_HasAndNoOther, kAny, u"", 0, nullptr},
    {u"AEtAucuneAutre", TK_Comparison, CO_HasAndNoOther, kAny, u"", 0, nullptr},
    {u"Union", TK_Arithmetic, AO_Add, kAny, u"", 0, nullptr},
    {u"Intersection", TK_Arithmetic, AO_Intersect, kAny, u"", 0, nullptr},
    {u"Mod", TK_Arithmetic, AO_Mod, kAny, u"", 0, nullptr},
    {u"NR", TK_Number, NR, kAny, u"", 0, nullptr},
    {u"DK", TK_Number, NR, kAny, u"", 0, nullptr},
    {u"False", TK_Number, 0, kAny, u"", 0, nullptr},
    {u"Faux", TK_Number, 0, kAny, u"", 0, nullptr},
    {u"True", TK_Number, 1, kAny, u"", 0, nullptr},
    {u"Vrai", TK_Number, 1, kAny, u"", 0, nullptr},
    {u"And", TK_Logical, LO_And, kAny, u"", 0, nullptr},
    {u"Et", TK_Logical, LO_And, kAny, u"", 0, nullptr},
    {u"Or", TK_Logical, LO_Or, kAny, u"", 0, nullptr},
    {u"Ou", TK_Logical, LO_Or, kAny, u"", 0, nullptr},

    // Statement words.
    {u"ForSum", TK_LoopWord, LW_ForSum, kAny, u"", 0, nullptr},
    {u"ForSum", TK_LoopWord, LW_ForSum, kAny, u"", 0, nullptr},
    {u"ForSet", TK_LoopWord, LW_ForSet, kAny, u"", 0, nullptr},
    {u"ForMax", TK_LoopWord, LW_ForMax, kAny, u"", 0, nullptr},
    {u"ForMin", TK_LoopWord, LW_ForMin, kAny, u"", 0, nullptr},
    {u"FOR", TK_LoopWord, LW_For, kAny, u"", 0, nullptr},
    {u"NEXT", TK_LoopWord, LW_Next, kAny, u"", 0, nullptr},
    {u"To", TK_LoopWord, LW_To, kAny, u"", 0, nullptr},
    {u"EXIT", TK_LoopWord, LW_Exit, kAny, u"", 0, nullptr},
    {u"BREAK", TK_LoopWord, LW_Break, kAny, u"", 0, nullptr},
    {u"RETURN", TK_Control, CC_Return, kAny, u"", 0, nullptr},
    {u"IF", TK_IfWord, IW_If, kAny, u"", 0, nullptr},
    {u"ENDIF", TK_IfWord, IW_EndIf, kAny, u"", 0, nullptr},
    {u"THEN", TK_IfWord, IW_Then, kAny, u"", 0, nullptr},
    {u"ELSE", TK_IfWord, IW_Else, kAny, u"", 0, nullptr},
    {u"ELSEIF", TK_IfWord, IW_ElseIf, kAny, u"", 0, nullptr},
    {u"END", TK_IfWord, IW_End, kAny, u"", 0, nullptr},

    // Functions: receiver 0, evaluated by id.
    {u"Size", TK_Function, FN_Size, 0, A_SZ, TM_Number, nullptr},
    {u"Taille", TK_Function, FN_Size, 0, A_SZ, TM_Number, nullptr},
    {u"Not", TK_Function, FN_Not, 0, A_N, TM_Number, nullptr},
    {u"Non", TK_Function, FN_Not, 0, A_N, TM_Number, nullptr},
    {u"Int", TK_Function, FN_Int, 0, A_N, TM_Number, nullptr},
    {u"Entier", TK_Function, FN_Int, 0, A_N, TM_Number, nullptr},
    {u"WeekDay", TK_Function, FN_WeekDay, 0, A_D, TM_Number, nullptr},
    {u"WeekDayAsString", TK_Function, FN_WeekDayAsString, 0, A_D, TM_String, nullptr},
    {u"MonthAsString", TK_Function, FN_MonthAsString, 0, A_D, TM_String, nullptr},
    {u"CvNrNi", TK_Function, FN_CvNrNi, 0, A_N, TM_Number, nullptr},
    {u"CvDkNa", TK_Function, FN_CvNrNi, 0, A_N, TM_Number, nullptr},
    {u"Len", TK_Function, FN_Len, 0, A_S, TM_Number, nullptr},
    {u"GetParameter", TK_Function, FN_GetParameter, 0, A_S A_N A_OS, TM_Number, nullptr},
    {u"Val", TK_Function, FN_Val, 0, A_S, TM_Number, nullptr},
    // Its arguments are tested by id at compile time.
    {u"On", TK_Function, FN_On, kAny, u"", 0, nullptr},
    {u"Mid", TK_Function, FN_Mid, 0, A_S A_N A_ON, TM_String, nullptr},
    {u"InStr", TK_Function, FN_InStr, 0, A_S A_S, TM_Number, nullptr},
    {u"UCase", TK_Function, FN_UCase, 0, A_S, TM_String, nullptr},
    {u"LCase", TK_Function, FN_LCase, 0, A_S, TM_String, nullptr},
    {u"Range", TK_Function, FN_Range, 0, A_N A_N, kNumberArray, nullptr},
    {u"CDate", TK_Function, FN_CDate, 0, A_S, TM_Date, nullptr},
    {u"Khi2", TK_Function, FN_Khi2, 0, A_N A_N, TM_Number, nullptr},
    {u"Normal", TK_Function, FN_Normal, 0, A_N, TM_Number, nullptr},
    {u"NormalInv", TK_Function, FN_NormalInv, 0, A_N, TM_Number, nullptr},
    {u"Student", TK_Function, FN_Student, 0, A_N A_N, TM_Number, nullptr},
    {u"FindIndexIn", TK_Function, FN_FindIndexIn, 0, A_NA A_N, TM_Number, nullptr},
    {u"Moy", TK_Function, FN_Avg, 0, A_NA, TM_Number, nullptr},
    {u"Somme", TK_Function, FN_Sum, 0, A_NA, TM_Number, nullptr},
    {u"Mois", TK_Function, FN_Month, 0, A_D, TM_Number, nullptr},
    {u"Annee", TK_Function, FN_Year, 0, A_D, TM_Number, nullptr},
    {u"Jour", TK_Function, FN_Day, 0, A_D, TM_Number, nullptr},
    {u"Heure", TK_Function, FN_Hour, 0, A_D, TM_Number, nullptr},
    {u"Seconde", TK_Function, FN_Second, 0, A_D, TM_Number, nullptr},

    // Properties and date parts.
    {u"Count", TK_Property, PR_Count, kAny, u"", 0, nullptr},
    {u"Length", TK_Property, PR_Length, TM_String, u"", TM_Number, nullptr},
    {u"DayOfWeek", TK_Property, PR_DayOfWeek, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"DayOfYear", TK_Property, PR_DayOfYear, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Month", TK_DatePart, DP_Month, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Year", TK_DatePart, DP_Year, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Day", TK_DatePart, DP_Day, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Hour", TK_DatePart, DP_Hour, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Minute", TK_DatePart, DP_Minute, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Second", TK_DatePart, DP_Second, TM_Date, u"", TM_Number, EvaluateDatePart},

    // Methods.
    {u"ToString", TK_Method, MT_ToString, TM_AllButSize, u"", TM_String, nullptr},
    {u"TypeOf", TK_Method, MT_TypeOf, TM_AllButSize, u"", TM_String, nullptr},
    {u"Push", TK_Method, MT_Push, kAny, u"", 0, nullptr},
    {u"ToInt", TK_Method, MT_ToInt, TM_Number, u"", TM_Number, nullptr},
    {u"Round", TK_Method, MT_Round, TM_Number, A_ON, TM_Number, nullptr},
    {u"Ceil", TK_Method, MT_Ceil, TM_Number, A_ON, TM_Number, nullptr},
    {u"Floor", TK_Method, MT_Floor, TM_Number, A_ON, TM_Number, nullptr},
    {u"ToSeconds", TK_Method, MT_ToSeconds, TM_Number, u"", TM_Number, nullptr},
    {u"ToMinutes", TK_Method, MT_ToMinutes, TM_Number, u"", TM_Number, nullptr},
    {u"ToHours", TK_Method, MT_ToHours, TM_Number, u"", TM_Number, nullptr},
    {u"ToDays", TK_Method, MT_ToDays, TM_Number, u"", TM_Number, nullptr},
    {u"ToUpperCase", TK_Method, MT_ToUpperCase, TM_String, u"", TM_String, nullptr},
    {u"ToLowerCase", TK_Method, MT_ToLowerCase, TM_String, u"", TM_String, nullptr},
    {u"IndexOf", TK_Method, MT_IndexOf, kAny, u"", 0, nullptr},
    {u"SubString", TK_Method, MT_SubString, TM_String, A_N A_ON, TM_String, nullptr},
    {u"Left", TK_Method, MT_Left, TM_String, A_N, TM_String, nullptr},
    {u"Right", TK_Method, MT_Right, TM_String, A_N, TM_String, nullptr},
    {u"Split", TK_Method, MT_Split, TM_String, A_OS, TM_StringArray, nullptr},
    {u"Trim", TK_Method, MT_Trim, TM_String, u"", TM_String, nullptr},
    {u"IsMatch", TK_Method, MT_IsMatch, TM_String, A_S, TM_Number, nullptr},
    {u"ToNumber", TK_Method, MT_ToNumber, TM_String | TM_Date, u"", TM_Number, nullptr},
    {u"IsNumber", TK_Method, MT_IsNumber, TM_String, u"", TM_Number, nullptr},
    {u"StdDev", TK_Method, MT_StdDev, kNumberArray, u"", TM_Number, StdDev},
    {u"Sort", TK_Method, MT_Sort, kNumberArray, u"", kNumberArray, nullptr},
    {u"SortDesc", TK_Method, MT_SortDesc, kNumberArray, u"", kNumberArray, nullptr},
    {u"Insert", TK_Method, MT_Insert, kAny, u"", 0, nullptr},
    {u"InsertAt", TK_Method, MT_InsertAt, kAny, u"", 0, nullptr},
    {u"Remove", TK_Method, MT_Remove, kAny, u"", 0, nullptr},
    {u"RemoveAt", TK_Method, MT_RemoveAt, kAny, u"", 0, nullptr},
    {u"ToDate", TK_Method, MT_ToDate, TM_String, A_OS, TM_Date, nullptr},
    {u"Merge", TK_Method, MT_Merge, kAny, u"", 0, nullptr},
    {u"ToRGB", TK_Method, MT_ToRGB, TM_String, u"", TM_String, EvaluateColour},
    {u"ToRGBA", TK_Method, MT_ToRGBA, TM_String, u"", TM_String, EvaluateColour},
    {u"ToHexa", TK_Method, MT_ToHexa, TM_String, u"", TM_String, EvaluateColour},
    {u"SetAt", TK_Method, MT_SetAt, kAny, u"", 0, nullptr},
    {u"Join", TK_Method, MT_Join, kNumberArray | TM_StringArray | TM_DateArray, A_OS, TM_String, nullptr},
    {u"SplitToNumbers", TK_Method, MT_SplitToNumbers, TM_String, A_OS, kNumberArray, nullptr},

    // Methods that are functions when no '.' comes before them.
    {u"Abs", TK_MethodOrFunction, MT_Abs, TM_Number, u"", TM_Number, nullptr},
    {u"Pow", TK_MethodOrFunction, MT_Pow, TM_Number, A_N, TM_Number, nullptr},
    {u"Replace", TK_MethodOrFunction, MT_Replace, TM_String, A_S A_S A_ON, TM_String, nullptr},
    {u"IsDate", TK_MethodOrFunction, MT_IsDate, TM_String, A_OS, TM_Number, nullptr},
    {u"IsEmail", TK_MethodOrFunction, MT_IsEmail, TM_String, u"", TM_Number, nullptr},
    {u"IsUKPostcode", TK_MethodOrFunction, MT_IsUKPostcode, TM_String, u"", TM_Number, nullptr},
    {u"Format", TK_MethodOrFunction, MT_Format, TM_Number | TM_Date, A_S A_OS A_OS, TM_String, nullptr},
    {u"Avg", TK_MethodOrFunction, MT_Avg, kNumberArray, u"", TM_Number, Avg},
    {u"Sum", TK_MethodOrFunction, MT_Sum, kNumberArray, u"", TM_Number, Sum},
    {u"Min", TK_MethodOrFunction, MT_Min, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"Max", TK_MethodOrFunction, MT_Max, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"IndexOfMin", TK_MethodOrFunction, MT_IndexOfMin, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"IndexOfMax", TK_MethodOrFunction, MT_IndexOfMax, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"Shuffle", TK_MethodOrFunction, MT_Shuffle, kAny, u"", 0, nullptr},
    {u"SelectRandom", TK_MethodOrFunction, MT_SelectRandom, kAny, u"", 0, nullptr},
};

#undef A_N
#undef A_ON
#undef A_S
#undef A_OS
#undef A_D
#undef A_SZ
#undef A_NA

// Null before the build and after the free. The map belongs to this pointer; readers only borrow
// it.
KeywordTable* g_table = nullptr;

// Frees the table when the module exits.
struct KeywordTableOwner {
    // Harmless when the table was never built or has already been freed, because the pointer is
    // then null and deleting null does nothing.
    ~KeywordTableOwner() { CTazmoLanguage::FreeKeywordTable(); }
} g_owner;

} // namespace

// Repeated calls keep the existing map, so pointers already lent out stay valid. After
// FreeKeywordTable a call builds a fresh one.
void CTazmoLanguage::BuildKeywordTable() {
    if (g_table) return;
    auto* table = new KeywordTable;
    for (const KeywordRow& row : kRows) {
        // Indexing creates the entry or finds the one already there, so a repeated name ends up as
        // a single entry holding the later row. ForSum, listed twice with equal rows, is thus
        // stored once. When two rows of one name differ, the last one wins without any notice.
        CKeyword& k = (*table)[CString(row.name)];
        k.m_kind = row.kind;
        k.m_value = row.value;
        k.m_appliesTo = row.appliesTo;
        k.m_signature = row.signature;
        k.m_resultMask = row.resultMask;
        k.m_handler = row.handler;
    }
    // Set last, so that GetKeywordTable goes on returning null until every row has been copied.
    g_table = table;
}

// Every pointer obtained from GetKeywordTable dangles after this call.
void CTazmoLanguage::FreeKeywordTable() {
    delete g_table;
    // The reset matters because the static owner calls this again at exit: without it, an earlier
    // explicit call would lead to a second delete of the same map. It also lets BuildKeywordTable
    // start anew.
    g_table = nullptr;
}

// The caller must not delete the result, and gets null unless BuildKeywordTable has run first.
const KeywordTable* CTazmoLanguage::GetKeywordTable() { return g_table; }
