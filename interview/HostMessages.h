// HostMessages: the notifications the engine sends to its host window, their
// numbers and the records that travel with them. Every message is sent
// synchronously; text parameters point at the sender's own NUL-terminated
// UTF-16 text and are valid only during the call.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/WindowMessages.h"

class CFiltre;

//                                                 wParam                        lParam
// A script that compiled failed while running.    run-time error code           script text
inline constexpr UINT WM_SCRIPT_RUN_FAILED = WM_USER + 0x59;
// A text pass entered too deep.                   0                             the text
inline constexpr UINT WM_INFINITE_LOOP = WM_USER + 0x5A;
// The current KEL has no content of that name.    0                             content name
inline constexpr UINT WM_UNKNOWN_CONTENT = WM_USER + 0x5B;
// The current KEL has no property of that name.   0                             property name
inline constexpr UINT WM_UNKNOWN_PROPERTY = WM_USER + 0x5C;
// A traced routing is about to compile.           RoutingTraceWords*            the CMasqueSaisie*
inline constexpr UINT WM_ROUTING_TRACE = WM_USER + 0x5D;
// The interview is set up, generation follows.    0                             0
inline constexpr UINT WM_INTERVIEW_STARTED = WM_USER + 0x5E;
// An answer marker names nothing known.           0                             marker name
inline constexpr UINT WM_UNKNOWN_MARKER = WM_USER + 0x5F;
// A survey function met an unknown shortcut.      shortcut text                 function's text argument
inline constexpr UINT WM_UNKNOWN_QUESTION = WM_USER + 0x60;
// A template or inline expression did not compile. 0                            new ScriptErrorRecord*
inline constexpr UINT WM_SCRIPT_ERROR = WM_USER + 0x61;
// The resource path is proposed to the host.      CString* the host may change  0
inline constexpr UINT WM_RESOURCE_PATH = WM_USER + 0x64;

// The record of WM_SCRIPT_ERROR: allocated by the sender, owned (and deleted)
// by the receiver.
struct ScriptErrorRecord {
    CString Script;
    int32_t Code = 0;   // a ScriptErrorCode
    int32_t Start = 0;  // as the compiler reports it
    int32_t Length = 0;
};

// The pair of words that WM_ROUTING_TRACE points at.
struct RoutingTraceWords {
    const CFiltre* Routing = nullptr;
    const void* Code = nullptr; // the routing's compiled code; null when it is sent
};
