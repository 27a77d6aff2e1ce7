// CKELEngineCtrlFactory: the control's class factory, one static instance.
#pragma once

#include "control/com/CKELEngineCtrlObject.h"
#include "control/com/ComFactory.h"

class CKELEngineCtrlFactory : public ComFactory<CKELEngineCtrlObject> {
public:
    static CKELEngineCtrlFactory& Instance();

    // Registering: the control's class (type name, ProgID, in-process server
    // with apartment threading, Control, toolbox bitmap, MiscStatus, type
    // library, version) and its ProgID key. Unregistering removes both keys.
    static HRESULT UpdateRegistry(bool registering);

private:
    CKELEngineCtrlFactory() = default;
};
