// The core keyword table: every TazmoScript word that is not the survey layer's,
// built once per process and read without a lock afterwards.
#include "language/CTazmoLanguage.h"
#include "language/KeywordHandlers.h"

namespace {

// One keyword as constant data. The rows are initialised by position, so the order of these fields
// must match the order of the values in kRows. BuildKeywordTable copies everything but the name
// into the CKeyword stored under that name.
struct KeywordRow {
    // Becomes the key of the table. A French spelling is a row of its own, as Vrai is beside True,
    // so a change to one row has to be repeated in its twin.
    const char16_t* name;
    // A TokenKind. The lexer makes its token from the finished CKeyword, and LexName compares this
    // kind when it joins END with IF or EXIT with FOR.
    int kind;
    // The meaning depends on the kind. A TK_Number row holds the number itself, so NR and DK both
    // give the NR marker. Operator words share the numbering of the lexer's symbols: Union is 0
    // like '+', Intersection is 4 like '|'. For functions, properties and methods it is the id.
    // Handlers switch on that id, which lets EvaluateMinMax serve the four rows 210 to 213.
    double value;
    // Receiver types as TypeMask bits, joined with | where there are several: TM_String | TM_Date
    // is 0x2 + 0x4 = 0x6.
    int appliesTo;
    // One ArgumentCode character per argument, in the order of the call. Mid has A_S A_N A_ON, the
    // characters 3, 1 and 2: a string, a number and an optional number.
    const char16_t* signature;
    // Result types in the same TypeMask bits as the receiver, so Range and Sort announce a number
    // array with kNumberArray.
    int resultMask;
    // Null where the row names no handler. Moy and Avg share the id 208, but only the Avg row
    // carries one, so the handler is not reached through the Moy row.
    KeywordHandler handler;
};

// TM_Any is -1, which has all bits set, so a test with & succeeds for whichever type bit is asked.
constexpr int kAny = TM_Any;
constexpr int kNumberArray = TM_NumberArray;

// Argument codes, one character each.
#define A_N u"\x01"
// The codes are macros because the compiler joins neighbouring string literals: A_S A_N A_OS
// becomes one literal of three characters. Escapes are read before the joining, so the digits of
// one code cannot run into the next. The numbers must stay equal to those of ArgumentCode.
#define A_ON u"\x02"
#define A_S u"\x03"
// In the rows the optional codes stand after the required ones, as in A_S A_OS A_OS for Format. A
// new row should keep that order, since an argument is described by its place alone.
#define A_OS u"\x04"
#define A_D u"\x05"
// Used by Size and Taille. Its type bit is TM_SizeArgument, the one that TM_AllButSize leaves out:
// 0xFFFF - 0x200 = 0xFDFF.
#define A_SZ u"\x06"
#define A_NA u"\x07"

// Rows of one definition under several names repeat it; ForSum is inserted twice.
const KeywordRow kRows[] = {
    // Operators, constants and logical words.
    {u"In", TK_Comparison, 2, kAny, u"", 0, nullptr},
    {u"IsIncludedIn", TK_Comparison, 2, kAny, u"", 0, nullptr},
    {u"EstInclusDans", TK_Comparison, 2, kAny, u"", 0, nullptr},
    {u"Has", TK_Comparison, 6, kAny, u"", 0, nullptr},
    {u"A", TK_Comparison, 6, kAny, u"", 0, nullptr},
    {u"HasNone", TK_Comparison, 7, kAny, u"", 0, nullptr},
    {u"AAucun", TK_Comparison, 7, kAny, u"", 0, nullptr},
    {u"HasAllAndNoOther", TK_Comparison, 8, kAny, u"", 0, nullptr},
    {u"AToutesEtAucuneAutre", TK_Comparison, 8, kAny, u"", 0, nullptr},
    {u"HasAll", TK_Comparison, 9, kAny, u"", 0, nullptr},
    {u"AToutes", TK_Comparison, 9, kAny, u"", 0, nullptr},
    {u"HasAndNoOther", TK_Comparison, 10, kAny, u"", 0, nullptr},
    {u"AEtAucuneAutre", TK_Comparison, 10, kAny, u"", 0, nullptr},
    {u"Union", TK_Arithmetic, 0, kAny, u"", 0, nullptr},
    {u"Intersection", TK_Arithmetic, 4, kAny, u"", 0, nullptr},
    {u"Mod", TK_Arithmetic, 5, kAny, u"", 0, nullptr},
    {u"NR", TK_Number, NR, kAny, u"", 0, nullptr},
    {u"DK", TK_Number, NR, kAny, u"", 0, nullptr},
    {u"False", TK_Number, 0, kAny, u"", 0, nullptr},
    {u"Faux", TK_Number, 0, kAny, u"", 0, nullptr},
    {u"True", TK_Number, 1, kAny, u"", 0, nullptr},
    {u"Vrai", TK_Number, 1, kAny, u"", 0, nullptr},
    {u"And", TK_Logical, 0, kAny, u"", 0, nullptr},
    {u"Et", TK_Logical, 0, kAny, u"", 0, nullptr},
    {u"Or", TK_Logical, 1, kAny, u"", 0, nullptr},
    {u"Ou", TK_Logical, 1, kAny, u"", 0, nullptr},

    // Statement words.
    {u"ForSum", TK_LoopWord, 0, kAny, u"", 0, nullptr},
    {u"ForSum", TK_LoopWord, 0, kAny, u"", 0, nullptr},
    {u"ForSet", TK_LoopWord, 1, kAny, u"", 0, nullptr},
    {u"ForMax", TK_LoopWord, 2, kAny, u"", 0, nullptr},
    {u"ForMin", TK_LoopWord, 3, kAny, u"", 0, nullptr},
    {u"FOR", TK_LoopWord, 4, kAny, u"", 0, nullptr},
    {u"NEXT", TK_LoopWord, 5, kAny, u"", 0, nullptr},
    {u"To", TK_LoopWord, 6, kAny, u"", 0, nullptr},
    {u"EXIT", TK_LoopWord, 7, kAny, u"", 0, nullptr},
    {u"BREAK", TK_LoopWord, 8, kAny, u"", 0, nullptr},
    {u"RETURN", TK_Control, 5, kAny, u"", 0, nullptr},
    {u"IF", TK_IfWord, 0, kAny, u"", 0, nullptr},
    {u"ENDIF", TK_IfWord, 1, kAny, u"", 0, nullptr},
    {u"THEN", TK_IfWord, 2, kAny, u"", 0, nullptr},
    {u"ELSE", TK_IfWord, 3, kAny, u"", 0, nullptr},
    {u"ELSEIF", TK_IfWord, 4, kAny, u"", 0, nullptr},
    {u"END", TK_IfWord, 5, kAny, u"", 0, nullptr},

    // Functions: receiver 0, evaluated by id.
    {u"Size", TK_Function, 0, 0, A_SZ, TM_Number, nullptr},
    {u"Taille", TK_Function, 0, 0, A_SZ, TM_Number, nullptr},
    {u"Not", TK_Function, 2, 0, A_N, TM_Number, nullptr},
    {u"Non", TK_Function, 2, 0, A_N, TM_Number, nullptr},
    {u"Int", TK_Function, 5, 0, A_N, TM_Number, nullptr},
    {u"Entier", TK_Function, 5, 0, A_N, TM_Number, nullptr},
    {u"WeekDay", TK_Function, 7, 0, A_D, TM_Number, nullptr},
    {u"WeekDayAsString", TK_Function, 15, 0, A_D, TM_String, nullptr},
    {u"MonthAsString", TK_Function, 16, 0, A_D, TM_String, nullptr},
    {u"CvNrNi", TK_Function, 19, 0, A_N, TM_Number, nullptr},
    {u"CvDkNa", TK_Function, 19, 0, A_N, TM_Number, nullptr},
    {u"Len", TK_Function, 21, 0, A_S, TM_Number, nullptr},
    {u"GetParameter", TK_Function, 24, 0, A_S A_N A_OS, TM_Number, nullptr},
    {u"Val", TK_Function, 25, 0, A_S, TM_Number, nullptr},
    // Its arguments are tested by id at compile time.
    {u"On", TK_Function, 26, kAny, u"", 0, nullptr},
    {u"Mid", TK_Function, 28, 0, A_S A_N A_ON, TM_String, nullptr},
    {u"InStr", TK_Function, 31, 0, A_S A_S, TM_Number, nullptr},
    {u"UCase", TK_Function, 33, 0, A_S, TM_String, nullptr},
    {u"LCase", TK_Function, 34, 0, A_S, TM_String, nullptr},
    {u"Range", TK_Function, 35, 0, A_N A_N, kNumberArray, nullptr},
    {u"CDate", TK_Function, 37, 0, A_S, TM_Date, nullptr},
    {u"Khi2", TK_Function, 50, 0, A_N A_N, TM_Number, nullptr},
    {u"Normal", TK_Function, 51, 0, A_N, TM_Number, nullptr},
    {u"NormalInv", TK_Function, 52, 0, A_N, TM_Number, nullptr},
    {u"Student", TK_Function, 53, 0, A_N A_N, TM_Number, nullptr},
    {u"FindIndexIn", TK_Function, 57, 0, A_NA A_N, TM_Number, nullptr},
    {u"Moy", TK_Function, 208, 0, A_NA, TM_Number, nullptr},
    {u"Somme", TK_Function, 209, 0, A_NA, TM_Number, nullptr},
    {u"Mois", TK_Function, 401, 0, A_D, TM_Number, nullptr},
    {u"Annee", TK_Function, 402, 0, A_D, TM_Number, nullptr},
    {u"Jour", TK_Function, 403, 0, A_D, TM_Number, nullptr},
    {u"Heure", TK_Function, 404, 0, A_D, TM_Number, nullptr},
    {u"Seconde", TK_Function, 406, 0, A_D, TM_Number, nullptr},

    // Properties and date parts.
    {u"Count", TK_Property, 8, kAny, u"", 0, nullptr},
    {u"Length", TK_Property, 9, TM_String, u"", TM_Number, nullptr},
    {u"DayOfWeek", TK_Property, 10, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"DayOfYear", TK_Property, 11, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Month", TK_DatePart, 401, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Year", TK_DatePart, 402, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Day", TK_DatePart, 403, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Hour", TK_DatePart, 404, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Minute", TK_DatePart, 405, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Second", TK_DatePart, 406, TM_Date, u"", TM_Number, EvaluateDatePart},

    // Methods.
    {u"ToString", TK_Method, 0, TM_AllButSize, u"", TM_String, nullptr},
    {u"TypeOf", TK_Method, 1, TM_AllButSize, u"", TM_String, nullptr},
    {u"Push", TK_Method, 5, kAny, u"", 0, nullptr},
    {u"ToInt", TK_Method, 6, TM_Number, u"", TM_Number, nullptr},
    {u"Round", TK_Method, 7, TM_Number, A_ON, TM_Number, nullptr},
    {u"Ceil", TK_Method, 8, TM_Number, A_ON, TM_Number, nullptr},
    {u"Floor", TK_Method, 9, TM_Number, A_ON, TM_Number, nullptr},
    {u"ToSeconds", TK_Method, 10, TM_Number, u"", TM_Number, nullptr},
    {u"ToMinutes", TK_Method, 11, TM_Number, u"", TM_Number, nullptr},
    {u"ToHours", TK_Method, 12, TM_Number, u"", TM_Number, nullptr},
    {u"ToDays", TK_Method, 13, TM_Number, u"", TM_Number, nullptr},
    {u"ToUpperCase", TK_Method, 14, TM_String, u"", TM_String, nullptr},
    {u"ToLowerCase", TK_Method, 15, TM_String, u"", TM_String, nullptr},
    {u"IndexOf", TK_Method, 16, kAny, u"", 0, nullptr},
    {u"SubString", TK_Method, 17, TM_String, A_N A_ON, TM_String, nullptr},
    {u"Left", TK_Method, 18, TM_String, A_N, TM_String, nullptr},
    {u"Right", TK_Method, 19, TM_String, A_N, TM_String, nullptr},
    {u"Split", TK_Method, 20, TM_String, A_OS, TM_StringArray, nullptr},
    {u"Trim", TK_Method, 21, TM_String, u"", TM_String, nullptr},
    {u"IsMatch", TK_Method, 22, TM_String, A_S, TM_Number, nullptr},
    {u"ToNumber", TK_Method, 23, TM_String | TM_Date, u"", TM_Number, nullptr},
    {u"IsNumber", TK_Method, 24, TM_String, u"", TM_Number, nullptr},
    {u"StdDev", TK_Method, 25, kNumberArray, u"", TM_Number, StdDev},
    {u"Sort", TK_Method, 26, kNumberArray, u"", kNumberArray, nullptr},
    {u"SortDesc", TK_Method, 27, kNumberArray, u"", kNumberArray, nullptr},
    {u"Insert", TK_Method, 29, kAny, u"", 0, nullptr},
    {u"InsertAt", TK_Method, 30, kAny, u"", 0, nullptr},
    {u"Remove", TK_Method, 31, kAny, u"", 0, nullptr},
    {u"RemoveAt", TK_Method, 32, kAny, u"", 0, nullptr},
    {u"ToDate", TK_Method, 33, TM_String, A_OS, TM_Date, nullptr},
    {u"Merge", TK_Method, 34, kAny, u"", 0, nullptr},
    {u"ToRGB", TK_Method, 38, TM_String, u"", TM_String, EvaluateColour},
    {u"ToRGBA", TK_Method, 39, TM_String, u"", TM_String, EvaluateColour},
    {u"ToHexa", TK_Method, 40, TM_String, u"", TM_String, EvaluateColour},
    {u"SetAt", TK_Method, 41, kAny, u"", 0, nullptr},
    {u"Join", TK_Method, 42, kNumberArray | TM_StringArray | TM_DateArray, A_OS, TM_String, nullptr},
    {u"SplitToNumbers", TK_Method, 51, TM_String, A_OS, kNumberArray, nullptr},

    // Methods that are functions when no '.' comes before them.
    {u"Abs", TK_MethodOrFunction, 201, TM_Number, u"", TM_Number, nullptr},
    {u"Pow", TK_MethodOrFunction, 202, TM_Number, A_N, TM_Number, nullptr},
    {u"Replace", TK_MethodOrFunction, 203, TM_String, A_S A_S A_ON, TM_String, nullptr},
    {u"IsDate", TK_MethodOrFunction, 204, TM_String, A_OS, TM_Number, nullptr},
    {u"IsEmail", TK_MethodOrFunction, 205, TM_String, u"", TM_Number, nullptr},
    {u"IsUKPostcode", TK_MethodOrFunction, 206, TM_String, u"", TM_Number, nullptr},
    {u"Format", TK_MethodOrFunction, 207, TM_Number | TM_Date, A_S A_OS A_OS, TM_String, nullptr},
    {u"Avg", TK_MethodOrFunction, 208, kNumberArray, u"", TM_Number, Avg},
    {u"Sum", TK_MethodOrFunction, 209, kNumberArray, u"", TM_Number, Sum},
    {u"Min", TK_MethodOrFunction, 210, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"Max", TK_MethodOrFunction, 211, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"IndexOfMin", TK_MethodOrFunction, 212, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"IndexOfMax", TK_MethodOrFunction, 213, kNumberArray, A_ON, TM_Number, EvaluateMinMax},
    {u"Shuffle", TK_MethodOrFunction, 214, kAny, u"", 0, nullptr},
    {u"SelectRandom", TK_MethodOrFunction, 215, kAny, u"", 0, nullptr},
};

#undef A_N
#undef A_ON
#undef A_S
#undef A_OS
#undef A_D
#undef A_SZ
#undef A_NA

// Null before BuildKeywordTable and again after FreeKeywordTable. A null pointer needs no code to
// run at startup, so static objects of other modules can already test it.
KeywordTable* g_table = nullptr;

// Frees the table when the module exits.
struct KeywordTableOwner {
    // Runs when g_owner is destroyed. An earlier explicit call of FreeKeywordTable does no harm,
    // because it leaves the pointer null and deleting null does nothing.
    ~KeywordTableOwner() { CTazmoLanguage::FreeKeywordTable(); }
} g_owner;

} // namespace

