// ModelClasses: the list of stored model classes. Naming each record here keeps
// a static link from dropping a class's object file, and with it its registration.
#include "survey/ModelClasses.h"

#include "platform/CRuntimeClass.h"
#include "survey/CObjet.h"

std::span<const CRuntimeClass* const> ModelClassRecords() {
    static const CRuntimeClass* const kRecords[] = {
        RuntimeClassOf<CObjet>(),
    };
    return kRecords;
}

void RegisterModelClasses() {
    static const bool registered = [] {
        for (const CRuntimeClass* cls : ModelClassRecords()) CRuntimeClass::Register(cls);
        return true;
    }();
    (void)registered;
}
