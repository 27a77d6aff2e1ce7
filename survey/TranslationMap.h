// TranslationMap: a text per language (LCID), kept in ascending LCID order as
// the archive stores it.
#pragma once

#include <map>

#include "platform/CString.h"
#include "platform/Types.h"

using TranslationMap = std::map<LCID, CString>;
