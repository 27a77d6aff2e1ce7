/*
 * Lets a COM host place, draw, persist and script the engine control through one object. A script
 * call goes from GetIDsOfNames, which turns names into numbers, to Invoke and Call. There
 * Arguments sorts the caller's variants by parameter position, the control in m_control does the
 * work, and results go back into the caller's variants. For the host, the object keeps the client
 * site, the extent and the advise sinks, and turns verbs into activation, hiding or the property
 * frame. What is persisted is a version number alone; the survey and the active question are not
 * saved.
 */
#include "control/com/CKELEngineCtrlObject.h"

#include <array>
#include <stdexcept>

#include "control/CKELEngineCtrl.h"
#include "control/com/CEnumConnectionPoints.h"
#include "control/com/CKELEngineTesterApp.h"
#include "control/com/ComGuids.h"
#include "control/com/DispatchExceptions.h"
#include "control/com/ResourceIds.h"

namespace {

// The members of _DKELEngineTester with their parameters, in order.
struct DispatchMember {
    const char16_t* name;
    DISPID id;
    // The index of a name is both the DISPID that GetIDsOfNames returns for it and the position
    // that Call reads. Five is the longest list, Compile's, and the arrays in Arguments have the
    // same size, so a longer list means enlarging them as well.
    std::array<const char16_t*, 5> parameters;
    UINT parameterCount;
};

// An early-bound client passes these numbers to Invoke without asking for names first, so a number
// has to stay with its member.
constexpr DISPID kLoadSurveyXML = 1;
constexpr DISPID kLoadKELFile = 2;
constexpr DISPID kSetBrowser = 3;
constexpr DISPID kSetVariable = 4;
constexpr DISPID kCompile = 5;
constexpr DISPID kActiveQuestion = 6;
constexpr DISPID kGetErrorInfo = 7;

// Call binds exactly parameterCount arguments, so the count must match the names listed.
// ActiveQuestion has 0 because its value arrives as a property put, which Call handles before the
// general binding.
constexpr DispatchMember kMembers[] = {
    {u"AboutBox", DISPID_ABOUTBOX, {}, 0},
    {u"LoadSurveyXML", kLoadSurveyXML, {u"strXML"}, 1},
    {u"LoadKELFile", kLoadKELFile, {u"strFile"}, 1},
    {u"SetBrowser", kSetBrowser, {u"strIdentity", u"strResolution", u"strCapabilities"}, 3},
    {u"SetVariable", kSetVariable, {u"strName", u"strValue"}, 2},
    {u"Compile", kCompile, {u"errorMessage", u"outputID", u"head", u"placeholder", u"foot"}, 5},
    {u"ActiveQuestion", kActiveQuestion, {}, 0},
    {u"GetErrorInfo", kGetErrorInfo, {u"pErrorCode", u"pErrorStart", u"pErrorLength", u"pErrorScript"}, 4},
};

// Ordinal comparison without regard to case, independent of the user's locale: "compile" finds
// Compile. The lengths of -1 mean that both strings end at their null.
bool SameName(const char16_t* name, LPOLESTR asked) {
    return CompareStringOrdinal(reinterpret_cast<LPCWSTR>(name), -1, asked, -1, TRUE) == CSTR_EQUAL;
}

const DispatchMember* FindMember(DISPID id) {
    for (const DispatchMember& member : kMembers)
        if (member.id == id) return &member;
    return nullptr;
}

// The arguments of one call by parameter position, with their index in
// rgvarg for the argument error.
class Arguments {
public:
    // On S_OK the positions below count are all filled: the argument total equals count and no
    // position is taken twice. Text, TextRef and LongRef rely on this when they dereference m_args
    // without a check, so they must follow a successful Bind. The count may not exceed the array
    // size of 5.
    HRESULT Bind(const DISPPARAMS& params, UINT count, UINT* argumentError) {
        if (params.cArgs != count) return DISP_E_BADPARAMCOUNT;
        // Keeps the unsigned subtraction in the positional loop from wrapping, as 1 argument with
        // 2 named ones would.
        if (params.cNamedArgs > params.cArgs) return E_INVALIDARG;
        // Named arguments stand first in rgvarg, in the order of their ids, so index i serves both
        // arrays. An id out of range or given twice is refused, with i as the argument at fault.
        for (UINT i = 0; i < params.cNamedArgs; ++i) {
            const DISPID position = params.rgdispidNamedArgs[i];
            if (position < 0 || static_cast<UINT>(position) >= count || m_args[position]) {
                if (argumentError) *argumentError = i;
                return DISP_E_PARAMNOTFOUND;
            }
            Set(static_cast<UINT>(position), params, i);
        }
        // Positional arguments come last in rgvarg, the first parameter last of all.
        for (UINT p = 0; p < params.cArgs - params.cNamedArgs; ++p) {
            // For SetBrowser(a, b, c) rgvarg holds c, b, a: position 0 takes index 2 and position
            // 2 takes index 0. With strCapabilities named, it sits at index 0 and the loop fills
            // positions 0 and 1 from indexes 2 and 1.
            const UINT index = params.cArgs - 1 - p;
            // A named argument already took this position, as when strIdentity is named and a
            // positional argument is given as well.
            if (m_args[p]) {
                if (argumentError) *argumentError = index;
                return DISP_E_PARAMNOTFOUND;
            }
            Set(p, params, index);
        }
        return S_OK;
    }

