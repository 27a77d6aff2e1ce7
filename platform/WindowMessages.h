// Window messages: an in-process stand-in for the framework's window handles
// and synchronous messages. A handle names a sink that a host registered in
// this process; no other process can send to it, and a message sent to a
// handle that names no sink goes nowhere.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Types.h"

struct HWND__; // never defined: a handle is a name, not an object
using HWND = HWND__*;
// Message parameters are pointer-sized, so they can carry pointers.
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// The first message number free for a program's own messages.
constexpr UINT WM_USER = 0x400;

using MessageSink = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

// A new handle whose messages go to the sink; never null, never one given out
// before in this process. An empty sink gets no handle (null).
HWND RegisterMessageSink(MessageSink sink);
// The handle stops naming its sink; false when it named none. A call already
// running in the sink finishes.
bool UnregisterMessageSink(HWND window);

// True while the handle names a sink.
bool IsWindow(HWND window);
// Runs the handle's sink on the calling thread and returns its result; 0 when
// the handle names none.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same, telling whether a sink received the message (so that a sender
// handing over an allocation can take it back when nobody did).
bool DeliverMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
