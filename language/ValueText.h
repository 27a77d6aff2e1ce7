// ValueText: the text of a value (CToken::m_text). A long text lives in storage
// that its copies share, and an append writes into the room left behind the
// text when no holder has used it yet, so that building a text one piece at a
// time is amortised and reading a text variable copies nothing. Holders of a
// shorter part of the same storage keep reading their own part. Short texts
// stay a plain CString. The storage is charged to the run that made it
// (RunMeter); no text grows past 2^31 - 1 units (CMemoryException).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "language/RunMeter.h"
#include "platform/CString.h"

class ValueText {
public:
    ValueText() = default;
    ValueText(const ValueText&) = delete; // values copy through CToken
    ValueText& operator=(const ValueText&) = delete;
    ~ValueText();

    // Reading.
    int GetLength() const { return static_cast<int>(m_buffer ? m_length : m_flat.str().size()); }
    bool IsEmpty() const { return GetLength() == 0; }
    std::u16string_view view() const;
    // The text as a CString; a shared text is copied out on the first call and
    // the copy kept until the text changes.
    const CString& Flat() const;
    operator const CString&() const { return Flat(); }
    // As CString: the index of the length gives 0, any other outside throws.
    char16_t operator[](int index) const;
    char16_t GetAt(int index) const { return (*this)[index]; }
    int Compare(const ValueText& other) const { return Order(view().compare(other.view())); }
    int Compare(const CString& other) const { return Order(view().compare(other.view())); }
    int Find(char16_t ch, int start = 0) const;
    int Find(const CString& text, int start = 0) const;
    std::string ToUtf8() const { return Flat().ToUtf8(); }
    friend bool operator==(const ValueText& a, const ValueText& b) { return a.view() == b.view(); }
    friend bool operator==(const ValueText& a, const CString& b) { return a.view() == b.view(); }
    friend bool operator==(const ValueText& a, const char16_t* b) {
        return a.view() == std::u16string_view(b ? b : u"");
    }
    friend bool operator!=(const ValueText& a, const ValueText& b) { return !(a == b); }
    friend bool operator!=(const ValueText& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const ValueText& a, const char16_t* b) { return !(a == b); }

    // Setting.
    ValueText& operator=(const CString& text);
    ValueText& operator=(CString&& text);
    ValueText& operator=(const char16_t* text);
    void Empty();
    // Empty would change nothing: no text, no storage and the charge already settled
    // with the current run.
    bool IsSettledEmpty() const {
        return !m_buffer && !m_cached && m_flat.IsEmpty() &&
               RunMeter::IsSettled(m_flatCharge, static_cast<int64_t>(m_flat.str().capacity() * sizeof(char16_t)));
    }
    // The text as a plain string of this value alone, to change in place.
    std::u16string& str();
    // The same text as other: long texts share its storage.
    void ShareFrom(const ValueText& other);
    // Appends text, which may be a view of this text or of a text sharing its storage.
    void Append(std::u16string_view text);
    void Swap(ValueText& other) noexcept;

    // Texts shorter than this stay plain strings.
    static constexpr size_t kShareLength = 64;
    // Longest text: lengths are 32-bit.
    static constexpr size_t kMaxLength = 0x7FFFFFFF;

private:
    struct Buffer;
    static int Order(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }
    static Buffer* NewBuffer(size_t capacity);
    static void Drop(Buffer* buffer);
    // Changes of the plain string are charged here.
    void SyncFlat() const;
    // The plain form, the shared storage let go.
    void MakeFlat();
    void DropCache() const;

    // Shared form: the first m_length units of m_buffer; m_flat then holds a
    // cached copy or nothing. Plain form: m_flat, with no buffer.
    mutable Buffer* m_buffer = nullptr;
    mutable size_t m_length = 0;
    mutable CString m_flat;
    mutable bool m_cached = false;
    mutable MemoryCharge m_flatCharge;
};
