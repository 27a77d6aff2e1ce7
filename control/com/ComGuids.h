// The identities of the type library, its interfaces and its classes. Chosen
// once; the registry of every host that registered the control holds them, so
// they never change.
#pragma once

#include "control/com/ComHeaders.h"

// KELEngineTesterLib, version 1.0.
inline constexpr GUID kLibId = {0x16AAF3F6, 0xF0AE, 0x47EE, {0x94, 0x5F, 0x78, 0xFE, 0x0D, 0x47, 0x40, 0xF3}};
inline constexpr WORD kLibMajor = 1;
inline constexpr WORD kLibMinor = 0;
inline constexpr ULONG kLibLocale = 0x409;
// The dispatch interface _DKELEngineTester.
inline constexpr GUID kDispatchId = {0x41CE3536, 0x6B13, 0x43F0, {0x94, 0x1C, 0x4A, 0xF1, 0xD9, 0x06, 0xD4, 0x6C}};
// The event interface _DKELEngineTesterEvents (no members).
inline constexpr GUID kEventsId = {0xFA5478CC, 0x508F, 0x470B, {0x9C, 0x39, 0xEC, 0x41, 0x21, 0xD3, 0x42, 0x2B}};
// The control class (coclass KELEngineTester).
inline constexpr GUID kControlClassId = {0xC8B9B3F4, 0xCC73, 0x444F, {0x82, 0x2D, 0xCF, 0x92, 0x5B, 0x19, 0x85, 0x7F}};
// The property page class.
inline constexpr GUID kPropPageClassId = {0xB8C33344, 0xEEA3, 0x4D99, {0xB4, 0x59, 0x7D, 0xFB, 0xD4, 0x34, 0x87, 0xB3}};

inline constexpr char16_t kControlProgId[] = u"KELENGINETESTER.KELEngineCtrl.1";