    // A text by value: a BSTR, or what converts to one.
    HRESULT Text(UINT position, CString& text, UINT* argumentError) const {
        VARIANT* arg = m_args[position];
        // The two BSTR forms are read where they lie; other types go through a converted copy, so
        // a VT_I4 of 5 arrives as the text "5".
        if (V_VT(arg) == VT_BSTR) { text = FromBstr(V_BSTR(arg)); return S_OK; }
        if (V_VT(arg) == (VT_BYREF | VT_BSTR)) { text = FromBstr(*V_BSTRREF(arg)); return S_OK; }
        VARIANT converted;
        VariantInit(&converted);
        if (FAILED(VariantChangeType(&converted, arg, 0, VT_BSTR))) return Mismatch(position, argumentError);
        text = FromBstr(V_BSTR(&converted));
        // The converted BSTR belongs to this method, so it is freed once its text has been copied
        // out.
        VariantClear(&converted);
        return S_OK;
    }

    // A text by reference: BSTR*, or VARIANT* holding a BSTR or nothing.
    HRESULT TextRef(UINT position, BSTR*& target, UINT* argumentError) const {
        VARIANT* arg = m_args[position];
        if (V_VT(arg) == (VT_BYREF | VT_BSTR) && V_BSTRREF(arg)) { target = V_BSTRREF(arg); return S_OK; }
        if (V_VT(arg) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(arg)) {
            VARIANT* inner = V_VARIANTREF(arg);
            // An empty variant, such as a script variable not yet assigned, becomes a BSTR here so
            // that there is a slot to point at. A null BSTR counts as an empty string. The change
            // of type remains even if a later argument fails to bind.
            if (V_VT(inner) == VT_EMPTY) { V_VT(inner) = VT_BSTR; V_BSTR(inner) = nullptr; }
            if (V_VT(inner) == VT_BSTR) { target = &V_BSTR(inner); return S_OK; }
        }
        return Mismatch(position, argumentError);
    }

    // A 32-bit number by reference: VT_BYREF|VT_I4, or VARIANT* holding one or nothing.
    HRESULT LongRef(UINT position, LONG*& target, UINT* argumentError) const {
        VARIANT* arg = m_args[position];
        if (V_VT(arg) == (VT_BYREF | VT_I4) && V_I4REF(arg)) { target = V_I4REF(arg); return S_OK; }
        if (V_VT(arg) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(arg)) {
            VARIANT* inner = V_VARIANTREF(arg);
            // As in TextRef, an empty variant is given the type first, with 0 as its value. A
            // variant holding a VT_I2 is refused, since the target has to be a full 32-bit slot.
            if (V_VT(inner) == VT_EMPTY) { V_VT(inner) = VT_I4; V_I4(inner) = 0; }
            if (V_VT(inner) == VT_I4) { target = &V_I4(inner); return S_OK; }
        }
        return Mismatch(position, argumentError);
    }

private:
    void Set(UINT position, const DISPPARAMS& params, UINT index) {
        m_args[position] = &params.rgvarg[index];
        m_index[position] = index;
    }
    // Reports the index in rgvarg rather than the parameter position, as IDispatch expects. For
    // the first of three positional arguments that is 2, not 0.
    HRESULT Mismatch(UINT position, UINT* argumentError) const {
        if (argumentError) *argumentError = m_index[position];
        return DISP_E_TYPEMISMATCH;
    }

