#include "control/com/CKELEngineCtrlWindow.h"

#include <mutex>

#include "control/com/CKELEngineTesterApp.h"

namespace {

HINSTANCE Module() { return static_cast<HINSTANCE>(CKELEngineTesterApp::Instance().GetInstanceHandle()); }

LPCWSTR ClassName() { return reinterpret_cast<LPCWSTR>(CKELEngineCtrlWindow::kClassName); }

// A rectangle's width and height, none below 0.
SIZE Extent(const RECT& r) {
    return {r.right > r.left ? r.right - r.left : 0, r.bottom > r.top ? r.bottom - r.top : 0};
}

// The window class is registered at most once per module, whichever thread asks first.
std::mutex g_classLock;
bool g_classRegistered = false;

} // namespace

void CKELEngineCtrlWindow::DrawPlaceholder(HDC dc, const RECT& bounds) {
    FillRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Ellipse(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

bool CKELEngineCtrlWindow::RegisterWindowClass() {
    const std::lock_guard<std::mutex> lock(g_classLock);
    if (g_classRegistered) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW; // a new size repaints the whole figure
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Module();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = ClassName();
    g_classRegistered = RegisterClassExW(&windowClass) != 0;
    return g_classRegistered;
}

void CKELEngineCtrlWindow::UnregisterWindowClass() {
    const std::lock_guard<std::mutex> lock(g_classLock);
    if (g_classRegistered && UnregisterClassW(ClassName(), Module())) g_classRegistered = false;
}

CKELEngineCtrlWindow::~CKELEngineCtrlWindow() { Destroy(); }

bool CKELEngineCtrlWindow::Create(HWND parent, const RECT& position, const RECT& clip) {
    if (m_window) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
    }
    if (!RegisterWindowClass()) return false;
    const SIZE size = Extent(position);
    // Made hidden, clipped, then shown, so that no unclipped frame is ever painted.
    HWND window = CreateWindowExW(0, ClassName(), nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, position.left,
                                  position.top, size.cx, size.cy, parent, nullptr, Module(), this);
    if (!window) return false;
    m_window = window;
    Clip(position, clip);
    Show(true);
    return true;
}

bool CKELEngineCtrlWindow::Move(const RECT& position, const RECT& clip) {
    if (!m_window) return false;
    const SIZE size = Extent(position);
    if (!SetWindowPos(m_window, nullptr, position.left, position.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE))
        return false;
    Clip(position, clip);
    return true;
}

void CKELEngineCtrlWindow::Show(bool visible) {
    if (m_window) ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
}

void CKELEngineCtrlWindow::Destroy() {
    if (m_window) DestroyWindow(m_window); // WM_NCDESTROY clears the handle
    m_window = nullptr;
}

void CKELEngineCtrlWindow::Clip(const RECT& position, const RECT& clip) {
    RECT visible{};
    IntersectRect(&visible, &position, &clip); // empty (all 0) when they do not meet
    if (EqualRect(&visible, &position)) {
        SetWindowRgn(m_window, nullptr, TRUE);
        return;
    }
    if (!IsRectEmpty(&visible)) OffsetRect(&visible, -position.left, -position.top);
    HRGN region = CreateRectRgnIndirect(&visible);
    // The window owns the region once it is set.
    if (region && !SetWindowRgn(m_window, region, TRUE)) DeleteObject(region);
}

LRESULT CALLBACK CKELEngineCtrlWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        break;
    }
    case WM_ERASEBKGND:
        return 1; // the figure covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (HDC dc = BeginPaint(window, &paint)) {
            RECT client{};
            GetClientRect(window, &client);
            DrawPlaceholder(dc, client);
            EndPaint(window, &paint);
        } else {
            ValidateRect(window, nullptr);
        }
        return 0;
    }
    case WM_PRINTCLIENT:
        if (wParam) {
            RECT client{};
            GetClientRect(window, &client);
            DrawPlaceholder(reinterpret_cast<HDC>(wParam), client);
        }
        return 0;
    case WM_NCDESTROY:
        // Destroyed by its owner or with its parent: the owner's handle goes.
        if (auto* owner = reinterpret_cast<CKELEngineCtrlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            owner->m_window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
