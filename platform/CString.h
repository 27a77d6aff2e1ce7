// CString: a growable UTF-16 text with the framework's method names.
// Positions and lengths count UTF-16 code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/CInvalidArgException.h"

struct FormatArg;

class CString {
public:
    CString() = default;
    CString(const char16_t* text);
    CString(const char16_t* text, int count);
    CString(char16_t ch, int repeat = 1);
    CString(std::u16string_view text) : m_s(text) {}
    CString(const std::u16string& text) : m_s(text) {}
    CString(std::u16string&& text) noexcept : m_s(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // Reading at GetLength() gives the terminating 0; any other index outside
    // raises CInvalidArgException, as does SetAt outside the text.
    char16_t GetAt(int index) const { return m_s[ReadIndex(index)]; }
    char16_t operator[](int index) const { return m_s[ReadIndex(index)]; }
    void SetAt(int index, char16_t ch) {
        if (index < 0 || static_cast<size_t>(index) >= m_s.size()) ThrowInvalidArgException();
        m_s[static_cast<size_t>(index)] = ch;
    }

    // Null-terminated view; valid until the text changes.
    const char16_t* GetString() const { return m_s.c_str(); }
    operator const char16_t*() const { return m_s.c_str(); }
    const std::u16string& str() const { return m_s; }
    std::u16string& str() { return m_s; }
    std::u16string_view view() const { return m_s; }

    CString& operator=(const char16_t* text);
    CString& operator=(char16_t ch);
    // Growth is checked: a text never passes kMaxLength units (CMemoryException).
    CString& operator+=(const CString& text) { Reserve(text.m_s.size()); m_s += text.m_s; return *this; }
    CString& operator+=(const char16_t* text);
    CString& operator+=(char16_t ch) { Reserve(1); m_s += ch; return *this; }
    CString& operator+=(std::u16string_view text) { Reserve(text.size()); m_s += text; return *this; }
    void Append(const char16_t* text, int count);

    // Longest text: lengths and positions are 32-bit.
    static constexpr size_t kMaxLength = 0x7FFFFFFF;
    // Called on this thread before a text takes new storage of at least 64K units,
    // with the bytes it asks for; it may throw to refuse them. Returns the check it replaces.
    using GrowthCheck = void (*)(size_t bytes);
    static GrowthCheck SetGrowthCheck(GrowthCheck check);

    // Ordinal by code unit: <0, 0, >0.
    int Compare(const char16_t* text) const;
    int Compare(const CString& text) const;
    // Folds ASCII A-Z to a-z only, then ordinal.
    int CompareNoCase(const char16_t* text) const;
    int CompareNoCase(const CString& text) const;

    CString& MakeUpper();
    CString& MakeLower();

    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* text, int start = 0) const;
    int Find(const CString& text, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* chars) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Non-overlapping, left to right, no rescan; returns the number of replacements
    // (0 when a character is replaced by itself).
    int Replace(char16_t from, char16_t to);
    int Replace(const char16_t* from, const char16_t* to);
    int Replace(const CString& from, const CString& to);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const CString& text);
    int Delete(int index, int count = 1);

    // White space is U+0009..U+000D and U+0020.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(char16_t ch);
    CString& TrimLeft(char16_t ch);
    CString& TrimRight(char16_t ch);

    // printf-style formatting; see platform/Format.h for the directives.
    template <class... Args>
    void Format(const char16_t* format, const Args&... args);
    void FormatV(const char16_t* format, const FormatArg* args, size_t count);

    // Conversions. Invalid UTF-8 becomes U+FFFD; the ANSI code page is Windows-1252.
    static CString FromUtf8(std::string_view bytes);
    std::string ToUtf8() const;
    static CString FromAnsi(std::string_view bytes);
    std::string ToAnsi() const; // characters outside Windows-1252 become '?'
    static CString FromUtf16LE(std::string_view bytes); // an odd last byte is dropped
    std::string ToUtf16LE() const;

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, const char16_t* b) { return a.Compare(b) != 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char16_t* b);
    friend CString operator+(const char16_t* a, const CString& b);
    friend CString operator+(const CString& a, char16_t b);
    friend CString operator+(char16_t a, const CString& b);

private:
    // Room for more units: refused past kMaxLength, and checked when it takes new storage.
    void Reserve(size_t more) {
        if (m_s.capacity() - m_s.size() < more) Grow(more);
    }
    void Grow(size_t more);
    static void CheckLength(size_t length);

    size_t ReadIndex(int index) const {
        if (index < 0 || static_cast<size_t>(index) > m_s.size()) ThrowInvalidArgException();
        return static_cast<size_t>(index);
    }

    std::u16string m_s;
};

// Lower-cases ASCII A-Z only; the one case fold of the system.
inline char16_t FoldAsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
inline char16_t FoldAsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
inline bool IsCrtSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }
inline bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// 0-15 for a hex digit of either case, -1 for anything else.
inline int HexDigitValue(char16_t c) {
    if (IsAsciiDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Strict weak order for maps keyed without regard to ASCII case.
struct CStringNoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};

#include "platform/Format.h"
