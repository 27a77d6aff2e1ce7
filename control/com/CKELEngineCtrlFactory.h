// CKELEngineCtrlFactory: the control's class factory, one static instance
// that lives as long as the module (its references do not count as objects;
// LockServer does).
#pragma once

#include "control/com/ComHeaders.h"

class CKELEngineCtrlFactory : public IClassFactory {
public:
    static CKELEngineCtrlFactory& Instance();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // A new control; no aggregation.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

    // Registering: the control's class (type name, ProgID, in-process server
    // with apartment threading, Control, toolbox bitmap, MiscStatus, type
    // library, version) and its ProgID key. Unregistering removes both keys.
    static HRESULT UpdateRegistry(bool registering);

private:
    CKELEngineCtrlFactory() = default;
};
