// CKELEngineTesterApp: the module of KELEngineTester.ocx, one global instance.
// It counts the live objects and the server locks (DllCanUnloadNow answers
// from them) and, when the library is unloaded, frees the survey keyword
// table, then the core keyword table. It sees no system header (the engine's
// headers it reads share names with them); ModuleExports.cpp holds the
// library's exports.
#pragma once

#include <atomic>

class CKELEngineTesterApp {
public:
    // The one instance.
    static CKELEngineTesterApp& Instance();

    // The module's handle (an HINSTANCE); its path names the server in the registry.
    void* GetInstanceHandle() const { return m_hInstance; }
    void SetInstanceHandle(void* instance) { m_hInstance = instance; }

    // Each COM object of the module counts itself for its lifetime.
    void ObjectCreated() { ++m_objects; }
    void ObjectDestroyed() { --m_objects; }
    // IClassFactory::LockServer.
    void Lock(bool lock) { lock ? ++m_locks : --m_locks; }
    // No object lives and no lock is held.
    bool CanUnload() const { return m_objects == 0 && m_locks == 0; }

    // The keyword tables, survey first, then core.
    void ExitInstance();

private:
    CKELEngineTesterApp() = default;
    void* m_hInstance = nullptr;
    std::atomic<long> m_objects{0};
    std::atomic<long> m_locks{0};
};
