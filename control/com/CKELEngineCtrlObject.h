// CKELEngineCtrlObject: the COM object of the control, the dispatch interface
// _DKELEngineTester over one CKELEngineCtrl. Invoke is written out by hand:
// arguments by position or by parameter name, texts by value (converted to a
// BSTR when they are not one) and by reference (BSTR* or VARIANT* holding a
// BSTR, replaced when the control wrote a new text), long* as VT_BYREF|VT_I4,
// short results as VT_I2. An exception out of the control becomes
// DISP_E_EXCEPTION with its EXCEPINFO. AboutBox shows the About dialog
// modally. For containers: its property page (ISpecifyPropertyPages) and its
// class information with the default event interface (IProvideClassInfo2),
// and persistence in a stream or a property bag (IPersistStreamInit,
// IPersistPropertyBag): only the version 1.0 (0x10000) is kept, no property;
// the control is dirty after an ActiveQuestion put until it is saved.
#pragma once

#include <memory>

#include "control/com/ComHeaders.h"

class CKELEngineCtrl;

class CKELEngineCtrlObject final : public IDispatch,
                                   public ISpecifyPropertyPages,
                                   public IProvideClassInfo2,
                                   public IPersistStreamInit,
                                   public IPersistPropertyBag {
public:
    // One reference, held by the creator.
    CKELEngineCtrlObject();
    CKELEngineCtrlObject(const CKELEngineCtrlObject&) = delete;
    CKELEngineCtrlObject& operator=(const CKELEngineCtrlObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // 1: the type information of the registered type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ULONG locale, ITypeInfo** info) override;
    // Member names and then parameter names, without regard to case.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID interfaceId, LPOLESTR* names, UINT count, ULONG locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID interfaceId, ULONG locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // The property page's class, in memory of CoTaskMemAlloc.
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;
    // The coclass's type information, from the registered type library.
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    // GUIDKIND_DEFAULT_SOURCE_DISP_IID: the event interface.
    HRESULT STDMETHODCALLTYPE GetGUID(Win32DWORD kind, GUID* guid) override;

    // The control class.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew() override;
    // The version (4 bytes, little-endian); a stream of another version keeps the defaults.
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    // The version as "_Version" (VT_I4); a bag without it keeps the defaults.
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

private:
    ~CKELEngineCtrlObject();
    // The member's call, exceptions of the control left to Invoke.
    HRESULT Call(DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argumentError);

    LONG m_references = 1;
    bool m_dirty = false;
    std::unique_ptr<CKELEngineCtrl> m_control;
};
