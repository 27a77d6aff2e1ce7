// CToken: construction, value forms, value text and the array helpers shared by
// the evaluators, the built-ins and the survey layer.
#include "language/CToken.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "language/NumberLookup.h"
#include "language/PositionPool.h"
#include "language/RunMeter.h"
#include "language/TextUtils.h"
#include "platform/CrtRand.h"
#include "platform/IntMath.h"
#include "platform/Locale.h"
#include "platform/OleDate.h"

CToken::CToken() = default;

// The keyword copy brings its own alternative chain, so calling ShiftNext on the token consumes
// that copy and leaves the table's entry intact.
CToken::CToken(const CKeyword& keyword) : CKeyword(keyword) {}

// Copies what the token was read and compiled as, but not its value: type, depth, number, text,
// elements and object stay at their defaults, and m_index is not carried over. Use the CopyValue
// functions for the value.
CToken::CToken(const CToken& other)
    : CKeyword(other), m_sourceText(other.m_sourceText), m_literalItems(other.m_literalItems),
      m_start(other.m_start), m_length(other.m_length), m_refIndex(other.m_refIndex),
      m_varIndex(other.m_varIndex), m_staticDepth(other.m_staticDepth), m_staticType(other.m_staticType),
      m_outsideLoop(other.m_outsideLoop) {}

CToken::~CToken() { Clear(); }

// Resets the value only; the keyword part, source position and m_index survive, so a token in
// compiled code can be cleared and filled again on the next run.
void CToken::Clear() {
    m_type = VT_Unknown;
    m_arrayDepth = 0;
    m_number = 0.0;
    m_text.Empty();
    m_numbers.clear();
    m_inVector = 0;
    ClearItems();
    delete std::exchange(m_object, nullptr);
}

void CToken::ClearItems() { m_items.clear(); }

// Numbers or elements of an earlier array are left in place here; depth 0 is what stops ToString
// and the flatteners from reading them.
void CToken::SetString(const CString& text) {
    m_type = VT_String;
    m_arrayDepth = 0;
    m_text = text;
    m_inVector = 0;
}

// The argument may be this token's own m_numbers, which then stays where it is and only the
// elements go. Any other vector is copied before ClearItems, so a vector belonging to one of the
// deleted elements is still read in time.
void CToken::SetNumberArray(const std::vector<double>& numbers) {
    if (&numbers == &m_numbers.Get()) {
        ClearItems();
    } else {
        // The bytes are claimed before the copy is allocated: 1000 numbers ask for 8000 bytes.
        RunMeter::Require(static_cast<int64_t>(numbers.size() * sizeof(double)));
        std::vector<double> copy(numbers);
        ClearItems();
        m_numbers = std::move(copy);
    }
    m_type = VT_Number;
    m_arrayDepth = 1;
    m_inVector = 1;
}

void CToken::SetNumberArrayFromInts(const std::vector<int>& numbers) {
    // A set literal run again finds its numbers in place.
    if (!m_items.HasStorage() && m_type == VT_Number && m_arrayDepth == 1 && m_inVector &&
        m_numbers.HoldsExactly(numbers))
        return;
    ClearItems();
    m_type = VT_Number;
    m_arrayDepth = 1;
    m_numbers.assign(numbers.begin(), numbers.end());
    m_inVector = 1;
}

namespace {

// An empty general array of the type, before its elements are added.
void StartGeneral(CToken* t, int type) {
    // With m_inVector at 0, readers look for the elements in m_items and ignore m_numbers. Text
    // and object are left as they were.
    t->ClearItems();
    t->m_type = type;
    t->m_arrayDepth = 1;
    t->m_numbers.clear();
    t->m_inVector = 0;
}

} // namespace

void CToken::SetStringArrayFromList(const CString& list) {
    CStringArray parts;
    SplitToStringArray(list, u'|', &parts);
    SetStringArray(parts);
}

namespace {

// A new element at the end of items, owned by them before it is filled.
CToken* AddElement(SharedItems::Map& items, int key, CToken* element) {
    // Until the map has taken the pointer, the unique_ptr deletes the element if the insertion
    // throws. The key must be new to the map, since release gives up ownership either way; callers
    // add keys in ascending order, which also makes the end hint right.
    std::unique_ptr<CToken> owned(element);
    items.emplace_hint(items.end(), key, owned.get());
    return owned.release();
}

} // namespace

