// CRuntimeClass: the run-time class record of a CObject-derived class (name,
// schema, factory, base) and the registry of classes that a stream may create.
#pragma once

#include <cstdint>
#include <string_view>

class CObject;

struct CRuntimeClass {
    // The schema of a class that is never stored.
    static constexpr uint32_t kNoSchema = 0xFFFF;

    const char16_t* m_className;
    uint32_t m_schema;
    CObject* (*m_create)(); // null for classes that cannot be created
    const CRuntimeClass* m_base; // null for CObject

    // A new default-constructed object, or null when the class has no factory
    // or memory runs out.
    CObject* CreateObject() const;
    // True for this class and every class derived from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Registered classes only, by exact name; null when none has that name.
    static const CRuntimeClass* FromName(std::u16string_view name);
    static CObject* CreateObject(std::u16string_view name);
    // Adds a class to the registry; false (and nothing changes) when a class
    // of that name is already registered.
    static bool Register(const CRuntimeClass* cls);
};

// Registers a class during static initialisation (see KET_IMPLEMENT_CREATABLE).
struct CRuntimeClassRegistration {
    explicit CRuntimeClassRegistration(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};
