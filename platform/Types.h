// Fixed-width names of the framework's integer types, used wherever the model
// keeps a field of that exact width.
#pragma once

#include <cstdint>

using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using LCID = uint32_t;
using BOOL = int32_t;
using UINT = uint32_t;
