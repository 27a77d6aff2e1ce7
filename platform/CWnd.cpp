// CWnd: the window is a sink registered under a fresh handle.
#include "platform/CWnd.h"

CWnd::~CWnd() { DestroyWindow(); }

bool CWnd::CreateSink() {
    if (m_hWnd) return false;
    m_hWnd = RegisterMessageSink(
        [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); });
    return m_hWnd != nullptr;
}

void CWnd::DestroyWindow() {
    if (!m_hWnd) return;
    UnregisterMessageSink(m_hWnd);
    m_hWnd = nullptr;
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return 0; }
