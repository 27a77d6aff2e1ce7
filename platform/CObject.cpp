// CObject: the root class record.
#include "platform/CObject.h"

// Defines the root class record, whose null base ends the walk in IsDerivedFrom, and the defaults
// that derived classes override.
constinit const CRuntimeClass CObject::s_runtimeClass{u"CObject", CRuntimeClass::kNoSchema, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &s_runtimeClass; }

void CObject::Serialize(CArchive&) {}
