// CStringArray: the one instantiation of the CString array.
#include "platform/CStringArray.h"

template class CArray<CString>;