void CToken::SetStringArray(const CStringArray& strings) {
    // Charged for the whole array up front, so the budget is checked before the old value is
    // dropped and before any element is built.
    RunMeter::Require(static_cast<int64_t>(strings.GetSize()) * kElementBytes);
    StartGeneral(this, VT_String);
    SharedItems::Map& items = m_items.Edit();
    int key = 0;
    for (const CString& s : strings) AddElement(items, key++, new CToken())->SetString(s);
    m_items.Sync();
    // The plain mark is what lets FillValue share this array with a copy instead of rebuilding it
    // element by element.
    m_items.MarkPlain();
}

// Ownership of the objects passes to the elements, whose destructors delete them, so the caller
// must not delete them afterwards. The array is not marked plain, hence FillValue goes through its
// elements one at a time.
void CToken::SetObjectArray(const CObArray& objects) {
    StartGeneral(this, VT_Response);
    SharedItems::Map& items = m_items.Edit();
    for (int i = 0; i < objects.GetSize(); ++i) {
        // The copy constructor gives each element this token's keyword and source position but
        // none of its value, so the half-filled array is not copied along.
        CToken* item = AddElement(items, i, new CToken(*this));
        item->m_type = VT_Response;
        item->m_object = objects[i];
    }
    m_items.Sync();
}

// Turns the compact form into one token per number, keyed from 0: {5, 7} becomes 0:5 and 1:7. Does
// nothing for a scalar or an array that already has elements. Code that needs element tokens must
// call this first.
void CToken::ExpandItems() {
    if (!m_inVector) return;
    RunMeter::Require(static_cast<int64_t>(m_numbers.size()) * kElementBytes);
    ClearItems();
    // Elements of a date array stay dates, so their texts and comparisons stay dates.
    const int itemType = m_type == VT_Date ? VT_Date : VT_Number;
    SharedItems::Map& items = m_items.Edit();
    int key = 0;
    for (double v : m_numbers) {
        CToken* item = AddElement(items, key++, new CToken());
        item->m_type = itemType;
        item->m_number = v;
    }
    m_items.Sync();
    m_items.MarkPlain();
    m_numbers.clear();
    m_inVector = 0;
}

// A missing key is created with an empty value, so even a read can grow the array: with keys 0 to
// 2, GetItem(5) adds key 5 and GetCount then gives 4, not 6.
CToken* CToken::GetItem(int key) {
    ExpandItems();
    auto it = m_items.lower_bound(key);
    if (it == m_items.end() || it->first != key) it = m_items.emplace_hint(it, key, new CToken());
    return it->second;
}

int CToken::GetCount() const {
    return m_inVector ? static_cast<int>(m_numbers.size()) : static_cast<int>(m_items.size());
}

// Replaces the contents of out. A scalar gives its number whatever its type, and a general array
// deeper than one level gives nothing; FlattenNumbers is the one that descends.
void CToken::GetNumberVector(std::vector<double>* out) const {
    out->clear();
    if (m_arrayDepth == 0) {
        out->push_back(m_number);
    } else if (m_inVector) {
        *out = m_numbers.Get();
    } else if (m_arrayDepth == 1) {
        out->reserve(m_items.size());
        for (const auto& [key, item] : m_items) out->push_back(item->m_number);
    }
}

// Appends to out without clearing it, which the recursion relies on. A scalar counts only when it
// is a number, while a compact array is added whole without a look at its type.
void CToken::FlattenNumbers(std::vector<double>* out) const {
    if (m_arrayDepth == 0) {
        if (m_type == VT_Number) out->push_back(m_number);
    } else if (m_inVector) {
        out->insert(out->end(), m_numbers.begin(), m_numbers.end());
    } else {
        for (const auto& [key, item] : m_items) item->FlattenNumbers(out);
    }
}

// Scalars add their text whatever their type, so a number element contributes its m_text and not
// its formatted number. A compact array holds no texts and adds nothing.
void CToken::FlattenStrings(CStringArray* out) const {
    if (m_arrayDepth == 0) {
        out->Add(CString(m_text.view()));
    } else if (!m_inVector) {
        for (const auto& [key, item] : m_items) item->FlattenStrings(out);
    }
}

