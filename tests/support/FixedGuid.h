// FixedGuid: fixes the GUID seam for one test's scope and makes GUIDs random
// again afterwards, even when the test stops early.
#pragma once

#include <optional>

#include "survey/GuidSource.h"

class FixedGuid {
public:
    explicit FixedGuid(const CGuid& guid) { SetFixedGuid(guid); }
    FixedGuid(const FixedGuid&) = delete;
    FixedGuid& operator=(const FixedGuid&) = delete;
    ~FixedGuid() { SetFixedGuid(std::nullopt); }
};
