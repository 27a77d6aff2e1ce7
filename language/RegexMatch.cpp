// RegexMatch: ECMAScript patterns checked and rewritten by a small reader of our
// own, then matched by PCRE2 (16-bit, no UTF, no UCP) with bounded work.
#include "language/RegexMatch.h"

// The PCRE2 header reads this macro to map the generic names such as pcre2_compile to their 16-bit
// versions, so it must stand before the include. Lengths passed to the library then count char16_t
// units, not bytes.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

constexpr int kMaxNesting = 200;     // PCRE2 refuses deeper than 250
constexpr int kMaxRepeat = 65535;    // PCRE2's largest repeat count
// Going over one of these three limits makes pcre2_match return a negative code, which
// IsRegexMatch reports as no match.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimit = 200000;  // two levels per pass of a capturing group
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
// Pattern items visited over all start positions: a base, and more for long texts.
constexpr int64_t kStepBudget = 5000000;
constexpr int64_t kStepsPerUnit = 100;
constexpr size_t kCacheSize = 32;
// Longer patterns are compiled on each use, so the cache holds at most 32 keys of 4096 units.
constexpr size_t kMaxCachedPattern = 4096;

// ECMAScript white space and line terminators.
constexpr char16_t kSpaces[][2] = {{0x09, 0x0D}, {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680},
                                   {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
                                   {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};

// One code unit as a PCRE2 literal, in or out of a class: ASCII punctuation
// escaped, everything else as itself (no extended mode, no UTF).
void EmitUnit(std::u16string* out, char16_t c) {
    // Letters and digits must stay bare because a backslash would turn them into escapes such as
    // \d. Punctuation is escaped even where it has no meaning, so the same output serves inside
    // and outside a class.
    if (c < 0x80 && c > 0x20 && !IsAsciiDigit(c) && !IsAsciiLetter(c)) *out += u'\\';
    *out += c;
}

// Both ends are escaped separately, so '-' or ']' can be an end: '+' to '-' is written \+-\-.
void EmitRange(std::u16string* out, char16_t low, char16_t high) {
    EmitUnit(out, low);
    if (high != low) {
        *out += u'-';
        EmitUnit(out, high);
    }
}

// The members of \s (or of \S) as class items.
void EmitSpaces(std::u16string* out, bool complement) {
    if (!complement) {
        for (const auto& r : kSpaces) EmitRange(out, r[0], r[1]);
        return;
    }
    // Writes the gaps between the table's ranges, which works only while kSpaces is ascending and
    // without overlaps. The first range 09-0D gives the gap 00-08 and moves next to 0E; the entry
    // 20 then gives 0E-1F. The type is wider than char16_t so that a range ending at FFFF would
    // not wrap next to 0.
    uint32_t next = 0;
    for (const auto& r : kSpaces) {
        if (r[0] > next) EmitRange(out, static_cast<char16_t>(next), static_cast<char16_t>(r[0] - 1));
        next = uint32_t{r[1]} + 1;
    }
    if (next <= 0xFFFF) EmitRange(out, static_cast<char16_t>(next), 0xFFFF);
}

// What a class atom stands for: one code unit, or a set written out already.
struct ClassAtom {
    bool isSet = false;
    char16_t unit = 0;
    std::u16string set;
};

// A recursive descent reader that writes the PCRE2 text while it checks the pattern, one method
// per grammar level: Disjunction, Term, then an atom and its Quantifier. A method returns false to
// refuse the whole pattern, and the output is then left half written. The position and the group
// counts are not reset, so one reader serves one Read.
class PatternReader {
public:
    PatternReader(std::u16string_view pattern, std::u16string* out) : m_p(pattern), m_out(out) {}

    bool Read() {
        m_out->clear();
        m_out->reserve(m_p.size() * 2);
        // Disjunction also stops at a ')' it did not open, so a pattern such as "a)" ends short of
        // the end and is refused here.
        if (!Disjunction(0) || m_pos != m_p.size()) return false;
        // Checked only after the whole pattern is read, since a reference may precede its group:
        // \1(a) passes with 1 <= 1, (a)\2 fails with 2 > 1.
        return m_highestReference <= m_groups;
    }

private:
    bool AtEnd() const { return m_pos >= m_p.size(); }
    // Past the end this gives 0, which is also a legal pattern character; where the two must be
    // told apart, callers ask AtEnd or Has as well.
    char16_t Peek(size_t ahead = 0) const { return m_pos + ahead < m_p.size() ? m_p[m_pos + ahead] : 0; }
    bool Has(size_t ahead) const { return m_pos + ahead < m_p.size(); }

    // Stops at the end or at a ')' without consuming it; Group or Read decides whether that stop
    // is right. Empty alternatives are accepted, so "a||b" passes through unchanged.
    bool Disjunction(int depth) {
        for (;;) {
            while (!AtEnd() && Peek() != u'|' && Peek() != u')')
                if (!Term(depth)) return false;
            if (AtEnd() || Peek() != u'|') return true;
            *m_out += u'|';
            ++m_pos;
        }
    }

    bool Group(int depth, std::u16string_view opening) {
        // The limit bounds this reader's own recursion as well as PCRE2's nesting: 200 groups
        // inside each other pass, the 201st is refused. m_pos must already be past the opening.
        if (depth + 1 > kMaxNesting) return false;
        *m_out += opening;
        if (!Disjunction(depth + 1) || AtEnd() || Peek() != u')') return false;
        ++m_pos;
        *m_out += u')';
        return true;
    }

    // Reads one assertion or one atom. Assertions return before Quantifier, so in "^*" the next
    // call meets '*' as the start of a term and refuses it.
    bool Term(int depth) {
        const char16_t c = Peek();
        switch (c) {
        case u'^': case u'$':
            *m_out += c;
            ++m_pos;
            return true; // an assertion takes no quantifier
        case u'\\':
            // Must come before AtomEscape, which would refuse b and B as unknown letters.
            if (Peek(1) == u'b' || Peek(1) == u'B') {
                *m_out += u'\\';
                *m_out += Peek(1);
                m_pos += 2;
                return true;
            }
            if (!AtomEscape()) return false;
            break;
        case u'(':
            if (Peek(1) == u'?') {
                const char16_t kind = Peek(2);
                if (kind == u'=' || kind == u'!') { // lookahead: an assertion
                    m_pos += 3;
                    return Group(depth, kind == u'=' ? u"(?=" : u"(?!");
                }
                if (kind != u':') return false; // named groups, lookbehind, flags, atomic, ...
                m_pos += 3;
                if (!Group(depth, u"(?:")) return false;
            } else {
                ++m_pos;
                // Counted for plain capturing groups only; this total is what Read compares back
                // references with.
                ++m_groups;
                if (!Group(depth, u"(")) return false;
            }
            break;
        case u'[':
            if (!CharacterClass()) return false;
            break;
        case u'.':
            *m_out += u"[^\n\r\u2028\u2029]";
            ++m_pos;
            break;
        case u'*': case u'+': case u'?': case u'{': case u'}': case u']': case u')': case u'|':
            return false; // nothing to repeat, or a bracket that no grammar rule allows here
        default:
            // An atom is one code unit, so a character outside the 16-bit range is two atoms and a
            // quantifier after it repeats only the second.
            EmitUnit(m_out, c);
            ++m_pos;
            break;
        }
        return Quantifier();
    }

    bool ReadCount(int* value) {
        if (AtEnd() || !IsAsciiDigit(Peek())) return false;
        int64_t v = 0;
        while (!AtEnd() && IsAsciiDigit(Peek())) {
            // Once v passes 65535 further digits are skipped over but no longer added, so v stays
            // at or below 655359 however long the number is.
            if (v <= kMaxRepeat) v = v * 10 + (Peek() - u'0');
            ++m_pos;
        }
        if (v > kMaxRepeat) return false;
        *value = static_cast<int>(v);
        return true;
    }

    bool Quantifier() {
        if (AtEnd()) return true;
        const char16_t c = Peek();
        if (c == u'*' || c == u'+' || c == u'?') {
            *m_out += c;
            ++m_pos;
        } else if (c == u'{') {
            ++m_pos;
            // {3} sets high to low, {3,} sets open and leaves high at -1, {3,5} reads both. {,5}
            // fails for want of a first digit and {5,3} because high is below low.
            int low = 0, high = -1;
            if (!ReadCount(&low)) return false;
            bool open = false;
            if (Peek() == u',') {
                ++m_pos;
                if (Peek() == u'}') open = true;
                else if (!ReadCount(&high) || high < low) return false;
            } else {
                high = low;
            }
            if (AtEnd() || Peek() != u'}') return false;
            ++m_pos;
            *m_out += u'{';
            *m_out += ToDecimal(low);
            // The counts are rewritten rather than copied: {02,2} comes out as {2}.
            if (open || high != low) *m_out += u',';
            if (!open && high != low) *m_out += ToDecimal(high);
            *m_out += u'}';
        } else {
            return true;
        }
        // Only the lazy '?' may follow. In "a*+" the '+' is left for the next Term, which refuses
        // it, so PCRE2's possessive form never gets through.
        if (Peek() == u'?' && !AtEnd()) {
            *m_out += u'?';
            ++m_pos;
        }
        return true;
    }

    static std::u16string ToDecimal(int v) {
        std::u16string s;
        // The loop runs at least once so that 0 is written as "0".
        do {
            s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
            v /= 10;
        } while (v > 0);
        return s;
    }

    // The escapes that stand for one code unit, shared by atoms and classes:
    // \f \n \r \t \v \cX \xHH \uHHHH \0 and identity escapes of non-alphanumerics.
    // m_pos is on the character after the backslash.
    bool CharacterEscape(char16_t* unit) {
        const char16_t c = Peek();
        switch (c) {
        case u'f': *unit = 0x0C; ++m_pos; return true;
        case u'n': *unit = 0x0A; ++m_pos; return true;
        case u'r': *unit = 0x0D; ++m_pos; return true;
        case u't': *unit = 0x09; ++m_pos; return true;
        case u'v': *unit = 0x0B; ++m_pos; return true;
        case u'c':
            // The remainder by 32 gives both cases the same control character: J is 74 and j is
            // 106, and both leave 10.
            if (!Has(1) || !IsAsciiLetter(Peek(1))) return false;
            *unit = static_cast<char16_t>(Peek(1) % 32);
            m_pos += 2;
            return true;
        case u'x': case u'u': {
            const size_t digits = c == u'x' ? 2 : 4;
            int v = 0;
            for (size_t i = 1; i <= digits; ++i) {
                const int h = HexDigitValue(Peek(i));
                if (!Has(i) || h < 0) return false;
                v = v * 16 + h;
            }
            *unit = static_cast<char16_t>(v);
            // Passes the letter and its digits: \x41 gives 4 * 16 + 1 = 65 and moves on by 3.
            m_pos += digits + 1;
            return true;
        }
        case u'0':
            if (IsAsciiDigit(Peek(1)) && Has(1)) return false; // no octal escapes
            *unit = 0;
            ++m_pos;
            return true;
        default:
            // An unknown letter such as \q is refused instead of reaching PCRE2, where it could
            // have a meaning of its own. Digits 1 to 9 get here only from inside a class, where
            // back references do not exist.
            if (IsAsciiLetter(c) || IsAsciiDigit(c)) return false;
            *unit = c;
            ++m_pos;
            return true;
        }
    }

    // A class escape (\d \D \w \W \s \S) written as class items; false when
    // the character after the backslash is none.
    bool ClassEscape(std::u16string* items, bool* negatedSet) {
        const char16_t c = Peek();
        *negatedSet = false;
        switch (c) {
        case u'd': case u'D': case u'w': case u'W':
            *items += u'\\';
            *items += c;
            break;
        // Written out from kSpaces because without UCP PCRE2's own \s does not know spaces such as
        // U+2028.
        case u's': EmitSpaces(items, false); break;
        case u'S': EmitSpaces(items, true); break;
        default: return false;
        }
        ++m_pos;
        return true;
    }

    bool AtomEscape() {
        ++m_pos; // the backslash
        if (AtEnd()) return false;
        const char16_t c = Peek();
        if (c >= u'1' && c <= u'9') { // back reference, every digit taken
            int64_t n = 0;
            // \10 is thus group 10, never group 1 followed by a 0. It is written as \g{10} because
            // PCRE2 can read a bare \10 as an octal code when there are fewer groups.
            while (!AtEnd() && IsAsciiDigit(Peek())) {
                if (n <= kMaxRepeat) n = n * 10 + (Peek() - u'0');
                ++m_pos;
            }
            m_highestReference = std::max(m_highestReference, n);
            *m_out += u"\\g{" + ToDecimal(static_cast<int>(std::min<int64_t>(n, kMaxRepeat))) + u"}";
            return true;
        }
        std::u16string items;
        bool negated = false;
        if (ClassEscape(&items, &negated)) {
            // EmitSpaces writes bare class items, which need brackets outside a class; \d, \w and
            // their opposites stand by themselves.
            if (c == u's' || c == u'S') *m_out += u"[" + items + u"]";
            else *m_out += items;
            return true;
        }
        char16_t unit = 0;
        if (!CharacterEscape(&unit)) return false;
        EmitUnit(m_out, unit);
        return true;
    }

    // [:name:] of the C++ grammar; m_pos is on the '['.
    bool PosixClass(ClassAtom* atom, bool* isPosix) {
        *isPosix = false;
        const char16_t mark = Peek(1);
        // Returning true with isPosix still false means the '[' is an ordinary member of the
        // class; returning false refuses the pattern.
        if (mark != u':' && mark != u'.' && mark != u'=') return true;
        const size_t close = m_p.find(std::u16string_view(&mark, 1), m_pos + 2);
        // Without a matching close, as in "[[:a]", the class simply holds '[', ':' and 'a'.
        if (close == std::u16string_view::npos || close + 1 >= m_p.size() || m_p[close + 1] != u']') return true;
        if (mark != u':') return false; // collating elements and equivalence classes need a locale
        const std::u16string_view name = m_p.substr(m_pos + 2, close - m_pos - 2);
        static constexpr std::u16string_view kNames[] = {u"alnum", u"alpha", u"blank", u"cntrl", u"digit",
                                                         u"graph", u"lower", u"print", u"punct", u"space",
                                                         u"upper", u"xdigit"};
        std::u16string_view pcreName;
        if (name == u"d") pcreName = u"digit";
        else if (name == u"s") pcreName = u"space";
        else if (name == u"w") pcreName = u"word";
        for (std::u16string_view known : kNames)
            if (name == known) pcreName = known;
        if (pcreName.empty()) return false;
        atom->isSet = true;
        atom->set = u"[:" + std::u16string(pcreName) + u":]";
        // close is on the second mark, so this passes the ":]".
        m_pos = close + 2;
        *isPosix = true;
        return true;
    }

    bool ReadClassAtom(ClassAtom* atom) {
        *atom = ClassAtom();
        const char16_t c = Peek();
        if (c == u'\\') {
            ++m_pos;
            if (AtEnd()) return false;
            bool negated = false;
            if (ClassEscape(&atom->set, &negated)) {
                atom->isSet = true;
                return true;
            }
            // Must precede CharacterEscape, which refuses the letter b.
            if (Peek() == u'b') { // backspace inside a class
                atom->unit = 0x08;
                ++m_pos;
                return true;
            }
            if (Peek() == u'-') {
                atom->unit = u'-';
                ++m_pos;
                return true;
            }
            return CharacterEscape(&atom->unit);
        }
        if (c == u'[') {
            bool isPosix = false;
            if (!PosixClass(atom, &isPosix)) return false;
            if (isPosix) return true;
        }
        atom->unit = c;
        ++m_pos;
        return true;
    }

    bool CharacterClass() {
        ++m_pos; // '['
        const bool negated = Peek() == u'^' && !AtEnd();
        if (negated) ++m_pos;
        std::u16string items;
        bool empty = true;
        while (!AtEnd() && Peek() != u']') {
            empty = false;
            ClassAtom low;
            if (!ReadClassAtom(&low)) return false;
            // A '-' before the closing ']' is a plain member, as in [a-]. After a finished range
            // it is one too: [a-c-e] holds a to c, '-' and e.
            if (Peek() == u'-' && Has(1) && Peek(1) != u']') {
                ++m_pos;
                ClassAtom high;
                if (!ReadClassAtom(&high)) return false;
                // A set cannot be the end of a range, so [\d-x] is refused, as is the reversed
                // [z-a].
                if (low.isSet || high.isSet || low.unit > high.unit) return false;
                EmitRange(&items, low.unit, high.unit);
            } else if (low.isSet) {
                items += low.set;
            } else {
                EmitUnit(&items, low.unit);
            }
        }
        if (AtEnd()) return false;
        ++m_pos; // ']'
        if (empty) *m_out += negated ? u"[\\x00-\\uFFFF]" : u"[^\\x00-\\uFFFF]";
        else *m_out += (negated ? u"[^" : u"[") + items + u"]";
        return true;
    }

    // A view only: the pattern's text must outlive the reader.
    std::u16string_view m_p;
    std::u16string* m_out;
    size_t m_pos = 0;
    int64_t m_groups = 0;
    int64_t m_highestReference = 0;
};

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using CompiledPattern = std::shared_ptr<pcre2_code>;

// Returns null both when the reader refuses the pattern and when PCRE2 does; callers see no
// difference.
CompiledPattern Compile(std::u16string_view pattern) {
    std::u16string translated;
    if (!TranslateEcmaPattern(pattern, &translated)) return nullptr;
    int error = 0;
    PCRE2_SIZE offset = 0;
    // MATCH_UNSET_BACKREF lets a reference to a group that took no part match the empty string, as
    // in ECMAScript. DOLLAR_ENDONLY keeps '$' from matching before a final newline. AUTO_CALLOUT
    // places a callout before the pattern items; without it CountStep would not be called and the
    // step budget would have no effect.
    const uint32_t options = PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UCP |
                             PCRE2_NEVER_UTF | PCRE2_NEVER_BACKSLASH_C | PCRE2_AUTO_CALLOUT;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), options,
                                     &error, &offset, nullptr);
    return code ? CompiledPattern(code, CodeDeleter()) : nullptr;
}

