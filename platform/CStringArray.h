// CStringArray: an array of CString with the framework's method names.
#pragma once

#include "platform/CArray.h"
#include "platform/CString.h"

extern template class CArray<CString>;

class CStringArray : public CArray<CString> {};
