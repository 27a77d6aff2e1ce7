// CKELEngineCtrlWindow: the control's window while it is active in place, a
// child of the container's window covering the control's position, clipped by
// a window region to the part the container shows. Its window class is the
// module's own, registered on first use and unregistered when the module is
// unloaded. The window only paints the placeholder figure over its client
// area (WM_PAINT, WM_PRINTCLIENT), is repainted whole when sized, and forgets
// its handle when it is destroyed, by its owner or with its parent. Every
// other message goes to the default procedure: engine notifications never
// arrive through it (the control receives them by in-process calls).
#pragma once

#include "control/com/ComHeaders.h"

class CKELEngineCtrlWindow {
public:
    // The window class's name (the module's instance qualifies it).
    static constexpr char16_t kClassName[] = u"KELEngineCtrlWindow";

    // The placeholder figure: the bounds filled with the stock white brush,
    // then an ellipse inscribed in them with the context's pen and brush.
    static void DrawPlaceholder(HDC dc, const RECT& bounds);
    // Unregisters the window class when it is registered; the module calls it
    // when it is unloaded.
    static void UnregisterWindowClass();

    CKELEngineCtrlWindow() = default;
    CKELEngineCtrlWindow(const CKELEngineCtrlWindow&) = delete;
    CKELEngineCtrlWindow& operator=(const CKELEngineCtrlWindow&) = delete;
    // Destroys the window.
    ~CKELEngineCtrlWindow();

    // A visible child of the parent at the position (parent's client
    // coordinates), clipped to the clip rectangle. False, with the system's
    // last error, when the class cannot be registered or the window made, or
    // when the object already has a window.
    bool Create(HWND parent, const RECT& position, const RECT& clip);
    // Moves the window to the position and clips it anew; false without one.
    bool Move(const RECT& position, const RECT& clip);
    // Shows or hides the window, without activating it.
    void Show(bool visible);
    // Destroys the window when there is one.
    void Destroy();
    // The window's handle; null before Create and once it is destroyed.
    HWND Handle() const { return m_window; }

private:
    // Registers the window class once per module; false when it cannot be.
    static bool RegisterWindowClass();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The region that leaves visible only the part of the position inside the clip.
    void Clip(const RECT& position, const RECT& clip);

    HWND m_window = nullptr;
};