    // Pointers into the caller's rgvarg, valid for the duration of the call. Null marks a position
    // not yet filled, which is how Bind detects a duplicate.
    std::array<VARIANT*, 5> m_args{};
    std::array<UINT, 5> m_index{};
};

// The text into the BSTR the caller passed by reference, when it differs from what it held.
HRESULT WriteText(BSTR* target, const CString& text) {
    // Equal text leaves the caller's BSTR and its address untouched. Otherwise SysReAllocStringLen
    // frees the old string and puts the new one in its place, and the caller goes on owning it.
    if (FromBstr(*target) == text) return S_OK;
    return SysReAllocStringLen(target, OleText(text), static_cast<UINT>(text.GetLength())) ? S_OK : E_OUTOFMEMORY;
}

void ShortResult(VARIANT* result, int16_t value) {
    // A caller that discards the return value passes null, which is not an error.
    if (!result) return;
    V_VT(result) = VT_I2;
    V_I2(result) = value;
}

HRESULT TextResult(VARIANT* result, const CString& text) {
    if (!result) return S_OK;
    BSTR copy = SysAllocStringLen(OleText(text), static_cast<UINT>(text.GetLength()));
    if (!copy) return E_OUTOFMEMORY;
    // The type is set after the allocation has succeeded, so on failure the result stays the empty
    // variant that Invoke made of it. The caller frees the string.
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = copy;
    return S_OK;
}

// Callers that use a method's return value may ask with the property-get flag, alone or beside the
// method flag, so either one is accepted.
constexpr WORD kMethodFlags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// The version of the persisted form: 1.0.
constexpr ULONG kPersistVersion = 0x10000;
constexpr char16_t kVersionProperty[] = u"_Version";

constexpr Win32DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                   OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
// The factory registers the same value as the decimal text 131473. The flags are separate bits, so
// 0x1 + 0x10 + 0x80 + 0x100 + 0x20000 gives 0x20191. Both places must change together, because a
// host may read the registry before it creates the control.
static_assert(kMiscStatus == 0x20191);

// The type information of the GUID in the registered library: at the
// locale, else at the library's own (which a lookup by another does not reach).
HRESULT RegisteredTypeInfo(REFGUID guid, ULONG locale, ITypeInfo** info) {
    ITypeLib* library = nullptr;
    HRESULT result = LoadRegTypeLib(kLibId, kLibMajor, kLibMinor, locale, &library);
    if (FAILED(result)) result = LoadRegTypeLib(kLibId, kLibMajor, kLibMinor, kLibLocale, &library);
    if (FAILED(result)) return result;
    result = library->GetTypeInfoOfGuid(guid, info);
    // The library reference is given back whether or not the GUID was found.
    library->Release();
    return result;
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // IDOK is 1 and IDCANCEL is 2, so closing the dialog either way gives ShowAboutBox a
        // result above 0; DialogBoxParamW itself returns 0 or -1 when it fails.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// The About dialog, modal over the active window; false when it cannot be shown.
bool ShowAboutBox() {
    const auto module = static_cast<HINSTANCE>(CKELEngineTesterApp::Instance().GetInstanceHandle());
    return DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_ABOUTBOX_KELENGINE), GetActiveWindow(), AboutProc, 0) > 0;
}

} // namespace

// The extent of a new control in HIMETRIC (1/100 mm, 2540 per inch): 100 by 50 pixels at 96 dots per inch.
constexpr SIZEL kDefaultExtent{2646, 1323};

CKELEngineCtrlObject::CKELEngineCtrlObject()
    : m_extent(kDefaultExtent), m_control(std::make_unique<CKELEngineCtrl>()) {}

