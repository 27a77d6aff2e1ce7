// The library's exports: DllMain, DllCanUnloadNow, DllGetClassObject,
// DllRegisterServer and DllUnregisterServer.
#include "control/com/CKELEngineCtrlFactory.h"
#include "control/com/CKELEngineCtrlWindow.h"
#include "control/com/CKELEnginePropPageFactory.h"
#include "control/com/CKELEngineTesterApp.h"
#include "control/com/ComGuids.h"
#include "control/com/RegistryKeys.h"

namespace {

HINSTANCE Module() { return static_cast<HINSTANCE>(CKELEngineTesterApp::Instance().GetInstanceHandle()); }

// The type library embedded in the module, or null.
ITypeLib* EmbeddedTypeLib() {
    ITypeLib* library = nullptr;
    const CString path = ModulePath(Module());
    if (path.IsEmpty() || FAILED(LoadTypeLibEx(OleText(path), REGKIND_NONE, &library))) return nullptr;
    return library;
}

HRESULT RegisterTypeLibrary() {
    ITypeLib* library = EmbeddedTypeLib();
    if (!library) return E_FAIL;
    CString path = ModulePath(Module());
    const HRESULT result = RegisterTypeLib(library, const_cast<LPOLESTR>(OleText(path)), nullptr);
    library->Release();
    return result;
}

// Version 1.0 of the library, at the locale and for the system the library
// itself names (the locale it was registered under).
HRESULT UnregisterTypeLibrary() {
    ITypeLib* library = EmbeddedTypeLib();
    if (!library) return E_FAIL;
    TLIBATTR* attributes = nullptr;
    HRESULT result = library->GetLibAttr(&attributes);
    if (SUCCEEDED(result)) {
        result = UnRegisterTypeLib(kLibId, kLibMajor, kLibMinor, attributes->lcid, attributes->syskind);
        library->ReleaseTLibAttr(attributes);
    }
    library->Release();
    return result;
}

// Every class factory's registry update; the first failure ends it.
HRESULT UpdateRegistryAll(bool registering) {
    const HRESULT result = CKELEngineCtrlFactory::UpdateRegistry(registering);
    return FAILED(result) ? result : CKELEnginePropPageFactory::UpdateRegistry(registering);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, ULONG reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        CKELEngineTesterApp::Instance().SetInstanceHandle(instance);
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        // Unloaded by FreeLibrary: the window class goes with the module's code, so that a later
        // load registers its own. A process that ends takes its classes with it.
        if (!reserved) CKELEngineCtrlWindow::UnregisterWindowClass();
        CKELEngineTesterApp::Instance().ExitInstance();
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return CKELEngineTesterApp::Instance().CanUnload() ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualCLSID(classId, kControlClassId)) return CKELEngineCtrlFactory::Instance().QueryInterface(interfaceId, object);
    if (IsEqualCLSID(classId, kPropPageClassId))
        return CKELEnginePropPageFactory::Instance().QueryInterface(interfaceId, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    if (FAILED(RegisterTypeLibrary())) return SELFREG_E_TYPELIB;
    if (FAILED(UpdateRegistryAll(true))) return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    if (FAILED(UnregisterTypeLibrary())) return SELFREG_E_TYPELIB;
    if (FAILED(UpdateRegistryAll(false))) return SELFREG_E_CLASS;
    return S_OK;
}
