#include "control/com/CEnumConnectionPoints.h"

#include <new>

#include "control/com/CKELEngineTesterApp.h"

CEnumConnectionPoints::CEnumConnectionPoints() { CKELEngineTesterApp::Instance().ObjectCreated(); }

CEnumConnectionPoints::~CEnumConnectionPoints() { CKELEngineTesterApp::Instance().ObjectDestroyed(); }

HRESULT STDMETHODCALLTYPE CEnumConnectionPoints::QueryInterface(REFIID interfaceId, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IEnumConnectionPoints)) {
        *object = static_cast<IEnumConnectionPoints*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CEnumConnectionPoints::Release() {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CEnumConnectionPoints::Next(ULONG count, IConnectionPoint** points, ULONG* fetched) {
    if (count > 0 && !points) return E_POINTER;
    if (count > 1 && !fetched) return E_POINTER;
    if (fetched) *fetched = 0;
    return count == 0 ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CEnumConnectionPoints::Clone(IEnumConnectionPoints** copy) {
    if (!copy) return E_POINTER;
    *copy = new (std::nothrow) CEnumConnectionPoints();
    return *copy ? S_OK : E_OUTOFMEMORY;
}