// Has to run before the first Tokenize that should know the core words. With no table LexName
// skips the keyword search and tries such a word as any other name.
void CTazmoLanguage::BuildKeywordTable() {
    // Makes repeated calls free of cost. The test takes no lock, so the first build must be
    // finished before a second thread builds or reads.
    if (g_table) return;
    // Filled through a local pointer and published in the last step. If an insertion throws,
    // g_table is still null and a later call can start again.
    auto* table = new KeywordTable;
    for (const KeywordRow& row : kRows) {
        // The index operator creates the entry or returns the one already there, so a repeated
        // name such as ForSum ends as a single entry. If two rows of one name differed, the later
        // row would win without any notice.
        CKeyword& k = (*table)[CString(row.name)];
        k.m_kind = row.kind;
        k.m_value = row.value;
        k.m_appliesTo = row.appliesTo;
        k.m_signature = row.signature;
        k.m_resultMask = row.resultMask;
        // Copied even when null, so a repeated name also loses the handler of its earlier row
        // unless the later row names it again.
        k.m_handler = row.handler;
    }
    // From here on GetKeywordTable hands out the finished table; the readers get it as const and
    // do not change it.
    g_table = table;
}

// Pointers from GetKeywordTable and entries found through them are invalid after this call, so no
// lexing may be under way.
void CTazmoLanguage::FreeKeywordTable() {
    delete g_table;
    // Lets BuildKeywordTable build afresh and makes a second free harmless.
    g_table = nullptr;
}

// May return null, which callers have to test, as LexName does.
const KeywordTable* CTazmoLanguage::GetKeywordTable() { return g_table; }
