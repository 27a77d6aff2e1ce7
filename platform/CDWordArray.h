// CDWordArray: an array of 32-bit unsigned values. Signed fields are stored by
// their bits (-1 is 0xFFFFFFFF) and read back with a cast to int32_t.
#pragma once

#include "platform/CArray.h"
#include "platform/Types.h"

extern template class CArray<DWORD>;

class CDWordArray : public CArray<DWORD> {};
