// Set and list literals between braces: number sets parsed once at lexing,
// string and date lists checked then and read again at every run.
#include <algorithm>

#include "language/CTazmoLanguage.h"
#include "language/TextUtils.h"

namespace {

// Turns the text between braces into a number set, a string list or a date list, chosen by its
// first non-blank character. ParseSetLiteral expands number sets into items at once; for strings
// and dates it only checks the text and hands it on, and the two Evaluate methods parse the
// token's source text at run time. The parsers report a fault by returning false, which
// ParseSetLiteral turns into an error code and the Evaluate methods ignore.
void SkipBlanks(const CString& text, int* pos) {
    while (*pos < text.GetLength() && text[*pos] == u' ') ++*pos;
}

// One ';' piece of a number set, appended to items; total counts in 64 bits,
// checked before an item is kept.
bool AppendSetPiece(std::u16string_view piece, std::vector<int>* items) {
    if (static_cast<long long>(items->size()) >= script_limits::kMaxSetLiteralItems) return false;
    CString upper(piece);
    upper.MakeUpper();
    int value = 0;
    // A range is looked for before a single number: 3TO6 splits at index 1 into 3 and 6, counts 4
    // and appends 3, 4, 5, 6.
    const int to = upper.Find(u"TO");
    if (to >= 0) {
        int first = 0, last = 0;
        const std::u16string_view text = upper.view();
        if (!ParseInt(text.substr(0, to), &first) || !ParseInt(text.substr(to + 2), &last) || first > last)
            return false;
        // Widened before subtracting, since the distance between two ints may not fit an int. The
        // limit is tested before resize, so a huge range allocates nothing.
        const long long count = static_cast<long long>(last) - first + 1;
        if (static_cast<long long>(items->size()) + count > script_limits::kMaxSetLiteralItems) return false;
        size_t at = items->size();
        items->resize(at + static_cast<size_t>(count));
        // A 64-bit counter lets the loop end when last is the greatest int.
        for (long long v = first; v <= last; ++v) (*items)[at++] = static_cast<int>(v);
        return true;
    }
    if (ParseInt(upper.view(), &value)) {
        if (value < 1) return false;
        items->push_back(value);
        return true;
    }
    upper.Trim();
    // The words give 0 and -1, values that a single typed number is refused for.
    if (upper == u"TRUE") value = 1;
    else if (upper == u"FALSE") value = 0;
    else if (upper == u"NR" || upper == u"DK") value = -1;
    else return false;
    items->push_back(value);
    return true;
}

// The pieces between ';' one at a time (an empty last piece is none). Each
// piece gives an item at least, so more pieces than the limit are refused
// before any is read.
bool ParseNumberSet(const CString& inside, std::vector<int>* items) {
    const std::u16string_view s = inside.view();
    // Both 1;2 and 1;2; count as two pieces: one separator plus one, or two separators with
    // nothing after the last.
    const long long pieces = std::count(s.begin(), s.end(), u';') + (s.ends_with(u';') ? 0 : 1);
    if (pieces > script_limits::kMaxSetLiteralItems) return false;
    for (size_t start = 0; start < s.size();) {
        const size_t at = std::min(s.find(u';', start), s.size());
        if (!AppendSetPiece(s.substr(start, at - start), items)) return false;
        start = at + 1;
    }
    return true;
}

} // namespace

// Blank text is an empty number set. On failure items and text are emptied, while kind and echoOut
// stay set; the error code is written only while noErrorYet is nonzero, so an earlier error is
// kept.
bool CTazmoLanguage::ParseSetLiteral(const CString& inside, int* kind, double* value, std::vector<int>* items,
                                     CString* text, BYTE* noErrorYet, int* errorCode, BYTE /*echoMode*/,
                                     CString* echoOut) {
    items->clear();
    text->Empty();
    *value = 0.0;
    *echoOut = inside;
    int first = 0;
    SkipBlanks(inside, &first);
    bool ok = true;
    if (first == inside.GetLength()) {
        *kind = TK_NumberSet;
    } else if (inside[first] == u'"') {
        CStringArray strings;
        ok = ParseStringList(inside, &strings);
        *kind = TK_StringList;
        *text = inside;
    } else if (inside[first] == u'#') {
        std::vector<double> dates;
        ok = ParseDateList(inside, &dates);
        *kind = TK_DateList;
        *text = inside;
    } else {
        *kind = TK_NumberSet;
        ok = ParseNumberSet(inside, items);
    }
    if (ok) return true;
    // ParseNumberSet may have appended items before the piece that failed.
    items->clear();
    text->Empty();
    if (*noErrorYet) {
        *errorCode = SE_BadSetLiteral;
        *noErrorYet = 0;
    }
    return false;
}

// Reads literal by literal instead of splitting at ';', so a ';' inside quotes stays in its
// string. Empty text gives an empty list, and a ';' after the last string is accepted.
bool ParseStringList(const CString& text, CStringArray* out) {
    out->RemoveAll();
    int pos = 0;
    CString value;
    for (;;) {
        SkipBlanks(text, &pos);
        if (pos == text.GetLength()) return true;
        int close = 0;
        if (text[pos] != u'"' || !ReadStringLiteral(text, pos, &value, &close)) return false;
        out->Add(value);
        pos = close + 1;
        SkipBlanks(text, &pos);
        if (pos == text.GetLength()) return true;
        if (text[pos] != u';') return false;
        ++pos;
    }
}

bool ParseDateList(const CString& text, std::vector<double>* out) {
    out->clear();
    CStringArray pieces;
    SplitToStringArray(text, u';', &pieces);
    for (CString& piece : pieces) {
        piece.Trim();
        if (piece.IsEmpty() || piece[0] != u'#') return false;
        const int close = piece.Find(u'#', 1);
        double date = 0.0;
        // close is the index of the second '#', so close - 1 is the length between the marks: 3
        // gives the two characters at 1 and 2.
        if (close < 0 || !ParseDateLiteral(piece.Mid(1, close - 1), &date)) return false;
        out->push_back(date);
    }
    return true;
}

void CTazmoLanguage::EvaluateStringList(CToken* token) {
    CStringArray strings;
    ParseStringList(token->m_sourceText, &strings); // a fault keeps the strings read before it
    token->SetStringArray(strings);
}

// Dates read before a fault are kept. The type is set last, after the calls that fill the token,
// so that VT_Date is what remains.
void CTazmoLanguage::EvaluateDateList(CToken* token) {
    std::vector<double> dates;
    ParseDateList(token->m_sourceText, &dates);
    token->Clear();
    token->SetNumberArray(dates);
    token->m_type = VT_Date;
}
