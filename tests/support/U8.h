// U8: a CString as UTF-8, so test failures print readable text.
#pragma once

#include <string>

#include "platform/CString.h"

inline std::string U8(const CString& s) { return s.ToUtf8(); }
