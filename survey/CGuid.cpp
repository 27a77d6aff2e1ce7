// CGuid: random generation and the registry text form.
#include "survey/CGuid.h"

#include <cstring>
#include <random>

namespace {

// The count is 32 hex digits, 4 dashes and 2 braces, with no terminator.
constexpr int kTextLength = 38;
// Positions of the dashes and braces; every other character is a hex digit.
constexpr bool IsPunctuation(int i) { return i == 0 || i == 9 || i == 14 || i == 19 || i == 24 || i == 37; }

} // namespace

CGuid::CGuid(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t (&data4)[8])
    : Data1(data1), Data2(data2), Data3(data3) {
    std::memcpy(Data4, data4, sizeof Data4);
}

CGuid CGuid::NewGuid() {
    // Opening the device costs more than the draws: one per thread, kept.
    thread_local std::random_device source;
    std::uniform_int_distribution<uint32_t> word;
    CGuid g;
    g.Data1 = word(source);
    const uint32_t middle = word(source);
    g.Data2 = static_cast<uint16_t>(middle >> 16);
    // The mask keeps 12 random bits and the top digit becomes 4: low bits 0xFABC give 0x4ABC.
    g.Data3 = static_cast<uint16_t>((middle & 0x0FFF) | 0x4000); // version 4
    for (int i = 0; i < 8; i += 4) {
        const uint32_t w = word(source);
        for (int k = 0; k < 4; ++k) g.Data4[i + k] = static_cast<uint8_t>(w >> (8 * k));
    }
    // The two top bits become 10, so 0xFF turns into 0xBF and the fourth group of the text starts
    // with 8, 9, A or B.
    g.Data4[0] = static_cast<uint8_t>((g.Data4[0] & 0x3F) | 0x80); // the standard variant
    return g;
}

CString CGuid::ToString() const {
    return FormatText(u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Data1, Data2, Data3, Data4[0],
                      Data4[1], Data4[2], Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
}

bool CGuid::FromString(const CString& text) {
    if (text.GetLength() != kTextLength || text[0] != u'{' || text[kTextLength - 1] != u'}') return false;
    // The digits are gathered here and the members are assigned only after the whole text has
    // passed, which keeps the GUID unchanged on failure.
    uint8_t bytes[16];
    int n = 0;
    for (int i = 1; i < kTextLength - 1;) {
        if (IsPunctuation(i)) {
            if (text[i] != u'-') return false;
            ++i;
            continue;
        }
        // Each group has an even number of digits (8, 4, 4, 4, 12), so a pair cannot straddle a
        // dash and the loop fills exactly 16 bytes.
        const int hi = HexDigitValue(text[i]), lo = HexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[n++] = static_cast<uint8_t>(hi << 4 | lo);
        i += 2;
    }
    // The text puts the most significant byte first; shifting gives the same value on any host
    // byte order.
    Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(Data4, bytes + 8, sizeof Data4);
    return true;
}

bool CGuid::IsNil() const { return *this == CGuid(); }

bool operator==(const CGuid& a, const CGuid& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}
