#include "control/com/CKELEnginePropPageFactory.h"

#include "control/com/ComGuids.h"
#include "control/com/RegistryKeys.h"
#include "control/com/ResourceIds.h"

CKELEnginePropPageFactory& CKELEnginePropPageFactory::Instance() {
    static CKELEnginePropPageFactory factory;
    return factory;
}

HRESULT CKELEnginePropPageFactory::UpdateRegistry(bool registering) {
    const CString classKey = CString(u"CLSID\\") + GuidText(kPropPageClassId);
    if (!registering) return DeleteClassesKey(classKey);
    const auto module = static_cast<HINSTANCE>(CKELEngineTesterApp::Instance().GetInstanceHandle());
    const CString path = ModulePath(module);
    const CString typeName = ResourceString(module, IDS_KELENGINE_PPG);
    if (path.IsEmpty() || typeName.IsEmpty()) return E_FAIL;
    const HRESULT result = SetClassesValue(classKey, nullptr, typeName);
    return FAILED(result) ? result : SetClassesValue(classKey + u"\\InprocServer32", nullptr, path);
}
