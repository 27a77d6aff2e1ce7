// CKELEnginePropPage: the control's property page. Its dialog (resource 200)
// holds one static text and no input control, so the page edits nothing: it
// is never dirty and applying it changes nothing.
#pragma once

#include "control/com/ComObject.h"

class CKELEnginePropPage final : public ComObject<CKELEnginePropPage, IPropertyPage> {
public:
    CKELEnginePropPage() = default;

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override;
    // The dialog as a child of the parent, in the rectangle.
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override;
    // The caption (string 200) and the dialog's size in pixels.
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT STDMETHODCALLTYPE Show(UINT command) override;
    HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Apply() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

private:
    friend ComObject;
    ~CKELEnginePropPage();
    void* FindInterface(REFIID interfaceId) {
        return IsEqualIID(interfaceId, IID_IPropertyPage) ? static_cast<IPropertyPage*>(this) : nullptr;
    }

    IPropertyPageSite* m_site = nullptr;
    HWND m_dialog = nullptr;
};