// A small LRU of compiled patterns (refusals too), keyed by the pattern text.
class PatternCache {
public:
    // Hands out a shared pointer, so a pattern evicted by one thread stays alive while another is
    // still matching with it.
    CompiledPattern Get(std::u16string_view pattern) {
        if (pattern.size() > kMaxCachedPattern) return Compile(pattern);
        const std::u16string key(pattern);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_index.find(key);
            if (found != m_index.end()) {
                // splice moves the node without invalidating its iterator, so the index entry
                // stays correct.
                m_order.splice(m_order.begin(), m_order, found->second);
                return found->second->second;
            }
        }
        CompiledPattern compiled = Compile(pattern); // outside the lock: compiling may take a while
        std::lock_guard<std::mutex> lock(m_mutex);
        // Another thread may have added the key while the lock was free. A second node for it
        // would have no index entry of its own, and evicting it would erase the entry of the
        // first.
        if (m_index.find(key) == m_index.end()) {
            m_order.emplace_front(key, compiled);
            m_index.emplace(key, m_order.begin());
            if (m_order.size() > kCacheSize) {
                // The index entry goes first because its key is read from the node that pop_back
                // destroys.
                m_index.erase(m_order.back().first);
                m_order.pop_back();
            }
        }
        return compiled;
    }

