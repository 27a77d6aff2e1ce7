// Where UTF-16 text crosses to the wide Win32 calls: wchar_t is 16 bits under
// Windows, so a CString's units pass as they are. For platform/win/ only.
#pragma once

#include "platform/CString.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide Win32 calls take UTF-16");

// The text as the wide calls take it, valid while `text` lives unchanged.
inline const wchar_t* WideText(const CString& text) { return reinterpret_cast<const wchar_t*>(text.GetString()); }
// A CString from what a wide call wrote (`count` units, or up to the terminator with -1).
inline CString FromWideText(const wchar_t* text, int count = -1) {
    const auto* units = reinterpret_cast<const char16_t*>(text);
    return count < 0 ? CString(units) : CString(units, count);
}
// True when the text holds a NUL, which the wide calls would take as its end.
inline bool HasEmbeddedNul(const CString& text) { return text.view().find(u'\0') != std::u16string_view::npos; }