// The pointers added still belong to the tokens, and a scalar without an object adds a null.
void CToken::FlattenObjects(CObArray* out) const {
    if (m_arrayDepth == 0) {
        out->Add(m_object);
    } else if (!m_inVector) {
        for (const auto& [key, item] : m_items) item->FlattenObjects(out);
    }
}

namespace {

// The target of a value text; the locale's decimal point is looked up at the first
// number that needs it ('.' for lcid 0 or a locale the table does not know).
struct TextTarget {
    CString out; // its growth is checked
    LCID lcid;
    char16_t decimal = 0;

    // A decimal of 0 means not looked up yet; the result is kept, so a long array asks the locale
    // once.
    char16_t Decimal() {
        if (decimal) return decimal;
        decimal = u'.';
        CString setting;
        if (lcid != 0 && GetLocaleInfoW(lcid, LOCALE_SDECIMAL, &setting) && !setting.IsEmpty()) decimal = setting[0];
        return decimal;
    }
};

void AppendScalar(TextTarget* t, int type, double number) {
    CString text;
    if (type == VT_Number) {
        FormatNumber(number, &text);
        // The call to Decimal() also fills t->decimal, which the replacement then reads. With a
        // decimal comma, 2.5 becomes "2,5".
        if (t->lcid != 0 && t->Decimal() != u'.') text.Replace(u'.', t->decimal);
    } else if (type == VT_Date) {
        // A date that cannot be converted adds no text, though its separator in a list has already
        // been written.
        if (!VarBstrFromDate(number, t->lcid ? t->lcid : LOCALE_USER_DEFAULT, 0, &text)) return;
    } else {
        return;
    }
    t->out += text.view();
}

void AppendText(TextTarget* t, const CToken& v) {
    if (v.m_arrayDepth == 0) {
        switch (v.m_type) {
        case VT_Number:
        case VT_Date: AppendScalar(t, v.m_type, v.m_number); break;
        case VT_String:
        case VT_Question: t->out += v.m_text.view(); break;
        case VT_Response:
            if (v.m_object) t->out += v.m_text.view();
            break;
        default: break;
        }
        return;
    }
    // Nested arrays use the same separator, so {1, {2, 3}} reads "1;2;3". An element without text
    // still takes its place: 1, an empty value and 3 give "1;;3".
    bool first = true;
    if (v.m_inVector) {
        for (double n : v.m_numbers) {
            if (!first) t->out += u';';
            first = false;
            AppendScalar(t, v.m_type, n);
        }
        return;
    }
    for (const auto& [key, item] : v.m_items) {
        if (!first) t->out += u';';
        first = false;
        AppendText(t, *item);
    }
}

} // namespace

CString CToken::ToString(LCID lcid) const {
    if (m_arrayDepth == 0 && (m_type == VT_String || m_type == VT_Question)) return CString(m_text.view());
    if (m_arrayDepth == 0 && m_type == VT_Number && lcid == 0) return FormatNumber(m_number);
    TextTarget t{CString(), lcid};
    AppendText(&t, *this);
    // The move is explicit because a member of a local object would otherwise be copied on return.
    return std::move(t.out);
}

CString CToken::FormatValue(int type, double number, LCID lcid) {
    TextTarget t{CString(), lcid};
    AppendScalar(&t, type, number);
    return std::move(t.out);
}

