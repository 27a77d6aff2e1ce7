// CString: the text type of the system, with the framework's clamping rules.
#include "platform/CString.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/CMemoryException.h"
#include "platform/LittleEndian.h"

namespace {

// Texts below this many units grow without asking.
constexpr size_t kCheckedGrowth = size_t{1} << 16;

// Each thread has its own check, so installing one here has no effect on texts that grow on other
// threads.
thread_local CString::GrowthCheck t_growthCheck = nullptr;

// A null pointer counts as length 0, matching the way the pointer overloads treat null as an empty
// text.
size_t Len16(const char16_t* p) {
    if (!p) return 0;
    return std::char_traits<char16_t>::length(p);
}

// Code points 0x80..0x9F of Windows-1252; the five undefined bytes map to
// themselves as Windows does.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the leading run of ASCII bytes, eight at a time.
size_t AsciiPrefix(const unsigned char* p, size_t n) {
    size_t i = 0;
    // The bound is tested before the load, so the eight bytes read always lie inside the text.
    // memcpy lets p + i have any alignment, and the mask is the same for every byte, so host byte
    // order does not matter. With 11 bytes whose tenth is 0xC3, one step reaches i = 8 and the
    // byte loop then stops at 9.
    for (uint64_t eight; i + 8 <= n && (std::memcpy(&eight, p + i, 8), (eight & 0x8080808080808080ull) == 0);) i += 8;
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

} // namespace

// A caller that installs a check for a limited time should keep the returned one and put it back
// afterwards. Null turns checking off for the thread, though the kMaxLength limit still applies.
CString::GrowthCheck CString::SetGrowthCheck(GrowthCheck check) { return std::exchange(t_growthCheck, check); }

// Serves the functions that build a whole new text, so it judges the full result length and
// ignores current capacity. It must run before the storage is allocated, since a throw here then
// leaves nothing half built.
void CString::CheckLength(size_t length) {
    if (length > kMaxLength) throw CMemoryException();
    if (length >= kCheckedGrowth && t_growthCheck) t_growthCheck(length * sizeof(char16_t));
}

// Reached from Reserve only when spare capacity is too small. It allocates nothing itself: it
// either throws or returns, and the caller's append or insert then takes the storage. At 60000
// units plus 10000 more, the check is told of max(70000, 120000) units, which is 240000 bytes.
void CString::Grow(size_t more) {
    // Written as a subtraction so that a huge value of more cannot wrap the sum. The min keeps the
    // right side from wrapping too, because str() hands out the string itself and can make it
    // longer than kMaxLength.
    if (more > kMaxLength - std::min(m_s.size(), kMaxLength)) throw CMemoryException();
    const size_t length = m_s.size() + more;
    // std::basic_string takes at least twice its size when it grows.
    if (length >= kCheckedGrowth && t_growthCheck) t_growthCheck(std::max(length, 2 * m_s.size()) * sizeof(char16_t));
}

CString::CString(const char16_t* text) : m_s(text ? text : u"") {}

// Copies exactly count units, embedded zeros included, so the caller must supply at least that
// many. Null, or a count of zero or less, gives an empty text.
CString::CString(const char16_t* text, int count) {
    if (text && count > 0) m_s.assign(text, static_cast<size_t>(count));
}

CString::CString(char16_t ch, int repeat) {
    if (repeat > 0) m_s.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char16_t* text) {
    if (text)
        m_s.assign(text); // safe when text points into m_s: assign handles aliasing
    else
        m_s.clear();
    return *this;
}

// Assigning u'\0' gives a text of length 1 holding a zero, not an empty text.
CString& CString::operator=(char16_t ch) {
    m_s.assign(1, ch);
    return *this;
}

// Goes through the view overload so that the growth check applies; null appends nothing.
CString& CString::operator+=(const char16_t* text) {
    if (text) *this += std::u16string_view(text);
    return *this;
}

void CString::Append(const char16_t* text, int count) {
    if (text && count > 0) *this += std::u16string_view(text, static_cast<size_t>(count));
}

// The argument ends at its first zero but this text is compared in full, so a text with an
// embedded zero ranks above the same characters cut off at that zero. The CString overload
// compares both in full.
int CString::Compare(const char16_t* text) const {
    std::u16string_view b(text ? text : u"");
    int r = std::u16string_view(m_s).compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::Compare(const CString& text) const {
    int r = m_s.compare(text.m_s);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Folding to lower case affects order as well as equality: u'_' (0x5F) sorts before u'A' here,
// because A folds to 0x61, while Compare puts u'A' (0x41) first.
int CString::CompareNoCase(const char16_t* text) const {
    const char16_t* b = text ? text : u"";
    size_t n = Len16(b);
    size_t m = std::min(n, m_s.size());
    for (size_t i = 0; i < m; ++i) {
        char16_t x = FoldAsciiLower(m_s[i]), y = FoldAsciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When the common part is equal, the shorter text comes first.
    if (m_s.size() == n) return 0;
    return m_s.size() < n ? -1 : 1;
}

// CStringNoCaseLess orders map keys by this result, so a change to the folding or the length rule
// changes which keys count as the same.
int CString::CompareNoCase(const CString& text) const {
    size_t m = std::min(m_s.size(), text.m_s.size());
    for (size_t i = 0; i < m; ++i) {
        char16_t x = FoldAsciiLower(m_s[i]), y = FoldAsciiLower(text.m_s[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (m_s.size() == text.m_s.size()) return 0;
    return m_s.size() < text.m_s.size() ? -1 : 1;
}

CString& CString::MakeUpper() {
    for (auto& c : m_s) c = FoldAsciiUpper(c);
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_s) c = FoldAsciiLower(c);
    return *this;
}

int CString::Find(char16_t ch, int start) const {
    if (start < 0) start = 0;
    // A start equal to the length finds nothing here, whereas the text overload accepts it because
    // an empty text matches at the end: in "abc", Find(u'c', 3) gives -1 and Find(u"", 3) gives 3.
    if (static_cast<size_t>(start) >= m_s.size()) return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

// Null becomes an empty text, which matches at start as long as start is not past the end.
int CString::Find(const char16_t* text, int start) const {
    return Find(CString(text), start);
}

int CString::Find(const CString& text, int start) const {
    if (start < 0) start = 0;
    if (static_cast<size_t>(start) > m_s.size()) return -1;
    size_t p = m_s.find(text.m_s, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t ch) const {
    size_t p = m_s.rfind(ch);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

// The set ends at its first zero, so a zero unit cannot be searched for this way.
int CString::FindOneOf(const char16_t* chars) const {
    if (!chars || !*chars) return -1;
    size_t p = m_s.find_first_of(chars);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

CString CString::Mid(int first) const {
    if (first < 0) first = 0;
    if (static_cast<size_t>(first) >= m_s.size()) return CString();
    return CString(m_s.substr(static_cast<size_t>(first)));
}

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    // Keeps substr from throwing on a position past the end. A count beyond the remainder is cut
    // by substr: Mid(3, 10) of "hello" gives "lo".
    if (static_cast<size_t>(first) >= m_s.size()) return CString();
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    // The clamp keeps the subtraction below from wrapping when count exceeds the length.
    size_t n = std::min(m_s.size(), static_cast<size_t>(count));
    return CString(m_s.substr(m_s.size() - n));
}

int CString::Replace(char16_t from, char16_t to) {
    if (from == to) return 0;
    int n = 0;
    for (auto& c : m_s)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

// A null from replaces nothing; a null to deletes the matches.
int CString::Replace(const char16_t* from, const char16_t* to) {
    return Replace(CString(from), CString(to));
}

int CString::Replace(const CString& from, const CString& to) {
    // An empty search text would match without advancing, and the counting loop below would never
    // end.
    if (from.m_s.empty()) return 0;
    size_t p = m_s.find(from.m_s);
    if (p == std::u16string::npos) return 0;
    // Sized before anything is built, so a growing result is refused whole.
    size_t matches = 0;
    // Steps past each whole match just as the building loop does, so the two agree on the count:
    // "aa" occurs once in "aaa".
    for (size_t at = p; at != std::u16string::npos; at = m_s.find(from.m_s, at + from.m_s.size())) ++matches;
    size_t length = m_s.size();
    if (to.m_s.size() > from.m_s.size()) {
        const size_t more = to.m_s.size() - from.m_s.size();
        // Dividing the room left by the growth per match avoids overflow in matches * more.
        // Replacing "a" by "bcd" in "xaya" gives 2 matches of 2 extra units, so length goes from 4
        // to 8.
        if (matches > (kMaxLength - std::min(length, kMaxLength)) / more) throw CMemoryException();
        length += matches * more;
    } else {
        length -= matches * (from.m_s.size() - to.m_s.size());
    }
    CheckLength(length);
    std::u16string out;
    out.reserve(length);
    // last is the end of the previous match; each round copies the untouched text between it and
    // the next match, then the replacement.
    size_t last = 0;
    int n = 0;
    while (p != std::u16string::npos) {
        out.append(m_s, last, p - last);
        out.append(to.m_s);
        last = p + from.m_s.size();
        ++n;
        p = m_s.find(from.m_s, last);
    }
    out.append(m_s, last, std::u16string::npos);
    // This text stays unchanged until here, so from or to may be this same object, and an
    // exception earlier leaves it as it was.
    m_s.swap(out);
    return n;
}

int CString::Remove(char16_t ch) {
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char16_t ch) {
    // Runs before the text is touched, so a refused growth leaves it intact. A negative index then
    // inserts at the front, and one past the end appends.
    Reserve(1);
    if (index < 0) index = 0;
    size_t at = std::min(m_s.size(), static_cast<size_t>(index));
    m_s.insert(at, 1, ch);
    return GetLength();
}

int CString::Insert(int index, const CString& text) {
    Reserve(text.m_s.size());
    if (index < 0) index = 0;
    size_t at = std::min(m_s.size(), static_cast<size_t>(index));
    m_s.insert(at, text.m_s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    // erase cuts count to what remains: Delete(4, 10) on "abcdef" leaves "abcd".
    if (count > 0 && static_cast<size_t>(index) < m_s.size()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

// With the right end trimmed first, the erase at the left moves only the units that are kept.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsCrtSpace(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && IsCrtSpace(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::Trim(char16_t ch) { return TrimRight(ch).TrimLeft(ch); }

CString& CString::TrimLeft(char16_t ch) {
    size_t i = 0;
    while (i < m_s.size() && m_s[i] == ch) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight(char16_t ch) {
    size_t n = m_s.size();
    while (n > 0 && m_s[n - 1] == ch) --n;
    m_s.resize(n);
    return *this;
}

// Decodes in one pass with an ASCII fast path. A leading byte order mark is not stripped: EF BB BF
// decodes to U+FEFF like any other character.
CString CString::FromUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    CheckLength(n); // never more units than bytes
    const size_t ascii = AsciiPrefix(p, n);
    // The common all-ASCII text is widened at once into storage of its final size.
    if (ascii == n) return CString(std::u16string(p, p + n));
    // Never more units than bytes: filled through an index, cut to size at the end.
    std::u16string out(n, u'\0');
    std::copy(p, p + ascii, out.begin());
    size_t w = ascii, i = ascii;
    while (i < n) {
        unsigned c = p[i];
        if (c < 0x80) {
            out[w++] = char16_t(c);
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range of the second byte, which
        // keeps out overlong forms, surrogates and values above U+10FFFF.
        int extra;
        // These bounds apply to the second byte only. ED A0 80, an encoded surrogate, fails at A0,
        // and as A0 and 80 cannot start a sequence either, it yields three replacement characters.
        unsigned lo = 0x80, hi = 0xBF;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2; cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3; cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else { out[w++] = char16_t(0xFFFD); ++i; continue; }
        size_t j = i + 1;
        int k = 0;
        // E2 82 AC builds 0x2, then 0x82, then 0x20AC. Running out of input also ends the loop
        // with k below extra, so a truncated sequence is handled as a broken one.
        for (; k < extra && j < n; ++k, ++j) {
            unsigned b = p[j];
            if (b < lo || b > hi) break;
            cp = (cp << 6) | (b & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        if (k < extra) {
            // A broken sequence becomes one replacement character for its valid
            // prefix; the byte that broke it starts afresh.
            out[w++] = char16_t(0xFFFD);
            i = j;
            continue;
        }
        // Values above U+FFFF are split into a surrogate pair: U+1F600 leaves 0xF600, giving D83D
        // and DE00. Four bytes become two units, so w cannot overtake the bytes consumed.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[w++] = char16_t(0xD800 + (cp >> 10));
            out[w++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out[w++] = char16_t(cp);
        }
        i = j;
    }
    out.resize(w);
    return CString(std::move(out));
}

// Sized first, then filled: long documents go through here.
std::string CString::ToUtf8() const {
    const char16_t* const begin = m_s.data();
    const char16_t* const end = begin + m_s.size();
    size_t bytes = 0;
    for (const char16_t* p = begin; p < end; ++p) {
        // A bound: a surrogate pair counts 6 for its 4. Branch-free, so it vectorises.
        bytes += 1 + size_t(*p >= 0x80) + size_t(*p >= 0x800);
    }
    // The writes below go through a raw pointer with no bounds test and rely on this size being
    // enough. A lone surrogate is counted as 3, just what its replacement U+FFFD takes.
    std::string out(bytes, '\0');
    char* o = out.data();
    for (const char16_t* p = begin; p < end;) {
        // Runs of ASCII, the bulk of markup and scripts, go four units at a time.
        uint64_t four;
        // The mask repeats per 16-bit unit, so the test works in either byte order. It passes only
        // when all four units are below 0x80.
        while (end - p >= 4 && (std::memcpy(&four, p, 8), (four & 0xFF80FF80FF80FF80ull) == 0)) {
            o[0] = char(p[0]);
            o[1] = char(p[1]);
            o[2] = char(p[2]);
            o[3] = char(p[3]);
            o += 4;
            p += 4;
        }
        if (p == end) break;
        uint32_t cp = *p++;
        if (cp < 0x80) {
            *o++ = char(cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            // The low half is consumed only when it really follows a high half; otherwise it stays
            // for the next round and is encoded on its own merits.
            if (cp <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (*p++ - 0xDC00);
            else cp = 0xFFFD; // lone surrogate
        }
        if (cp < 0x800) {
            *o++ = char(0xC0 | (cp >> 6));
            *o++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *o++ = char(0xE0 | (cp >> 12));
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        } else {
            *o++ = char(0xF0 | (cp >> 18));
            *o++ = char(0x80 | ((cp >> 12) & 0x3F));
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

CString CString::FromAnsi(std::string_view bytes) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    CheckLength(n);
    // Widened straight into storage of its final size (no zero fill first), which
    // vectorises; bytes of the 0x80-0x9F row are mended after, by blocks holding one.
    std::u16string out(in, in + n);
    // Adding 0x80 modulo 256 moves the row to 0x00-0x1F, so one comparison covers both ends: 0x9F
    // becomes 0x1F and passes, 0xA0 becomes 0x20 and 0x41 becomes 0xC1, which do not.
    const auto inRow = [](unsigned char c) { return static_cast<unsigned char>(c + 0x80) < 0x20; };
    const auto mend = [&](size_t from, size_t end) {
        for (size_t k = from; k < end; ++k)
            if (inRow(in[k])) out[k] = kCp1252High[in[k] - 0x80];
    };
    constexpr size_t kBlock = 64;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        unsigned char found = 0; // a byte, so the test vectorises sixteen bytes or more at a time
        for (size_t k = i; k < i + kBlock; ++k) found |= static_cast<unsigned char>(inRow(in[k]));
        if (found) mend(i, i + kBlock);
    }
    // Handles the last n % 64 bytes, or the whole text when it is shorter than a block.
    mend(i, n);
    return CString(std::move(out));
}

std::string CString::ToAnsi() const {
    std::string out;
    out.reserve(m_s.size());
    for (char16_t c : m_s) {
        // These ranges have the same value in Windows-1252 and Unicode. Others are looked up in
        // the table, where the index gives the byte: U+20AC is entry 0, hence 0x80. A surrogate
        // pair yields two question marks, one per unit.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
            continue;
        }
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == c) {
                b = char(0x80 + k);
                break;
            }
        out += b;
    }
    return out;
}

// Units are taken over without validation, so unpaired surrogates survive the round trip with
// ToUtf16LE.
CString CString::FromUtf16LE(std::string_view bytes) {
    CheckLength(bytes.size() / 2);
    std::u16string out;
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(ReadLE16(bytes.data() + 2 * i));
    return CString(std::move(out));
}

std::string CString::ToUtf16LE() const {
    std::string out;
    out.resize(m_s.size() * 2);
    for (size_t i = 0; i < m_s.size(); ++i) {
        // Low byte first whatever the host's byte order: U+20AC is written as AC 20.
        out[2 * i] = char(m_s[i] & 0xFF);
        out[2 * i + 1] = char(m_s[i] >> 8);
    }
    return out;
}

// This and the overloads below append to a copy with +=, so the sum is subject to the growth check
// and a null pointer operand counts as empty.
CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char16_t* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char16_t* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char16_t b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char16_t a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
