// The GUID seam: every new GUID of a running interview comes from here, so
// that tests can fix it as they fix the clock.
#pragma once

#include <optional>

#include "survey/CGuid.h"

// A new random GUID (CGuid::NewGuid), or the fixed one when one is set.
CGuid CreateGuid();
// Fixes the GUID that CreateGuid gives (a value) or lets it be random again (nullopt).
void SetFixedGuid(std::optional<CGuid> guid);
