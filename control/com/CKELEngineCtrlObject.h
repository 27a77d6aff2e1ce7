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
// the control is dirty after an ActiveQuestion put until it is saved. Its
// figure (IViewObject2) is the placeholder: the bounds filled white with an
// ellipse inscribed; it has no mnemonics (IOleControl) and no connection
// point (IConnectionPointContainer). As an OLE object (IOleObject) it keeps
// its client site, extent and advise sinks, reports its MiscStatus 0x20191,
// and its properties verb opens the property frame over its page; in-place
// activation is not built, so the other verbs are refused.
#pragma once

#include <memory>

#include "control/com/ComHeaders.h"

class CKELEngineCtrl;

class CKELEngineCtrlObject final : public IDispatch,
                                   public ISpecifyPropertyPages,
                                   public IProvideClassInfo2,
                                   public IPersistStreamInit,
                                   public IPersistPropertyBag,
                                   public IViewObject2,
                                   public IOleControl,
                                   public IConnectionPointContainer,
                                   public IOleObject {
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

    // The content aspect only; a device context and bounds are required.
    HRESULT STDMETHODCALLTYPE Draw(Win32DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
                                   HDC targetDevice, HDC draw, LPCRECTL bounds, LPCRECTL metafileBounds,
                                   WINBOOL(STDMETHODCALLTYPE* keepDrawing)(ULONG_PTR), ULONG_PTR keepDrawingArg) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(Win32DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) override;
    HRESULT STDMETHODCALLTYPE Freeze(Win32DWORD, LONG, void*, Win32DWORD* freeze) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(Win32DWORD) override { return E_NOTIMPL; }
    // One advise sink, kept with its aspects and flags.
    HRESULT STDMETHODCALLTYPE SetAdvise(Win32DWORD aspects, Win32DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(Win32DWORD* aspects, Win32DWORD* flags, IAdviseSink** sink) override;
    // The control's extent in HIMETRIC (100 by 50 pixels at 96 dots per inch).
    HRESULT STDMETHODCALLTYPE GetExtent(Win32DWORD aspect, LONG index, DVTARGETDEVICE*, LPSIZEL size) override;

    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID, IConnectionPoint** point) override;

    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(Win32DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(Win32DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(Win32DWORD, Win32DWORD, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, Win32DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(Win32DWORD, IDataObject** data) override;
    // OLEIVERB_PROPERTIES: the property frame, modal over the parent.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* classId) override { return GetClassID(classId); }
    HRESULT STDMETHODCALLTYPE GetUserType(Win32DWORD form, LPOLESTR* type) override;
    HRESULT STDMETHODCALLTYPE SetExtent(Win32DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(Win32DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, Win32DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(Win32DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(Win32DWORD aspect, Win32DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    ~CKELEngineCtrlObject();
    // The member's call, exceptions of the control left to Invoke.
    HRESULT Call(DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argumentError);

    LONG m_references = 1;
    bool m_dirty = false;
    IAdviseSink* m_adviseSink = nullptr;
    ULONG m_adviseAspects = 0;
    ULONG m_adviseFlags = 0;
    IOleClientSite* m_clientSite = nullptr;
    IOleAdviseHolder* m_adviseHolder = nullptr;
    SIZEL m_extent;
    std::unique_ptr<CKELEngineCtrl> m_control;
};
