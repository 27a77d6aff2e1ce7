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
// and its properties verb opens the property frame over its page.
//
// In place (IOleInPlaceObject, IOleInPlaceActiveObject), through the client
// site's IOleInPlaceSite: activation asks CanInPlaceActivate, tells
// OnInPlaceActivate, and makes its window (CKELEngineCtrlWindow) a child of
// the site's window at the position the site's window context gives, clipped
// to its clip rectangle; UI activation then tells OnUIActivate, takes the
// focus and makes itself the active object of the frame and of the document
// window (no menus, tools or accelerators of its own). Deactivation goes back
// the same way (OnUIDeactivate, the window destroyed, OnInPlaceDeactivate).
// The site, frame and document window are held only while active in place;
// a new client site, Close and the last Release deactivate first. The
// window's messages never reach the engine, whose notifications stay
// in-process calls.
#pragma once

#include <memory>

#include "control/com/CKELEngineCtrlWindow.h"
#include "control/com/ComObject.h"

class CKELEngineCtrl;

class CKELEngineCtrlObject final
    : public ComObject<CKELEngineCtrlObject, IDispatch, ISpecifyPropertyPages, IProvideClassInfo2, IPersistStreamInit,
                       IPersistPropertyBag, IViewObject2, IOleControl, IConnectionPointContainer, IOleObject,
                       IOleInPlaceObject, IOleInPlaceActiveObject> {
public:
    CKELEngineCtrlObject();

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

    // A site other than the one kept deactivates the control first.
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Deactivates in place; nothing is saved (nothing but the version is kept).
    HRESULT STDMETHODCALLTYPE Close(Win32DWORD) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(Win32DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(Win32DWORD, Win32DWORD, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, Win32DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(Win32DWORD, IDataObject** data) override;
    // Through the kept client site: OLEIVERB_PRIMARY and OLEIVERB_UIACTIVATE
    // activate in place and UI-activate; OLEIVERB_INPLACEACTIVATE and
    // OLEIVERB_SHOW activate in place (SHOW then asks the site's ShowObject);
    // E_UNEXPECTED without a client site, E_NOINTERFACE when it is no
    // in-place site, E_FAIL when it refuses (no window is made). OLEIVERB_HIDE
    // UI-deactivates and hides the window. OLEIVERB_PROPERTIES: the property
    // frame, modal over the parent. OLEIVERB_OPEN and the other negative
    // verbs: E_NOTIMPL (no form opens); positive verbs: OLEOBJ_S_INVALIDVERB.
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

    // IOleWindow of both in-place interfaces: the control's window; E_FAIL without one.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // UI-deactivates, destroys the window, tells OnInPlaceDeactivate and
    // drops the site, frame and document window; S_OK when not active.
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    // Drops the active object of the frame and document window, tells
    // OnUIDeactivate; S_OK when not UI-active.
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    // Moves the window to the position and clips it to the clip rectangle;
    // OLE_E_NOT_INPLACEACTIVE without a window.
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

    // No accelerators: S_FALSE, the container handles the message.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    // No tools, so no border space to claim.
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

private:
    friend ComObject;
    // Deactivates in place before the members go.
    ~CKELEngineCtrlObject();
    // Every identity the control answers to, with its base interfaces.
    void* FindInterface(REFIID interfaceId);
    // The member's call, exceptions of the control left to Invoke.
    HRESULT Call(DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argumentError);
    // Activates in place through the client site when not yet active, shows
    // the window, then UI-activates when asked.
    HRESULT ActivateInPlace(bool userInterface);
    // The window as a child of the site's window, in its window context.
    HRESULT OpenWindow();
    HRESULT ActivateUserInterface();

    bool m_dirty = false;
    IAdviseSink* m_adviseSink = nullptr;
    ULONG m_adviseAspects = 0;
    ULONG m_adviseFlags = 0;
    IOleClientSite* m_clientSite = nullptr;
    IOleAdviseHolder* m_adviseHolder = nullptr;
    SIZEL m_extent;
    // Held while active in place (the site from OnInPlaceActivate on).
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    IOleInPlaceFrame* m_frame = nullptr;
    IOleInPlaceUIWindow* m_document = nullptr;
    bool m_uiActive = false;
    CKELEngineCtrlWindow m_window;
    std::unique_ptr<CKELEngineCtrl> m_control;
};
