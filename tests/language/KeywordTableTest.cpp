// Tests of the core keyword table: definitions, aliases, case folding and size.
#include <gtest/gtest.h>

#include "language/CTazmoLanguage.h"
#include "language/KeywordHandlers.h"

namespace {

// What CKeyword must hold for one name. The id is a double because for number words m_value is the
// number itself, such as -999999.99 for NR.
struct Row {
    const char16_t* name;
    int kind;
    double id;
    int appliesTo;
    // Compared character by character; the characters are small codes such as \x06, not readable
    // text.
    std::u16string signature;
    int result;
    KeywordHandler handler;
};

// Builds before every read, so a test works alone, in any order, and after another has freed the
// table; GetKeywordTable gives null when no table stands.
const KeywordTable& Table() {
    CTazmoLanguage::BuildKeywordTable();
    return *CTazmoLanguage::GetKeywordTable();
}

// Points into the table itself, so the pointer is good only until FreeKeywordTable; null means the
// name is missing.
const CKeyword* Find(const char16_t* name) {
    auto it = Table().find(CString(name));
    return it == Table().end() ? nullptr : &it->second;
}

// A sample of every group, written from the language's reference.
const Row kRows[] = {
    {u"In", TK_Comparison, 2, -1, u"", 0, nullptr},
    {u"HasAndNoOther", TK_Comparison, 10, -1, u"", 0, nullptr},
    {u"Intersection", TK_Arithmetic, 4, -1, u"", 0, nullptr},
    {u"Mod", TK_Arithmetic, 5, -1, u"", 0, nullptr},
    {u"NR", TK_Number, -999999.99, -1, u"", 0, nullptr},
    {u"True", TK_Number, 1, -1, u"", 0, nullptr},
    {u"Or", TK_Logical, 1, -1, u"", 0, nullptr},
    {u"ForSum", TK_LoopWord, 0, -1, u"", 0, nullptr},
    {u"BREAK", TK_LoopWord, 8, -1, u"", 0, nullptr},
    {u"RETURN", TK_Control, 5, -1, u"", 0, nullptr},
    {u"END", TK_IfWord, 5, -1, u"", 0, nullptr},
    {u"Size", TK_Function, 0, 0, u"\x06", TM_Number, nullptr},
    {u"GetParameter", TK_Function, 24, 0, u"\x03\x01\x04", TM_Number, nullptr},
    {u"On", TK_Function, 26, -1, u"", 0, nullptr},
    {u"Mid", TK_Function, 28, 0, u"\x03\x01\x02", TM_String, nullptr},
    {u"Range", TK_Function, 35, 0, u"\x01\x01", TM_NumberArray, nullptr},
    {u"CDate", TK_Function, 37, 0, u"\x03", TM_Date, nullptr},
    {u"FindIndexIn", TK_Function, 57, 0, u"\x07\x01", TM_Number, nullptr},
    {u"Seconde", TK_Function, 406, 0, u"\x05", TM_Number, nullptr},
    {u"Count", TK_Property, 8, -1, u"", 0, nullptr},
    {u"Length", TK_Property, 9, TM_String, u"", TM_Number, nullptr},
    {u"DayOfYear", TK_Property, 11, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"Minute", TK_DatePart, 405, TM_Date, u"", TM_Number, EvaluateDatePart},
    {u"ToString", TK_Method, 0, 0xFDFF, u"", TM_String, nullptr},
    {u"Push", TK_Method, 5, -1, u"", 0, nullptr},
    {u"SubString", TK_Method, 17, TM_String, u"\x01\x02", TM_String, nullptr},
    {u"ToNumber", TK_Method, 23, TM_String | TM_Date, u"", TM_Number, nullptr},
    {u"StdDev", TK_Method, 25, TM_NumberArray, u"", TM_Number, StdDev},
    {u"ToDate", TK_Method, 33, TM_String, u"\x04", TM_Date, nullptr},
    {u"ToHexa", TK_Method, 40, TM_String, u"", TM_String, EvaluateColour},
    {u"Join", TK_Method, 42, TM_NumberArray | TM_StringArray | TM_DateArray, u"\x04", TM_String, nullptr},
    {u"SplitToNumbers", TK_Method, 51, TM_String, u"\x04", TM_NumberArray, nullptr},
    {u"Replace", TK_MethodOrFunction, 203, TM_String, u"\x03\x03\x02", TM_String, nullptr},
    {u"Format", TK_MethodOrFunction, 207, TM_Number | TM_Date, u"\x03\x04\x04", TM_String, nullptr},
    {u"Avg", TK_MethodOrFunction, 208, TM_NumberArray, u"", TM_Number, Avg},
    {u"Sum", TK_MethodOrFunction, 209, TM_NumberArray, u"", TM_Number, Sum},
    {u"IndexOfMax", TK_MethodOrFunction, 213, TM_NumberArray, u"\x02", TM_Number, EvaluateMinMax},
    {u"SelectRandom", TK_MethodOrFunction, 215, -1, u"", 0, nullptr},
};

TEST(KeywordTable, RowsHoldEveryField) {
    for (const Row& row : kRows) {
        const CKeyword* k = Find(row.name);
        // Stops before a null pointer is read; the trace set next then names the row for the
        // remaining checks.
        ASSERT_NE(k, nullptr) << CString(row.name).ToUtf8();
        SCOPED_TRACE(CString(row.name).ToUtf8());
        EXPECT_EQ(k->m_kind, row.kind);
        EXPECT_EQ(k->m_value, row.id);
        EXPECT_EQ(k->m_appliesTo, row.appliesTo);
        EXPECT_EQ(k->m_signature.str(), row.signature);
        EXPECT_EQ(k->m_resultMask, row.result);
        EXPECT_EQ(k->m_handler, row.handler);
        EXPECT_EQ(k->m_next, nullptr);
    }
}

// Each name has its own entry, so the fields are compared one by one rather than the addresses. A
// field changed for one name but not for its alias shows up here.
TEST(KeywordTable, AliasesShareTheirDefinition) {
    const struct {
        const char16_t* name;
        const char16_t* alias;
    } aliases[] = {
        {u"In", u"IsIncludedIn"}, {u"In", u"EstInclusDans"},
        {u"Has", u"A"}, {u"HasNone", u"AAucun"},
        {u"HasAllAndNoOther", u"AToutesEtAucuneAutre"}, {u"HasAll", u"AToutes"},
        {u"HasAndNoOther", u"AEtAucuneAutre"}, {u"NR", u"DK"},
        {u"False", u"Faux"}, {u"True", u"Vrai"},
        {u"And", u"Et"}, {u"Or", u"Ou"},
        {u"Size", u"Taille"}, {u"Not", u"Non"},
        {u"Int", u"Entier"}, {u"CvNrNi", u"CvDkNa"},
    };
    for (const auto& a : aliases) {
        const CKeyword* k = Find(a.name);
        const CKeyword* alias = Find(a.alias);
        ASSERT_TRUE(k && alias) << CString(a.alias).ToUtf8();
        SCOPED_TRACE(CString(a.alias).ToUtf8());
        EXPECT_EQ(alias->m_kind, k->m_kind);
        EXPECT_EQ(alias->m_value, k->m_value);
        EXPECT_EQ(alias->m_appliesTo, k->m_appliesTo);
        EXPECT_EQ(alias->m_signature, k->m_signature);
        EXPECT_EQ(alias->m_resultMask, k->m_resultMask);
        EXPECT_EQ(alias->m_handler, k->m_handler);
    }
    // The French function names share their ids with the date parts and statistics.
    EXPECT_EQ(Find(u"Heure")->m_value, Find(u"Hour")->m_value);
    // Only the ids must agree here; kind, signature and handler are not compared, unlike for the
    // aliases above.
    EXPECT_EQ(Find(u"Jour")->m_value, Find(u"Day")->m_value);
    EXPECT_EQ(Find(u"Moy")->m_value, Find(u"Avg")->m_value);
    EXPECT_EQ(Find(u"Somme")->m_value, Find(u"Sum")->m_value);
}

// And has id 0 and Or has id 1 among the logical words, so all four spellings of Et must land on
// And.
TEST(KeywordTable, NamesMatchWhateverTheirCase) {
    for (const char16_t* name : {u"et", u"ET", u"Et", u"eT"}) {
        const CKeyword* k = Find(name);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->m_kind, TK_Logical);
        EXPECT_EQ(k->m_value, 0);
    }
    ASSERT_NE(Find(u"dk"), nullptr);
    EXPECT_EQ(Find(u"dk")->m_value, NR);
    // Equal addresses show that both spellings reach one entry, not two equal copies.
    EXPECT_EQ(Find(u"tostring"), Find(u"TOSTRING"));
    EXPECT_EQ(Find(u"endif"), Find(u"ENDIF"));
    EXPECT_EQ(Find(u"ANNEE"), Find(u"Annee"));
}

