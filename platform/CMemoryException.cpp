// CMemoryException: an object or buffer that could not be created.
#include "platform/CMemoryException.h"

const char* CMemoryException::what() const noexcept { return "out of memory"; }
