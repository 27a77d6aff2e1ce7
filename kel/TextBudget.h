// TextBudget: the UTF-16 text one package's inserted texts may hold together,
// counted as they are read, so a small archive of highly compressed texts cannot
// exhaust the host's memory.
#pragma once

#include <cstdint>

#include "platform/CString.h"

// All inserted texts of one package together stay below this many bytes of UTF-16.
inline constexpr uint64_t kMaxInsertedTextBytes = uint64_t(256) << 20;

class TextBudget {
public:
    // Counts a text of this many UTF-16 units; false once the texts counted so
    // far reach the budget (a package exactly at it is over).
    bool Take(uint64_t units) {
        m_used += units * 2;
        return m_used < kMaxInsertedTextBytes;
    }
    bool Take(const CString& text) { return Take(static_cast<uint64_t>(text.GetLength())); }

private:
    uint64_t m_used = 0;
};
