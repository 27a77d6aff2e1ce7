// CKELEnginePropPageFactory: the property page's class factory, one static
// instance. It holds the page's ProgID, which registration does not write.
#pragma once

#include "control/com/CKELEnginePropPage.h"
#include "control/com/ComFactory.h"

class CKELEnginePropPageFactory : public ComFactory<CKELEnginePropPage> {
public:
    static CKELEnginePropPageFactory& Instance();

    static constexpr char16_t kProgId[] = u"KELENGINETESTE.KELEnginePropPage.1";

    // Registering: the page's class with its type name (string 2) and its
    // in-process server. Unregistering removes the class key.
    static HRESULT UpdateRegistry(bool registering);

private:
    CKELEnginePropPageFactory() = default;
};
