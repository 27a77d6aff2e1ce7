// InterviewClasses: naming each record here keeps a static link from dropping
// the class's object file, and with it its registration.
#include "interview/InterviewClasses.h"

#include "interview/CMasqueSaisie.h"
#include "platform/CRuntimeClass.h"
#include "survey/ModelClasses.h"

std::span<const CRuntimeClass* const> InterviewClassRecords() {
    static const CRuntimeClass* const kRecords[] = {
        RuntimeClassOf<CMasqueSaisie>(),
    };
    return kRecords;
}

void RegisterInterviewClasses() {
    static const bool registered = [] {
        RegisterModelClasses();
        for (const CRuntimeClass* cls : InterviewClassRecords()) CRuntimeClass::Register(cls);
        return true;
    }();
    (void)registered;
}
