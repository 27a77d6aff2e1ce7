// CKELEngineCtrlObject in place: activation through the client site's
// IOleInPlaceSite, IOleInPlaceObject and IOleInPlaceActiveObject.
#include <utility>

#include "control/com/CKELEngineCtrlObject.h"

namespace {

// The system's last error as an HRESULT; E_FAIL when it names none.
HRESULT LastError() {
    const ULONG error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

template <class Interface> void Drop(Interface*& held) {
    if (Interface* released = std::exchange(held, nullptr)) released->Release();
}

} // namespace

HRESULT CKELEngineCtrlObject::ActivateInPlace(bool userInterface) {
    // Whatever the site does during the calls, the object outlives them.
    AddRef();
    // A window gone with its parent ended the activation: it starts anew.
    if (m_inPlaceSite && !m_window.Handle()) InPlaceDeactivate();
    HRESULT result = S_OK;
    if (!m_inPlaceSite) {
        IOleInPlaceSite* site = nullptr;
        if (!m_clientSite)
            result = E_UNEXPECTED;
        else if (FAILED(m_clientSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&site))) || !site)
            result = E_NOINTERFACE;
        else if ((result = site->CanInPlaceActivate()) == S_OK)
            result = site->OnInPlaceActivate();
        else if (SUCCEEDED(result))
            result = E_FAIL; // refused
        if (SUCCEEDED(result)) {
            m_inPlaceSite = site;
            result = OpenWindow();
            if (FAILED(result)) InPlaceDeactivate();
        } else if (site) {
            site->Release();
        }
    }
    if (SUCCEEDED(result)) {
        m_window.Show(true);
        if (userInterface && !m_uiActive) result = ActivateUserInterface();
    }
    Release();
    return result;
}

HRESULT CKELEngineCtrlObject::OpenWindow() {
    HWND parent = nullptr;
    HRESULT result = m_inPlaceSite->GetWindow(&parent);
    if (FAILED(result)) return result;
    if (!parent) return E_FAIL;
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof frameInfo;
    result = m_inPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &frameInfo);
    // Kept for UI activation; given back at deactivation, also after a failure.
    m_frame = frame;
    m_document = document;
    if (FAILED(result)) return result;
    if (!m_inPlaceSite) return E_UNEXPECTED; // the site deactivated the control meanwhile
    return m_window.Create(parent, position, clip) ? S_OK : LastError();
}

HRESULT CKELEngineCtrlObject::ActivateUserInterface() {
    const HRESULT result = m_inPlaceSite->OnUIActivate();
    if (FAILED(result)) return result;
    if (!m_inPlaceSite) return E_UNEXPECTED;
    m_uiActive = true;
    if (m_window.Handle()) SetFocus(m_window.Handle());
    IOleInPlaceActiveObject* active = this;
    if (m_frame) {
        m_frame->SetActiveObject(active, nullptr);
        m_frame->SetBorderSpace(nullptr); // no tools
    }
    if (m_document) {
        m_document->SetActiveObject(active, nullptr);
        m_document->SetBorderSpace(nullptr);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = m_window.Handle();
    return *window ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::InPlaceDeactivate() {
    if (!m_inPlaceSite) return S_OK;
    AddRef();
    UIDeactivate();
    // The site may have deactivated the control from OnUIDeactivate.
    if (IOleInPlaceSite* site = std::exchange(m_inPlaceSite, nullptr)) {
        m_window.Destroy();
        Drop(m_frame);
        Drop(m_document);
        site->OnInPlaceDeactivate();
        site->Release();
    }
    Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::UIDeactivate() {
    if (!m_uiActive) return S_OK;
    m_uiActive = false;
    if (m_document) m_document->SetActiveObject(nullptr, nullptr);
    if (m_frame) m_frame->SetActiveObject(nullptr, nullptr);
    if (m_inPlaceSite) m_inPlaceSite->OnUIDeactivate(FALSE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKELEngineCtrlObject::SetObjectRects(LPCRECT position, LPCRECT clip) {
    if (!position || !clip) return E_POINTER;
    if (!m_window.Handle()) return OLE_E_NOT_INPLACEACTIVE;
    return m_window.Move(*position, *clip) ? S_OK : LastError();
}
