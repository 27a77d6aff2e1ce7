// CRuntimeClass: class records and the registry behind dynamic creation.
#include "platform/CRuntimeClass.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

// Keeps one process-wide list of class records and creates objects from it by name. The list holds
// pointers, so a registered record must stay alive as long as lookups can happen. Registration and
// lookup take the same mutex, but FromName releases it before a factory runs, so a constructor may
// use the registry itself.
struct Registry {
    std::mutex mutex;
    std::vector<const CRuntimeClass*> classes;
};

// Built on first use, so registrations from any translation unit's static
// initialisation find it ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The caller must hold r.mutex; it is not recursive, so locking it again here would be an error.
const CRuntimeClass* FindLocked(Registry& r, std::u16string_view name) {
    for (const CRuntimeClass* c : r.classes)
        if (name == c->m_className) return c;
    return nullptr;
}

} // namespace

CObject* CRuntimeClass::CreateObject() const {
    if (!m_create) return nullptr;
    // Only memory exhaustion becomes null; other exceptions from the constructor reach the caller.
    try {
        return m_create();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Records are compared by address, not by name, starting with this class itself.
    for (const CRuntimeClass* c = this; c; c = c->m_base)
        if (c == base) return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::u16string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return FindLocked(r, name);
}

CObject* CRuntimeClass::CreateObject(std::u16string_view name) {
    const CRuntimeClass* c = FromName(name);
    return c ? c->CreateObject() : nullptr;
}

bool CRuntimeClass::Register(const CRuntimeClass* cls) {
    if (!cls || !cls->m_className) return false;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Search and insertion share one lock, so two threads cannot both add the same name.
    if (FindLocked(r, cls->m_className)) return false;
    r.classes.push_back(cls);
    return true;
}