private:
    using Entry = std::pair<std::u16string, CompiledPattern>;
    std::mutex m_mutex;
    std::list<Entry> m_order; // most recent first
    std::unordered_map<std::u16string, std::list<Entry>::iterator> m_index;
};

PatternCache& Cache() {
    static PatternCache cache;
    return cache;
}

// Counts the pattern items visited over all start positions: PCRE2's own
// limits restart at each position, so one search could still run for long.
int CountStep(pcre2_callout_block*, void* data) {
    int64_t* left = static_cast<int64_t*>(data);
    // A negative return ends the whole search with that error, not just the current start
    // position; 0 lets it go on. With a budget of 1 the first call leaves 0 and continues, the
    // second reaches -1 and stops.
    return --*left < 0 ? PCRE2_ERROR_CALLOUT : 0;
}

struct MatchState {
    pcre2_match_context* context = nullptr;
    pcre2_match_data* data = nullptr;
    MatchState() {
        context = pcre2_match_context_create(nullptr);
        // Room for one pair of offsets is enough, as only the fact of a match is wanted.
        data = pcre2_match_data_create(1, nullptr);
        if (context) {
            pcre2_set_match_limit(context, kMatchLimit);
            pcre2_set_depth_limit(context, kDepthLimit);
            pcre2_set_heap_limit(context, kHeapLimitKiB);
        }
    }
    ~MatchState() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
    }
    // A copy would free the same PCRE2 objects twice.
    MatchState(const MatchState&) = delete;
    MatchState& operator=(const MatchState&) = delete;
};

} // namespace

