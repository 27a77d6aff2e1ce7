// CArray: the one instantiation of the double array.
#include "platform/CArray.h"

template class CArray<double>;
