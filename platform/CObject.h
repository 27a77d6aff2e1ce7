// CObject: the root of classes with run-time class information, and the macros
// that give a derived class its own class record.
#pragma once

#include "platform/CRuntimeClass.h"

class CArchive;

class CObject {
public:
    static const CRuntimeClass s_runtimeClass;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // The framework's unversioned serialiser; nothing to store at this level.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

protected:
    CObject() = default;
    // Copies are made only as the derived class they are.
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

template <class T>
const CRuntimeClass* RuntimeClassOf() {
    return &T::s_runtimeClass;
}

// In the class body: a class record of its own.
#define KET_DECLARE_CLASS(name)                   \
public:                                           \
    static const CRuntimeClass s_runtimeClass;    \
    const CRuntimeClass* GetRuntimeClass() const override;

// In the class body: a class record and a factory (the class must be
// default-constructible).
#define KET_DECLARE_CREATABLE(name) \
    KET_DECLARE_CLASS(name)         \
    static CObject* CreateObject();

// The class record and GetRuntimeClass; constinit, so the record is ready
// before any static initialisation runs.
#define KET_CLASS_RECORD(name, base, schema, create)                                               \
    constinit const CRuntimeClass name::s_runtimeClass{u"" #name, schema, create, &base::s_runtimeClass}; \
    const CRuntimeClass* name::GetRuntimeClass() const { return &name::s_runtimeClass; }

// In the class's source file, for KET_DECLARE_CLASS: not creatable, not stored.
#define KET_IMPLEMENT_CLASS(name, base) KET_CLASS_RECORD(name, base, CRuntimeClass::kNoSchema, nullptr)

// In the class's source file, for KET_DECLARE_CREATABLE: the class is
// registered under its name, so a stream can create it.
#define KET_IMPLEMENT_CREATABLE(name, base, schema)             \
    CObject* name::CreateObject() { return new name; }         \
    KET_CLASS_RECORD(name, base, schema, &name::CreateObject)  \
    static const CRuntimeClassRegistration s_registration_##name(&name::s_runtimeClass);