// When this returns false, out holds only the part translated so far and must not be used.
bool TranslateEcmaPattern(std::u16string_view pattern, std::u16string* out) {
    PatternReader reader(pattern, out);
    return reader.Read();
}

// The compiled pattern stays in the cache, so a following IsRegexMatch can usually reuse it.
bool IsRegexPatternUsable(const CString& pattern) { return Cache().Get(pattern.view()) != nullptr; }

bool IsRegexMatch(const CString& text, const CString& pattern) {
    const CompiledPattern code = Cache().Get(pattern.view());
    if (!code) return false;
    // One per thread: it is written to during a match, so concurrent matches cannot share it,
    // while later calls on the thread save the allocation.
    thread_local MatchState state;
    if (!state.context || !state.data) return false;
    // A text of 10000 units gets 5000000 + 100 * 10000 = 6000000 steps.
    int64_t budget = kStepBudget + kStepsPerUnit * static_cast<int64_t>(text.GetLength());
    // Set again on each call because budget is a local: the pointer left from the previous call is
    // no longer valid.
    pcre2_set_callout(state.context, CountStep, &budget);
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.GetString()),
                               static_cast<PCRE2_SIZE>(text.GetLength()), 0, 0, state.data, state.context);
    // The match may lie anywhere in the text. Negative codes cover both no match and a search cut
    // short by a limit or the budget, and both give false.
    return rc >= 0; // 0: matched with the offsets left out
}