namespace {

// Fills a fresh value (no elements, no object) from src; src is never changed.
// Numbers, long texts and plain arrays are shared with src rather than copied.
void FillValue(CToken* dst, const CToken& src, CObject* (*clone)(const CObject*)) {
    dst->m_type = src.m_type;
    dst->m_arrayDepth = src.m_arrayDepth;
    if (src.m_arrayDepth != 0 && src.m_inVector) {
        dst->m_numbers = src.m_numbers;
        dst->m_inVector = 1;
    } else if (src.m_arrayDepth != 0) {
        // Sharing is ruled out when a clone function is given, since each object in the copy must
        // then be a new one.
        if (!clone && src.m_items.IsPlain()) {
            dst->m_items.ShareFrom(src.m_items);
            return;
        }
        // The element-by-element copy is charged as steps and as memory before it starts; nested
        // arrays charge for themselves in the recursion.
        RunMeter::Walk(src.m_items.size() * RunMeter::kElementUnits);
        RunMeter::Require(static_cast<int64_t>(src.m_items.size()) * kElementBytes);
        SharedItems::Map& items = dst->m_items.Edit();
        for (const auto& [key, item] : src.m_items) FillValue(AddElement(items, key, new CToken()), *item, clone);
        dst->m_items.Sync();
        // Copies read as their own copies would, unless they hold clones.
        if (!clone) dst->m_items.MarkPlain();
    } else if (clone) {
        dst->m_object = src.m_object ? clone(src.m_object) : nullptr;
    } else if (src.m_type == VT_Number || src.m_type == VT_Date) {
        dst->m_number = src.m_number;
    } else if (src.m_type == VT_String) {
        dst->m_text.ShareFrom(src.m_text);
    }
}

// src may be this token or live inside it: build the copy apart, then move it in.
void CopyInto(CToken* dst, const CToken& src, CObject* (*clone)(const CObject*)) {
    if (src.m_arrayDepth == 0 && !clone) {
        // Type and number are read before dst changes, because src may be an element that Clear is
        // about to delete.
        const int type = src.m_type;
        const double number = (type == VT_Number || type == VT_Date) ? src.m_number : 0.0;
        if (!dst->m_items.HasStorage() || dst->m_items.empty()) {
            // src is dst itself or apart from it: copy straight (what is already
            // empty is left alone, as emptying it would change nothing).
            if (type == VT_String)
                dst->m_text.ShareFrom(src.m_text);
            else if (!dst->m_text.IsSettledEmpty())
                dst->m_text.Empty();
            if (dst->m_numbers.HasStorage()) dst->m_numbers.clear();
            dst->m_inVector = 0;
            if (dst->m_object) delete std::exchange(dst->m_object, nullptr);
        } else {
            ValueText text; // src may be one of the elements that Clear deletes
            if (type == VT_String) text.ShareFrom(src.m_text);
            dst->Clear();
            dst->m_text.Swap(text);
        }
        dst->m_type = type;
        dst->m_arrayDepth = 0;
        dst->m_number = number;
        return;
    }
    // If the filling throws, dst still has its old value, as nothing in it is touched until the
    // copy is complete.
    CToken copy;
    FillValue(&copy, src, clone);
    dst->Clear();
    dst->m_type = copy.m_type;
    dst->m_arrayDepth = copy.m_arrayDepth;
    dst->m_numbers = copy.m_numbers;
    dst->m_inVector = copy.m_inVector;
    dst->m_items.Swap(copy.m_items);
    // Leaves copy without the object, so its destructor does not delete what dst now owns.
    dst->m_object = std::exchange(copy.m_object, nullptr);
}

} // namespace

void CToken::CopyValueInto(const CToken& src) { CopyInto(this, src, nullptr); }

void CToken::CopyValueWith(const CToken& src, CObject* (*clone)(const CObject*)) {
    if (!clone) {
        CopyValue(src);
        return;
    }
    CopyInto(this, src, clone);
}

namespace {

// These starts are also the results when nothing beats them: an empty array has minimum 1e77 and
// maximum -1e77.
constexpr double kMinStart = 1e77;
constexpr double kMaxStart = -1e77;

template <class Better>
double Extreme(const CToken& t, double start, Better better) {
    // A marker answers with the start value, which is never strictly better than the best so far,
    // so it drops out. For the elements 3, NR, 8 the minimum goes 3, stays 3 against 1e77, and
    // stays 3 against 8.
    if (t.m_arrayDepth == 0) return (t.m_number == NR || t.m_number == NotAsked) ? start : t.m_number;
    double best = start;
    if (t.m_inVector) {
        for (double v : t.m_numbers)
            if (better(v, best)) best = v;
    } else {
        for (const auto& [key, item] : t.m_items) {
            double v = Extreme(*item, start, better);
            if (better(v, best)) best = v;
        }
    }
    return best;
}

} // namespace

double CToken::GetMin() const {
    return Extreme(*this, kMinStart, [](double v, double best) { return v < best; });
}

double CToken::GetMax() const {
    return Extreme(*this, kMaxStart, [](double v, double best) { return v > best; });
}

