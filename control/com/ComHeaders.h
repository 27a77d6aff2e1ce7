// The Win32 and COM headers, for control/com/ only. Our own names of the same
// spelling come first (the window stand-in's IsWindow and SendMessageW, the
// fixed-width DWORD and LCID); the system's are renamed while its headers are
// read, so that the control's class and the COM calls meet in one file.
// Values of the system's types are held in its own names (ULONG, HRESULT...).
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "platform/WindowMessages.h"

#pragma push_macro("DWORD")
#pragma push_macro("LCID")
#pragma push_macro("IsWindow")
#pragma push_macro("SendMessageW")
#define DWORD Win32DWORD
#define LCID Win32LCID
#define IsWindow Win32IsWindow
#define SendMessageW Win32SendMessageW
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <olectl.h>
#pragma pop_macro("SendMessageW")
#pragma pop_macro("IsWindow")
#pragma pop_macro("LCID")
#pragma pop_macro("DWORD")
#undef SendMessage

static_assert(sizeof(wchar_t) == sizeof(char16_t), "OLECHAR is UTF-16");

// Texts cross to the COM calls by a cast: OLECHAR is a 16-bit unit.
inline const OLECHAR* OleText(const CString& text) { return reinterpret_cast<const OLECHAR*>(text.GetString()); }
// A CString of a BSTR's units (its length, embedded NULs included); a null BSTR is empty.
inline CString FromBstr(BSTR text) {
    return text ? CString(reinterpret_cast<const char16_t*>(text), static_cast<int>(SysStringLen(text))) : CString();
}
