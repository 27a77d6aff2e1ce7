// CDWordArray: the one instantiation of the 32-bit value array.
#include "platform/CDWordArray.h"

template class CArray<DWORD>;
