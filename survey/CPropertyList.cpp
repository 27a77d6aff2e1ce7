// CPropertyList: the name order, the getters and the three text forms.
#include "survey/CPropertyList.h"

#include <climits>
#include <string_view>
#include <utility>

#include "language/TextUtils.h"

namespace {

// Keeps text values and integer companions by name in two sorted maps, and converts them to and
// from text. SetText picks the compact or the quoted form by the last character, parses into a
// temporary map, then sorts the entries into values and companions; GetText writes the quoted
// form, and SetList reads a comma-separated one. Both maps' comparators point back at their list
// to read its case flag, so copying, moving and changing the flag must rebuild the maps entry by
// entry.
constexpr char16_t kCompactName = 0x0001; // ends a name in the compact form
constexpr char16_t kCompactValue = 0x0002; // ends a value in the compact form
constexpr char16_t kCompactReturn = 0x0003; // a carriage return in the compact form
constexpr std::u16string_view kCompanionSuffix = u"[T]";

// The leading integer of a text, as the C runtime's _wtoi reads it: white
// space, a sign, digits; 0 when none; clamped to 32 bits.
int32_t LeadingInt(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && IsCrtSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int64_t magnitude = 0;
    // Digits past the 32-bit range are skipped over without being added, so the magnitude stays at
    // or below 21474836479 and cannot overflow 64 bits, however long the number is.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (s[i] - u'0');
    // The sign is applied before clamping, so -2147483648 survives while 2147483648 becomes
    // 2147483647.
    int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    return static_cast<int32_t>(v);
}

// Reads a quoted value whose opening quote lies just before pos; pos ends
// after the closing quote. False when the text ends first. An escape other
// than \" \\ \n \r is dropped with its backslash.
bool ReadQuoted(std::u16string_view s, size_t* pos, CString* value) {
    std::u16string& out = value->str();
    out.clear();
    size_t i = *pos;
    while (i < s.size()) {
        const char16_t c = s[i++];
        if (c == u'"') {
            *pos = i;
            return true;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the value unterminated. On failure pos is not
        // moved and value may hold partial text.
        if (i >= s.size()) break;
        switch (s[i++]) {
        case u'"': out += u'"'; break;
        case u'\\': out += u'\\'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        default: break;
        }
    }
    return false;
}

// Escapes exactly the four characters that ReadQuoted decodes, so a value written by GetText reads
// back unchanged.
void AppendEscaped(std::u16string& out, std::u16string_view value) {
    for (char16_t c : value) {
        switch (c) {
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        default: out += c; break;
        }
    }
}

CString Trimmed(std::u16string_view s) {
    CString t(s);
    t.Trim();
    return t;
}

// Parsing collects into a map without owner: names compare by code unit.
using ParsedMap = std::map<CString, CString, CPropertyList::NameLess>;

void ParseCompact(std::u16string_view text, ParsedMap* parsed) {
    // The view scanned below points into this copy, which must outlive the loop.
    std::u16string copy(text);
    for (char16_t& c : copy)
        if (c == kCompactReturn) c = u'\r';
    const std::u16string_view s = copy;
    size_t start = 0;
    // Each record is a name, 0x0001, a value, 0x0002. An unfinished record at the end is dropped,
    // and a repeated name keeps its last value.
    for (;;) {
        const size_t p = s.find(kCompactName, start);
        if (p == s.npos) break;
        const size_t q = s.find(kCompactValue, p + 1);
        if (q == s.npos) break;
        // Names as the text form reads them back: trimmed, and none holding '='
        // (the text form would end that name there and lose the rest).
        CString name = Trimmed(s.substr(start, p - start));
        if (name.view().find(u'=') == std::u16string_view::npos)
            (*parsed)[std::move(name)] = CString(s.substr(p + 1, q - p - 1));
        start = q + 1;
    }
}

// Reads name = "value" entries and stops at the first malformed one, keeping those before it. No
// separator is needed between entries, since trimming the next name removes the spaces.
void ParseTextForm(std::u16string_view s, ParsedMap* parsed) {
    size_t start = 0;
    for (;;) {
        const size_t eq = s.find(u'=', start);
        if (eq == s.npos) return;
        CString name = Trimmed(s.substr(start, eq - start));
        size_t i = eq + 1;
        while (i < s.size() && s[i] == u' ') ++i;
        // Values must be quoted: A = 1 ends the parse here.
        if (i >= s.size() || s[i] != u'"') return;
        ++i;
        CString value;
        if (!ReadQuoted(s, &i, &value)) return;
        (*parsed)[std::move(name)] = std::move(value);
        start = i;
    }
}

} // namespace

bool CPropertyList::NameLess::operator()(const CString& a, const CString& b) const {
    // The flag is read at every comparison, so it must not change while entries sit in a map that
    // will still be searched. A null owner means exact comparison.
    if (owner && owner->m_noCase) return a.CompareNoCase(b) < 0;
    return a.Compare(b) < 0;
}

CPropertyList::CPropertyList() : m_values(NameLess{this}), m_companions(NameLess{this}) {}

CPropertyList::CPropertyList(const CString& text) : CPropertyList() { SetText(text); }

CPropertyList::CPropertyList(const CPropertyList& other)
    : m_noCase(other.m_noCase), m_values(NameLess{this}), m_companions(NameLess{this}) {
    // With the same flag the entries arrive already in order, so end() is the right hint for each
    // one.
    for (const auto& entry : other.m_values) m_values.insert(m_values.end(), entry);
    for (const auto& entry : other.m_companions) m_companions.insert(m_companions.end(), entry);
}

CPropertyList::CPropertyList(CPropertyList&& other) noexcept
    : m_noCase(other.m_noCase), m_values(NameLess{this}), m_companions(NameLess{this}) {
    TakeEntries(other);
}

CPropertyList& CPropertyList::operator=(const CPropertyList& other) {
    if (this != &other) {
        // Copying first means that a failed allocation leaves this list as it was.
        CPropertyList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CPropertyList& CPropertyList::operator=(CPropertyList&& other) noexcept {
    if (this != &other) {
        // The maps are emptied before the flag changes, as their order depends on it. Without the
        // self test above, this would wipe the list being moved.
        m_values.clear();
        m_companions.clear();
        m_noCase = other.m_noCase;
        TakeEntries(other);
    }
    return *this;
}

CPropertyList::~CPropertyList() = default;

// Leaves the other list empty. The caller sets m_noCase first, so that the nodes go in under the
// right order.
void CPropertyList::TakeEntries(CPropertyList& other) {
    // Moving the nodes keeps them (no copy, no allocation) under this list's comparator.
    while (!other.m_values.empty()) m_values.insert(m_values.end(), other.m_values.extract(other.m_values.begin()));
    while (!other.m_companions.empty())
        m_companions.insert(m_companions.end(), other.m_companions.extract(other.m_companions.begin()));
}

void CPropertyList::SetCaseInsensitive(bool noCase) {
    if (noCase == m_noCase) return;
    // From here the old trees may be out of order for the new flag. That does no harm, because
    // they are only emptied from begin() and extracting by iterator compares nothing. Turning case
    // off with both A and a present keeps A, which sorts first, and drops a; turning it back on
    // does not restore a.
    m_noCase = noCase;
    ValueMap oldValues(NameLess{this});
    oldValues.swap(m_values);
    CompanionMap oldCompanions(NameLess{this});
    oldCompanions.swap(m_companions);
    // Re-inserting in the old order: a name equal to one already in keeps the first.
    while (!oldValues.empty()) m_values.insert(oldValues.extract(oldValues.begin()));
    while (!oldCompanions.empty()) m_companions.insert(oldCompanions.extract(oldCompanions.begin()));
}

bool CPropertyList::GetValue(const CString& name, CString* out) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        // A missing name clears the output here, whereas the numeric getters leave theirs
        // untouched.
        out->Empty();
        return false;
    }
    *out = it->second;
    return true;
}

bool CPropertyList::GetShort(const CString& name, int16_t* out) const {
    int32_t v;
    // Only the low 16 bits are kept, with no range check: 65535 gives -1 and 70000 gives 4464.
    if (!GetLong(name, &v)) return false;
    *out = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
    return true;
}

bool CPropertyList::GetLong(const CString& name, int32_t* out) const {
    auto it = m_values.find(name);
    int v;
    // A missing name and a text that does not parse look the same to the caller.
    if (it == m_values.end() || !ParseInt(it->second.view(), &v)) return false;
    *out = v;
    return true;
}

bool CPropertyList::GetBool(const CString& name, bool* out) const {
    int32_t v;
    if (!GetLong(name, &v)) return false;
    *out = v != 0;
    return true;
}

bool CPropertyList::GetDouble(const CString& name, double* out) const {
    auto it = m_values.find(name);
    double v;
    if (it == m_values.end() || !ParseDouble(it->second.view(), &v)) return false;
    *out = v;
    return true;
}

CString CPropertyList::GetString(const CString& name, const CString& defaultText) const {
    auto it = m_values.find(name);
    // The default stands in only for a missing name; a stored empty value is returned as it is.
    return it == m_values.end() ? defaultText : it->second;
}

// Replaces an existing value. When case is ignored, the name keeps the spelling it was first
// stored with.
void CPropertyList::SetValue(const CString& name, const CString& value) { m_values[name] = value; }

void CPropertyList::SetCompanion(const CString& name, int32_t value) { m_companions[name] = value; }

void CPropertyList::SetText(const CString& text) {
    m_values.clear();
    // Also guards the back() call below, which needs at least one character.
    if (text.IsEmpty()) return;
    // Collecting everything first lets a [T] entry be matched with its base name wherever either
    // stands in the text. Comparison here is exact, so in a list that ignores case, A and a are
    // both parsed and the later one, a, supplies the value.
    ParsedMap parsed(NameLess{nullptr});
    const std::u16string_view s = text.view();
    if (s.back() == kCompactValue) ParseCompact(s, &parsed);
    else ParseTextForm(s, &parsed);

    for (auto& [name, value] : parsed) {
        const std::u16string_view n = name.view();
        if (n.ends_with(kCompanionSuffix)) {
            CString base(n.substr(0, n.size() - kCompanionSuffix.size()));
            // The suffix counts only when the base name is in the same text: X = "a" X[T] = "5"
            // gives X the companion 5, while X[T] = "5" alone becomes a plain value named X[T].
            if (parsed.count(base)) {
                m_companions[base] = LeadingInt(value.view());
                continue;
            }
        }
        // Only the value is moved out; the name stays in parsed for the base lookups of later
        // entries.
        m_values[name] = std::move(value);
    }
}

// Values come first, then companions, each sorted by name: A holding x"y with companion 3 gives A
// = "x\"y" A[T] = "3" and a trailing space. That space also makes SetText choose the quoted form.
CString CPropertyList::GetText() const {
    std::u16string out;
    out.reserve(1024);
    for (const auto& [name, value] : m_values) {
        out += name.view();
        out += u" = \"";
        AppendEscaped(out, value.view());
        out += u"\" ";
    }
    for (const auto& [name, number] : m_companions) {
        out += name.view();
        out += kCompanionSuffix;
        out += u" = \"";
        out += FormatText(u"%ld", number).view();
        out += u"\" ";
    }
    return CString(std::move(out));
}

void CPropertyList::SetList(const CString& text) {
    m_values.clear();
    const std::u16string_view s = text.view();
    size_t start = 0;
    while (start < s.size()) {
        // A name runs up to the next colon, commas included, so a, b: 1 gives a single entry named
        // "a, b".
        const size_t colon = s.find(u':', start);
        if (colon == s.npos) return;
        CString name = Trimmed(s.substr(start, colon - start));
        size_t i = colon + 1;
        while (i < s.size() && s[i] == u' ') ++i;
        CString value;
        // Quotes let a value hold commas: a: 1, b: "x, y" gives 1 and "x, y". An unquoted value
        // ends at the next comma and is trimmed.
        if (i < s.size() && s[i] == u'"') {
            ++i;
            if (!ReadQuoted(s, &i, &value)) return;
        } else {
            const size_t comma = s.find(u',', i);
            const size_t end = comma == s.npos ? s.size() : comma;
            value = Trimmed(s.substr(i, end - i));
            i = end;
        }
        m_values[std::move(name)] = std::move(value);
        // After a quoted value this skips anything left before the comma; after an unquoted one it
        // finds the comma that ended it.
        const size_t comma = s.find(u',', i);
        if (comma == s.npos) return;
        start = comma + 1;
    }
}

void CPropertyList::GetArrays(CStringArray* names, CStringArray* values) const {
    names->RemoveAll();
    values->RemoveAll();
    // Names and values share an index and follow the map's order. Companions are not included.
    for (const auto& [name, value] : m_values) {
        names->Add(name);
        values->Add(value);
    }
}

void CPropertyList::SetArrays(const CStringArray& names, const CStringArray& values) {
    m_values.clear();
    // One index reads both arrays, so values must be at least as long as names. A repeated name
    // keeps its last value.
    for (int i = 0; i < names.GetSize(); ++i) m_values[names[i]] = values[i];
}
