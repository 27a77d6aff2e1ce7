// ComFactory: what the module's class factories share. One static instance
// per class lives as long as the module (its references count nothing; a
// server lock does); CreateInstance makes a new Object (no aggregation),
// whose constructor holds one reference.
#pragma once

#include <new>

#include "control/com/CKELEngineTesterApp.h"
#include "control/com/ComHeaders.h"

template <class Object>
class ComFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Object* created = nullptr;
        try {
            created = new Object();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
        const HRESULT result = created->QueryInterface(interfaceId, object);
        created->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        CKELEngineTesterApp::Instance().Lock(lock != FALSE);
        return S_OK;
    }

protected:
    ComFactory() = default;
};