// The list holds positions in key order, not keys, and names what stays. Survivors keep their
// order and are renumbered from 0; repeats and positions out of range are ignored. With keys 2, 5,
// 9 and keep {2, 0, 2}, old key 2 becomes 0, old key 9 becomes 1 and key 5 is deleted.
void CToken::RemoveItems(const std::vector<int>& keep) {
    ExpandItems();
    SharedItems::Map& items = m_items.Edit();
    const size_t count = items.size();
    std::vector<char> kept(count, 0);
    for (int p : keep)
        if (p >= 0 && static_cast<size_t>(p) < count) kept[static_cast<size_t>(p)] = 1;
    SharedItems::Map old;
    // The element pointers move to a map of their own, so each is either put back under its new
    // key or deleted, exactly once.
    old.swap(items);
    size_t p = 0;
    int key = 0;
    for (auto& [oldKey, item] : old) {
        if (kept[p++])
            items.emplace_hint(items.end(), key++, item);
        else
            delete item;
    }
    m_items.Sync();
}

void CToken::Shuffle(int seed) {
    const bool compact = m_inVector && CanStayCompact(*this);
    if (!compact) ExpandItems();
    const size_t count = compact ? m_numbers.size() : m_items.size();
    // Returns before the generator is reseeded, so shuffling a single element leaves the random
    // sequence as it was.
    if (count == 1) return;

    CrtSrand(static_cast<uint32_t>(AddWrap(seed, 23)));
    CrtRand();
    // The number of discarded draws depends on the seed: 9 gives 10 mod 11 plus 2, so 12, and 10
    // gives 0 plus 2. Changing any of these steps changes the order a given seed produces.
    const int warmUp = ModInt32(AddWrap(seed, 1), 11) + 2;
    for (int i = 0; i < warmUp; ++i) CrtRand();

    // Positions stand for the keys: both are in ascending key order.
    PositionPool pool(count);
    if (compact) {
        std::vector<double> shuffled(count);
        for (double& v : shuffled) v = m_numbers[pool.TakeRandom()];
        m_numbers.swap(shuffled);
        return;
    }
    SharedItems::Map& items = m_items.Edit();
    std::vector<CToken*> elements;
    elements.reserve(count);
    for (auto& [key, item] : items) elements.push_back(item);
    // Drops only the map's entries; the tokens live on in elements. The pool has to hand out each
    // position once, as a repeat would put one token under two keys and lose another.
    items.clear();
    for (size_t key = 0; key < count; ++key)
        items.emplace_hint(items.end(), static_cast<int>(key), elements[pool.TakeRandom()]);
}

namespace {

// The table is read from 1: with {10, 20, 30}, 2 becomes 20, while 0 and 4 fall outside and stay
// as they are.
double MapIndex(double v, const std::vector<int>& table) {
    const int t = DoubleToInt32(v);
    if (t >= 1 && static_cast<size_t>(t) <= table.size()) return table[static_cast<size_t>(t) - 1];
    return v;
}

} // namespace

void CToken::MapIndices(const std::vector<int>& table) {
    if (m_arrayDepth == 0) {
        if (m_type == VT_Number) m_number = MapIndex(m_number, table);
    } else if (m_inVector) {
        for (double& v : m_numbers.Edit()) v = MapIndex(v, table);
    } else {
        for (auto& [key, item] : m_items) item->MapIndices(table);
    }
}

void DeleteTokens(std::vector<CToken*>* v) {
    for (CToken* t : *v) delete t;
    v->clear();
}

// A null or empty keep deletes everything in v. No pointer may stand twice in v, or it would be
// deleted twice.
void DeleteTokensExcept(std::vector<CToken*>* v, const std::vector<CToken*>* keep) {
    // Compiled code: each kept token knows its index, so a token is kept exactly when
    // the code holds it at its index.
    const bool indexed = keep && std::all_of(keep->begin(), keep->end(), [&, k = 0](const CToken* t) mutable {
        return t && t->m_index == k++;
    });
    if (indexed) {
        for (CToken* t : *v) {
            // The index alone proves nothing, since a token outside the code may carry the same
            // one; the pointer at that place must match too, and the range test comes before it is
            // read.
            const bool kept = t && t->m_index >= 0 && static_cast<size_t>(t->m_index) < keep->size() &&
                              (*keep)[static_cast<size_t>(t->m_index)] == t;
            if (!kept) delete t;
        }
        v->clear();
        return;
    }
    // Any other list: a sorted copy keeps large compiles from a quadratic search.
    std::vector<CToken*> kept(keep ? *keep : std::vector<CToken*>());
    std::sort(kept.begin(), kept.end());
    for (CToken* t : *v)
        if (!std::binary_search(kept.begin(), kept.end(), t)) delete t;
    v->clear();
}

