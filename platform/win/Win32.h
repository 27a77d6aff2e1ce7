// The Win32 headers, for platform/win/ (and the COM module) only. Their DWORD and
// LCID are unsigned long, ours (platform/Types.h) the fixed-width uint32_t: the
// system's are renamed while its headers are read, so both can be seen in one
// file. Values of the system's types are held in its own names (ULONG, ...).
#pragma once

#pragma push_macro("DWORD")
#pragma push_macro("LCID")
#define DWORD Win32DWORD
#define LCID Win32LCID
#include <windows.h>
#include <shellapi.h>
#pragma pop_macro("LCID")
#pragma pop_macro("DWORD")

#include "platform/Types.h"
