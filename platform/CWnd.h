// CWnd: a window object in the sense of the message stand-in: while it has a
// window, the messages sent to its handle run its WindowProc.
#pragma once

#include "platform/WindowMessages.h"

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys the window. A class that handles messages destroys it in its own
    // destructor, before its members go.
    virtual ~CWnd();

    // Gives the object a new window; false (and nothing changes) when it
    // already has one.
    bool CreateSink();
    // Takes the window away: messages to the old handle reach nobody.
    void DestroyWindow();

    // The window's handle, null when the object has none.
    HWND GetSafeHwnd() const { return m_hWnd; }

protected:
    // Each message sent to the window, on the sender's thread; 0 by default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND m_hWnd = nullptr;
};
