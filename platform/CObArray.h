// CObArray: an array of CObject pointers. It does not own them: the holder
// deletes its elements before emptying the array.
#pragma once

#include "platform/CArray.h"

class CObject;

extern template class CArray<CObject*>;

class CObArray : public CArray<CObject*> {};
