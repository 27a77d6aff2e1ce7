/*
 * Writes and removes the registry keys through which COM finds the control, and hands out the one
 * factory. UpdateRegistry gathers the module path and type name first, then writes a table of keys
 * in order and stops at the first failure.
 */
#include "control/com/CKELEngineCtrlFactory.h"

#include <string>
#include <utility>

#include "control/com/CKELEngineTesterApp.h"
#include "control/com/ComGuids.h"
#include "control/com/RegistryKeys.h"
#include "control/com/ResourceIds.h"

namespace {

// OLEMISC_RECOMPOSEONRESIZE | CANTLINKINSIDE | INSIDEOUT | ACTIVATEWHENVISIBLE | SETCLIENTSITEFIRST.
constexpr char16_t kMiscStatusText[] = u"131473";
// The assert ties the flags to the number but not to the text above, which must be changed by hand
// with them.
static_assert(OLEMISC_RECOMPOSEONRESIZE + OLEMISC_CANTLINKINSIDE + OLEMISC_INSIDEOUT + OLEMISC_ACTIVATEWHENVISIBLE +
                  OLEMISC_SETCLIENTSITEFIRST == 131473);

} // namespace

CKELEngineCtrlFactory& CKELEngineCtrlFactory::Instance() {
    static CKELEngineCtrlFactory factory;
    return factory;
}

HRESULT CKELEngineCtrlFactory::UpdateRegistry(bool registering) {
    const CString classKey = CString(u"CLSID\\") + GuidText(kControlClassId);
    const CString progId(kControlProgId);
    if (!registering) {
        // If the class key cannot be removed, the ProgID key stays too.
        const HRESULT result = DeleteClassesKey(classKey);
        return FAILED(result) ? result : DeleteClassesKey(progId);
    }
    const auto module = static_cast<HINSTANCE>(CKELEngineTesterApp::Instance().GetInstanceHandle());
    const CString path = ModulePath(module);
    const CString typeName = ResourceString(module, IDS_KELENGINE);
    // Checked before the first write, so a missing path or name leaves the registry as it was.
    if (path.IsEmpty() || typeName.IsEmpty()) return E_FAIL;
    const CString classId = GuidText(kControlClassId);
    const std::pair<CString, CString> keys[] = {
        {classKey, typeName},
        {classKey + u"\\ProgID", progId},
        {classKey + u"\\InprocServer32", path},
        {classKey + u"\\Control", CString()},
        {classKey + u"\\ToolboxBitmap32", path + u", " + CString::FromUtf8(std::to_string(IDB_KELENGINE))},
        {classKey + u"\\MiscStatus", CString(u"0")},
        {classKey + u"\\MiscStatus\\1", CString(kMiscStatusText)},
        {classKey + u"\\TypeLib", GuidText(kLibId)},
        {classKey + u"\\Version", CString(u"1.0")},
        {progId, typeName},
        {progId + u"\\CLSID", classId},
    };
    // A null value name sets the key's default value. Keys written before a failure stay.
    for (const auto& [key, value] : keys) {
        const HRESULT result = SetClassesValue(key, nullptr, value);
        if (FAILED(result)) return result;
    }
    // ThreadingModel is a named value, so it does not fit the table of default values.
    return SetClassesValue(classKey + u"\\InprocServer32", u"ThreadingModel", CString(u"Apartment"));
}
