// CToken: a lexical token, an instruction of compiled code and the run-time value cell at once.
#pragma once

#include <map>
#include <vector>

#include "language/CKeyword.h"
#include "language/SharedItems.h"
#include "language/SharedNumbers.h"
#include "language/ValueText.h"
#include "platform/CDWordArray.h"
#include "platform/CObArray.h"
#include "platform/CObject.h"
#include "platform/CStringArray.h"
#include "platform/Types.h"

class CToken : public CKeyword {
public:
    CToken();
    explicit CToken(const CKeyword& keyword);
    CToken(const CToken& other); // the syntactic part only: no operands, no value
    CToken& operator=(const CToken&) = delete;
    virtual ~CToken();

    // Value operations.
    void Clear();
    void ClearItems();
    void SetString(const CString& text);
    void SetNumberArray(const std::vector<double>& numbers);
    void SetNumberArrayFromInts(const std::vector<int>& numbers);
    void SetStringArrayFromList(const CString& list); // split at '|'
    void SetStringArray(const CStringArray& strings);
    void SetObjectArray(const CObArray& objects); // takes ownership of the objects
    void ExpandItems();
    CToken* GetItem(int key);
    int GetCount() const;
    void GetNumberVector(std::vector<double>* out) const;
    void FlattenNumbers(std::vector<double>* out) const;
    void FlattenStrings(CStringArray* out) const;
    void FlattenObjects(CObArray* out) const;
    CString ToString(LCID lcid) const;
    static CString FormatValue(int type, double number, LCID lcid);
    void CopyValue(const CToken& src) {
        // A scalar other than a text into a cell that holds no storage: its fields alone.
        if (src.m_arrayDepth == 0 && src.m_type != VT_String && !m_items.HasStorage() && !m_numbers.HasStorage() &&
            !m_object && m_text.IsSettledEmpty()) {
            m_type = src.m_type;
            m_arrayDepth = 0;
            m_number = (src.m_type == VT_Number || src.m_type == VT_Date) ? src.m_number : 0.0;
            m_inVector = 0;
            return;
        }
        CopyValueInto(src);
    }
    void CopyValueWith(const CToken& src, CObject* (*clone)(const CObject*));
    double GetMin() const;
    double GetMax() const;
    void RemoveItems(const std::vector<int>& keep);
    void Shuffle(int seed);
    void MapIndices(const std::vector<int>& table);
    bool IsNumber() const { return m_arrayDepth == 0 && m_type == VT_Number; }
    bool IsString() const { return m_arrayDepth == 0 && m_type == VT_String; }

    // Value operators and array edits; the result may be one of the operands.
    static void Add(const CToken& l, const CToken& r, CToken* result);
    static void Subtract(const CToken& l, const CToken& r, CToken* result);
    static void Multiply(const CToken& l, const CToken& r, CToken* result);
    static void Divide(const CToken& l, const CToken& r, CToken* result);
    static void Modulo(const CToken& l, const CToken& r, CToken* result);
    static void Intersect(const CToken& l, const CToken& r, CToken* result);
    static bool Equals(const CToken& a, const CToken& b);
    static bool Greater(const CToken& a, const CToken& b);
    static bool GreaterOrEqual(const CToken& a, const CToken& b);
    static void Append(CToken* result, const CToken& array, const CToken& items);
    static void InsertAt(const CToken& array, double position, const CToken& items, CToken* result);
    static void SetAt(const CToken& items, CToken* result, const CToken& array, double position);
    static void RemoveAt(const CToken& array, CToken* result, double position);

    // The general copy of CopyValue.
    void CopyValueInto(const CToken& src);

    // Syntactic part.
    CString m_sourceText;
    std::vector<int> m_literalItems;
    int m_start = 0;  // 1-based
    int m_length = 0; // UTF-16 units
    int m_index = -1;
    CDWordArray m_operands; // code indices; an absent operand is 0xFFFFFFFF
    int m_refIndex = -1;
    int m_varIndex = -1;
    BYTE m_enabled = 1;
    short m_staticDepth = 0;
    int m_staticType = VT_Unknown;
    BYTE m_outsideLoop = 0;

    // Value part. The depth lies apart from the type, so that reading both just after
    // writing them is two loads, each served by its own store.
    int m_type = VT_Unknown;
    double m_number = 0.0;
    short m_arrayDepth = 0;
    ValueText m_text;      // shared with its copies when long
    SharedItems m_items;   // owned; shared with the copies of a plain array
    SharedNumbers m_numbers; // shared with its copies
    BYTE m_inVector = 0;
    CObject* m_object = nullptr; // owned
};

// What one element of a general array costs: its token and its node in the map.
constexpr int64_t kElementBytes = static_cast<int64_t>(sizeof(CToken)) + 48;

// Missing operand index as a signed value.
inline int OperandAt(const CToken* token, int k) { return static_cast<int>(token->m_operands.GetAt(k)); }

void DeleteTokens(std::vector<CToken*>* v);
void DeleteTokensExcept(std::vector<CToken*>* v, const std::vector<CToken*>* keep);
bool AllContainedIn(const std::vector<double>& a, const std::vector<double>& b);
// Over the numbers of two values as GetNumberVector lists them, read in place where
// they can be (scalars and compact arrays): some value of l equals (==) some value
// of r; every value of l equals one of r; the list is not empty.
bool ValuesShareAValue(const CToken& l, const CToken& r);
bool ValuesAllContainedIn(const CToken& l, const CToken& r);
bool HasNumbers(const CToken& t);
// A compact array that a reordering or a selection may leave compact: its elements would
// read as its numbers (a Number array without NR or NotAsked), or they would be more
// than script_limits::kMaxExpandedItems tokens.
bool CanStayCompact(const CToken& array);
