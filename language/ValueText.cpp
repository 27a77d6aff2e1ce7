// ValueText: a buffer's used mark says how far some holder's text reaches; a
// holder whose text ends at the mark may claim the room behind it, which no
// other holder reads. A claim never moves the buffer, so every other holder's
// view stays valid.
#include "language/ValueText.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "platform/CInvalidArgException.h"
#include "platform/CMemoryException.h"

// Holds a text in one of two forms: a plain string in m_flat, or the first m_length characters of
// a counted buffer that several values can share. While m_buffer is set, m_flat is no more than a
// cached copy, valid when m_cached says so. ShareFrom moves long text into a buffer, Append
// extends it in place or moves to a larger one, and MakeFlat turns it back into a plain string.
// Buffer and string carry separate charges, so a change to m_flat is followed by SyncFlat.
struct ValueText::Buffer {
    std::atomic<int> refs{1};
    // Never goes down once the text is in: a holder that lets go does not give back the room it
    // claimed.
    std::atomic<size_t> used{0};
    size_t capacity = 0;
    MemoryCharge charge;
    // The characters lie right behind this header, in the same allocation.
    char16_t* Data() { return reinterpret_cast<char16_t*>(this + 1); }
};

// The caller receives the first reference and must set used after copying its text in.
ValueText::Buffer* ValueText::NewBuffer(size_t capacity) {
    const int64_t bytes = static_cast<int64_t>(sizeof(Buffer) + capacity * sizeof(char16_t));
    RunMeter::Require(bytes);
    void* memory = ::operator new(static_cast<size_t>(bytes));
    Buffer* buffer = new (memory) Buffer();
    buffer->capacity = capacity;
    try {
        RunMeter::Charge(&buffer->charge, bytes);
    } catch (...) {
        // The count is still 1, so this frees the memory.
        Drop(buffer);
        throw;
    }
    return buffer;
}

void ValueText::Drop(Buffer* buffer) {
    if (!buffer || --buffer->refs != 0) return;
    RunMeter::Release(&buffer->charge);
    // Built by placement new in raw memory, so it is destroyed and freed in two steps; the charge
    // is released while it still exists.
    buffer->~Buffer();
    ::operator delete(buffer);
}

ValueText::~ValueText() {
    Drop(m_buffer);
    RunMeter::Release(&m_flatCharge);
}

std::u16string_view ValueText::view() const {
    if (m_buffer) return std::u16string_view(m_buffer->Data(), m_length);
    return m_flat.view();
}

// The plain string is built on the first call and reused until the text changes, so the reference
// should not be kept across a change.
const CString& ValueText::Flat() const {
    if (m_buffer && !m_cached) {
        RunMeter::Require(static_cast<int64_t>(m_length * sizeof(char16_t)));
        m_flat = CString(view());
        m_cached = true;
        SyncFlat();
    }
    return m_flat;
}

char16_t ValueText::operator[](int index) const {
    const std::u16string_view v = view();
    // The index just past the end is allowed and reads as 0: for "abc", 3 gives 0 and 4 throws.
    if (index < 0 || static_cast<size_t>(index) > v.size()) ThrowInvalidArgException();
    return static_cast<size_t>(index) == v.size() ? char16_t(0) : v[static_cast<size_t>(index)];
}

