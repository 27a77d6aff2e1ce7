// Format: a type-safe printf-style formatter into CString that writes numbers
// exactly as the legacy Windows C runtime did (see Format.cpp for the rules).
#pragma once

#include <concepts>
#include <cstdint>

#include "platform/CString.h"

struct FormatArg {
    enum class Kind { Signed, Unsigned, Double, Text, Char };
    Kind kind;
    union {
        int64_t i;
        uint64_t u;
        double d;
        const char16_t* text; // null-terminated
        char16_t ch;
    };

    FormatArg(double v) : kind(Kind::Double), d(v) {}
    FormatArg(float v) : kind(Kind::Double), d(v) {}
    FormatArg(const CString& v) : kind(Kind::Text), text(v.GetString()) {}
    FormatArg(const char16_t* v) : kind(Kind::Text), text(v ? v : u"(null)") {}
    FormatArg(char16_t v) : kind(Kind::Char), ch(v) {}
    template <std::integral T>
        requires(!std::same_as<T, char16_t>)
    FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            i = v;
        } else {
            kind = Kind::Unsigned;
            u = v;
        }
    }
};

// Formats with the arguments given; a directive without an argument writes nothing.
CString FormatString(const char16_t* format, const FormatArg* args, size_t count);

template <class... Args>
CString FormatText(const char16_t* format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatString(format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatString(format, list, sizeof...(Args));
    }
}

template <class... Args>
void CString::Format(const char16_t* format, const Args&... args) {
    *this = FormatText(format, args...);
}

inline void CString::FormatV(const char16_t* format, const FormatArg* args, size_t count) {
    *this = FormatString(format, args, count);
}
