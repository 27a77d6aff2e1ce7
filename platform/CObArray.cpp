// CObArray: the one instantiation of the object pointer array.
#include "platform/CObArray.h"

template class CArray<CObject*>;