bool CanStayCompact(const CToken& array) {
    if (!array.m_inVector) return false;
    // Beyond this size even dates and markers stay compact, so Shuffle does not build a token for
    // each number.
    if (array.m_numbers.size() > static_cast<size_t>(script_limits::kMaxExpandedItems)) return true;
    // Elements read otherwise in a date array (an index past the end, FlattenNumbers)
    // and for markers, which GetMin and GetMax skip only in elements.
    return array.m_type == VT_Number &&
           std::none_of(array.m_numbers.begin(), array.m_numbers.end(), [](double v) { return v == NR || v == NotAsked; });
}

namespace {

// The numbers of a value as GetNumberVector lists them, read in place: a scalar's
// number or a compact array's. Empty for a general array, which is not read so.
struct NumberSpan {
    // Borrowed from the token, so a span is valid only while that token lives and is unchanged.
    // inPlace tells an empty compact array from a general one, which also has size 0.
    const double* data = nullptr;
    size_t size = 0;
    bool inPlace = false;
    const double* begin() const { return data; }
    const double* end() const { return data + size; }
};

NumberSpan SpanOf(const CToken& t) {
    if (t.m_arrayDepth == 0) return {&t.m_number, 1, true};
    if (t.m_inVector) return {t.m_numbers.data(), t.m_numbers.size(), true};
    return {};
}

// When NumberLookup(b, queries a) would scan b for each value of a: the scan done in place.
bool ScansInPlace(const NumberSpan& a, const NumberSpan& b) {
    // A short b or few queries make the plain scan acceptable: 10 values against 1000 are scanned,
    // 100 against 33 go through the lookup.
    return a.inPlace && b.inPlace && (b.size <= 32 || a.size <= 64);
}

bool ScanContains(const NumberSpan& b, double x) { return std::find(b.begin(), b.end(), x) != b.end(); }

std::vector<double> NumbersOf(const CToken& t) {
    std::vector<double> out;
    t.GetNumberVector(&out);
    return out;
}

} // namespace

// False when either side has no numbers. General arrays are first copied out by NumbersOf, so one
// nested deeper than a level counts as empty.
bool ValuesShareAValue(const CToken& l, const CToken& r) {
    const NumberSpan a = SpanOf(l), b = SpanOf(r);
    if (!ScansInPlace(a, b)) {
        const std::vector<double> left = NumbersOf(l);
        const NumberLookup inB(NumbersOf(r), left.size());
        return std::any_of(left.begin(), left.end(), [&](double x) { return inB.Contains(x); });
    }
    return std::any_of(a.begin(), a.end(), [&](double x) { return ScanContains(b, x); });
}

// True when l has no numbers, whatever r holds; HasNumbers tells that case apart.
bool ValuesAllContainedIn(const CToken& l, const CToken& r) {
    const NumberSpan a = SpanOf(l), b = SpanOf(r);
    if (!ScansInPlace(a, b)) return AllContainedIn(NumbersOf(l), NumbersOf(r));
    return std::all_of(a.begin(), a.end(), [&](double x) { return ScanContains(b, x); });
}

// Matches GetNumberVector: true exactly when that would list at least one number, so an array of
// arrays gives false.
bool HasNumbers(const CToken& t) {
    if (t.m_arrayDepth == 0) return true;
    if (t.m_inVector) return !t.m_numbers.empty();
    return t.m_arrayDepth == 1 && !t.m_items.empty();
}


// Repeats do not count: {2, 2} is contained in {1, 2}. An empty a is contained in any b.
bool AllContainedIn(const std::vector<double>& a, const std::vector<double>& b) {
    const NumberLookup inB(b, a.size());
    return std::all_of(a.begin(), a.end(), [&](double x) { return inB.Contains(x); });
}