int ValueText::Find(char16_t ch, int start) const {
    const std::u16string_view v = view();
    if (start < 0) start = 0;
    if (static_cast<size_t>(start) >= v.size()) return -1;
    const size_t at = v.find(ch, static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int ValueText::Find(const CString& text, int start) const {
    const std::u16string_view v = view();
    if (start < 0) start = 0;
    // A start equal to the length is allowed here, unlike in the search for one character: an
    // empty text is found there.
    if (static_cast<size_t>(start) > v.size()) return -1;
    const size_t at = v.find(text.view(), static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

ValueText& ValueText::operator=(const CString& text) {
    if (&text == &m_flat) {
        MakeFlat();
        return *this;
    }
    Drop(std::exchange(m_buffer, nullptr));
    m_cached = false;
    m_flat = text;
    SyncFlat();
    return *this;
}

ValueText& ValueText::operator=(CString&& text) {
    // The caller may hand back the string it got from str; moving it onto itself need not keep its
    // text.
    if (&text == &m_flat) {
        MakeFlat();
        return *this;
    }
    Drop(std::exchange(m_buffer, nullptr));
    m_cached = false;
    m_flat = std::move(text);
    SyncFlat();
    return *this;
}

ValueText& ValueText::operator=(const char16_t* text) {
    CString copy(text); // text may point into this value
    return *this = std::move(copy);
}

void ValueText::Empty() {
    Drop(std::exchange(m_buffer, nullptr));
    m_cached = false;
    m_flat.Empty();
    SyncFlat();
}

std::u16string& ValueText::str() {
    // The caller may write through the reference, so the text must first leave any buffer that
    // others read.
    MakeFlat();
    return m_flat.str();
}

void ValueText::ShareFrom(const ValueText& other) {
    if (&other == this) return;
    if (!other.m_buffer && other.m_flat.str().size() < kShareLength) {
        *this = other.m_flat;
        return;
    }
    if (!other.m_buffer) {
        // A long plain text moves into storage it can share; its string stays as the cached copy.
        const size_t length = other.m_flat.str().size();
        RunMeter::Walk(length);
        // Exactly as long as the text, so the first Append behind it moves to new storage with
        // room to grow.
        Buffer* buffer = NewBuffer(length);
        std::memcpy(buffer->Data(), other.m_flat.GetString(), length * sizeof(char16_t));
        buffer->used = length;
        // The other value is const, yet its storage changes form here; the text it reads as stays
        // the same.
        other.m_buffer = buffer;
        other.m_length = length;
        other.m_cached = true;
    }
    if (m_buffer == other.m_buffer && m_length == other.m_length) return;
    ++other.m_buffer->refs;
    Drop(m_buffer);
    m_buffer = other.m_buffer;
    m_length = other.m_length;
    DropCache();
}

void ValueText::Append(std::u16string_view text) {
    const size_t count = text.size();
    if (count == 0) return;
    const size_t length = static_cast<size_t>(GetLength());
    // Written as a subtraction so that the sum cannot overflow.
    if (count > kMaxLength - length) throw CMemoryException();
    const size_t needed = length + count;
    RunMeter::Walk(count);
    if (m_buffer && m_buffer->capacity >= needed) {
        size_t expected = length;
        // The room behind this text is ours when no other holder reaches past it.
        if (m_buffer->used.compare_exchange_strong(expected, needed)) {
            std::memmove(m_buffer->Data() + length, text.data(), count * sizeof(char16_t));
            m_length = needed;
            // Dropped after the copy, as text may be a view of the cached string.
            DropCache();
            return;
        }
    }
    if (!m_buffer && needed < kShareLength) {
        m_cached = false;
        m_flat.str().append(text);
        SyncFlat();
        return;
    }
    // New storage with room to grow into: the old text and the appended one are
    // copied, then the old storage is let go (text may lie inside it).
    size_t capacity = needed;
    if (length > 0) {
        // A text of 300 with 10 more asks for 600, or for just 310 when the run's budget does not
        // fit the larger size.
        const size_t grown = std::min(kMaxLength, std::max(needed, 2 * length));
        if (RunMeter::Fits(static_cast<int64_t>(grown * sizeof(char16_t)))) capacity = grown;
    }
    RunMeter::Walk(length);
    // If this throws, the value still holds its old text, as nothing of it has been changed yet.
    Buffer* buffer = NewBuffer(capacity);
    const std::u16string_view old = view();
    std::memcpy(buffer->Data(), old.data(), length * sizeof(char16_t));
    std::memcpy(buffer->Data() + length, text.data(), count * sizeof(char16_t));
    buffer->used = needed;
    Drop(m_buffer);
    m_buffer = buffer;
    m_length = needed;
    DropCache();
    // A plain text is not marked as cached, so DropCache leaves it; its characters are in the
    // buffer now.
    m_flat.Empty();
    SyncFlat();
}

// The flat charge travels with the string it measures, and a buffer carries its own, so nothing is
// copied or measured again.
void ValueText::Swap(ValueText& other) noexcept {
    std::swap(m_buffer, other.m_buffer);
    std::swap(m_length, other.m_length);
    m_flat.str().swap(other.m_flat.str());
    std::swap(m_cached, other.m_cached);
    std::swap(m_flatCharge, other.m_flatCharge);
}

void ValueText::SyncFlat() const {
    RunMeter::Charge(&m_flatCharge, static_cast<int64_t>(m_flat.str().capacity() * sizeof(char16_t)));
}

void ValueText::MakeFlat() {
    if (!m_buffer) return;
    // Copied before the buffer is dropped, since view reads from it.
    if (!m_cached) m_flat = CString(view());
    Drop(std::exchange(m_buffer, nullptr));
    m_length = 0;
    m_cached = false;
    SyncFlat();
}

void ValueText::DropCache() const {
    if (!m_cached) return;
    m_cached = false;
    m_flat.Empty();
    // SyncFlat charges capacity, so an emptied string that kept its room would still be paid for.
    m_flat.str().shrink_to_fit();
    SyncFlat();
}