// Deactivation comes first, while the client site and the control still exist. The three COM
// references are released after it, and the control goes last.
CKELEngineCtrlObject::~CKELEngineCtrlObject() {
    InPlaceDeactivate();
    if (m_adviseSink) m_adviseSink->Release();
    if (m_clientSite) m_clientSite->Release();
    if (m_adviseHolder) m_adviseHolder->Release();
    m_control.reset();
}

// The casts matter: each base interface has its own vtable pointer inside the object, so a plain
// this would give the caller the wrong table. IPersist and IOleWindow are reached through two
// bases, and one is picked for each so that the answer stays the same.
void* CKELEngineCtrlObject::FindInterface(REFIID interfaceId) {
    if (IsEqualIID(interfaceId, IID_IDispatch) || IsEqualIID(interfaceId, kDispatchId))
        return static_cast<IDispatch*>(this);
    if (IsEqualIID(interfaceId, IID_ISpecifyPropertyPages)) return static_cast<ISpecifyPropertyPages*>(this);
    if (IsEqualIID(interfaceId, IID_IProvideClassInfo) || IsEqualIID(interfaceId, IID_IProvideClassInfo2))
        return static_cast<IProvideClassInfo2*>(this);
    if (IsEqualIID(interfaceId, IID_IPersistStreamInit) || IsEqualIID(interfaceId, IID_IPersist))
        return static_cast<IPersistStreamInit*>(this);
    if (IsEqualIID(interfaceId, IID_IPersistPropertyBag)) return static_cast<IPersistPropertyBag*>(this);
    if (IsEqualIID(interfaceId, IID_IViewObject) || IsEqualIID(interfaceId, IID_IViewObject2))
        return static_cast<IViewObject2*>(this);
    if (IsEqualIID(interfaceId, IID_IOleControl)) return static_cast<IOleControl*>(this);
    if (IsEqualIID(interfaceId, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    if (IsEqualIID(interfaceId, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualIID(interfaceId, IID_IOleWindow) || IsEqualIID(interfaceId, IID_IOleInPlaceObject))
        return static_cast<IOleInPlaceObject*>(this);
    if (IsEqualIID(interfaceId, IID_IOleInPlaceActiveObject)) return static_cast<IOleInPlaceActiveObject*>(this);
    return nullptr;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetTypeInfo(UINT index, ULONG locale, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return RegisteredTypeInfo(kDispatchId, locale, info);
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    // The count stays 0 until the array exists, so a failed allocation does not leave a count
    // without elements. The caller frees the array with CoTaskMemFree.
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) return E_OUTOFMEMORY;
    pages->cElems = 1;
    pages->pElems[0] = kPropPageClassId;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetClassInfo(ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // The method is given no locale, so the library's own is used.
    return RegisteredTypeInfo(kControlClassId, kLibLocale, info);
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetGUID(Win32DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    // The default event interface is the one kind of GUID defined for this call.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = kEventsId;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetClassID(CLSID* classId) {
    if (!classId) return E_POINTER;
    *classId = kControlClassId;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::InitNew() {
    m_dirty = false;
    return S_OK;
}

// Reads back the four bytes that the stream Save writes. A short read fails, but the value is not
// compared with kPersistVersion, so other versions load too.
HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Load(IStream* stream) {
    if (!stream) return E_POINTER;
    BYTE bytes[4] = {};
    ULONG read = 0;
    const HRESULT result = stream->Read(bytes, sizeof bytes, &read);
    if (FAILED(result)) return result;
    if (read != sizeof bytes) return E_FAIL;
    m_dirty = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Save(IStream* stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    // Written low byte first whatever the machine's byte order: 0x10000 becomes 00 00 01 00.
    const BYTE bytes[4] = {static_cast<BYTE>(kPersistVersion), static_cast<BYTE>(kPersistVersion >> 8),
                           static_cast<BYTE>(kPersistVersion >> 16), static_cast<BYTE>(kPersistVersion >> 24)};
    ULONG written = 0;
    const HRESULT result = stream->Write(bytes, sizeof bytes, &written);
    if (FAILED(result)) return result;
    // A stream may report success for a partial write, so the count is checked as well.
    if (written != sizeof bytes) return STG_E_MEDIUMFULL;
    // A host that saves a copy passes FALSE, and the object then still counts as changed.
    if (clearDirty) m_dirty = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    // The size of what the stream Save writes; the two must change together.
    size->QuadPart = 4;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag) return E_POINTER;
    VARIANT version;
    VariantInit(&version);
    // The type set beforehand tells the bag which type to deliver.
    V_VT(&version) = VT_I4;
    // A missing or unreadable version keeps the defaults, as another version does.
    bag->Read(reinterpret_cast<LPCOLESTR>(kVersionProperty), &version, log);
    VariantClear(&version);
    m_dirty = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    VARIANT version;
    VariantInit(&version);
    V_VT(&version) = VT_I4;
    V_I4(&version) = static_cast<LONG>(kPersistVersion);
    const HRESULT result = bag->Write(reinterpret_cast<LPCOLESTR>(kVersionProperty), &version);
    if (FAILED(result)) return result;
    if (clearDirty) m_dirty = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Draw(Win32DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC draw,
                                                     LPCRECTL bounds, LPCRECTL,
                                                     WINBOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!draw || !bounds) return E_INVALIDARG;
    // The bounds are a RECTL and the drawing takes a RECT, so the fields are copied over one by
    // one.
    CKELEngineCtrlWindow::DrawPlaceholder(draw, RECT{bounds->left, bounds->top, bounds->right, bounds->bottom});
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetColorSet(Win32DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                                            LOGPALETTE** colors) {
    if (!colors) return E_POINTER;
    *colors = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Freeze(Win32DWORD, LONG, void*, Win32DWORD* freeze) {
    if (freeze) *freeze = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::SetAdvise(Win32DWORD aspects, Win32DWORD flags, IAdviseSink* sink) {
    // The new sink is referenced before the old one is released; when both are the same object,
    // the other order could destroy it. A null sink ends the notification.
    if (sink) sink->AddRef();
    if (m_adviseSink) m_adviseSink->Release();
    m_adviseSink = sink;
    m_adviseAspects = aspects;
    m_adviseFlags = flags;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetAdvise(Win32DWORD* aspects, Win32DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = m_adviseAspects;
    if (flags) *flags = m_adviseFlags;
    if (sink) {
        *sink = m_adviseSink;
        // The caller receives a reference of its own and must release it.
        if (m_adviseSink) m_adviseSink->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetExtent(Win32DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = m_extent;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::SetClientSite(IOleClientSite* site) {
    if (site == m_clientSite) return S_OK;
    // The old site is still set while the control deactivates, and is released after that.
    // Repeating the current site returns above, so it does not deactivate a running control.
    InPlaceDeactivate();
    if (site) site->AddRef();
    if (m_clientSite) m_clientSite->Release();
    m_clientSite = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = m_clientSite;
    if (m_clientSite) m_clientSite->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetMoniker(Win32DWORD, Win32DWORD, IMoniker** moniker) {
    if (!moniker) return E_POINTER;
    *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetClipboardData(Win32DWORD, IDataObject** data) {
    if (!data) return E_POINTER;
    *data = nullptr;
    return E_NOTIMPL;
}

// The save option is ignored: closing takes the control out of its place without saving or asking.
HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Close(Win32DWORD) { return InPlaceDeactivate(); }

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT) {
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_UIACTIVATE:
        return ActivateInPlace(true);
    case OLEIVERB_INPLACEACTIVATE:
        return ActivateInPlace(false);
    case OLEIVERB_SHOW: {
        const HRESULT result = ActivateInPlace(false);
        // Asks the container to bring the control into view, once activation has succeeded and if
        // there is a site to ask.
        if (SUCCEEDED(result) && m_clientSite) m_clientSite->ShowObject();
        return result;
    }
    case OLEIVERB_HIDE:
        // The user interface is taken down before the window is hidden.
        UIDeactivate();
        m_window.Show(false);
        return S_OK;
    case OLEIVERB_PROPERTIES:
        // Leaves the switch for the property frame below.
        break;
    default:
        // A negative verb is one of OLE's predefined ones that is not supported here, such as
        // OLEIVERB_OPEN (-2), and fails. An unknown verb of 1 or more gets OLEOBJ_S_INVALIDVERB,
        // which is a success code.
        return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
    }
    IUnknown* objects[] = {static_cast<IDispatch*>(this)};
    CLSID pages[] = {kPropPageClassId};
    const CString caption(u"KELEngine Control");
    return OleCreatePropertyFrame(parent, 0, 0, OleText(caption), 1, objects, 1, pages, GetUserDefaultLCID(), 0,
                                  nullptr);
}

// The verbs and the user type name are read from the registry under the class id, so they depend
// on registration.
HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::EnumVerbs(IEnumOLEVERB** verbs) {
    return OleRegEnumVerbs(kControlClassId, verbs);
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetUserType(Win32DWORD form, LPOLESTR* type) {
    return OleRegGetUserType(kControlClassId, form, type);
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::SetExtent(Win32DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    if (size->cx < 0 || size->cy < 0) return E_INVALIDARG;
    // The size, in HIMETRIC, is just recorded for GetExtent; the window is not resized here. Zero
    // is accepted.
    m_extent = *size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetExtent(Win32DWORD aspect, SIZEL* size) {
    // The IOleObject form shares the answer of the IViewObject2 form; -1 stands for the whole
    // object.
    return GetExtent(aspect, -1, nullptr, size);
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Advise(IAdviseSink* sink, Win32DWORD* connection) {
    // The holder is made at the first Advise. Until then Unadvise reports that there is no
    // connection and EnumAdvise fails.
    if (!m_adviseHolder) {
        const HRESULT made = CreateOleAdviseHolder(&m_adviseHolder);
        if (FAILED(made)) return made;
    }
    return m_adviseHolder->Advise(sink, connection);
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Unadvise(Win32DWORD connection) {
    return m_adviseHolder ? m_adviseHolder->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::EnumAdvise(IEnumSTATDATA** advises) {
    if (!advises) return E_POINTER;
    *advises = nullptr;
    return m_adviseHolder ? m_adviseHolder->EnumAdvise(advises) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetMiscStatus(Win32DWORD aspect, Win32DWORD* status) {
    if (!status) return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? kMiscStatus : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // The caller states the size of its structure in cb, and a smaller one is refused before its
    // fields are written.
    if (info->cb < sizeof(CONTROLINFO)) return E_INVALIDARG;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = new (std::nothrow) CEnumConnectionPoints();
    return *points ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::FindConnectionPoint(REFIID, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    return CONNECT_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetIDsOfNames(REFIID interfaceId, LPOLESTR* names, UINT count,
                                                              ULONG, DISPID* ids) {
    if (!IsEqualIID(interfaceId, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    // Filled in advance, so names that are not found come back as DISPID_UNKNOWN even when the
    // call fails.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const DispatchMember* found = nullptr;
    for (const DispatchMember& member : kMembers)
        if (names[0] && SameName(member.name, names[0])) found = &member;
    if (!found) return DISP_E_UNKNOWNNAME;
    ids[0] = found->id;
    HRESULT result = S_OK;
    // The names after the first are parameters of that member, and their ids are positions:
    // "Compile" with "head" gives 5 and 2. An unknown parameter fails the call, but the other ids
    // are still filled in.
    for (UINT i = 1; i < count; ++i) {
        for (UINT p = 0; p < found->parameterCount; ++p)
            if (names[i] && SameName(found->parameters[p], names[i])) ids[i] = static_cast<DISPID>(p);
        if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::Invoke(DISPID member, REFIID interfaceId, ULONG, WORD flags,
                                                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                                       UINT* argumentError) {
    if (!IsEqualIID(interfaceId, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!params) return E_INVALIDARG;
    // Cleared before anything can fail, so the caller gets an empty variant rather than stale
    // contents. TextResult and ShortResult can then overwrite it without freeing anything.
    if (result) VariantInit(result);
    return CallGuarded(exception, [&] { return Call(member, flags, params, result, argumentError); });
}

HRESULT CKELEngineCtrlObject::Call(DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   UINT* argumentError) {
    const DispatchMember* called = FindMember(member);
    if (!called) return DISP_E_MEMBERNOTFOUND;
    CKELEngineCtrl& control = *m_control;

    // The one property is settled before the method path, since a put does not fit the general
    // binding.
    if (member == kActiveQuestion) {
        if (flags & DISPATCH_PROPERTYGET) {
            if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
            return TextResult(result, control.GetActiveQuestion());
        }
        if (!(flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        // By the IDispatch convention the new value of a property is a named argument with the id
        // DISPID_PROPERTYPUT.
        if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_PARAMNOTOPTIONAL;
        DISPID position = 0;
        // That id is negative and Bind would refuse it, so the same variant is presented again as
        // a named argument for position 0.
        DISPPARAMS value{params->rgvarg, &position, 1, 1};
        Arguments args;
        CString text;
        HRESULT bound = args.Bind(value, 1, argumentError);
        if (SUCCEEDED(bound)) bound = args.Text(0, text, argumentError);
        if (FAILED(bound)) return bound;
        control.SetActiveQuestion(text);
        // Setting the active question is what marks the object as changed; loading a survey or
        // setting a variable does not.
        m_dirty = true;
        return S_OK;
    }
    if (!(flags & kMethodFlags)) return DISP_E_MEMBERNOTFOUND;

    Arguments args;
    HRESULT bound = args.Bind(*params, called->parameterCount, argumentError);
    if (FAILED(bound)) return bound;
    switch (member) {
    case DISPID_ABOUTBOX:
        // Thrown rather than returned, so the failure passes through CallGuarded, which Invoke
        // gives the caller's EXCEPINFO.
        if (!ShowAboutBox()) throw std::runtime_error("the About box cannot be shown");
        return S_OK;
    case kLoadSurveyXML:
    case kLoadKELFile: {
        CString text;
        if (FAILED(bound = args.Text(0, text, argumentError))) return bound;
        ShortResult(result, member == kLoadSurveyXML ? control.LoadSurveyXML(text) : control.LoadKELFile(text));
        return S_OK;
    }
    case kSetBrowser: {
        CString texts[3];
        for (UINT p = 0; p < 3; ++p)
            if (FAILED(bound = args.Text(p, texts[p], argumentError))) return bound;
        control.SetBrowser(texts[0], texts[1], texts[2]);
        return S_OK;
    }
    case kSetVariable: {
        CString name, value;
        if (FAILED(bound = args.Text(0, name, argumentError)) || FAILED(bound = args.Text(1, value, argumentError)))
            return bound;
        ShortResult(result, control.SetVariable(name, value));
        return S_OK;
    }
    case kCompile: {
        // Each parameter is read and written. All five are bound and copied before Compile runs,
        // so a bad argument stops the call before the engine starts.
        BSTR* targets[5];
        CString texts[5];
        for (UINT p = 0; p < 5; ++p) {
            if (FAILED(bound = args.TextRef(p, targets[p], argumentError))) return bound;
            texts[p] = FromBstr(*targets[p]);
        }
        const int16_t code = control.Compile(texts[0], texts[1], texts[2], texts[3], texts[4]);
        // The texts go back in parameter order; if the caller passed one variable twice, the later
        // parameter's text remains. A failed write returns at once, with the earlier texts already
        // replaced and no return value set.
        for (UINT p = 0; p < 5; ++p)
            if (FAILED(bound = WriteText(targets[p], texts[p]))) return bound;
        ShortResult(result, code);
        return S_OK;
    }
    case kGetErrorInfo: {
        LONG* numbers[3];
        BSTR* script = nullptr;
        for (UINT p = 0; p < 3; ++p)
            if (FAILED(bound = args.LongRef(p, numbers[p], argumentError))) return bound;
        if (FAILED(bound = args.TextRef(3, script, argumentError))) return bound;
        // The engine writes int32_t and the caller's slots are LONG, a different type of the same
        // size, so the values pass through locals.
        int32_t code = 0, start = 0, length = 0;
        CString text;
        control.GetErrorInfo(&code, &start, &length, &text);
        *numbers[0] = code;
        *numbers[1] = start;
        *numbers[2] = length;
        return WriteText(script, text);
    }
    default:
        // Reached by a member listed in kMembers that has no case here.
        return DISP_E_MEMBERNOTFOUND;
    }
}
