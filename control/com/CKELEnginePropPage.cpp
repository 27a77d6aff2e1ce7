#include "control/com/CKELEnginePropPage.h"

#include "control/com/CKELEngineTesterApp.h"
#include "control/com/RegistryKeys.h"
#include "control/com/ResourceIds.h"

namespace {

HINSTANCE Module() { return static_cast<HINSTANCE>(CKELEngineTesterApp::Instance().GetInstanceHandle()); }

INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// The size of the page's dialog in dialog units, from its extended template;
// false when the resource is missing or not of that form.
bool DialogUnits(SIZE* size) {
    HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(IDD_PROPPAGE_KELENGINE), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    if (!found) return false;
    HGLOBAL loaded = LoadResource(Module(), found);
    const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    // dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy.
    constexpr ULONG kSizeOffset = 2 + 2 + 4 + 4 + 4 + 2 + 2 + 2;
    if (!bytes || SizeofResource(Module(), found) < kSizeOffset + 4) return false;
    WORD version = 0, signature = 0;
    memcpy(&version, bytes, 2);
    memcpy(&signature, bytes + 2, 2);
    if (version != 1 || signature != 0xFFFF) return false;
    short cx = 0, cy = 0;
    memcpy(&cx, bytes + kSizeOffset, 2);
    memcpy(&cy, bytes + kSizeOffset + 2, 2);
    size->cx = cx;
    size->cy = cy;
    return true;
}

} // namespace

CKELEnginePropPage::~CKELEnginePropPage() {
    Deactivate();
    if (m_site) m_site->Release();
}

HRESULT STDMETHODCALLTYPE CKELEnginePropPage::SetPageSite(IPropertyPageSite* site) {
    if (site) site->AddRef();
    if (m_site) m_site->Release();
    m_site = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEnginePropPage::Activate(HWND parent, LPCRECT rect, BOOL) {
    if (m_dialog) return E_UNEXPECTED;
    m_dialog = CreateDialogParamW(Module(), MAKEINTRESOURCEW(IDD_PROPPAGE_KELENGINE), parent, PageProc, 0);
    if (!m_dialog) return E_FAIL;
    return rect ? Move(rect) : S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEnginePropPage::Deactivate() {
    if (m_dialog) DestroyWindow(m_dialog);
    m_dialog = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEnginePropPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    SIZE units{};
    if (!DialogUnits(&units)) return E_FAIL;
    const CString caption = ResourceString(Module(), IDS_KELENGINE_PPG_CAPTION);
    const auto bytes = (caption.GetLength() + 1) * sizeof(char16_t);
    auto* title = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!title) return E_OUTOFMEMORY;
    memcpy(title, caption.GetString(), bytes);
    // Dialog units to pixels by the system's dialog base units.
    const LONG base = GetDialogBaseUnits();
    *info = PROPPAGEINFO{};
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = title;
    info->size.cx = MulDiv(units.cx, LOWORD(base), 4);
    info->size.cy = MulDiv(units.cy, HIWORD(base), 8);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEnginePropPage::SetObjects(ULONG count, IUnknown** objects) {
    return count > 0 && !objects ? E_POINTER : S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEnginePropPage::Show(UINT command) {
    if (!m_dialog) return E_UNEXPECTED;
    ShowWindow(m_dialog, static_cast<int>(command));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEnginePropPage::Move(LPCRECT rect) {
    if (!rect) return E_POINTER;
    if (!m_dialog) return E_UNEXPECTED;
    MoveWindow(m_dialog, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
}