TEST(KeywordTable, HoldsTheCoreNamesOnly) {
    EXPECT_EQ(Table().size(), 137u);
    // The lexer reads these two itself.
    EXPECT_EQ(Find(u"DIM"), nullptr);
    EXPECT_EQ(Find(u"CrLf"), nullptr);
    // The total alone would miss a name moved from one kind to another, so three kinds are counted
    // too: 33 + 37 + 15 = 85 of the 137 names.
    int functions = 0, methods = 0, either = 0;
    for (const auto& [name, k] : Table()) {
        // A comparison adds 1 when true and 0 when false.
        functions += k.m_kind == TK_Function;
        methods += k.m_kind == TK_Method;
        either += k.m_kind == TK_MethodOrFunction;
        // Id 26 is On, which carries -1 instead of 0, as its row in kRows shows.
        if (k.m_kind == TK_Function && k.m_value != 26) {
            EXPECT_EQ(k.m_appliesTo, 0) << name.ToUtf8();
        }
    }
    EXPECT_EQ(functions, 33);
    EXPECT_EQ(methods, 37);
    EXPECT_EQ(either, 15);
}

// A second build must leave the table where it is: pointers that Find gave out earlier would
// dangle if it were replaced.
TEST(KeywordTable, BuildingAgainKeepsTheTable) {
    const KeywordTable* first = &Table();
    CTazmoLanguage::BuildKeywordTable();
    EXPECT_EQ(CTazmoLanguage::GetKeywordTable(), first);
}

// Walks the life of the shared table: built, freed to null, freed once more with nothing there,
// built again in full. Keyword pointers taken before the free are dead afterwards.
TEST(KeywordTable, FreeingEmptiesTheSlotForANewBuild) {
    // Makes sure there is a table to free when this test runs alone.
    Table();
    CTazmoLanguage::FreeKeywordTable();
    EXPECT_EQ(CTazmoLanguage::GetKeywordTable(), nullptr);
    // Freeing an empty slot must do nothing.
    CTazmoLanguage::FreeKeywordTable();
    EXPECT_EQ(Table().size(), 137u);
}

} // namespace
